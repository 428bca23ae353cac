// get_app_state as an MCP client gets it through liftora-mcp (a tools/call over the adapter's
// stdin/stdout, which asks the bridge and adds the summary and structured content) against the
// same request sent straight to the bridge over its WebSocket, on the same real app (offscreen,
// exercises route) in the same run. The two are measured in alternating rounds so that both see
// the same load. Target: the adapter's median round trip within 1.5x of the direct one. An MCP
// ping (answered by the adapter alone) shows what the stdio hop costs by itself.
#include "app_under_test.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QJsonObject>
#include <QNetworkRequest>
#include <QProcess>
#include <QTimer>
#include <QWebSocket>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <vector>

using liftora::e2e::AppUnderTest;

namespace {

// Each path gets kRounds times kPerRound, so 2,000 kept samples, after kWarmUp round trips that
// are not recorded. The pings use the same total in a single run.
constexpr int kRounds = 10;
constexpr int kPerRound = 200;
constexpr int kWarmUp = 100;
constexpr double kTargetRatio = 1.5;

struct Stats {
    double medianUs = 0;
    double p99Us = 0;
};

// No samples give zeros, since size() - 1 would wrap around on an empty vector. For 2,000 samples
// the median is index 1000 and the 99th percentile index 1980 of the sorted times, in
// microseconds.
Stats stats(std::vector<qint64> nanos)
{
    if (nanos.empty())
        return {};
    std::sort(nanos.begin(), nanos.end());
    const auto at = [&](double q) {
        return double(nanos[std::min(nanos.size() - 1, size_t(q * double(nanos.size())))]) / 1000.0;
    };
    return {at(0.5), at(0.99)};
}

// Sends a request, waits for a complete answer, `count` times; each round trip's time.
template <typename Source, typename Signal, typename Send, typename Complete>
bool roundTrips(Source *source, Signal signal, Send send, Complete complete, int count, std::vector<qint64> *out)
{
    QEventLoop loop;
    QElapsedTimer timer;
    int done = 0;
    bool ok = true;
    // Works for a WebSocket and a process alike: the signal's own arguments are ignored, and
    // `complete` decides whether a whole answer has arrived. If not, the clock keeps running until
    // a later signal completes it.
    const auto connection = QObject::connect(source, signal, &loop, [&] {
        if (!complete())
            return;
        // A null `out` marks a warm-up: the round trips are made but not kept.
        if (out)
            out->push_back(timer.nsecsElapsed());
        if (++done == count) {
            loop.quit();
            return;
        }
        timer.start();
        send();
    });
    // The limit of 120 s is for the whole run of `count` round trips, not for each. With the loop
    // as context, the timer cannot fire once this function has returned.
    QTimer::singleShot(120000, &loop, [&] {
        ok = false;
        loop.quit();
    });
    timer.start();
    send();
    loop.exec();
    QObject::disconnect(connection);
    return ok;
}

struct Figures {
    Stats direct;
    Stats adapter;
    Stats ping;
    size_t samples = 0;
};
// Kept outside the benchmark because printSummary() needs the figures after the run; g_measured
// stays false when the benchmark was skipped.
Figures g_figures;
bool g_measured = false;

// Starts the app, moves it to the exercises route, opens both ways to its bridge, warms them up
// and then measures. Both ways stay open throughout, so connecting and the adapter's start are not
// part of any sample.
void BM_GetAppStateAdapterVsDirect(benchmark::State &state)
{
    for (auto _ : state) {
        AppUnderTest app;
        // Reaching the workout route shows that the app has started up, before it is told to
        // navigate.
        if (!app.start() || !app.waitForRoute(QStringLiteral("workout"))) {
            state.SkipWithError(qPrintable(app.lastError()));
            return;
        }
        app.runAction(QStringLiteral("app.navigate"), {{"route", "exercises"}});
        app.waitForRoute(QStringLiteral("exercises"));

        // Straight to the bridge, as the adapter connects.
        QWebSocket direct;
        QNetworkRequest request(QUrl(QStringLiteral("ws://127.0.0.1:%1/mcp").arg(app.session().value("port").toInt())));
        request.setRawHeader("x-liftora-mcp-token", app.session().value("token").toString().toLatin1());
        QEventLoop connecting;
        QObject::connect(&direct, &QWebSocket::connected, &connecting, &QEventLoop::quit);
        QTimer::singleShot(10000, &connecting, &QEventLoop::quit);
        direct.open(request);
        connecting.exec();
        if (direct.state() != QAbstractSocket::ConnectedState) {
            state.SkipWithError("no direct connection");
            return;
        }
        const QString frame = QStringLiteral(R"({"id":"1","method":"get_app_state"})");
        const auto sendDirect = [&] { direct.sendTextMessage(frame); };

        // Through the adapter, as an MCP client over stdio.
        QProcess adapter;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // Points the adapter at the data folder of the app under test instead of the user's own.
        env.insert(QStringLiteral("LOCALAPPDATA"), app.appDataPath());
        adapter.setProcessEnvironment(env);
        // Only the error channel is passed on to the console; standard output stays readable here,
        // as it carries the answers.
        adapter.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        adapter.start(QStringLiteral(LIFTORA_MCP_PATH), QStringList());
        if (!adapter.waitForStarted(10000)) {
            state.SkipWithError("liftora-mcp did not start");
            return;
        }
        QByteArray pending;
        // Id 0 belongs to the initialize request, so calls and pings count on from 1.
        int id = 0;
        const auto sendAdapter = [&] {
            adapter.write(
                QStringLiteral(
                    R"({"jsonrpc":"2.0","id":%1,"method":"tools/call","params":{"name":"get_app_state","arguments":{}}})"
                    "\n")
                    .arg(++id)
                    .toUtf8());
        };
        // An answer is one line, but a read may bring only a part of it, so bytes collect in
        // `pending` until a newline is there. One line is removed per call and the rest stays:
        // after "a\nb" arrives, "b" is left.
        const auto lineComplete = [&] {
            pending += adapter.readAllStandardOutput();
            const qsizetype newline = pending.indexOf('\n');
            if (newline < 0)
                return false;
            pending.remove(0, newline + 1);
            return true;
        };
        // MCP's opening handshake: the initialize request, its answer, then the initialized
        // notification, all before the first tools/call.
        adapter.write(
            R"({"jsonrpc":"2.0","id":0,"method":"initialize","params":{"protocolVersion":"2025-11-25","capabilities":{},"clientInfo":{"name":"bench","version":"1"}}})"
            "\n");
        adapter.waitForReadyRead(10000);
        // Takes the initialize answer out of `pending`, so that it is not counted as the answer to
        // the first timed request.
        lineComplete();
        // A notification has no id and gets no answer, so there is nothing to read after it.
        adapter.write(R"({"jsonrpc":"2.0","method":"notifications/initialized"})"
                      "\n");

        // A WebSocket text message arrives whole, so each signal is a complete answer.
        const auto any = [] { return true; };
        std::vector<qint64> directNanos, adapterNanos;
        bool ok =
            roundTrips(&direct, &QWebSocket::textMessageReceived, sendDirect, any, kWarmUp, nullptr)
            && roundTrips(&adapter, &QProcess::readyReadStandardOutput, sendAdapter, lineComplete, kWarmUp, nullptr);
        // 200 direct round trips, then 200 through the adapter, ten times over; the first failure
        // ends the rounds.
        for (int round = 0; ok && round < kRounds; ++round)
            ok = roundTrips(&direct, &QWebSocket::textMessageReceived, sendDirect, any, kPerRound, &directNanos)
                 && roundTrips(&adapter, &QProcess::readyReadStandardOutput, sendAdapter, lineComplete, kPerRound,
                               &adapterNanos);
        // The stdio hop alone: a ping, which the adapter answers without the app.
        std::vector<qint64> pingNanos;
        const auto sendPing = [&] {
            adapter.write(QStringLiteral(R"({"jsonrpc":"2.0","id":%1,"method":"ping"})"
                                         "\n")
                              .arg(++id)
                              .toUtf8());
        };
        // Skipped when an earlier run failed, so `ok` speaks for all of them.
        ok = ok
             && roundTrips(&adapter, &QProcess::readyReadStandardOutput, sendPing, lineComplete, kRounds * kPerRound,
                           &pingNanos);
        // End of input tells the adapter to finish, and it gets up to 10 s. This cleanup comes
        // before the check of `ok` so that a failed run closes everything too.
        adapter.closeWriteChannel();
        adapter.waitForFinished(10000);
        direct.close();
        app.stop();
        if (!ok) {
            state.SkipWithError("a round trip did not finish in time");
            return;
        }
        // The direct count stands for each way, as a successful run keeps equally many samples of
        // all three kinds.
        g_figures = {stats(directNanos), stats(adapterNanos), stats(pingNanos), directNanos.size()};
        g_measured = true;
    }
    state.counters["direct_median_us"] = g_figures.direct.medianUs;
    state.counters["adapter_median_us"] = g_figures.adapter.medianUs;
    state.counters["ratio"] = g_figures.adapter.medianUs / g_figures.direct.medianUs;
}
// A single iteration, because each one starts an app and an adapter and takes all the samples
// itself.
BENCHMARK(BM_GetAppStateAdapterVsDirect)->Iterations(1)->Unit(benchmark::kMillisecond);

// Prints nothing unless the benchmark ran to its end, so no ratio is formed from empty figures.
void printSummary()
{
    if (!g_measured)
        return;
    const Figures &f = g_figures;
    const double ratio = f.adapter.medianUs / f.direct.medianUs;
    std::printf("\nget_app_state on the exercises route, %zu round trips each, alternating rounds:\n", f.samples);
    std::printf("  straight to the bridge:     median %.0f us, p99 %.0f us\n", f.direct.medianUs, f.direct.p99Us);
    std::printf("  through liftora-mcp (MCP):  median %.0f us, p99 %.0f us\n", f.adapter.medianUs, f.adapter.p99Us);
    std::printf("  MCP ping through liftora-mcp (the stdio hop alone, no app): median %.0f us, p99 %.0f us\n",
                f.ping.medianUs, f.ping.p99Us);
    // The verdict uses the unrounded ratio and counts the limit itself as within: 1.5 passes,
    // while 1.504 is printed as 1.50x and still says OVER.
    std::printf("  ratio of medians %.2fx (p99 %.2fx); target within %.1fx: %s\n", ratio,
                f.adapter.p99Us / f.direct.p99Us, kTargetRatio, ratio <= kTargetRatio ? "within" : "OVER");
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Called last, so the summary stands below the benchmark's own report.
    printSummary();
    return 0;
}
