// The store's operations on a large store file, each paired with the same SQL run directly
// through the SQLite C API on the same file in the same run. The summary at the end gives the
// ratio store/direct per pair; nothing here asserts on time.
//
// Store calls are timed as the UI thread sees them: from issuing the request until the answer
// has reached the (idle) event loop again.
#include "core/database/database.h"
#include "core/database/schema.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTimer>
#include <QUuid>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace liftora::db;

// The build writes 10,000 exercises, 3 phases, 30,000 configurations and 150,015 sets: 29,999
// configurations with 5 sets and one with 20. The count also takes part in the naming in
// buildStore, where the names are distinct only while 7919 and this number share no factor.
constexpr int kExercises = 10000;
// Tied to phaseNames in buildStore: a larger value without a further name there would leave a null
// pointer to be bound as text. It is also the first free order_index for benchmark phases.
constexpr int kPhases = 3;
constexpr int kSetsPerConfig = 5;
constexpr int kReorderSets = 20;
constexpr int kUiTickMs = 5;

// Ends the process with exit code 1, so callers need no path for a failed call. std::exit does not
// unwind the stack, so objects that live in main are not destroyed on this way out.
[[noreturn]] void die(const std::string &what)
{
    std::fprintf(stderr, "bench_store: %s\n", what.c_str());
    std::exit(1);
}

// ---- driving the store's coroutines ----

template <typename T>
QCoro::Task<void> settle(QCoro::Task<T> task, std::optional<T> *out, std::string *error, bool *done)
{
    // Exceptions end here and become text, because the code that waits sits in a plain function
    // and sees only the flags. `done` is set after success and failure alike; otherwise idleUntil
    // would wait forever on a failed task.
    try {
        // Building the value inside the optional lets T be a type without a default constructor.
        out->emplace(co_await std::move(task));
    } catch (const std::exception &e) {
        *error = e.what();
    } catch (...) {
        *error = "unknown error";
    }
    *done = true;
}

// The void twin of settle: co_await yields no value here, so there is nothing to put into an
// optional and only the error text and the flag are passed back.
QCoro::Task<void> settleVoid(QCoro::Task<void> task, std::string *error, bool *done)
{
    try {
        co_await std::move(task);
    } catch (const std::exception &e) {
        *error = e.what();
    } catch (...) {
        *error = "unknown error";
    }
    *done = true;
}

// Idles in the event loop, as the UI thread does, until `done` holds.
template <typename Condition>
void idleUntil(Condition done)
{
    // The condition is tested before the first wait, so a task that finished at once does not
    // block. WaitForMoreEvents sleeps instead of spinning, so whatever makes the condition true
    // has to arrive as an event on this thread.
    while (!done())
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
}

// Turns a task into a blocking call for benchmark code: settle awaits it and writes into the
// locals below, the event loop turns until the flag is set, and a caught error ends the program.
// The wait therefore includes the way back through the loop.
template <typename T>
T run(QCoro::Task<T> task)
{
    std::optional<T> out;
    std::string error;
    bool done = false;
    // The runner writes through pointers to this function's locals, so the function must not
    // return before `done` is set. Keeping the task in a variable holds it for the whole wait.
    auto runner = settle<T>(std::move(task), &out, &error, &done);
    idleUntil([&] { return done; });
    if (!error.empty())
        die(error);
    return std::move(*out);
}

void run(QCoro::Task<void> task)
{
    std::string error;
    bool done = false;
    auto runner = settleVoid(std::move(task), &error, &done);
    idleUntil([&] { return done; });
    if (!error.empty())
        die(error);
}

// ---- the direct side: plain SQLite C API ----

void check(sqlite3 *db, int rc, const std::string &what)
{
    // SQLITE_OK comes from preparing, SQLITE_ROW and SQLITE_DONE from stepping. Accepting all
    // three lets one check serve both kinds of call.
    if (rc != SQLITE_OK && rc != SQLITE_ROW && rc != SQLITE_DONE)
        die(what + ": " + sqlite3_errmsg(db));
}

void exec(sqlite3 *db, const std::string &sql)
{
    char *error = nullptr;
    if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
        // SQLite allocated this message, so the text is copied first and the buffer freed before
        // die, which does not return.
        const std::string message = error ? error : "unknown error";
        sqlite3_free(error);
        die(sql + ": " + message);
    }
}

// The caller owns the returned statement and has to finalize it. A syntax error or an unknown
// column ends the program here, with the SQL in the message.
sqlite3_stmt *prepare(sqlite3 *db, const std::string &sql)
{
    sqlite3_stmt *stmt = nullptr;
    check(db, sqlite3_prepare_v2(db, sql.c_str(), int(sql.size()), &stmt, nullptr), sql);
    return stmt;
}

