// Synchronisation against liftora-devserver, in one run:
// - a first pull of 100,000 rows across the six kinds, from asking the server until the last
//   row is written (three pulls, each into a new store, alternating with the bulk insert; the
//   medians are compared), against a bulk insert of the same rows in one transaction through the
//   SQLite C API into a store with the app's settings, tables and indexes (the ratio
//   pull/insert is the figure to watch; the pull also pays for the server, the transfer and
//   reading the JSON, so the pull's parts are also timed one after the other);
// - while the pull runs, a 10 ms timer on the UI thread: the longest gap between its ticks
//   shows how long the window could not react;
// - a push of 50,000 unsynchronised rows, including marking them, with the same gap measure.
// Nothing here asserts on time; the summary prints the figures.
#include "core/auth/auth_service.h"
#include "core/database/database.h"
#include "core/database/operations.h"
#include "core/providers/app_scope.h"
#include "core/providers/preferences_store.h"
#include "core/sync/api_client.h"
#include "core/sync/sync_service.h"
#include "core/sync/sync_wire.h"
#include "dev_server_process.h"
#include "sync_seed.h"

#include <sqlite3.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTimer>
#include <QUuid>

#include <algorithm>
#include <cstdio>
#include <limits>
#include <memory>
#include <string>
#include <vector>

using namespace liftora;
using namespace liftora::db;
using namespace liftora::bench;

namespace {

[[noreturn]] void die(const std::string &what)
{
    std::fprintf(stderr, "bench_sync: %s\n", what.c_str());
    std::exit(1);
}

// ---- the bulk insert through the C API ----

void check(sqlite3 *db, int rc, const char *what)
{
    if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW)
        die(std::string(what) + ": " + sqlite3_errmsg(db));
}

template <typename R>
void insertAll(sqlite3 *db, const QList<R> &rows)
{
    const TableSpec &tableSpec = R::tableSpec();
    std::string columns, marks;
    for (const ColumnSpec &c : tableSpec.columns) {
        columns += (columns.empty() ? "\"" : ", \"") + std::string(c.name) + "\"";
        marks += marks.empty() ? "?" : ", ?";
    }
    const std::string sql =
        "INSERT INTO \"" + std::string(tableSpec.name) + "\" (" + columns + ") VALUES (" + marks + ")";
    sqlite3_stmt *stmt = nullptr;
    check(db, sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr), "prepare");
    for (const R &row : rows) {
        sqlite3_reset(stmt);
        int index = 1;
        row.forEachField([&](std::size_t, const auto &field) {
            using T = std::decay_t<decltype(field)>;
            auto bindOne = [&](const auto &v) {
                using V = std::decay_t<decltype(v)>;
                if constexpr (std::is_same_v<V, QString>) {
                    const QByteArray utf8 = v.toUtf8();
                    sqlite3_bind_text(stmt, index, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
                } else if constexpr (std::is_same_v<V, QDateTime>) {
                    sqlite3_bind_int64(stmt, index, v.toSecsSinceEpoch());
                } else if constexpr (std::is_same_v<V, double>) {
                    sqlite3_bind_double(stmt, index, v);
                } else {
                    sqlite3_bind_int64(stmt, index, sqlite3_int64(v));
                }
            };
            if constexpr (requires { field.has_value(); }) {
                if (field)
                    bindOne(*field);
                else
                    sqlite3_bind_null(stmt, index);
            } else {
                static_assert(!std::is_void_v<T>);
                bindOne(field);
            }
            ++index;
        });
        check(db, sqlite3_step(stmt), "insert");
    }
    sqlite3_finalize(stmt);
}

