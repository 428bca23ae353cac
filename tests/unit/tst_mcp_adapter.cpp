// liftora-mcp against a scripted bridge (a small WebSocket server in this process that writes a
// session file as the app does): lifecycle and version negotiation, the tools and their results,
// the mapping of failures to tool errors, reconnecting, per-action tools and list_changed,
// starting the app, and the real program over stdio.
#include "core/mcp/mcp_session.h"
#include "mcp/action_tools.h"
#include "mcp/app_launcher.h"
#include "mcp/bridge_client.h"
#include "mcp/mcp_server.h"
#include "mcp/stdio_channel.h"
#include "test_support.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWebSocket>
#include <QWebSocketServer>

#include <memory>

#if defined(Q_OS_UNIX)
#include <csignal>
#endif

using namespace liftora::adapter;
using liftora::test::waitUntil;

// QCOMPARE would look for QTest's overloads among everything a Json converts to.
#define JSON_COMPARE(actual, expected) \
    do { \
        const Json actual_ = (actual); \
        const Json expected_ = (expected); \
        QVERIFY2(actual_ == expected_, \
                 qPrintable(QStringLiteral("%1, expected %2") \
                                .arg(QString::fromUtf8(dumpJson(actual_)), QString::fromUtf8(dumpJson(expected_))))); \
    } while (false)

