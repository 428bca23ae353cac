// The built-in exercise library: reading and indexing it (what the worker does once), a search
// per keystroke as the user types, matching a tracker's names, and adding 50 entries at once (one
// store call, as "Add 50 to my exercises" makes). A keystroke's search should take a small share
// of a 16 ms frame.
#include "catalogue/library/exercise_library.h"
#include "catalogue/library/library_name_matcher.h"
#include "core/database/database.h"
#include "store_run.h"

#include <QTemporaryDir>

#include <QCoreApplication>
#include <QFile>

#include <benchmark/benchmark.h>

using namespace liftora;
using namespace liftora::library;

namespace {

QByteArray shipped()
{
    QFile file(ExerciseLibrary::resourcePath());
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

void readAndIndex(benchmark::State &state)
{
    const QByteArray json = shipped();
    for (auto _ : state) {
        auto library = ExerciseLibrary::parse(json);
        LibraryNameMatcher matcher(library);
        benchmark::DoNotOptimize(matcher.match(QStringLiteral("Squat")));
    }
    state.counters["file_kB"] = double(json.size()) / 1024;
}
BENCHMARK(readAndIndex)->Unit(benchmark::kMillisecond);

// Every prefix of a typed text, as the search field delivers it.
void searchPerKeystroke(benchmark::State &state)
{
    const auto library = ExerciseLibrary::parse(shipped());
    const QString typed = QStringLiteral("développé couché haltères");
    const AppLocalizations fr(AppLocalizations::Language::Fr);
    for (auto _ : state)
        for (qsizetype n = 1; n <= typed.size(); ++n)
            benchmark::DoNotOptimize(library->search({typed.left(n), {}, {}}, fr));
    state.counters["keystroke_us"] = benchmark::Counter(
        double(typed.size()), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(searchPerKeystroke)->Unit(benchmark::kMillisecond);

void matchTrackerNames(benchmark::State &state)
{
    LibraryNameMatcher matcher(ExerciseLibrary::parse(shipped()));
    const QStringList names{QStringLiteral("Bench Press (Barbell)"), QStringLiteral("Flat Barbell Bench Press"),
                            QStringLiteral("Hammer Curl (Cable)"), QStringLiteral("Zottman Curl")};
    for (auto _ : state)
        for (const QString &name : names)
            benchmark::DoNotOptimize(matcher.match(name));
}
BENCHMARK(matchTrackerNames);

// 50 entries as new exercises, each with its configuration, into a store of one phase: the
// store's worker runs it while the window waits for nothing.
void addFifty(benchmark::State &state)
{
    const auto library = ExerciseLibrary::parse(shipped());
    QTemporaryDir dir;
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto store = std::make_unique<db::AppDatabase>(dir.filePath(QStringLiteral("s%1.sqlite").arg(round++)));
        bench::run(store->insertPhase(db::companions::phase({}, QStringLiteral("Standard"), std::nullopt, 0)));
        QList<db::ExercisesCompanion> records;
        for (qsizetype i = 0; i < 50; ++i) {
            const LibraryExercise &entry = library->exercises().at(i);
            db::ExercisesCompanion record;
            record.name = entry.name.en;
            record.type = code(entry.type);
            record.intensityUnit = code(entry.unit);
            record.libraryId = entry.id;
            records << record;
        }
        state.ResumeTiming();
        benchmark::DoNotOptimize(bench::run(store->insertExercisesWithConfigs(records)));
        state.PauseTiming();
        store.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(addFifty)->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
