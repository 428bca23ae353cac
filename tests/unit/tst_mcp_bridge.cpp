// The assistant bridge over real loopback connections: the HTTP checks before the upgrade, the
// wire protocol with a WebSocket client, the session file and the server's lifecycle.
#include "core/common/exception.h"
#include "core/mcp/mcp_action.h"
#include "core/mcp/mcp_app_state.h"
#include "core/mcp/mcp_bridge_service.h"
#include "core/mcp/mcp_capture_service.h"
#include "core/mcp/mcp_session.h"
#include "test_support.h"

#include <QCoroTimer>
#include <QDir>
#include <QFile>
#include <QNetworkRequest>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWebSocket>

#include <memory>
#include <vector>

#if defined(Q_OS_UNIX)
#include <sys/stat.h>
#endif

using namespace liftora;
using liftora::test::await;
using liftora::test::waitUntil;

namespace {

// Every log line of the run, to check the bridge's texts and that no token ever shows.
QStringList g_logLines;
// The handler that was active before recordMessage(); it is null until initTestCase() stores it,
// so recordMessage() checks it before the call.
QtMessageHandler g_previousHandler = nullptr;

// Keeps a copy of the text and passes the message on, so the test output still shows it. Only the
// text is stored, not the type, so the tests tell messages apart by their wording alone.
void recordMessage(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    g_logLines.append(message);
    if (g_previousHandler)
        g_previousHandler(type, context, message);
}

// Stays suspended until the gate's next timeout, then gives the params back under "echo". The
// params come by value because the coroutine needs its own copy after the caller has gone on; the
// gate is only pointed at and must outlive the wait.
QCoro::Task<McpJson> echoWhenGateOpens(QTimer *gate, McpJson params)
{
    co_await *gate;
    McpJson result = McpJson::object();
    result["echo"] = std::move(params);
    co_return result;
}

// Gives a null JSON value, the case of an action with nothing to report. The bridge is expected to
// send it as "result":{}, see the row "run_action without result".
QCoro::Task<McpJson> giveNothing(McpJson)
{
    co_return McpJson();
}

QCoro::Task<McpJson> failWith(QString message, McpJson)
{
    throw Exception(message);
    // Never reached, but it makes this function a coroutine: the exception is then kept in the
    // task and comes out where the task is awaited. Without it the throw would leave the plain
    // call instead.
    co_return McpJson();
}

// Builds an action whose texts follow from its id: "x.echo" gets the description "Does x.echo".
// The expected answers spell these texts out, so a change here has to be made there too. The
// params schema keeps its default, which the answers show as {}.
McpAction action(const QString &id, McpAction::Handler handler = giveNothing)
{
    McpAction a;
    a.id = id;
    a.description = QStringLiteral("Does ") + id;
    // The id is captured by value, since the label function lives on in the registry after this
    // call has returned.
    a.label = [id](const AppLocalizations &, const McpJson &) { return id; };
    a.handler = std::move(handler);
    return a;
}

// The state entries of one process.
struct Entries {
    McpActionRegistry registry;
    McpConnectedEntry connected{false};
    McpExecutingActionEntry executing;
    McpRouteEntry currentRoute;
    McpRouteEntry subRoute;
    McpFocusedContextEntry focused;
    McpCaptureService capture;

    // Hands out plain pointers into this object, so it must stay in place and outlive the bridge.
    // The tests therefore declare their Entries before the bridge that uses them.
    McpBridgeEntries forBridge()
    {
        return {&registry, &connected, &executing, &currentRoute, &subRoute, &focused, &capture};
    }
};

// An assistant: a WebSocket client that collects every answer.
class Client {
public:
    // Meant to be called once per client: each call connects the collecting slot again, and a
    // second one would record every answer twice. Gives false when the handshake has not succeeded
    // within five seconds.
    bool open(quint16 port, const QString &token)
    {
        QObject::connect(&socket, &QWebSocket::textMessageReceived,
                         [this](const QString &text) { answers.append(text); });
        QNetworkRequest request(QUrl(QStringLiteral("ws://127.0.0.1:%1/mcp").arg(port)));
        request.setRawHeader("x-liftora-mcp-token", token.toLatin1());
        // The spy is set up before open(), so the signal cannot be missed.
        QSignalSpy connected(&socket, &QWebSocket::connected);
        socket.open(request);
        return connected.wait(5000);
    }

    // Sends one frame and gives the next answer's text (empty when none came).
    QString call(const QString &frame)
    {
        // The answer is taken by position: the first one to arrive after this point counts as the
        // answer to this frame. An earlier request that is still open could take that place, so
        // callers first wait for its answer or make sure it cannot come yet.
        const qsizetype before = answers.size();
        socket.sendTextMessage(frame);
        if (!waitUntil([&] { return answers.size() > before; }, 5000))
            return {};
        return answers.at(before);
    }

    bool close()
    {
        QSignalSpy gone(&socket, &QWebSocket::disconnected);
        socket.close();
        // The socket may be unconnected at once or only after the closing handshake. The state is
        // looked at first, because a signal that has already been sent would make the wait run
        // into its timeout.
        return socket.state() == QAbstractSocket::UnconnectedState || gone.wait(5000);
    }

