// The exercise list with 10,000 exercises in a virtualised list view, offscreen. A store write
// re-delivers the whole list; the list model applies it as differences. The baseline is the
// same list view over a model that resets on every delivery (what a naive model does), in the
// same run. The summary gives the ratio differences/reset per kind of write and how many
// delegates exist; nothing here asserts on time.
#include "card_list_view.h"
#include "features/exercises/screens/exercise_list_model.h"

#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>

#include <cstdio>
#include <map>
#include <memory>

using namespace liftora;

namespace {

constexpr int kExercises = 10000;

// The naive baseline: every delivery resets the model, so the view drops every delegate and
// its scroll position.
class ResetModel : public QAbstractListModel {
public:
    int rowCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : int(m_rows.size()); }
    QVariant data(const QModelIndex &index, int role) const override
    {
        if (role == ExerciseListModel::NameRole)
            return m_rows.at(index.row()).name;
        if (role == ExerciseListModel::IdRole)
            return m_rows.at(index.row()).id;
        return {};
    }
    QHash<int, QByteArray> roleNames() const override
    {
        return {{ExerciseListModel::IdRole, "exerciseId"}, {ExerciseListModel::NameRole, "name"}};
    }
    void apply(const QList<db::Exercise> &rows)
    {
        beginResetModel();
        m_rows = rows;
        endResetModel();
    }

private:
    QList<db::Exercise> m_rows;
};

QList<db::Exercise> makeRows()
{
    QList<db::Exercise> rows;
    rows.reserve(kExercises);
    for (int i = 0; i < kExercises; ++i) {
        db::Exercise e;
        e.id = QStringLiteral("id-%1").arg(i, 5, 10, QLatin1Char('0'));
        e.name = QStringLiteral("Exercise %1").arg(i, 5, 10, QLatin1Char('0'));
        e.type = QStringLiteral("reps");
        rows << e;
    }
    return rows;
}

std::map<std::string, double> g_nsPerWrite;
std::map<std::string, int> g_delegates;
const QList<db::Exercise> *g_rows = nullptr;

// One write per iteration, alternating between two lists so every iteration changes something.
template <typename Model>
void runWrites(benchmark::State &state, const std::string &name,
               QList<db::Exercise> (*write)(const QList<db::Exercise> &))
{
    Model model;
    model.apply(*g_rows);
    bench::CardListView view(&model, 88.0 * kExercises / 2);
    const QList<db::Exercise> changed = write(*g_rows);
    bool flip = false;
    for (auto _ : state) {
        model.apply(flip ? *g_rows : changed);
        view.settle();
        flip = !flip;
    }
    g_delegates[name] = view.delegates();
    state.counters["delegates"] = view.delegates();
}

QList<db::Exercise> renameOne(const QList<db::Exercise> &rows)
{
    QList<db::Exercise> out = rows;
    out[kExercises / 2].name += QStringLiteral(" (edited)");
    return out;
}

QList<db::Exercise> insertOne(const QList<db::Exercise> &rows)
{
    QList<db::Exercise> out = rows;
    db::Exercise e;
    e.id = QStringLiteral("new");
    e.name = QStringLiteral("Exercise 05000a");
    out.insert(kExercises / 2 + 1, e);
    return out;
}

QList<db::Exercise> deleteOne(const QList<db::Exercise> &rows)
{
    QList<db::Exercise> out = rows;
    out.removeAt(kExercises / 2 + 2);
    return out;
}

QList<db::Exercise> moveOne(const QList<db::Exercise> &rows)
{
    // A rename that sorts the row to the top.
    QList<db::Exercise> out = rows;
    db::Exercise e = out.takeAt(kExercises / 2 + 3);
    e.name = QStringLiteral("Aaa");
    out.prepend(e);
    return out;
}

void registerKind(const char *kind, QList<db::Exercise> (*write)(const QList<db::Exercise> &))
{
    const std::string reset = std::string("reset/") + kind;
    const std::string diff = std::string("differences/") + kind;
    benchmark::RegisterBenchmark(reset.c_str(), [reset, write](benchmark::State &s) {
        runWrites<ResetModel>(s, reset, write);
    })->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(diff.c_str(), [diff, write](benchmark::State &s) {
        runWrites<ExerciseListModel>(s, diff, write);
    })->Unit(benchmark::kMillisecond);
}

class Collect : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run> &runs) override
    {
        for (const Run &run : runs)
            g_nsPerWrite[run.benchmark_name()] = run.GetAdjustedRealTime() * 1e6; // ms -> ns
        ConsoleReporter::ReportRuns(runs);
    }
};

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    QGuiApplication app(argc, argv);
    const QList<db::Exercise> rows = makeRows();
    g_rows = &rows;

    for (const char *kind : {"rename", "insert", "delete", "move"}) {
        static const std::map<std::string, QList<db::Exercise> (*)(const QList<db::Exercise> &)> writes{
            {"rename", renameOne}, {"insert", insertOne}, {"delete", deleteOne}, {"move", moveOne}};
        registerKind(kind, writes.at(kind));
    }
    Collect reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);

    std::printf("\n%d exercises, list scrolled to the middle; one write applied and one frame rendered.\n", kExercises);
    std::printf("%-10s %14s %14s %8s %12s\n", "write", "reset ms", "diff ms", "ratio", "delegates");
    for (const char *kind : {"rename", "insert", "delete", "move"}) {
        const double reset = g_nsPerWrite[std::string("reset/") + kind] / 1e6;
        const double diff = g_nsPerWrite[std::string("differences/") + kind] / 1e6;
        std::printf("%-10s %14.3f %14.3f %8.2f %12d\n", kind, reset, diff, reset > 0 ? diff / reset : 0.0,
                    g_delegates[std::string("differences/") + kind]);
    }
    benchmark::Shutdown();
    return 0;
}
