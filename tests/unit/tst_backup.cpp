// The backup of the whole store and its restore, against a real SQLite file: a full round trip,
// the merge rules, and every kind of bad file leaving the store as it was.
#include "core/config/build_info.h"
#include "core/database/database.h"
#include "core/providers/app_scope.h"
#include "core/transfer/backup.h"
#include "core/transfer/shown_value.h"
#include "test_support.h"

#include <QDir>
#include <QProcess>
#include <QTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <nlohmann/json.hpp>

#include <cstdio>
#include <cstdlib>

#if defined(Q_OS_UNIX)
#include <sys/stat.h>
#endif

using namespace liftora;
using namespace liftora::db;
using liftora::test::await;
using Json = nlohmann::ordered_json;

namespace {

// Wraps a StoreCall in a QCoro::Task, the form in which the helpers below pass it to await(). The
// call is taken by value, so the coroutine frame owns it for as long as the database work runs.
template <typename T>
QCoro::Task<T> finished(StoreCall<T> call)
{
    co_return co_await call;
}

// Reads a whole table, soft-deleted rows included, since the query has no WHERE. Ordering by id
// makes two reads comparable whatever order the rows were inserted in, and lets the tests pick
// rows by index: "ex-1" comes before "ex-other", "tag-1" before "tag-new".
template <typename R>
QList<R> allRows(AppDatabase *db)
{
    return await(finished(db->call<QList<R>>([](Connection &c) { return c.select<R>("ORDER BY \"id\""); })));
}

// Inserts one row directly, past the restore code under test, and returns once it is stored. The
// lambda holds its own copy of the row; the 0 is there because call<int> needs a result. A row
// must be put after the rows it refers to.
template <typename R>
void put(AppDatabase *db, const R &row)
{
    await(finished(db->call<int>([row](Connection &c) {
        c.insert(row.toCompanion());
        return 0;
    })));
}

// A fixed point in time plus an offset, so that the tests can speak of "updated at 100" and
// compare small numbers. Whole seconds only, which is also what iso() can write, so a time loses
// nothing on its way through a file.
QDateTime at(qint64 seconds)
{
    return fromUnixSeconds(1'750'000'000 + seconds);
}

// Every row of every table, as text: what "the store is unchanged" compares.
QStringList everything(AppDatabase *db)
{
    QStringList out;
    // Generic because each table has its own row type; toString() is what they share. The tables
    // follow the order in which the restore reports them: exercises third, exercise_phase_sets
    // sixth.
    const auto add = [&](const auto &rows) {
        for (const auto &row : rows)
            out << row.toString();
    };
    add(allRows<Phase>(db));
    add(allRows<ExerciseTag>(db));
    add(allRows<Exercise>(db));
    add(allRows<ExerciseTagAssignment>(db));
    add(allRows<ExercisePhaseConfig>(db));
    add(allRows<ExercisePhaseSet>(db));
    add(allRows<WorkoutPlan>(db));
    add(allRows<WorkoutPlanExercise>(db));
    add(allRows<WorkoutSession>(db));
    add(allRows<WorkoutSet>(db));
    return out;
}

// Runs a restore to its end and returns the message of the Exception it failed with, or an empty
// string if it succeeded. An expected message is therefore never found in the result of a restore
// that went through.
QString errorOf(QCoro::Task<transfer::BackupRestore> task)
{
    try {
        await(std::move(task));
    } catch (const Exception &error) {
        return error.message();
    }
    return {};
}

// Replaces whatever the path held. QVERIFY marks the running test as failed if the file cannot be
// opened, but returns from this helper alone.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

// A backup as the format describes it, with the given tables.
Json backupWith(Json tables, int version = 1)
{
    // Json is the ordered variant of the library's type, so the keys are written in the order they
    // are set here: the header fields first, the tables last.
    Json doc;
    doc["format"] = "liftora-backup";
    doc["format_version"] = version;
    doc["app_version"] = "0.1.0";
    doc["exported_at"] = "2026-12-16T03:00:00Z";
    doc["schema_version"] = 4;
    doc["tables"] = std::move(tables);
    return doc;
}

// The time as a file holds it. The restore refuses a date without a time zone, so at() has to
// yield a value whose ISO text carries one.
QString iso(qint64 seconds)
{
    return at(seconds).toString(Qt::ISODate);
}

// A complete exercise row for a file. Its unit is "weight" while mergeRules() stores "none", so
// the unit shows which of the two rows won. It claims to be synchronised, which a restored row
// must not remain.
Json exerciseRow(const QString &id, const QString &name, std::optional<qint64> updated, bool deleted = false)
{
    Json row{{"id", id.toStdString()},  {"name", name.toStdString()},        {"description", nullptr},
             {"type", "reps"},          {"intensity_unit", "weight"},        {"image_path", nullptr},
             {"is_image_synced", true}, {"created_at", iso(0).toStdString()}};
    // Without a time the key is left out altogether rather than set to null: this is the row of a
    // file that says nothing about when it was last edited.
    if (updated)
        row["updated_at"] = iso(*updated).toStdString();
    row["is_synced"] = true;
    row["is_deleted"] = deleted;
    return row;
}

} // namespace

// QtTest runs the private slots in the order declared, with init() and cleanup() around each test
// and around each data row of a test. So each case starts from an empty store in a directory of
// its own, and no case depends on another.
class TestBackup : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void roundTripOfAFullStore();
    void mergeRules_data();
    void mergeRules();
    void badFilesLeaveTheStoreUnchanged_data();
    void badFilesLeaveTheStoreUnchanged();
    void exportOverwritesOnlyEarlierBackups_data();
    void exportOverwritesOnlyEarlierBackups();
    void backToTheBackup_data();
    void backToTheBackup();
    void photoPathsAreCheckedOnRestore();
    void formatOneDistancesMoveOutOfReps_data();
    void formatOneDistancesMoveOutOfReps();
    void aLargeBackupRestores();
    void aRestoreCutShortLeavesTheOldStore();

private:
    // Rows in all ten tables: live and soft-deleted, synchronised and not, empty optionals,
    // texts with quotes, line breaks and non-Latin letters.
    void fillStore();
    QString path(const QString &name) const { return QDir(m_dir->path()).filePath(name); }

    // Declared before the scope on purpose: members are destroyed in reverse order, so the
    // database goes before the directory that holds its file, as in cleanup().
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<AppScope> m_scope;
    // Borrowed from m_scope and set anew by init(); it must not be used after cleanup().
    AppDatabase *m_db = nullptr;
};

