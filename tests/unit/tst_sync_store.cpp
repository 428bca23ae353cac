// The store operations of the synchronisation and the sign-out, against a real SQLite file.
#include "core/database/database.h"
#include "core/database/operations.h"
#include "core/providers/app_scope.h"
#include "core/providers/preferences_store.h"
#include "core/sync/sync_manager.h"
#include "core/sync/sync_service.h"
#include "test_support.h"

#include <QTemporaryDir>
#include <QTest>

using namespace liftora;
using namespace liftora::db;
using liftora::test::await;

namespace {

// Turns a store call into a task that await can run to its end. The call is taken by value, so the
// coroutine frame owns it while suspended and doesn't depend on the caller's temporary.
template <typename T>
QCoro::Task<T> finished(StoreCall<T> call)
{
    co_return co_await call;
}

// Every row of a table, read straight from the file.
template <typename R>
QList<R> allRows(AppDatabase *db)
{
    // Rowid order puts an older row before one inserted later, which lets the tests address rows
    // by index. The select has no filter, so soft-deleted rows come back too.
    return await(finished(db->call<QList<R>>([](Connection &c) { return c.select<R>("ORDER BY rowid"); })));
}

// Counts rows as the file holds them, soft-deleted ones included, so a zero means that the rows
// are really gone.
qint64 rowCount(AppDatabase *db, const char *table)
{
    // SQLite can't bind a table name as a parameter, so it is spliced into the text. Only the
    // pointer is captured, which is enough because await blocks here until the query has run.
    return await(finished(db->call<qint64>([table](Connection &c) {
        sqlite3_stmt *stmt = c.statement(std::string("SELECT COUNT(*) FROM \"") + table + "\"");
        // Set up before the step so that it also acts when stepRow throws. The return value is
        // computed before the guard is destroyed, so the column is read while the statement still
        // stands on its row.
        detail::StatementReset guard{stmt};
        stepRow(c, stmt);
        return qint64(sqlite3_column_int64(stmt, 0));
    })));
}

// Runs SQL past the store's operations, for states they wouldn't produce: flags changed alone, a
// timestamp put back, a trigger. The values are spliced into the text, so callers pass only
// literals and ids of their own.
void exec(AppDatabase *db, const std::string &sql)
{
    await(finished(db->call<int>([sql](Connection &c) { return c.execute(sql); })));
}

} // namespace

class TestSyncStore : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void unsyncedRowsIncludeSoftDeletedOnesAndSkipSyncedOnes();
    void countUnsyncedItemsCountsEditsDeletionsAndNewRows();
    void findingUnsyncedRowsReadsOnlyThem();
    void markAllSyncedMarksOnlyRowsThatStillHoldWhatWasSent();
    void wipeAllUserDataEmptiesAllTenTablesAndNotifiesObservers();
    void wipeAllUserDataThatFailsEmptiesNothing();
    void scopeEntriesShareTheStoreAndTheApiClient();
    void pulledBatchGivesWayToAWaitingRequest();
    void pulledRowsOfAnEndedSessionAreRefused();
    void pulledNamesLoseTheirControlCharacters();
    void mergingSeededDefaultsMovesTheirUsesToTheAccountsRows();

private:
    // A phase, a tag, an exercise carrying the tag, its configuration and one set; all
    // synchronised.
    void addSyncedFixture();

    // Declared before the scope: members are destroyed in reverse order, so the directory outlives
    // the store that has its file open even if cleanup() didn't run.
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<AppScope> m_scope;
    // Borrowed from m_scope, so it dangles once cleanup() has reset the scope and until init()
    // fetches the next one.
    AppDatabase *m_db = nullptr;
    // Ids filled in by addSyncedFixture(). init() doesn't clear them, so a test that skips the
    // fixture must not use them.
    QString m_phase, m_tag, m_exercise, m_config, m_set;
};

void TestSyncStore::init()
{
    // Qt Test calls init() before each test function, so each one starts with a new directory and
    // a store of its own.
    m_dir = std::make_unique<QTemporaryDir>();
    m_scope = test::makeScope({m_dir->path()});
    m_db = m_scope->databaseProvider();
}

