#include "mcp_bridge_service.h"

#include "mcp_capture_service.h"
#include "mcp_log.h"
#include "mcp_request_head.h"
#include "mcp_session.h"

#include "core/common/exception.h"
#include "core/common/json_depth.h"
#include "core/diagnostics/startup_trace.h"

#include <QCoreApplication>
#include <QCoroTimer>
#include <QFile>
#include <QHash>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QWebSocket>
#include <QWebSocketServer>

#include <algorithm>

namespace liftora {

namespace {

const QByteArray kHeadEnd = QByteArrayLiteral("\r\n\r\n");
const QByteArray kTokenHeader = QByteArrayLiteral("x-liftora-mcp-token");
const char *const kDeadlineName = "mcpHeadDeadline";
// Connections taken from the listening socket per turn of the event loop. Between two batches
// every accepted connection gets its bytes read, so a client that sends its head at once is
// checked before more than this many newer connections arrive, however fast others connect.
constexpr int kAcceptBatch = 16;
constexpr std::chrono::milliseconds kAcceptRetry{100};

// A status without a case here is sent as its bare number, with no reason phrase.
QByteArray statusLine(int status)
{
    switch (status) {
    case 400:
        return QByteArrayLiteral("400 Bad Request");
    case 401:
        return QByteArrayLiteral("401 Unauthorized");
    case 404:
        return QByteArrayLiteral("404 Not Found");
    case 431:
        return QByteArrayLiteral("431 Request Header Fields Too Large");
    default:
        return QByteArray::number(status);
    }
}

QString dumpJson(const McpJson &json)
{
    // -1 gives compact output on one line. With the replace handler, invalid UTF-8 in a string
    // becomes the replacement character; the default handler would throw, and the finished answer
    // would never be sent.
    return QString::fromStdString(json.dump(-1, ' ', false, McpJson::error_handler_t::replace));
}

// "id" and "method": absent or null is the empty text, text is itself, anything else is none.
std::optional<QString> readText(const McpJson &request, const char *key)
{
    const auto it = request.find(key);
    if (it == request.end() || it->is_null())
        return QString();
    // An empty optional makes answerMessage drop the request, so {"id": 7, "method":
    // "get_app_state"} gets no answer, while a missing id is answered with "id": "".
    if (!it->is_string())
        return std::nullopt;
    return QString::fromStdString(it->get<std::string>());
}

} // namespace

McpBridgeService::McpBridgeService(McpBridgeEntries entries, QObject *parent)
    : McpBridgeService(entries, Options{}, parent)
{}

McpBridgeService::McpBridgeService(McpBridgeEntries entries, Options options, QObject *parent)
    : QObject(parent), m_registry(entries.registry), m_connected(entries.connected),
      m_executingAction(entries.executingAction), m_currentRoute(entries.currentRoute), m_subRoute(entries.subRoute),
      m_focusedContext(entries.focusedContext), m_capture(entries.capture), m_options(options),
      m_webSockets(new QWebSocketServer(QStringLiteral("Liftora"), QWebSocketServer::NonSecureMode, this))
{
    connect(m_webSockets, &QWebSocketServer::newConnection, this, &McpBridgeService::acceptWebSockets);
    connect(m_webSockets, &QWebSocketServer::serverError, this, [this](QWebSocketProtocol::CloseCode) {
        qCWarning(lcMcp).noquote() << QStringLiteral("[mcp] upgrade failed: ") + m_webSockets->errorString();
    });
}

McpBridgeService::~McpBridgeService()
{
    dropClients();
    // Read before forgetServer clears m_server. After a completed dispose it is false, so the
    // session file is not looked at a second time.
    const bool wasListening = m_server;
    forgetServer();
    if (wasListening && !m_sessionFilePath.isEmpty() && sessionFileIsOurs())
        McpSession::clearNow(m_sessionFilePath);
    // Upgraded connections are gone; what is left (handshakes in flight) goes with the server.
    delete m_webSockets;
}

bool McpBridgeService::isListening() const
{
    // Both tests are needed, because start sets m_server before it calls listen.
    return m_server && m_server->isListening();
}

quint16 McpBridgeService::port() const
{
    return m_server ? m_server->serverPort() : 0;
}

QCoro::Task<void> McpBridgeService::start()
{
    if (m_server)
        co_return;
    QPointer self(this);
    // Set before the first suspension, so a second start meanwhile does nothing.
    QPointer<QTcpServer> server = new QTcpServer(this);
    m_server = server;
    try {
        if (!server->listen(QHostAddress::LocalHost, 0))
            throw Exception(server->errorString());
        m_token = McpSession::generateToken();

        QString path = co_await McpSession::resolveSessionFilePath();
        if (!self || m_server != server)
            co_return; // disposed meanwhile
        m_sessionFilePath = path;

        McpSession session;
        session.port = server->serverPort();
        session.token = m_token;
        session.pid = QCoreApplication::applicationPid();
        auto write = session.writeTo(path);
        co_await std::move(write);
        if (!self || m_server != server)
            co_return;
        m_sessionContent = session.toFileContent();
        startup::mark("bridge: session file written");

        qCInfo(lcMcp).noquote() << QStringLiteral("[mcp] bridge listening on ws://127.0.0.1:%1/mcp "
                                                  "(handshake at %2)")
                                       .arg(session.port)
                                       .arg(path);
        server->setMaxPendingConnections(kAcceptBatch);
        connect(server, &QTcpServer::newConnection, this, &McpBridgeService::scheduleAccept);
        connect(server, &QTcpServer::acceptError, this, [server](QAbstractSocket::SocketError) {
            if (!server)
                return;
            qCWarning(lcMcp).noquote() << QStringLiteral("[mcp] server error: ") + server->errorString();
            // Qt stops accepting after such an error (out of descriptors, say); the bridge goes on
            // once dropped heads have given some back.
            QTimer::singleShot(kAcceptRetry, server.data(), [server] { server->resumeAccepting(); });
        });
        acceptConnections();
    } catch (...) {
        const QString error = describeException(std::current_exception());
        if (!self)
            co_return;
        qCWarning(lcMcp).noquote() << QStringLiteral("[mcp] failed to start bridge: ") + error;
        if (m_server == server) {
            forgetServer();
            m_token.clear();
        }
    }
}

// Closes politely first, then by force. The clients are closed one after another, each with up to
// closeTimeout, so three silent clients take up to three times that long.
QCoro::Task<void> McpBridgeService::dispose()
{
    QPointer self(this);
    // A copy, since clientGone removes entries from m_clients while this loop is suspended; the
    // guarded pointers show which clients have been deleted meanwhile.
    const QList<QPointer<QWebSocket>> snapshot(m_clients.begin(), m_clients.end());
    for (const QPointer<QWebSocket> &client : snapshot) {
        if (!client || client->state() == QAbstractSocket::UnconnectedState)
            continue;
        // Wakes up when the client has gone (or vanished), at the latest after the time-out.
        QTimer wake;
        wake.setSingleShot(true);
        // Starting the timer again with 0 replaces the running time-out, so the wait ends on the
        // next turn of the event loop.
        connect(client, &QWebSocket::disconnected, &wake, [&wake] { wake.start(0); });
        connect(client, &QObject::destroyed, &wake, [&wake] { wake.start(0); });
        wake.start(m_options.closeTimeout);
        client->close();
        co_await wake;
        if (!self)
            co_return;
    }
    // Catches the clients that let their time-out pass and those that connected during the loop,
    // when the server was still listening.
    dropClients();
    forgetServer();
    // With an empty token inspectHead rejects every head.
    m_token.clear();
    if (!m_sessionFilePath.isEmpty() && sessionFileIsOurs()) {
        auto clear = McpSession::clear(m_sessionFilePath);
        co_await std::move(clear);
    }
}

void McpBridgeService::dropClients()
{
    // The list is emptied and the signals are cut before abort, so the disconnects caused here do
    // not run clientGone for each client.
    const QList<QWebSocket *> clients = std::exchange(m_clients, {});
    for (QWebSocket *client : clients) {
        disconnect(client, nullptr, this, nullptr);
        client->abort();
        client->deleteLater();
    }
    if (!clients.isEmpty() && m_connected)
        m_connected->setValue(false);
}

void McpBridgeService::forgetServer()
{
    QTcpServer *server = m_server.data();
    m_server = nullptr;
    m_heads.clear();
    m_overdueHeads.clear();
    if (!server)
        return;
    disconnect(server, nullptr, this, nullptr);
    server->close();
    // Connections still sending their request head are its children and go with it.
    delete server;
}

bool McpBridgeService::sessionFileIsOurs() const
{
    // A later start of another instance writes its own session there; that one stays.
    QFile file(m_sessionFilePath);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // The whole content is compared, so a file with any other port, token or process id is left
    // alone.
    return !m_sessionContent.isEmpty() && file.readAll() == m_sessionContent;
}

// Called for each new connection, but the flag lets only one acceptConnections call wait in the
// event queue.
void McpBridgeService::scheduleAccept()
{
    // Taken on a later turn: Qt stops accepting once kAcceptBatch connections wait in its queue,
    // so a flood of connections cannot keep the event loop in the accepting loop.
    if (m_acceptScheduled)
        return;
    m_acceptScheduled = true;
    QMetaObject::invokeMethod(this, &McpBridgeService::acceptConnections, Qt::QueuedConnection);
}

void McpBridgeService::acceptConnections()
{
    // Cleared before the loop, as otherwise the scheduleAccept at the end would do nothing and the
    // remaining connections would stay in the queue. With 20 waiting, this turn takes 16 and the
    // next one 4.
    m_acceptScheduled = false;
    for (int taken = 0; taken < kAcceptBatch && m_server && m_server->hasPendingConnections(); ++taken) {
        if (QTcpSocket *socket = m_server->nextPendingConnection()) {
            startup::markOnce("bridge: first connection taken");
            watchHead(socket);
        }
    }
    if (m_server && m_server->hasPendingConnections())
        scheduleAccept();
}

void McpBridgeService::watchHead(QTcpSocket *socket)
{
    // Every client comes from 127.0.0.1, so a source cannot be told by its address. Fairness is
    // by age instead. A head still within its grace time is not held against anyone: its bytes
    // may simply not have been read yet (a burst of connections is taken faster than their
    // heads are read). Only overdue heads are capped, the oldest going first; and since each
    // connection's bytes are read before many newer ones are taken (kAcceptBatch), a client
    // that sends its head at once is checked long before it could be pushed out.
    const qsizetype cap = std::max<qsizetype>(1, m_options.maxPendingHeads);
    while (m_heads.size() >= cap)
        dropHead(m_overdueHeads.isEmpty() ? m_heads.first() : m_overdueHeads.first());
    m_heads.append(socket);
    // No more than a head is buffered (a larger one is answered 431); reset at the upgrade.
    socket->setReadBufferSize(m_options.maxHeadBytes);

    // One timer for both steps: first the grace time, then what is left of the time-out.
    const auto grace = std::min(m_options.headGrace, m_options.headTimeout);
    auto *deadline = new QTimer(socket);
    deadline->setObjectName(QLatin1String(kDeadlineName));
    deadline->setSingleShot(true);
    connect(deadline, &QTimer::timeout, this, [this, socket, deadline, grace] {
        if (m_overdueHeads.contains(socket) || grace >= m_options.headTimeout) {
            dropHead(socket);
            return;
        }
        deadline->start(m_options.headTimeout - grace);
        headOverdue(socket);
    });
    connect(socket, &QTcpSocket::readyRead, this, [this, socket] { inspectHead(socket); });
    connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
        m_heads.removeOne(socket);
        m_overdueHeads.removeOne(socket);
        socket->deleteLater();
    });
    deadline->start(grace);
    if (socket->bytesAvailable() > 0)
        inspectHead(socket);
}