// SQLITE_TRANSIENT makes SQLite take its own copy, which is what allows temporaries such as the
// result of newUuid() to be bound. Parameter indexes start at 1, while column indexes start at 0.
void bindText(sqlite3_stmt *stmt, int index, const std::string &value)
{
    sqlite3_bind_text(stmt, index, value.data(), int(value.size()), SQLITE_TRANSIENT);
}

// For statements that return no rows. The reset makes the statement ready for its next use but
// keeps its bindings, so a loop that reuses it has to bind again each parameter whose value
// changes.
void stepDone(sqlite3 *db, sqlite3_stmt *stmt)
{
    check(db, sqlite3_step(stmt), sqlite3_sql(stmt));
    sqlite3_reset(stmt);
}

// Touches every column of the current row, as any reader must, and builds nothing.
std::int64_t touchRow(sqlite3_stmt *stmt)
{
    // The sum means nothing in itself. It gives the reads a result that callers can hand to
    // DoNotOptimize, so the compiler cannot drop the work.
    std::int64_t sum = 0;
    const int columns = sqlite3_column_count(stmt);
    for (int i = 0; i < columns; ++i) {
        switch (sqlite3_column_type(stmt, i)) {
        case SQLITE_TEXT:
            // Asking for the text first settles its UTF-8 form, and the byte count on the next
            // line then refers to that form.
            sqlite3_column_text(stmt, i);
            sum += sqlite3_column_bytes(stmt, i);
            break;
        case SQLITE_INTEGER:
            sum += sqlite3_column_int64(stmt, i);
            break;
        case SQLITE_FLOAT:
            sum += std::int64_t(sqlite3_column_double(stmt, i));
            break;
        default:
            break;
        }
    }
    return sum;
}

// Reads a bound statement to its end. The loop also stops on an error, so the last code is checked
// afterwards: SQLITE_DONE passes, a busy or failed read ends the program. The statement is not
// reset; the callers finalize it.
std::int64_t drain(sqlite3 *db, sqlite3_stmt *stmt)
{
    std::int64_t sum = 0;
    int rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW)
        sum += touchRow(stmt);
    check(db, rc, sqlite3_sql(stmt));
    return sum;
}

std::string columnText(sqlite3_stmt *stmt, int i)
{
    // The pointer belongs to the statement and is valid only until the next step, reset or
    // finalize, hence the copy. A NULL column becomes an empty string.
    const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(stmt, i));
    return text ? std::string(text, size_t(sqlite3_column_bytes(stmt, i))) : std::string();
}

std::string newUuid()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces).toStdString();
}

// The statements the store issues for each operation, spelt out.
const std::string kExerciseColumns =
    R"("id", "name", "description", "type", "intensity_unit", "image_path", "is_image_synced", )"
    R"("created_at", "updated_at", "is_synced", "is_deleted")";
const std::string kPhaseColumns =
    R"("id", "name", "color", "order_index", "created_at", "updated_at", "is_synced", "is_deleted")";
// "id" stands first here as in the exercise and phase lists, because directCreatePhaseConfigs
// takes the id from column 0 of each of those reads.
const std::string kConfigColumns =
    R"("id", "exercise_id", "phase_id", "created_at", "updated_at", "is_synced", "is_deleted")";
// The order matters: "set_number" to "notes" are columns 2 to 8, in the same sequence as
// parameters 3 to 9 of kInsertSetSql. directCreatePhaseConfigs copies them by position, so moving
// a column in one list alone would put values into the wrong fields.
const std::string kSetColumns =
    R"("id", "exercise_phase_config_id", "set_number", "set_type", "target_reps", "target_seconds", )"
    R"("target_distance", "intensity", "notes", "created_at", "updated_at", "is_synced", "is_deleted")";

const std::string kAllExercisesSql =
    "SELECT " + kExerciseColumns + R"( FROM "exercises" WHERE "is_deleted" = 0 ORDER BY "name" ASC)";
const std::string kAllPhasesSql =
    "SELECT " + kPhaseColumns + R"( FROM "phases" WHERE "is_deleted" = 0 ORDER BY "order_index" ASC)";
const std::string kPhaseConfigSql =
    "SELECT " + kConfigColumns
    + R"( FROM "exercise_phase_configs" WHERE "exercise_id" = ? AND "phase_id" = ? AND "is_deleted" = 0)";
const std::string kSetsSql =
    "SELECT " + kSetColumns
    + R"( FROM "exercise_phase_sets" WHERE "exercise_phase_config_id" = ? AND "is_deleted" = 0 )"
      R"(ORDER BY "set_number" ASC)";
// Columns that are not named, among them the timestamps and the two flags, take the defaults of
// the table. The reads above filter on "is_deleted" = 0, so they find these rows only with that
// default.
const std::string kInsertExerciseSql =
    R"(INSERT INTO "exercises" ("id", "name", "type", "intensity_unit") VALUES (?, ?, ?, ?))";
const std::string kInsertPhaseSql =
    R"(INSERT INTO "phases" ("id", "name", "color", "order_index") VALUES (?, ?, ?, ?))";
