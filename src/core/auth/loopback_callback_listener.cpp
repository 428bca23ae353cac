/*
 * Receives the browser's redirect at the end of a sign-in with a tiny HTTP server on the loopback
 * addresses. `listen` opens the port, `accept` takes connections in small batches, and `read`
 * collects a request head, stores the first one's parameters in `m_callback` and answers with a
 * confirmation page. `m_sockets` holds the connections taken, while `m_pending` holds those not
 * answered yet, oldest first. A socket's progress is kept in its own "head" and "answered"
 * properties, and `close` uses the latter to decide how the socket ends.
 */
#include "loopback_callback_listener.h"

#include <QHostAddress>
#include <QLoggingCategory>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QUrl>
#include <QUrlQuery>

namespace liftora {

namespace {
Q_LOGGING_CATEGORY(lcCallback, "liftora.auth")

// A request head larger than this is answered from what arrived; nobody sends one here.
constexpr qsizetype kMaxHead = 16 * 1024;
// How long an answered connection may take to deliver the page once the listener closed.
constexpr int kFlushMs = 5000;
// Connections taken per turn of the event loop, so each one's request is read before many newer
// ones arrive: a browser's request comes at once, and a flood of silent connections pushes out
// only its own oldest ones.
constexpr int kAcceptBatch = 4;

// Keeps a missing parameter apart from an empty one: "code=" gives an empty string, no "code" at
// all gives nothing.
std::optional<QString> queryValue(const QUrlQuery &query, const QString &name)
{
    if (!query.hasQueryItem(name))
        return std::nullopt;
    return query.queryItemValue(name, QUrl::FullyDecoded);
}

OAuthCallback parseRequestLine(const QByteArray &head)
{
    // "GET /callback?code=...&state=... HTTP/1.1"
    const QByteArray line = head.left(head.indexOf("\r\n"));
    const QList<QByteArray> parts = line.split(' ');
    // For "GET /callback?code=abc&state=xyz HTTP/1.1" the target is the middle part and the query
    // "code=abc&state=xyz", so `error` stays unset. A line without a target, or a target without
    // '?', leaves all three unset.
    const QByteArray target = parts.size() >= 2 ? parts.at(1) : QByteArray();
    const qsizetype mark = target.indexOf('?');
    const QUrlQuery query(mark < 0 ? QString() : QString::fromLatin1(target.mid(mark + 1)));
    return OAuthCallback{queryValue(query, QStringLiteral("code")), queryValue(query, QStringLiteral("error")),
                         queryValue(query, QStringLiteral("state"))};
}
} // namespace

LoopbackCallbackListener::LoopbackCallbackListener(quint16 port, AppLocalizations texts, QObject *parent)
    : QObject(parent), m_port(port), m_texts(texts)
{}

LoopbackCallbackListener::~LoopbackCallbackListener()
{
    // Must run before QObject deletes the children: it detaches the answered sockets, which would
    // otherwise die with the page half sent.
    close();
}

// IPv4 is required. IPv6 may be missing, as on a system without it, but a port already in use
// there fails the whole call.
bool LoopbackCallbackListener::listen()
{
    auto *v4 = new QTcpServer(this);
    if (!v4->listen(QHostAddress::LocalHost, m_port)) {
        m_error = v4->errorString();
        delete v4;
        return false;
    }
    m_servers << v4;
    v4->setMaxPendingConnections(kAcceptBatch);
    connect(v4, &QTcpServer::newConnection, this, [this, v4] { scheduleAccept(v4); });

    auto *v6 = new QTcpServer(this);
    if (v6->listen(QHostAddress::LocalHostIPv6, m_port)) {
        m_servers << v6;
        v6->setMaxPendingConnections(kAcceptBatch);
        connect(v6, &QTcpServer::newConnection, this, [this, v6] { scheduleAccept(v6); });
    } else if (v6->serverError() == QAbstractSocket::AddressInUseError) {
        // Another program on [::1]:port would receive the redirect of a browser that tries IPv6 first.
        m_error = v6->errorString();
        delete v6;
        // Gives up the IPv4 server that is already listening, so a failed call holds no port.
        close();
        return false;
    } else {
        qCDebug(lcCallback) << "No IPv6 loopback for the sign-in callback:" << v6->errorString();
        delete v6;
    }
    return true;
}

void LoopbackCallbackListener::close()
{
    for (QTcpServer *server : std::as_const(m_servers)) {
        // Closing frees the port at once, while the object itself is deleted later because this
        // may be running inside one of its signals.
        server->close();
        server->deleteLater();
    }
    m_servers.clear();
    // Calls to `accept` that are still queued find their server missing from this list and return
    // without touching it.
    m_acceptScheduled.clear();
    m_pending.clear();
    for (const QPointer<QTcpSocket> &socket : std::as_const(m_sockets)) {
        if (!socket)
            continue;
        if (socket->property("answered").toBool()) {
            // The page is on its way: let it reach the browser, then the socket goes.
            socket->setParent(nullptr);
            // The socket is the timer's context, so nothing happens if it has gone by then.
            // Usually its own `disconnected` signal deletes it earlier; the timer covers a browser
            // that never finishes reading.
            QTimer::singleShot(kFlushMs, socket, &QObject::deleteLater);
            socket->disconnectFromHost();
        } else {
            // Aborting can emit `disconnected` right here, but that handler changes only
            // `m_pending`, so the loop over `m_sockets` is not disturbed.
            socket->abort();
            socket->deleteLater();
        }
    }
    m_sockets.clear();
}

void LoopbackCallbackListener::scheduleAccept(QTcpServer *server)
{
    // A server is queued at most once, however many connections are announced before its turn.
    if (m_acceptScheduled.contains(server))
        return;
    m_acceptScheduled << server;
    QMetaObject::invokeMethod(
        this, [this, server] { accept(server); }, Qt::QueuedConnection);
}

void LoopbackCallbackListener::accept(QTcpServer *server)
{
    // Closed meanwhile: the server is deleted with the listener's next turn.
    if (!m_acceptScheduled.removeOne(server))
        return;
    // Sockets that deleted themselves after disconnecting leave null pointers behind, which are
    // cleared here.
    m_sockets.removeAll(nullptr);
    for (int taken = 0; taken < kAcceptBatch; ++taken) {
        QTcpSocket *socket = server->nextPendingConnection();
        if (!socket)
            break;
        // Makes room by dropping the connection that has waited longest without a complete
        // request. Answered ones are no longer in this list and are spared.
        while (m_pending.size() >= kMaxPending)
            drop(m_pending.first());
        // A new socket belongs to its server; taking it over lets it outlive the server's
        // deletion.
        socket->setParent(this);
        socket->setReadBufferSize(kMaxHead);
        m_sockets << socket;
        m_pending << socket;
        socket->setProperty("head", QByteArray());
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { read(socket); });
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] { m_pending.removeOne(socket); });
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    }
    // The rest waits for another turn of the event loop, so the sockets just taken can be read
    // first.
    if (server->hasPendingConnections())
        scheduleAccept(server);
}

