// The history as CSV, as the UI thread sees it: importing a file of 50,000 sets (2,500 workouts
// of 4 exercises × 5 sets, read, parsed and written in one transaction) against its 5 s budget,
// with a 5 ms timer running meanwhile whose largest gap is the UI thread's largest stall (budget
// 50 ms); a Strong export of 100,000 sets (its own layout: no units, W and Rest Timer rows, zeros)
// previewed and imported, each against its budget and the largest stall against one frame; and
// exporting 2,000 workouts of 25 sets. Reported as ratios; nothing asserts on time.
#include "core/transfer/history_csv_transfer.h"
#include "store_run.h"
#include "workout_seed.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <string>

namespace {

using namespace liftora;
using namespace liftora::db;
using bench::awaited;
using bench::run;

// 2,500 workouts × 4 exercises × 5 sets gives the 50,000 that the import benchmark checks as a
// literal, so a change here needs the same change there.
constexpr int kImportWorkouts = 2500;
constexpr int kExportWorkouts = 2000;

// The UI thread's largest pause between two ticks of a 5 ms timer while it lives.
class StallMeter {
public:
    StallMeter()
    {
        m_timer.setTimerType(Qt::PreciseTimer);
        m_timer.setInterval(5);
        // restart() returns the milliseconds since the previous tick and starts the next gap in
        // one step. An undisturbed gap therefore reads about 5, not 0: the figure is the whole
        // interval, not the delay beyond it.
        QObject::connect(&m_timer, &QTimer::timeout, [this] { m_largest = std::max(m_largest, m_clock.restart()); });
        m_clock.start();
        m_timer.start();
    }
    // Counts the gap still open as well. If the thread has been held since the last tick, no tick
    // has recorded that yet: with 7 ms stored and 40 ms since the last tick, this returns 40.
    qint64 largestMs() const { return std::max(m_largest, m_clock.elapsed()); }

private:
    QTimer m_timer;
    QElapsedTimer m_clock;
    qint64 m_largest = 0;
};

// Writes the 13-column file with one workout a day. Names repeat every seven workouts, so it is
// the date that tells workouts apart.
QString importFile(const QTemporaryDir &dir)
{
    const QString path = dir.filePath(QStringLiteral("history.csv"));
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    // The UTF-8 byte order mark stands in its own literal because a hex escape takes as many hex
    // digits as follow: joined to "Date", the last escape would swallow the "Da".
    QByteArray text("\xEF\xBB\xBF"
                    "Date,Workout Name,Duration,Exercise Name,Set Order,Weight,Weight Unit,Reps,"
                    "Distance,Distance Unit,Seconds,Notes,Workout Notes\r\n");
    const QDateTime start(QDate(2016, 1, 1), QTime(18, 0));
    const char *exercises[] = {"Bench Press (Barbell)", "Squat (Barbell)", "Pull Up", "Deadlift (Barbell)"};
    for (int w = 0; w < kImportWorkouts; ++w) {
        const QByteArray date = start.addDays(w).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")).toUtf8();
        for (int e = 0; e < 4; ++e)
            for (int s = 1; s <= 5; ++s) {
                // Pull-ups (e == 2) leave weight and unit blank; the others alternate kg and lbs
                // by workout. For w = 61, s = 2 the weight is 40 + 1 + 5 = 46 lbs and the reps are
                // 5 + 63 % 8 = 12. The four closing commas pass over distance, its unit and
                // seconds, up to the notes column.
                text += date + ",Workout " + QByteArray::number(w % 7) + ",1h 5m," + exercises[e] + ","
                        + QByteArray::number(s) + ","
                        + (e == 2 ? QByteArray() : QByteArray::number(40 + (w % 60) + s * 2.5))
                        + (e == 2 ? ",," : (w % 2 ? ",lbs," : ",kg,")) + QByteArray::number(5 + (w + s) % 8) + ",,,,";
                // The note on each fifth set holds a comma and a line break inside quotes, so one
                // record spans two lines and the reader cannot simply split on either.
                text += s == 5 ? "\"Last set, felt\r\nheavy\"" : "";
                text += ",\"Good session\"\r\n";
            }
    }
    file.write(text);
    return path;
}

void BM_ImportFiftyThousandSets(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString path = importFile(dir);
    // Reads the file once before the timed loop, so a mistake in the generated text ends the run
    // with its line and reason instead of showing up as an odd timing.
    try {
        const transfer::ParsedHistory parsed = transfer::readHistoryFile(path);
        if (!parsed.problems.isEmpty()) {
            std::fprintf(stderr, "line %d: %s\n", parsed.problems.first().line,
                         qPrintable(parsed.problems.first().reason));
            std::exit(1);
        }
    } catch (const Exception &e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.message()));
        std::exit(1);
    }
    qint64 largestStall = 0;
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // A new file name per round gives each iteration an empty store, so no import meets the
        // rows of an earlier one.
        auto db = std::make_unique<AppDatabase>(dir.filePath(QStringLiteral("store%1.sqlite").arg(round++)));
        run(db->countLocalWorkouts()); // opened and created before the clock runs
        state.ResumeTiming();
        // Made after the store is open, so creating the store does not count as a stall.
        StallMeter meter;
        auto parsed = run(transfer::readHistoryCsv(path));
        const auto preview = run(transfer::previewHistoryCsv(db.get(), parsed));
        const auto result =
            run(transfer::importHistoryCsv(db.get(), parsed, std::make_shared<transfer::ImportControl>()));
        transfer::releaseOnPool(parsed);
        // Read after the parsed rows are released, so what that costs this thread is included, and
        // before the store is closed, which is not.
        largestStall = std::max(largestStall, meter.largestMs());
        // Both the plan and the import must reach the full count; otherwise the process ends, and
        // a quick run over partly read data is not reported as a result.
        if (result.setsAdded != 50000 || preview.sets != 50000) {
            std::fprintf(stderr, "imported %d sets\n", result.setsAdded);
            std::exit(1);
        }
        state.PauseTiming();
        db.reset();
        state.ResumeTiming();
    }
    state.counters["largest_stall_ms"] = double(largestStall);
}
BENCHMARK(BM_ImportFiftyThousandSets)->Unit(benchmark::kMillisecond)->Iterations(3);

