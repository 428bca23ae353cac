#pragma once

#include "core/l10n/app_localizations.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <optional>

class QTcpServer;
class QTcpSocket;

namespace liftora {

// What the browser's redirect carried: the query parameters "code", "error" and "state".
struct OAuthCallback {
    std::optional<QString> code;
    std::optional<QString> error;
    std::optional<QString> state;
};

// The one-shot listener of the browser sign-in on the loopback interface. Every request, whatever
// its path, is answered with the confirmation page; the first one's query is the callback.
// It listens on 127.0.0.1 and, where the system has it, on ::1 too, since browsers may resolve
// "localhost" to either.
class LoopbackCallbackListener : public QObject {
    Q_OBJECT
public:
    // texts: the language the confirmation page is written in.
    explicit LoopbackCallbackListener(quint16 port, AppLocalizations texts = AppLocalizations(),
                                      QObject *parent = nullptr);
    ~LoopbackCallbackListener() override;

    // False when the port cannot be bound (taken by another program); errorString() says why.
    bool listen();
    QString errorString() const { return m_error; }
    // Stops listening and drops every open connection.
    void close();

    const std::optional<OAuthCallback> &callback() const { return m_callback; }
    // Connections still sending their request, at most; a new one pushes out the oldest.
    static constexpr qsizetype kMaxPending = 8;
    // The page every request is answered with (UTF-8 HTML), in the language of `texts`.
    static QByteArray confirmationPage(const AppLocalizations &texts);

Q_SIGNALS:
    void callbackReceived();

private:
    void scheduleAccept(QTcpServer *server);
    void accept(QTcpServer *server);
    void read(QTcpSocket *socket);
    void drop(QTcpSocket *socket);

    quint16 m_port;
    AppLocalizations m_texts;
    QString m_error;
    QList<QTcpServer *> m_servers;
    QList<QPointer<QTcpSocket>> m_sockets;
    // Connections whose request has not arrived yet, oldest first.
    QList<QTcpSocket *> m_pending;
    QList<QTcpServer *> m_acceptScheduled;
    std::optional<OAuthCallback> m_callback;
};

} // namespace liftora
