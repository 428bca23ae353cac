// Hostile local clients against the two loopback listeners: a flood of connections that never
// finish their request head, and an assistant that never reads its answers. The listeners must
// stay within their caps, keep serving a well-behaved client, and give the memory back.
#include "core/auth/loopback_callback_listener.h"
#include "core/mcp/mcp_action.h"
#include "core/mcp/mcp_app_state.h"
#include "core/mcp/mcp_bridge_service.h"
#include "core/mcp/mcp_capture_service.h"
#include "test_support.h"

#include <QFile>
#include <QHostAddress>
#include <QNetworkRequest>
#include <QPointer>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QWebSocket>

#include <functional>

#if defined(__GLIBC__)
#include <malloc.h>
#endif
#if defined(Q_OS_UNIX)
#include <sys/resource.h>
#endif

using namespace liftora;
using liftora::test::await;
using liftora::test::waitUntil;

namespace {

constexpr int kFloodBatch = 32; // below the listen backlog (50), so no connection attempt waits

#if defined(__SANITIZE_ADDRESS__)
constexpr const char *kNoMemoryFigure =
    "AddressSanitizer keeps freed memory in quarantine, so resident memory shows nothing here";
#else
constexpr const char *kNoMemoryFigure = "No /proc/self/status to read resident memory from";
#endif

// Resident memory of this process in KiB, after the heap's free pages went back to the system;
// -1 where it says nothing (no /proc, or a sanitizer holding freed memory).
qint64 residentKiB()
{
#if defined(__SANITIZE_ADDRESS__)
    return -1;
#else
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
#if defined(__GLIBC__)
    ::malloc_trim(0);
#endif
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toLongLong();
    }
    return -1;
#endif
}

bool waitUntilDeleted(const std::function<bool()> &condition)
{
    return waitUntil([&] {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return condition();
    });
}

// Connections that send the start of a request head and then nothing. A connection the server
// drops is counted and deleted at once, so the test holds few descriptors.
class Flood {
public:
    explicit Flood(quint16 port, QByteArray start = "GET /mcp HTTP/1.1\r\nHost: 127.0.0.1\r\n")
        : m_port(port), m_start(std::move(start))
    {}
    ~Flood() { closeAll(); }

    void open(int count)
    {
        for (int i = 0; i < count; ++i) {
            auto *socket = new QTcpSocket;
            QObject::connect(socket, &QTcpSocket::connected, socket, [this, socket] { socket->write(m_start); });
            QObject::connect(socket, &QAbstractSocket::stateChanged, socket,
                             [this, socket](QAbstractSocket::SocketState state) {
                                 if (state != QAbstractSocket::UnconnectedState)
                                     return;
                                 ++m_dropped;
                                 m_sockets.removeOne(socket);
                                 socket->deleteLater();
                             });
            m_sockets << socket;
            ++m_opened;
            socket->connectToHost(QHostAddress::LocalHost, m_port);
        }
    }

    void closeAll()
    {
        const QList<QTcpSocket *> sockets = std::exchange(m_sockets, {});
        for (QTcpSocket *socket : sockets) {
            socket->disconnect();
            socket->abort();
            delete socket;
        }
    }

    int opened() const { return m_opened; }
    int dropped() const { return m_dropped; }

private:
    quint16 m_port;
    QByteArray m_start;
    QList<QTcpSocket *> m_sockets;
    int m_opened = 0;
    int m_dropped = 0;
};

QCoro::Task<McpJson> largeAnswer(McpJson)
{
    co_return McpJson{{"blob", std::string(256 * 1024, 'x')}};
}

struct Bridge {
    McpActionRegistry registry;
    McpConnectedEntry connected{false};
    McpExecutingActionEntry executing;
    McpRouteEntry currentRoute;
    McpRouteEntry subRoute;
    McpFocusedContextEntry focused;
    McpCaptureService capture;
    std::unique_ptr<McpBridgeService> service;

    explicit Bridge(McpBridgeService::Options options = {})
    {
        McpAction action;
        action.id = QStringLiteral("test.large");
        action.description = QStringLiteral("Answers with 256 KiB");
        action.label = [](const AppLocalizations &, const McpJson &) { return QStringLiteral("large"); };
        action.handler = largeAnswer;
        registry.registerAction(action);
        service = std::make_unique<McpBridgeService>(
            McpBridgeEntries{&registry, &connected, &executing, &currentRoute, &subRoute, &focused, &capture}, options);
        await(service->start());
    }

