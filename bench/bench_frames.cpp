// Whether the window keeps drawing while the store works in the background. A window animates
// all the time (a turning square); during each piece of work two things are recorded on the
// UI thread's behalf:
// - the gaps between the ticks of a 5 ms timer on the UI thread (what the thread could not do
//   meanwhile), and
// - the intervals between the window's swapped frames (what a person sees),
// and both are reported as their 99th percentile and their largest value against one frame
// (16 ms). The work: creating a new phase's configurations over 10,000 exercises, a first pull
// of 100,000 rows from the stand-in, a push of 50,000 rows, and opening the workout history
// over 2,000 workouts; the same window idle first shows the machine's floor. Run it on a display
// (QT_QPA_PLATFORM=xcb, Xvfb will do); offscreen works too, with the software renderer.
// Nothing here asserts on time; the summary prints the figures.
#include "core/database/database.h"
#include "core/l10n/language_controller.h"
#include "core/providers/app_scope.h"
#include "core/l10n/long_date.h"
#include "dev_server_process.h"
#include "catalogue_seed.h"
#include "scope_options.h"
#include "store_run.h"
#include "sync_seed.h"
#include "workout_seed.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTimer>
#include <QtQml/qqmlextensionplugin.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <mutex>
#include <vector>

Q_IMPORT_QML_PLUGIN(LiftoraPlugin)

namespace {

using namespace liftora;
using namespace liftora::db;
using namespace liftora::bench;

constexpr int kTickMs = 5;
constexpr double kFrameMs = 16.0;
constexpr int kExercises = 10000;
constexpr int kSetsPerConfig = 3;
constexpr int kWorkouts = 2000;

[[noreturn]] void die(const char *what)
{
    std::fprintf(stderr, "bench_frames: %s\n", what);
    std::exit(1);
}

struct Spread {
    double p99 = 0;
    double largest = 0;
    size_t count = 0;
};
Spread spread(std::vector<double> values)
{
    if (values.empty())
        return {};
    std::sort(values.begin(), values.end());
    const size_t at = std::min(values.size() - 1, size_t(double(values.size()) * 0.99));
    return {values[at], values.back(), values.size()};
}

struct Measured {
    const char *what;
    double ms = 0;
    Spread ticks;
    Spread frames;
};

// Runs `start` (which sets *done once its work has ended) with the event loop turning, and
// records the timer's gaps and the window's frame intervals meanwhile.
Measured measure(const char *what, QQuickWindow *window, const std::function<void(bool *)> &start)
{
    QElapsedTimer clock;
    clock.start();
    std::mutex swapsLock;
    std::vector<qint64> swaps;
    // Emitted on the render thread where there is one.
    const QMetaObject::Connection swapped = QObject::connect(
        window, &QQuickWindow::frameSwapped, window,
        [&] {
            std::lock_guard lock(swapsLock);
            swaps.push_back(clock.nsecsElapsed());
        },
        Qt::DirectConnection);
    std::vector<double> gaps;
    qint64 lastTick = 0;
    QTimer tick;
    tick.setTimerType(Qt::PreciseTimer);
    tick.setInterval(kTickMs);
    QObject::connect(&tick, &QTimer::timeout, [&] {
        const qint64 now = clock.nsecsElapsed();
        gaps.push_back(double(now - lastTick) / 1e6);
        lastTick = now;
    });
    tick.start();
    bool done = false;
    start(&done);
    while (!done)
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 50);
    const double ms = double(clock.nsecsElapsed()) / 1e6;
    gaps.push_back(double(clock.nsecsElapsed() - lastTick) / 1e6);
    tick.stop();
    QObject::disconnect(swapped);
    std::vector<double> intervals;
    {
        std::lock_guard lock(swapsLock);
        for (size_t i = 1; i < swaps.size(); ++i)
            intervals.push_back(double(swaps[i] - swaps[i - 1]) / 1e6);
    }
    return {what, ms, spread(gaps), spread(intervals)};
}

// Runs a store or sync task to its end, then sets *done.
void startTask(QCoro::Task<void> task, bool *done)
{
    [](QCoro::Task<void> t, bool *d) -> QCoro::Task<void> {
        try {
            co_await std::move(t);
        } catch (const std::exception &e) {
            std::fprintf(stderr, "bench_frames: the work failed: %s\n", e.what());
            std::exit(1);
        }
        *d = true;
    }(std::move(task), done);
}

// The window's store: 10,000 exercises with one phase's configuration and sets each, and 2,000
// finished workouts.
QString fillStore(AppDatabase *db)
{
    QString newPhase;
    run(awaited(db->call<bool>([&](Connection &c) {
        c.keepingTransaction([&] {
            const Catalogue catalogue = insertCatalogue(c, kExercises, kSetsPerConfig, 0, 0, QString());
            insertWorkouts(c, catalogue.exerciseIds.mid(0, 50), kWorkouts, 5, 5);
            newPhase = newId();
            c.insert(companions::phase(newPhase, QStringLiteral("Peak"), 0xFFEF4444, 1));
        });
        return true;
    })));
    return newPhase;
}