const std::string kInsertConfigSql =
    R"(INSERT INTO "exercise_phase_configs" ("id", "exercise_id", "phase_id") VALUES (?, ?, ?))";
const std::string kInsertSetSql =
    R"(INSERT INTO "exercise_phase_sets" ("id", "exercise_phase_config_id", "set_number", "set_type", )"
    R"("target_reps", "target_seconds", "target_distance", "intensity", "notes") )"
    R"(VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?))";
// Parameters in order: new number, time, sync flag, id. directReorder binds them by these
// positions.
const std::string kReorderSql =
    R"(UPDATE "exercise_phase_sets" SET "set_number" = ?, "updated_at" = ?, "is_synced" = ? WHERE "id" = ?)";

// Marks the rows added by the re-delivery benchmarks so that removeBenchInserts can find them. It
// must not match a name of the form "Exercise 05000", or that clean-up would delete fixture rows.
const char *const kBenchInsertName = "Bench insert";

// ---- the store file ----

struct Fixture {
    // Declared first and so destroyed last: the folder is removed only after the members below it
    // are gone.
    QTemporaryDir dir;
    std::string path;
    std::unique_ptr<AppDatabase> store;
    // A raw handle that the Fixture's destructor does not close; main closes it after the
    // benchmarks.
    sqlite3 *direct = nullptr;

    std::string exerciseId; // an exercise in the middle of the list
    std::string phaseId; // "Standard"
    std::string configId; // that exercise's "Standard" configuration
    // The 20 sets of one configuration kept for reordering. It is not configId's configuration, so
    // the check for exactly five sets in storeSets is unaffected.
    std::vector<std::string> reorderSetIds;
    // The same ids as Qt strings, converted once during the build so that no conversion falls into
    // a timed call.
    QString qExerciseId, qPhaseId, qConfigId;
    // Phases from the build use 0 to 2. Benchmark phases count up from 3 and so sort after
    // "Standard", which keeps it the first phase and thereby the source that
    // directCreatePhaseConfigs copies from.
    qint64 nextPhaseOrder = kPhases;
};

// Benchmark functions receive only their State, so they reach the fixture through this pointer. It
// refers to a local of main and is set there before the benchmarks run.
Fixture *g = nullptr;

sqlite3 *openDirect(const std::string &path)
{
    sqlite3 *db = nullptr;
    // Without SQLITE_OPEN_CREATE a wrong path fails here instead of yielding a new, empty
    // database.
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
        die("cannot open " + path);
    // The store has its own connection to the same file, so a lock held by it is waited for, up to
    // 5 seconds, before SQLite reports busy.
    sqlite3_busy_timeout(db, 5000);
    // The store's connection runs with these (its log, page cache and checkpoints): the baseline
    // must neither pay for a stricter mode nor for a smaller cache.
    exec(db, "PRAGMA journal_mode=WAL");
    for (const char *pragma : storePragmas())
        exec(db, pragma);
    return db;
}