void LoopbackCallbackListener::drop(QTcpSocket *socket)
{
    m_pending.removeOne(socket);
    m_sockets.removeAll(socket);
    // Cut off before the abort, so neither `read` nor the list clean-up runs for a socket already
    // taken out of both lists.
    disconnect(socket, nullptr, this, nullptr);
    socket->abort();
    socket->deleteLater();
}

void LoopbackCallbackListener::read(QTcpSocket *socket)
{
    // Whatever follows the answered request is read and thrown away.
    if (socket->property("answered").toBool()) {
        socket->readAll();
        return;
    }
    // A request can arrive in several pieces, and the blank line that ends the head can itself be
    // split between two of them, so the search covers everything received so far.
    QByteArray head = socket->property("head").toByteArray() + socket->readAll();
    const bool complete = head.contains("\r\n\r\n") || head.size() >= kMaxHead;
    socket->setProperty("head", head);
    if (!complete)
        return;
    // Set before writing, so that `close` lets this socket finish sending instead of aborting it.
    socket->setProperty("answered", true);
    m_pending.removeOne(socket);

    // Later requests get the page too but cannot replace the stored result or raise the signal
    // again.
    const bool first = !m_callback;
    if (first)
        m_callback = parseRequestLine(head);
    const QByteArray page = confirmationPage(m_texts);
    QByteArray answer = "HTTP/1.1 200 OK\r\n"
                        "Content-Type: text/html; charset=utf-8\r\n"
                        "Cache-Control: no-store\r\n"
                        "Connection: close\r\n"
                        "Content-Length: "
                        + QByteArray::number(page.size()) + "\r\n\r\n" + page;
    // The length above is right for non-ASCII text because the page is already UTF-8 bytes.
    // Disconnecting waits until the written data has been sent.
    socket->write(answer);
    socket->disconnectFromHost();
    // Told on a later turn: whoever waits may close this listener at once.
    if (first)
        QMetaObject::invokeMethod(this, &LoopbackCallbackListener::callbackReceived, Qt::QueuedConnection);
}