void report(const Measured &m)
{
    std::printf("  %-44s %7.0f ms | timer gaps p99 %6.1f, largest %6.1f ms (%.2f of a frame) | frames %4zu, "
                "p99 %6.1f, largest %6.1f ms (%.2f of a frame)\n",
                m.what, m.ms, m.ticks.p99, m.ticks.largest, m.ticks.largest / kFrameMs, m.frames.count, m.frames.p99,
                m.frames.largest, m.frames.largest / kFrameMs);
}

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);

    test::DevServerOptions serverOptions;
    serverOptions.extraArguments << QStringLiteral("--quiet");
    test::DevServerProcess server(serverOptions);
    if (!server.start())
        die(qPrintable(server.lastError()));

    QTemporaryDir dir;
    // The window's own scope never synchronises.
    AppScope::Options options = scopeOptions(dir);
    AppScope scope(options);
    const QString newPhase = fillStore(scope.databaseProvider());

    // The pull's account on the stand-in, and the push's store, made before anything is timed.
    UnsyncedRows pulled = makeRows(3000, 4, 7);
    pulled.phaseSets.resize(100000 - (pulled.size() - pulled.phaseSets.size()));
    const QString pullToken = newAccount(server, QStringLiteral("pull@liftora.test"));
    seedAccount(server, pullToken, pulled);
    Device puller(server.backendUrl(), pullToken);
    UnsyncedRows pushed = makeRows(2000, 3, 7);
    pushed.phaseSets.resize(50000 - (pushed.size() - pushed.phaseSets.size()));
    Device pusher(server.backendUrl(), newAccount(server, QStringLiteral("push@liftora.test")));
    writeRows(pusher.scope->databaseProvider(), pushed);

    QQmlApplicationEngine engine;
    scope.attachToEngine(&engine);
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    engine.loadData(R"(
        import QtQuick
        import QtQuick.Controls.Basic
        import Liftora
        Window {
            width: 480; height: 800
            visible: true
            color: Theme.pageBackground
            Rectangle {
                width: 120; height: 120
                anchors.centerIn: parent
                color: Theme.primary
                RotationAnimation on rotation { from: 0; to: 360; duration: 2000; loops: Animation.Infinite }
            }
            // Controls, texts, symbols and a workout's card are in use before the history opens, as
            // on the Workout route, which shows the recent workouts above the way to the history.
            Row {
                Button { text: "Shell" }
                AppText { text: "Workout"; role: "titleMedium" }
                AppIconButton { icon: "delete_outline"; tooltip: "Delete" }
                AppText { text: "Workout"; role: "titleLarge" }
                WorkoutOverviewCard {
                    width: 300
                    overview: ({ id: "recent", name: "Push day", date: "1 March 2024", duration: "52:10",
                                 exercises: 4, sets: 12, volume: "2,400 kg" })
                }
            }
            Loader {
                objectName: "page"
                anchors.fill: parent
                active: false
                sourceComponent: WorkoutHistoryScreen {}
            }
        })");
    auto *window = qobject_cast<QQuickWindow *>(engine.rootObjects().value(0));
    if (!window)
        die("the window could not be made");
    // Until the window draws steadily.
    measure("start", window, [](bool *done) { QTimer::singleShot(1000, [done] { *done = true; }); });

    std::vector<Measured> figures;
    figures.push_back(measure("the window idle, 1 s", window,
                              [](bool *done) { QTimer::singleShot(1000, [done] { *done = true; }); }));
    figures.push_back(measure("new phase's configurations, 10,000 exercises", window, [&](bool *done) {
        startTask(scope.databaseProvider()->createPhaseConfigsForPhase(newPhase), done);
    }));
    figures.push_back(
        measure("first pull of 100,000 rows", window, [&](bool *done) { startTask(puller.sync->pull(), done); }));
    figures.push_back(
        measure("push of 50,000 rows", window, [&](bool *done) { startTask(pusher.sync->push(), done); }));
    // The Workout route's recent workouts have shown their long dates in this language.
    formatLongDate(QDate::currentDate(), scope.languageController()->language());
    auto *page = window->findChild<QObject *>(QStringLiteral("page"));
    figures.push_back(measure("opening the history of 2,000 workouts", window, [&](bool *done) {
        page->setProperty("active", true);
        // Open once its first page of rows is in the list, and drawn.
        auto *poll = new QTimer(window);
        QObject::connect(poll, &QTimer::timeout, [=] {
            auto *list = window->findChild<QQuickItem *>(QStringLiteral("historyList"));
            if (list && list->property("count").toInt() > 0) {
                poll->deleteLater();
                QTimer::singleShot(100, [done] { *done = true; });
            }
        });
        poll->start(1);
    }));

    std::printf(
        "\nFrames while the store works (%s, render loop %s), one run:\n", qPrintable(QGuiApplication::platformName()),
        qEnvironmentVariableIsSet("QSG_RENDER_LOOP") ? qPrintable(qEnvironmentVariable("QSG_RENDER_LOOP")) : "default");
    for (const Measured &m : figures)
        report(m);
    double largest = 0;
    for (size_t i = 1; i < figures.size(); ++i)
        largest = std::max({largest, figures[i].ticks.largest, figures[i].frames.largest});
    std::printf("  largest stall during the work: %.1f ms, %.2f of a frame (target: at most 1)\n", largest,
                largest / kFrameMs);
    return 0;
}