// Fills the file through the C API in one transaction; left to commit one by one, the 190,018
// inserts would each be a transaction of their own. The ids needed later are noted along the way.
void buildStore(Fixture &f)
{
    // The store creates the tables and indexes itself on its first statement.
    {
        // Any first statement would do, and the result is dropped. The block ends this AppDatabase
        // before the direct connection opens the file.
        AppDatabase schema(QString::fromStdString(f.path));
        run(schema.getAllPhases());
    }
    sqlite3 *db = openDirect(f.path);
    exec(db, "BEGIN");
    sqlite3_stmt *insPhase = prepare(db, kInsertPhaseSql);
    sqlite3_stmt *insExercise = prepare(db, kInsertExerciseSql);
    sqlite3_stmt *insConfig = prepare(db, kInsertConfigSql);
    sqlite3_stmt *insSet = prepare(db, kInsertSetSql);

    const char *const phaseNames[kPhases] = {"Standard", "Kraft", "Deload"};
    std::string phaseIds[kPhases];
    for (int p = 0; p < kPhases; ++p) {
        phaseIds[p] = newUuid();
        bindText(insPhase, 1, phaseIds[p]);
        bindText(insPhase, 2, phaseNames[p]);
        // The value is above the largest signed 32-bit number, so it is bound as 64 bits and stays
        // positive.
        sqlite3_bind_int64(insPhase, 3, 0xFF00D9FF);
        sqlite3_bind_int64(insPhase, 4, p);
        stepDone(db, insPhase);
    }
    f.phaseId = phaseIds[0];

    for (int i = 0; i < kExercises; ++i) {
        const std::string exerciseId = newUuid();
        // 7919 is prime to 10000: names come in an order unrelated to insertion.
        char name[32];
        // The first names are 00000, 07919 and 05838 (2 * 7919 = 15838, modulo 10000). For i =
        // 5000 the result is 5000 again, so the exercise picked below is in the middle both by
        // insertion and by name. The largest product, about 79 million, fits an int.
        std::snprintf(name, sizeof name, "Exercise %05d", (i * 7919) % kExercises);
        bindText(insExercise, 1, exerciseId);
        bindText(insExercise, 2, name);
        bindText(insExercise, 3, "reps");
        bindText(insExercise, 4, "none");
        stepDone(db, insExercise);
        for (int p = 0; p < kPhases; ++p) {
            const std::string configId = newUuid();
            bindText(insConfig, 1, configId);
            bindText(insConfig, 2, exerciseId);
            bindText(insConfig, 3, phaseIds[p]);
            stepDone(db, insConfig);
            // The long configuration sits in the second phase on purpose: "Standard", the source
            // for new phases, keeps 5 sets for each exercise, so one copy for a new phase is
            // 10,000 configurations and 50,000 sets.
            const bool reorderConfig = i == 0 && p == 1;
            const int sets = reorderConfig ? kReorderSets : kSetsPerConfig;
            for (int s = 1; s <= sets; ++s) {
                const std::string setId = newUuid();
                if (reorderConfig)
                    f.reorderSetIds.push_back(setId);
                bindText(insSet, 1, setId);
                bindText(insSet, 2, configId);
                sqlite3_bind_int64(insSet, 3, s);
                bindText(insSet, 4, s == sets ? "rest" : "working");
                sqlite3_bind_int64(insSet, 5, 8 + s);
                sqlite3_bind_null(insSet, 6);
                sqlite3_bind_null(insSet, 7);
                sqlite3_bind_double(insSet, 8, 50.0 + s);
                sqlite3_bind_null(insSet, 9);
                stepDone(db, insSet);
            }
            if (i == kExercises / 2 && p == 0) {
                f.exerciseId = exerciseId;
                f.configId = configId;
            }
        }
    }
    // sqlite3_close refuses to close a connection that still has unfinalized statements.
    for (sqlite3_stmt *stmt : {insPhase, insExercise, insConfig, insSet})
        sqlite3_finalize(stmt);
    exec(db, "COMMIT");
    // Moves the whole log into the database file and cuts the log to zero length, so the
    // benchmarks do not start by reading through, or checkpointing, what the build wrote.
    exec(db, "PRAGMA wal_checkpoint(TRUNCATE)");
    sqlite3_close(db);

    f.qExerciseId = QString::fromStdString(f.exerciseId);
    f.qPhaseId = QString::fromStdString(f.phaseId);
    f.qConfigId = QString::fromStdString(f.configId);
}

// Removes a benchmark phase with its configurations and sets, outside any timing.
void removePhaseRows(const std::string &phaseId)
{
    sqlite3 *db = g->direct;
    exec(db, "BEGIN IMMEDIATE");
    // The order is needed: the sets are found through their configurations, so deleting the
    // configurations first would leave the sets behind. The phase goes last.
    for (const char *sql :
         {R"(DELETE FROM "exercise_phase_sets" WHERE "exercise_phase_config_id" IN )"
          R"((SELECT "id" FROM "exercise_phase_configs" WHERE "phase_id" = ?))",
          R"(DELETE FROM "exercise_phase_configs" WHERE "phase_id" = ?)", R"(DELETE FROM "phases" WHERE "id" = ?)"}) {
        sqlite3_stmt *stmt = prepare(db, sql);
        bindText(stmt, 1, phaseId);
        stepDone(db, stmt);
        sqlite3_finalize(stmt);
    }
    exec(db, "COMMIT");
    // Each removal covers about 60,000 rows. Emptying the log here keeps that work out of the next
    // timed iteration.
    exec(db, "PRAGMA wal_checkpoint(TRUNCATE)");
}

void removeBenchInserts()
{
    // The name is pasted into the SQL, which works because the constant contains no quote.
    exec(g->direct, std::string(R"(DELETE FROM "exercises" WHERE "name" = ')") + kBenchInsertName + "'");
}

// ---- results ----

struct Pair {
    // Also the key into the two result maps. It has to equal the string given to record() letter
    // for letter, or printSummary skips the pair.
    const char *operation;
    double target; // store/direct ratio to stay within
};

const Pair kPairs[] = {
    {"getAllExercises", 1.5}, {"watchAllExercises re-delivery", 1.5}, {"getSetsForPhaseConfig", 1.5},
    {"getPhaseConfig", 1.5},  {"reorderPhaseSets (20 sets)", 2.0},    {"createPhaseConfigsForPhase", 2.0},
};

std::map<std::string, double> g_storeMean; // seconds per operation, last reported run
std::map<std::string, double> g_directMean;
double g_maxUiGapMs = 0;