// The suite started again as the process that a restore runs in, for the test that ends it
// part-way (LIFTORA_RESTORE_CHILD: the store's path and the file's, one per line).
void TestBackup::initTestCase()
{
    // In a normal run the variable is unset and nothing happens here. When
    // aRestoreCutShortLeavesTheOldStore() starts this program again it is set, and the process
    // does one restore and exits without reaching a test.
    const QString child = qEnvironmentVariable("LIFTORA_RESTORE_CHILD");
    if (child.isEmpty())
        return;
    const QStringList paths = child.split(u'\n');
    AppDatabase db(paths.at(0));
    // Shared and atomic because the restore updates it while the timer below reads it.
    auto progress = std::make_shared<std::atomic<int>>(0);
    // Polls the progress each millisecond while await() waits for the restore. The timer can only
    // fire because the event loop keeps turning during that wait.
    QTimer watch;
    bool told = false;
    connect(&watch, &QTimer::timeout, &watch, [&] {
        // Rows are being written inside the transaction.
        if (!told && progress->load() > 300) {
            // Said once: the parent needs a single signal that the write has begun.
            told = true;
            std::fputs("writing\n", stdout);
            // Standard output is a pipe here and thus buffered in blocks. Without the flush the
            // word would stay in this process, and the parent would not learn when to kill it.
            std::fflush(stdout);
        }
    });
    watch.start(1);
    // Two minutes instead of the default wait, as the file holds tens of thousands of rows. The
    // parent normally kills the process during this line.
    await(transfer::restoreBackup(&db, paths.at(1), progress), 120000);
    std::fputs("done\n", stdout);
    std::fflush(stdout);
    // Ends the process at once, so that the test named on the command line does not run. _Exit()
    // calls no destructors and need not flush the streams, hence the flush before it.
    std::_Exit(0);
}

// A new directory and a new scope for each case, so the database starts without rows. The scope is
// given the directory's path and therefore has to be made second.
void TestBackup::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    m_scope = test::makeScope({m_dir->path()});
    m_db = m_scope->databaseProvider();
}

void TestBackup::cleanup()
{
    // The scope first: it holds the database, whose file lies in the directory that the next line
    // deletes.
    m_scope.reset();
    m_dir.reset();
}

// Sixteen rows, each inserted after the rows it refers to: the exercise before its assignment, the
// configuration before its sets, the session before its workout sets. backToTheBackup() counts on
// these ids and times, so a change here can shift its numbers.
void TestBackup::fillStore()
{
    put(m_db, Phase{"ph-1", "Standard", 0xFF00D9FF, 0, at(0), at(10), true, false});
    put(m_db, Phase{"ph-2", "Kraft \"schwer\"", std::nullopt, 1, at(1), at(11), false, true});
    put(m_db, ExerciseTag{"tag-1", "Oberkörper", 0xFFEF4444, at(2), at(12), false, false});
    // Control characters the file must escape: a description holds line breaks only, a note anything.
    put(m_db, Exercise{"ex-1", "Bankdrücken", "Flach\nmit Pause, \"eng\" \\", "reps", "weight", "/home/u/p.jpg", false,
                       at(3), at(13), false, false, "lib-bench-press"});
    // A hundred Cyrillic letters are 200 bytes in UTF-8, so a length counted in bytes would differ
    // from one counted in characters. This row is soft-deleted and must still be exported.
    put(m_db, Exercise{"ex-2", QString(100, u'ж'), std::nullopt, "timer", "none", std::nullopt, true, at(4), at(14),
                       true, true});
    put(m_db, ExerciseTagAssignment{"as-1", "ex-1", "tag-1", at(5), true});
    put(m_db, ExercisePhaseConfig{"cf-1", "ex-1", "ph-1", at(6), at(16), false, false});
    // Between them, set-1 and set-2 fill each of the optional columns once and leave each empty
    // once, so a column mixed up with its neighbour or a null turned into 0 shows in the
    // comparison.
    put(m_db, ExercisePhaseSet{"set-1", "cf-1", 1, "working", 8, std::nullopt, std::nullopt, 82.5, "RPE 8", at(7),
                               at(17), false, false});
    put(m_db, ExercisePhaseSet{"set-2", "cf-1", 2, "rest", std::nullopt, 90, 0.25, std::nullopt, std::nullopt, at(7),
                               at(18), true, true});
    put(m_db, WorkoutPlan{"pl-1", "Push", "Montag", at(8), at(19), false, false});
    // A tab, a backslash and the control character 1: JSON allows none of them raw in a string, so
    // the writer has to escape them and the reader to restore them.
    put(m_db, WorkoutPlanExercise{"pe-1", "pl-1", "ex-1", 0, 3, 8, 120, "langsam\t\\ \x01"});
    // The emoji lies outside the basic plane: two UTF-16 units in a QString, four bytes in UTF-8.
    // The session after this one runs from 1969-12-31T23:59:59Z to 2000-02-29T00:00:00Z.
    put(m_db, WorkoutSession{"ws-1", "pl-1", "Push", at(100), at(3700), "gut 💪", false, false});
    // Before 1970 and on a leap day: the hand-written date text must get both right.
    put(m_db, WorkoutSession{"ws-2", std::nullopt, std::nullopt, fromUnixSeconds(-1), fromUnixSeconds(951782400),
                             std::nullopt, false, true});
    put(m_db, WorkoutSet{"wset-1", "ws-1", "ex-1", 1, 8, 80.0, std::nullopt, at(400), std::nullopt, "drop", 8.5,
                         std::nullopt, 10, std::nullopt, 82.5, std::nullopt});
    // Inserted before wset-2 so that insertion order and id order differ. The fraction has no
    // exact binary form, so the file needs enough digits to give the same number back.
    put(m_db, WorkoutSet{"wset-3", "ws-1", "ex-2", 2, std::nullopt, std::nullopt, 600, at(500), std::nullopt, "warmup",
                         std::nullopt, 1609.344, std::nullopt, 540, std::nullopt, 1500.0});
    put(m_db, WorkoutSet{"wset-2", "ws-1", "ex-2", 1, std::nullopt, std::nullopt, 45, std::nullopt, "links"});
}