void TestSyncStore::cleanup()
{
    // The scope goes first: the database must be done with its file before the directory is
    // removed.
    m_scope.reset();
    m_dir.reset();
}

void TestSyncStore::pulledBatchGivesWayToAWaitingRequest()
{
    // One piece of 20,000 sets with room for all of them in one batch: a request posted
    // behind it ends the batch early, and the next batch goes on where it stopped.
    auto rows = std::make_shared<PulledRows>();
    const QDateTime at = QDateTime::fromSecsSinceEpoch(1740834309, Qt::UTC);
    for (int i = 0; i < 20000; ++i) {
        ExercisePhaseSetsCompanion set =
            companions::phaseSet(QStringLiteral("s%1").arg(i), QStringLiteral("c"), 1, QStringLiteral("working"));
        set.createdAt = at;
        set.updatedAt = at;
        set.isSynced = true;
        set.isDeleted = false;
        rows->phaseSets.append(set);
    }
    // The pieces hold the rows through a shared pointer, so the calls below all work from the same
    // 20,000 rows.
    const PulledPieces pieces{rows};
    auto first = m_db->applyPulledRows(pieces, {}, 20000, 60000);
    // Posted before the first batch is awaited. Awaiting that batch first would leave nothing
    // queued behind it, and it would have no reason to stop early.
    auto waiting = m_db->countUnsyncedItems();
    const PullCursor after = await(std::move(first));
    // Giving way must not mean standing still: the interrupted batch has to have written at least
    // 64 rows, yet fewer than all of them.
    QVERIFY(after.written >= 64);
    QVERIFY2(after.written < 20000, qPrintable(QString::number(after.written)));
    await(std::move(waiting));

    // The cursor carries both the position and the running total. If the first batch stopped after
    // 500 rows, the loop would go on from there and still end at 20,000, not at 19,500.
    PullCursor cursor = after;
    while (!cursor.atEnd(pieces))
        cursor = await(m_db->applyPulledRows(pieces, cursor, 20000, 60000));
    QCOMPARE(cursor.written, 20000);
    // The total alone could hide a row written twice or skipped. The ids s0 to s19999 are
    // distinct, so the table must hold exactly as many rows.
    QCOMPARE(rowCount(m_db, "exercise_phase_sets"), 20000);
}

void TestSyncStore::pulledNamesLoseTheirControlCharacters()
{
    // Another device's older version may have stored a tab in a name: the pull takes it out
    // instead of refusing the row, which would stop every later pull.
    auto rows = std::make_shared<PulledRows>();
    const QDateTime at = QDateTime::fromSecsSinceEpoch(1740834309, Qt::UTC);
    // The tabs stand at the end of this name and inside the next one: trailing ones vanish, giving
    // "Core", while an inner one becomes a space, giving "Kreuz heben".
    ExerciseTagsCompanion tag = companions::tag(QStringLiteral("t1"), QStringLiteral("Core\t\t"), 1);
    ExercisesCompanion exercise = companions::exercise(QStringLiteral("e1"), QStringLiteral("Kreuz\theben"));
    // A description may have several lines, so the escape character goes and the line break stays.
    // The break also ends the hex escape in the literal: directly before "ab", the compiler would
    // read \x1bab as a single character.
    exercise.description = QStringLiteral("Langsam\x1b\nab");
    tag.createdAt = exercise.createdAt = at;
    tag.updatedAt = exercise.updatedAt = at;
    tag.isSynced = exercise.isSynced = exercise.isImageSynced = true;
    tag.isDeleted = exercise.isDeleted = false;
    rows->tags.append(tag);
    rows->exercises.append(exercise);
    const PulledPieces pieces{rows};
    const PullCursor cursor = await(m_db->applyPulledRows(pieces, {}, 100, 60000));
    // One tag and one exercise: the cursor counts rows across tables.
    QCOMPARE(cursor.written, 2);
    QCOMPARE(await(m_db->getExerciseById(QStringLiteral("e1")))->name, QStringLiteral("Kreuz heben"));
    QCOMPARE(await(m_db->getExerciseById(QStringLiteral("e1")))->description,
             std::optional<QString>(QStringLiteral("Langsam\nab")));
    const QList<ExerciseTag> tags = await(m_db->getAllTags());
    QCOMPARE(tags.size(), 1);
    QCOMPARE(tags.first().name, QStringLiteral("Core"));
}