void McpBridgeService::headOverdue(QTcpSocket *socket)
{
    m_overdueHeads.append(socket);
    while (m_overdueHeads.size() > std::max<qsizetype>(1, m_options.maxOverdueHeads))
        dropHead(m_overdueHeads.first());
}

void McpBridgeService::dropHead(QTcpSocket *socket)
{
    // Deleted, not only closed: its buffers and timer go with it.
    m_heads.removeOne(socket);
    m_overdueHeads.removeOne(socket);
    disconnect(socket, nullptr, this, nullptr);
    if (auto *deadline = socket->findChild<QTimer *>(QLatin1String(kDeadlineName))) {
        deadline->stop();
        disconnect(deadline, nullptr, this, nullptr);
    }
    socket->abort();
    socket->deleteLater();
}

void McpBridgeService::inspectHead(QTcpSocket *socket)
{
    // Peeked, not read: the WebSocket server reads the same head again for the handshake.
    const QByteArray buffered = socket->peek(m_options.maxHeadBytes);
    const qsizetype end = buffered.indexOf(kHeadEnd);
    if (end < 0) {
        if (buffered.size() >= m_options.maxHeadBytes)
            answerAndClose(socket, 431);
        return;
    }

    const RequestHead head = parseHead(buffered.left(end));
    if (!head.valid) {
        answerAndClose(socket, 400);
        return;
    }
    if (head.path != "/mcp") {
        answerAndClose(socket, 404);
        return;
    }
    const std::optional<QByteArray> token = head.header(kTokenHeader);
    if (!token || m_token.isEmpty() || !constantTimeEquals(*token, m_token.toLatin1())) {
        qCWarning(lcMcp).noquote() << QStringLiteral("[mcp] rejected unauthenticated connection");
        answerAndClose(socket, 401);
        return;
    }
    if (!isWebSocketUpgrade(head)) {
        answerAndClose(socket, 400);
        return;
    }

    disconnect(socket, nullptr, this, nullptr);
    delete socket->findChild<QTimer *>(QLatin1String(kDeadlineName));
    m_heads.removeOne(socket);
    m_overdueHeads.removeOne(socket);
    socket->setReadBufferSize(0);
    // The upgraded connection must outlive the listening server, which owns it so far.
    socket->setParent(m_webSockets);
    m_webSockets->handleConnection(socket);
}