// Exports the full store, empties it, restores and compares row by row, then restores once more.
// Reading the store as text before and after means that a column lost on the way shows up without
// a check of its own.
void TestBackup::roundTripOfAFullStore()
{
    fillStore();
    const QStringList before = everything(m_db);
    const QString file = path(transfer::suggestedBackupName(QDate(2026, 12, 16)));
    QCOMPARE(QFileInfo(file).fileName(), QStringLiteral("liftora-backup-2026-12-16.liftora.json"));

    auto progress = std::make_shared<std::atomic<int>>(0);
    const transfer::BackupExport written =
        await(transfer::exportBackup(m_db, file, transfer::Overwrite::backupsOnly, progress));
    // The sixteen rows of fillStore(), soft-deleted ones included: a backup that skipped them
    // could not bring a deletion back.
    QCOMPARE(written.rows, qint64(before.size()));
    QCOMPARE(written.tables.size(), 10);
    // The position is part of what is tested: the report lists ten tables in a fixed order, the
    // same in which everything() reads them.
    QCOMPARE(written.tables.at(5).table, QStringLiteral("exercise_phase_sets"));
    QCOMPARE(written.tables.at(5).rows, qint64(2));
    // Progress ends at 1000, its full scale, not at the number of rows.
    QCOMPARE(progress->load(), 1000);
    QVERIFY(transfer::isLiftoraBackup(file));
    // Only the owner may read the user's whole record; no temporary file is left beside it.
    QCOMPARE(QFile::permissions(file) & (QFileDevice::ReadGroup | QFileDevice::ReadOther), QFileDevice::Permissions());
    // The pattern matches any name that begins like the backup's, so a leftover with a suffix
    // would make two.
    QCOMPARE(QDir(m_dir->path()).entryList({QStringLiteral("liftora-backup*")}, QDir::Files).size(), 1);

    await(m_db->wipeAllUserData());
    // Proves that the rows are really gone, not just marked as deleted: otherwise the restore
    // below would find them and report them as kept.
    QVERIFY(everything(m_db).isEmpty());

    // The counter still stands at 1000 from the export and is handed over again, so a caller may
    // reuse one for several runs.
    const transfer::BackupRestore restored = await(transfer::restoreBackup(m_db, file, progress));
    QCOMPARE(restored.added, qint64(before.size()));
    QCOMPARE(restored.replaced, qint64(0));
    QCOMPARE(restored.kept, qint64(0));
    // The file names the version of the build that wrote it, which here is the running one.
    QCOMPARE(restored.appVersion, buildinfo::version());
    QVERIFY(restored.exportedAt.isValid());

    // Every row as it was, except that all of them wait for the next push now.
    QStringList expected = before;
    // Rows that were not synchronised, and tables without that flag, have nothing to replace and
    // stay as they are.
    for (QString &row : expected)
        row.replace(QStringLiteral("isSynced: true"), QStringLiteral("isSynced: false"));
    QCOMPARE(everything(m_db), expected);

    // Restoring the same file again changes nothing: every row is there and not older.
    const transfer::BackupRestore again = await(transfer::restoreBackup(m_db, file));
    QCOMPARE(again.added, qint64(0));
    QCOMPARE(again.kept, qint64(before.size()));
    QCOMPARE(everything(m_db), expected);
}

// The merge rule around its boundary: the stored row was updated at 100, and the file's row has
// 99, 100 or 101. Only 101 replaces it, so the file must be strictly newer. Whether either row is
// soft-deleted does not matter to the choice; the flag simply comes along with the row that wins.
void TestBackup::mergeRules_data()
{
    QTest::addColumn<bool>("stored"); // the store holds ex-1 (updated at 100, synchronised)
    QTest::addColumn<bool>("storedDeleted");
    QTest::addColumn<qint64>("fileUpdated"); // -1: the row has no updated_at
    QTest::addColumn<bool>("fileDeleted");
    QTest::addColumn<QString>("outcome"); // added, replaced, kept
    QTest::addColumn<QString>("name"); // the name afterwards
    QTest::addColumn<bool>("deleted");
    QTest::addColumn<bool>("synced");

    // QtTest checks the type of each value against its column, so this constant and the times
    // below have to be qint64, not int.
    const qint64 none = -1;
    QTest::newRow("missing: added") << false << false << qint64(50) << false << "added"
                                    << "Backup" << false << false;
    QTest::newRow("missing soft-deleted: added as deleted") << false << false << qint64(50) << true << "added"
                                                            << "Backup" << true << false;
    QTest::newRow("newer: replaced") << true << false << qint64(101) << false << "replaced"
                                     << "Backup" << false << false;
    QTest::newRow("newer soft-deleted: deleted, not removed") << true << false << qint64(200) << true << "replaced"
                                                              << "Backup" << true << false;
    // The deletion in the store is older than the edit in the file, so the exercise is live again:
    // a deletion has no precedence over a later edit.
    QTest::newRow("newer live over a deleted row: back") << true << true << qint64(200) << false << "replaced"
                                                         << "Backup" << false << false;
    QTest::newRow("same time: kept") << true << false << qint64(100) << false << "kept"
                                     << "Stored" << false << true;
    QTest::newRow("older: kept") << true << false << qint64(99) << false << "kept"
                                 << "Stored" << false << true;
    // The counterpart: a deletion in the file that is older than the stored edit must not take
    // effect.
    QTest::newRow("older soft-deleted: kept live") << true << false << qint64(10) << true << "kept"
                                                   << "Stored" << false << true;
    QTest::newRow("no updated_at: kept") << true << false << none << false << "kept"
                                         << "Stored" << false << true;
}