    QWebSocket socket;
    QStringList answers;
};

// The text has to be JSON. The empty text that readFile() and Client::call() give on failure is
// not, so tests that may get one check it first or fail here.
McpJson parse(const QString &text)
{
    return McpJson::parse(text.toStdString());
}

// JSON compared as its compact text, key order included.
QString text(const McpJson &json)
{
    // A text keeps its quotes in the dump, so the id after compares equal to "\"after\"". This
    // also tells the text "5" from the number 5.
    return QString::fromStdString(json.dump());
}

QString readFile(const QString &path)
{
    // A file that cannot be opened and an empty file give the same result.
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

} // namespace

// Every test gets a started bridge of its own from init(), which cleanup() destroys. Tests that
// need other options, a second bridge or a failing start build one more beside it. LOCALAPPDATA
// holds for the whole process, so such a bridge writes the same session file, and session() and
// token() then describe the bridge that started last, not necessarily m_bridge.
class TestMcpBridge : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void sessionFile();
    void sessionFilePath_data();
    void sessionFilePath();
    void newStartReplacesSession();
    void startTwiceStartsOneServer();
    void startFailureLeavesBridgeStopped();
    void httpChecks_data();
    void httpChecks();
    void unfinishedHead_data();
    void unfinishedHead();
    void burstOfHandshakesIsServedWhole();
    void malformedFramesGetNoAnswer();
    void nestingLimit_data();
    void nestingLimit();
    void answersKeepKeyOrder_data();
    void answersKeepKeyOrder();
    void runActionFailures_data();
    void runActionFailures();
    void runActionSetsExecutingWhileHandlerRuns();
    void connectedUntilLastClientLeaves();
    void disposeClosesClientsAndRemovesFile();

private:
    // The session of the running bridge as an assistant reads it.
    McpJson session() const { return parse(readFile(m_sessionPath)); }
    // Read from the file on each call, never from the bridge, so it changes as soon as another
    // bridge has written its session.
    QString token() const { return QString::fromStdString(session()["token"].get<std::string>()); }
    QByteArray rawExchange(const QByteArray &request, bool expectOpen);

    // Stands in for the user's local data folder and is deleted together with the test object.
    QTemporaryDir m_dir;
    QString m_sessionPath;
    // The tokens that cleanupTestCase() looks for in the log. init() adds the one of m_bridge; a
    // test that starts a bridge itself has to add the new one.
    QStringList m_tokens;
    // Declared before m_bridge, so that it is destroyed after it: the bridge holds pointers into
    // these entries.
    std::unique_ptr<Entries> m_entries;
    std::unique_ptr<McpBridgeService> m_bridge;
};

void TestMcpBridge::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // Installed before the first bridge exists, so that its start messages are recorded as well.
    g_previousHandler = qInstallMessageHandler(recordMessage);
    // Points the bridge at the temporary folder; without this the tests would replace the session
    // file of an installed app.
    qputenv("LOCALAPPDATA", QFile::encodeName(m_dir.path()));
    // Put together by hand and not asked of the bridge, so that sessionFile() can compare the
    // bridge's own path with it.
    m_sessionPath = QDir(m_dir.path()).filePath(QStringLiteral("Liftora/mcp_session.json"));
}

void TestMcpBridge::init()
{
    // Many tests expect an exact number of log lines, so each one begins with an empty list.
    g_logLines.clear();
    m_entries = std::make_unique<Entries>();
    m_bridge = std::make_unique<McpBridgeService>(m_entries->forBridge());
    await(m_bridge->start());
    QVERIFY(m_bridge->isListening());
    // The token can be read only now, because start() is what writes the session file.
    m_tokens.append(token());
}

void TestMcpBridge::cleanup()
{
    // The bridge goes first, as it still points into the entries while it shuts down.
    m_bridge.reset();
    m_entries.reset();
}

void TestMcpBridge::cleanupTestCase()
{
    // Restored before the loop, so that no new message can grow the list while it is being walked.
    qInstallMessageHandler(g_previousHandler);
    // Checked over the whole run, error paths included.
    for (const QString &line : std::as_const(g_logLines)) {
        for (const QString &token : std::as_const(m_tokens))
            QVERIFY2(!line.contains(token), qPrintable(line));
    }
}

void TestMcpBridge::sessionFile()
{
    const QString content = readFile(m_sessionPath);
    // The file is compared as a whole text, which fixes the key order, the missing spaces and the
    // port and pid as numbers. The token comes from the same file, so this line settles only its
    // place; its form is checked by the pattern below.
    const QString expected = QStringLiteral(R"({"version":1,"host":"127.0.0.1","port":%1,"token":"%2","pid":%3})")
                                 .arg(m_bridge->port())
                                 .arg(token())
                                 .arg(QCoreApplication::applicationPid());
    QCOMPARE(content, expected);
    // 64 lowercase hex digits of 4 bits each make a token of 256 bits.
    QVERIFY(QRegularExpression(QStringLiteral("^[0-9a-f]{64}$")).match(token()).hasMatch());
    // m_sessionPath is written with forward slashes, while the bridge reports the path with the
    // platform's separators.
    QCOMPARE(m_bridge->sessionFilePath(), QDir::toNativeSeparators(m_sessionPath));
#if defined(Q_OS_UNIX)
    struct stat info {};
    QCOMPARE(::stat(QFile::encodeName(m_sessionPath).constData(), &info), 0);
    // The mask drops the file type bits and leaves the permissions: 0600 lets the owner read and
    // write and gives nobody else access, which matters because the file holds the token.
    QCOMPARE(info.st_mode & 0777, mode_t(0600));
#endif
    // Written through a temporary file that is gone again.
    QCOMPARE(QDir(QFileInfo(m_sessionPath).absolutePath()).entryList(QDir::Files),
             QStringList{QStringLiteral("mcp_session.json")});
    // contains() on a string list wants the whole line to be equal; the filter() calls in other
    // tests accept a part of a line.
    QVERIFY(g_logLines.contains(QStringLiteral("[mcp] bridge listening on ws://127.0.0.1:%1/mcp "
                                               "(handshake at %2)")
                                    .arg(m_bridge->port())
                                    .arg(QDir::toNativeSeparators(m_sessionPath))));
}