void McpBridgeService::answerAndClose(QTcpSocket *socket, int status)
{
    // Later bytes must not cause a second answer. The disconnected handler and the deadline stay
    // connected, so the socket is still removed, even if the client never closes its side.
    disconnect(socket, &QTcpSocket::readyRead, this, nullptr);
    socket->write(QByteArrayLiteral("HTTP/1.1 ") + statusLine(status)
                  + QByteArrayLiteral("\r\nContent-Length: 0\r\nConnection: close\r\n\r\n"));
    // Closes only after the pending answer has been written; abort would discard it.
    socket->disconnectFromHost();
}

void McpBridgeService::acceptWebSockets()
{
    // Empties the queue, since several handshakes may have finished by the time this runs.
    while (m_webSockets->hasPendingConnections()) {
        QWebSocket *client = m_webSockets->nextPendingConnection();
        if (!client)
            continue;
        if (!m_server) {
            // Stopped while the handshake ran.
            client->abort();
            client->deleteLater();
            continue;
        }
        addClient(client);
    }
}

void McpBridgeService::addClient(QWebSocket *client)
{
    client->setParent(this);
    client->setMaxAllowedIncomingMessageSize(quint64(m_options.maxMessageBytes));
    client->setMaxAllowedIncomingFrameSize(quint64(m_options.maxMessageBytes));
    m_clients.append(client);
    startup::markOnce("bridge: first client upgraded");
    if (m_connected)
        m_connected->setValue(true);
    qCInfo(lcMcp).noquote() << QStringLiteral("[mcp] client connected (%1 total)").arg(m_clients.size());

    QPointer<QWebSocket> guarded(client);
    connect(client, &QWebSocket::textMessageReceived, this, [this, guarded](const QString &text) {
        handleMessage(guarded, text); // runs on; answers when done
    });
    connect(client, &QWebSocket::disconnected, this, [this, client] { clientGone(client); });
    connect(client, QOverload<QAbstractSocket::SocketError>::of(&QWebSocket::error), this,
            [this, client](QAbstractSocket::SocketError) {
                if (!m_clients.contains(client))
                    return;
                qCWarning(lcMcp).noquote() << QStringLiteral("[mcp] socket error: ") + client->errorString();
                clientGone(client);
            });
}