void TestSyncStore::pulledRowsOfAnEndedSessionAreRefused()
{
    auto rows = std::make_shared<PulledRows>();
    const QDateTime at = QDateTime::fromSecsSinceEpoch(1740834309, Qt::UTC);
    for (int i = 0; i < 3; ++i) {
        ExerciseTagsCompanion tag = companions::tag(QStringLiteral("t%1").arg(i), QStringLiteral("Tag"), 1);
        tag.createdAt = at;
        tag.updatedAt = at;
        tag.isSynced = true;
        tag.isDeleted = false;
        rows->tags.append(tag);
    }
    const PulledPieces pieces{rows};
    // A batch issued before the sign-out's wipe may run or be refused; one issued after it under
    // the old session is refused. Either way nothing of that session is left.
    const quint64 session = m_db->sessionGeneration();
    // The three calls are issued without awaiting in between, so that the wipe lands behind one
    // batch and ahead of the other, both carrying the old session's generation.
    auto before = m_db->applyPulledRows(pieces, {}, 100, 60000, session);
    auto wiping = m_db->wipeAllUserData();
    // Checked before the wipe is awaited: the generation has to change with the call itself, or a
    // batch issued meanwhile could still pass as current.
    QVERIFY(m_db->sessionGeneration() != session);
    auto late = m_db->applyPulledRows(pieces, {}, 100, 60000, session);
    // Both outcomes are allowed, so an exception is swallowed. If the batch did run, its rows fall
    // to the wipe behind it, as the count of 0 below confirms.
    try {
        await(std::move(before));
    } catch (const std::exception &) {}
    await(std::move(wiping));
    QVERIFY_THROWS_EXCEPTION(std::exception, await(std::move(late)));
    QCOMPARE(rowCount(m_db, "exercise_tags"), 0);

    // The new session's rows are written.
    const PullCursor written = await(m_db->applyPulledRows(pieces, {}, 100, 60000, m_db->sessionGeneration()));
    // The same rows from the same empty cursor are accepted now, so the refusal above came from
    // the session and not from the data.
    QCOMPARE(written.written, 3);
    QCOMPARE(rowCount(m_db, "exercise_tags"), 3);
}

// Builds the rows from parent to child, since each insert returns the id that later ones refer to:
// the configuration needs the exercise and the phase, and the set needs the configuration.
void TestSyncStore::addSyncedFixture()
{
    m_phase = await(m_db->insertPhase(companions::phase({}, QStringLiteral("Base"), 0xFF00D9FF, 0)));
    m_tag = await(m_db->insertTag(companions::tag({}, QStringLiteral("Legs"), std::nullopt)));
    m_exercise = await(m_db->insertExercise(companions::exercise({}, QStringLiteral("Squat"))));
    await(m_db->setTagsForExercise(m_exercise, {m_tag}));
    m_config = await(m_db->insertPhaseConfig(companions::phaseConfig({}, m_exercise, m_phase)));
    m_set = await(m_db->insertPhaseSet(companions::phaseSet({}, m_config, 1, QStringLiteral("working"), 10)));
    // New rows start unsynchronised. Reading them and marking that same snapshot goes the way a
    // push does.
    await(m_db->markAllSynced(await(m_db->getUnsyncedRows())));
    // By default a failed QCOMPARE returns from this helper only, so the calling test would carry
    // on with a fixture that isn't synchronised.
    QCOMPARE(await(m_db->countUnsyncedItems()), 0);
}