// Measures iterations for benchmarks registered with manual time and keeps their sum, from which
// record() forms the mean. Use it either as start and stop around the work, or through add when
// the end was taken elsewhere.
class IterationClock {
public:
    void start() { m_timer.start(); }
    // Ends one timed iteration and hands its time to the framework.
    void stop(benchmark::State &state)
    {
        const double seconds = double(m_timer.nsecsElapsed()) / 1e9;
        state.SetIterationTime(seconds);
        m_total += seconds;
    }
    void add(benchmark::State &state, double seconds)
    {
        state.SetIterationTime(seconds);
        m_total += seconds;
    }
    double total() const { return m_total; }

private:
    QElapsedTimer m_timer;
    double m_total = 0;
};

// Stores the mean under the operation's name. The framework may call a benchmark function several
// times while it looks for an iteration count; each call overwrites the one before, so the last
// stands.
void record(benchmark::State &state, const char *operation, bool store, const IterationClock &clock)
{
    if (state.iterations() == 0)
        return;
    const double mean = clock.total() / double(state.iterations());
    (store ? g_storeMean : g_directMean)[operation] = mean;
    if (store) {
        // The baseline is registered before its store counterpart, so its mean is normally there.
        // When a filter leaves the baseline out, the counter is omitted.
        const auto direct = g_directMean.find(operation);
        if (direct != g_directMean.end() && direct->second > 0)
            state.counters["vs_direct"] = mean / direct->second;
    }
}

// ---- getAllExercises ----

void directAllExercises(benchmark::State &state)
{
    IterationClock clock;
    for (auto _ : state) {
        clock.start();
        // Preparing and finalizing are inside the timed part, so the baseline includes compiling
        // the statement in each iteration.
        sqlite3_stmt *stmt = prepare(g->direct, kAllExercisesSql);
        benchmark::DoNotOptimize(drain(g->direct, stmt));
        sqlite3_finalize(stmt);
        clock.stop(state);
    }
    record(state, "getAllExercises", false, clock);
}

void storeAllExercises(benchmark::State &state)
{
    IterationClock clock;
    for (auto _ : state) {
        clock.start();
        const QList<Exercise> rows = run(g->store->getAllExercises());
        clock.stop(state);
        // Checked after the clock has stopped, so the check costs the measurement nothing.
        if (rows.size() < kExercises)
            die("getAllExercises returned too few rows");
    }
    record(state, "getAllExercises", true, clock);
}

// ---- watchAllExercises: from an insert to the re-delivered list ----

void directWatchRedelivery(benchmark::State &state)
{
    IterationClock clock;
    for (auto _ : state) {
        clock.start();
        sqlite3_stmt *insert = prepare(g->direct, kInsertExerciseSql);
        bindText(insert, 1, newUuid());
        bindText(insert, 2, kBenchInsertName);
        bindText(insert, 3, "reps");
        bindText(insert, 4, "none");
        // No transaction is open, so the insert commits by itself before the list is read. The
        // measured time is one commit plus one full read.
        stepDone(g->direct, insert);
        sqlite3_finalize(insert);
        sqlite3_stmt *list = prepare(g->direct, kAllExercisesSql);
        benchmark::DoNotOptimize(drain(g->direct, list));
        sqlite3_finalize(list);
        clock.stop(state);
    }
    // The inserted rows stay during the loop, so the list grows by one row per iteration. Removing
    // them brings the next benchmark back to 10,000 exercises.
    removeBenchInserts();
    record(state, "watchAllExercises re-delivery", false, clock);
}

void storeWatchRedelivery(benchmark::State &state)
{
    auto watch = g->store->watchAllExercises();
    // The first delivery is the initial list. Waiting for it before connecting keeps it from being
    // taken for the answer to an insert.
    idleUntil([&] { return watch->deliveries() >= 1; });

    QElapsedTimer sinceInsert;
    qint64 deliveredAtNs = -1;
    QObject::connect(watch.get(), &WatchBase::updated, [&] { deliveredAtNs = sinceInsert.nsecsElapsed(); });

    IterationClock clock;
    for (auto _ : state) {
        // -1 means not delivered yet. It is set before the insert is issued, or the time of the
        // previous iteration would satisfy the wait at once.
        deliveredAtNs = -1;
        std::optional<QString> id;
        std::string error;
        bool inserted = false;
        sinceInsert.start();
        auto runner =
            settle<QString>(g->store->insertExercise(companions::exercise({}, QString::fromLatin1(kBenchInsertName))),
                            &id, &error, &inserted);
        // The insert's own answer and the new list may arrive in either order. Waiting for both
        // also keeps the locals that settle writes to alive until it has finished.
        idleUntil([&] { return inserted && deliveredAtNs >= 0; });
        if (!error.empty())
            die(error);
        // Only the time up to the delivery counts. If the list arrives after 12 ms and the
        // insert's answer after 13 ms, 12 ms are recorded.
        clock.add(state, double(deliveredAtNs) / 1e9);
    }
    watch.reset();
    removeBenchInserts();
    record(state, "watchAllExercises re-delivery", true, clock);
}

// ---- getSetsForPhaseConfig ----