// Sets up a store with or without ex-1, restores a file that holds just ex-1, and checks both the
// counts reported and the row that remains. A kept row also keeps its synchronised flag, while an
// added or replaced one has to be pushed again.
void TestBackup::mergeRules()
{
    QFETCH(bool, stored);
    QFETCH(bool, storedDeleted);
    QFETCH(qint64, fileUpdated);
    QFETCH(bool, fileDeleted);
    QFETCH(QString, outcome);
    QFETCH(QString, name);
    QFETCH(bool, deleted);
    QFETCH(bool, synced);

    // A row the file does not hold stays whatever happens.
    put(m_db,
        Exercise{"ex-other", "Other", std::nullopt, "reps", "none", std::nullopt, true, at(0), at(0), true, false});
    if (stored)
        put(m_db, Exercise{"ex-1", "Stored", std::nullopt, "reps", "none", std::nullopt, true, at(0), at(100), true,
                           storedDeleted});
    const QString file = path(QStringLiteral("merge.liftora.json"));
    writeFile(
        file,
        QByteArray::fromStdString(
            backupWith({{"exercises",
                         Json::array({exerciseRow("ex-1", "Backup",
                                                  fileUpdated < 0 ? std::nullopt : std::optional<qint64>(fileUpdated),
                                                  fileDeleted)})}})
                .dump()));

    const transfer::BackupRestore result = await(transfer::restoreBackup(m_db, file));
    // Each comparison turns the outcome into 1 or 0. For "replaced" the three lines expect 0, 1
    // and 0, so a row counted twice or under the wrong heading fails.
    QCOMPARE(result.added, qint64(outcome == "added"));
    QCOMPARE(result.replaced, qint64(outcome == "replaced"));
    QCOMPARE(result.kept, qint64(outcome == "kept"));
    QCOMPARE(result.tables.at(2).table, QStringLiteral("exercises"));
    // One row in total: ex-other is in the store but not in the file, and such rows appear in none
    // of the counts.
    QCOMPARE(result.tables.at(2).added + result.tables.at(2).replaced + result.tables.at(2).kept, qint64(1));

    const QList<Exercise> rows = allRows<Exercise>(m_db);
    QCOMPARE(rows.size(), 2);
    // By id, "ex-1" sorts before "ex-other", since the digit precedes the letter. This holds
    // whether the row was stored before or came from the file.
    const Exercise &row = rows.at(0);
    QCOMPARE(row.id, QStringLiteral("ex-1"));
    QCOMPARE(row.name, name);
    QCOMPARE(row.isDeleted, deleted);
    QCOMPARE(row.isSynced, synced);
    // The winning row is taken whole, not just its name: the time is the file's and the unit is
    // "weight", where the stored row had "none". The kept cases are left out, as their file time
    // may be the -1 that means none.
    if (outcome != "kept") {
        QCOMPARE(row.updatedAt, at(fileUpdated));
        QCOMPARE(row.intensityUnit, QStringLiteral("weight"));
    }
    QCOMPARE(rows.at(1).name, QStringLiteral("Other"));
    QVERIFY(rows.at(1).isSynced);

    // Rows of tables without updated_at are never replaced.
    if (stored && outcome == "kept" && fileUpdated < 0) {
        // The file's session starts 500 seconds later and has another name. Neither makes it
        // newer: without an updated_at on the row, the one already stored stays.
        put(m_db, WorkoutSession{"ws-1", std::nullopt, "Stored", at(0), std::nullopt, std::nullopt, true, false});
        writeFile(file, QByteArray::fromStdString(
                            backupWith({{"workout_sessions", Json::array({Json{{"id", "ws-1"},
                                                                               {"name", "Backup"},
                                                                               {"started_at", iso(500).toStdString()},
                                                                               {"is_synced", false},
                                                                               {"is_deleted", false}}})}})
                                .dump()));
        QCOMPARE(await(transfer::restoreBackup(m_db, file)).kept, qint64(1));
        QCOMPARE(allRows<WorkoutSession>(m_db).at(0).name, std::optional<QString>(QStringLiteral("Stored")));
    }
}

