// The backup of a large store: 10,000 exercises, each with one configuration and four sets in
// the default phase, five tags on every tenth exercise, and 2,000 finished workouts of 25 sets
// (about 110,000 rows). Timed as the user waits for them: the export (store read, text and
// file) against its 2 s budget, and the restore of that file into an empty store (every row
// added) and over the full store (every row compared, none written). Reported as ratios to the
// budget; nothing here asserts on time.
#include "core/database/database.h"
#include "core/transfer/backup.h"
#include "store_run.h"
#include "catalogue_seed.h"
#include "workout_seed.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdio>
#include <memory>
#include <string>

namespace {

using namespace liftora;
using namespace liftora::db;

constexpr int kExercises = 10000;
constexpr int kSetsPerExercise = 4;
constexpr int kWorkouts = 2000;
constexpr int kWorkoutExercises = 5;
constexpr int kSetsPerWorkoutExercise = 5;
constexpr double kExportBudgetMs = 2000;

using bench::awaited;
using bench::run;

void fill(AppDatabase *db)
{
    run(awaited(db->call<bool>([](Connection &c) {
        c.keepingTransaction([&] {
            const bench::Catalogue catalogue = bench::insertCatalogue(
                c, kExercises, kSetsPerExercise, 5, 5,
                QStringLiteral("Slow down, \"pause\" at the bottom.\nKeep the back straight."), QStringLiteral("RPE 8"));
            bench::insertWorkouts(c, catalogue.exerciseIds, kWorkouts, kWorkoutExercises, kSetsPerWorkoutExercise);
        });
        return true;
    })));
}

struct Fixture {
    QTemporaryDir dir;
    std::unique_ptr<AppDatabase> full;
    QString file;

    Fixture()
    {
        full = std::make_unique<AppDatabase>(dir.filePath(QStringLiteral("full.sqlite")));
        fill(full.get());
        file = dir.filePath(QStringLiteral("bench.liftora.json"));
        const transfer::BackupExport written =
            run(transfer::exportBackup(full.get(), file, transfer::Overwrite::backupsOnly));
        std::printf("store: %lld rows; backup: %.1f MB\n", static_cast<long long>(written.rows),
                    QFileInfo(file).size() / 1e6);
    }
};

Fixture &fixture()
{
    static Fixture f;
    return f;
}

void BM_ExportBackup(benchmark::State &state)
{
    Fixture &f = fixture();
    const QString target = f.dir.filePath(QStringLiteral("export.liftora.json"));
    for (auto _ : state)
        benchmark::DoNotOptimize(run(transfer::exportBackup(f.full.get(), target, transfer::Overwrite::backupsOnly)));
}
BENCHMARK(BM_ExportBackup)->Unit(benchmark::kMillisecond)->Iterations(3);

// Into an empty store: every row is checked and added in one transaction.
void BM_RestoreIntoEmptyStore(benchmark::State &state)
{
    Fixture &f = fixture();
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto db = std::make_unique<AppDatabase>(f.dir.filePath(QStringLiteral("empty-%1.sqlite").arg(round++)));
        state.ResumeTiming();
        benchmark::DoNotOptimize(run(transfer::restoreBackup(db.get(), f.file)));
        state.PauseTiming();
        db.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_RestoreIntoEmptyStore)->Unit(benchmark::kMillisecond)->Iterations(3);

// Over the store it came from: every row is found and kept.
void BM_RestoreOverFullStore(benchmark::State &state)
{
    Fixture &f = fixture();
    for (auto _ : state)
        benchmark::DoNotOptimize(run(transfer::restoreBackup(f.full.get(), f.file)));
}
BENCHMARK(BM_RestoreOverFullStore)->Unit(benchmark::kMillisecond)->Iterations(3);

// Each figure against the export's 2 s budget (the restore has none of its own; the same
// scale makes the figures comparable).
class BudgetReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run> &runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run &r : runs) {
            const double ms = r.GetAdjustedRealTime();
            std::printf("  %-32s %8.1f ms of %5.0f ms: ratio %.3f\n", r.benchmark_name().c_str(), ms, kExportBudgetMs,
                        ms / kExportBudgetMs);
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