void directSets(benchmark::State &state)
{
    IterationClock clock;
    for (auto _ : state) {
        clock.start();
        sqlite3_stmt *stmt = prepare(g->direct, kSetsSql);
        bindText(stmt, 1, g->configId);
        benchmark::DoNotOptimize(drain(g->direct, stmt));
        sqlite3_finalize(stmt);
        clock.stop(state);
    }
    record(state, "getSetsForPhaseConfig", false, clock);
}

void storeSets(benchmark::State &state)
{
    IterationClock clock;
    for (auto _ : state) {
        clock.start();
        const QList<ExercisePhaseSet> sets = run(g->store->getSetsForPhaseConfig(g->qConfigId));
        clock.stop(state);
        if (sets.size() != kSetsPerConfig)
            die("getSetsForPhaseConfig returned an unexpected count");
    }
    record(state, "getSetsForPhaseConfig", true, clock);
}

// ---- getPhaseConfig ----

void directPhaseConfig(benchmark::State &state)
{
    IterationClock clock;
    for (auto _ : state) {
        clock.start();
        sqlite3_stmt *stmt = prepare(g->direct, kPhaseConfigSql);
        bindText(stmt, 1, g->exerciseId);
        bindText(stmt, 2, g->phaseId);
        benchmark::DoNotOptimize(drain(g->direct, stmt));
        sqlite3_finalize(stmt);
        clock.stop(state);
    }
    record(state, "getPhaseConfig", false, clock);
}

void storePhaseConfig(benchmark::State &state)
{
    IterationClock clock;
    for (auto _ : state) {
        clock.start();
        const auto config = run(g->store->getPhaseConfig(g->qExerciseId, g->qPhaseId));
        clock.stop(state);
        if (!config)
            die("getPhaseConfig found nothing");
    }
    record(state, "getPhaseConfig", true, clock);
}

// ---- reorderPhaseSets of 20 sets ----

void directReorder(benchmark::State &state)
{
    std::vector<std::string> ids = g->reorderSetIds;
    IterationClock clock;
    for (auto _ : state) {
        std::rotate(ids.begin(), ids.begin() + 1, ids.end()); // every number changes
        clock.start();
        exec(g->direct, "BEGIN IMMEDIATE");
        sqlite3_stmt *stmt = prepare(g->direct, kReorderSql);
        const std::int64_t now = std::time(nullptr);
        for (size_t i = 0; i < ids.size(); ++i) {
            // Numbers start at 1. After the first rotation of sets A, B to T, B gets number 1 and
            // A gets number 20.
            sqlite3_bind_int64(stmt, 1, std::int64_t(i + 1));
            sqlite3_bind_int64(stmt, 2, now);
            sqlite3_bind_int64(stmt, 3, 0);
            bindText(stmt, 4, ids[i]);
            stepDone(g->direct, stmt);
        }
        sqlite3_finalize(stmt);
        exec(g->direct, "COMMIT");
        clock.stop(state);
    }
    record(state, "reorderPhaseSets (20 sets)", false, clock);
}

void storeReorder(benchmark::State &state)
{
    // The list is converted before the loop, and the rotation below happens before the clock
    // starts, so only the store call is timed.
    QStringList ids;
    for (const std::string &id : g->reorderSetIds)
        ids << QString::fromStdString(id);
    IterationClock clock;
    for (auto _ : state) {
        std::rotate(ids.begin(), ids.begin() + 1, ids.end());
        clock.start();
        run(g->store->reorderPhaseSets(ids));
        clock.stop(state);
    }
    record(state, "reorderPhaseSets (20 sets)", true, clock);
}

// ---- createPhaseConfigsForPhase over all exercises ----