void TestMcpBridge::sessionFilePath_data()
{
    QTest::addColumn<bool>("localAppDataSet");
    QTest::newRow("LOCALAPPDATA") << true;
    QTest::newRow("per-user data folder") << false;
}

void TestMcpBridge::sessionFilePath()
{
    QFETCH(bool, localAppDataSet);
    const QByteArray saved = qgetenv("LOCALAPPDATA");
    // An empty value has to count as not set, so that the path falls back to the per-user data
    // folder.
    if (!localAppDataSet)
        qputenv("LOCALAPPDATA", QByteArray());
    const QString path = await(McpSession::resolveSessionFilePath());
    // Put back before the comparison: a failing QCOMPARE leaves the function at once, and the
    // tests after it would run with the wrong folder.
    qputenv("LOCALAPPDATA", saved);
    const QString base =
        localAppDataSet ? m_dir.path() : QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    QCOMPARE(path, QDir::toNativeSeparators(base + QStringLiteral("/Liftora/mcp_session.json")));
}

void TestMcpBridge::newStartReplacesSession()
{
    // A copy taken now, because the file is about to be overwritten by the second bridge.
    const McpJson first = session();
    // Another process's start: a new bridge writing the same file.
    Entries otherEntries;
    auto other = std::make_unique<McpBridgeService>(otherEntries.forBridge());
    await(other->start());
    m_tokens.append(token());
    const McpJson second = session();
    QCOMPARE(second["port"].get<int>(), int(other->port()));
    // Both bridges are listening at this moment, so they cannot share a port.
    QVERIFY(second["port"] != first["port"]);
    QVERIFY(second["token"] != first["token"]);

    // The first bridge stopping leaves the file of the newer one in place.
    await(m_bridge->dispose());
    QCOMPARE(text(session()), text(second));
    // The bridge whose session is in the file does remove it when it stops.
    await(other->dispose());
    QVERIFY(!QFile::exists(m_sessionPath));
}

void TestMcpBridge::startTwiceStartsOneServer()
{
    const quint16 port = m_bridge->port();
    // A start on a running bridge must change nothing; the same port shows that the server was not
    // replaced.
    await(m_bridge->start());
    QCOMPARE(m_bridge->port(), port);

    // Two starts in flight at once on a fresh bridge.
    Entries entries;
    McpBridgeService bridge(entries.forBridge());
    // The bridge from init() has already logged its listening line, which would spoil the count
    // below.
    g_logLines.clear();
    // Both starts are called before either is awaited, so the second one can meet the first half
    // done. A check for a finished start alone would not be enough to keep it to one server.
    auto first = bridge.start();
    auto second = bridge.start();
    await(std::move(first));
    await(std::move(second));
    m_tokens.append(token());
    QVERIFY(bridge.isListening());
    QCOMPARE(g_logLines.filter(QStringLiteral("[mcp] bridge listening")).size(), 1);
    // The file must name the server that is really running, not one left over from the other
    // start.
    QCOMPARE(session()["port"].get<int>(), int(bridge.port()));
}

void TestMcpBridge::startFailureLeavesBridgeStopped()
{
    // A folder that cannot be created: its parent is a file.
    QFile blocker(m_dir.filePath(QStringLiteral("not-a-folder")));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const QByteArray saved = qgetenv("LOCALAPPDATA");
    // The session path now leads through a plain file, .../not-a-folder/Liftora/mcp_session.json,
    // so its folder cannot be made.
    qputenv("LOCALAPPDATA", QFile::encodeName(blocker.fileName()));
    Entries entries;
    McpBridgeService bridge(entries.forBridge());
    g_logLines.clear();
    // The failure does not reach the caller as an exception; it shows only in the bridge's state
    // and in the log.
    await(bridge.start());
    qputenv("LOCALAPPDATA", saved);

    QVERIFY(!bridge.isListening());
    QCOMPARE(bridge.port(), quint16(0));
    // Only the start of the line is matched, as the reason after it is not fixed here.
    QCOMPARE(g_logLines.filter(QStringLiteral("[mcp] failed to start bridge: ")).size(), 1);
    QVERIFY(g_logLines.filter(QStringLiteral("[mcp] bridge listening")).isEmpty());
}

