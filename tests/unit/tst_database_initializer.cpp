// Seeding of a store without live phases or tags, at every start.
#include "core/database/database.h"
#include "core/database/database_initializer.h"
#include "core/providers/app_scope.h"
#include "core/providers/preferences_store.h"
#include "test_support.h"

#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace liftora;
using namespace liftora::db;
using liftora::test::await;
using liftora::test::waitUntil;

namespace {

// Checks that seeding a store adds one default phase and seven default tags where live rows are
// lacking, and leaves live rows alone. The tests start from an empty store in a temporary
// directory, arrange rows through AppDatabase or plain SQL, run the initializer to its end and
// read the tables back. Where the initializer also gets a preferences store, the ids it remembers
// there are checked too, since they decide whether a partly seeded set of tags is completed. The
// provider test instead lets AppScope create the initializer and waits for the state it reports.
struct SeededTag {
    QString name;
    // 64 bits wide, since a value such as 0xFFEF4444 is 4293870660, past the 2147483647 that a
    // signed 32-bit integer can hold.
    qint64 color;
};

// The default tags in the order they must be inserted.
const QList<SeededTag> kDefaultTags{
    {QStringLiteral("Brust"), 0xFFEF4444},     {QStringLiteral("Rücken"), 0xFF3B82F6},
    {QStringLiteral("Schultern"), 0xFFF59E0B}, {QStringLiteral("Arme"), 0xFF8B5CF6},
    {QStringLiteral("Beine"), 0xFF10B981},     {QStringLiteral("Core"), 0xFFEAB308},
    {QStringLiteral("Cardio"), 0xFFEC4899},
};

// Wraps a store call in a QCoro task so that await() can run it to its end. The call is taken by
// value, which keeps it in the coroutine's frame while the task is suspended.
template <typename T>
QCoro::Task<T> finished(StoreCall<T> call)
{
    co_return co_await call;
}

// A row as it lies in the table. The id and the deleted flag let a test tell an old default from a
// new one with the same name.
struct TagRow {
    QString id;
    QString name;
    qint64 color = 0;
    bool deleted = false;
};

} // namespace

// Qt Test runs init() before and cleanup() after every test slot, and again for each row that a
// slot's _data function supplies, so no row sees the store of another.
class TestDatabaseInitializer : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void firstStartSeedsPhaseAndTagsOnce();
    void deletedTagsAreSeededAgain();
    void seededRowsAreRememberedUntilTheSyncSettlesThem();
    void eachStepLooksAtItsOwnLiveRows_data();
    void eachStepLooksAtItsOwnLiveRows();
    void aSeedCutShortLeavesNoDefaults();
    void aCutSeedOfAnEarlierVersionIsCompleted_data();
    void aCutSeedOfAnEarlierVersionIsCompleted();
    void providerRunsTheInitializer_data();
    void providerRunsTheInitializer();

private:
    // Stands for one start of the app without a preferences store. Calling it twice on the same
    // m_db plays a restart. The initializer is a local, so await() has to finish before it goes
    // out of scope.
    void initialize()
    {
        DatabaseInitializer initializer(m_db.get());
        await(initializer.initialize());
    }

    // Every tag row, live or not, in insertion order.
    QList<TagRow> tagRowsInInsertionOrder()
    {
        return await(finished<QList<TagRow>>(m_db->call<QList<TagRow>>([](Connection &c) {
            // SQLite normally gives a new row the largest rowid in the table plus one, so sorting
            // by rowid yields the order of insertion. Deleted rows are read as well, which
            // getAllTags() leaves out.
            SQLite::Statement stmt(c.db(), "SELECT id, name, color, is_deleted FROM exercise_tags "
                                           "ORDER BY rowid");
            QList<TagRow> rows;
            while (stmt.executeStep()) {
                // fromStdString() reads the bytes as UTF-8, so "Rücken" compares equal to its
                // literal.
                rows.append({QString::fromStdString(stmt.getColumn(0).getString()),
                             QString::fromStdString(stmt.getColumn(1).getString()),
                             static_cast<qint64>(stmt.getColumn(2).getInt64()), stmt.getColumn(3).getInt() != 0});
            }
            return rows;
        })));
    }

    // Expects a statement whose first row holds a number in its first column, as SELECT COUNT(*)
    // does. Deleted rows count too unless the statement filters them out.
    qint64 count(const char *sql)
    {
        // The closure gets its own copy of the text and so does not depend on the caller's
        // pointer.
        const std::string text = sql;
        return await(finished<qint64>(m_db->call<qint64>(
            [text](Connection &c) { return static_cast<qint64>(c.db().execAndGet(text).getInt64()); })));
    }

    QString storePath() const { return m_dir->filePath(QStringLiteral("liftora.sqlite")); }

    // Declared before m_db: members are destroyed in reverse order, so the directory outlives the
    // store even where cleanup() did not reset them.
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<AppDatabase> m_db;
};