void McpBridgeService::clientGone(QWebSocket *client)
{
    if (!m_clients.removeOne(client))
        return;
    disconnect(client, nullptr, this, nullptr);
    client->deleteLater();
    if (m_clients.isEmpty() && m_connected)
        m_connected->setValue(false);
    qCInfo(lcMcp).noquote() << QStringLiteral("[mcp] client disconnected (%1 remaining)").arg(m_clients.size());
}

// Takes its arguments by value, as the signal's text is gone once the coroutine first suspends.
// Each message runs on its own, so a quick request can be answered before an earlier slow one; the
// id tells the client which answer is which.
QCoro::Task<void> McpBridgeService::handleMessage(QPointer<QWebSocket> client, QString text)
{
    QPointer self(this);
    auto answering = answerMessage(std::move(text));
    const std::optional<McpJson> answer = co_await std::move(answering);
    // The client may have been dropped during the wait while its object still exists until
    // deletion, hence the look into m_clients besides the pointer test.
    if (!answer || !self || !client || !m_clients.contains(client.data()))
        co_return;
    sendAnswer(client.data(), dumpJson(*answer));
}

QCoro::Task<std::optional<McpJson>> McpBridgeService::answerMessage(QString text)
{
    const std::string raw = text.toStdString();
    // Refused before parsing: the request and its params are copied, recursively.
    if (jsonNestsDeeperThan(raw)) {
        qCWarning(lcMcp).noquote()
            << QStringLiteral("[mcp] malformed request: nested deeper than %1 levels").arg(kMaxJsonDepth);
        co_return std::nullopt;
    }
    McpJson request;
    try {
        request = McpJson::parse(raw);
    } catch (const std::exception &e) {
        qCWarning(lcMcp).noquote() << QStringLiteral("[mcp] malformed request: ") + QString::fromUtf8(e.what());
        co_return std::nullopt;
    }
    if (!request.is_object()) {
        qCWarning(lcMcp).noquote() << QStringLiteral("[mcp] malformed request: the request is not a JSON object");
        co_return std::nullopt;
    }
    const std::optional<QString> id = readText(request, "id");
    const std::optional<QString> method = readText(request, "method");
    if (!id || !method)
        co_return std::nullopt;
    McpJson params = request.contains("params") ? request["params"] : McpJson();

    McpJson answer = McpJson::object();
    answer["id"] = toMcpJson(*id);
    try {
        auto task = dispatch(*method, std::move(params));
        McpJson result = co_await std::move(task);
        answer["ok"] = true;
        answer["result"] = std::move(result);
    } catch (...) {
        const QString error = describeException(std::current_exception());
        qCWarning(lcMcp).noquote() << QStringLiteral("[mcp] handler for %1 threw: %2").arg(*method, error);
        answer["ok"] = false;
        answer["error"] = toMcpJson(error);
    }
    co_return answer;
}

