#pragma once

#include "http_message.h"

#include <QAbstractHttpServer>
#include <QPointer>
#include <QTcpSocket>
#include <QUrl>

#include <functional>
#include <memory>
#include <vector>

class QHttpServerResponder;
class QTcpServer;

namespace liftora::devserver {

class TestControls;

// One HTTP listener on 127.0.0.1 (backend, identity server or outbox). Requests are copied
// into an HttpRequest and answered by the handler, a plain function; the listener adds what
// every listener shares: the loopback Host check, "/_devserver/" (health, and the test
// controls when enabled), injected faults, one log line per request, and a 500 answer for a
// handler that throws.
class HttpListener : public QAbstractHttpServer {
    Q_OBJECT
public:
    using Handler = std::function<HttpResponse(const HttpRequest &)>;

    HttpListener(QString name, Handler handler, TestControls *controls, QObject *parent = nullptr);
    ~HttpListener() override;

    // Listens on 127.0.0.1 at `port` (0: the system chooses). On failure `error` says why.
    bool start(quint16 port, QString *error);
    quint16 port() const;
    // "http://127.0.0.1:<port>"
    QString origin() const;
    const QString &name() const { return _name; }

    // The answer to a request as routed here, without the test controls' injected faults: the
    // loopback Host check, "/_devserver/", then the handler. Needs no socket (the fuzz target
    // of the stand-in's request handling calls it).
    HttpResponse answer(const HttpRequest &request);

protected:
    bool handleRequest(const QHttpServerRequest &request, QTcpSocket *socket) override;
    void missingHandler(const QHttpServerRequest &request, QTcpSocket *socket) override;

private:
    struct Hanging {
        QPointer<QTcpSocket> socket;
        std::shared_ptr<QHttpServerResponder> responder;
    };

    HttpResponse respond(const HttpRequest &request);
    HttpResponse guarded(const HttpRequest &request);
    bool isLoopbackHost(const QByteArray &host) const;
    void send(QHttpServerResponder &responder, QTcpSocket *socket, const HttpRequest &request,
              const HttpResponse &response, qint64 startedMs, int streamMs = 0);

    QString _name;
    Handler _handler;
    TestControls *_controls;
    QTcpServer *_tcp = nullptr;
    std::vector<Hanging> _hanging;
};

} // namespace liftora::devserver
