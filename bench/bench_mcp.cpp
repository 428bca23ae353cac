// The assistant bridge under load, against the same work without our layers in the same run:
// - get_app_state round trips over loopback (median and 99th percentile of 10,000) next to a
//   minimal echo server on the same WebSocket stack; target: within 1.5x of the echo.
// - capture_screen of a 1280 x 800 content area, PNG and Base64 included; target: median
//   under 40 ms.
#include "core/mcp/mcp_action.h"
#include "core/mcp/mcp_app_state.h"
#include "core/mcp/mcp_bridge_service.h"
#include "core/mcp/mcp_capture_service.h"
#include "core/mcp/mcp_quick_capture_boundary.h"

#include <QCoroTask>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QGuiApplication>
#include <QNetworkRequest>
#include <QQuickItem>
#include <QQuickView>
#include <QTemporaryDir>
#include <QTimer>
#include <QWebSocket>
#include <QWebSocketServer>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

using namespace liftora;

namespace {

// Sample counts behind the figures: kWarmUp round trips per connection are sent and thrown away
// first, then kRequests are kept. With 10,000 samples the 99th percentile is index 9900 of the
// sorted times, so 99 samples lie above it. kCaptures is far smaller, and its 99th percentile is
// simply the slowest capture.
constexpr int kRequests = 10000;
constexpr int kWarmUp = 500;
constexpr int kCaptures = 60;

struct Percentiles {
    double medianUs = 0;
    double p99Us = 0;
};

// Takes the samples by value, so sorting leaves the caller's vector in the order of arrival.
Percentiles percentiles(std::vector<qint64> nanos)
{
    std::sort(nanos.begin(), nanos.end());
    const auto at = [&](double q) {
        // The cast drops the fraction: for 60 samples, 0.5 gives index 30 and 0.99 gives 59.4, so
        // index 59, the last. Dividing by 1000 turns nanoseconds into microseconds.
        return double(nanos[std::min(nanos.size() - 1, size_t(q * double(nanos.size())))]) / 1000.0;
    };
    return {at(0.5), at(0.99)};
}

// Sends `frame` `count` times, one after the other's answer, and gives each round trip's time.
std::vector<qint64> roundTrips(QWebSocket &client, const QString &frame, int count)
{
    std::vector<qint64> nanos;
    nanos.reserve(size_t(count));
    QEventLoop loop;
    QElapsedTimer timer;
    // Runs inside loop.exec() below. Any text message counts as the answer, its content is not
    // looked at, and the next request leaves only from here, so one request at most is under way.
    const auto connection = QObject::connect(&client, &QWebSocket::textMessageReceived, &loop, [&](const QString &) {
        nanos.push_back(timer.nsecsElapsed());
        if (int(nanos.size()) == count) {
            loop.quit();
            return;
        }
        // The clock restarts after the sample is stored, so that bookkeeping stays out of the next
        // time while the send itself is part of it.
        timer.start();
        client.sendTextMessage(frame);
    });
    QTimer::singleShot(120000, &loop, &QEventLoop::quit); // a broken run ends anyway
    timer.start();
    client.sendTextMessage(frame);
    loop.exec();
    // The client is used again for later calls, whose answers must not reach this handler and the
    // locals it refers to.
    QObject::disconnect(connection);
    return nanos;
}

// Opening is asynchronous, so a local loop runs until the connected signal or for 5 s at most; the
// socket's state then tells which of the two ended it. A failed attempt also waits out the 5 s, as
// only the connected signal ends the loop early.
bool connectClient(QWebSocket &client, const QNetworkRequest &request)
{
    QEventLoop loop;
    QObject::connect(&client, &QWebSocket::connected, &loop, &QEventLoop::quit);
    QTimer::singleShot(5000, &loop, &QEventLoop::quit);
    client.open(request);
    loop.exec();
    return client.state() == QAbstractSocket::ConnectedState;
}

// Blocks until the coroutine is done while events are still delivered, which a task waiting on
// sockets or timers needs to get on.
void runTask(QCoro::Task<void> task)
{
    QEventLoop loop;
    task.then([&loop] { loop.quit(); });
    // A task that is already finished has called quit() before the loop runs, where it has no
    // effect; entering exec() then would wait forever.
    if (!task.isReady())
        loop.exec();
}

// Handler of all the registered actions. The requests sent here are get_app_state and
// capture_screen, so the actions matter for filling the registry, not for being run.
QCoro::Task<McpJson> noResult(McpJson)
{
    co_return McpJson();
}

// The entries of a process with a realistic registry: the shell's action and a screen's.
struct Entries {
    McpActionRegistry registry;
    McpConnectedEntry connected{false};
    McpExecutingActionEntry executing;
    McpRouteEntry currentRoute{McpAppState{QStringLiteral("exercises"), QStringLiteral("Exercises")}};
    McpRouteEntry subRoute;
    McpFocusedContextEntry focused;
    McpCaptureService capture;