void TestSyncStore::unsyncedRowsIncludeSoftDeletedOnesAndSkipSyncedOnes()
{
    addSyncedFixture();
    const QString second = await(m_db->insertExercise(companions::exercise({}, QStringLiteral("Lunge"))));
    QCOMPARE(await(m_db->softDeleteExercise(m_exercise)), 1);

    const UnsyncedRows rows = await(m_db->getUnsyncedRows());
    // The soft-deleted "Squat" and the new "Lunge". Deleting an exercise adds none of its
    // dependent rows to the total.
    QCOMPARE(rows.size(), 2);
    QCOMPARE(rows.exercises.size(), 2);
    QCOMPARE(rows.exercises[0].id, m_exercise); // natural order: the older row first
    QVERIFY(rows.exercises[0].isDeleted);
    QCOMPARE(rows.exercises[1].id, second);
    QCOMPARE(await(m_db->getUnsyncedExercises()), rows.exercises);
    QVERIFY(await(m_db->getUnsyncedPhases()).isEmpty());
}

void TestSyncStore::countUnsyncedItemsCountsEditsDeletionsAndNewRows()
{
    addSyncedFixture();
    auto phase = await(m_db->getPhaseById(m_phase));
    // The companion starts from the stored row, which is synchronised. The count below only comes
    // out right if updatePhase marks the row as unsynchronised again.
    PhasesCompanion edit = phase->toCompanion();
    edit.name = QStringLiteral("Strength");
    QVERIFY(await(m_db->updatePhase(edit)));
    QCOMPARE(await(m_db->softDeleteTag(m_tag)), 1);
    await(m_db->insertPhaseSet(companions::phaseSet({}, m_config, 2, QStringLiteral("rest"), {}, 90)));

    // One edited phase, one soft-deleted tag and one new set, each from a different table: 1 + 1 +
    // 1 = 3.
    QCOMPARE(await(m_db->countUnsyncedItems()), 3);
}

void TestSyncStore::findingUnsyncedRowsReadsOnlyThem()
{
    // A large synchronised catalogue and two edits: a synchronisation reads the two rows, not
    // every page of the tables (which also filled the page cache at every run).
    addSyncedFixture();
    // One statement generates the ids synced-1 to synced-3000, already flagged as synchronised.
    // The descriptions give the rows enough bulk to spread over many pages.
    exec(m_db, "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 3000) "
               "INSERT INTO \"exercises\" (\"id\", \"name\", \"description\", \"is_synced\") "
               "SELECT 'synced-' || i, 'Exercise ' || i, 'Slow down and pause at the bottom.', 1 FROM n");
    const QString edited = await(m_db->insertExercise(companions::exercise({}, QStringLiteral("Lunge"))));
    QCOMPARE(await(m_db->softDeleteExercise(m_exercise)), 1);

    // Measures how many pages a read fetches from outside the page cache. The whole measurement is
    // one store call, so the counter is reset, used and read on the same connection.
    const auto pagesRead = [this](auto read) {
        return await(finished(m_db->call<int>([read](Connection &c) {
            sqlite3 *handle = c.db().getHandle();
            // Empties the cache as far as SQLite can. Pages left over from an earlier query would
            // count as hits and make the next read look cheaper than it is.
            sqlite3_db_release_memory(handle);
            int misses = 0, unused = 0;
            // The last argument, 1, resets the miss counter. The value returned here belongs to
            // earlier queries and is overwritten after the read.
            sqlite3_db_status(handle, SQLITE_DBSTATUS_CACHE_MISS, &misses, &unused, 1);
            read(c);
            sqlite3_db_status(handle, SQLITE_DBSTATUS_CACHE_MISS, &misses, &unused, 0);
            return misses;
        })));
    };
    const int tablePages = pagesRead([](Connection &c) {
        // COUNT of a nullable column has to look at each row's value, whereas COUNT(*) could be
        // answered from a smaller index. This makes it a fair measure of a full scan.
        sqlite3_stmt *stmt = c.statement("SELECT COUNT(\"description\") FROM \"exercises\"");
        detail::StatementReset guard{stmt};
        stepRow(c, stmt);
    });
    // Guards the comparison below: in a table of only a few pages, a full scan would also stay
    // under the limit of 12.
    QVERIFY2(tablePages > 50, qPrintable(QString::number(tablePages)));

    // Captured by reference, which works because pagesRead returns only after the lambda has run.
    // The sum is 2 exercises + 0 sets + 0 tags.
    int unsynced = 0;
    const int pushPages = pagesRead([&unsynced](Connection &c) {
        const QList<Exercise> rows = ops::unsyncedExercises(c);
        unsynced = int(rows.size()) + int(ops::unsyncedPhaseSets(c).size()) + int(ops::unsyncedTags(c).size());
    });
    QCOMPARE(unsynced, 2);
    const int countPages = pagesRead([](Connection &c) { QCOMPARE(ops::countUnsyncedItems(c), 2); });
    QVERIFY2(pushPages < 12 && countPages < 12,
             qPrintable(QStringLiteral("%1 and %2 of %3 pages").arg(pushPages).arg(countPages).arg(tablePages)));
    QVERIFY(!edited.isEmpty());
}

