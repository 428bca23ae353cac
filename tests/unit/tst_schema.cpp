// The created schema against the table definitions, opening and migrating files, write checks,
// timestamps, replace semantics and observed-query delivery.
#include "core/database/database.h"
#include "core/database/operations.h"
#include "core/database/workout_operations.h"
#include "test_support.h"

#include <SQLiteCpp/SQLiteCpp.h>

#include <QCryptographicHash>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace liftora;
using namespace liftora::db;

namespace {

const char *const kNow = "CAST(strftime('%s', CURRENT_TIMESTAMP) AS INTEGER)";

// column: name, type, not null, default (nullptr: none), flag check, references
struct ExpectedColumn {
    const char *name;
    const char *type;
    bool notNull;
    // Compared as text with what table_info returns, so a string default carries its own SQL
    // quotes: 'reps' with the quotes, but 0 without.
    const char *def;
    // True for a column that holds 0 or 1 and whose definition must carry the matching CHECK; the
    // new-file test also fails if a column not marked here has one.
    bool flag;
    // The referenced table, or nullptr. The referenced column is taken to be id, both when the
    // version 4 SQL is written and when the foreign keys are checked.
    const char *references;
    // The default lets most entries below stop at six values. A column marked 5 is left out of the
    // version 4 file and out of the before and after comparison of old columns.
    int since = 4; // the schema version that added it
};

// The order of columns counts: the new-file test walks this vector in step with the rows of
// table_info, so a column listed in another place fails even if its definition is right.
struct ExpectedTable {
    const char *name;
    std::vector<ExpectedColumn> columns;
};

// Transcribed by hand from the table definitions, independently of schema_columns.h.
std::vector<ExpectedTable> expectedTables()
{
    // Entries without a seventh value take since = 4. Those marked 5 are library_id in exercises
    // and the last seven columns of workout_sets. A new schema version needs its columns added
    // here with their own number, or the version 4 file would be built with them already in it.
    return {
        {"phases",
         {{"id", "TEXT", true, nullptr, false, nullptr},
          {"name", "TEXT", true, nullptr, false, nullptr},
          {"color", "INTEGER", false, nullptr, false, nullptr},
          {"order_index", "INTEGER", true, "0", false, nullptr},
          {"created_at", "INTEGER", true, kNow, false, nullptr},
          {"updated_at", "INTEGER", true, kNow, false, nullptr},
          {"is_synced", "INTEGER", true, "0", true, nullptr},
          {"is_deleted", "INTEGER", true, "0", true, nullptr}}},
        {"exercise_tags",
         {{"id", "TEXT", true, nullptr, false, nullptr},
          {"name", "TEXT", true, nullptr, false, nullptr},
          {"color", "INTEGER", false, nullptr, false, nullptr},
          {"created_at", "INTEGER", true, kNow, false, nullptr},
          {"updated_at", "INTEGER", true, kNow, false, nullptr},
          {"is_synced", "INTEGER", true, "0", true, nullptr},
          {"is_deleted", "INTEGER", true, "0", true, nullptr}}},
        {"exercises",
         {{"id", "TEXT", true, nullptr, false, nullptr},
          {"name", "TEXT", true, nullptr, false, nullptr},
          {"description", "TEXT", false, nullptr, false, nullptr},
          {"type", "TEXT", true, "'reps'", false, nullptr},
          {"intensity_unit", "TEXT", true, "'none'", false, nullptr},
          {"image_path", "TEXT", false, nullptr, false, nullptr},
          {"is_image_synced", "INTEGER", true, "1", true, nullptr},
          {"created_at", "INTEGER", true, kNow, false, nullptr},
          {"updated_at", "INTEGER", true, kNow, false, nullptr},
          {"is_synced", "INTEGER", true, "0", true, nullptr},
          {"is_deleted", "INTEGER", true, "0", true, nullptr},
          {"library_id", "TEXT", false, nullptr, false, nullptr, 5}}},
        {"exercise_tag_assignments",
         {{"id", "TEXT", true, nullptr, false, nullptr},
          {"exercise_id", "TEXT", true, nullptr, false, "exercises"},
          {"tag_id", "TEXT", true, nullptr, false, "exercise_tags"},
          {"created_at", "INTEGER", true, kNow, false, nullptr},
          {"is_synced", "INTEGER", true, "0", true, nullptr}}},
        {"exercise_phase_configs",
         {{"id", "TEXT", true, nullptr, false, nullptr},
          {"exercise_id", "TEXT", true, nullptr, false, "exercises"},
          {"phase_id", "TEXT", true, nullptr, false, "phases"},
          {"created_at", "INTEGER", true, kNow, false, nullptr},
          {"updated_at", "INTEGER", true, kNow, false, nullptr},
          {"is_synced", "INTEGER", true, "0", true, nullptr},
          {"is_deleted", "INTEGER", true, "0", true, nullptr}}},
        {"exercise_phase_sets",
         {{"id", "TEXT", true, nullptr, false, nullptr},
          {"exercise_phase_config_id", "TEXT", true, nullptr, false, "exercise_phase_configs"},
          {"set_number", "INTEGER", true, nullptr, false, nullptr},
          {"set_type", "TEXT", true, "'working'", false, nullptr},
          {"target_reps", "INTEGER", false, nullptr, false, nullptr},
          {"target_seconds", "INTEGER", false, nullptr, false, nullptr},
          {"target_distance", "REAL", false, nullptr, false, nullptr},
          {"intensity", "REAL", false, nullptr, false, nullptr},
          {"notes", "TEXT", false, nullptr, false, nullptr},
          {"created_at", "INTEGER", true, kNow, false, nullptr},
          {"updated_at", "INTEGER", true, kNow, false, nullptr},
          {"is_synced", "INTEGER", true, "0", true, nullptr},
          {"is_deleted", "INTEGER", true, "0", true, nullptr}}},
        {"workout_plans",
         {{"id", "TEXT", true, nullptr, false, nullptr},
          {"name", "TEXT", true, nullptr, false, nullptr},
          {"description", "TEXT", false, nullptr, false, nullptr},
          {"created_at", "INTEGER", true, kNow, false, nullptr},
          {"updated_at", "INTEGER", true, kNow, false, nullptr},
          {"is_synced", "INTEGER", true, "0", true, nullptr},
          {"is_deleted", "INTEGER", true, "0", true, nullptr}}},
        {"workout_plan_exercises",
         {{"id", "TEXT", true, nullptr, false, nullptr},
          {"workout_plan_id", "TEXT", true, nullptr, false, "workout_plans"},
          {"exercise_id", "TEXT", true, nullptr, false, "exercises"},
          {"order_index", "INTEGER", true, nullptr, false, nullptr},
          {"target_sets", "INTEGER", false, nullptr, false, nullptr},
          {"target_reps", "INTEGER", false, nullptr, false, nullptr},
          {"rest_seconds", "INTEGER", false, nullptr, false, nullptr},
          {"notes", "TEXT", false, nullptr, false, nullptr}}},
        {"workout_sessions",
         {{"id", "TEXT", true, nullptr, false, nullptr},
          {"workout_plan_id", "TEXT", false, nullptr, false, "workout_plans"},
          {"name", "TEXT", false, nullptr, false, nullptr},
          {"started_at", "INTEGER", true, kNow, false, nullptr},
          {"finished_at", "INTEGER", false, nullptr, false, nullptr},
          {"notes", "TEXT", false, nullptr, false, nullptr},
          {"is_synced", "INTEGER", true, "0", true, nullptr},
          {"is_deleted", "INTEGER", true, "0", true, nullptr}}},
        {"workout_sets",
         {{"id", "TEXT", true, nullptr, false, nullptr},
          {"workout_session_id", "TEXT", true, nullptr, false, "workout_sessions"},
          {"exercise_id", "TEXT", true, nullptr, false, "exercises"},
          {"set_number", "INTEGER", true, nullptr, false, nullptr},
          {"reps", "INTEGER", false, nullptr, false, nullptr},
          {"weight", "REAL", false, nullptr, false, nullptr},
          {"duration_seconds", "INTEGER", false, nullptr, false, nullptr},
          {"completed_at", "INTEGER", false, nullptr, false, nullptr},
          {"notes", "TEXT", false, nullptr, false, nullptr},
          {"set_type", "TEXT", true, "'working'", false, nullptr, 5},
          {"rpe", "REAL", false, nullptr, false, nullptr, 5},
          {"distance_meters", "REAL", false, nullptr, false, nullptr, 5},
          {"target_reps", "INTEGER", false, nullptr, false, nullptr, 5},
          {"target_seconds", "INTEGER", false, nullptr, false, nullptr, 5},
          {"target_weight", "REAL", false, nullptr, false, nullptr, 5},
          {"target_distance_meters", "REAL", false, nullptr, false, nullptr, 5}}},
    };
}

// A version 4 file's tables, written from the hand-made list above without what came later.
void createVersion4Tables(SQLite::Database &db)
{
    for (const ExpectedTable &table : expectedTables()) {
        std::string sql = std::string("CREATE TABLE \"") + table.name + "\" (";
        for (const ExpectedColumn &c : table.columns) {
            // Leaving these out is what gives the migration something to add; a column already
            // there would make the file a mix of both versions.
            if (c.since > 4)
                continue;
            // Each turn appends one complete column definition. For order_index in phases the
            // pieces join to: "order_index" INTEGER NOT NULL DEFAULT 0, and the comma.
            sql += std::string("\"") + c.name + "\" " + c.type + (c.notNull ? " NOT NULL" : " NULL");
            // SQLite accepts an expression as a default only in parentheses, while literals may
            // stand bare. An opening parenthesis in the text tells the two apart: kNow becomes
            // DEFAULT (CAST(...)), 'working' stays DEFAULT 'working'.
            if (c.def)
                sql += std::string(" DEFAULT ")
                       + (std::string(c.def).find('(') != std::string::npos ? "(" + std::string(c.def) + ")"
                                                                            : std::string(c.def));
            if (c.flag)
                sql += std::string(" CHECK (\"") + c.name + "\" IN (0, 1))";
            if (c.references)
                sql += std::string(" REFERENCES ") + c.references + " (id)";
            // The comma can follow the last column too, because the PRIMARY KEY clause always
            // comes after the loop.
            sql += ", ";
        }
        db.exec(sql + "PRIMARY KEY (\"id\"))");
    }
    // The version number is set by hand because creating tables does not touch it. Left at
    // SQLite's initial 0, the file would not present itself as version 4.
    db.exec("PRAGMA user_version = 4");
}

// Everything a reopen could change: the schema text, the version and every row.
QString dumpFile(const QString &path)
{
    // Read-only, so that taking the dump cannot itself alter what the two dumps compare.
    SQLite::Database db(path.toStdString(), SQLite::OPEN_READONLY);
    QString out = QStringLiteral("version=%1\n").arg(db.execAndGet("PRAGMA user_version").getInt());
    // Sorted by name, so the text depends on what the schema holds and not on the order in which
    // its entries were stored.
    SQLite::Statement schema(db, "SELECT type, name, sql FROM sqlite_master ORDER BY name");
    while (schema.executeStep())
        out += QString::fromStdString(schema.getColumn(0).getString() + " " + schema.getColumn(1).getString() + " "
                                      + schema.getColumn(2).getString())
               + "\n";
    // The tables come from the application's own list, so the file must already have the current
    // schema: preparing the SELECT throws for a table that is not there.
    for (const TableSpec *table : allTables()) {
        SQLite::Statement rows(db, std::string("SELECT * FROM \"") + table->name + "\" ORDER BY rowid");
        while (rows.executeStep()) {
            for (int i = 0; i < rows.getColumnCount(); ++i)
                out += QString::fromStdString(rows.getColumn(i).getString()) + "|";
            out += "\n";
        }
    }
    return out;
}

// SHA-256 over the entire content, read into memory at once. A file that cannot be opened gives an
// empty array, which no real hash equals.
QByteArray fileHash(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

// Runs a job on the store's connection and waits for its result. The call object is passed as a
// parameter and so lives in the coroutine's own frame while it is awaited. T has to be named, as
// in run<int>, because it cannot be deduced from a lambda passed for a std::function.
template <typename T>
T run(AppDatabase &db, std::function<T(Connection &)> job)
{
    return test::await([](StoreCall<T> call) -> QCoro::Task<T> { co_return co_await call; }(db.call<T>(job)));
}

// Counts through the store and not through a second connection. Rows marked is_deleted count too,
// which the cleaning test relies on. Only the pointer to the name is captured; that is enough
// because run waits for the answer before it returns.
int rowCount(AppDatabase &db, const char *table)
{
    return run<int>(db, [table](Connection &c) {
        return c.db().execAndGet(std::string("SELECT count(*) FROM \"") + table + "\"").getInt();
    });
}

} // namespace

// Tests of the store against real files. Most open a file through AppDatabase, let it close, and
// then look at the result with a plain SQLite connection, so that the store is not its own
// witness. Qt Test runs the slots in the order of declaration, but none needs what another left
// behind: each works on files of its own.
class TestSchema : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void newFileHasTheTenTablesAtVersion5();
    void reopeningVersion5ChangesNothing();
    void newerFileIsRefusedAndLeftUntouched();
    void olderFileIsCopiedAsideThenRecreated();
    void version4FileGainsTheNewColumnsKeepingEveryRow();
    void migrationCleansControlCharactersOutOfNames_data();
    void migrationCleansControlCharactersOutOfNames();
    void timestampsKeepWholeSeconds();
    void writeChecks_data();
    void writeChecks();
    void replaceKeepsAbsentAndClearsPresentNull();
    void observedQueryDeliversOnlyAfterChangingWrites();
    void closingFailsTheRequestsItHasNotAnswered();

private:
    // One directory for the whole run, removed with the test object. Since all tests share it,
    // file names must differ between tests and between the rows of a data-driven test.
    QTemporaryDir m_dir;
    QString path(const QString &name) const { return m_dir.filePath(name); }
};

