// The workout log on a store of 2,000 finished workouts of 25 sets each (5 exercises × 5 sets):
// opening the history (its first page) and computing one exercise's records and progress (from
// the store's per-workout figures, and for comparison from every set), as the UI thread sees
// them (request issued until the answer is back), against the 100 ms budget;
// and checking a set (the UI thread's own work, until the store answers) against one frame.
// The figures are reported as ratios to their budgets; nothing here asserts on time.
#include "core/database/database.h"
#include "store_run.h"
#include "workout_seed.h"
#include "core/database/workout_operations.h"
#include "features/workout/exercise_figures.h"
#include "features/workout/workout_logic.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <cstdio>
#include <optional>
#include <string>

namespace {

using namespace liftora;
using namespace liftora::db;

constexpr int kWorkouts = 2000;
constexpr int kExercises = 5;
constexpr int kSetsPerExercise = 5;

using bench::awaited;
using bench::run;

struct Fixture {
    QTemporaryDir dir;
    std::unique_ptr<AppDatabase> db;
    QStringList exerciseIds;
    QString openSetId;

    Fixture()
    {
        db = std::make_unique<AppDatabase>(dir.filePath(QStringLiteral("liftora.sqlite")));
        run(awaited(db->call<bool>([this](Connection &c) {
            c.keepingTransaction([&] {
                for (int e = 0; e < kExercises; ++e) {
                    ExercisesCompanion exercise = companions::exercise(newId(), QStringLiteral("Exercise %1").arg(e));
                    exercise.intensityUnit = QStringLiteral("weight");
                    c.insert(exercise);
                    exerciseIds << exercise.id.value();
                }
                bench::insertWorkouts(c, exerciseIds, kWorkouts, kExercises, kSetsPerExercise);
            });
            return true;
        })));
        // One running workout whose first set is checked and unchecked.
        const QString running = run(db->startWorkout(QStringLiteral("Now"), {exerciseIds.first()}, {}));
        openSetId = run(db->getWorkoutDetail(running, {}))->exercises.first().sets.first().id;
    }
};

Fixture &fixture()
{
    static Fixture f;
    return f;
}

void BM_HistoryFirstPage(benchmark::State &state)
{
    Fixture &f = fixture();
    for (auto _ : state)
        benchmark::DoNotOptimize(run(f.db->getWorkoutHistory(50, 0)));
}
BENCHMARK(BM_HistoryFirstPage)->Unit(benchmark::kMillisecond);

// Records and progress as the page computes them: one row per workout, grouped by the store.
void BM_RecordsAndProgressGrouped(benchmark::State &state)
{
    Fixture &f = fixture();
    Exercise exercise;
    exercise.type = QStringLiteral("reps");
    exercise.intensityUnit = QStringLiteral("weight");
    for (auto _ : state) {
        const QList<ExerciseSessionFigures> sessions =
            run(workout::loadExerciseFigures(f.db.get(), f.exerciseIds.first()));
        benchmark::DoNotOptimize(workout::records(exercise, sessions));
        benchmark::DoNotOptimize(workout::progress(exercise, sessions));
    }
}
BENCHMARK(BM_RecordsAndProgressGrouped)->Unit(benchmark::kMillisecond);

// The same from every completed set (10,000 rows), as it was computed before: the comparison.
void BM_RecordsAndProgressFromEverySet(benchmark::State &state)
{
    Fixture &f = fixture();
    Exercise exercise;
    exercise.type = QStringLiteral("reps");
    exercise.intensityUnit = QStringLiteral("weight");
    for (auto _ : state) {
        const QList<ExerciseSession> sessions = run(f.db->getExerciseSessions(f.exerciseIds.first()));
        benchmark::DoNotOptimize(workout::records(exercise, sessions));
        benchmark::DoNotOptimize(workout::progress(exercise, sessions));
    }
}
BENCHMARK(BM_RecordsAndProgressFromEverySet)->Unit(benchmark::kMillisecond);

// Checking a set: the UI thread issues the write and goes back to its loop; timed until the
// store's answer has arrived.
void BM_CheckSet(benchmark::State &state)
{
    Fixture &f = fixture();
    bool completed = false;
    for (auto _ : state) {
        completed = !completed;
        benchmark::DoNotOptimize(run(f.db->setWorkoutSetCompleted(f.openSetId, completed)));
    }
}
BENCHMARK(BM_CheckSet)->Unit(benchmark::kMillisecond);

// Prints each benchmark's mean against its budget, and the grouped records against the per-set
// reading of the same run.
class BudgetReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run> &runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run &r : runs) {
            const double ms = r.GetAdjustedRealTime(); // in the run's unit: milliseconds
            const std::string name = r.benchmark_name();
            const double budget = name.find("CheckSet") != std::string::npos ? 16.0 : 100.0;
            std::printf("  %-36s %8.2f ms of %5.0f ms budget: ratio %.3f\n", name.c_str(), ms, budget, ms / budget);
            if (name.find("Grouped") != std::string::npos)
                m_grouped = ms;
            if (name.find("FromEverySet") != std::string::npos)
                m_everySet = ms;
        }
    }
    void Finalize() override
    {
        ConsoleReporter::Finalize();
        if (m_grouped > 0 && m_everySet > 0)
            std::printf("  records and progress: grouped %.2f ms, from every set %.2f ms: %.3f of the time\n",
                        m_grouped, m_everySet, m_grouped / m_everySet);
    }

private:
    double m_grouped = 0;
    double m_everySet = 0;
};

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    BudgetReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