double bulkInsertMs(const QString &path, const UnsyncedRows &rows)
{
    sqlite3 *db = nullptr;
    check(db, sqlite3_open(path.toUtf8().constData(), &db), "open");
    // The app's store as it is: the same settings, tables and indexes.
    check(db, sqlite3_exec(db, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr), "journal");
    for (const char *pragma : storePragmas())
        check(db, sqlite3_exec(db, pragma, nullptr, nullptr, nullptr), "pragma");
    for (const TableSpec *table : allTables())
        check(db, sqlite3_exec(db, table->createSql().c_str(), nullptr, nullptr, nullptr), "create");
    for (const char *sql : indexStatements())
        check(db, sqlite3_exec(db, sql, nullptr, nullptr, nullptr), "index");
    QElapsedTimer clock;
    clock.start();
    check(db, sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr), "begin");
    insertAll(db, rows.phases);
    insertAll(db, rows.tags);
    insertAll(db, rows.exercises);
    insertAll(db, rows.tagAssignments);
    insertAll(db, rows.phaseConfigs);
    insertAll(db, rows.phaseSets);
    check(db, sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr), "commit");
    const double ms = double(clock.nsecsElapsed()) / 1e6;
    sqlite3_close(db);
    return ms;
}

struct Timed {
    double ms = 0;
    double longestGapMs = 0;
};
Timed runTimed(QCoro::Task<void> task)
{
    bool done = false;
    std::string error;
    auto runner = [](QCoro::Task<void> t, bool *d, std::string *e) -> QCoro::Task<void> {
        try {
            co_await std::move(t);
        } catch (const std::exception &x) {
            *e = x.what();
        }
        *d = true;
    };
    QElapsedTimer clock, sinceTick;
    clock.start();
    sinceTick.start();
    double longest = 0;
    QTimer ui;
    ui.setInterval(10);
    ui.setTimerType(Qt::PreciseTimer);
    QObject::connect(&ui, &QTimer::timeout, [&] {
        longest = std::max(longest, double(sinceTick.nsecsElapsed()) / 1e6);
        sinceTick.restart();
    });
    ui.start();
    auto running = runner(std::move(task), &done, &error);
    while (!done)
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 50);
    const double ms = double(clock.nsecsElapsed()) / 1e6;
    longest = std::max(longest, double(sinceTick.nsecsElapsed()) / 1e6);
    if (!error.empty())
        die(error);
    return {ms, longest};
}

constexpr int kRuns = 3;

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

std::string runsText(const std::vector<double> &values)
{
    std::string text;
    for (const double v : values)
        text += (text.empty() ? "" : ", ") + std::to_string(int(v + 0.5));
    return text + " ms in turn";
}

