// A search typed into the Exercises list and cleared again, at growing catalogue sizes (1k, 10k,
// 30k, 100k exercises), in a real (offscreen) list view: each keystroke filters the catalogue,
// applies the result to the list's model and lays out and renders one frame. The yardstick, in
// the same run, is the same keystrokes in the Workout route's picker (its own model over the same
// filter). Reported per size: the mean and largest keystroke of each, their ratio, and the
// largest against one frame (16 ms). Then the answer to a misspelt name in an assistant action:
// its length and time against the whole catalogue's names joined (what it once was). Nothing here
// asserts on time.
//
//   bench_search            every size
//   bench_search 30000      one size
#include "card_list_view.h"
#include "catalogue/exercise_filter.h"
#include "catalogue/name_lookup.h"
#include "catalogue/exercise_picker.h"
#include "features/exercises/screens/exercise_list_model.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <vector>

using namespace liftora;

namespace {

constexpr double kFrameMs = 16;

// Names as a catalogue has them: a few words in many combinations, sorted, so that a search
// for a movement leaves rows scattered over the whole list ("Cable 1042 Curl").
QList<db::Exercise> makeRows(int count)
{
    static const char *const first[] = {"Barbell", "Dumbbell", "Cable", "Machine", "Kettlebell", "Band", "Smith"};
    static const char *const second[] = {"Squat", "Bench Press", "Row", "Curl", "Deadlift", "Lunge", "Fly", "Press"};
    QList<db::Exercise> rows;
    rows.reserve(count);
    for (int i = 0; i < count; ++i) {
        db::Exercise e;
        e.id = QStringLiteral("id-%1").arg(i, 6, 10, QLatin1Char('0'));
        e.name = QStringLiteral("%1 %2 %3")
                     .arg(QLatin1String(first[i % 7]))
                     .arg(i / 7)
                     .arg(QLatin1String(second[(i / 7) % 8]));
        e.type = QStringLiteral("reps");
        rows << e;
    }
    std::sort(rows.begin(), rows.end(), [](const db::Exercise &a, const db::Exercise &b) { return a.name < b.name; });
    return rows;
}

// Typing "curl" letter by letter, then deleting it again to the empty search.
QStringList keystrokes()
{
    const QString word = QStringLiteral("curl");
    QStringList out;
    for (qsizetype i = 1; i <= word.size(); ++i)
        out << word.left(i);
    for (qsizetype i = word.size() - 1; i >= 0; --i)
        out << word.left(i);
    return out;
}

struct Figures {
    double meanMs = 0;
    double largestMs = 0;
};

Figures type(const QList<db::Exercise> &rows, QAbstractItemModel *model,
             const std::function<void(const QList<db::Exercise> &)> &show)
{
    show(rows);
    bench::CardListView view(model);
    const QHash<QString, QSet<QString>> noTags;
    Figures f;
    const QStringList strokes = keystrokes();
    for (const QString &search : strokes) {
        QElapsedTimer timer;
        timer.start();
        show(workout::filterExercises(rows, noTags, search, {}));
        view.settle();
        const double ms = double(timer.nsecsElapsed()) / 1e6;
        f.meanMs += ms / double(strokes.size());
        f.largestMs = std::max(f.largestMs, ms);
    }
    return f;
}

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    std::vector<int> sizes = {1000, 10000, 30000, 100000};
    if (argc >= 2)
        sizes = {std::atoi(argv[1])};
    std::printf("%9s  %25s  %25s  %13s  %11s\n", "exercises", "Exercises list mean/max", "picker mean/max",
                "ratio mean/max", "max / frame");
    for (const int size : sizes) {
        const QList<db::Exercise> rows = makeRows(size);
        ExerciseListModel list;
        const Figures listed = type(rows, &list, [&](const QList<db::Exercise> &r) { list.apply(r); });
        ExercisePickerModel picker;
        const Figures picked = type(rows, &picker, [&](const QList<db::Exercise> &r) { picker.show(r, {}); });
        std::printf("%9d  %10.2f ms %10.2f ms  %10.2f ms %10.2f ms  %6.2f %6.2f  %11.2f\n", size, listed.meanMs,
                    listed.largestMs, picked.meanMs, picked.largestMs, listed.meanMs / picked.meanMs,
                    listed.largestMs / picked.largestMs, listed.largestMs / kFrameMs);
        std::fflush(stdout);
    }
    std::printf("\n%9s  %28s  %24s\n", "exercises", "a miss: closest names", "every name joined");
    for (const int size : sizes) {
        QStringList names;
        for (const db::Exercise &e : makeRows(size))
            names << e.name;
        QElapsedTimer timer;
        timer.start();
        const QString near = nearestNames(names, QStringLiteral("Cabel 1042 Crul"));
        const double nearMs = double(timer.nsecsElapsed()) / 1e6;
        timer.restart();
        const QString all = names.join(QStringLiteral(", "));
        const double allMs = double(timer.nsecsElapsed()) / 1e6;
        std::printf("%9d  %9lld chars %8.2f ms  %9lld chars %6.2f ms\n", size,
                    static_cast<long long>(near.toUtf8().size()), nearMs, static_cast<long long>(all.toUtf8().size()),
                    allMs);
    }
    return 0;
}
