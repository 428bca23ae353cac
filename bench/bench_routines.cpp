// The routines list on a store of 500 routines of 10 exercises each (from a catalogue of 50
// exercises with 3 planned working sets each): opening the list (its one store request, with
// counts and estimated lengths, and the texts of every card) and opening one routine in the
// editor, as the UI thread sees them (request issued until the answer is back and shaped),
// against the 100 ms budget. The figures are reported as ratios; nothing here asserts on time.
#include "core/database/database.h"
#include "store_run.h"
#include "core/database/routine_operations.h"
#include "catalogue/routine_logic.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QTemporaryDir>
#include <QVariantMap>

#include <cstdio>
#include <optional>
#include <string>

namespace {

using namespace liftora;
using namespace liftora::db;

constexpr int kRoutines = 500;
constexpr int kExercisesPerRoutine = 10;
constexpr int kCatalogue = 50;

using bench::awaited;
using bench::run;

struct Fixture {
    QTemporaryDir dir;
    std::unique_ptr<AppDatabase> db;
    QString phaseId;
    QString someRoutine;

    Fixture()
    {
        db = std::make_unique<AppDatabase>(dir.filePath(QStringLiteral("liftora.sqlite")));
        run(awaited(db->call<bool>([this](Connection &c) {
            c.keepingTransaction([&] {
                phaseId = newId();
                c.insert(companions::phase(phaseId, QStringLiteral("Standard"), std::nullopt, 0));
                QStringList exercises;
                for (int e = 0; e < kCatalogue; ++e) {
                    const QString id = newId();
                    c.insert(companions::exercise(id, QStringLiteral("Exercise %1").arg(e)));
                    exercises << id;
                    const QString config = newId();
                    c.insert(companions::phaseConfig(config, id, phaseId));
                    for (int s = 1; s <= 3; ++s)
                        c.insert(companions::phaseSet(newId(), config, s, QStringLiteral("working"), 10));
                }
                for (int r = 0; r < kRoutines; ++r) {
                    WorkoutPlansCompanion plan;
                    plan.id = newId();
                    plan.name = QStringLiteral("Routine %1").arg(r, 3, 10, QLatin1Char('0'));
                    plan.description = QStringLiteral("Day %1").arg(r % 7);
                    c.insert(plan);
                    if (r == kRoutines / 2)
                        someRoutine = plan.id.value();
                    for (int i = 0; i < kExercisesPerRoutine; ++i) {
                        WorkoutPlanExercisesCompanion row;
                        row.id = newId();
                        row.workoutPlanId = plan.id.value();
                        row.exerciseId = exercises[(r + i * 5) % kCatalogue];
                        row.orderIndex = i;
                        if (i % 2 == 0) {
                            row.targetSets = 4;
                            row.targetReps = 8;
                            row.restSeconds = 120;
                        }
                        c.insert(row);
                    }
                }
            });
            return true;
        })));
    }
};

Fixture &fixture()
{
    static Fixture f;
    return f;
}

// The list as the Routines route opens it: the summaries and every card's texts.
void BM_RoutinesListOpens(benchmark::State &state)
{
    Fixture &f = fixture();
    const AppLocalizations l10n;
    for (auto _ : state) {
        const QList<RoutineSummary> list = run(f.db->getRoutineSummaries(f.phaseId));
        QVariantList cards;
        cards.reserve(list.size());
        for (const RoutineSummary &s : list)
            cards << QVariantMap{{QStringLiteral("id"), s.plan.id},
                                 {QStringLiteral("name"), s.plan.name},
                                 {QStringLiteral("description"), s.plan.description.value_or(QString())},
                                 {QStringLiteral("exercises"), routines::exerciseCountText(s.exerciseCount, l10n)},
                                 {QStringLiteral("duration"), routines::durationText(s.estimatedSeconds, l10n)}};
        if (cards.size() != kRoutines)
            std::exit(1);
        benchmark::DoNotOptimize(cards);
    }
}
BENCHMARK(BM_RoutinesListOpens)->Unit(benchmark::kMillisecond);

void BM_RoutineEditorOpens(benchmark::State &state)
{
    Fixture &f = fixture();
    for (auto _ : state)
        benchmark::DoNotOptimize(run(f.db->getRoutineDetail(f.someRoutine, f.phaseId)));
}
BENCHMARK(BM_RoutineEditorOpens)->Unit(benchmark::kMillisecond);

// Prints each benchmark's mean against its budget.
class BudgetReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run> &runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run &r : runs) {
            const double ms = r.GetAdjustedRealTime();
            const double budget = 100.0;
            std::printf("  %-32s %8.2f ms of %5.0f ms budget: ratio %.3f\n", r.benchmark_name().c_str(), ms, budget,
                        ms / budget);
        }
    }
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