int count(Device &d)
{
    bool done = false;
    int n = -1;
    auto runner = [](AppDatabase *db, int *out, bool *d) -> QCoro::Task<void> {
        *out = co_await db->countUnsyncedItems();
        *d = true;
    };
    auto t = runner(d.scope->databaseProvider(), &n, &done);
    while (!done)
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 50);
    return n;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    test::DevServerOptions options;
    options.extraArguments << QStringLiteral("--quiet");
    test::DevServerProcess server(options);
    if (!server.start())
        die(server.lastError().toStdString());

    // 100,000 rows: 4 phases, 500 tags, 3,000 exercises with as many assignments, 12,000
    // configurations and 84,496 sets.
    UnsyncedRows pulled = makeRows(3000, 4, 7);
    pulled.phaseSets.resize(100000 - (pulled.size() - pulled.phaseSets.size()));
    const QString token = newAccount(server, QStringLiteral("pull@liftora.test"));
    seedAccount(server, token, pulled);

    // The pull's parts one after the other, to show where its time goes: the server's answer,
    // reading it into rows, checking the whole text, writing the rows in one store request.
    QElapsedTimer partClock;
    partClock.start();
    const auto answer = server.http().send("GET", server.backend("/api/sync/pull"), {},
                                           {{"Authorization", "Bearer " + token.toUtf8()}}, 120000);
    const double answerMs = double(partClock.nsecsElapsed()) / 1e6;
    partClock.restart();
    db::PulledPieces readPieces;
    syncwire::readPullAnswer(answer.body, SyncService::kPullPieceRows, [&](db::PulledRows &&r) {
        readPieces.push_back(std::make_shared<const db::PulledRows>(std::move(r)));
        return true;
    });
    const double readMs = double(partClock.nsecsElapsed()) / 1e6;
    partClock.restart();
    if (!syncwire::isJson(answer.body))
        die("the pull's answer is not JSON");
    const double checkMs = double(partClock.nsecsElapsed()) / 1e6;
    double writeMs = 0;
    {
        Device writer(server.backendUrl(), token);
        bool done = false;
        auto t = [](AppDatabase *db, db::PulledPieces p, double *ms, bool *d) -> QCoro::Task<void> {
            auto writing = db->call<double>([p](Connection &c) {
                QElapsedTimer clock;
                clock.start();
                ops::applyPulledRows(c, p, {}, std::numeric_limits<qsizetype>::max(),
                                     std::numeric_limits<qint64>::max(), nullptr);
                return double(clock.nsecsElapsed()) / 1e6;
            });
            *ms = co_await writing;
            *d = true;
        }(writer.scope->databaseProvider(), readPieces, &writeMs, &done);
        while (!done)
            QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 50);
    }

    // The first pull and the bulk insert alternate, each into a new store: one run of either
    // swings by a fifth on a busy machine, so the ratio is taken between their medians.
    std::vector<double> pullRuns, insertRuns, pullGaps;
    std::unique_ptr<Device> puller;
    for (int run = 0; run < kRuns; ++run) {
        QTemporaryDir baselineDir;
        insertRuns.push_back(bulkInsertMs(baselineDir.filePath(QStringLiteral("direct.sqlite")), pulled));
        puller = std::make_unique<Device>(server.backendUrl(), token);
        const Timed timed = runTimed(puller->sync->pull());
        pullRuns.push_back(timed.ms);
        pullGaps.push_back(timed.longestGapMs);
    }
    const double insertMs = median(insertRuns);
    const double pullMs = median(pullRuns);
    const int pulledCount = [&] {
        bool done = false;
        qint64 n = 0;
        auto t = [](AppDatabase *db, qint64 *out, bool *d) -> QCoro::Task<void> {
            // Named before awaiting: g++ 12 destroys a co_await expression's temporaries twice.
            auto counting = db->call<qint64>([](Connection &c) {
                qint64 total = 0;
                for (const TableSpec *table : allTables()) {
                    sqlite3_stmt *s = c.statement("SELECT COUNT(*) FROM \"" + std::string(table->name) + "\"");
                    detail::StatementReset guard{s};
                    stepRow(c, s);
                    total += sqlite3_column_int64(s, 0);
                }
                return total;
            });
            *out = co_await counting;
            *d = true;
        }(puller->scope->databaseProvider(), &n, &done);
        while (!done)
            QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 50);
        return int(n);
    }();

    // 50,000 unsynchronised rows written straight into a new store, then one push.
    UnsyncedRows pushed = makeRows(2000, 3, 7);
    pushed.phaseSets.resize(50000 - (pushed.size() - pushed.phaseSets.size()));
    Device pusher(server.backendUrl(), newAccount(server, QStringLiteral("push@liftora.test")));
    writeRows(pusher.scope->databaseProvider(), pushed);
    const int before = count(pusher);
    const Timed push = runTimed(pusher.sync->push());
    const int after = count(pusher);

    std::printf("\nSummary (one run)\n");
    std::printf("  pull of %d rows from liftora-devserver, median of %d: %9.1f ms (%s; rows in the store "
                "afterwards: %d)\n",
                int(pulled.size()), kRuns, pullMs, runsText(pullRuns).c_str(), pulledCount);
    std::printf("  bulk insert of the same rows, one transaction, SQLite C API, median of %d: %9.1f ms (%s)\n", kRuns,
                insertMs, runsText(insertRuns).c_str());
    std::printf("  ratio pull / bulk insert: %.2f (target: within 1.5)\n", pullMs / insertMs);
    std::printf("  the parts one after the other: the server's answer %.1f ms (%.1f MB), reading it %.1f ms,\n"
                "    checking it %.1f ms, writing its rows %.1f ms (%.2f of the bulk insert)\n",
                answerMs, double(answer.body.size()) / 1e6, readMs, checkMs, writeMs, writeMs / insertMs);
    std::printf("  longest gap of a 10 ms UI timer during the pulls: %.1f ms (one frame: 16)\n",
                *std::max_element(pullGaps.begin(), pullGaps.end()));
    std::printf("  push of %d unsynchronised rows, marking included: %9.1f ms (unsynchronised before %d, after %d)\n",
                int(pushed.size()), push.ms, before, after);
    std::printf("  longest gap of a 10 ms UI timer during the push: %.1f ms\n", push.longestGapMs);
    return 0;
}