// One fault per row, with the message it must lead to. The rows cover the file itself, the header,
// the tables, single values, and the links between rows. Where a message names a row, rows are
// counted from 1 within their table.
void TestBackup::badFilesLeaveTheStoreUnchanged_data()
{
    QTest::addColumn<QByteArray>("content"); // "<dir>", "<missing>", "<huge>": no file of that content
    QTest::addColumn<QString>("message"); // a part of the message; %1 is the file's path

    const auto doc = [](Json tables, int version = 1) {
        return QByteArray::fromStdString(backupWith(std::move(tables), version).dump());
    };
    // A valid row that the store does not have. The cases below alter one thing in it, so that the
    // altered value is what the message has to be about.
    Json phase{{"id", "ph-new"},
               {"name", "Neu"},
               {"color", nullptr},
               {"order_index", 3},
               {"created_at", "2026-01-01T00:00:00Z"},
               {"updated_at", "2026-01-01T00:00:00Z"},
               {"is_synced", false},
               {"is_deleted", false}};
    // Takes the row by value and returns the changed copy, so phase itself stays valid for the
    // next case. Calls can be nested to change two values.
    const auto with = [](Json row, const char *key, Json value) {
        row[key] = std::move(value);
        return row;
    };

    // The text stops before the number: the position of the error comes from the parser and is not
    // pinned here. The same goes for the file cut short.
    QTest::newRow("not JSON") << QByteArray("name,date\nBench,2026-01-01\n")
                              << "The file \"%1\" is not a Liftora backup: it is not JSON (error at byte ";
    QTest::newRow("JSON, no format name")
        << QByteArray("{\"tables\": {}}") << "The file \"%1\" is not a Liftora backup: it has no format name.";
    QTest::newRow("wrong format name")
        << QByteArray("{\"format\": \"other-app\", \"format_version\": 1, \"tables\": {}}")
        << "The file \"%1\" is not a Liftora backup: its format is \"other-app\", not \"liftora-backup\".";
    // Version 3 is the first one refused, as 1 and 2 are readable. The tables are empty, so the
    // header alone has to decide.
    QTest::newRow("newer format version")
        << doc(Json::object(), 3)
        << "The file \"%1\" was written by a newer Liftora (backup format version 3); this version reads versions up "
           "to 2. Update Liftora to restore it.";
    // The list is empty, and the file is still refused: an unknown table is an error even if no
    // row would be lost.
    QTest::newRow("unknown table") << doc({{"photos", Json::array()}})
                                   << "The backup \"%1\" holds a table this version does not know: \"photos\".";
    // Two hundred opening brackets with no end. The depth has to be noticed on the way in, before
    // the missing end makes the text invalid JSON.
    QTest::newRow("too deep") << QByteArray(200, '[') << "it nests deeper than a backup does";
    // 51 characters against a limit of 50. The valid row in front makes the bad one row 2, which
    // shows that the message counts rows and names the right id.
    QTest::newRow("name too long")
        << doc({{"phases", Json::array({phase, with(with(phase, "id", "ph-long"), "name", std::string(51, 'x'))})}})
        << "The backup \"%1\" was not restored. Row 2 of table \"phases\" (id \"ph-long\"): name: Must be at most 50 "
           "characters long.";
    QTest::newRow("empty name")
        << doc({{"phases", Json::array({with(phase, "name", "")})}})
        << "Row 1 of table \"phases\" (id \"ph-new\"): name: Must be at least 1 character long.";
    // The first column missing is the one reported: the row has no other required value to
    // complain about before its name.
    QTest::newRow("required column missing")
        << doc({{"exercises", Json::array({Json{{"id", "ex-9"}, {"type", "reps"}}})}})
        << "Row 1 of table \"exercises\" (id \"ex-9\"): name: This value was required, but isn't present";
    QTest::newRow("null where none is allowed")
        << doc({{"phases", Json::array({with(phase, "name", nullptr)})}})
        << "Row 1 of table \"phases\" (id \"ph-new\"): name: This column is not nullable";
    // The number 2, not 1: the case is about a value that can be read as neither true nor false.
    QTest::newRow("flag not true or false")
        << doc({{"phases", Json::array({with(phase, "is_deleted", 2)})}})
        << "Row 1 of table \"phases\" (id \"ph-new\"): is_deleted is not true or false.";
    QTest::newRow("unreadable date")
        << doc({{"phases", Json::array({with(phase, "updated_at", "yesterday")})}})
        << "Row 1 of table \"phases\" (id \"ph-new\"): updated_at is not a date and time with a time zone";
    QTest::newRow("date without a zone") << doc(
        {{"phases", Json::array({with(phase, "created_at", "2026-01-01T00:00:00")})}})
                                         << "created_at is not a date and time with a time zone";
    QTest::newRow("unreadable number")
        << doc({{"phases", Json::array({with(phase, "order_index", "three")})}})
        << "Row 1 of table \"phases\" (id \"ph-new\"): order_index is not a whole number.";
    QTest::newRow("unknown column") << doc({{"phases", Json::array({with(phase, "colour", 1)})}})
                                    << "Row 1 of table \"phases\" (id \"ph-new\"): unknown column \"colour\".";
    // The same row twice, so even identical content does not excuse a repeated id.
    QTest::newRow("id twice in a table")
        << doc({{"phases", Json::array({phase, phase})}})
        << "Row 2 of table \"phases\": the id \"ph-new\" appears more than once in the table.";
    // Ids are unique across tables, not just within one: ph-new is a phase here and a tag in the
    // next table, and the message names both.
    QTest::newRow("id of another kind in the file")
        << doc({{"phases", Json::array({phase})},
                {"exercise_tags", Json::array({Json{{"id", "ph-new"}, {"name", "Tag"}}})}})
        << "Row 1 of table \"exercise_tags\": the id \"ph-new\" is also the id of a row of table \"phases\" in the backup.";
    // The same rule against the store: ph-1 is the phase that the test inserts before it restores.
    QTest::newRow("id of another kind in the store")
        << doc({{"phases", Json::array({phase})},
                {"exercise_tags", Json::array({Json{{"id", "ph-1"}, {"name", "Tag"}}})}})
        << "Row 1 of table \"exercise_tags\": the id \"ph-1\" belongs to a row of table \"phases\" in this app.";
    // The phase is fine, so the restore has already accepted a row when it meets the set whose
    // configuration exists nowhere. That phase must be gone again afterwards.
    QTest::newRow("reference to nothing, after valid rows")
        << doc({{"phases", Json::array({phase})},
                {"exercise_phase_sets",
                 Json::array({Json{{"id", "set-9"}, {"exercise_phase_config_id", "cf-none"}, {"set_number", 1}}})}})
        << "Row 1 of table \"exercise_phase_sets\" (id \"set-9\"): exercise_phase_config_id \"cf-none\" names no row "
           "of table \"exercise_phase_configs\", neither in the backup nor in this app.";
    // A value of a megabyte is quoted with its start and end only.
    const std::string huge = "h" + std::string(1 << 20, 'x') + "t";
    const QString shown = transfer::shownValue(QString::fromStdString(huge));
    // arg() fills the lowest numbered marker, so %2 is replaced here although there is no %1. The
    // result has no marker left, and the test compares it as it stands, without putting in the
    // path.
    QTest::newRow("long format name") << QByteArray::fromStdString(Json{{"format", huge}, {"format_version", 1}}.dump())
                                      << QStringLiteral("its format is \"%2\", not").arg(shown);
    QTest::newRow("long unknown column") << doc({{"phases", Json::array({with(phase, huge.c_str(), 1)})}})
                                         << QStringLiteral("unknown column \"%2\".").arg(shown);
    QTest::newRow("long id twice")
        << doc({{"phases", Json::array({with(phase, "id", huge), with(phase, "id", huge)})}})
        << QStringLiteral("Row 2 of table \"phases\": the id \"%2\" appears more than once").arg(shown);
    QTest::newRow("long reference") << doc(
        {{"exercise_phase_sets",
          Json::array({Json{{"id", "set-9"}, {"exercise_phase_config_id", huge}, {"set_number", 1}}})}})
                                    << QStringLiteral("exercise_phase_config_id \"%2\" names no row").arg(shown);
    // This and the next two are not contents but markers: the test makes a folder, nothing at all,
    // or an oversized file in place of writing these bytes.
    QTest::newRow("not a regular file") << QByteArray("<dir>") << "\"%1\" is not a regular file.";
    QTest::newRow("file gone") << QByteArray("<missing>") << "The file \"%1\" does not exist.";
    QTest::newRow("over 16 GB") << QByteArray(
        "<huge>") << "The file \"%1\" is larger than 16 GB and was not read: a Liftora backup is never that large.";
    // The parser holds one row at a time: one beyond any a backup holds is not read to its end.
    QTest::newRow("row over 32 MB")
        << doc({{"phases", Json::array({with(phase, "name", std::string(33 << 20, 'x'))})}})
        << "is not a Liftora backup: it holds a row or value of more than 32 MB, larger than any a backup holds";
    QTest::newRow("not an object") << QByteArray("[1, 2]")
                                   << "The file \"%1\" is not a Liftora backup: it is not a JSON object.";
    QTest::newRow("table not a list") << doc({{"phases", Json::object()}})
                                      << "Table \"phases\" of the backup \"%1\" is not a list of rows.";
    QTest::newRow("row not an object") << doc({{"phases", Json::array({phase, 7})}})
                                       << "Row 2 of table \"phases\" is not an object.";
    // A file's last row breaks a check after the others were written: all of them go again.
    QTest::newRow("bad row after written rows")
        << doc({{"phases",
                 Json::array({phase, with(phase, "id", "ph-2"), with(with(phase, "id", "ph-3"), "name", "")})}})
        << "Row 3 of table \"phases\" (id \"ph-3\"): name: Must be at least 1 character long.";
    // The text ends in "]}}", which closes the list, the tables and the document. Without these
    // three characters the only row is still complete, so the error shows at the very end, after a
    // row that could have been stored.
    QTest::newRow("cut short") << doc({{"phases", Json::array({phase})}}).chopped(3)
                               << "The file \"%1\" is not a Liftora backup: it is not JSON (error at byte ";
}