// The three texts go in with a single `arg` call, so a '%' inside a translation is not taken for a
// placeholder. In the CSS "100%" no digit follows the sign, so it stays as it is.
QByteArray LoopbackCallbackListener::confirmationPage(const AppLocalizations &texts)
{
    const QString heading = texts.translate("CallbackPage", QT_TRANSLATE_NOOP("CallbackPage", "Sign-in successful"));
    const QString hint = texts.translate(
        "CallbackPage", QT_TRANSLATE_NOOP("CallbackPage", "You can close this window now and go back to the app."));
    // The check is drawn, not an emoji: a browser without a colour emoji font shows a box.
    return QStringLiteral(
               "<!DOCTYPE html>\n"
               "<html lang=\"%1\">\n"
               "<head>\n"
               "<meta charset=\"utf-8\">\n"
               "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
               "<title>Liftora — %2</title>\n"
               "<style>\n"
               "  html, body { height: 100%; margin: 0; }\n"
               "  body { display: flex; align-items: center; justify-content: center; min-height: 100vh;\n"
               "         background: #f5f7fa; color: #1a202c;\n"
               "         font-family: system-ui, -apple-system, \"Segoe UI\", Roboto, sans-serif; }\n"
               "  .card { background: #ffffff; padding: 40px 48px; border-radius: 12px;\n"
               "          box-shadow: 0 4px 24px rgba(0, 0, 0, 0.08); text-align: center; max-width: 360px; }\n"
               "  .icon { width: 48px; height: 48px; margin: 0 auto 16px; display: block; }\n"
               "  h1 { font-size: 20px; margin: 0 0 12px; }\n"
               "  p { color: #4a5568; line-height: 1.5; margin: 0; }\n"
               "</style>\n"
               "</head>\n"
               "<body>\n"
               "<div class=\"card\">\n"
               "<svg class=\"icon\" viewBox=\"0 0 48 48\" aria-hidden=\"true\">"
               "<rect width=\"48\" height=\"48\" rx=\"10\" fill=\"#22c55e\"/>"
               "<path d=\"M13 25 l7 7 l15 -16\" fill=\"none\" stroke=\"#ffffff\" stroke-width=\"5\" "
               "stroke-linecap=\"round\" stroke-linejoin=\"round\"/></svg>\n"
               "<h1>%2</h1>\n"
               "<p>%3</p>\n"
               "</div>\n"
               "</body>\n"
               "</html>\n")
        .arg(texts.localeName(), heading.toHtmlEscaped(), hint.toHtmlEscaped())
        .toUtf8();
}

} // namespace liftora