void TestSchema::newFileHasTheTenTablesAtVersion5()
{
    const QString file = path("new.sqlite");
    {
        // The awaited query makes sure the file has been opened and set up before the store goes
        // away. The block then ends the store's life, so the raw connection below sees a closed
        // file.
        AppDatabase db(file);
        QCOMPARE(test::await(db.getAllPhases()).size(), 0);
    }
    SQLite::Database raw(file.toStdString(), SQLite::OPEN_READONLY);
    QCOMPARE(raw.execAndGet("PRAGMA user_version").getInt(), 5);
    // WAL mode is recorded in the file itself, so a separate connection still reads it after the
    // store has closed.
    QCOMPARE(QString::fromStdString(raw.execAndGet("PRAGMA journal_mode").getString()), "wal");

    const auto tables = expectedTables();
    // With the lookups by name below, an equal count rules out extra tables. SQLite's own
    // sqlite_sequence would count as one, if a column were ever made AUTOINCREMENT.
    QCOMPARE(int(raw.execAndGet("SELECT count(*) FROM sqlite_master WHERE type = 'table'").getInt()),
             int(tables.size()));
    for (const ExpectedTable &table : tables) {
        // Result columns used below: 1 name, 2 type, 3 not null, 4 default, 5 place in the primary
        // key.
        SQLite::Statement info(raw, std::string("PRAGMA table_info(\"") + table.name + "\")");
        // table_info does not report CHECK constraints, so they are searched for in the stored
        // CREATE TABLE text.
        const std::string sql =
            raw.execAndGet(std::string("SELECT sql FROM sqlite_master WHERE name = '") + table.name + "'").getString();
        std::size_t i = 0;
        while (info.executeStep()) {
            // Must come before the vector is indexed: a table with more columns than expected ends
            // the test here and does not read past the end.
            QVERIFY2(i < table.columns.size(), table.name);
            const ExpectedColumn &want = table.columns[i];
            const QByteArray where = QByteArray(table.name) + "." + want.name;
            QCOMPARE(info.getColumn(1).getString(), std::string(want.name));
            QVERIFY2(info.getColumn(2).getString() == want.type, where.constData());
            QVERIFY2(bool(info.getColumn(3).getInt()) == want.notNull, where.constData());
            // A column without a default reports SQL NULL, which is different from a default whose
            // text is empty or 0.
            if (want.def)
                QVERIFY2(info.getColumn(4).getString() == want.def, where.constData());
            else
                QVERIFY2(info.getColumn(4).isNull(), where.constData());
            QVERIFY2(info.getColumn(5).getInt() == (std::string(want.name) == "id" ? 1 : 0), where.constData());
            // A plain text search, so quotes and spacing must match the stored SQL exactly. The
            // column name is part of the pattern, which keeps one column's check from being taken
            // for another's.
            const std::string check = std::string("CHECK (\"") + want.name + "\" IN (0, 1))";
            QVERIFY2((sql.find(check) != std::string::npos) == want.flag, where.constData());
            ++i;
        }
        // Catches the opposite case, a table with too few columns, which the loop alone would let
        // through.
        QVERIFY2(i == table.columns.size(), table.name);

        // Result columns used: 2 referenced table, 3 own column, 4 referenced column. The rows
        // need not follow the order of the columns, so each is looked up by its own column's name.
        SQLite::Statement refs(raw, std::string("PRAGMA foreign_key_list(\"") + table.name + "\")");
        int refCount = 0;
        while (refs.executeStep()) {
            const std::string from = refs.getColumn(3).getString();
            const auto it = std::find_if(table.columns.begin(), table.columns.end(),
                                         [&](const ExpectedColumn &c) { return from == c.name; });
            QVERIFY(it != table.columns.end() && it->references);
            QCOMPARE(refs.getColumn(2).getString(), std::string(it->references));
            QCOMPARE(refs.getColumn(4).getString(), std::string("id"));
            ++refCount;
        }
        // The loop shows that every key found is expected; the equal count shows that none is
        // missing.
        QCOMPARE(refCount, int(std::count_if(table.columns.begin(), table.columns.end(),
                                             [](const ExpectedColumn &c) { return c.references; })));
    }
    // Enforcement stays off: an assignment may name rows that do not exist.
    QCOMPARE(raw.execAndGet("PRAGMA foreign_keys").getInt(), 0);
}