void McpBridgeService::sendAnswer(QWebSocket *client, const QString &text)
{
    // What Qt holds for this client once the system's socket buffer is full. A single answer to
    // a client with nothing waiting always goes, however large (a capture).
    const qint64 waiting = client->bytesToWrite();
    // With a limit of 1000 and 600 bytes waiting, an answer of 300 is queued and one of 500 drops
    // the client; with nothing waiting, one of 5000 is sent.
    if (waiting > 0 && waiting + text.size() > m_options.maxQueuedAnswerBytes) {
        dropUnreadClient(client);
        return;
    }
    client->sendTextMessage(text);
}

void McpBridgeService::dropUnreadClient(QWebSocket *client)
{
    if (!m_clients.removeOne(client))
        return;
    qCWarning(lcMcp).noquote() << QStringLiteral(
                                      "[mcp] dropped a client that does not read its answers (%1 bytes waiting)")
                                      .arg(client->bytesToWrite());
    disconnect(client, nullptr, this, nullptr);
    // The close frame goes after what is queued: a client that reads again learns why. It gets
    // closeTimeout to take it; then the connection and everything it holds go.
    client->close(QWebSocketProtocol::CloseCodePolicyViolated, QStringLiteral("Too many unread answers"));
    connect(client, &QWebSocket::disconnected, client, &QObject::deleteLater);
    QTimer::singleShot(m_options.closeTimeout, client, [client] {
        client->abort();
        client->deleteLater();
    });
    if (m_clients.isEmpty() && m_connected)
        m_connected->setValue(false);
}