void TestDatabaseInitializer::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    // A failure returns from here before a store is opened, and Qt Test then does not run the test
    // itself.
    QVERIFY(m_dir->isValid());
    m_db = std::make_unique<AppDatabase>(storePath());
}

void TestDatabaseInitializer::cleanup()
{
    // The store goes first: the directory's destructor removes the files in it, and some platforms
    // refuse to remove a file that is still open.
    m_db.reset();
    m_dir.reset();
}

void TestDatabaseInitializer::firstStartSeedsPhaseAndTagsOnce()
{
    initialize();

    const QList<Phase> phases = await(m_db->getAllPhases());
    QCOMPARE(phases.size(), 1);
    QCOMPARE(phases[0].name, QStringLiteral("Standard"));
    QCOMPARE(phases[0].orderIndex, qint64(0));
    QCOMPARE(phases[0].color, std::optional<qint64>(0xFF00D9FF));
    QVERIFY(!phases[0].isSynced);

    const QList<TagRow> tags = tagRowsInInsertionOrder();
    // Compared before the loop, because a failed QCOMPARE leaves the test and so keeps the index
    // within both lists.
    QCOMPARE(tags.size(), kDefaultTags.size());
    for (qsizetype i = 0; i < tags.size(); ++i) {
        QCOMPARE(tags[i].name, kDefaultTags[i].name);
        QCOMPARE(tags[i].color, kDefaultTags[i].color);
        QVERIFY(!tags[i].deleted);
    }
    // The default phase is inserted on its own, without configurations.
    QCOMPARE(count("SELECT COUNT(*) FROM exercise_phase_configs"), qint64(0));

    // The second start finds live rows and must add nothing. The counts below take in deleted
    // rows, so a default that was deleted and inserted anew would show as well.
    initialize();
    QCOMPARE(count("SELECT COUNT(*) FROM phases"), qint64(1));
    QCOMPARE(count("SELECT COUNT(*) FROM exercise_tags"), qint64(7));
}

// Deleting a tag only marks its row. With all seven marked, no live tag is left and the next start
// inserts a full new set beside the old rows.
void TestDatabaseInitializer::deletedTagsAreSeededAgain()
{
    initialize();
    QSet<QString> oldIds;
    for (const ExerciseTag &tag : await(m_db->getAllTags())) {
        oldIds.insert(tag.id);
        await(m_db->softDeleteTag(tag.id));
    }
    // Seven different ids in the set, so no two defaults shared one.
    QCOMPARE(oldIds.size(), 7);

    initialize();

    const QList<TagRow> rows = tagRowsInInsertionOrder();
    QCOMPARE(rows.size(), 14);
    // Rows 0 to 6 are the deleted set and rows 7 to 13 the new one. For i = 0 that pairs row 0,
    // the old "Brust", with row 7, a live "Brust" under a new id.
    for (qsizetype i = 0; i < 7; ++i) {
        QVERIFY(oldIds.contains(rows[i].id));
        QVERIFY(rows[i].deleted);
        QVERIFY(!oldIds.contains(rows[i + 7].id));
        QVERIFY(!rows[i + 7].deleted);
        QCOMPARE(rows[i + 7].name, kDefaultTags[i].name);
    }
    // The phase step saw its live phase and added none.
    QCOMPARE(count("SELECT COUNT(*) FROM phases"), qint64(1));
}