// Sends the bytes as they are over a plain TCP socket, so that a test sees the exact HTTP answer.
// With expectOpen it returns once the response head is complete; otherwise it waits for the bridge
// to close the connection. Its own failures come back as a text such as "still open: ...", which
// cannot pass for a status line and shows up in the caller's failure message.
QByteArray TestMcpBridge::rawExchange(const QByteArray &request, bool expectOpen)
{
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, m_bridge->port());
    if (!socket.waitForConnected(5000))
        return "no connection";
    socket.write(request);
    QByteArray response;
    QObject::connect(&socket, &QTcpSocket::readyRead, [&] { response += socket.readAll(); });
    if (expectOpen) {
        // The blank line ends the response head. A connection that was upgraded stays open, so
        // waiting for its end would only run into the timeout.
        waitUntil([&] { return response.contains("\r\n\r\n"); }, 5000);
        return response;
    }
    if (!waitUntil([&] { return socket.state() == QAbstractSocket::UnconnectedState; }, 5000))
        return "still open: " + response;
    // Adds whatever was still in the socket's buffer when the connection ended.
    return response + socket.readAll();
}

void TestMcpBridge::httpChecks_data()
{
    QTest::addColumn<QByteArray>("path");
    QTest::addColumn<QString>("tokenHeader"); // "right", "wrong", "none" or "RIGHT-NAME-CASE"
    QTest::addColumn<bool>("upgrade");
    QTest::addColumn<int>("status");

    QTest::newRow("root path") << QByteArray("/") << "right" << true << 404;
    // The path has to match exactly; /mcp/ is a different one.
    QTest::newRow("trailing slash") << QByteArray("/mcp/") << "right" << true << 404;
    // This request lacks the right path, the token and the upgrade. The 404 shows that the path is
    // judged before the other two.
    QTest::newRow("other path, no token") << QByteArray("/status") << "none" << false << 404;
    QTest::newRow("wrong token") << QByteArray("/mcp") << "wrong" << true << 401;
    QTest::newRow("missing token") << QByteArray("/mcp") << "none" << true << 401;
    // The token is accepted here, so the missing upgrade is all that is left to refuse, and the
    // status is 400 instead of 401.
    QTest::newRow("right token, no upgrade") << QByteArray("/mcp") << "right" << false << 400;
    QTest::newRow("upgrade") << QByteArray("/mcp") << "right" << true << 101;
    QTest::newRow("query is not part of the path") << QByteArray("/mcp?x=1") << "right" << true << 101;
    // HTTP header names do not depend on case. Only the name is changed in this row; the token's
    // value stays as it is.
    QTest::newRow("header name in any case") << QByteArray("/mcp") << "RIGHT-NAME-CASE" << true << 101;
}

void TestMcpBridge::httpChecks()
{
    QFETCH(QByteArray, path);
    QFETCH(QString, tokenHeader);
    QFETCH(bool, upgrade);
    QFETCH(int, status);

    QByteArray request = "GET " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\n";
    // "none" matches no branch, so that request goes out without a token header.
    if (tokenHeader == QLatin1String("right"))
        request += "x-liftora-mcp-token: " + token().toLatin1() + "\r\n";
    else if (tokenHeader == QLatin1String("RIGHT-NAME-CASE"))
        request += "X-Liftora-MCP-Token: " + token().toLatin1() + "\r\n";
    else if (tokenHeader == QLatin1String("wrong"))
        request += "x-liftora-mcp-token: " + QByteArray(64, 'a') + "\r\n";
    // The four headers that mark a WebSocket handshake of version 13, besides the Host line above.
    if (upgrade)
        request += "Upgrade: websocket\r\nConnection: Upgrade\r\n"
                   "Sec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\nSec-WebSocket-Version: 13\r\n";
    // The blank line ends the head; without it the bridge would keep waiting for more, as in
    // unfinishedHead().
    request += "\r\n";

    const QByteArray response = rawExchange(request, status == 101);
    // The space after the number makes sure that the whole status code is compared.
    QVERIFY2(response.startsWith("HTTP/1.1 " + QByteArray::number(status) + ' '), response.constData());
    if (status == 101) {
        // The client may be counted only after the 101 has gone out, hence the wait.
        QVERIFY(waitUntil([&] { return m_bridge->clientCount() == 1; }));
        QVERIFY(m_entries->connected.value());
    } else {
        // Empty body, closed, no upgrade.
        QVERIFY(response.endsWith("Content-Length: 0\r\nConnection: close\r\n\r\n"));
        QCOMPARE(m_bridge->clientCount(), 0);
        QVERIFY(!m_entries->connected.value());
    }
    // This line belongs to the 401 alone: a wrong path or a missing upgrade must not log it, and a
    // refused token logs it exactly once.
    QCOMPARE(g_logLines.count(QStringLiteral("[mcp] rejected unauthenticated connection")), status == 401 ? 1 : 0);
}

void TestMcpBridge::unfinishedHead_data()
{
    QTest::addColumn<QByteArray>("sent");
    QTest::addColumn<QByteArray>("answer");
    // The head stops before its blank line, so the bridge can only give up when headTimeout has
    // run out.
    QTest::newRow("too slow") << QByteArray("GET /mcp HTTP/1.1\r\nHost: 127.0.0.1\r\n") << QByteArray();
    // The 20,000 bytes of padding are refused for their size although the head never ends, so the
    // bridge does not collect input without a limit.
    QTest::newRow("too large") << "GET /mcp HTTP/1.1\r\nX-Padding: " + QByteArray(20000, 'x')
                               << QByteArray("HTTP/1.1 431 ");
}