// Selects the method by its exact name. Whatever is thrown here or further down becomes the error
// answer in answerMessage.
QCoro::Task<McpJson> McpBridgeService::dispatch(QString method, McpJson params)
{
    if (method == QLatin1String("get_app_state")) {
        startup::markOnce("bridge: first get_app_state answered");
        co_return appState();
    }
    if (method == QLatin1String("capture_screen")) {
        auto task = handleCaptureScreen();
        co_return co_await std::move(task);
    }
    if (method == QLatin1String("get_focused_context"))
        co_return (m_focusedContext ? m_focusedContext->value() : McpFocusedContext{}).toJson();
    if (method == QLatin1String("run_action")) {
        auto task = handleRunAction(std::move(params));
        co_return co_await std::move(task);
    }
    throw Exception(QStringLiteral("Unknown method: ") + method);
}

McpJson McpBridgeService::appState() const
{
    static const McpActionRegistry emptyRegistry;
    return mcpAppStateJson(m_registry ? *m_registry : emptyRegistry, m_connected && m_connected->value(),
                           m_executingAction ? m_executingAction->value() : std::nullopt,
                           m_currentRoute ? m_currentRoute->value() : std::nullopt,
                           m_subRoute ? m_subRoute->value() : std::nullopt);
}

QCoro::Task<McpJson> McpBridgeService::handleCaptureScreen()
{
    QPointer self(this);
    std::optional<QByteArray> png;
    if (m_capture) {
        auto task = m_capture->captureAsPng();
        png = co_await std::move(task);
    }
    if (!png)
        throw Exception(QStringLiteral("Capture boundary is not mounted yet. Is the app shell visible?"));
    McpJson result = McpJson::object();
    result["mime_type"] = "image/png";
    result["png_base64"] = png->toBase64().toStdString();
    result["byte_count"] = png->size();
    co_return result;
}

QCoro::Task<McpJson> McpBridgeService::handleRunAction(McpJson params)
{
    QPointer self(this);
    if (!params.is_object())
        throw Exception(QStringLiteral("run_action requires an object parameter."));
    const auto actionId = params.find("action_id");
    if (actionId == params.end() || !actionId->is_string() || actionId->get<std::string>().empty())
        throw Exception(QStringLiteral("run_action requires a non-empty \"action_id\" string."));
    const auto inner = params.find("params");
    if (inner != params.end() && !inner->is_null() && !inner->is_object())
        throw Exception(QStringLiteral("run_action \"params\" must be an object or omitted."));

    const QString id = QString::fromStdString(actionId->get<std::string>());
    McpJson actionParams = inner != params.end() && inner->is_object() ? *inner : McpJson::object();
    std::optional<McpAction> action = m_registry ? m_registry->find(id) : std::nullopt;
    if (!action || !action->handler)
        throw Exception(QStringLiteral("Unknown action \"%1\". Call get_app_state to discover "
                                       "what is available on the current screen.")
                            .arg(id));

    QPointer<McpExecutingActionEntry> executing = m_executingAction;
    if (executing)
        executing->setValue(McpExecution{*action, actionParams});
    McpJson result;
    try {
        auto task = action->handler(actionParams);
        result = co_await std::move(task);
    } catch (...) {
        if (executing)
            executing->setValue(std::nullopt);
        throw;
    }
    if (executing)
        executing->setValue(std::nullopt);

    McpJson answer = McpJson::object();
    answer["action_id"] = toMcpJson(id);
    answer["result"] = result.is_null() ? McpJson::object() : std::move(result);
    co_return answer;
}

} // namespace liftora