// The statements the store runs for a new phase, in its order, inside one transaction.
void directCreatePhaseConfigs(sqlite3 *db, const std::string &newPhaseId)
{
    // Takes the write lock at the start. A transaction that began as a reader would ask for it
    // only at its first insert and could fail there if another connection had written meanwhile.
    exec(db, "BEGIN IMMEDIATE");
    std::vector<std::string> exerciseIds;
    {
        sqlite3_stmt *stmt = prepare(db, kAllExercisesSql);
        while (sqlite3_step(stmt) == SQLITE_ROW) {
            touchRow(stmt);
            exerciseIds.push_back(columnText(stmt, 0));
        }
        sqlite3_finalize(stmt);
    }
    std::string sourcePhaseId;
    {
        sqlite3_stmt *stmt = prepare(db, kAllPhasesSql);
        while (sqlite3_step(stmt) == SQLITE_ROW) {
            touchRow(stmt);
            // The rows come by order_index, so the first one is the source phase. The loop still
            // reads the rest, since reading the full list is part of the work compared.
            if (sourcePhaseId.empty())
                sourcePhaseId = columnText(stmt, 0);
        }
        sqlite3_finalize(stmt);
    }
    // Prepared once and reused for all exercises, so the loop pays for binding and stepping but
    // not for compiling.
    sqlite3_stmt *insConfig = prepare(db, kInsertConfigSql);
    sqlite3_stmt *selConfig = prepare(db, kPhaseConfigSql);
    sqlite3_stmt *selSets = prepare(db, kSetsSql);
    sqlite3_stmt *insSet = prepare(db, kInsertSetSql);
    for (const std::string &exerciseId : exerciseIds) {
        const std::string configId = newUuid();
        bindText(insConfig, 1, configId);
        bindText(insConfig, 2, exerciseId);
        bindText(insConfig, 3, newPhaseId);
        stepDone(db, insConfig);

        bindText(selConfig, 1, exerciseId);
        bindText(selConfig, 2, sourcePhaseId);
        std::string sourceConfigId;
        int found = 0;
        while (sqlite3_step(selConfig) == SQLITE_ROW) {
            touchRow(selConfig);
            if (found++ == 0)
                sourceConfigId = columnText(selConfig, 0);
        }
        // Reset before the early exit below: a statement that is still being stepped cannot be
        // bound again for the next exercise.
        sqlite3_reset(selConfig);
        // An exercise without a configuration in the source phase keeps the new one, with no sets
        // in it.
        if (found == 0)
            continue;

        bindText(selSets, 1, sourceConfigId);
        // Reads from the table it inserts into. The new sets carry the new configuration's id, so
        // they cannot turn up in this read, which is limited to the source's id.
        while (sqlite3_step(selSets) == SQLITE_ROW) {
            bindText(insSet, 1, newUuid());
            bindText(insSet, 2, configId);
            // set_number .. notes are columns 2 to 8 of the read and parameters 3 to 9 of the insert.
            for (int k = 0; k < 7; ++k)
                sqlite3_bind_value(insSet, 3 + k, sqlite3_column_value(selSets, 2 + k));
            stepDone(db, insSet);
        }
        sqlite3_reset(selSets);
    }
    for (sqlite3_stmt *stmt : {insConfig, selConfig, selSets, insSet})
        sqlite3_finalize(stmt);
    exec(db, "COMMIT");
}

void directCreateForPhase(benchmark::State &state)
{
    IterationClock clock;
    for (auto _ : state) {
        const std::string phaseId = newUuid();
        // The phase is inserted before the clock starts and removed after it stops; only the
        // creation of configurations and sets is measured.
        sqlite3_stmt *insert = prepare(g->direct, kInsertPhaseSql);
        bindText(insert, 1, phaseId);
        bindText(insert, 2, "Bench phase");
        sqlite3_bind_int64(insert, 3, 0xFF10B981);
        sqlite3_bind_int64(insert, 4, g->nextPhaseOrder++);
        stepDone(g->direct, insert);
        sqlite3_finalize(insert);

        clock.start();
        directCreatePhaseConfigs(g->direct, phaseId);
        clock.stop(state);

        removePhaseRows(phaseId);
    }
    record(state, "createPhaseConfigsForPhase", false, clock);
}

void storeCreateForPhase(benchmark::State &state)
{
    IterationClock clock;
    double maxGapMs = 0;
    for (auto _ : state) {
        const QString phaseId = run(g->store->insertPhase(
            companions::phase({}, QStringLiteral("Bench phase"), qint64(0xFF10B981), g->nextPhaseOrder++)));

        // A UI-thread timer shows how long the window would stay without a turn of its loop.
        QElapsedTimer sinceStart;
        // Time of the last timer tick, counted from sinceStart. Zero stands for the start itself,
        // so a late first tick counts as a gap too.
        qint64 lastTickNs = 0;
        qint64 maxGapNs = 0;
        QTimer tick;
        tick.setTimerType(Qt::PreciseTimer);
        tick.setInterval(kUiTickMs);
        QObject::connect(&tick, &QTimer::timeout, [&] {
            const qint64 now = sinceStart.nsecsElapsed();
            // Ticks at 5, 10 and 31 ms give gaps of 5, 5 and 21 ms, so 21 ms is kept. An
            // undisturbed loop shows gaps near the timer's 5 ms.
            maxGapNs = std::max(maxGapNs, now - lastTickNs);
            lastTickNs = now;
        });

        sinceStart.start();
        tick.start();
        clock.start();
        run(g->store->createPhaseConfigsForPhase(phaseId));
        clock.stop(state);
        // Closes the last interval, from the final tick to the end. Without it a stall at the very
        // end would go unseen, and so would a call during which the timer never fired.
        maxGapNs = std::max(maxGapNs, sinceStart.nsecsElapsed() - lastTickNs);
        tick.stop();
        maxGapMs = std::max(maxGapMs, double(maxGapNs) / 1e6);

        removePhaseRows(phaseId.toStdString());
    }
    state.counters["max_ui_gap_ms"] = maxGapMs;
    g_maxUiGapMs = std::max(g_maxUiGapMs, maxGapMs);
    record(state, "createPhaseConfigsForPhase", true, clock);
}

// ---- summary ----