constexpr int kStrongWorkouts = 5000; // × 4 exercises × 5 sets = 100,000 sets
// One frame at 60 Hz, about 16.7 ms: the stall budget for the Strong import alone.
constexpr double kFrameMs = 1000.0 / 60;

QString strongFile(const QTemporaryDir &dir)
{
    const QString path = dir.filePath(QStringLiteral("strong.csv"));
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    QByteArray text("Date,Workout Name,Duration,Exercise Name,Set Order,Weight,Reps,Distance,Seconds,Notes,Workout "
                    "Notes,RPE\n");
    const QDateTime start(QDate(2012, 1, 1), QTime(7, 0));
    const char *exercises[] = {"Bench Press (Barbell)", "Squat (Barbell)", "Pull Up", "Running"};
    for (int w = 0; w < kStrongWorkouts; ++w) {
        // Start times shift in ten-minute steps over five workouts: w = 3 falls on 4 January 2012
        // at 07:30.
        const QByteArray head =
            start.addDays(w).addSecs((w % 5) * 600).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")).toUtf8()
            + ",Workout " + QByteArray::number(w % 7) + ",1h 2m,";
        for (int e = 0; e < 4; ++e)
            for (int s = 0; s < 5; ++s) {
                // The first of the five rows is marked W and the rest are numbered 1 to 4. The W
                // rows are part of the 100,000 sets expected below.
                const QByteArray order = s == 0 ? QByteArray("W") : QByteArray::number(s);
                // Running carries distance and seconds with zero weight and reps; the others carry
                // zeros the other way round. For w = 45, s = 4 a bench press has weight 95 + 40 +
                // 5 = 140, reps 5 + 49 % 6 = 6 and an RPE of 8.5.
                if (e == 3)
                    text += head + exercises[e] + "," + order + ",0,0," + QByteArray::number(1 + s) + ",300,,,\n";
                else
                    text += head + exercises[e] + "," + order + ","
                            + (e == 2 ? QByteArray("0") : QByteArray::number(95 + s * 10 + w % 40)) + ","
                            + QByteArray::number(5 + (w + s) % 6) + ",0,0,,\"Felt good\"," + (s == 4 ? "8.5" : "")
                            + "\n";
                // One rest row per exercise, with its 120 in the seconds column: 5,000 × 4 =
                // 20,000 rows, the number the preview must report as skipped.
                if (s == 1)
                    text += head + exercises[e] + ",Rest Timer,0,0,0,120,,,\n";
            }
    }
    file.write(text);
    return path;
}