void TestDatabaseInitializer::seededRowsAreRememberedUntilTheSyncSettlesThem()
{
    SettingsPreferencesStore preferences(m_dir->filePath(QStringLiteral("preferences.ini")));
    const auto seed = [&] {
        DatabaseInitializer initializer(m_db.get(), &preferences);
        await(initializer.initialize());
    };
    // Gives the ids in insertion order, so the comparisons below also fix the order in which the
    // ids are remembered.
    const auto liveTagIds = [&] {
        QStringList ids;
        for (const TagRow &row : tagRowsInInsertionOrder())
            if (!row.deleted)
                ids << row.id;
        return ids;
    };

    seed();
    const QString phase = await(m_db->getAllPhases()).first().id;
    SeededDefaults seeded = loadSeededDefaults(&preferences);
    QCOMPARE(seeded.phaseIds, QStringList{phase});
    QCOMPARE(seeded.tagIds, liveTagIds());

    // Tags seeded again replace the remembered tags; the phase stays remembered.
    for (const QString &id : liveTagIds())
        await(m_db->softDeleteTag(id));
    // This time only the tag step has work to do. Its seven new ids must replace the seven old
    // ones, not make fourteen, while the phase id has to survive the write.
    seed();
    seeded = loadSeededDefaults(&preferences);
    QCOMPARE(seeded.phaseIds, QStringList{phase});
    QCOMPARE(seeded.tagIds.size(), 7);
    QCOMPARE(seeded.tagIds, liveTagIds());

    // Once nothing is left to settle the preference goes.
    saveSeededDefaults(&preferences, {});
    // Saving an empty record removes the key altogether, so get() returns no value instead of an
    // empty one.
    QVERIFY(!preferences.get(kSeededDefaultsKey).has_value());
}

// The two steps decide separately: a live phase does not hold back the tags, nor a live tag the
// phase. One live tag of any name is enough here to keep all seven defaults out, hence the counts
// of 1.
void TestDatabaseInitializer::eachStepLooksAtItsOwnLiveRows_data()
{
    QTest::addColumn<bool>("livePhase");
    QTest::addColumn<bool>("deletedPhase");
    QTest::addColumn<bool>("liveTag");
    QTest::addColumn<QStringList>("phasesAfter");
    QTest::addColumn<int>("liveTagsAfter");

    QTest::newRow("live phases, no tags: only tags")
        << true << false << false << QStringList{QStringLiteral("Kraft")} << 7;
    QTest::newRow("live tags, no phase: only the phase")
        << false << false << true << QStringList{QStringLiteral("Standard")} << 1;
    QTest::newRow("live phases and tags: unchanged")
        << true << false << true << QStringList{QStringLiteral("Kraft")} << 1;
    // A deleted phase does not count as present, so "Standard" is added although the table already
    // holds rows.
    QTest::newRow("only a deleted phase: the phase again")
        << false << true << true << QStringList{QStringLiteral("Standard")} << 1;
}

void TestDatabaseInitializer::eachStepLooksAtItsOwnLiveRows()
{
    QFETCH(bool, livePhase);
    QFETCH(bool, deletedPhase);
    QFETCH(bool, liveTag);
    QFETCH(QStringList, phasesAfter);
    QFETCH(int, liveTagsAfter);

    if (livePhase)
        await(m_db->insertPhase(companions::phase({}, QStringLiteral("Kraft"), std::nullopt, 3)));
    if (deletedPhase) {
        // The store refuses to delete the last live phase, so a second one goes too.
        const QString a = await(m_db->insertPhase(companions::phase({}, QStringLiteral("Alt"), std::nullopt, 0)));
        const QString b = await(m_db->insertPhase(companions::phase({}, QStringLiteral("Älter"), std::nullopt, 1)));
        await(m_db->softDeletePhase(a));
        // Plain SQL goes past the store's refusal. With a deleted through the store and b marked
        // here, no live phase is left.
        await(finished<int>(m_db->call<int>([b](Connection &c) {
            return c.db().exec("UPDATE phases SET is_deleted = 1 WHERE id = '" + b.toStdString() + "'");
        })));
    }
    if (liveTag)
        await(m_db->insertTag(companions::tag({}, QStringLiteral("Eigene"), std::nullopt)));

    initialize();

    QStringList phaseNames;
    for (const Phase &p : await(m_db->getAllPhases()))
        phaseNames << p.name;
    // Compares the whole list, so an extra "Standard" next to "Kraft" fails just as a missing
    // phase does.
    QCOMPARE(phaseNames, phasesAfter);
    QCOMPARE(await(m_db->getAllTags()).size(), liveTagsAfter);
}