void TestMcpBridge::unfinishedHead()
{
    QFETCH(QByteArray, sent);
    QFETCH(QByteArray, answer);
    Entries entries;
    McpBridgeService::Options options;
    // Short enough for the slow head to be dropped well within the five seconds the test waits for
    // the close.
    options.headTimeout = std::chrono::milliseconds(200);
    McpBridgeService bridge(entries.forBridge(), options);
    await(bridge.start());
    m_tokens.append(token());

    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, bridge.port());
    QVERIFY(socket.waitForConnected(5000));
    QByteArray response;
    QObject::connect(&socket, &QTcpSocket::readyRead, [&] { response += socket.readAll(); });
    socket.write(sent);
    QVERIFY(waitUntil([&] { return socket.state() == QAbstractSocket::UnconnectedState; }, 5000));
    QVERIFY2(response.startsWith(answer), response.constData());
    QCOMPARE(bridge.clientCount(), 0);
}

void TestMcpBridge::burstOfHandshakesIsServedWhole()
{
    // More connections than overdue heads may wait, all taken by the bridge before any of them
    // sends its head: none is late, so none may be pushed out. (The grace is long here only so a
    // stalled machine cannot make them overdue while the test sets up.)
    constexpr int kClients = 100;
    Entries entries;
    McpBridgeService::Options options;
    options.headGrace = std::chrono::seconds(30);
    options.headTimeout = std::chrono::seconds(60);
    McpBridgeService bridge(entries.forBridge(), options);
    await(bridge.start());
    // Read once, after the start, so it is this bridge's token; the local name hides the method,
    // hence this->.
    const QByteArray token = this->token().toLatin1();
    m_tokens.append(QString::fromLatin1(token));

    std::vector<std::unique_ptr<QTcpSocket>> sockets;
    int closed = 0;
    int upgraded = 0;
    for (int i = 0; i < kClients; ++i) {
        auto &socket = sockets.emplace_back(std::make_unique<QTcpSocket>());
        // The slots keep this pointer because the reference above becomes invalid when the vector
        // grows. The socket itself stays where it is on the heap.
        QTcpSocket *raw = socket.get();
        QObject::connect(raw, &QTcpSocket::disconnected, [&closed] { ++closed; });
        QObject::connect(raw, &QTcpSocket::readyRead, [raw, &upgraded] {
            // peek() leaves the bytes in the buffer. The 13 characters compared fit in the 16
            // looked at, and later data does not begin with a status line, so a socket is counted
            // once.
            if (raw->peek(16).startsWith("HTTP/1.1 101 "))
                ++upgraded;
            raw->readAll();
        });
        raw->connectToHost(QHostAddress::LocalHost, bridge.port());
    }
    // Closed connections are counted too, so that the wait also ends when the bridge has dropped
    // some; the check of closed further down then reports it. Waiting here makes sure that all
    // heads are outstanding together before the first one is sent.
    QVERIFY(waitUntil([&] { return bridge.pendingHeadCount() + closed >= kClients; }));
    QCOMPARE(bridge.overdueHeadCount(), 0);

    for (const auto &socket : sockets)
        socket->write("GET /mcp HTTP/1.1\r\nHost: 127.0.0.1\r\nx-liftora-mcp-token: " + token
                      + "\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
                        "Sec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\nSec-WebSocket-Version: 13\r\n\r\n");
    // Ends when each socket has either been upgraded or closed, so a dropped one fails in the next
    // line and not by a timeout.
    QVERIFY(waitUntil([&] { return upgraded + closed >= kClients; }));
    QCOMPARE(closed, 0);
    QCOMPARE(upgraded, kClients);
    QVERIFY(waitUntil([&] { return bridge.clientCount() == kClients; }));
}

void TestMcpBridge::malformedFramesGetNoAnswer()
{
    Client client;
    QVERIFY(client.open(m_bridge->port(), token()));
    // The first frame is no JSON at all, the second is valid JSON but not an object. These two are
    // the ones logged as malformed.
    client.socket.sendTextMessage(QStringLiteral("not json"));
    client.socket.sendTextMessage(QStringLiteral("[1, 2]"));
    // A request that would be answered as text gets neither an answer nor a log line as a binary
    // frame.
    client.socket.sendBinaryMessage(QByteArray(R"({"id":"binary","method":"get_app_state"})"));
    // An id or a method that is not text drops the request.
    client.socket.sendTextMessage(QStringLiteral(R"({"id":5,"method":"get_app_state"})"));
    client.socket.sendTextMessage(QStringLiteral(R"({"id":"x","method":7})"));
    // A good request sent last serves as the end mark: an answer to one of the five frames before
    // it would arrive first, and its id would not be "after". This way the test needs no fixed
    // waiting time.
    const QString answer = client.call(QStringLiteral(R"({"id":"after","method":"get_app_state"})"));
    QCOMPARE(text(parse(answer)["id"]), QStringLiteral("\"after\""));
    QCOMPARE(client.answers.size(), 1);
    QCOMPARE(g_logLines.filter(QStringLiteral("[mcp] malformed request: ")).size(), 2);
}