    Entries()
    {
        for (const char *id : {"app.navigate", "exercises.create", "exercises.open", "exercises.delete",
                               "exercises.filter_by_tag", "settings.set_theme"}) {
            McpAction action;
            action.id = QString::fromLatin1(id);
            action.description = QStringLiteral("Does %1 exactly as the matching gesture would.").arg(action.id);
            action.paramsSchema["name"] =
                McpAction::param(QStringLiteral("string"), true, QStringLiteral("The exercise's name."));
            action.handler = noResult;
            registry.registerAction(action);
        }
    }

    // Gives out pointers to this object's own members, so it has to stay in place and outlive the
    // service that receives them. The order follows the fields of McpBridgeEntries.
    McpBridgeEntries forBridge()
    {
        return {&registry, &connected, &executing, &currentRoute, &subRoute, &focused, &capture};
    }
};

// A bridge listening with its session file in a temporary folder, and one connected assistant.
struct Bridge {
    QTemporaryDir dir;
    Entries entries;
    // Built from the entries above, so it must be declared after them; destruction runs in
    // reverse, which ends the client and the service before the entries they rely on and the
    // folder.
    McpBridgeService service{entries.forBridge()};
    QWebSocket client;

    // Gives false when the service does not listen, its session file cannot be opened or the
    // client is not connected within 5 s.
    bool start()
    {
        // Has to be set before the service starts. The variable belongs to the whole process, so
        // the Bridge of a later benchmark replaces it with its own folder.
        qputenv("LOCALAPPDATA", QFile::encodeName(dir.path()));
        runTask(service.start());
        QFile file(service.sessionFilePath());
        if (!service.isListening() || !file.open(QIODevice::ReadOnly))
            return false;
        // The token comes from the session file and travels in a request header, while the port is
        // asked of the service itself.
        const McpJson session = McpJson::parse(file.readAll().toStdString());
        QNetworkRequest request(QUrl(QStringLiteral("ws://127.0.0.1:%1/mcp").arg(service.port())));
        request.setRawHeader("x-liftora-mcp-token", QByteArray::fromStdString(session["token"].get<std::string>()));
        return connectClient(client, request);
    }
};

// Both connections are opened before any timing and get the same request text. The echo server
// lives on the same thread as its client, so its round trip includes the work of both ends.
void BM_GetAppStateVsEcho(benchmark::State &state)
{
    // The yardstick: a WebSocket server that sends every message straight back.
    QWebSocketServer echo(QStringLiteral("echo"), QWebSocketServer::NonSecureMode);
    // Port 0 lets the system pick a free one, which serverPort() gives below.
    echo.listen(QHostAddress::LocalHost, 0);
    QObject::connect(&echo, &QWebSocketServer::newConnection, [&echo] {
        QWebSocket *socket = echo.nextPendingConnection();
        // The socket is its own context object, so the connection ends with it; the server owns
        // the socket as its child.
        QObject::connect(socket, &QWebSocket::textMessageReceived, socket,
                         [socket](const QString &message) { socket->sendTextMessage(message); });
    });
    QWebSocket echoClient;
    Bridge bridge;
    if (!connectClient(echoClient, QNetworkRequest(QUrl(QStringLiteral("ws://127.0.0.1:%1/").arg(echo.serverPort()))))
        || !bridge.start()) {
        state.SkipWithError("could not connect");
        return;
    }

    const QString request = QStringLiteral(R"({"id":"bench","method":"get_app_state"})");
    Percentiles ours;
    Percentiles yardstick;
    for (auto _ : state) {
        // Results dropped on purpose: the first 500 round trips on each connection only bring it
        // to a steady state.
        roundTrips(echoClient, request, kWarmUp);
        roundTrips(bridge.client, request, kWarmUp);
        yardstick = percentiles(roundTrips(echoClient, request, kRequests));
        ours = percentiles(roundTrips(bridge.client, request, kRequests));
    }
    // The benchmark's own time covers the warm-ups and both servers together, so the figures to
    // read are these counters. A median of 150 us against an echo of 100 us gives a ratio of 1.5,
    // just at the target.
    state.counters["median_us"] = ours.medianUs;
    state.counters["p99_us"] = ours.p99Us;
    state.counters["echo_median_us"] = yardstick.medianUs;
    state.counters["echo_p99_us"] = yardstick.p99Us;
    state.counters["ratio_median"] = ours.medianUs / yardstick.medianUs;
    state.counters["ratio_p99"] = ours.p99Us / yardstick.p99Us;
    state.counters["target_ratio"] = 1.5;
}
// One iteration is enough, as it takes thousands of samples by itself.
BENCHMARK(BM_GetAppStateVsEcho)->Iterations(1)->Unit(benchmark::kMillisecond);

// A content area that looks like a screen: a header, a list of rows with text and chips.
const char *const kScreen = R"(
    import QtQuick
    Rectangle {
        width: 1280; height: 800; color: "#0A0E1A"
        Rectangle { width: parent.width; height: 64; color: "#121825"
            Text { x: 24; y: 18; text: "Exercises"; color: "#E2E8F0"; font.pixelSize: 24; font.bold: true } }
        Column {
            y: 80; x: 24; spacing: 8
            Repeater {
                model: 14
                Rectangle {
                    width: 1232; height: 44; radius: 8; color: "#121825"; border.color: "#2D3A4F"
                    Text { x: 16; y: 12; color: "#E2E8F0"; font.pixelSize: 15
                           text: "Exercise " + (index + 1) + " - Bench press, barbell, 4 sets of 8 reps" }
                    Row { x: 900; y: 10; spacing: 6
                        Repeater { model: 3
                            Rectangle { width: 70; height: 24; radius: 12; color: ["#10B981", "#3B82F6", "#EF4444"][index]
                                Text { anchors.centerIn: parent; text: "Tag " + index; color: "white"; font.pixelSize: 12 } } } }
                }
            }
        }
    })";