// Puts one phase into the store, restores the bad file, and checks the message, its length and
// that the store still holds exactly that phase.
void TestBackup::badFilesLeaveTheStoreUnchanged()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, message);
    put(m_db, Phase{"ph-1", "Standard", 0xFF00D9FF, 0, at(0), at(10), true, false});
    const QStringList before = everything(m_db);

    const QString file = path(QStringLiteral("bad.liftora.json"));
    if (content == "<dir>") {
        // A folder under the file's name: the path exists but cannot be read as a file.
        QVERIFY(QDir().mkpath(file));
    } else if (content == "<huge>") {
        // Sparse: the size is what is checked, before anything is read.
        QFile huge(file);
        QVERIFY(huge.open(QIODevice::WriteOnly));
        // One byte over the limit.
        QVERIFY(huge.resize(transfer::kMaxBackupBytes + 1));
    } else if (content != "<missing>") {
        writeFile(file, content);
    }
    const QString error = errorOf(transfer::restoreBackup(m_db, file));
    // Messages that contain %1 get the path put in; the others are parts of a message without it
    // and are compared as they are. The whole error is printed if the part is not found.
    QVERIFY2(error.contains(message.contains(QStringLiteral("%1")) ? message.arg(file) : message), qPrintable(error));
    // However large the file's values, the message stays a sentence.
    QVERIFY2(error.size() < 500, qPrintable(error.left(600)));
    QCOMPARE(everything(m_db), before);
}

// The combinations of what already lies at the target and whether replacing it was confirmed. An
// earlier backup needs no confirmation, another file does, and a folder is refused either way.
void TestBackup::exportOverwritesOnlyEarlierBackups_data()
{
    QTest::addColumn<QByteArray>("existing"); // empty: no file; "<dir>": a folder
    QTest::addColumn<bool>("asked"); // the user confirmed replacing it
    QTest::addColumn<QString>("message"); // empty: written

    QTest::newRow("new file") << QByteArray() << false << "";
    // Just the two header fields, after a line break and without any tables: enough to count as an
    // earlier backup.
    QTest::newRow("an earlier backup") << QByteArray("{\n\"format\": \"liftora-backup\", \"format_version\": 1}")
                                       << false << "";
    QTest::newRow("another file, not asked")
        << QByteArray("my thesis") << false
        << "\"%1\" exists and is not a Liftora backup; it was left as it is. Choose another file name.";
    QTest::newRow("another file, asked") << QByteArray("my thesis") << true << "";
    // Confirmed, and refused all the same: the user's consent covers replacing a file, not a
    // folder.
    QTest::newRow("a folder") << QByteArray("<dir>") << true
                              << "\"%1\" exists and is not a regular file; nothing was written.";
}

// Exports onto whatever the data row put there and checks that a refusal leaves the old content
// byte for byte, and that neither outcome leaves a second file behind.
void TestBackup::exportOverwritesOnlyEarlierBackups()
{
    QFETCH(QByteArray, existing);
    QFETCH(bool, asked);
    QFETCH(QString, message);
    fillStore();
    const QString file = path(QStringLiteral("target.json"));
    if (existing == "<dir>")
        QVERIFY(QDir().mkpath(file));
    else if (!existing.isEmpty())
        writeFile(file, existing);

    // Caught here because errorOf() takes the task of a restore, and this one is an export.
    QString error;
    try {
        await(transfer::exportBackup(m_db, file, asked ? transfer::Overwrite::any : transfer::Overwrite::backupsOnly));
    } catch (const Exception &e) {
        error = e.message();
    }
    if (message.isEmpty()) {
        QCOMPARE(error, QString());
        QVERIFY(transfer::isLiftoraBackup(file));
    } else {
        // The full message this time, not a part of it.
        QCOMPARE(error, message.arg(file));
        if (existing != "<dir>") {
            QFile kept(file);
            QVERIFY(kept.open(QIODevice::ReadOnly));
            QCOMPARE(kept.readAll(), existing);
        }
    }
    // Hidden files are included so that a temporary file named after the target would be found.
    // The expected one is the target itself; a folder is not listed under QDir::Files, so that
    // case expects none.
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files | QDir::Hidden).filter(QStringLiteral("target")).size(),
             existing == "<dir>" ? 0 : 1);
}

// The same scenario twice: going back either leaves what was created after the backup or removes
// it too.
void TestBackup::backToTheBackup_data()
{
    QTest::addColumn<bool>("removeNewer");
    QTest::newRow("what was added since stays") << false;
    QTest::newRow("what was added since goes") << true;
}

