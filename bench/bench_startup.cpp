// Start-up of the real app binary as an assistant sees it, in fresh folders each time (a first
// run: empty store, no preferences), offscreen:
// - from launching the process until the bridge answers get_app_state: median, min and max of
//   10 starts; target: median under 500 ms;
// - the app's resident memory (VmRSS) once get_app_state has answered and after 1 s of idling;
//   target: under 150 MB.
// The moments the session file appeared and the connection was accepted show where the time
// goes. The harness notices the session file within about 5 ms, which is counted in.
#include "app_under_test.h"

#include <QCoreApplication>
#include <QFile>
#include <QRegularExpression>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <vector>

using liftora::e2e::AppUnderTest;

namespace {

constexpr int kStarts = 10;
constexpr double kTargetStartMs = 500.0;
constexpr double kTargetMemoryMb = 150.0;
constexpr int kIdleMs = 1000;

struct Spread {
    double median = 0;
    double min = 0;
    double max = 0;
};

Spread spread(std::vector<double> values)
{
    if (values.empty())
        return {};
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    const double median = n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2.0;
    return {median, values.front(), values.back()};
}

// VmRSS of a process in MB, or -1 where /proc does not tell.
double residentMb(qint64 pid)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    static const QRegularExpression line(QStringLiteral(R"(^VmRSS:\s+(\d+) kB$)"),
                                         QRegularExpression::MultilineOption);
    const auto match = line.match(QString::fromLatin1(status.readAll()));
    return match.hasMatch() ? match.captured(1).toDouble() / 1024.0 : -1;
}

struct Figures {
    Spread answeredMs;
    Spread sessionFileMs;
    Spread connectedMs;
    Spread readyMb;
    Spread idleMb;
};
Figures g_figures;
bool g_measured = false;

void BM_ColdStartUntilBridgeAnswers(benchmark::State &state)
{
    std::vector<double> answered, sessionFile, connected, ready, idle;
    for (auto _ : state) {
        for (int i = 0; i < kStarts; ++i) {
            AppUnderTest app;
            if (!app.start() || app.appState().isEmpty()) {
                state.SkipWithError(qPrintable(app.lastError()));
                return;
            }
            answered.push_back(double(app.msSinceLaunch()));
            sessionFile.push_back(double(app.sessionFileSeenMs()));
            connected.push_back(double(app.connectedMs()));
            ready.push_back(residentMb(app.pid()));
            app.waitUntil([] { return false; }, kIdleMs);
            idle.push_back(residentMb(app.pid()));
            app.stop();
        }
    }
    g_figures = {spread(answered), spread(sessionFile), spread(connected), spread(ready), spread(idle)};
    g_measured = true;
    state.counters["median_ms"] = g_figures.answeredMs.median;
    state.counters["min_ms"] = g_figures.answeredMs.min;
    state.counters["max_ms"] = g_figures.answeredMs.max;
    state.counters["session_file_ms"] = g_figures.sessionFileMs.median;
    state.counters["connected_ms"] = g_figures.connectedMs.median;
    state.counters["rss_ready_mb"] = g_figures.readyMb.median;
    state.counters["rss_idle_mb"] = g_figures.idleMb.median;
    state.counters["target_ms"] = kTargetStartMs;
    state.counters["target_mb"] = kTargetMemoryMb;
}
BENCHMARK(BM_ColdStartUntilBridgeAnswers)->Iterations(1)->Unit(benchmark::kMillisecond);

void printSummary()
{
    if (!g_measured)
        return;
    const Figures &f = g_figures;
    const auto verdict = [](bool within) { return within ? "within" : "OVER"; };
    std::printf("\nStart-up over %d starts, launch until get_app_state answers:\n", kStarts);
    std::printf("  median %.0f ms (min %.0f, max %.0f); target under %.0f ms: %s\n",
                f.answeredMs.median, f.answeredMs.min, f.answeredMs.max, kTargetStartMs,
                verdict(f.answeredMs.median < kTargetStartMs));
    std::printf("  session file seen at %.0f ms, connection accepted at %.0f ms (medians)\n",
                f.sessionFileMs.median, f.connectedMs.median);
    std::printf("Resident memory (VmRSS), median (min, max):\n");
    std::printf("  once answering %.1f MB (%.1f, %.1f); after %d ms idle %.1f MB (%.1f, %.1f)\n",
                f.readyMb.median, f.readyMb.min, f.readyMb.max, kIdleMs, f.idleMb.median,
                f.idleMb.min, f.idleMb.max);
    std::printf("  target under %.0f MB (every measurement): %s\n", kTargetMemoryMb,
                verdict(std::max(f.readyMb.max, f.idleMb.max) < kTargetMemoryMb));
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    printSummary();
    return 0;
}