// `levels` objects and lists inside one another: the request itself, "params", the inner
// "params" of run_action, then lists around a number.
QString requestNested(int levels)
{
    // Three levels are the objects written out below, so 64 levels need 61 lists and 65 need 62.
    // The smallest useful value is 3, which leaves the bare number.
    const int lists = levels - 3;
    return QStringLiteral(R"({"id":"deep","method":"run_action","params":{"action_id":"x.echo","params":{"v":)")
           + QString(lists, QLatin1Char('[')) + QStringLiteral("1") + QString(lists, QLatin1Char(']'))
           + QStringLiteral("}}}");
}

void TestMcpBridge::nestingLimit_data()
{
    QTest::addColumn<QString>("frame");
    QTest::addColumn<bool>("answered");

    // 64 is the deepest nesting still accepted, and one level more is refused.
    QTest::newRow("64 levels") << requestNested(64) << true;
    QTest::newRow("65 levels") << requestNested(65) << false;
    QTest::newRow("100,000 levels in params") << requestNested(100000) << false;
    QTest::newRow("100,000-level list") << QString(100000, QLatin1Char('[')) + QString(100000, QLatin1Char(']'))
                                        << false;
    // Never closed, so the depth has to be noticed on the way in and not from a finished document.
    QTest::newRow("100,000 unclosed objects") << QString(100000, QLatin1Char('{')) << false;
}

// A deep message is refused as malformed before anything is built or copied: no answer, a log
// line, and the connection and the bridge go on.
void TestMcpBridge::nestingLimit()
{
    QFETCH(QString, frame);
    QFETCH(bool, answered);
    m_entries->registry.registerAction(action(QStringLiteral("x.echo"), [](McpJson p) -> QCoro::Task<McpJson> {
        McpJson result = McpJson::object();
        result["echo"] = std::move(p);
        co_return result;
    }));

    Client client;
    QVERIFY(client.open(m_bridge->port(), token()));
    client.socket.sendTextMessage(frame);
    // The first answer is awaited before the next request, as call() would otherwise take it for
    // its own. For a refused frame there is nothing to wait for; the request below shows that the
    // bridge has gone past it.
    if (answered)
        QVERIFY(waitUntil([&] { return client.answers.size() == 1; }, 5000));
    const QString after = client.call(QStringLiteral(R"({"id":"after","method":"get_focused_context"})"));
    QVERIFY(!after.isEmpty());
    QCOMPARE(text(parse(after)["id"]), QStringLiteral("\"after\""));
    QVERIFY(m_bridge->isListening());
    // The answer to the last request is always there; the deep frame adds one only if it was
    // accepted.
    QCOMPARE(client.answers.size(), answered ? 2 : 1);
    if (answered) {
        const McpJson answer = parse(client.answers.first());
        QCOMPARE(text(answer["ok"]), QStringLiteral("true"));
        // The echoed value must come back with its full depth, so the answer may be nested deeper
        // than the request without being cut.
        QCOMPARE(text(answer["result"]["result"]["echo"]), text(parse(frame)["params"]["params"]));
    } else {
        QCOMPARE(g_logLines.filter(QStringLiteral("[mcp] malformed request: ")).size(), 1);
    }
}

void TestMcpBridge::answersKeepKeyOrder_data()
{
    QTest::addColumn<QString>("request");
    QTest::addColumn<QString>("answer");

    // A missing id is answered with an empty one, and so is a null id in the next row. An id of
    // another type, such as 5, drops the request instead, see malformedFramesGetNoAnswer().
    QTest::newRow("no id") << R"({"method":"get_focused_context"})"
                           << R"({"id":"","ok":true,"result":{"type":"","id":"","extra":{}}})";
    // The list in "params" does no harm here, as this method takes no parameters.
    QTest::newRow("null id") << R"({"id":null,"method":"get_focused_context","params":[1]})"
                             << R"({"id":"","ok":true,"result":{"type":"","id":"","extra":{}}})";
    QTest::newRow("unknown method") << R"({"id":"7","method":"do_magic"})"
                                    << R"({"id":"7","ok":false,"error":"Exception: Unknown method: do_magic"})";
    // A missing method is treated as an unknown one with an empty name and gets an error, while a
    // method that is not text gets no answer at all.
    QTest::newRow("no method") << R"({"id":"8"})"
                               << R"({"id":"8","ok":false,"error":"Exception: Unknown method: "})";
    QTest::newRow("method names match exactly")
        << R"({"id":"9","method":"Get_App_State"})"
        << R"({"id":"9","ok":false,"error":"Exception: Unknown method: Get_App_State"})";
    QTest::newRow("capture without a content area")
        << R"({"id":"c","method":"capture_screen"})"
        << R"({"id":"c","ok":false,"error":"Exception: Capture boundary is not mounted yet. Is the app shell visible?"})";
    // The route is "exercises", so its own action and app.navigate are listed and
    // settings.set_theme is not. app.navigate comes first although the test registers it last, so
    // the list does not follow the order of registration.
    QTest::newRow("app state")
        << R"({"id":"s","method":"get_app_state"})"
        << R"({"id":"s","ok":true,"result":{"route":"exercises","route_title":"Exercises",)"
           R"("available_actions":[{"id":"app.navigate","description":"Does app.navigate",)"
           R"("params_schema":{"route":{"type":"string","required":true,"enum":["workout","exercises"]}}},)"
           R"({"id":"exercises.create","description":"Does exercises.create","params_schema":{}}],)"
           R"("mcp_connected":true}})";
    QTest::newRow("run_action without result")
        << R"({"id":"r","method":"run_action","params":{"action_id":"exercises.create"}})"
        << R"({"id":"r","ok":true,"result":{"action_id":"exercises.create","result":{}}})";
}

