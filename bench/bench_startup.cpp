// Start-up of the real app binary as an assistant sees it, offscreen, each start in fresh folders,
// against the yardstick (bench/yardstick: one window with one text, built like the app) started
// alternately with it in the same run:
// - first run (empty store, a stored session): launch until the bridge answers get_app_state,
//   median of 10 starts, against the yardstick's launch until its first swapped frame, median of
//   10 starts; target: the ratio within 2;
// - signed in with 10,000 exercises (each with a configuration of four sets in the phase, tags on
//   every tenth, 200 logged workouts; every row synchronised, the store tied to the account; the
//   backend a closed port, so no sync reaches anything): launch until get_app_state reports the
//   shell's first route, median of 10 starts; target: under 200 ms; and the resident memory
//   (VmRSS) once answering and after 1 s of idling; target: under 80 MB;
// - after the timed starts, three more of each scenario with the app's start-up trace on
//   (logging category liftora.startup): the median moment of each mark since main().
// The harness notices the session file within about 5 ms, which is counted in.
// LIFTORA_BENCH_APP names another app binary to time (an earlier build, for a before/after).
#include "app_under_test.h"

#include "core/database/database.h"
#include "store_run.h"
#include "catalogue_seed.h"
#include "workout_seed.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <vector>

using liftora::e2e::AppOptions;
using liftora::e2e::AppUnderTest;

namespace {

constexpr int kStarts = 10;
constexpr int kTracedStarts = 3;
constexpr double kTargetRatio = 2.0;
constexpr double kTargetFullStartMs = 200.0;
constexpr double kTargetFullMemoryMb = 80.0;
constexpr int kIdleMs = 1000;
constexpr int kExercises = 10000;
constexpr int kSetsPerExercise = 4;
constexpr int kWorkouts = 200;
// The route the shell shows first.
const QString kFirstRoute = QStringLiteral("workout");
const QString kAccount = QStringLiteral("e2e-user"); // the harness's made-up session's "sub"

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
    static const QRegularExpression line(QStringLiteral(R"(^VmRSS:\s+(\d+) kB$)"), QRegularExpression::MultilineOption);
    const auto match = line.match(QString::fromLatin1(status.readAll()));
    return match.hasMatch() ? match.captured(1).toDouble() / 1024.0 : -1;
}

// The yardstick from launch until it printed its first swapped frame, in fresh folders and the
// same environment the harness gives the app; -1 on failure.
double startYardstick(QString *error)
{
    QTemporaryDir root(QDir::temp().filePath(QStringLiteral("liftora-yardstick-XXXXXX")));
    const QDir dir(root.path());
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char *name :
         {"DISPLAY", "WAYLAND_DISPLAY", "DBUS_SESSION_BUS_ADDRESS", "QT_LOGGING_RULES", "QT_MESSAGE_PATTERN",
          "QT_SCALE_FACTOR", "QT_SCREEN_SCALE_FACTORS", "QT_QUICK_CONTROLS_STYLE", "LC_ALL", "LC_MESSAGES"})
        env.remove(QString::fromLatin1(name));
    const std::pair<const char *, const char *> folders[] = {{"HOME", "home"},
                                                             {"XDG_CONFIG_HOME", "config"},
                                                             {"XDG_DATA_HOME", "data"},
                                                             {"XDG_CACHE_HOME", "cache"},
                                                             {"XDG_STATE_HOME", "state"},
                                                             {"XDG_RUNTIME_DIR", "runtime"}};
    for (const auto &[variable, folder] : folders) {
        dir.mkpath(QString::fromLatin1(folder));
        env.insert(QString::fromLatin1(variable), dir.filePath(QString::fromLatin1(folder)));
    }
    QFile::setPermissions(dir.filePath(QStringLiteral("runtime")),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("LANG"), QStringLiteral("en_US.UTF-8"));
    env.insert(QStringLiteral("LANGUAGE"), QStringLiteral("en_US"));

    QProcess process;
    process.setProgram(QStringLiteral(LIFTORA_YARDSTICK_PATH));
    process.setProcessEnvironment(env);
    process.setWorkingDirectory(dir.filePath(QStringLiteral("home")));
    QEventLoop loop;
    QElapsedTimer launched;
    QByteArray output;
    double shownMs = -1;
    QObject::connect(&process, &QProcess::readyReadStandardOutput, &loop, [&] {
        output += process.readAllStandardOutput();
        if (shownMs < 0 && output.contains("first frame swapped")) {
            shownMs = double(launched.nsecsElapsed()) / 1e6;
            loop.quit();
        }
    });
    QObject::connect(&process, &QProcess::finished, &loop, &QEventLoop::quit);
    QObject::connect(&process, &QProcess::errorOccurred, &loop, &QEventLoop::quit);
    QTimer::singleShot(30000, &loop, &QEventLoop::quit);
    launched.start();
    process.start();
    loop.exec();
    if (!process.waitForFinished(5000)) {
        process.kill();
        process.waitForFinished(5000);
    }
    if (shownMs < 0)
        *error = QStringLiteral("the yardstick showed no frame: ") + QString::fromUtf8(process.readAllStandardError());
    return shownMs;
}