    QString token() const
    {
        QFile file(service->sessionFilePath());
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return QString::fromStdString(McpJson::parse(file.readAll().toStdString())["token"].get<std::string>());
    }
};

// An assistant that behaves: connects with the token and asks for the app's state.
bool servesWellBehavedClient(QWebSocket &client)
{
    QStringList answers;
    QObject::connect(&client, &QWebSocket::textMessageReceived, [&answers](const QString &text) { answers << text; });
    if (!waitUntil([&] { return client.state() == QAbstractSocket::ConnectedState; }))
        return false;
    client.sendTextMessage(QStringLiteral(R"({"id":"1","method":"get_app_state"})"));
    return waitUntil([&] { return !answers.isEmpty(); }) && answers.first().contains(QLatin1String("\"ok\":true"));
}

// A WebSocket frame as a client sends it: final, masked.
QByteArray clientTextFrame(const QByteArray &payload)
{
    const char mask[4] = {0x5a, 0x13, 0x7f, 0x21};
    QByteArray frame;
    frame.append(char(0x81));
    if (payload.size() < 126) {
        frame.append(char(0x80 | payload.size()));
    } else {
        frame.append(char(0x80 | 126));
        frame.append(char(payload.size() >> 8));
        frame.append(char(payload.size() & 0xff));
    }
    frame.append(mask, 4);
    for (qsizetype i = 0; i < payload.size(); ++i)
        frame.append(char(payload[i] ^ mask[i % 4]));
    return frame;
}

struct ServerFrame {
    int opcode = 0;
    QByteArray payload;
};

// Takes the complete (unmasked) server frames off the front of `buffer`.
QList<ServerFrame> takeFrames(QByteArray &buffer)
{
    QList<ServerFrame> frames;
    qsizetype at = 0;
    while (buffer.size() - at >= 2) {
        const auto byte = [&](qsizetype i) { return quint64(quint8(buffer[at + i])); };
        quint64 length = byte(1) & 0x7f;
        qsizetype header = 2;
        if (length == 126) {
            if (buffer.size() - at < 4)
                break;
            length = byte(2) << 8 | byte(3);
            header = 4;
        } else if (length == 127) {
            if (buffer.size() - at < 10)
                break;
            length = 0;
            for (int i = 2; i < 10; ++i)
                length = length << 8 | byte(i);
            header = 10;
        }
        if (quint64(buffer.size() - at - header) < length)
            break;
        frames.append({int(byte(0) & 0x0f), buffer.mid(at + header, qsizetype(length))});
        at += header + qsizetype(length);
    }
    buffer.remove(0, at);
    return frames;
}

} // namespace

class TestResourceLimits : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void unfinishedHeadsAreCappedAndTheirMemoryReturned();
    void unreadAnswersDropTheClientWithItsMemory();
    void signInListenerKeepsFewPendingConnections();
};

void TestResourceLimits::initTestCase()
{
#if defined(Q_OS_UNIX)
    // Both ends of every connection live in this process; the floods stay far below this.
    rlimit limit{};
    if (::getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur < 4096 && limit.rlim_max > limit.rlim_cur) {
        limit.rlim_cur = std::min<rlim_t>(limit.rlim_max, 4096);
        ::setrlimit(RLIMIT_NOFILE, &limit);
    }
#endif
}