// Seeding is all or nothing: a failure midway may leave neither rows nor remembered ids, and the
// next start must be able to begin afresh.
void TestDatabaseInitializer::aSeedCutShortLeavesNoDefaults()
{
    // The store refuses the fourth tag, as a start ended at that moment would leave it.
    await(finished<int>(m_db->call<int>([](Connection &c) {
        // ABORT undoes only the failing statement and leaves a surrounding transaction open. That
        // the three tags before "Arme" vanish too is therefore up to the seeding, which has to
        // roll back.
        return c.db().exec("CREATE TRIGGER cut BEFORE INSERT ON exercise_tags WHEN NEW.name = 'Arme' "
                           "BEGIN SELECT RAISE(ABORT, 'cut short'); END");
    })));
    SettingsPreferencesStore preferences(m_dir->filePath(QStringLiteral("preferences.ini")));
    DatabaseInitializer cut(m_db.get(), &preferences);
    QVERIFY_THROWS_EXCEPTION(std::exception, await(cut.initialize()));
    QCOMPARE(count("SELECT COUNT(*) FROM exercise_tags"), qint64(0));
    QCOMPARE(count("SELECT COUNT(*) FROM phases"), qint64(0));
    QVERIFY(loadSeededDefaults(&preferences).isEmpty());

    // With the trigger gone, the next initializer stands for an undisturbed start on the same
    // store and preferences.
    await(finished<int>(m_db->call<int>([](Connection &c) { return c.db().exec("DROP TRIGGER cut"); })));
    DatabaseInitializer next(m_db.get(), &preferences);
    await(next.initialize());
    QCOMPARE(count("SELECT COUNT(*) FROM exercise_tags WHERE is_deleted = 0"), qint64(7));
    QCOMPARE(count("SELECT COUNT(*) FROM phases"), qint64(1));
    QCOMPARE(loadSeededDefaults(&preferences).tagIds.size(), 7);
}

void TestDatabaseInitializer::aCutSeedOfAnEarlierVersionIsCompleted_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<bool>("remembered");
    QTest::addColumn<QStringList>("liveAfter");

    // Sorted by name, the order expected from getAllTags(), because the test compares lists and
    // not sets.
    const QStringList all{QStringLiteral("Arme"),     QStringLiteral("Beine"), QStringLiteral("Brust"),
                          QStringLiteral("Cardio"),   QStringLiteral("Core"),  QStringLiteral("Rücken"),
                          QStringLiteral("Schultern")};
    QStringList withoutBack = all;
    withoutBack.removeAll(QStringLiteral("Rücken"));
    const QStringList cut{QStringLiteral("Brust"), QStringLiteral("Rücken"), QStringLiteral("Schultern")};
    QTest::newRow("cut after three: the other four") << QString() << true << all;
    // "Rücken" is among the remembered ids but deleted, so only the four tags never inserted are
    // added: 2 live + 4 = 6.
    QTest::newRow("a deleted default stays deleted") << QStringLiteral("delete") << true << withoutBack;
    QTest::newRow("a renamed default: left alone")
        << QStringLiteral("rename") << true
        << QStringList{QStringLiteral("Brust"), QStringLiteral("Rücken"), QStringLiteral("Schulter")};
    // The same three tags without remembered ids are taken as the user's own set, and nothing is
    // added.
    QTest::newRow("settled with an account: left alone") << QString() << false << cut;
}