// Takes a backup, changes the store in several ways, and compares the two modes of a restore.
// Merging must undo none of the changes, while going back must undo the edits and, if asked,
// remove what is new. The steps build on one another, so their order matters.
void TestBackup::backToTheBackup()
{
    QFETCH(bool, removeNewer);
    fillStore();
    const QString file = path(QStringLiteral("then.liftora.json"));
    await(transfer::exportBackup(m_db, file, transfer::Overwrite::backupsOnly));
    const QStringList then = everything(m_db);

    // Since the backup: an exercise deleted (its updated_at unchanged, as a delete leaves it), a
    // phase renamed later, a set logged into an old workout, and new rows: a tag with an
    // assignment, a finished workout and the running one with its set.
    await(m_db->softDeleteExercise(QStringLiteral("ex-1")));
    // Plain SQL moves the time on by 5000 seconds, which makes the stored phase newer than the
    // file's. Merging has to keep it for that reason, and going back has to replace it in spite of
    // that.
    await(finished(m_db->call<int>([](Connection &c) {
        return c.execute("UPDATE \"phases\" SET \"name\" = 'Renamed', \"updated_at\" = \"updated_at\" + 5000 "
                         "WHERE \"id\" = 'ph-1'");
    })));
    put(m_db, WorkoutSet{"wset-new", "ws-1", "ex-1", 2, 5, 85.0, std::nullopt, at(500), std::nullopt});
    put(m_db, ExerciseTag{"tag-new", "Neu", std::nullopt, at(6000), at(6000), true, false});
    put(m_db, ExerciseTagAssignment{"as-new", "ex-1", "tag-new", at(6000), true});
    put(m_db, WorkoutSession{"ws-new", std::nullopt, "Later", at(7000), at(7600), std::nullopt, false, false});
    // No end time marks it as running; ws-new above has one and counts as finished.
    put(m_db, WorkoutSession{"ws-running", std::nullopt, "Now", at(8000), std::nullopt, std::nullopt, false, false});
    put(m_db, WorkoutSet{"wset-running", "ws-running", "ex-1", 1, 5, 60.0, std::nullopt, std::nullopt, std::nullopt});

    // Merging keeps all of that; going back counts the two changed rows and what could go: the
    // new set of the old workout, the tag, its assignment and the finished workout.
    const transfer::BackupPreview preview = await(transfer::previewBackup(m_db, file));
    QCOMPARE(preview.merge.replaced, qint64(0));
    QCOMPARE(preview.merge.kept, qint64(then.size()));
    QCOMPARE(preview.backToBackup.replaced, qint64(2));
    QCOMPARE(preview.backToBackup.kept, qint64(then.size() - 2));
    QCOMPARE(preview.backToBackup.removed, qint64(4));
    const QStringList before = everything(m_db);
    // The default mode is the merge, run here for real to confirm the preview: the same number of
    // rows, and ex-1 still deleted.
    QCOMPARE(await(transfer::restoreBackup(m_db, file)).replaced, qint64(0));
    QCOMPARE(everything(m_db).size(), before.size());
    QVERIFY(allRows<Exercise>(m_db).at(0).isDeleted);

    // Taken before the restore and in whole seconds, so that a time set during it can be equal but
    // not smaller.
    const qint64 started = QDateTime::currentSecsSinceEpoch();
    // The empty third argument stands for no progress counter.
    const transfer::BackupRestore back =
        await(transfer::restoreBackup(m_db, file, {}, {transfer::RestoreMode::backToBackup, removeNewer}));
    QCOMPARE(back.replaced, qint64(2));
    QCOMPARE(back.removed, qint64(removeNewer ? 4 : 0));
    // Of the two replaced rows one is the exercise; the other is the phase.
    QCOMPARE(back.tables.at(2).replaced, qint64(1));

    // The deleted exercise is back and waits for the push as an edit of now, so that a server
    // keeping the newest edit takes it; so is the phase as it was.
    const Exercise exercise = allRows<Exercise>(m_db).at(0);
    QVERIFY(!exercise.isDeleted);
    QVERIFY(!exercise.isSynced);
    // Not the time in the file, at(13): with that old time the row would look no newer than the
    // deletion it undoes.
    QVERIFY(toUnixSeconds(exercise.updatedAt) >= started);
    const Phase phase = allRows<Phase>(m_db).at(0);
    QCOMPARE(phase.name, QStringLiteral("Standard"));
    QVERIFY(!phase.isSynced);
    // The running workout and its set stay whatever was chosen.
    QVERIFY(!allRows<WorkoutSession>(m_db).isEmpty());
    const auto has = [&](const QStringList &rows, const char *id) {
        return std::any_of(rows.begin(), rows.end(), [&](const QString &row) {
            // The lower-case "id: " does not match the end of a name such as exerciseId, and the
            // comma keeps an id from matching a longer one that begins the same. Both rely on the
            // form in which toString() writes a row.
            return row.contains(QStringLiteral("id: %1,").arg(QLatin1String(id)));
        });
    };
    const QStringList now = everything(m_db);
    QVERIFY(has(now, "ws-running"));
    QVERIFY(has(now, "wset-running"));
    // Workout sets and assignments are removed outright when asked, so the id is gone from the
    // text of the store.
    QCOMPARE(has(now, "wset-new"), !removeNewer);
    QCOMPARE(has(now, "as-new"), !removeNewer);
    // Rows with a delete flag are soft-deleted, not removed.
    QVERIFY(has(now, "tag-new"));
    // The last by id, as "tag-new" sorts after "tag-1".
    const ExerciseTag tag = allRows<ExerciseTag>(m_db).last();
    QCOMPARE(tag.id, QStringLiteral("tag-new"));
    QCOMPARE(tag.isDeleted, removeNewer);
    // It was stored as synchronised. Being soft-deleted is a change that still has to be pushed,
    // so the flag falls; left alone, the tag keeps it.
    QCOMPARE(tag.isSynced, !removeNewer);

    // Going back again finds nothing to do.
    const transfer::BackupRestore again =
        await(transfer::restoreBackup(m_db, file, {}, {transfer::RestoreMode::backToBackup, removeNewer}));
    QCOMPARE(again.replaced, qint64(0));
    QCOMPARE(again.removed, qint64(0));
}