void TestSyncStore::markAllSyncedMarksOnlyRowsThatStillHoldWhatWasSent()
{
    addSyncedFixture();
    // Everything unsynchronised, then read for a push.
    exec(m_db, "UPDATE phases SET is_synced = 0");
    // Only the flag changes here. Tags and the configuration stay synchronised, so the push below
    // has one phase, one exercise and one set.
    exec(m_db, "UPDATE exercises SET is_synced = 0");
    exec(m_db, "UPDATE exercise_phase_sets SET is_synced = 0");
    const UnsyncedRows sent = await(m_db->getUnsyncedRows());
    QCOMPARE(sent.size(), 3);
    const QList<Phase> phasesBefore = allRows<Phase>(m_db);

    // While the push is under way: a rename (same second as the read, so updated_at alone
    // would not tell), a soft delete (leaves updated_at as it was) and a new row.
    auto exercise = await(m_db->getExerciseById(m_exercise));
    ExercisesCompanion rename = exercise->toCompanion();
    rename.name = QStringLiteral("Back squat");
    QVERIFY(await(m_db->updateExercise(rename)));
    // Puts back the timestamp from before the rename, leaving the name as the difference to what
    // was sent. No WHERE is needed, as the fixture's exercise is the only one.
    exec(m_db, "UPDATE exercises SET updated_at = " + std::to_string(toUnixSeconds(exercise->updatedAt)));
    QCOMPARE(await(m_db->softDeletePhaseSet(m_set)), 1);
    const QString newPhase = await(m_db->insertPhase(companions::phase({}, QStringLiteral("Deload"), {}, 1)));

    // Of the three rows sent, only the phase is unchanged. Marking the other two would lose the
    // rename and the deletion, since no later push would pick them up.
    QCOMPARE(await(m_db->markAllSynced(sent)), 1);

    const QList<Phase> phases = allRows<Phase>(m_db);
    QCOMPARE(phases[0].id, m_phase);
    QVERIFY(phases[0].isSynced);
    Phase expected = phasesBefore[0];
    expected.isSynced = true;
    QCOMPARE(phases[0], expected); // nothing but the flag changed
    QCOMPARE(phases[1].id, newPhase);
    QVERIFY(!phases[1].isSynced);
    QVERIFY(!allRows<Exercise>(m_db)[0].isSynced);
    QVERIFY(!allRows<ExercisePhaseSet>(m_db)[0].isSynced);
    // The renamed exercise, the soft-deleted set and the new phase are still to be sent.
    QCOMPARE(await(m_db->countUnsyncedItems()), 3);
}