void TestResourceLimits::unfinishedHeadsAreCappedAndTheirMemoryReturned()
{
    Bridge bridge;
    McpBridgeService &service = *bridge.service;
    const quint16 port = service.port();
    const McpBridgeService::Options limits;
    qsizetype mostPending = 0;
    qsizetype mostOverdue = 0;
    const auto sample = [&] {
        mostPending = std::max(mostPending, service.pendingHeadCount());
        mostOverdue = std::max(mostOverdue, service.overdueHeadCount());
    };
    // Opens `count` unfinished heads in batches, each batch taken by the bridge before the next.
    const auto flood = [&](Flood &connections, int count) {
        for (int sent = 0; sent < count; sent += kFloodBatch) {
            connections.open(std::min(kFloodBatch, count - sent));
            // Taken: still pending at the bridge, or already dropped by it (or upgraded).
            const bool taken = waitUntil([&] {
                sample();
                return service.pendingHeadCount() + connections.dropped() + service.clientCount()
                       >= connections.opened();
            });
            if (!taken)
                return false;
        }
        return true;
    };

    QNetworkRequest upgrade(QUrl(QStringLiteral("ws://127.0.0.1:%1/mcp").arg(port)));
    upgrade.setRawHeader("x-liftora-mcp-token", bridge.token().toLatin1());
    const auto gone = [&] {
        return service.pendingHeadCount() == 0 && service.clientCount() == 0
               && service.findChildren<QTcpSocket *>().isEmpty();
    };

    // A first round, so that what Qt allocates once (a WebSocket client among it) is in the
    // baseline.
    {
        Flood warmUp(port);
        QVERIFY(flood(warmUp, 300));
        QWebSocket client;
        client.open(upgrade);
        QVERIFY(servesWellBehavedClient(client));
        client.close();
    }
    QVERIFY(waitUntilDeleted(gone));
    const qint64 before = residentKiB();

    {
        Flood connections(port);
        QVERIFY(flood(connections, 1500));
        // A client that sends its head at once gets in while the flood goes on.
        QWebSocket client;
        client.open(upgrade);
        QVERIFY(flood(connections, 1500));
        QVERIFY(servesWellBehavedClient(client));
        QCOMPARE(connections.opened(), 3000);
        QVERIFY2(mostPending <= limits.maxPendingHeads, qPrintable(QString::number(mostPending)));
        // The flood's connections beyond the cap were dropped, not kept.
        QVERIFY(connections.dropped() >= 3000 - limits.maxPendingHeads - kFloodBatch);
        // Once past their grace time, no more of them than the overdue cap stay.
        QVERIFY(waitUntil([&] {
            sample();
            return service.pendingHeadCount() <= limits.maxOverdueHeads;
        }));
        QVERIFY2(mostOverdue <= limits.maxOverdueHeads, qPrintable(QString::number(mostOverdue)));
        client.close();
    }

    // Gone when their clients go: deleted, with their buffers and timers.
    QVERIFY(waitUntilDeleted(gone));
    const qint64 after = residentKiB();
    if (before < 0)
        QSKIP(kNoMemoryFigure);
    QVERIFY2(after <= before + before / 10,
             qPrintable(QStringLiteral("resident memory %1 KiB before, %2 KiB after").arg(before).arg(after)));
}

void TestResourceLimits::unreadAnswersDropTheClientWithItsMemory()
{
    McpBridgeService::Options options;
    // Time enough to read what is queued on a busy machine: the connection goes when it ends.
    options.closeTimeout = std::chrono::seconds(60);
    Bridge bridge(options);
    McpBridgeService &service = *bridge.service;
    const QByteArray request = R"({"id":"r","method":"run_action","params":{"action_id":"test.large"}})";

    // A client that reads, once, so that the baseline holds what one answer costs.
    {
        QWebSocket reader;
        QNetworkRequest upgrade(QUrl(QStringLiteral("ws://127.0.0.1:%1/mcp").arg(service.port())));
        upgrade.setRawHeader("x-liftora-mcp-token", bridge.token().toLatin1());
        QSignalSpy answered(&reader, &QWebSocket::textMessageReceived);
        reader.open(upgrade);
        QVERIFY(waitUntil([&] { return reader.state() == QAbstractSocket::ConnectedState; }));
        reader.sendTextMessage(QString::fromLatin1(request));
        QVERIFY(answered.wait(5000));
        reader.close();
        QVERIFY(waitUntilDeleted(
            [&] { return service.clientCount() == 0 && service.findChildren<QWebSocket *>().isEmpty(); }));
    }
    const qint64 before = residentKiB();

    // The handshake by hand, then requests and no reading: this side takes at most 4 KiB.
    QTcpSocket raw;
    raw.connectToHost(QHostAddress::LocalHost, service.port());
    QVERIFY(raw.waitForConnected(5000));
    raw.write("GET /mcp HTTP/1.1\r\nHost: 127.0.0.1\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
              "Sec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\nSec-WebSocket-Version: 13\r\n"
              "x-liftora-mcp-token: "
              + bridge.token().toLatin1() + "\r\n\r\n");
    QByteArray received;
    QVERIFY(waitUntil([&] {
        received += raw.readAll();
        return received.contains("\r\n\r\n");
    }));
    QVERIFY2(received.startsWith("HTTP/1.1 101"), received.constData());
    received.remove(0, received.indexOf("\r\n\r\n") + 4);
    QVERIFY(waitUntil([&] { return service.clientCount() == 1; }));
    raw.setReadBufferSize(4096);

    // Answers of 256 KiB until the bridge gives up: past the system's socket buffers they wait
    // in the bridge.
    int sent = 0;
    for (; sent < 1000 && service.clientCount() == 1; ++sent) {
        raw.write(clientTextFrame(request));
        if (sent % 8 == 7)
            QVERIFY(waitUntil([&] { return raw.bytesToWrite() == 0 || service.clientCount() == 0; }));
    }
    QVERIFY2(waitUntil([&] { return service.clientCount() == 0; }), "never dropped");
    QCOMPARE(bridge.connected.value(), false);

    // Reading now: the queued answers, then the close frame with its reason, and the end.
    raw.setReadBufferSize(0);
    int answers = 0;
    std::optional<ServerFrame> closeFrame;
    QVERIFY(waitUntil(
        [&] {
            received += raw.readAll();
            for (const ServerFrame &frame : takeFrames(received)) {
                if (frame.opcode == 0x8)
                    closeFrame = frame;
                else if (!closeFrame)
                    ++answers;
            }
            return closeFrame.has_value();
        },
        60000));
    QVERIFY(answers < sent);
    QCOMPARE(quint16(quint8(closeFrame->payload[0]) << 8 | quint8(closeFrame->payload[1])),
             quint16(QWebSocketProtocol::CloseCodePolicyViolated));
    QCOMPARE(closeFrame->payload.mid(2), QByteArray("Too many unread answers"));
    QVERIFY(waitUntil([&] {
        raw.readAll();
        return raw.state() == QAbstractSocket::UnconnectedState;
    }));
    received.clear();
    received.squeeze();

    QVERIFY(waitUntilDeleted([&] { return service.findChildren<QWebSocket *>().isEmpty(); }));
    const qint64 after = residentKiB();
    if (before < 0)
        QSKIP(kNoMemoryFigure);
    QVERIFY2(after <= before + before / 10,
             qPrintable(QStringLiteral("resident memory %1 KiB before, %2 KiB after").arg(before).arg(after)));
}