// Shows the QML screen in a real window, makes its root item the capture target, then times
// capture requests sent through a connected bridge.
void BM_CaptureScreen1280x800(benchmark::State &state)
{
    QTemporaryDir screenDir;
    QFile screen(screenDir.filePath(QStringLiteral("Screen.qml")));
    if (!screen.open(QIODevice::WriteOnly) || screen.write(kScreen) < 0) {
        state.SkipWithError("cannot write the screen");
        return;
    }
    // Closing flushes the text to disk before the view loads the file by its path.
    screen.close();
    QQuickView view;
    // The window takes the root item's size, which is where the 1280 x 800 comes from.
    view.setResizeMode(QQuickView::SizeViewToRootObject);
    view.setSource(QUrl::fromLocalFile(screen.fileName()));
    view.show();
    // Waits for a first frame, 5 s at most, so that the captures do not include the scene's first
    // rendering.
    QEventLoop exposed;
    QObject::connect(&view, &QQuickWindow::frameSwapped, &exposed, &QEventLoop::quit);
    QTimer::singleShot(5000, &exposed, &QEventLoop::quit);
    exposed.exec();

    McpQuickCaptureBoundary boundary;
    boundary.setTarget(view.rootObject());
    Bridge bridge;
    // The root object is null when the QML did not load; the bridge is not started in that case.
    if (!view.rootObject() || !bridge.start()) {
        state.SkipWithError("no content area or no bridge");
        return;
    }

    const QString request = QStringLiteral(R"({"id":"png","method":"capture_screen"})");
    Percentiles capture;
    for (auto _ : state) {
        // Five captures go unrecorded before the 60 that count.
        roundTrips(bridge.client, request, 5);
        capture = percentiles(roundTrips(bridge.client, request, kCaptures));
    }
    // From microseconds to milliseconds: a median of 30,000 us is reported as 30 ms, a ratio of
    // 0.75 to the target.
    state.counters["median_ms"] = capture.medianUs / 1000.0;
    state.counters["p99_ms"] = capture.p99Us / 1000.0;
    state.counters["target_median_ms"] = 40.0;
    state.counters["ratio_to_target"] = capture.medianUs / 1000.0 / 40.0;
}
BENCHMARK(BM_CaptureScreen1280x800)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    // Must come before QGuiApplication, which picks its platform when constructed. A platform
    // already chosen in the environment is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The bridge's per-connection lines would drown the report.
    qputenv("QT_LOGGING_RULES", "liftora.mcp.info=false");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