void TestMcpBridge::answersKeepKeyOrder()
{
    QFETCH(QString, request);
    QFETCH(QString, answer);
    McpAction navigate = action(QStringLiteral("app.navigate"));
    // The third argument is left empty and no key for it shows up in the expected schema; the list
    // after it becomes "enum".
    navigate.paramsSchema["route"] =
        McpAction::param(QStringLiteral("string"), true, {}, {QStringLiteral("workout"), QStringLiteral("exercises")});
    m_entries->registry.registerAction(action(QStringLiteral("exercises.create")));
    m_entries->registry.registerAction(action(QStringLiteral("settings.set_theme")));
    m_entries->registry.registerAction(navigate);
    m_entries->currentRoute.setValue(McpAppState{QStringLiteral("exercises"), QStringLiteral("Exercises")});

    Client client;
    QVERIFY(client.open(m_bridge->port(), token()));
    // The raw text is compared without parsing, so the order of the keys counts.
    QCOMPARE(client.call(request), answer);
}

void TestMcpBridge::runActionFailures_data()
{
    QTest::addColumn<QString>("params"); // the request's "params", as JSON text; empty: absent
    QTest::addColumn<QString>("error");

    const QString objectMessage = QStringLiteral("run_action requires an object parameter.");
    const QString idMessage = QStringLiteral("run_action requires a non-empty \"action_id\" string.");
    const QString innerMessage = QStringLiteral("run_action \"params\" must be an object or omitted.");
    QTest::newRow("no params") << "" << objectMessage;
    QTest::newRow("params a list") << "[]" << objectMessage;
    QTest::newRow("no action_id") << "{}" << idMessage;
    // Both the id and the inner params are wrong here; the message about the id shows which one is
    // checked first.
    QTest::newRow("empty action_id, inner list") << R"({"action_id":"","params":[]})" << idMessage;
    QTest::newRow("numeric action_id") << R"({"action_id":3})" << idMessage;
    // The inner params are checked before the action is looked up, so the unknown id is not what
    // gets reported.
    QTest::newRow("inner params a list, unknown id") << R"({"action_id":"nope.do","params":[]})" << innerMessage;
    QTest::newRow("inner params a text") << R"({"action_id":"exercises.fail","params":"x"})" << innerMessage;
    // A null in the inner "params" counts as omitted, so the request gets as far as the lookup.
    QTest::newRow("unknown action") << R"({"action_id":"nope.do","params":null})"
                                    << QStringLiteral(
                                           "Unknown action \"nope.do\". Call get_app_state to discover what is "
                                           "available on the current screen.");
    QTest::newRow("handler fails") << R"({"action_id":"exercises.fail","params":{}})"
                                   << QStringLiteral("Exercise not found");
}

void TestMcpBridge::runActionFailures()
{
    QFETCH(QString, params);
    QFETCH(QString, error);
    // The lambda is no coroutine itself; it passes its values on to failWith(), whose frame then
    // owns them.
    m_entries->registry.registerAction(action(QStringLiteral("exercises.fail"), [](McpJson p) {
        return failWith(QStringLiteral("Exercise not found"), std::move(p));
    }));

    Client client;
    QVERIFY(client.open(m_bridge->port(), token()));
    // Left open on purpose: "params" is added only when the row has one, and the closing brace
    // comes after that.
    QString request = QStringLiteral(R"({"id":"f","method":"run_action")");
    if (!params.isEmpty())
        request += QStringLiteral(R"(,"params":)") + params;
    request += QLatin1Char('}');
    const McpJson answer = parse(client.call(request));
    QCOMPARE(text(answer["ok"]), QStringLiteral("false"));
    QCOMPARE(QString::fromStdString(answer["error"].get<std::string>()), QStringLiteral("Exception: ") + error);
    // The entry must be empty after a failure too, or the app would go on showing an action that
    // has ended.
    QVERIFY(!m_entries->executing.value());
    QCOMPARE(g_logLines.filter(QStringLiteral("[mcp] handler for run_action threw: Exception: ") + error).size(), 1);
}