void TestResourceLimits::signInListenerKeepsFewPendingConnections()
{
    // A port nobody listens on (never the sign-in's own 8765).
    quint16 port = 0;
    {
        QTcpServer probe;
        QVERIFY(probe.listen(QHostAddress::LocalHost, 0));
        port = probe.serverPort();
    }
    LoopbackCallbackListener listener(port);
    QVERIFY2(listener.listen(), qPrintable(listener.errorString()));
    const auto held = [&] { return listener.findChildren<QTcpSocket *>().size(); };

    Flood flood(port, "GET /callback?code=");
    constexpr int kConnections = 400;
    for (int sent = 0; sent < kConnections; sent += 16) {
        flood.open(16);
        // All but the newest few are pushed out as the next ones arrive.
        QVERIFY(waitUntilDeleted([&] {
            return flood.dropped() >= flood.opened() - LoopbackCallbackListener::kMaxPending
                   && held() <= LoopbackCallbackListener::kMaxPending;
        }));
    }
    QCOMPARE(flood.dropped(), kConnections - LoopbackCallbackListener::kMaxPending);

    // The browser's redirect still gets its page, and the sign-in its code.
    QSignalSpy received(&listener, &LoopbackCallbackListener::callbackReceived);
    QTcpSocket browser;
    browser.connectToHost(QHostAddress::LocalHost, port);
    QVERIFY(browser.waitForConnected(5000));
    browser.write("GET /callback?code=abc&state=s1 HTTP/1.1\r\nHost: localhost\r\n\r\n");
    QByteArray page;
    QVERIFY(waitUntil([&] {
        page += browser.readAll();
        return browser.state() == QAbstractSocket::UnconnectedState || page.contains("</html>");
    }));
    QVERIFY2(page.startsWith("HTTP/1.1 200 OK"), page.left(100).constData());
    QVERIFY(received.size() == 1 || received.wait(5000));
    QCOMPARE(listener.callback()->code, std::optional<QString>(QStringLiteral("abc")));
    QCOMPARE(listener.callback()->state, std::optional<QString>(QStringLiteral("s1")));

    // Closing the listener lets every socket go.
    flood.closeAll();
    listener.close();
    QVERIFY(waitUntilDeleted([&] { return held() == 0; }));
}

QTEST_GUILESS_MAIN(TestResourceLimits)
#include "tst_resource_limits.moc"
