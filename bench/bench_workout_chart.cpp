// An exercise's progress page with 500 finished workouts, in a real window: the frames while
// its two charts are drawn. It records the interval between consecutive swapped frames (vsync
// off, so an interval is the frame's own work) over the frame that first shows the charts and
// over 240 frames in which the charts' width changes every frame, so both canvases repaint all
// 500 points each time; 60 frames of the page redrawn unchanged show the machine's floor. It
// prints the largest interval and its ratio to one frame (16 ms); nothing here asserts on time. Run it on a display
// (Xvfb will do): QT_QPA_PLATFORM=xcb.
#include "core/database/database.h"
#include "core/providers/app_scope.h"
#include "scope_options.h"

#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSurfaceFormat>
#include <QTemporaryDir>
#include <QTimer>
#include <QtQml/qqmlextensionplugin.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

Q_IMPORT_QML_PLUGIN(LiftoraPlugin)

namespace {

using namespace liftora;
using namespace liftora::db;

int kWorkouts = 500; // or the first argument: 200, 2000, 5000, 20000 are the sizes to report
constexpr int kSetsPerWorkout = 5;
constexpr int kResizeFrames = 240;
constexpr int kStillFrames = 60;
constexpr double kFrameMs = 16.0;

QCoro::Task<bool> awaited(StoreCall<bool> call)
{
    co_return co_await call;
}

template <typename T>
T run(QCoro::Task<T> task)
{
    std::optional<T> out;
    bool done = false;
    auto runner = [](QCoro::Task<T> t, std::optional<T> *o, bool *d) -> QCoro::Task<void> {
        o->emplace(co_await std::move(t));
        *d = true;
    }(std::move(task), &out, &done);
    while (!done)
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    return std::move(*out);
}

QString fillStore(AppDatabase *db)
{
    QString exerciseId;
    run(awaited(db->call<bool>([&](Connection &c) {
        c.keepingTransaction([&] {
            ExercisesCompanion exercise = companions::exercise(newId(), QStringLiteral("Bench press"));
            exercise.intensityUnit = QStringLiteral("weight");
            c.insert(exercise);
            exerciseId = exercise.id.value();
            const qint64 start = 1700000000;
            for (int w = 0; w < kWorkouts; ++w) {
                WorkoutSessionsCompanion session;
                session.id = newId();
                session.name = QStringLiteral("Workout %1").arg(w);
                session.startedAt = fromUnixSeconds(start + w * 86400);
                session.finishedAt = fromUnixSeconds(start + w * 86400 + 3600);
                c.insert(session);
                for (int s = 1; s <= kSetsPerWorkout; ++s) {
                    WorkoutSetsCompanion set;
                    set.id = newId();
                    set.workoutSessionId = session.id.value();
                    set.exerciseId = exerciseId;
                    set.setNumber = s;
                    set.reps = 5 + (w + s) % 8;
                    set.weight = 40.0 + (w % 60) + s + (w / 10);
                    set.completedAt = fromUnixSeconds(start + w * 86400 + s * 60);
                    c.insert(set);
                }
            }
        });
        return true;
    })));
    return exerciseId;
}

void report(const char *what, const std::vector<double> &intervals)
{
    if (intervals.empty()) {
        std::printf("  %-40s no frames\n", what);
        return;
    }
    std::vector<double> sorted = intervals;
    std::sort(sorted.begin(), sorted.end());
    const double largest = sorted.back();
    const double median = sorted[sorted.size() / 2];
    std::printf("  %-40s %4zu frames, median %6.2f ms, largest %6.2f ms of %4.0f ms: ratio %.3f\n", what,
                intervals.size(), median, largest, kFrameMs, largest / kFrameMs);
}

} // namespace