// The store of a user with a large catalogue, written once and copied before each start.
QString writeFullStore(const QString &path)
{
    using namespace liftora::db;
    auto db = std::make_unique<AppDatabase>(path);
    liftora::bench::run(liftora::bench::awaited(db->call<bool>([](Connection &c) {
        c.keepingTransaction([&] {
            const liftora::bench::Catalogue catalogue = liftora::bench::insertCatalogue(
                c, kExercises, kSetsPerExercise, 7, 2, QStringLiteral("Slow down and pause at the bottom."));
            liftora::bench::insertWorkouts(c, catalogue.exerciseIds, kWorkouts, 5, 4);
            // Everything was synchronised before: nothing waits to be pushed.
            for (const char *table : {"phases", "exercise_tags", "exercises", "exercise_tag_assignments",
                                      "exercise_phase_configs", "exercise_phase_sets", "workout_sessions"})
                c.execute(std::string("UPDATE ") + table + " SET is_synced = 1");
        });
        return true;
    })));
    db.reset(); // closes the connection, which folds the journal into the file
    return path;
}

struct Start {
    double ms = -1;
    double readyMb = -1;
    double idleMb = -1;
    QString output;
};

// One start of the app; `store`, when given, is copied in as the app's store first. `untilRoute`:
// until get_app_state reports that route, else until it first answers.
bool startApp(AppOptions options, const QString &store, const QString &untilRoute, bool idle, Start *out,
              QString *error)
{
    AppUnderTest app(std::move(options));
    if (!app.prepare() || (!store.isEmpty() && !QFile::copy(store, app.databasePath()))) {
        *error = QStringLiteral("cannot prepare the app's folders: ") + app.lastError();
        return false;
    }
    if (!app.start()) {
        *error = app.lastError();
        return false;
    }
    for (;;) {
        const QJsonObject state = app.appState();
        if (state.isEmpty()) {
            *error = app.lastError();
            return false;
        }
        if (untilRoute.isEmpty() || state.value(QStringLiteral("route")).toString() == untilRoute)
            break;
        if (app.msSinceLaunch() > 30000) {
            *error = QStringLiteral("the route %1 was not reported within 30 s").arg(untilRoute);
            return false;
        }
        app.waitUntil([] { return false; }, 2);
    }
    out->ms = double(app.msSinceLaunch());
    out->readyMb = residentMb(app.pid());
    if (idle) {
        app.waitUntil([] { return false; }, kIdleMs);
        out->idleMb = residentMb(app.pid());
    }
    app.stop();
    out->output = app.output();
    // A start that warns is not the start being measured: say so.
    const QStringList problems = AppUnderTest::qmlProblemsIn(out->output);
    if (!problems.isEmpty())
        std::fprintf(stderr, "the app reported QML problems: %s\n", qPrintable(problems.join(QLatin1Char('\n'))));
    return true;
}

struct Scenario {
    explicit Scenario(const char *title) : name(title) {}
    const char *name;
    Spread appMs, yardstickMs, readyMb, idleMb;
    // Mark -> its moments since main() over the traced starts.
    std::map<QString, std::vector<double>> marks;
    std::vector<QString> markOrder;
    // The traced starts' launch until answering, on the bench's clock (which starts before exec).
    std::vector<double> tracedLaunchMs;
    bool measured = false;
};

Scenario g_firstRun{"first run"};
Scenario g_fullStore{"signed in, 10,000 exercises"};

void collectTrace(Scenario &scenario, const QString &output)
{
    // "[info] liftora.startup: 123.4 ms (cpu: thread 80.2, process 95.0): QML engine made"
    static const QRegularExpression mark(QStringLiteral(R"(liftora\.startup: ([\d.]+) ms \(cpu: [^)]*\): (.+)$)"),
                                         QRegularExpression::MultilineOption);
    for (auto it = mark.globalMatch(output); it.hasNext();) {
        const auto match = it.next();
        const QString what = match.captured(2).trimmed();
        if (!scenario.marks.count(what))
            scenario.markOrder.push_back(what);
        scenario.marks[what].push_back(match.captured(1).toDouble());
    }
}