void TestSchema::reopeningVersion5ChangesNothing()
{
    const QString file = path("reopen.sqlite");
    {
        AppDatabase db(file);
        test::await(db.insertPhase(companions::phase({}, "Standard", 0xFF00D9FF, 0)));
        test::await(db.insertExercise(companions::exercise({}, "Squat")));
        // Neither id exists. Reopening must leave such an assignment as it is, neither refusing
        // the file nor tidying the row away.
        test::await(db.setTagsForExercise("no-such-exercise", {"no-such-tag"}));
    }
    // Taken after the store has closed, as is the second dump, so both describe the file at rest.
    const QString before = dumpFile(file);
    {
        AppDatabase db(file);
        // The query makes the second opening really run its course; without an answered request
        // the comparison might say little.
        QCOMPARE(test::await(db.getAllExercises()).size(), 1);
    }
    QCOMPARE(dumpFile(file), before);
}

void TestSchema::newerFileIsRefusedAndLeftUntouched()
{
    const QString file = path("newer.sqlite");
    {
        SQLite::Database raw(file.toStdString(), SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
        raw.exec("CREATE TABLE phases (id TEXT PRIMARY KEY, future_column TEXT)");
        raw.exec("INSERT INTO phases VALUES ('p1', 'kept')");
        // One above the version the store creates. The table also has a shape the store does not
        // know, so an attempt to recreate or convert it would show in the hash.
        raw.exec("PRAGMA user_version = 6");
    }
    // The raw connection has closed by now, so everything it wrote is in the hashed file.
    const QByteArray hash = fileHash(file);
    AppDatabase db(file);
    // Constructing the store on such a file does not throw; the refusal reaches the caller through
    // the first request. The small coroutine drops the result type, and awaitError hands back the
    // failure's message.
    const QString first =
        test::awaitError([](AppDatabase *d) -> QCoro::Task<void> { co_await d->getAllPhases(); }(&db));
    QVERIFY2(first.contains("schema version 6"), qPrintable(first));
    QVERIFY(first.contains("newer version of Liftora"));
    // Every later statement fails the same way, and the file is byte for byte as it was.
    const QString second = test::awaitError([](AppDatabase *d) -> QCoro::Task<void> { co_await d->getAllTags(); }(&db));
    QCOMPARE(second, first);
    QCOMPARE(fileHash(file), hash);
    // Checked while db still exists, so a write-ahead log could not have been removed by its
    // closing. Its absence shows that the file was not switched to WAL before the version was
    // looked at.
    QVERIFY(!QFile::exists(file + "-wal"));
}

// A version 2 file takes another way than a version 4 one: its tables are not converted but set
// aside whole in a copy, and the store starts empty.
void TestSchema::olderFileIsCopiedAsideThenRecreated()
{
    const QString file = path("older.sqlite");
    {
        SQLite::Database raw(file.toStdString(), SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
        raw.exec("CREATE TABLE phases (id TEXT PRIMARY KEY, name TEXT)");
        raw.exec("INSERT INTO phases VALUES ('p1', 'Old phase')");
        raw.exec("PRAGMA user_version = 2");
    }
    {
        AppDatabase db(file);
        QCOMPARE(test::await(db.getAllPhases()).size(), 0);
        // The old file had no such table, so the query can only succeed if the complete schema was
        // created and not just phases.
        QCOMPARE(rowCount(db, "exercise_phase_sets"), 0);
    }
    SQLite::Database raw(file.toStdString(), SQLite::OPEN_READONLY);
    QCOMPARE(raw.execAndGet("PRAGMA user_version").getInt(), 5);

    // The copy's name carries the version the file had, here 2, and not the version it was brought
    // to.
    const QString backup = file + ".v2.bak";
    QVERIFY(QFile::exists(backup));
    // The copy must be a usable database on its own, with the old row and the old version number,
    // since it is now the only place that holds the user's earlier data.
    SQLite::Database copy(backup.toStdString(), SQLite::OPEN_READONLY);
    QCOMPARE(copy.execAndGet("SELECT name FROM phases WHERE id = 'p1'").getString(), std::string("Old phase"));
    QCOMPARE(copy.execAndGet("PRAGMA user_version").getInt(), 2);
}

void TestSchema::version4FileGainsTheNewColumnsKeepingEveryRow()
{
    const QString file = path("v4.sqlite");
    {
        SQLite::Database raw(file.toStdString(), SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
        createVersion4Tables(raw);
        raw.exec("INSERT INTO phases (id, name) VALUES ('p1', 'Base')");
        raw.exec("INSERT INTO exercise_tags (id, name) VALUES ('t1', 'Legs')");
        // One exercise of each type, because the type decides what a set's reps mean to the
        // migration. The fifth, below, is marked deleted, to show that its sets are converted as
        // well.
        raw.exec("INSERT INTO exercises (id, name, type, intensity_unit, is_synced) VALUES "
                 "('e-reps', 'Squat', 'reps', 'weight', 1), ('e-timer', 'Plank', 'timer', 'none', 1), "
                 "('e-watch', 'Hang', 'stopwatch', 'none', 0), ('e-dist', 'Run', 'distance', 'none', 1)");
        raw.exec("INSERT INTO exercises (id, name, type, is_deleted) VALUES ('e-gone', 'Row', 'distance', 1)");
        raw.exec("INSERT INTO exercise_tag_assignments (id, exercise_id, tag_id) VALUES ('a1', 'e-reps', 't1')");
        raw.exec("INSERT INTO exercise_phase_configs (id, exercise_id, phase_id) VALUES ('c1', 'e-dist', 'p1')");
        raw.exec("INSERT INTO exercise_phase_sets (id, exercise_phase_config_id, set_number, target_distance) "
                 "VALUES ('ps1', 'c1', 1, 5000.0)");
        raw.exec("INSERT INTO workout_plans (id, name) VALUES ('r1', 'Monday')");
        raw.exec("INSERT INTO workout_plan_exercises (id, workout_plan_id, exercise_id, order_index) "
                 "VALUES ('re1', 'r1', 'e-reps', 0)");
        raw.exec("INSERT INTO workout_sessions (id, name, started_at, finished_at) VALUES "
                 "('s1', 'Morning', 1700000000, 1700003600)");
        // In version 4 a distance exercise kept its metres in reps. So w4 must go from reps 5000
        // to distance_meters 5000 with reps NULL, and w6 likewise with 400, while the 10 in w1 are
        // real repetitions and stay. w5 has nothing to move and must not gain a 0.
        raw.exec("INSERT INTO workout_sets (id, workout_session_id, exercise_id, set_number, reps, weight, "
                 "duration_seconds, completed_at, notes) VALUES "
                 "('w1', 's1', 'e-reps', 1, 10, 60.5, NULL, 1700000100, 'easy'), "
                 "('w2', 's1', 'e-timer', 1, NULL, NULL, 45, 1700000200, NULL), "
                 "('w3', 's1', 'e-watch', 1, NULL, NULL, 90, 1700000300, NULL), "
                 "('w4', 's1', 'e-dist', 1, 5000, NULL, 1500, 1700000400, NULL), "
                 "('w5', 's1', 'e-dist', 2, NULL, NULL, NULL, NULL, NULL), "
                 "('w6', 's1', 'e-gone', 1, 400, NULL, NULL, 1700000500, NULL)");
    }
    // Every table but the sets' as it was, to compare after.
    const auto rowsOf = [](SQLite::Database &db, const char *table, const std::string &columns) {
        QStringList out;
        SQLite::Statement rows(db, "SELECT " + columns + " FROM \"" + table + "\" ORDER BY rowid");
        while (rows.executeStep()) {
            QString line;
            // NULL is spelled out, so a value that turned from NULL into an empty string, or the
            // other way, shows as a difference.
            for (int i = 0; i < rows.getColumnCount(); ++i)
                line += (rows.getColumn(i).isNull() ? QStringLiteral("NULL")
                                                    : QString::fromStdString(rows.getColumn(i).getString()))
                        + "|";
            out << line;
        }
        return out;
    };
    // Builds the column list for rowsOf, such as "id", "name", "color". Naming the columns lets
    // the same query run on both sides of the migration; SELECT * would include library_id
    // afterwards and never match.
    const auto oldColumns = [](const ExpectedTable &table) {
        std::string out;
        for (const ExpectedColumn &c : table.columns)
            if (c.since <= 4)
                out += (out.empty() ? "\"" : ", \"") + std::string(c.name) + "\"";
        return out;
    };
    QHash<QString, QStringList> before;
    {
        // Has to happen before the store opens the file, since that is what migrates it.
        SQLite::Database raw(file.toStdString(), SQLite::OPEN_READONLY);
        for (const ExpectedTable &table : expectedTables())
            before.insert(table.name, rowsOf(raw, table.name, oldColumns(table)));
    }

    {
        AppDatabase db(file);
        // The app reads the moved distance: the run's longest distance is the 5000 m kept in reps.
        const auto figures =
            run<QList<ExerciseSessionFigures>>(db, [](Connection &c) { return ops::exerciseFigures(c, "e-dist", {}); });
        // Both runs, w4 with its distance and the empty w5, belong to session s1, so there is one
        // entry.
        QCOMPARE(figures.size(), 1);
        QCOMPARE(figures.first().longestDistance, std::optional<double>(5000.0));
    }
    SQLite::Database raw(file.toStdString(), SQLite::OPEN_READONLY);
    QCOMPARE(raw.execAndGet("PRAGMA user_version").getInt(), 5);
    // Additive: nothing is copied aside, nothing recreated.
    QVERIFY(!QFile::exists(file + ".v4.bak"));
    for (const ExpectedTable &table : expectedTables()) {
        // Compared as a string_view because == on two const char pointers would compare addresses.
        // The sets are left out here since their reps are meant to change; they are checked value
        // by value below.
        if (std::string_view(table.name) == "workout_sets")
            continue;
        QCOMPARE(rowsOf(raw, table.name, oldColumns(table)), before.value(table.name));
    }
    // One entry for each of the five exercises, the deleted one included: the new column starts as
    // NULL and is not filled with a guess.
    QCOMPARE(rowsOf(raw, "exercises", "\"library_id\""), QStringList(5, "NULL|"));
    // The sets: the same rows and values, a distance's metres moved out of reps (a deleted
    // exercise's too), every set a working set with nothing planned or rated.
    QCOMPARE(rowsOf(raw, "workout_sets", "id, reps, weight, duration_seconds, completed_at, notes, distance_meters"),
             QStringList({"w1|10|60.5|NULL|1700000100|easy|NULL|", "w2|NULL|NULL|45|1700000200|NULL|NULL|",
                          "w3|NULL|NULL|90|1700000300|NULL|NULL|", "w4|NULL|NULL|1500|1700000400|NULL|5000.0|",
                          "w5|NULL|NULL|NULL|NULL|NULL|NULL|", "w6|NULL|NULL|NULL|1700000500|NULL|400.0|"}));
    QCOMPARE(rowsOf(raw, "workout_sets",
                    "set_type, rpe, target_reps, target_seconds, target_weight, "
                    "target_distance_meters"),
             QStringList(6, "working|NULL|NULL|NULL|NULL|NULL|"));
}

void TestSchema::migrationCleansControlCharactersOutOfNames_data()
{
    // Each row stores one raw value in a version 4 file and names what it must read after
    // migration. Names and descriptions follow different rules, and among the names those of
    // workouts differ again, so the table and column are part of the data.
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("column");
    // Spliced into the INSERT unquoted, so a row can build its value with char(n) and keep control
    // characters out of the source text.
    QTest::addColumn<QString>("stored"); // an SQL expression
    QTest::addColumn<QStringList>("others"); // live rows of the same table, their names
    QTest::addColumn<QString>("deletedOther"); // a deleted row's name, or empty
    QTest::addColumn<QVariant>("cleaned"); // null: the column is NULL

    // A tab separates words and becomes a space; simply removing it would give BenchPress.
    QTest::newRow("tab between words") << "exercises"
                                       << "name"
                                       << "'Bench' || char(9) || 'Press'" << QStringList() << QString()
                                       << QVariant("Bench Press");
    // These separate nothing and vanish without a space, even in the middle of a word: Pu and ll
    // join to Pull.
    QTest::newRow("bell, DEL and NUL go")
        << "exercise_tags"
        << "name"
        << "char(7) || 'Pu' || char(127) || 'll' || char(0)" << QStringList() << QString() << QVariant("Pull");
    // Both characters go and an empty name is left. The column is NOT NULL, so a name has to be
    // put in its place.
    QTest::newRow("nothing left: the fallback name")
        << "phases"
        << "name"
        << "char(1) || char(2)" << QStringList() << QString() << QVariant("Phase");
    // The line feed becomes a space and only blanks remain, which counts as empty just as no
    // characters at all would.
    QTest::newRow("routine left empty") << "workout_plans"
                                        << "name"
                                        << "' ' || char(10) || ' '" << QStringList() << QString()
                                        << QVariant("Routine");
    // Cleaned, the name is Push, and the other row is push: names clash regardless of case. The
    // cleaned row takes the number and the untouched one keeps its name.
    QTest::newRow("takes another's name")
        << "exercise_tags"
        << "name"
        << "'Push' || char(27)" << QStringList{"push"} << QString() << QVariant("Push (2)");
    // Squat and Squat (2) are both taken, so counting goes on to 3.
    QTest::newRow("the next free number")
        << "exercises"
        << "name"
        << "'Squat' || char(31)" << QStringList{"Squat", "Squat (2)"} << QString() << QVariant("Squat (3)");
    QTest::newRow("a deleted row's name is free") << "exercises"
                                                  << "name"
                                                  << "'Row' || char(31)" << QStringList() << "Row" << QVariant("Row");
    // Cleaned, the name is 50 letters long, the most a phase may have, and already taken. The
    // suffix needs 4 characters, so the name is cut to 46 before it is added: 46 + 4 = 50.
    QTest::newRow("suffix fits the length rule")
        << "phases"
        << "name"
        << "'" + QString(50, 'a') + "' || char(1)" << QStringList{QString(50, 'a')} << QString()
        << QVariant(QString(46, 'a') + " (2)");
    // A carriage return with its line feed counts as one break, a lone carriage return as another,
    // and the NUL goes. Unlike in a name, the breaks stay.
    QTest::newRow("description keeps its lines")
        << "exercises"
        << "description"
        << "'One' || char(13) || char(10) || 'Two' || char(13) || 'Three' || char(0)" << QStringList() << QString()
        << QVariant("One\nTwo\nThree");
    QTest::newRow("empty description is none") << "workout_plans"
                                               << "description"
                                               << "char(2)" << QStringList() << QString() << QVariant();
    // The tab at the end turns to a space and is trimmed. The result equals another workout's
    // name, yet no number is added.
    QTest::newRow("workout names may repeat")
        << "workout_sessions"
        << "name"
        << "'Legs' || char(9)" << QStringList{"Legs"} << QString() << QVariant("Legs");
    // Unlike the other names, this column allows NULL, so nothing is invented for it.
    QTest::newRow("empty workout name is none") << "workout_sessions"
                                                << "name"
                                                << "char(3)" << QStringList() << QString() << QVariant();
}

void TestSchema::migrationCleansControlCharactersOutOfNames()
{
    QFETCH(QString, table);
    QFETCH(QString, column);
    QFETCH(QString, stored);
    QFETCH(QStringList, others);
    QFETCH(QString, deletedOther);
    QFETCH(QVariant, cleaned);
    const QString file = path(QStringLiteral("clean-%1.sqlite").arg(QTest::currentDataTag()).replace(' ', '-'));
    const std::string t = table.toStdString();
    const bool named = column == "name";
    {
        SQLite::Database raw(file.toStdString(), SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
        createVersion4Tables(raw);
        // When a description is under test, the row still needs a name, as exercises and
        // workout_plans declare it NOT NULL without a default. Sessions may go without one, and
        // when name itself is tested a second mention would name the column twice.
        const std::string nameOf = table == "workout_sessions" || named ? "" : ", name";
        raw.exec("INSERT INTO \"" + t + "\" (id, " + column.toStdString() + nameOf + ") VALUES ('x', "
                 + stored.toStdString() + (nameOf.empty() ? "" : ", 'Plain'") + ")");
        int n = 0;
        // The ids o0, o1 and so on follow the list's order, which the check at the end counts
        // through again. The names go into the SQL between single quotes, so a data row must not
        // use a quote in them.
        for (const QString &other : others)
            raw.exec("INSERT INTO \"" + t + "\" (id, name) VALUES ('o" + std::to_string(n++) + "', '"
                     + other.toStdString() + "')");
        if (!deletedOther.isEmpty())
            raw.exec("INSERT INTO \"" + t + "\" (id, name, is_deleted) VALUES ('d', '" + deletedOther.toStdString()
                     + "', 1)");
    }
    {
        AppDatabase db(file);
        // The request makes the store open and migrate the file; the count shows that resolving a
        // clash renames and does not drop. For the row with Squat and Squat (2) that is 1 + 2 + 0
        // = 3.
        QCOMPARE(rowCount(db, t.c_str()), 1 + int(others.size()) + (deletedOther.isEmpty() ? 0 : 1));
    }
    SQLite::Database raw(file.toStdString(), SQLite::OPEN_READONLY);
    SQLite::Statement row(raw, "SELECT \"" + column.toStdString() + "\" FROM \"" + t + "\" WHERE id = 'x'");
    QVERIFY(row.executeStep());
    // An invalid QVariant stands for SQL NULL. It is told apart here because reading a NULL as a
    // string would look like an empty text.
    if (cleaned.isNull())
        QVERIFY(row.getColumn(0).isNull());
    else
        QCOMPARE(QString::fromStdString(row.getColumn(0).getString()), cleaned.toString());
    // The other rows keep their names as they were.
    int n = 0;
    for (const QString &other : others)
        QCOMPARE(
            QString::fromStdString(
                raw.execAndGet("SELECT name FROM \"" + t + "\" WHERE id = 'o" + std::to_string(n++) + "'").getString()),
            other);
}

void TestSchema::timestampsKeepWholeSeconds()
{
    AppDatabase db(path("time.sqlite"));
    // 900 ms, so that cutting and rounding differ: cut, the time reads 12:00:00, rounded it would
    // be 12:00:01.
    const QDateTime written(QDate(2026, 3, 1), QTime(12, 0, 0, 900));
    PhasesCompanion phase = companions::phase({}, "Timed", std::nullopt, 0);
    // A value set here takes the place of the column's default, the current time.
    phase.createdAt = written;
    const QString id = test::await(db.insertPhase(phase));
    const auto read = test::await(db.getPhaseById(id));
    QVERIFY(read);
    QCOMPARE(read->createdAt, QDateTime(QDate(2026, 3, 1), QTime(12, 0, 0)));
    // Before the epoch, the cut goes towards minus infinity.
    QCOMPARE(toUnixSeconds(QDateTime::fromMSecsSinceEpoch(-100, Qt::UTC)), qint64(-1));
}

void TestSchema::writeChecks_data()
{
    QTest::addColumn<int>("table"); // 0 phase, 1 tag, 2 exercise, 3 set
    // For table 3 this is no name but says how the set number is given: absent or null.
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("column");
    // The full text is compared, so a changed wording of a message has to be changed here too.
    QTest::addColumn<QString>("reason"); // empty: accepted

    const QString required = reasons::required;
    QTest::newRow("phase name of 51") << 0 << QString(51, 'x') << "name"
                                      << "Must be at most 50 characters long.";
    QTest::newRow("phase name of 50") << 0 << QString(50, 'x') << "name"
                                      << "";
    QTest::newRow("empty phase name") << 0 << ""
                                      << "name"
                                      << "Must be at least 1 character long.";
    QTest::newRow("tag name of 50") << 1 << QString(50, 'x') << "name"
                                    << "";
    QTest::newRow("tag name of 51") << 1 << QString(51, 'x') << "name"
                                    << "Must be at most 50 characters long.";
    QTest::newRow("exercise name of 100") << 2 << QString(100, 'x') << "name"
                                          << "";
    QTest::newRow("exercise name of 101") << 2 << QString(101, 'x') << "name"
                                          << "Must be at most 100 characters long.";
    // Lengths count UTF-16 code units: 25 emoji are 50 units.
    QTest::newRow("25 emoji phase") << 0 << QString("😀").repeated(25) << "name"
                                    << "";
    // 26 emoji are 52 code units, over the limit of 50, although only 26 characters are seen.
    QTest::newRow("26 emoji phase") << 0 << QString("😀").repeated(26) << "name"
                                    << "Must be at most 50 characters long.";
    // Leaving a required value out and setting it to NULL are separate mistakes with separate
    // messages; this row and the next hold them apart.
    QTest::newRow("set without number") << 3 << "absent"
                                        << "setNumber"
                                        << "This value was required, but isn't present";
    QTest::newRow("set with null number")
        << 3 << "null"
        << "setNumber"
        << "This column is not nullable and doesn't have a default value. Null fields thus can't be inserted.";
}

void TestSchema::writeChecks()
{
    QFETCH(int, table);
    QFETCH(QString, name);
    QFETCH(QString, column);
    QFETCH(QString, reason);

    AppDatabase db(path(QStringLiteral("checks-%1.sqlite").arg(QTest::currentDataTag())));
    // Holds the write without starting it, so that it begins inside the try block below and a
    // refusal is caught there whichever way it is raised.
    std::function<QCoro::Task<void>()> write;
    const char *tableName = nullptr;
    switch (table) {
    case 0:
        tableName = "phases";
        write = [&] {
            // The coroutine captures nothing and takes what it needs as parameters, which are kept
            // in its own frame and so last as long as it does.
            return [](AppDatabase *d, QString n) -> QCoro::Task<void> {
                co_await d->insertPhase(companions::phase({}, n, std::nullopt, 0));
            }(&db, name);
        };
        break;
    case 1:
        tableName = "exercise_tags";
        write = [&] {
            return [](AppDatabase *d, QString n) -> QCoro::Task<void> {
                co_await d->insertTag(companions::tag({}, n, std::nullopt));
            }(&db, name);
        };
        break;
    case 2:
        tableName = "exercises";
        write = [&] {
            return [](AppDatabase *d, QString n) -> QCoro::Task<void> {
                co_await d->insertExercise(companions::exercise({}, n));
            }(&db, name);
        };
        break;
    default: {
        tableName = "exercise_phase_sets";
        ExercisePhaseSetsCompanion set = companions::phaseSet({}, "config", 1, "working");
        set.setNumber = name == "null" ? Value<qint64>::null() : Value<qint64>::absent();
        // set is captured by value because it ends with this block, before write is called. The
        // store and the name of the other cases belong to the whole function, so a reference will
        // do there.
        write = [&db, set] {
            return [](AppDatabase *d, ExercisePhaseSetsCompanion s) -> QCoro::Task<void> {
                co_await d->insertPhaseSet(s);
            }(&db, set);
        };
    }
    }

    try {
        test::await(write());
        QVERIFY2(reason.isEmpty(), "the write should have been refused");
        QCOMPARE(rowCount(db, tableName), 1);
    } catch (const InvalidDataException &e) {
        // The reason is looked up by the companion's field, setNumber, and not by the database
        // column set_number.
        QCOMPARE(e.reasonFor(column), reason);
        QVERIFY(e.message().contains(column + ": " + reason));
        // A refused write must leave no row behind; checks made only after the insert would show
        // here.
        QCOMPARE(rowCount(db, tableName), 0);
    }
}

void TestSchema::replaceKeepsAbsentAndClearsPresentNull()
{
    AppDatabase db(path("replace.sqlite"));
    ExercisesCompanion insert = companions::exercise({}, "Row");
    insert.description = QStringLiteral("Keep the back straight");
    const QString id = test::await(db.insertExercise(insert));

    // Only id and name are set; every other field is absent, which means leave as it is. That is
    // why the description survives the first update.
    ExercisesCompanion keep;
    keep.id = id;
    keep.name = QStringLiteral("Barbell row");
    QVERIFY(test::await(db.updateExercise(keep)));
    auto row = test::await(db.getExerciseById(id));
    QCOMPARE(row->name, QStringLiteral("Barbell row"));
    QCOMPARE(row->description, std::optional<QString>("Keep the back straight"));

    ExercisesCompanion clear = keep;
    // Present but NULL, unlike absent: this asks for the description to be emptied. Leaving the
    // line out would repeat the first update.
    clear.description = Value<QString>::null();
    QVERIFY(test::await(db.updateExercise(clear)));
    row = test::await(db.getExerciseById(id));
    QVERIFY(!row->description.has_value());

    // An unknown id is answered with false and is not an error.
    ExercisesCompanion missing = keep;
    missing.id = QStringLiteral("no-such-id");
    QVERIFY(!test::await(db.updateExercise(missing)));
}

void TestSchema::observedQueryDeliversOnlyAfterChangingWrites()
{
    AppDatabase db(path("watch.sqlite"));
    auto watch = db.watchAllExercises();
    // The first delivery is the current result, here an empty list, and comes without any write.
    // The counts below build on it, so it has to arrive before the insert.
    QVERIFY(test::waitUntil([&] { return watch->deliveries() == 1; }));
    QCOMPARE(watch->value().size(), 0);

    const QString id = test::await(db.insertExercise(companions::exercise({}, "Plank")));
    QVERIFY(test::waitUntil([&] { return watch->deliveries() == 2; }));
    QCOMPARE(watch->value().size(), 1);

    // No row changed: no new delivery, even after later requests have been answered.
    QCOMPARE(test::await(db.softDeleteExercise("no-such-id")), 0);
    // Answered reads give a delivery sent by mistake the time to arrive. Comparing the count at
    // once could pass merely because it was still on its way.
    test::await(db.getAllPhases());
    test::await(db.getAllPhases());
    QCOMPARE(watch->deliveries(), 2);

    // A write to another table does not concern this query either.
    test::await(db.insertTag(companions::tag({}, "Core", std::nullopt)));
    test::await(db.getAllPhases());
    QCOMPARE(watch->deliveries(), 2);

    // The row stays in the table with is_deleted set, but it did change, so the query runs again
    // and its result no longer lists the exercise.
    QCOMPARE(test::await(db.softDeleteExercise(id)), 1);
    QVERIFY(test::waitUntil([&] { return watch->deliveries() == 3; }));
    QCOMPARE(watch->value().size(), 0);
}

void TestSchema::closingFailsTheRequestsItHasNotAnswered()
{
    // The app closing with a request queued: its waiter ends with a failure instead of staying
    // suspended (and its coroutine frames leaked) for good.
    auto db = std::make_unique<AppDatabase>(path("closing.sqlite"));
    QString error;
    bool ended = false;
    // A task starts running when it is called, so the request is already queued and the coroutine
    // suspended when this statement ends. Once resumed it touches only error and ended, never d,
    // which is being destroyed by then.
    QCoro::Task<void> waiting = [](AppDatabase *d, QString *error, bool *ended) -> QCoro::Task<void> {
        try {
            QCoro::Task<QList<Phase>> reading = d->getAllPhases();
            co_await std::move(reading);
        } catch (const Exception &e) {
            *error = e.message();
        }
        *ended = true;
    }(db.get(), &error, &ended);
    // No event loop has run since the request was made, so its answer cannot have been delivered
    // yet. This confirms that the case under test is really reached.
    QVERIFY(!ended);
    // The waiter is resumed with the failure before this returns; the check that follows does not
    // wait for it.
    db.reset();
    QVERIFY(ended);
    QCOMPARE(error, QStringLiteral("The store closed before answering"));
}

// A core application is enough: the tests need an event loop for the store's answers but no
// display.
QTEST_GUILESS_MAIN(TestSchema)
#include "tst_schema.moc"