void TestSyncStore::wipeAllUserDataEmptiesAllTenTablesAndNotifiesObservers()
{
    addSyncedFixture();
    // The fixture fills six of the ten tables. These inserts fill the four workout tables, so that
    // no table passes the check below by having been empty all along.
    exec(m_db, "INSERT INTO workout_plans (id, name) VALUES ('p1', 'Plan')");
    exec(m_db, "INSERT INTO workout_plan_exercises (id, workout_plan_id, exercise_id, order_index) "
               "VALUES ('pe1', 'p1', 'e', 0)");
    exec(m_db, "INSERT INTO workout_sessions (id) VALUES ('s1')");
    exec(m_db, "INSERT INTO workout_sets (id, workout_session_id, exercise_id, set_number) "
               "VALUES ('ws1', 's1', 'e', 1)");
    // Lives in the preferences store, not in a user data table, so the wipe has to leave it alone.
    m_scope->preferencesStore()->set(prefkeys::lastSyncTimestamp, QStringLiteral("2025-03-01T13:05:09.000Z"));
    auto watch = m_db->watchAllExercises();
    // The first result must be in before deliveries are counted. Otherwise its late arrival could
    // pass for the notification of the wipe.
    QVERIFY(test::waitUntil([&] { return watch->hasValue(); }));
    QCOMPARE(watch->value().size(), 1);
    const int deliveries = watch->deliveries();

    await(m_db->wipeAllUserData());

    for (const TableSpec *table : allTables())
        QCOMPARE(rowCount(m_db, table->name), qint64(0));
    QVERIFY(test::waitUntil([&] { return watch->deliveries() > deliveries; }));
    QVERIFY(watch->value().isEmpty());
    QCOMPARE(m_scope->preferencesStore()->get(prefkeys::lastSyncTimestamp),
             std::optional<QString>(QStringLiteral("2025-03-01T13:05:09.000Z")));
}

void TestSyncStore::wipeAllUserDataThatFailsEmptiesNothing()
{
    addSyncedFixture();
    // The last table refuses: the tables emptied before it must come back.
    exec(m_db, "CREATE TRIGGER keep_phases BEFORE DELETE ON phases BEGIN SELECT RAISE(ABORT, 'kept'); END");

    // RAISE(ABORT) undoes only the statement that hit the trigger. Deletes that already succeeded
    // come back only if the wipe runs as one transaction and rolls it back.
    QVERIFY(!test::awaitError(m_db->wipeAllUserData()).isEmpty());

    QCOMPARE(rowCount(m_db, "phases"), qint64(1));
    // The trigger protects phases alone, so these three counts are the ones that prove the
    // rollback.
    QCOMPARE(rowCount(m_db, "exercise_phase_sets"), qint64(1));
    QCOMPARE(rowCount(m_db, "exercise_tag_assignments"), qint64(1));
    QCOMPARE(rowCount(m_db, "exercises"), qint64(1));
}

void TestSyncStore::scopeEntriesShareTheStoreAndTheApiClient()
{
    SyncService *service = m_scope->syncServiceProvider();
    // A second request must return the same object. Two services would each go about synchronising
    // the same store.
    QCOMPARE(m_scope->syncServiceProvider(), service);
    QCOMPARE(service->database(), m_db);
    QCOMPARE(service->apiClient(), m_scope->apiClientProvider());
    SyncManager *manager = m_scope->syncManagerProvider();
    QCOMPARE(manager->service(), service);
    QCOMPARE(manager->config().syncInterval, std::chrono::milliseconds(300000));
    // Obtaining the manager must not start a synchronisation by itself.
    QCOMPARE(manager->status().state, SyncState::idle);
}

