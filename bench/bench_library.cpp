// The built-in exercise library: reading and indexing it (what the worker does once), a search
// per keystroke as the user types, and matching a tracker's names. A keystroke's search should
// take a small share of a 16 ms frame.
#include "catalogue/library/exercise_library.h"
#include "catalogue/library/library_name_matcher.h"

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
    state.counters["keystroke_us"] =
        benchmark::Counter(double(typed.size()), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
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

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
