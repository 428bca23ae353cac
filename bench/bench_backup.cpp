// The backup of a growing store, at each size a person reaches: N exercises, each with one
// configuration and four sets in the default phase, five tags on every tenth exercise, and W
// finished workouts of 25 sets. At each size: the export, the restore of that file into an empty
// store (every row added) and over the full store (every row compared, none written), each with
// its time and the process's peak resident memory above what it held before. The yardstick, in
// the same run, is SQLite's own copy of the same store into an empty file (what `sqlite3
// .restore` does): the figures are ratios to it. Nothing here asserts on time.
//
//   bench_backup                 1k/200, 10k/2k, 30k/5k and 100k/20k (exercises/workouts)
//   bench_backup 10000 2000      one size
#include "core/database/database.h"
#include "core/transfer/backup.h"
#include "catalogue_seed.h"
#include "store_run.h"
#include "workout_seed.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <fstream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace liftora;
using namespace liftora::db;

constexpr int kSetsPerExercise = 4;
constexpr int kWorkoutExercises = 5;
constexpr int kSetsPerWorkoutExercise = 5;

// The process's resident and peak resident memory, in MB (Linux).
double statusMb(const char *field)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    const std::string prefix = std::string(field) + ":";
    while (std::getline(status, line))
        if (line.rfind(prefix, 0) == 0)
            return std::atof(line.c_str() + prefix.size()) / 1024.0;
    return 0;
}
// Starts a new peak at the memory held now.
void resetPeak()
{
    std::ofstream clear("/proc/self/clear_refs");
    clear << "5";
}

struct Figure {
    double ms = 0;
    double peakAboveMb = 0; // peak resident memory during the work, above what was resident before
    QString error;
};

template <typename T>
QCoro::Task<void> settle(QCoro::Task<T> task, QString *error, bool *done)
{
    try {
        co_await std::move(task);
    } catch (const std::exception &e) {
        *error = QString::fromUtf8(e.what());
    }
    *done = true;
}

template <typename T>
Figure measure(QCoro::Task<T> task)
{
    Figure f;
    const double before = statusMb("VmRSS");
    resetPeak();
    QElapsedTimer timer;
    timer.start();
    bool done = false;
    auto runner = settle<T>(std::move(task), &f.error, &done);
    while (!done)
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    f.ms = double(timer.nsecsElapsed()) / 1e6;
    f.peakAboveMb = statusMb("VmHWM") - before;
    return f;
}

// SQLite's page-by-page copy of the store into an empty file, as `sqlite3 <new> ".restore <store>"`.
Figure sqliteCopy(const QString &from, const QString &to)
{
    Figure f;
    const double before = statusMb("VmRSS");
    resetPeak();
    QElapsedTimer timer;
    timer.start();
    sqlite3 *source = nullptr;
    sqlite3 *target = nullptr;
    sqlite3_open_v2(from.toUtf8().constData(), &source, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_open(to.toUtf8().constData(), &target);
    sqlite3_backup *copy = sqlite3_backup_init(target, "main", source, "main");
    if (!copy || sqlite3_backup_step(copy, -1) != SQLITE_DONE)
        f.error = QString::fromUtf8(sqlite3_errmsg(target));
    sqlite3_backup_finish(copy);
    sqlite3_close(target);
    sqlite3_close(source);
    f.ms = double(timer.nsecsElapsed()) / 1e6;
    f.peakAboveMb = statusMb("VmHWM") - before;
    return f;
}

void fill(AppDatabase *db, int exercises, int workouts)
{
    bench::run(bench::awaited(db->call<bool>([=](Connection &c) {
        c.keepingTransaction([&] {
            const bench::Catalogue catalogue =
                bench::insertCatalogue(c, exercises, kSetsPerExercise, 5, 5,
                                       QStringLiteral("Slow down, \"pause\" at the bottom.\nKeep the back straight."),
                                       QStringLiteral("RPE 8"));
            bench::insertWorkouts(c, catalogue.exerciseIds, workouts, kWorkoutExercises, kSetsPerWorkoutExercise);
        });
        return true;
    })));
}

void print(const char *what, const Figure &f, const Figure &yardstick)
{
    if (!f.error.isEmpty()) {
        std::printf("  %-26s failed: %s\n", what, qPrintable(f.error.left(160)));
        return;
    }
    std::printf("  %-26s %9.1f ms  ratio %6.2f  peak +%7.1f MB\n", what, f.ms, f.ms / yardstick.ms, f.peakAboveMb);
}

void runSize(int exercises, int workouts)
{
    QTemporaryDir dir;
    const QString storePath = dir.filePath(QStringLiteral("full.sqlite"));
    auto full = std::make_unique<AppDatabase>(storePath);
    QElapsedTimer seeding;
    seeding.start();
    fill(full.get(), exercises, workouts);
    const double seedMs = double(seeding.nsecsElapsed()) / 1e6;
    const QString file = dir.filePath(QStringLiteral("bench.liftora.json"));
    std::printf("%d exercises, %d workouts (resident %.1f MB)\n", exercises, workouts, statusMb("VmRSS"));

    const Figure exported = measure(transfer::exportBackup(full.get(), file, transfer::Overwrite::backupsOnly));
    // The store as SQLite sees it: the log copied back, so the copy reads one file.
    bench::run(bench::awaited(full->call<bool>([](Connection &c) {
        c.execute("PRAGMA wal_checkpoint(TRUNCATE)");
        return true;
    })));
    const Figure yardstick = sqliteCopy(storePath, dir.filePath(QStringLiteral("copy.sqlite")));
    std::printf("  store %.1f MB, backup %.1f MB; seeding the store row by row took %.1f ms\n",
                QFileInfo(storePath).size() / 1e6, QFileInfo(file).size() / 1e6, seedMs);
    std::printf("  %-26s %9.1f ms  ratio %6.2f  peak +%7.1f MB\n", "sqlite3 .restore (yardstick)", yardstick.ms, 1.0,
                yardstick.peakAboveMb);
    print("export", exported, yardstick);

    auto empty = std::make_unique<AppDatabase>(dir.filePath(QStringLiteral("empty.sqlite")));
    bench::run(bench::awaited(empty->call<bool>([](Connection &) { return true; })));
    const Figure intoEmpty = measure(transfer::restoreBackup(empty.get(), file));
    print("restore into an empty store", intoEmpty, yardstick);
    empty.reset();
    const Figure overFull = measure(transfer::restoreBackup(full.get(), file));
    print("restore over the full store", overFull, yardstick);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    std::vector<std::pair<int, int>> sizes = {{1000, 200}, {10000, 2000}, {30000, 5000}, {100000, 20000}};
    if (argc >= 3)
        sizes = {{std::atoi(argv[1]), std::atoi(argv[2])}};
    for (const auto &[exercises, workouts] : sizes)
        runSize(exercises, workouts);
    return 0;
}