void TestMcpBridge::runActionSetsExecutingWhileHandlerRuns()
{
    QTimer gate;
    gate.setSingleShot(true);
    // A minute is far longer than the checks below need, so the handler does not finish before the
    // test lets it.
    gate.start(60000); // opened by the test
    // The gate reaches the coroutine as an argument and not as a capture: arguments are kept in
    // the coroutine's frame, whereas captures would belong to the lambda object.
    m_entries->registry.registerAction(action(QStringLiteral("exercise_form.add_set"),
                                              [&gate](McpJson p) { return echoWhenGateOpens(&gate, std::move(p)); }));
    // A pushed screen's sub-route hides the shell route's actions, which still run by id.
    m_entries->registry.registerAction(action(QStringLiteral("exercises.create")));
    m_entries->currentRoute.setValue(McpAppState{QStringLiteral("exercises"), QStringLiteral("Exercises")});
    m_entries->subRoute.setValue(McpAppState{QStringLiteral("exercise_form"), QStringLiteral("Exercise")});

    Client client;
    QVERIFY(client.open(m_bridge->port(), token()));
    // Sent without call(), which would wait five seconds for an answer that cannot come before the
    // gate opens.
    client.socket.sendTextMessage(QStringLiteral(
        R"({"id":"run","method":"run_action","params":{"action_id":"exercise_form.add_set","params":{"target_reps":10}}})"));
    QVERIFY(waitUntil([&] { return m_entries->executing.value().has_value(); }));
    QCOMPARE(text(m_entries->executing.value()->params), QStringLiteral(R"({"target_reps":10})"));

    // Other requests are answered while the handler waits.
    const McpJson state = parse(client.call(QStringLiteral(R"({"id":"state","method":"get_app_state"})")));
    QCOMPARE(text(state["id"]), QStringLiteral("\"state\""));
    // The sub-route takes the place of the shell route in the answer, and only its own action is
    // listed: one of the two registered.
    QCOMPARE(text(state["result"]["route"]), QStringLiteral("\"exercise_form\""));
    QCOMPARE(state["result"]["available_actions"].size(), size_t(1));
    // The running action is described by its id, description and schema; the params it was given
    // are not part of the answer.
    QCOMPARE(text(state["result"]["executing_action"]),
             QStringLiteral(
                 R"({"id":"exercise_form.add_set","description":"Does exercise_form.add_set","params_schema":{}})"));
    // This action is missing from the list above and another one is still running, yet neither
    // stops it from being run by its id.
    QCOMPARE(text(parse(client.call(QStringLiteral(
                 R"({"id":"other","method":"run_action","params":{"action_id":"exercises.create"}})")))["ok"]),
             QStringLiteral("true"));

    const qsizetype before = client.answers.size();
    // Restarts the timer with no delay, so it fires on the next turn of the event loop and the
    // waiting handler goes on.
    gate.start(0);
    QVERIFY(waitUntil([&] { return client.answers.size() > before; }));
    QCOMPARE(
        client.answers.last(),
        QStringLiteral(
            R"({"id":"run","ok":true,"result":{"action_id":"exercise_form.add_set","result":{"echo":{"target_reps":10}}}})"));
    QVERIFY(!m_entries->executing.value());
    const McpJson after = parse(client.call(QStringLiteral(R"({"id":"s2","method":"get_app_state"})")));
    // The key is left out altogether when nothing runs; it is not sent as null.
    QVERIFY(!after["result"].contains("executing_action"));
}

void TestMcpBridge::connectedUntilLastClientLeaves()
{
    Client first;
    Client second;
    QVERIFY(first.open(m_bridge->port(), token()));
    // The first client has to be counted before the second one connects, so that the totals in the
    // log come out as 1 and then 2.
    QVERIFY(waitUntil([&] { return m_bridge->clientCount() == 1; }));
    QVERIFY(second.open(m_bridge->port(), token()));
    QVERIFY(waitUntil([&] { return m_bridge->clientCount() == 2; }));
    QVERIFY(m_entries->connected.value());

    QVERIFY(first.close());
    QVERIFY(waitUntil([&] { return m_bridge->clientCount() == 1; }));
    // One client is still there, so the entry must not fall back when the first one leaves.
    QVERIFY(m_entries->connected.value());
    QVERIFY(second.close());
    QVERIFY(waitUntil([&] { return m_bridge->clientCount() == 0; }));
    QVERIFY(!m_entries->connected.value());

    QVERIFY(g_logLines.contains(QStringLiteral("[mcp] client connected (1 total)")));
    QVERIFY(g_logLines.contains(QStringLiteral("[mcp] client connected (2 total)")));
    QVERIFY(g_logLines.contains(QStringLiteral("[mcp] client disconnected (1 remaining)")));
    QVERIFY(g_logLines.contains(QStringLiteral("[mcp] client disconnected (0 remaining)")));
}

void TestMcpBridge::disposeClosesClientsAndRemovesFile()
{
    Client client;
    QVERIFY(client.open(m_bridge->port(), token()));
    // Waits until the bridge knows the client; otherwise dispose() might find nobody to close.
    QVERIFY(waitUntil([&] { return m_entries->connected.value(); }));
    // Kept from the time the bridge was running, to knock on the same port after it has stopped.
    const quint16 port = m_bridge->port();

    await(m_bridge->dispose());
    QVERIFY(!m_bridge->isListening());
    QCOMPARE(m_bridge->clientCount(), 0);
    QVERIFY(!m_entries->connected.value());
    QVERIFY(!QFile::exists(m_sessionPath));
    // The client learns of the close through its own events, which may come after dispose() has
    // finished.
    QVERIFY(waitUntil([&] { return client.socket.state() == QAbstractSocket::UnconnectedState; }));

    QTcpSocket late;
    late.connectToHost(QHostAddress::LocalHost, port);
    // Nothing may accept connections on the old port any more.
    QVERIFY(!late.waitForConnected(2000));

    // A stopped bridge starts again with a new token.
    const QString oldToken = m_tokens.last();
    await(m_bridge->start());
    QVERIFY(m_bridge->isListening());
    m_tokens.append(token());
    QVERIFY(token() != oldToken);
}

// The test class is defined in this source file, so the moc code for its slots is included right
// below; without it the class would not link.
QTEST_MAIN(TestMcpBridge)
#include "tst_mcp_bridge.moc"