void TestDatabaseInitializer::aCutSeedOfAnEarlierVersionIsCompleted()
{
    QFETCH(QString, change);
    QFETCH(bool, remembered);
    QFETCH(QStringList, liveAfter);

    // What an earlier version left when the app quit after its third default tag.
    SettingsPreferencesStore preferences(m_dir->filePath(QStringLiteral("preferences.ini")));
    QStringList ids;
    for (qsizetype i = 0; i < 3; ++i)
        ids << await(m_db->insertTag(companions::tag({}, kDefaultTags[i].name, kDefaultTags[i].color)));
    // A live phase is put in place so that only the tag step has anything to decide.
    await(m_db->insertPhase(companions::phase({}, QStringLiteral("Standard"), std::nullopt, 0)));
    // The first list holds phase ids and stays empty, the second holds the three tag ids. Saving
    // comes before the change below, so a deleted tag's id is still remembered.
    if (remembered)
        saveSeededDefaults(&preferences, {{}, ids});
    if (change == QStringLiteral("delete"))
        await(m_db->softDeleteTag(ids[1]));
    if (change == QStringLiteral("rename"))
        await(m_db->updateTag(companions::tag(ids[2], QStringLiteral("Schulter"), kDefaultTags[2].color)));

    for (int start = 0; start < 2; ++start) { // and a further start adds nothing
        DatabaseInitializer initializer(m_db.get(), &preferences);
        await(initializer.initialize());
    }

    QStringList live;
    for (const ExerciseTag &tag : await(m_db->getAllTags()))
        live << tag.name;
    QCOMPARE(live, liveAfter);
    QCOMPARE(count("SELECT COUNT(*) FROM phases"), qint64(1));
    // Three remembered ids and four new ones make seven, even in the "delete" row, where only six
    // of those tags are live.
    if (remembered && change != QStringLiteral("rename"))
        QCOMPARE(loadSeededDefaults(&preferences).tagIds.size(), 7); // all wait to be settled
}

void TestDatabaseInitializer::providerRunsTheInitializer_data()
{
    QTest::addColumn<bool>("openable");
    QTest::addColumn<DatabaseInitializer::State>("expected");
    QTest::newRow("new store") << true << DatabaseInitializer::State::Done;
    QTest::newRow("store that cannot be opened") << false << DatabaseInitializer::State::Failed;
}

void TestDatabaseInitializer::providerRunsTheInitializer()
{
    QFETCH(bool, openable);
    QFETCH(DatabaseInitializer::State, expected);

    // A file of its own, apart from the store that init() has already opened in this directory.
    QString path = m_dir->filePath(QStringLiteral("scope.sqlite"));
    if (!openable) {
        // The store's folder would have to be created where a plain file lies.
        QFile blocker(m_dir->filePath(QStringLiteral("blocker")));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        path = m_dir->filePath(QStringLiteral("blocker/liftora.sqlite"));
        // Has to be registered before the scope starts the seeding. Qt Test also fails the test if
        // the announced warning does not come.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("Seeding the store failed")));
    }

    AppScope::Options options;
    options.databasePath = path;
    AppScope scope(options);
    DatabaseInitializer *initializer = scope.databaseInitializerProvider();
    QVERIFY(initializer);
    QCOMPARE(scope.databaseInitializerProvider(), initializer); // created once per scope
    QVERIFY(waitUntil([&] {
        // Waiting for either final state lets a wrong outcome show up at once in the comparison
        // below, not as a time-out.
        return initializer->state() == DatabaseInitializer::State::Done
               || initializer->state() == DatabaseInitializer::State::Failed;
    }));
    QCOMPARE(initializer->state(), expected);

    if (openable) {
        QCOMPARE(await(scope.databaseProvider()->getAllPhases()).size(), 1);
        QCOMPARE(await(scope.databaseProvider()->getAllTags()).size(), 7);
    } else {
        QVERIFY(initializer->errorText().startsWith(QStringLiteral("Exception: ")));
    }
}

// Runs with a QCoreApplication, so there is an event loop for the asynchronous calls but no need
// for a display.
QTEST_GUILESS_MAIN(TestDatabaseInitializer)
#include "tst_database_initializer.moc"