// A backup can name anything as a photo: a named pipe there would hang the form that shows it.
void TestBackup::photoPathsAreCheckedOnRestore()
{
#if !defined(Q_OS_UNIX)
    QSKIP("Named pipes of this form are POSIX");
#else
    const QString pipe = path(QStringLiteral("pipe"));
    // Opening a pipe for reading blocks until something writes to it, and nothing ever does here.
    QCOMPARE(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    const QString picture = path(QStringLiteral("a.png"));
    // Three bytes that are no picture: what counts on restore is the kind of file, not whether it
    // can be decoded.
    writeFile(picture, "png");
    Json withPipe = exerciseRow("ex-1", "Pipe", 10);
    withPipe["image_path"] = pipe.toStdString();
    Json withFile = exerciseRow("ex-2", "File", 10);
    withFile["image_path"] = picture.toStdString();
    Json onShare = exerciseRow("ex-3", "Share", 10);
    // Two leading slashes name a host and a share rather than a local file.
    onShare["image_path"] = "//host/share/a.png";
    const QString file = path(QStringLiteral("photos.liftora.json"));
    writeFile(file, QByteArray::fromStdString(
                        backupWith({{"exercises", Json::array({withPipe, withFile, onShare})}}).dump()));

    // A path that is turned down costs the exercise its photo, not its place in the store: the
    // restore neither fails nor skips the row.
    QCOMPARE(await(transfer::restoreBackup(m_db, file)).added, qint64(3));
    const QList<Exercise> rows = allRows<Exercise>(m_db);
    QCOMPARE(rows.size(), 3);
    QCOMPARE(rows.at(0).imagePath, std::nullopt);
    QCOMPARE(rows.at(1).imagePath, std::optional<QString>(picture));
    QCOMPARE(rows.at(2).imagePath, std::nullopt);
#endif
}

// The same file read under both versions: 5000 in reps becomes a distance of 5000 metres in format
// 1 and stays 5000 repetitions in format 2. The optionals are spelled out in full because the type
// of each value must match its column exactly.
void TestBackup::formatOneDistancesMoveOutOfReps_data()
{
    QTest::addColumn<int>("version");
    QTest::addColumn<std::optional<qint64>>("reps");
    QTest::addColumn<std::optional<double>>("distance");
    QTest::newRow("format 1 kept metres in reps") << 1 << std::optional<qint64>() << std::optional<double>(5000);
    QTest::newRow("format 2 means what it says") << 2 << std::optional<qint64>(5000) << std::optional<double>();
}

// A set does not say by itself what its number means; the type of its exercise does. The file
// therefore holds a run and a squat, each with one set that has a value in reps, and only the
// run's may move.
void TestBackup::formatOneDistancesMoveOutOfReps()
{
    QFETCH(int, version);
    QFETCH(std::optional<qint64>, reps);
    QFETCH(std::optional<double>, distance);
    Json run = exerciseRow("ex-run", "Run", 10);
    run["type"] = "distance";
    run["intensity_unit"] = "none";
    // The rows leave out the columns they do not need, so the restore has to fill in what is
    // missing as well.
    const Json tables{{"exercises", Json::array({run, exerciseRow("ex-squat", "Squat", 10)})},
                      {"workout_sessions", Json::array({Json{{"id", "ws-1"}, {"started_at", iso(100).toStdString()}}})},
                      {"workout_sets", Json::array({Json{{"id", "w-run"},
                                                         {"workout_session_id", "ws-1"},
                                                         {"exercise_id", "ex-run"},
                                                         {"set_number", 1},
                                                         {"reps", 5000}},
                                                    Json{{"id", "w-squat"},
                                                         {"workout_session_id", "ws-1"},
                                                         {"exercise_id", "ex-squat"},
                                                         {"set_number", 1},
                                                         {"reps", 5}}})}};
    const QString file = path("old.liftora.json");
    writeFile(file, QByteArray::fromStdString(backupWith(tables, version).dump()));
    await(transfer::restoreBackup(m_db, file));
    const QList<WorkoutSet> sets = allRows<WorkoutSet>(m_db);
    QCOMPARE(sets.size(), 2);
    // By id, "w-run" comes before "w-squat", so index 0 is the run.
    QCOMPARE(sets[0].reps, reps);
    QCOMPARE(sets[0].distanceMeters, distance);
    // A reps exercise keeps its reps in either format.
    QCOMPARE(sets[1].reps, std::optional<qint64>(5));
    QCOMPARE(sets[1].distanceMeters, std::optional<double>());
}

// What the app writes it reads back, at any size: a file far above the few MB of a typical store
// (and above the 200 MB an earlier version refused) restores whole.
void TestBackup::aLargeBackupRestores()
{
    // 210 descriptions of 1 MiB each make 220,200,960 bytes, above the 209,715,200 checked for
    // below, before names and keys are counted.
    const int exercises = 210;
    const QString description(1 << 20, u'd');
    // One transaction for the whole batch instead of one for each row. Capturing by reference
    // works because await() returns only after the lambda has run, while the locals are still
    // there.
    await(finished(m_db->call<bool>([&](Connection &c) {
        c.atomicTransaction([&] {
            for (int i = 0; i < exercises; ++i)
                c.insert(Exercise{QStringLiteral("ex-%1").arg(i), QStringLiteral("Übung %1").arg(i), description,
                                  "reps", "weight", std::nullopt, false, at(i), at(i), false, false}
                             .toCompanion());
        });
        return true;
    })));
    const QString file = path(QStringLiteral("large.liftora.json"));
    const int slow = 120000;
    QCOMPARE(await(transfer::exportBackup(m_db, file, transfer::Overwrite::backupsOnly), slow).rows, qint64(exercises));
    // Guards the premise: if the rows were made smaller, the test would otherwise pass without
    // testing a large file.
    QVERIFY(QFileInfo(file).size() > 200LL * 1024 * 1024);
    await(m_db->wipeAllUserData());

    QCOMPARE(await(transfer::restoreBackup(m_db, file), slow).added, qint64(exercises));
    const QList<Exercise> rows = allRows<Exercise>(m_db);
    QCOMPARE(rows.size(), exercises);
    // Compared without regard to position: ids sort as text, so "ex-10" comes before "ex-2".
    QVERIFY(std::all_of(rows.begin(), rows.end(), [&](const Exercise &e) { return e.description == description; }));
}

// A restore ended part-way (the process killed while it writes) leaves the store as it was:
// the old rows, never some of the file's among them.
void TestBackup::aRestoreCutShortLeavesTheOldStore()
{
    // A store of its own, since the child opens it by path and m_db must have no part in it.
    const QString store = path(QStringLiteral("cut.sqlite"));
    {
        // The braces close the database before the child process opens the same file.
        AppDatabase db(store);
        put(&db,
            Exercise{"ex-old", "Alt", std::nullopt, "reps", "weight", std::nullopt, false, at(1), at(1), false, false});
    }
    // Enough rows that the write is still going on when the parent has read the signal and sends
    // the kill.
    const int rows = 60000;
    const QString file = path(QStringLiteral("many.liftora.json"));
    {
        // Again a scope of its own: the file is flushed and closed on leaving it, so the child
        // reads it whole.
        QFile out(file);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(R"({"format": "liftora-backup", "format_version": 1, "tables": {"exercises": [)");
        // Written row by row, so the document is not built in memory first. The comma goes before
        // each row but the first.
        for (int i = 0; i < rows; ++i)
            out.write(QByteArray::fromStdString(
                (i ? "," : "")
                + exerciseRow(QStringLiteral("ex-%1").arg(i), QStringLiteral("Neu %1").arg(i), 5).dump()));
        out.write("]}}");
    }

    QProcess child;
    // The child gets the parent's environment plus the one variable, so it still finds what it
    // needs to start.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Store first, file second, with a line break between them: initTestCase() splits the text in
    // that order.
    environment.insert(QStringLiteral("LIFTORA_RESTORE_CHILD"), store + u'\n' + file);
    child.setProcessEnvironment(environment);
    // The first thing it runs is initTestCase(), which restores and ends there.
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("roundTripOfAFullStore")});
    QByteArray said;
    // The output can arrive in pieces, so it is collected. A child that has ended also stops the
    // wait, so a crash at the start is reported at once and not after a minute.
    QVERIFY(test::waitUntil(
        [&] {
            said += child.readAllStandardOutput();
            return said.contains("writing") || said.contains("done") || child.state() == QProcess::NotRunning;
        },
        60000));
    // Fails if the child never reported the write: a kill before that point would prove nothing
    // about a half-finished restore.
    QVERIFY2(said.contains("writing"), said.constData());
    // On Unix this is SIGKILL, which the child cannot catch, so it has no chance to roll back or
    // tidy up.
    child.kill();
    QVERIFY(child.waitForFinished(10000));

    // Opening the store again is part of the test: SQLite discards what an unfinished transaction
    // left in the files.
    AppDatabase db(store);
    const QList<Exercise> after = allRows<Exercise>(&db);
    // Finished before the kill: all of the file's rows; otherwise none of them.
    if (!said.contains("done"))
        QVERIFY2(after.size() == 1 || after.size() == rows + 1, qPrintable(QString::number(after.size())));
    // A single row has to be the one from before. With 60001 rows the transaction was committed
    // just before the kill, which is just as valid.
    if (after.size() == 1)
        QCOMPARE(after.first().id, QStringLiteral("ex-old"));
}

// A main() with a QCoreApplication and no GUI. It provides the event loop that await(), the timer
// and QProcess need, and the child process enters through it as well.
QTEST_GUILESS_MAIN(TestBackup)
#include "tst_backup.moc"
