/*
 * Serves one loopback port through Qt's HTTP server and passes requests to a service handler.
 * handleRequest copies the request, checks the Host header, asks the test controls for a fault and
 * then leaves the request hanging, delays it or answers at once; respond chooses between the
 * health answer, the test controls and the handler. Answers that go out pass through send, which
 * records, logs and writes them. Deferred answers keep their responder in a shared pointer,
 * because handleRequest has returned by the time they are written or dropped.
 */
#include "http_listener.h"

#include "test_controls.h"

#include <QHttpServerRequest>
#include <QHttpServerResponder>
#include <QLoggingCategory>
#include <QMetaEnum>
#include <QTcpServer>
#include <QTimer>

#include <exception>

namespace liftora::devserver {

Q_LOGGING_CATEGORY(lcHttp, "devserver.http", QtInfoMsg)

namespace {

QByteArray methodName(QHttpServerRequest::Method method)
{
    switch (method) {
    case QHttpServerRequest::Method::Get:
        return "GET";
    case QHttpServerRequest::Method::Put:
        return "PUT";
    case QHttpServerRequest::Method::Delete:
        return "DELETE";
    case QHttpServerRequest::Method::Post:
        return "POST";
    case QHttpServerRequest::Method::Head:
        return "HEAD";
    case QHttpServerRequest::Method::Options:
        return "OPTIONS";
    case QHttpServerRequest::Method::Patch:
        return "PATCH";
    case QHttpServerRequest::Method::Connect:
        return "CONNECT";
    case QHttpServerRequest::Method::Trace:
        return "TRACE";
    default:
        break;
    }
    return "UNKNOWN";
}

// A full copy is needed because a delayed answer reads the request after handleRequest has
// returned.
HttpRequest copyRequest(const QHttpServerRequest &request)
{
    HttpRequest out;
    out.method = methodName(request.method());
    // Decoded before any comparison, so "/_devserver%2Fhealth" and "/_devserver/health" count as
    // the same path.
    out.path = request.url().path(QUrl::FullyDecoded);
    out.query = request.query();
    out.headers = request.headers();
    out.body = request.body();
    return out;
}

// Qt HttpServer 6.4 ignores "Expect: 100-continue", so a client that asks (curl does for large
// bodies) waits its own time-out before sending the body. This server says "continue" as soon
// as such a request head arrives; the HTTP server reads the socket after this handler, since
// it connects later.
class ContinuingTcpServer : public QTcpServer {
public:
    using QTcpServer::QTcpServer;

protected:
    void incomingConnection(qintptr descriptor) override
    {
        auto *socket = new QTcpSocket(this);
        if (!socket->setSocketDescriptor(descriptor)) {
            delete socket;
            return;
        }
        connect(socket, &QTcpSocket::readyRead, socket, [socket] {
            // peek leaves the bytes in the socket for the HTTP server to parse. A head that has
            // not arrived in full is looked at again on the next readyRead.
            const QByteArray chunk = socket->peek(socket->bytesAvailable());
            const qsizetype headEnd = chunk.indexOf("\r\n\r\n");
            if (headEnd < 0)
                return;
            const QByteArray head = chunk.left(headEnd).toLower();
            // The line break before "expect" ties the match to the start of a header line. The
            // size test holds only while nothing follows the blank line; a client that has begun
            // its body needs no go-ahead.
            if (head.contains("\r\nexpect: 100-continue") && head.contains(" http/1.1\r\n")
                && chunk.size() == headEnd + 4)
                socket->write("HTTP/1.1 100 Continue\r\n\r\n");
        });
        // This override replaces the default that queues the socket, so without this call the HTTP
        // server would not see the connection.
        addPendingConnection(socket);
    }
};

HttpResponse misdirected()
{
    return HttpResponse::json(421, {{"detail", "This server answers loopback names only."}});
}

// send casts the number to Qt's enum; a value without a key there, such as 299, goes out as a 500
// instead.
bool isKnownStatus(int status)
{
    return QMetaEnum::fromType<QHttpServerResponder::StatusCode>().valueToKey(status) != nullptr;
}

} // namespace

HttpListener::HttpListener(QString name, Handler handler, TestControls *controls, QObject *parent)
    : QAbstractHttpServer(parent), _name(std::move(name)), _handler(std::move(handler)), _controls(controls)
{}

// Hanging answers go before the sockets they belong to (children of the TCP server).
HttpListener::~HttpListener()
{
    _hanging.clear();
}

bool HttpListener::start(quint16 port, QString *error)
{
    // The unique_ptr frees the server if listening fails. After bind the HTTP server owns it,
    // hence the release.
    auto tcp = std::make_unique<ContinuingTcpServer>();
    if (!tcp->listen(QHostAddress::LocalHost, port)) {
        *error = QStringLiteral("%1: cannot listen on 127.0.0.1:%2: %3").arg(_name).arg(port).arg(tcp->errorString());
        return false;
    }
    _tcp = tcp.release();
    bind(_tcp);
    return true;
}

quint16 HttpListener::port() const
{
    return _tcp ? _tcp->serverPort() : 0;
}

QString HttpListener::origin() const
{
    return QStringLiteral("http://127.0.0.1:%1").arg(port());
}

bool HttpListener::isLoopbackHost(const QByteArray &host) const
{
    // A page elsewhere could reach this listener through a name that resolves to the loopback
    // address (DNS rebinding); it would carry its own name here.
    if (host.isEmpty())
        return true;
    const QByteArray self = QByteArray::number(port());
    for (const QByteArray &name : {QByteArray("127.0.0.1"), QByteArray("localhost"), QByteArray("[::1]")}) {
        // With port 8080, "localhost" and "LOCALHOST:8080" pass, while "localhost:9090" and
        // "example.com:8080" do not.
        if (host.compare(name, Qt::CaseInsensitive) == 0 || host.compare(name + ':' + self, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

HttpResponse HttpListener::guarded(const HttpRequest &request)
{
    // An exception from the service must not escape into Qt's event loop, so it ends here as a
    // logged 500.
    try {
        return _handler(request);
    } catch (const std::exception &error) {
        qCWarning(lcHttp, "[%s] %s %s failed: %s", qPrintable(_name), request.method.constData(),
                  qPrintable(request.path), error.what());
        return HttpResponse::json(500, {{"detail", std::string("Internal error: ") + error.what()}});
    }
}

// Answers without a socket: the host check and the routing apply, but faults and recording do not,
// since those sit in handleRequest and send.
HttpResponse HttpListener::answer(const HttpRequest &request)
{
    return isLoopbackHost(request.header("Host")) ? respond(request) : misdirected();
}

HttpResponse HttpListener::respond(const HttpRequest &request)
{
    // Comes before the test of _controls, so health works without test controls. Other methods on
    // this path fall through to the next branch.
    if (request.path == u"/_devserver/health" && request.method == "GET")
        return HttpResponse::json(
            200,
            {{"service", "liftora-devserver"}, {"listener", toStd(_name)}, {"testControls", _controls != nullptr}});
    if (request.path.startsWith(u"/_devserver/")) {
        if (!_controls)
            return HttpResponse::json(404, {{"detail", "Not found (test controls need --test-controls)"}});
        return _controls->handle(request);
    }
    return guarded(request);
}

bool HttpListener::handleRequest(const QHttpServerRequest &qRequest, QTcpSocket *socket)
{
    const qint64 started = nowMs();
    HttpRequest request = copyRequest(qRequest);
    QHttpServerResponder responder = makeResponder(qRequest, socket);

    // Checked before a fault is looked up, so a request with a foreign host name does not take one
    // meant for the service.
    if (!isLoopbackHost(request.header("Host"))) {
        send(responder, socket, request, misdirected(), started);
        return true;
    }

    const bool control = request.path.startsWith(u"/_devserver/");
    std::optional<Fault> fault;
    // Control paths are exempt, so a fault cannot hit the test controls themselves.
    if (_controls && !control)
        fault = _controls->take(_name, request);

    if (fault && fault->hang) {
        qCInfo(lcHttp, "[%s] %s %s left hanging (test control)", qPrintable(_name), request.method.constData(),
               qPrintable(request.path));
        // Recorded here, without a status, because a hanging request does not reach send.
        _controls->record(_name, request, std::nullopt);
        auto held = std::make_shared<QHttpServerResponder>(std::move(responder));
        _hanging.push_back({socket, held});
        // Removes the entry once the client disconnects, which keeps the list from growing; the
        // captured pointer tells which entry is meant.
        connect(socket, &QTcpSocket::disconnected, this,
                [this, held] { std::erase_if(_hanging, [&](const Hanging &h) { return h.responder == held; }); });
        return true;
    }

    if (fault && fault->delayMs > 0) {
        auto held = std::make_shared<QHttpServerResponder>(std::move(responder));
        const std::optional<Fault> after = fault;
        // With the socket as context: a client that gave up takes the pending answer with it.
        QTimer::singleShot(fault->delayMs, socket, [this, held, socket, request, after, started] {
            // Without a fixed status the handler runs only now, so its effects are delayed along
            // with the answer. guarded is enough here, as control paths took no fault.
            const HttpResponse response =
                after->status ? HttpResponse::json(*after->status, after->body) : guarded(request);
            send(*held, socket, request, response, started, after->streamMs);
        });
        return true;
    }

    // A fault with a status replaces the handler, which then does not run; one with only streamMs
    // gets the real answer, sent slowly.
    const HttpResponse response =
        fault && fault->status ? HttpResponse::json(*fault->status, fault->body) : respond(request);
    send(responder, socket, request, response, started, fault ? fault->streamMs : 0);
    return true;
}

void HttpListener::missingHandler(const QHttpServerRequest &, QTcpSocket *)
{
    // handleRequest answers every request itself.
}

void HttpListener::send(QHttpServerResponder &responder, QTcpSocket *socket, const HttpRequest &request,
                        const HttpResponse &response, qint64 startedMs, int streamMs)
{
    int status = response.status;
    HttpResponse body = response;
    if (!isKnownStatus(status)) {
        status = 500;
        body = HttpResponse::json(500, {{"detail", "Internal error: unknown status"}});
    }
    // Done before the connection check below, so a request whose client has gone is still recorded
    // and logged.
    if (_controls && !request.path.startsWith(u"/_devserver/"))
        _controls->record(_name, request, status);
    qCInfo(lcHttp, "[%s] %s %s %d (%lld ms)", qPrintable(_name), request.method.constData(), qPrintable(request.path),
           status, nowMs() - startedMs);
    if (!socket || socket->state() != QAbstractSocket::ConnectedState)
        return;

    // Qt HttpServer 6.4 keeps every connection open; a client that asked to close waits for it.
    const bool close = request.header("Connection").toLower().contains("close");
    responder.writeStatusLine(static_cast<QHttpServerResponder::StatusCode>(status));
    for (const auto &[name, value] : body.headers)
        responder.writeHeader(name, value);
    // The full length, even for HEAD or a trickled body: of 10 bytes, one goes out at once and
    // nine are left to streamBody.
    responder.writeHeader("Content-Length", QByteArray::number(body.body.size()));
    if (close)
        responder.writeHeader("Connection", "close");
    if (streamMs > 0 && request.method != "HEAD" && !body.body.isEmpty()) {
        // The head ends with the first byte; the rest trickles (a test control).
        responder.writeBody(body.body.left(1));
        // close is passed along because the return skips the disconnect at the end of this method.
        TestControls::streamBody(socket, body.body.mid(1), streamMs, close);
        return;
    }
    // A HEAD answer names the length of the body it leaves out.
    responder.writeBody(request.method == "HEAD" ? QByteArray() : body.body);
    if (close)
        socket->disconnectFromHost(); // after what is written has gone out
}

} // namespace liftora::devserver