namespace {

// Filled by recordMessage() for the whole run. failuresAreToolErrors() empties it and later
// searches it for the session token.
QStringList g_logLines;
// The handler that was active when initTestCase() ran. Messages are passed on to it, so the normal
// test output is not lost.
QtMessageHandler g_previousHandler = nullptr;

void recordMessage(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    g_logLines.append(message);
    if (g_previousHandler)
        g_previousHandler(type, context, message);
}

// One entry of available_actions as the bridge reports it. The description is built from the id,
// which lets tests predict texts such as "Does app.navigate". Without a schema the action takes no
// parameters.
Json action(const char *id, Json schema = Json::object())
{
    return {{"id", id}, {"description", std::string("Does ") + id}, {"params_schema", std::move(schema)}};
}

// Encodes a real PNG of a known size, so captureScreen() can check the dimensions the adapter
// reads from the bytes.
QByteArray pngOf(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Stands in for the app's bridge: the wire protocol of docs/bridge-protocol.md, a session file,
// a route with its actions, and what the test scripts in between.
class ScriptedBridge : public QObject {
public:
    // Only keeps the path. Listening and writing the session file are left to start(), so one
    // object can play an app that stops and starts again.
    explicit ScriptedBridge(QString sessionPath) : m_sessionPath(std::move(sessionPath)) {}
    ~ScriptedBridge() override { stop(); }

    // Opens a free port, draws a new token and then writes both to the session file. The file
    // comes last, so it never announces a port that is not yet listening. False means the port
    // could not be opened.
    bool start()
    {
        m_server = std::make_unique<QWebSocketServer>(QStringLiteral("scripted"), QWebSocketServer::NonSecureMode);
        if (!m_server->listen(QHostAddress::LocalHost, 0))
            return false;
        token = liftora::McpSession::generateToken();
        connect(m_server.get(), &QWebSocketServer::newConnection, this, [this] {
            // One signal may stand for several waiting connections, so the queue is emptied each
            // time.
            while (QWebSocket *socket = m_server->nextPendingConnection()) {
                // A client proves itself with the token in a header of the WebSocket handshake.
                // Without the right one it is closed before its messages are connected, and it
                // does not count in connections.
                if (socket->request().rawHeader("x-liftora-mcp-token") != token.toLatin1()) {
                    socket->close(QWebSocketProtocol::CloseCodePolicyViolated);
                    socket->deleteLater();
                    continue;
                }
                ++connections;
                // Kept as a QPointer: a socket deletes itself after disconnecting, and its entry
                // then turns null instead of dangling.
                m_clients << socket;
                connect(socket, &QWebSocket::textMessageReceived, this,
                        [this, socket](const QString &text) { onRequest(socket, text); });
                connect(socket, &QWebSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
        liftora::McpSession session;
        session.port = m_server->serverPort();
        session.token = token;
        // The bridge lives in the test process, so this is a running process and the adapter's
        // check of the pid passes. launchStartsTheApp() uses the same field to tell a child
        // process from this one.
        session.pid = QCoreApplication::applicationPid();
        session.writeToNow(m_sessionPath);
        return true;
    }
    // As the app quitting: connections dropped, nothing listening (the file stays, as after a crash).
    void stop()
    {
        // Clients are aborted without a closing handshake, while the server that owns the sockets
        // still exists. The list is cleared before the server goes.
        for (const auto &client : std::as_const(m_clients))
            if (client)
                client->abort();
        m_clients.clear();
        m_server.reset();
    }
    // Zero while stopped, as there is no server to ask.
    quint16 port() const { return m_server ? m_server->serverPort() : 0; }

    // Answers held back instead of sent (to drop a connection mid-call or cancel a call).
    bool holdAnswers = false;
    void releaseHeld()
    {
        // The list is taken out before sending, so no answer can go out twice. An answer whose
        // socket has gone in the meantime is skipped.
        const auto held = std::exchange(m_held, {});
        for (const auto &[socket, answer] : held)
            if (socket)
                socket->sendTextMessage(QString::fromUtf8(dumpJson(answer)));
    }
    int heldCount() const { return int(m_held.size()); }

    // Replaced at each start(), so a client that kept the token of an earlier run is turned away.
    QString token;
    // Accepted connections over the whole life of the object, not reset by stop(). Tests use it to
    // tell a reused connection from a new one.
    int connections = 0;
    // Counts the reads a test asks for as well as those the adapter makes by itself after an
    // action.
    int stateReads = 0;
    QString route = QStringLiteral("exercises");
    QString routeTitle = QStringLiteral("Exercises");
    // Both routes offer app.navigate and differ in their second action. Moving between them
    // therefore changes the tool list while its length stays the same.
    QHash<QString, Json> actionsByRoute{
        {QStringLiteral("exercises"),
         Json::array({action("app.navigate", {{"route", {{"type", "string"}, {"required", true}}}}),
                      action("exercises.create")})},
        {QStringLiteral("settings"),
         Json::array(
             {action("app.navigate", {{"route", {{"type", "string"}, {"required", true}}}}),
              action("settings.set_theme",
                     {{"mode", {{"type", "string"}, {"required", true}, {"enum", {"light", "dark", "system"}}}}})})},
    };
    QList<Json> runs; // the params of every run_action
    // Tests may replace these bytes; captureScreen() uses that to send something that is not a
    // PNG.
    QByteArray png = pngOf(40, 30);

private:
    // Does the work of a request first and decides about sending last. Counters, runs and route
    // are therefore already updated when an answer is held back.
    void onRequest(QWebSocket *socket, const QString &text)
    {
        const Json request = Json::parse(text.toStdString());
        const std::string method = request.value("method", std::string());
        Json answer = Json::object();
        // The id is echoed so that the client can match the answer to its call.
        answer["id"] = request["id"];
        if (method == "get_app_state") {
            ++stateReads;
            answer["ok"] = true;
            answer["result"] = {{"route", route.toStdString()},
                                {"route_title", routeTitle.toStdString()},
                                {"available_actions", actionsByRoute.value(route, Json::array())},
                                {"mcp_connected", true}};
        } else if (method == "capture_screen") {
            answer["ok"] = true;
            answer["result"] = {
                {"mime_type", "image/png"}, {"png_base64", png.toBase64().toStdString()}, {"byte_count", png.size()}};
        } else if (method == "run_action") {
            const Json &params = request["params"];
            // Recorded before the id is looked at, so refused actions appear in runs as well.
            runs << params;
            const std::string id = params.value("action_id", std::string());
            if (id == "app.navigate") {
                // The next get_app_state reports this route and its actions, which is how a test
                // moves the app to another screen.
                route = QString::fromStdString(params["params"].value("route", std::string()));
                answer["ok"] = true;
                answer["result"] = {{"action_id", id}, {"result", {{"route", route.toStdString()}}}};
            } else if (id == "exercises.create" || id == "settings.set_theme") {
                answer["ok"] = true;
                answer["result"] = {{"action_id", id}, {"result", Json::object()}};
            } else {
                answer["ok"] = false;
                // failuresAreToolErrors() compares this text word for word with what the adapter
                // hands to its client.
                answer["error"] = "Exception: Unknown action \"" + id
                                  + "\". Call get_app_state to discover what is available on the current screen.";
            }
        } else {
            answer["ok"] = false;
            answer["error"] = "Exception: Unknown method: " + method;
        }
        // The socket is kept as a QPointer, because the connection may be dropped before the
        // answer is released.
        if (holdAnswers)
            m_held.emplace_back(QPointer<QWebSocket>(socket), std::move(answer));
        else
            socket->sendTextMessage(QString::fromUtf8(dumpJson(answer)));
    }

    QString m_sessionPath;
    std::unique_ptr<QWebSocketServer> m_server;
    QList<QPointer<QWebSocket>> m_clients;
    // Not cleared by stop(). Entries of dropped connections stay until releaseHeld(), so
    // heldCount() can still include them after a stop.
    std::vector<std::pair<QPointer<QWebSocket>, Json>> m_held;
};

// The adapter's objects over one session file, and what it sent.
struct Adapter {
    // Wires client, launcher and server as one adapter. Both the client and the launcher look at
    // the same session file, so an app that the launcher starts is found by the next connection
    // attempt.
    explicit Adapter(const QString &sessionPath, McpServer::Options options = {}, QString program = {},
                     QStringList arguments = {})
    {
        BridgeClient::Options bridgeOptions;
        bridgeOptions.sessionFilePath = sessionPath;
        // The client's limits stay at or below the 10 seconds that request() waits by default, so
        // a call that times out is seen as the adapter's own answer and not as silence.
        bridgeOptions.connectTimeout = std::chrono::milliseconds(3000);
        bridgeOptions.callTimeout = std::chrono::milliseconds(5000);
        bridge = std::make_unique<BridgeClient>(bridgeOptions);
        AppLauncher::Options launchOptions;
        // Without a program the launcher gets a path that does not exist, so a test cannot start a
        // real app by accident.
        launchOptions.program = program.isEmpty() ? QStringLiteral("/nonexistent/liftora") : program;
        launchOptions.arguments = arguments;
        launchOptions.sessionFilePath = sessionPath;
        launchOptions.timeout = std::chrono::milliseconds(10000);
        launchOptions.pollInterval = std::chrono::milliseconds(20);
        launcher = std::make_unique<AppLauncher>(launchOptions);
        // An invented number that versionNegotiation() looks for in serverInfo, proving that the
        // option is passed through.
        options.version = QStringLiteral("9.8.7");
        server = std::make_unique<McpServer>(bridge.get(), launcher.get(), options);
        // Each outgoing message becomes one entry of sent. The answer to a batch is a single
        // message and so a single entry, an array.
        QObject::connect(server.get(), &McpServer::messageOut, server.get(),
                         [this](const QByteArray &line) { sent << Json::parse(line.toStdString()); });
    }

    void sendLine(const QByteArray &line) { server->handleLine(line); }
    // Sends a request and waits for the answer with its id (null when none came).
    Json request(const std::string &method, Json params = Json::object(), int timeoutMs = 10000)
    {
        // Numeric ids from a counter never collide with the string ids that tests put into
        // handwritten lines.
        const int id = nextId++;
        Json message = {{"jsonrpc", "2.0"}, {"id", id}, {"method", method}, {"params", std::move(params)}};
        sendLine(dumpJson(message));
        return answerTo(id, timeoutMs);
    }
    // Searches all that was sent so far, so an answer that came before this call is found too. A
    // timeout gives a null Json, which batchAndCancel() uses to show that nothing came. Answers
    // inside a batch array are not searched.
    Json answerTo(const Json &id, int timeoutMs = 10000)
    {
        Json found;
        waitUntil(
            [&] {
                for (const Json &m : std::as_const(sent))
                    if (m.contains("id") && m["id"] == id && (m.contains("result") || m.contains("error"))) {
                        found = m;
                        return true;
                    }
                return false;
            },
            timeoutMs);
        return found;
    }
    // Performs the opening exchange: the request, then the notification that the client is ready.
    // The result tells whether the server accepted the request.
    bool initialize(const std::string &version = "2025-11-25")
    {
        const Json answer = request("initialize", {{"protocolVersion", version},
                                                   {"capabilities", Json::object()},
                                                   {"clientInfo", {{"name", "test"}, {"version", "1"}}}});
        sendLine(R"({"jsonrpc":"2.0","method":"notifications/initialized"})");
        return answer.contains("result");
    }
    Json callTool(const std::string &name, Json arguments = Json::object())
    {
        // A JSON-RPC error has no result, so the caller then receives null. Tests that must tell
        // the two kinds of failure apart use request() instead.
        return request("tools/call", {{"name", name}, {"arguments", std::move(arguments)}})["result"];
    }
    int notifications(const std::string &method) const
    {
        int n = 0;
        // The comparison adds 1 for a match and 0 otherwise. Answers have no method and never
        // match.
        for (const Json &m : sent)
            n += m.value("method", std::string()) == method;
        return n;
    }

    // The server is given plain pointers to the other two. Being declared last of the three, it is
    // destroyed first.
    std::unique_ptr<BridgeClient> bridge;
    std::unique_ptr<AppLauncher> launcher;
    std::unique_ptr<McpServer> server;
    QList<Json> sent;
    int nextId = 1;
};

QString textOf(const Json &toolResult)
{
    // Returns the first text item and passes over other kinds: a screen capture lists its image
    // before the text. Without any text the result is empty.
    for (const Json &item : toolResult.value("content", Json::array()))
        if (item.value("type", std::string()) == "text")
            return QString::fromStdString(item.value("text", std::string()));
    return {};
}

// Keeps the order of the list, which the tests compare along with the names.
std::vector<std::string> toolNames(const Json &listAnswer)
{
    std::vector<std::string> names;
    for (const Json &t : listAnswer["result"]["tools"])
        names.push_back(t["name"].get<std::string>());
    return names;
}

} // namespace

class TestMcpAdapter : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void versionNegotiation_data();
    void versionNegotiation();
    void protocolErrors_data();
    void protocolErrors();
    void batchAndCancel();
    void fixedTools();
    void appStateAndActions();
    void captureScreen();
    void failuresAreToolErrors();
    void reconnectsAfterRestart();
    void schemaConversion_data();
    void schemaConversion();
    void actionToolsAndListChanged();
    void launchStartsTheApp();
    void stdioProgram();

private:
    // Lies in a subdirectory that does not exist at first, so writing a session has to create it.
    QString sessionPath() const { return m_dir->filePath(QStringLiteral("Liftora/mcp_session.json")); }
    // Renewed by init() for each test function and data row, so a test begins without a session
    // file.
    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestMcpAdapter::initTestCase()
{
    // Installed once for the run, not per test, so anything the adapter logs at any time can be
    // searched.
    g_previousHandler = qInstallMessageHandler(recordMessage);
}

void TestMcpAdapter::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

void TestMcpAdapter::versionNegotiation_data()
{
    QTest::addColumn<QString>("asked");
    QTest::addColumn<QString>("answered");
    // A supported version is answered with itself. One row is made for each, so a version added to
    // the server is covered without a change here.
    for (const QString &v : McpServer::supportedProtocolVersions())
        QTest::newRow(qPrintable(v)) << v << v;
    // An unknown version is not an error: the server offers 2025-11-25 and leaves it to the client
    // to accept that, whether the request looks newer or is no date at all.
    QTest::newRow("future") << "2099-01-01"
                            << "2025-11-25";
    QTest::newRow("unknown text") << "1.0"
                                  << "2025-11-25";
}

void TestMcpAdapter::versionNegotiation()
{
    QFETCH(QString, asked);
    QFETCH(QString, answered);
    // No bridge is running: the opening exchange has to work without the app.
    Adapter adapter(sessionPath());
    const Json answer = adapter.request("initialize", {{"protocolVersion", asked.toStdString()},
                                                       {"capabilities", Json::object()},
                                                       {"clientInfo", {{"name", "t"}, {"version", "1"}}}});
    const Json &result = answer["result"];
    QCOMPARE(QString::fromStdString(result["protocolVersion"].get<std::string>()), answered);
    JSON_COMPARE(result["capabilities"], Json({{"tools", {{"listChanged", true}}}}));
    JSON_COMPARE(result["serverInfo"]["name"], Json("liftora-mcp"));
    JSON_COMPARE(result["serverInfo"]["version"], Json("9.8.7"));
    const QString instructions = QString::fromStdString(result["instructions"].get<std::string>());
    QVERIFY(instructions.contains(QStringLiteral("get_app_state")));
    QVERIFY(instructions.contains(QStringLiteral("capture_screen")));
    // A second initialize is refused.
    JSON_COMPARE(adapter.request("initialize", {{"protocolVersion", asked.toStdString()}})["error"]["code"],
                 Json(-32600));
}

// expectedId is null where no usable id could be read; otherwise the client's own id must come
// back, in its original type. The codes are those of JSON-RPC: -32700 for a parse error, -32600
// for an invalid request, -32601 for an unknown method and -32602 for bad parameters.
void TestMcpAdapter::protocolErrors_data()
{
    QTest::addColumn<bool>("initialized");
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<QByteArray>("expectedId"); // JSON text
    QTest::addColumn<int>("code");
    QTest::newRow("not JSON") << true << QByteArray("{\"jsonrpc\":\"2.0\",") << QByteArray("null") << -32700;
    QTest::newRow("not an object") << true << QByteArray("42") << QByteArray("null") << -32600;
    QTest::newRow("no jsonrpc") << true << QByteArray(R"({"id":3,"method":"ping"})") << QByteArray("3") << -32600;
    QTest::newRow("id of another type") << true << QByteArray(R"({"jsonrpc":"2.0","id":{},"method":"ping"})")
                                        << QByteArray("null") << -32600;
    // The method itself is valid. It is refused because initialize has not been sent, which is why
    // this row starts without it.
    QTest::newRow("before initialize") << false << QByteArray(R"({"jsonrpc":"2.0","id":"x","method":"tools/list"})")
                                       << QByteArray("\"x\"") << -32600;
    QTest::newRow("unknown method") << true << QByteArray(R"({"jsonrpc":"2.0","id":5,"method":"resources/list"})")
                                    << QByteArray("5") << -32601;
    QTest::newRow("initialize without version")
        << false << QByteArray(R"({"jsonrpc":"2.0","id":6,"method":"initialize","params":{}})") << QByteArray("6")
        << -32602;
    QTest::newRow("call without name") << true
                                       << QByteArray(R"({"jsonrpc":"2.0","id":7,"method":"tools/call","params":{}})")
                                       << QByteArray("7") << -32602;
    QTest::newRow("arguments a list")
        << true
        << QByteArray(R"({"jsonrpc":"2.0","id":8,"method":"tools/call","params":{"name":"run_action","arguments":[]}})")
        << QByteArray("8") << -32602;
    QTest::newRow("unknown tool") << true
                                  << QByteArray(
                                         R"({"jsonrpc":"2.0","id":9,"method":"tools/call","params":{"name":"rm_rf"}})")
                                  << QByteArray("9") << -32602;
    QTest::newRow("params a list") << true << QByteArray(R"({"jsonrpc":"2.0","id":10,"method":"ping","params":[1]})")
                                   << QByteArray("10") << -32602;
    // With 100000 open brackets the line is both too deep and incomplete. The expected -32600
    // instead of -32700 shows that the depth stops the reading before the end of the text is
    // reached, and the id 11 is not recovered.
    QTest::newRow("nested deeper than 64")
        << true << (QByteArray(R"({"jsonrpc":"2.0","id":11,"method":"ping","params":{"a":)") + QByteArray(100000, '['))
        << QByteArray("null") << -32600;
}

void TestMcpAdapter::protocolErrors()
{
    QFETCH(bool, initialized);
    QFETCH(QByteArray, line);
    QFETCH(QByteArray, expectedId);
    QFETCH(int, code);
    Adapter adapter(sessionPath());
    if (initialized)
        QVERIFY(adapter.initialize());
    // Everything from the opening exchange has arrived by now, so the entry at this index is the
    // answer to the line under test.
    const qsizetype before = adapter.sent.size();
    adapter.sendLine(line);
    QVERIFY(waitUntil([&] { return adapter.sent.size() > before; }, 5000));
    // A reference into the list, valid until another message is appended. All checks on it
    // therefore stand before the ping below.
    const Json &answer = adapter.sent.at(before);
    JSON_COMPARE(answer["jsonrpc"], Json("2.0"));
    JSON_COMPARE(answer["id"], Json::parse(expectedId.toStdString()));
    QCOMPARE(answer["error"]["code"].get<int>(), code);
    QVERIFY(answer["error"]["message"].is_string());
    // And it keeps serving.
    JSON_COMPARE(adapter.request("ping")["result"], Json::object());
}

void TestMcpAdapter::batchAndCancel()
{
    ScriptedBridge bridge(sessionPath());
    QVERIFY(bridge.start());
    Adapter adapter(sessionPath());
    QVERIFY(adapter.initialize());

    // A batch is answered as one array; its notification gets nothing.
    adapter.sendLine(R"([{"jsonrpc":"2.0","id":"p","method":"ping"},{"jsonrpc":"2.0","method":"notifications/x"},)"
                     R"({"jsonrpc":"2.0","id":"s","method":"tools/call","params":{"name":"get_app_state"}}])");
    QVERIFY(waitUntil([&] { return !adapter.sent.isEmpty() && adapter.sent.last().is_array(); }, 5000));
    const Json batch = adapter.sent.last();
    // Json sizes are size_t and QCOMPARE wants the same type on both sides.
    QCOMPARE(batch.size(), size_t(2));
    JSON_COMPARE(batch[0]["id"], Json("p"));
    // The answers keep the order of the requests, although the tool call has to wait for the
    // bridge and the ping does not.
    JSON_COMPARE(batch[1]["id"], Json("s"));
    JSON_COMPARE(batch[1]["result"]["isError"], Json(false));

    // A cancelled call's answer is dropped; the next one is answered.
    bridge.holdAnswers = true;
    adapter.sendLine(
        R"({"jsonrpc":"2.0","id":"c","method":"tools/call","params":{"name":"run_action","arguments":{"action_id":"exercises.create"}}})");
    // A held answer proves that the action has reached the app, so the cancellation meets a call
    // that is truly under way.
    QVERIFY(waitUntil([&] { return bridge.heldCount() == 1; }, 5000));
    adapter.sendLine(
        R"({"jsonrpc":"2.0","method":"notifications/cancelled","params":{"requestId":"c","reason":"user"}})");
    // Switched off before releasing, so that later answers are sent directly again.
    bridge.holdAnswers = false;
    bridge.releaseHeld();
    JSON_COMPARE(adapter.request("ping")["result"], Json::object());
    QVERIFY(waitUntil([&] { return bridge.runs.size() == 1; }, 5000)); // the action ran all the same
    // Waits a short while for an answer that must not come; the null Json is what answerTo() gives
    // on a timeout.
    JSON_COMPARE(adapter.answerTo("c", 300), Json());
}

// The list is available without a running app. Its order is part of the expectation, and the
// checks by index below depend on it.
void TestMcpAdapter::fixedTools()
{
    Adapter adapter(sessionPath());
    QVERIFY(adapter.initialize());
    const Json answer = adapter.request("tools/list");
    QCOMPARE(toolNames(answer),
             (std::vector<std::string>{"get_app_state", "run_action", "capture_screen", "launch_app"}));
    const Json &tools = answer["result"]["tools"];
    JSON_COMPARE(tools[0]["annotations"]["readOnlyHint"], Json(true));
    JSON_COMPARE(tools[1]["annotations"]["readOnlyHint"], Json(false));
    // run_action may carry out any action, including ones that delete, so clients are warned in
    // advance.
    JSON_COMPARE(tools[1]["annotations"]["destructiveHint"], Json(true));
    JSON_COMPARE(tools[1]["inputSchema"]["required"], Json::array({"action_id"}));
    JSON_COMPARE(tools[1]["inputSchema"]["properties"]["params"]["type"], Json("object"));
    JSON_COMPARE(tools[2]["annotations"]["readOnlyHint"], Json(true));
    for (const Json &t : tools) {
        JSON_COMPARE(t["inputSchema"]["type"], Json("object"));
        QVERIFY(t["description"].is_string());
    }
}

void TestMcpAdapter::appStateAndActions()
{
    ScriptedBridge bridge(sessionPath());
    QVERIFY(bridge.start());
    Adapter adapter(sessionPath());
    QVERIFY(adapter.initialize());

    const Json state = adapter.callTool("get_app_state");
    JSON_COMPARE(state["isError"], Json(false));
    JSON_COMPARE(state["structuredContent"]["route"], Json("exercises"));
    // The route "exercises" has two actions in the scripted bridge.
    QCOMPARE(state["structuredContent"]["available_actions"].size(), size_t(2));
    const QString summary = textOf(state);
    QVERIFY2(summary.startsWith(QStringLiteral("Route: exercises (Exercises)")), qPrintable(summary));
    // The text repeats the state for clients that read no structured content: an action becomes
    // its id, its parameters with their types and its description.
    QVERIFY2(summary.contains(QStringLiteral("- app.navigate(route: string): Does app.navigate")), qPrintable(summary));

    // This also moves the scripted app to "settings", which the older client at the end of the
    // test finds as its route.
    const Json run =
        adapter.callTool("run_action", {{"action_id", "app.navigate"}, {"params", {{"route", "settings"}}}});
    JSON_COMPARE(run["isError"], Json(false));
    JSON_COMPARE(run["structuredContent"], Json({{"action_id", "app.navigate"}, {"result", {{"route", "settings"}}}}));
    JSON_COMPARE(bridge.runs.last(), Json({{"action_id", "app.navigate"}, {"params", {{"route", "settings"}}}}));

    // Omitted params reach the bridge as an empty object.
    JSON_COMPARE(adapter.callTool("run_action", {{"action_id", "exercises.create"}})["isError"], Json(false));
    JSON_COMPARE(bridge.runs.last()["params"], Json::object());
    // One connection served every call.
    QCOMPARE(bridge.connections, 1);

    // A client of the oldest revision gets no structured content, the text alone.
    Adapter old(sessionPath());
    QVERIFY(old.initialize("2024-11-05"));
    const Json oldState = old.callTool("get_app_state");
    QVERIFY(!oldState.contains("structuredContent"));
    QVERIFY(textOf(oldState).startsWith(QStringLiteral("Route: settings")));
}

void TestMcpAdapter::captureScreen()
{
    ScriptedBridge bridge(sessionPath());
    QVERIFY(bridge.start());
    Adapter adapter(sessionPath());
    QVERIFY(adapter.initialize());
    const Json capture = adapter.callTool("capture_screen");
    JSON_COMPARE(capture["isError"], Json(false));
    const Json &image = capture["content"][0];
    JSON_COMPARE(image["type"], Json("image"));
    JSON_COMPARE(image["mimeType"], Json("image/png"));
    // Decoding gives back the same bytes, so the picture passes through unchanged and is not
    // encoded again.
    QCOMPARE(QByteArray::fromBase64(QByteArray::fromStdString(image["data"].get<std::string>())), bridge.png);
    QCOMPARE(textOf(capture), QStringLiteral("Screen capture: 40 x 30 pixels, PNG, %1 bytes.").arg(bridge.png.size()));

    // Bytes that are not a PNG are not passed on as one.
    bridge.png = "GIF89a....................................";
    // The size of the picture is read from its header, so bytes with another signature are
    // reported as a failed call.
    const Json bad = adapter.callTool("capture_screen");
    JSON_COMPARE(bad["isError"], Json(true));
}

// One adapter goes through all the failures in turn. Each must come back as a tool result marked
// as an error, and none may keep a later call from working.
void TestMcpAdapter::failuresAreToolErrors()
{
    // Leaves out what earlier tests logged, so the search for the token at the end covers this
    // test alone.
    g_logLines.clear();
    Adapter adapter(sessionPath());
    QVERIFY(adapter.initialize());

    // No session file: not running.
    Json result = adapter.callTool("get_app_state");
    JSON_COMPARE(result["isError"], Json(true));
    QVERIFY2(textOf(result).startsWith(McpServer::notRunningText()), qPrintable(textOf(result)));

    // A session left by an app that is gone, at a port nobody listens on: not running either.
    {
        // This session names the test's own process, which is alive. The pid check passes, and it
        // is the refused connection that must be recognised as an app that is not running.
        ScriptedBridge gone(sessionPath());
        QVERIFY(gone.start());
        gone.stop();
    }
    result = adapter.callTool("capture_screen");
    JSON_COMPARE(result["isError"], Json(true));
    QVERIFY2(textOf(result).startsWith(McpServer::notRunningText()), qPrintable(textOf(result)));
#if defined(Q_OS_UNIX)
    {
        // A pid above any the system hands out: the process is gone.
        liftora::McpSession stale;
        stale.port = 1;
        stale.token = QStringLiteral("00");
        stale.pid = 2147483000;
        stale.writeToNow(sessionPath());
        QString why;
        // Reading succeeds although the process is gone: readSession() judges the file,
        // processRunning() the process. The adapter needs both answers to give the precise reason
        // checked below.
        QVERIFY(BridgeClient::readSession(sessionPath(), &why));
        QVERIFY(!BridgeClient::processRunning(stale.pid));
        result = adapter.callTool("get_app_state");
        QVERIFY(textOf(result).contains(QStringLiteral("names a process that is not running")));
        // A file others may write is not trusted.
        QFile::setPermissions(sessionPath(), QFile::ReadOwner | QFile::WriteOwner | QFile::WriteOther);
        QVERIFY(!BridgeClient::readSession(sessionPath(), &why));
        QVERIFY(why.contains(QStringLiteral("other users")));
    }
#endif

    // The bridge's own failure: a tool error with its message, never a JSON-RPC error.
    ScriptedBridge bridge(sessionPath());
    // Writes a new session over the one left by the cases above, and the same adapter picks it up
    // at its next call.
    QVERIFY(bridge.start());
    const Json answer =
        adapter.request("tools/call", {{"name", "run_action"}, {"arguments", {{"action_id", "nope.nothing"}}}});
    // The absence of "error" is checked on the whole answer, which is why request() is used here
    // and not callTool().
    QVERIFY(!answer.contains("error"));
    JSON_COMPARE(answer["result"]["isError"], Json(true));
    QCOMPARE(
        textOf(answer["result"]),
        QStringLiteral(
            "Exception: Unknown action \"nope.nothing\". Call get_app_state to discover what is available on the current screen."));
    // Arguments the bridge would refuse are refused here with its words.
    QCOMPARE(textOf(adapter.callTool("run_action", Json::object())),
             QStringLiteral("run_action requires a non-empty \"action_id\" string."));
    QCOMPARE(textOf(adapter.callTool("run_action", {{"action_id", "app.navigate"}, {"params", Json::array()}})),
             QStringLiteral("run_action \"params\" must be an object or omitted."));

    // The bridge closes mid-call: that call fails, the next one connects again.
    bridge.holdAnswers = true;
    // Sent without waiting for the answer, because the bridge has to be stopped while the call is
    // open.
    adapter.sendLine(R"({"jsonrpc":"2.0","id":"mid","method":"tools/call","params":{"name":"get_app_state"}})");
    QVERIFY(waitUntil([&] { return bridge.heldCount() == 1; }, 5000));
    bridge.stop();
    // The answer comes from the adapter itself: the lost connection ends the open call with an
    // error instead of leaving the client waiting.
    const Json lost = adapter.answerTo("mid");
    JSON_COMPARE(lost["result"]["isError"], Json(true));
    QVERIFY2(textOf(lost["result"]).startsWith(QStringLiteral("The connection to Liftora closed during the call")),
             qPrintable(textOf(lost["result"])));
    // Without this the restarted bridge would hold the next answer as well and the call would run
    // into its time limit.
    bridge.holdAnswers = false;
    QVERIFY(bridge.start());
    JSON_COMPARE(adapter.callTool("get_app_state")["isError"], Json(false));

    // No token in anything the adapter said or logged.
    for (const Json &m : std::as_const(adapter.sent))
        QVERIFY(!QString::fromUtf8(dumpJson(m)).contains(bridge.token));
    for (const QString &line : std::as_const(g_logLines))
        QVERIFY(!line.contains(bridge.token));
}

void TestMcpAdapter::reconnectsAfterRestart()
{
    ScriptedBridge bridge(sessionPath());
    QVERIFY(bridge.start());
    Adapter adapter(sessionPath());
    QVERIFY(adapter.initialize());
    JSON_COMPARE(adapter.callTool("get_app_state")["isError"], Json(false));
    const quint16 firstPort = bridge.port();
    const QString firstToken = bridge.token;

    // The app restarts: new port and token in the session file.
    bridge.stop();
    QVERIFY(bridge.start());
    // The system may hand out the same port again, so either difference is enough to make the old
    // session useless.
    QVERIFY(bridge.port() != firstPort || bridge.token != firstToken);
    // Waits until the client has noticed the drop. A call made earlier could go out on the dying
    // connection and fail as interrupted instead of connecting anew.
    QVERIFY(waitUntil([&] { return !adapter.bridge->isConnected(); }, 5000));
    bridge.route = QStringLiteral("settings");
    const Json state = adapter.callTool("get_app_state");
    JSON_COMPARE(state["isError"], Json(false));
    JSON_COMPARE(state["structuredContent"]["route"], Json("settings"));
    // One connection for each start: the call after the restart made exactly one new one.
    QCOMPARE(bridge.connections, 2);
}

// The left column is the app's own form, the right the JSON Schema for the tool. int becomes
// integer, double number and bool boolean, while the required flags are collected in one list that
// is left out when it would be empty.
void TestMcpAdapter::schemaConversion_data()
{
    // Every form of params_schema the app's actions use (McpAction::param).
    QTest::addColumn<QByteArray>("paramsSchema");
    QTest::addColumn<QByteArray>("inputSchema");
    QTest::newRow("no parameters") << QByteArray("{}") << QByteArray(R"({"type":"object","properties":{}})");
    QTest::newRow("required string with enum and description")
        << QByteArray(
               R"({"route":{"type":"string","required":true,"enum":["workout","exercises"],"description":"Where to."}})")
        << QByteArray(
               R"({"type":"object","properties":{"route":{"type":"string","enum":["workout","exercises"],"description":"Where to."}},"required":["route"]})");
    QTest::newRow("optional string with enum, no description")
        << QByteArray(R"({"set_type":{"type":"string","required":false,"enum":["working","rest"]}})")
        << QByteArray(R"({"type":"object","properties":{"set_type":{"type":"string","enum":["working","rest"]}}})");
    QTest::newRow("optional int and double without descriptions")
        << QByteArray(
               R"({"target_reps":{"type":"int","required":false},"intensity":{"type":"double","required":false}})")
        << QByteArray(
               R"({"type":"object","properties":{"target_reps":{"type":"integer"},"intensity":{"type":"number"}}})");
    // "notes" comes last although it sorts first, so this row fails if the conversion orders the
    // parameters by name.
    QTest::newRow("required ints with descriptions, in order")
        << QByteArray(
               R"({"from_position":{"type":"int","required":true,"description":"From."},"to_position":{"type":"int","required":true,"description":"To."},"notes":{"type":"string","required":false,"description":"N."}})")
        << QByteArray(
               R"({"type":"object","properties":{"from_position":{"type":"integer","description":"From."},"to_position":{"type":"integer","description":"To."},"notes":{"type":"string","description":"N."}},"required":["from_position","to_position"]})");
    QTest::newRow("optional double with description")
        << QByteArray(R"({"weight":{"type":"double","required":false,"description":"Load used."}})")
        << QByteArray(R"({"type":"object","properties":{"weight":{"type":"number","description":"Load used."}}})");
    QTest::newRow("optional bool (a dry run)")
        << QByteArray(R"({"dry_run":{"type":"bool","required":false,"description":"Only look."}})")
        << QByteArray(R"({"type":"object","properties":{"dry_run":{"type":"boolean","description":"Only look."}}})");
}

void TestMcpAdapter::schemaConversion()
{
    QFETCH(QByteArray, paramsSchema);
    QFETCH(QByteArray, inputSchema);
    // Compares the text and not the parsed values, so the order of the keys counts too.
    QCOMPARE(QString::fromUtf8(dumpJson(inputSchemaFor(Json::parse(paramsSchema.toStdString())))),
             QString::fromUtf8(inputSchema));
}

void TestMcpAdapter::actionToolsAndListChanged()
{
    // The dot becomes two underscores, while single underscores in the id stay:
    // exercise_form.add_set gives exercise_form__add_set.
    QCOMPARE(actionToolName(QStringLiteral("exercise_form.add_set")), QStringLiteral("exercise_form__add_set"));
    // The hints are derived from the id alone: a delete is destructive, a list only reads, and a
    // create is not destructive.
    JSON_COMPARE(actionAnnotations(QStringLiteral("exercises.delete_by_name"))["destructiveHint"], Json(true));
    JSON_COMPARE(actionAnnotations(QStringLiteral("tags.list"))["readOnlyHint"], Json(true));
    JSON_COMPARE(actionAnnotations(QStringLiteral("exercises.create"))["destructiveHint"], Json(false));

    ScriptedBridge bridge(sessionPath());
    QVERIFY(bridge.start());
    McpServer::Options options;
    options.actionTools = true;
    // After an action the state is read twice, at once and 50 ms later, to catch a change of
    // screen that comes late. The count of reads below relies on these two entries.
    options.actionCheckDelaysMs = {0, 50};
    Adapter adapter(sessionPath(), options);
    QVERIFY(adapter.initialize());

    Json list = adapter.request("tools/list");
    // The four fixed tools come first and the two actions of the route follow, so indexes 4 and 5
    // are the action tools.
    QCOMPARE(toolNames(list), (std::vector<std::string>{"get_app_state", "run_action", "capture_screen", "launch_app",
                                                        "app__navigate", "exercises__create"}));
    const Json &navigate = list["result"]["tools"][4];
    JSON_COMPARE(navigate["inputSchema"]["required"], Json::array({"route"}));
    JSON_COMPARE(navigate["description"], Json("Liftora action app.navigate: Does app.navigate"));

    // A per-action tool runs its action with the arguments as parameters; the route changed, so
    // the client hears that the tools did.
    const Json run = adapter.callTool("app__navigate", {{"route", "settings"}});
    JSON_COMPARE(run["isError"], Json(false));
    JSON_COMPARE(bridge.runs.last(), Json({{"action_id", "app.navigate"}, {"params", {{"route", "settings"}}}}));
    // Navigating replaces exercises.create by settings.set_theme. Both checks see the new list,
    // but the change is announced once.
    QVERIFY(waitUntil([&] { return adapter.notifications("notifications/tools/list_changed") == 1; }, 5000));
    list = adapter.request("tools/list");
    QCOMPARE(toolNames(list).back(), std::string("settings__set_theme"));
    JSON_COMPARE(list["result"]["tools"][5]["inputSchema"]["properties"]["mode"]["enum"],
                 Json::array({"light", "dark", "system"}));

    // An action that changes nothing listed: no further notification. The two checks after it
    // are answered before a later call on the same connection.
    const int reads = bridge.stateReads;
    JSON_COMPARE(adapter.callTool("settings__set_theme", {{"mode", "dark"}})["isError"], Json(false));
    QVERIFY(waitUntil([&] { return bridge.stateReads >= reads + 2; }, 5000));
    JSON_COMPARE(adapter.callTool("get_app_state")["isError"], Json(false));
    QCOMPARE(adapter.notifications("notifications/tools/list_changed"), 1);

    // The app goes away: its actions with it.
    bridge.stop();
    JSON_COMPARE(adapter.callTool("get_app_state")["isError"], Json(true));
    // No waiting is needed: the notification is already out when the failed call has been
    // answered. The list falls back from six tools to the four fixed ones.
    QCOMPARE(adapter.notifications("notifications/tools/list_changed"), 2);
    QCOMPARE(toolNames(adapter.request("tools/list")).size(), size_t(4));
}

void TestMcpAdapter::launchStartsTheApp()
{
#if !defined(Q_OS_UNIX)
    QSKIP("the scripted app is started and stopped with POSIX signals");
#else
    McpServer::Options options;
    options.launchWhenNotRunning = true;
    // The launcher starts this very test program with two arguments. main() recognises them and
    // runs a scripted bridge that writes its session to the given path.
    Adapter adapter(sessionPath(), options, QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--scripted-app"), sessionPath()});
    QVERIFY(adapter.initialize());
    // Not running: the call starts the app, waits for its session and is answered by it.
    const Json state = adapter.callTool("get_app_state");
    QVERIFY2(state["isError"] == Json(false), qPrintable(textOf(state)));
    JSON_COMPARE(state["structuredContent"]["route"], Json("exercises"));
    const auto session = BridgeClient::readSession(sessionPath());
    // A different pid proves that the answer came from the started process and not from a bridge
    // within the test.
    QVERIFY(session && session->pid != QCoreApplication::applicationPid());
    // launch_app with the app running says so.
    QCOMPARE(textOf(adapter.callTool("launch_app")), QStringLiteral("Liftora is already running."));
    ::kill(pid_t(session->pid), SIGTERM);
    // Waits for the process to end, so the next adapter finds a session whose app is gone and has
    // to try launching.
    QVERIFY(waitUntil([&] { return !BridgeClient::processRunning(session->pid); }, 5000));

    // Without the program there is nothing to start.
    Adapter missing(sessionPath());
    QVERIFY(missing.initialize());
    const Json failed = missing.callTool("launch_app");
    JSON_COMPARE(failed["isError"], Json(true));
    QVERIFY(textOf(failed).startsWith(QStringLiteral("Liftora is not running, and the app was not found at ")));
#endif
}

// Runs the built adapter as a client would, over its standard input and output. All lines are
// written without waiting in between, so the answers also show that their order is kept.
void TestMcpAdapter::stdioProgram()
{
    QProcess program;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Hands the program the directory of this test, in which no session has been written.
    env.insert(QStringLiteral("LOCALAPPDATA"), m_dir->path());
    program.setProcessEnvironment(env);
    program.start(QStringLiteral(LIFTORA_MCP_PATH), {QStringLiteral("--action-tools")});
    QVERIFY(program.waitForStarted(10000));
    QByteArray out;
    // Adds to what was read before, since output arrives in arbitrary pieces. An answer takes one
    // line, so counting line ends counts the complete answers.
    const auto readAnswers = [&](int count) {
        return waitUntil(
            [&] {
                out += program.readAllStandardOutput();
                return out.count('\n') >= count;
            },
            10000);
    };
    program.write(
        R"({"jsonrpc":"2.0","id":1,"method":"initialize","params":{"protocolVersion":"2025-06-18","capabilities":{},"clientInfo":{"name":"t","version":"1"}}})"
        "\n");
    // Ends in a carriage return and a line feed, the line ending a Windows client may send.
    program.write("this is not json\r\n");
    // A line over the limit is refused without being kept, and serving goes on.
    program.write(QByteArray(StdioChannel::kMaxLineBytes + 10, 'x') + "\n");
    program.write(R"({"jsonrpc":"2.0","id":2,"method":"tools/call","params":{"name":"get_app_state"}})"
                  "\n");
    QVERIFY(readAnswers(4));
    const QList<QByteArray> lines = out.trimmed().split('\n');
    // Exactly four answers to four lines: log output on the same stream would break the count and
    // the parsing below.
    QCOMPARE(lines.size(), 4);
    JSON_COMPARE(Json::parse(lines[0].toStdString())["result"]["protocolVersion"], Json("2025-06-18"));
    JSON_COMPARE(Json::parse(lines[1].toStdString())["error"]["code"], Json(-32700));
    JSON_COMPARE(Json::parse(lines[2].toStdString())["error"]["code"], Json(-32600));
    const Json notRunning = Json::parse(lines[3].toStdString());
    // The id shows that this answers the tool call, which was still served after the two refused
    // lines.
    JSON_COMPARE(notRunning["id"], Json(2));
    JSON_COMPARE(notRunning["result"]["isError"], Json(true));
    // Closing stdin ends it cleanly.
    program.closeWriteChannel();
    QVERIFY(program.waitForFinished(10000));
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 0);
    // Nothing follows the last answer, as the output stream is reserved for protocol messages.
    QVERIFY(program.readAllStandardOutput().isEmpty());
}

namespace {
// The test binary doubles as the app that --launch starts: a scripted bridge writing its session.
int runScriptedApp(int argc, char *argv[])
{
    // The application object has to exist before the bridge, whose sockets need its event loop to
    // accept and answer.
    QCoreApplication app(argc, argv);
    ScriptedBridge bridge(QString::fromLocal8Bit(argv[2]));
    // The exit code 1 ends the process before a session is written, so the launcher waits for the
    // file in vain.
    if (!bridge.start())
        return 1;
    // Never outlives a test that failed to stop it.
    QTimer::singleShot(60000, &app, &QCoreApplication::quit);
    return app.exec();
}
} // namespace

int main(int argc, char *argv[])
{
    // Decided before any application object is created, since a process may have only one and the
    // two roles need different kinds. The count of 3 also guarantees that argv[2], the session
    // path, is there.
    if (argc == 3 && qstrcmp(argv[1], "--scripted-app") == 0)
        return runScriptedApp(argc, argv);
    QGuiApplication app(argc, argv);
    TestMcpAdapter test;
    // Runs the tests with the remaining command line, so the usual options of QTest keep working.
    // The own main() takes the place of QTEST_MAIN, which would leave no room for the check above.
    return QTest::qExec(&test, argc, argv);
}

#include "tst_mcp_adapter.moc"