void runScenario(benchmark::State &state, Scenario &scenario, const AppOptions &options, const QString &store,
                 const QString &untilRoute)
{
    std::vector<double> app, yardstick, ready, idle;
    QString error;
    for (auto _ : state) {
        for (int i = 0; i < kStarts; ++i) {
            Start start;
            if (!startApp(options, store, untilRoute, true, &start, &error)) {
                state.SkipWithError(qPrintable(error));
                return;
            }
            app.push_back(start.ms);
            ready.push_back(start.readyMb);
            idle.push_back(start.idleMb);
            const double shown = startYardstick(&error);
            if (shown < 0) {
                state.SkipWithError(qPrintable(error));
                return;
            }
            yardstick.push_back(shown);
        }
    }
    AppOptions traced = options;
    traced.environment.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("liftora.startup.info=true"));
    for (int i = 0; i < kTracedStarts; ++i) {
        Start start;
        if (startApp(traced, store, untilRoute, false, &start, &error)) {
            collectTrace(scenario, start.output);
            scenario.tracedLaunchMs.push_back(start.ms);
        }
    }
    scenario.appMs = spread(app);
    scenario.yardstickMs = spread(yardstick);
    scenario.readyMb = spread(ready);
    scenario.idleMb = spread(idle);
    scenario.measured = true;
    state.counters["app_median_ms"] = scenario.appMs.median;
    state.counters["yardstick_median_ms"] = scenario.yardstickMs.median;
    state.counters["ratio"] = scenario.appMs.median / scenario.yardstickMs.median;
    state.counters["rss_ready_mb"] = scenario.readyMb.median;
    state.counters["rss_idle_mb"] = scenario.idleMb.median;
}

AppOptions appOptions()
{
    AppOptions options;
    options.program = qEnvironmentVariable("LIFTORA_BENCH_APP");
    return options;
}

void BM_FirstRunUntilBridgeAnswers(benchmark::State &state)
{
    runScenario(state, g_firstRun, appOptions(), QString(), QString());
}
BENCHMARK(BM_FirstRunUntilBridgeAnswers)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_FullStoreUntilShellAnswers(benchmark::State &state)
{
    static QTemporaryDir folder;
    static const QString store = writeFullStore(folder.filePath(QStringLiteral("full.sqlite")));
    AppOptions options = appOptions();
    options.preferences = {{QStringLiteral("store_account_id"), kAccount}};
    runScenario(state, g_fullStore, options, store, kFirstRoute);
}
BENCHMARK(BM_FullStoreUntilShellAnswers)->Iterations(1)->Unit(benchmark::kMillisecond);

const char *verdict(bool within)
{
    return within ? "within" : "OVER";
}

void printScenario(const Scenario &s)
{
    std::printf("\n%s, %d starts each, alternating:\n", s.name, kStarts);
    std::printf("  app, launch until the bridge answers%s: median %.0f ms (min %.0f, max %.0f)\n",
                &s == &g_fullStore ? " with the shell" : "", s.appMs.median, s.appMs.min, s.appMs.max);
    std::printf("  yardstick, launch until its first swapped frame: median %.0f ms (min %.0f, max %.0f)\n",
                s.yardstickMs.median, s.yardstickMs.min, s.yardstickMs.max);
    const double ratio = s.appMs.median / s.yardstickMs.median;
    std::printf("  ratio app / yardstick: %.2f; target within %.1f: %s\n", ratio, kTargetRatio,
                verdict(ratio <= kTargetRatio));
    std::printf("  resident memory (VmRSS), median (min, max): once answering %.1f MB (%.1f, %.1f); after %d ms idle "
                "%.1f MB (%.1f, %.1f)\n",
                s.readyMb.median, s.readyMb.min, s.readyMb.max, kIdleMs, s.idleMb.median, s.idleMb.min, s.idleMb.max);
    if (&s == &g_fullStore) {
        std::printf("  start against the %.0f ms target: %.2f; %s\n", kTargetFullStartMs,
                    s.appMs.median / kTargetFullStartMs, verdict(s.appMs.median <= kTargetFullStartMs));
        const double largest = std::max(s.readyMb.median, s.idleMb.median);
        std::printf("  memory (larger median) against the %.0f MB target: %.2f; %s\n", kTargetFullMemoryMb,
                    largest / kTargetFullMemoryMb, verdict(largest <= kTargetFullMemoryMb));
    }
    if (!s.markOrder.empty()) {
        std::printf("  start-up trace, median of %d traced starts (ms since main()):\n", kTracedStarts);
        for (const QString &what : s.markOrder)
            std::printf("    %7.1f  %s\n", spread(s.marks.at(what)).median, qPrintable(what));
        std::printf("    launch until answered on the bench's clock: %.0f ms\n", spread(s.tracedLaunchMs).median);
    }
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    for (const Scenario *s : {&g_firstRun, &g_fullStore})
        if (s->measured)
            printScenario(*s);
    return 0;
}