// Preview (read and plan) and import of the Strong file, timed each on their own, and the UI
// thread's largest stall over both.
void BM_StrongHundredThousandSets(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString path = strongFile(dir);
    transfer::ImportOptions options;
    // The file has no unit columns, so the units come from here: pounds and kilometres. Preview
    // and import get the same options, so that the plan describes what is written.
    options.kilogramsPerWeightUnit = transfer::kKilogramsPerPound;
    options.metresPerDistanceUnit = 1000;
    double previewMs = 0, importMs = 0;
    qint64 largestStall = 0;
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto db = std::make_unique<AppDatabase>(dir.filePath(QStringLiteral("strong%1.sqlite").arg(round++)));
        run(db->countLocalWorkouts());
        state.ResumeTiming();
        StallMeter meter;
        QElapsedTimer clock;
        clock.start();
        auto parsed = run(transfer::readHistoryCsv(path));
        const auto preview = run(transfer::previewHistoryCsv(db.get(), parsed, options));
        // Covers reading the file as well as planning. restart() also zeroes the clock, so the
        // import's time begins where the preview's ends.
        previewMs += double(clock.restart());
        const auto result =
            run(transfer::importHistoryCsv(db.get(), parsed, std::make_shared<transfer::ImportControl>(), options));
        importMs += double(clock.elapsed());
        transfer::releaseOnPool(parsed);
        largestStall = std::max(largestStall, meter.largestMs());
        if (result.setsAdded != 100000 || preview.sets != 100000 || preview.restRowsSkipped != 20000) {
            std::fprintf(stderr, "previewed %d sets, imported %d\n", preview.sets, result.setsAdded);
            std::exit(1);
        }
        state.PauseTiming();
        db.reset();
        state.ResumeTiming();
    }
    // The sums run over all iterations, and these counters are plain values that the library does
    // not average, so the division is done here. BudgetReporter looks them up by these names.
    state.counters["preview_ms"] = previewMs / double(state.iterations());
    state.counters["import_ms"] = importMs / double(state.iterations());
    state.counters["largest_stall_ms"] = double(largestStall);
}
BENCHMARK(BM_StrongHundredThousandSets)->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_ExportTwoThousandWorkouts(benchmark::State &state)
{
    QTemporaryDir dir;
    auto db = std::make_unique<AppDatabase>(dir.filePath(QStringLiteral("liftora.sqlite")));
    run(awaited(db->call<bool>([](Connection &c) {
        // One transaction around the whole seeding spares a commit for each row.
        c.keepingTransaction([&] {
            QStringList ids;
            for (int e = 0; e < 5; ++e) {
                ExercisesCompanion exercise = companions::exercise(newId(), QStringLiteral("Exercise %1").arg(e));
                exercise.intensityUnit = QStringLiteral("weight");
                c.insert(exercise);
                ids << exercise.id.value();
            }
            bench::insertWorkouts(c, ids, kExportWorkouts, 5, 5);
        });
        return true;
    })));
    const QString path = dir.filePath(QStringLiteral("export.csv"));
    qint64 largestStall = 0;
    for (auto _ : state) {
        StallMeter meter;
        // The path is the same in each iteration, so from the second on the export meets the file
        // it wrote before; a mode that refused every existing file would fail there.
        const auto summary =
            run(transfer::exportHistoryCsv(db.get(), path, transfer::ExistingFile::keepUnlessEarlierExport));
        largestStall = std::max(largestStall, meter.largestMs());
        benchmark::DoNotOptimize(summary);
    }
    state.counters["largest_stall_ms"] = double(largestStall);
}
BENCHMARK(BM_ExportTwoThousandWorkouts)->Unit(benchmark::kMillisecond);

// The same timer with nothing else to do for a second: what the machine's own load costs.
void BM_IdleBaseline(benchmark::State &state)
{
    qint64 largestStall = 0;
    for (auto _ : state) {
        StallMeter meter;
        QElapsedTimer clock;
        clock.start();
        // WaitForMoreEvents sleeps until something arrives. The meter's own timer wakes it about
        // every 5 ms, which is what lets the loop look at the clock again and end.
        while (clock.elapsed() < 1000)
            QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
        largestStall = std::max(largestStall, meter.largestMs());
    }
    state.counters["largest_stall_ms"] = double(largestStall);
}
BENCHMARK(BM_IdleBaseline)->Unit(benchmark::kMillisecond)->Iterations(1);

// Each benchmark's mean against its budget, and the largest stall against 50 ms.
class BudgetReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run> &runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run &r : runs) {
            // The time comes in the unit each benchmark was registered with. The budgets are in
            // milliseconds, so a benchmark registered without kMillisecond would be compared
            // wrongly.
            const double ms = r.GetAdjustedRealTime();
            const std::string name = r.benchmark_name();
            // Benchmarks are told apart by words in their names, since the reported name can carry
            // a suffix such as the iteration count. A new one with none of these words gets the
            // 2,000 ms budget and the 50 ms stall limit.
            const bool strong = name.find("Strong") != std::string::npos;
            const double budget = name.find("Import") != std::string::npos || strong ? 5000.0 : 2000.0;
            if (strong) {
                // Twice the sets of the 50,000-set import: twice its budget for the import.
                const double preview = r.counters.at("preview_ms"), imported = r.counters.at("import_ms");
                std::printf("  %-40s %8.1f ms of %5.0f ms budget: ratio %.3f (preview)\n", name.c_str(), preview,
                            budget, preview / budget);
                std::printf("  %-40s %8.1f ms of %5.0f ms budget: ratio %.3f (import)\n", "", imported, 2 * budget,
                            imported / (2 * budget));
            } else if (name.find("Idle") == std::string::npos) {
                // The idle run lasts a second by design, so it has no time budget and prints its
                // stall line only.
                std::printf("  %-40s %8.1f ms of %5.0f ms budget: ratio %.3f\n", name.c_str(), ms, budget, ms / budget);
            }
            const auto stall = r.counters.find("largest_stall_ms");
            const double stallBudget = strong ? kFrameMs : 50.0;
            if (stall != r.counters.end())
                std::printf("  %-40s %8.1f ms of %5.1f ms budget: ratio %.3f (largest UI-thread stall)\n", "",
                            double(stall->second), stallBudget, double(stall->second) / stallBudget);
        }
    }
};

} // namespace

int main(int argc, char **argv)
{
    // The application object has to exist before any benchmark runs, because the meter's timer and
    // the event loop depend on it.
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    BudgetReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