void TestSyncStore::mergingSeededDefaultsMovesTheirUsesToTheAccountsRows()
{
    // The account's rows: phase "Base", tag "Legs", "Squat" carrying "Legs".
    addSyncedFixture();
    // This installation's defaults of the same names, and one the account lacks. "Lunge" has
    // its sets in the seeded phase and carries the seeded "Legs"; so does "Squat".
    const QString seededPhase = await(m_db->insertPhase(companions::phase({}, QStringLiteral("Base"), 0xFF00D9FF, 0)));
    const QString seededLegs = await(m_db->insertTag(companions::tag({}, QStringLiteral("Legs"), std::nullopt)));
    const QString seededCore = await(m_db->insertTag(companions::tag({}, QStringLiteral("Core"), std::nullopt)));
    const QString lunge = await(m_db->insertExercise(companions::exercise({}, QStringLiteral("Lunge"))));
    const QString config = await(m_db->insertPhaseConfig(companions::phaseConfig({}, lunge, seededPhase)));
    await(m_db->setTagsForExercise(lunge, {seededLegs}));
    // Inserted directly, so that "Squat" carries both "Legs" tags at once. After the merge they
    // would be two assignments of one tag.
    exec(m_db, "INSERT INTO exercise_tag_assignments (id, exercise_id, tag_id) VALUES ('both', '"
                   + m_exercise.toStdString() + "', '" + seededLegs.toStdString() + "')");
    // "Squat" has a configuration in both phases: its seeded set joins the account's one.
    const QString both = await(m_db->insertPhaseConfig(companions::phaseConfig({}, m_exercise, seededPhase)));
    // Has the same set number, 1, as the account's set, so joining the two configurations forces a
    // renumbering. The 5 repetitions, against 10 there, tell the two sets apart.
    await(m_db->insertPhaseSet(companions::phaseSet({}, both, 1, QStringLiteral("working"), 5)));

    const SeedMerge merged = await(m_db->mergeSeededDefaults({{seededPhase}, {seededLegs, seededCore}}));

    // The result maps each replaced id to the account's id. "Core" has no counterpart of its name,
    // so it is missing from the map and its row stays.
    QCOMPARE(merged.phases, (QHash<QString, QString>{{seededPhase, m_phase}}));
    QCOMPARE(merged.tags, (QHash<QString, QString>{{seededLegs, m_tag}}));
    QCOMPARE(await(m_db->getAllPhases()).size(), 1);
    // Counted in the table itself: a seeded phase merely flagged as deleted would still show up
    // here.
    QCOMPARE(rowCount(m_db, "phases"), 1);
    QStringList tags;
    for (const ExerciseTag &tag : await(m_db->getAllTags()))
        tags << tag.id;
    tags.sort();
    QStringList expected{m_tag, seededCore};
    expected.sort();
    QCOMPARE(tags, expected);
    const auto moved = await(m_db->getPhaseConfig(lunge, m_phase));
    QVERIFY(moved.has_value());
    // The configuration keeps its id, so it was moved to the account's phase and not created anew.
    // It is unsynchronised because the server has yet to learn of it.
    QCOMPARE(moved->id, config);
    QVERIFY(!moved->isSynced);
    for (const QString &exercise : {m_exercise, lunge}) {
        const QList<ExerciseTag> carried = await(m_db->getTagsForExercise(exercise));
        QCOMPARE(carried.size(), 1);
        QCOMPARE(carried.first().id, m_tag);
    }
    // Three assignments before the merge: one for "Lunge" and two for "Squat", which collapse into
    // one.
    QCOMPARE(rowCount(m_db, "exercise_tag_assignments"), 2);
    // Also three before: the one of "Lunge" moves, while the seeded one of "Squat" dissolves into
    // the account's configuration.
    QCOMPARE(rowCount(m_db, "exercise_phase_configs"), 2);
    const auto joined = await(m_db->getPhaseConfig(m_exercise, m_phase));
    QVERIFY(joined.has_value());
    QCOMPARE(joined->id, m_config);
    const QList<ExercisePhaseSet> sets = await(m_db->getSetsForPhaseConfig(m_config));
    QCOMPARE(sets.size(), 2);
    // The account's set keeps number 1 and the seeded one follows as 2, unsynchronised so that the
    // next push sends it.
    QCOMPARE(sets.at(0).setNumber, 1);
    QCOMPARE(sets.at(1).setNumber, 2);
    QCOMPARE(sets.at(1).targetReps, std::optional<qint64>(5));
    QVERIFY(!sets.at(1).isSynced);
}

// Needs no GUI: a QCoreApplication provides the event loop. The moc output is included below
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestSyncStore)
#include "tst_sync_store.moc"