int main(int argc, char **argv)
{
    // Frames are not held back to the display's refresh: an interval is the work of one frame.
    QSurfaceFormat format = QSurfaceFormat::defaultFormat();
    format.setSwapInterval(0);
    QSurfaceFormat::setDefaultFormat(format);
    QGuiApplication app(argc, argv);
    if (argc > 1)
        kWorkouts = std::max(1, std::atoi(argv[1]));

    QTemporaryDir dir;
    // Nothing here goes to the network.
    const AppScope::Options options = liftora::bench::scopeOptions(dir);
    AppScope scope(options);
    const QString exerciseId = fillStore(scope.databaseProvider());

    QQmlApplicationEngine engine;
    scope.attachToEngine(&engine);
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    engine.setInitialProperties({{QStringLiteral("exerciseId"), exerciseId}});
    engine.loadData(R"(
        import QtQuick
        import Liftora
        Window {
            id: window
            width: 800; height: 900
            visible: true
            color: Theme.pageBackground
            required property string exerciseId
            property int wiggle: 0
            ExerciseProgressScreen {
                objectName: "progressScreen"
                width: window.width - window.wiggle
                height: window.height
                exerciseId: window.exerciseId
            }
        })");
    auto *window = qobject_cast<QQuickWindow *>(engine.rootObjects().value(0));
    if (!window) {
        std::fprintf(stderr, "bench_workout_chart: the window could not be made\n");
        return 1;
    }

    QElapsedTimer clock;
    clock.start();
    std::vector<qint64> swaps; // nanoseconds since start, one per swapped frame
    QObject::connect(
        window, &QQuickWindow::frameSwapped, window, [&] { swaps.push_back(clock.nsecsElapsed()); },
        Qt::DirectConnection);

    // The charts are shown once the page's state has its points.
    const auto chartsShown = [&] {
        QQuickItem *chart = window->findChild<QQuickItem *>(QStringLiteral("oneRepMaxChart"));
        return chart && chart->isVisible() && chart->width() > 0 && !chart->property("xs").toList().isEmpty();
    };
    QElapsedTimer limit;
    limit.start();
    while (!chartsShown() && limit.elapsed() < 30000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    if (!chartsShown()) {
        QQuickItem *chart = window->findChild<QQuickItem *>(QStringLiteral("oneRepMaxChart"));
        std::fprintf(stderr, "bench_workout_chart: the charts never showed (%s, %d frames)\n",
                     chart ? (chart->isVisible() ? "shown, no width" : "hidden") : "not found", int(swaps.size()));
        return 1;
    }
    const double untilShownMs = double(clock.nsecsElapsed()) / 1e6;
    // The frame that first draws them, measured from the frame before it.
    const qsizetype beforeFirst = qsizetype(swaps.size());
    window->update();
    while (qsizetype(swaps.size()) < beforeFirst + 2 && limit.elapsed() < 30000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    std::vector<double> first;
    for (qsizetype i = std::max<qsizetype>(1, beforeFirst - 1); i < qsizetype(swaps.size()); ++i)
        first.push_back(double(swaps[i] - swaps[i - 1]) / 1e6);

    // The floor of this machine: the same page redrawn without any change.
    const qsizetype still = qsizetype(swaps.size());
    QMetaObject::Connection redraw =
        QObject::connect(window, &QQuickWindow::frameSwapped, window, [&] { window->update(); });
    window->update();
    while (qsizetype(swaps.size()) < still + kStillFrames + 1 && limit.elapsed() < 60000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    QObject::disconnect(redraw);
    std::vector<double> unchanged;
    for (qsizetype i = still + 1; i < qsizetype(swaps.size()); ++i)
        unchanged.push_back(double(swaps[i] - swaps[i - 1]) / 1e6);

    // Every frame a new width: both canvases repaint their 500 points.
    const qsizetype start = qsizetype(swaps.size());
    QMetaObject::Connection wiggling = QObject::connect(window, &QQuickWindow::frameSwapped, window, [&] {
        window->setProperty("wiggle", window->property("wiggle").toInt() == 0 ? 1 : 0);
        window->update();
    });
    window->setProperty("wiggle", 1);
    while (qsizetype(swaps.size()) < start + kResizeFrames + 1 && limit.elapsed() < 120000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    std::vector<double> resized;
    for (qsizetype i = start + 1; i < qsizetype(swaps.size()); ++i)
        resized.push_back(double(swaps[i] - swaps[i - 1]) / 1e6);

    std::printf(
        "Progress charts of %d workouts (%s, render loop %s)\n", kWorkouts, qPrintable(QGuiApplication::platformName()),
        qEnvironmentVariableIsSet("QSG_RENDER_LOOP") ? qPrintable(qEnvironmentVariable("QSG_RENDER_LOOP")) : "default");
    std::printf("  the page loaded until both charts have their series: %.1f ms\n", untilShownMs);
    report("frames redrawn without a change", unchanged);
    report("first frames with the charts", first);
    report("frames repainting both charts", resized);
    std::vector<double> all = first;
    all.insert(all.end(), resized.begin(), resized.end());
    const double largest = all.empty() ? 0 : *std::max_element(all.begin(), all.end());
    std::printf("  largest frame %.2f ms: ratio %.3f of %.0f ms\n", largest, largest / kFrameMs, kFrameMs);
    // LIFTORA_CAPTURE_DIR: the page as drawn, with the read-out of a point in the middle.
    QObject::disconnect(wiggling);
    if (const QString captures = qEnvironmentVariable("LIFTORA_CAPTURE_DIR"); !captures.isEmpty()) {
        window->setProperty("wiggle", 0);
        // Until the series for this width is in: a new one clears the read-out.
        const QVariant before = window->findChild<QQuickItem *>(QStringLiteral("oneRepMaxChart"))->property("series");
        QElapsedTimer settle;
        settle.start();
        while (settle.elapsed() < 500)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        Q_UNUSED(before)
        for (const char *name : {"oneRepMaxChart", "volumeChart"})
            if (QQuickItem *chart = window->findChild<QQuickItem *>(QLatin1String(name)))
                chart->setProperty("hovered", chart->property("xs").toList().size() / 2);
        const qsizetype now = qsizetype(swaps.size());
        window->update();
        while (qsizetype(swaps.size()) < now + 3 && limit.elapsed() < 130000) {
            window->update();
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        }
        window->grabWindow().save(QDir(captures).filePath(QStringLiteral("progress-%1.png").arg(kWorkouts)));
        // And the last three months of it.
        QObject *state = window->findChild<QQuickItem *>(QStringLiteral("progressScreen"))
                             ->property("screenState")
                             .value<QObject *>();
        QMetaObject::invokeMethod(state, "chooseRange", Q_ARG(int, 0));
        settle.restart();
        while (settle.elapsed() < 500)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        for (const char *name : {"oneRepMaxChart", "volumeChart"})
            if (QQuickItem *chart = window->findChild<QQuickItem *>(QLatin1String(name)))
                chart->setProperty("hovered", chart->property("xs").toList().size() / 3);
        settle.restart();
        while (settle.elapsed() < 200) {
            window->update();
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        }
        window->grabWindow().save(QDir(captures).filePath(QStringLiteral("progress-%1-3months.png").arg(kWorkouts)));
    }
    return 0;
}