std::string formatSeconds(double seconds)
{
    // Picks the unit by size: 0.0123 becomes 12.300 ms and 0.00005 becomes 50.0 us. The blank
    // after "s" keeps the three forms equally wide for the table.
    char text[32];
    if (seconds >= 1.0)
        std::snprintf(text, sizeof text, "%8.3f s ", seconds);
    else if (seconds >= 1e-3)
        std::snprintf(text, sizeof text, "%8.3f ms", seconds * 1e3);
    else
        std::snprintf(text, sizeof text, "%8.1f us", seconds * 1e6);
    return text;
}

void printSummary()
{
    std::printf("\nStore against direct SQLite, mean per operation, measured in this run\n");
    std::printf("  %-32s %12s %12s %7s  %s\n", "operation", "store", "direct", "ratio", "target");
    for (const Pair &pair : kPairs) {
        const auto store = g_storeMean.find(pair.operation);
        const auto direct = g_directMean.find(pair.operation);
        // A pair appears only when both halves ran, so a filtered run prints a shorter table.
        if (store == g_storeMean.end() || direct == g_directMean.end())
            continue;
        const double ratio = direct->second > 0 ? store->second / direct->second : 0;
        std::printf("  %-32s %12s %12s %7.2f  <= %.1fx %s\n", pair.operation, formatSeconds(store->second).c_str(),
                    formatSeconds(direct->second).c_str(), ratio, pair.target,
                    ratio <= pair.target ? "within" : "OVER");
    }
    // This operation also has absolute limits, printed whenever its store half ran, even without
    // the baseline.
    const auto create = g_storeMean.find("createPhaseConfigsForPhase");
    if (create != g_storeMean.end()) {
        std::printf("\n  createPhaseConfigsForPhase over %d exercises: %s (target < 2 s, %s), "
                    "largest UI-thread gap %.1f ms with a %d ms timer (target < 16 ms, %s)\n",
                    kExercises, formatSeconds(create->second).c_str(), create->second < 2.0 ? "within" : "OVER",
                    g_maxUiGapMs, kUiTickMs, g_maxUiGapMs < 16.0 ? "within" : "OVER");
    }
}

// Manual time makes the framework use what IterationClock reports, so set-up and clean-up inside
// the loop do not count. The returned object lets the caller override the unit or fix the
// iterations.
template <typename Fn>
benchmark::internal::Benchmark *registerPair(const char *name, Fn fn)
{
    return benchmark::RegisterBenchmark(name, fn)->UseManualTime()->Unit(benchmark::kMicrosecond);
}

} // namespace

int main(int argc, char **argv)
{
    // Takes the framework's own flags out of argv. What is left is unknown, and the check below
    // then ends the program before the costly build.
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    // Must exist before buildStore, whose first store call already waits in the event loop.
    QCoreApplication app(argc, argv);

    Fixture fixture;
    if (!fixture.dir.isValid())
        die("no temporary folder");
    fixture.path = fixture.dir.filePath(QStringLiteral("liftora.sqlite")).toStdString();
    g = &fixture;

    QElapsedTimer buildTime;
    buildTime.start();
    buildStore(fixture);
    std::printf("Built a store with %d exercises, %d phases and %d sets per configuration in %.1f s\n", kExercises,
                kPhases, kSetsPerConfig, double(buildTime.elapsed()) / 1e3);

    fixture.store = std::make_unique<AppDatabase>(QString::fromStdString(fixture.path));
    fixture.direct = openDirect(fixture.path);

    // Each direct baseline runs right before its store counterpart.
    registerPair("direct/getAllExercises", directAllExercises);
    registerPair("store/getAllExercises", storeAllExercises);
    registerPair("direct/watchAllExercises_redelivery", directWatchRedelivery);
    registerPair("store/watchAllExercises_redelivery", storeWatchRedelivery);
    registerPair("direct/getSetsForPhaseConfig", directSets);
    registerPair("store/getSetsForPhaseConfig", storeSets);
    registerPair("direct/getPhaseConfig", directPhaseConfig);
    registerPair("store/getPhaseConfig", storePhaseConfig);
    registerPair("direct/reorderPhaseSets_20", directReorder);
    registerPair("store/reorderPhaseSets_20", storeReorder);
    registerPair("direct/createPhaseConfigsForPhase", directCreateForPhase)
        ->Iterations(3)
        ->Unit(benchmark::kMillisecond);
    // Three fixed iterations, as for the baseline: each one writes and deletes about 60,000 rows,
    // so letting the framework choose the count could take long.
    registerPair("store/createPhaseConfigsForPhase", storeCreateForPhase)->Iterations(3)->Unit(benchmark::kMillisecond);

    benchmark::RunSpecifiedBenchmarks();
    printSummary();
    benchmark::Shutdown();

    // Both connections are closed before the fixture goes out of scope and its temporary folder is
    // deleted.
    fixture.store.reset();
    sqlite3_close(fixture.direct);
    return 0;
}
