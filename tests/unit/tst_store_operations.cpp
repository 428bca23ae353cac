// The store's operations as the screens use them, against a real SQLite file per test.
#include "core/database/database.h"
#include "core/database/errors.h"
#include "store_fixture.h"
#include "test_support.h"

#include <QDateTime>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace liftora;
using namespace liftora::db;
using liftora::test::await;
using liftora::test::awaitError;
using liftora::test::errorOf;
using liftora::test::waitUntil;

namespace {

// One set as a short line, so a whole configuration compares as a QStringList.
QString describe(const ExercisePhaseSet &s)
{
    // Optional fields are added in a fixed order and left out when absent, so 10 reps, intensity
    // 60.0 and a note give "1 working reps=10 int=60 notes=schwer". The row id and the owning
    // configuration are not part of the text, which lets a copied set compare equal to its source.
    QString out = QString::number(s.setNumber) + QLatin1Char(' ') + s.setType;
    if (s.targetReps)
        out += QStringLiteral(" reps=%1").arg(*s.targetReps);
    if (s.targetSeconds)
        out += QStringLiteral(" sec=%1").arg(*s.targetSeconds);
    if (s.targetDistance)
        out += QStringLiteral(" dist=%1").arg(*s.targetDistance);
    if (s.intensity)
        out += QStringLiteral(" int=%1").arg(*s.intensity);
    if (s.notes)
        out += QStringLiteral(" notes=") + *s.notes;
    return out;
}

// Keeps the order of the query result, so comparing two such lists checks the sorting as well as
// the content.
QStringList describe(const QList<ExercisePhaseSet> &sets)
{
    QStringList out;
    for (const auto &s : sets)
        out << describe(s);
    return out;
}

QList<qint64> numbers(const QList<ExercisePhaseSet> &sets)
{
    QList<qint64> out;
    for (const auto &s : sets)
        out << s.setNumber;
    return out;
}

// Tells rows apart that look the same by number, so a test can see that a reorder renumbered the
// existing rows and did not put new ones in their place.
QStringList ids(const QList<ExercisePhaseSet> &sets)
{
    QStringList out;
    for (const auto &s : sets)
        out << s.id;
    return out;
}

// Works for any row type with a name that fits a QStringList; the tests use it for exercises, tags
// and phases.
template <typename R>
QStringList names(const QList<R> &rows)
{
    QStringList out;
    for (const auto &r : rows)
        out << r.name;
    return out;
}

// Turns an awaitable StoreCall into a QCoro task, which is what onWorker hands to await. The call
// is taken by value so that it lives in the coroutine frame until its result has arrived.
template <typename T>
QCoro::Task<T> finished(StoreCall<T> call)
{
    co_return co_await call;
}

// The error text a task ended with, or an empty text when it succeeded.
// The row bookkeeping an operation must leave behind, read straight from the table.
struct Bookkeeping {
    // These zeros remain when no row has the asked id. The tests that read this struct expect a
    // non-zero updatedAt or isDeleted, so a missing row makes them fail.
    qint64 updatedAt = 0;
    qint64 isSynced = 0;
    qint64 isDeleted = 0;
};

} // namespace

// Qt Test runs the private slots as tests, and a slot ending in _data supplies the rows for the
// slot of the same name without that ending. The helpers below wait for each store operation to
// finish, so a test body reads as a plain sequence of steps although the SQL runs on the store's
// worker.
class TestStoreOperations : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls init before and cleanup after each test function, and again for each data row,
    // so no row of one case is visible in the next.
    void init();
    void cleanup();

    void listsSortByteWise_data();
    void listsSortByteWise();
    void softDeletedExerciseIsHiddenButFoundById();
    void watchAllExercisesDeliversOnlyAfterChangingWrites();

    void deletedTagLeavesObservedTagsUntilNextAssignmentWrite();
    void setTagsForExerciseUsesTheListAsGiven_data();
    void setTagsForExerciseUsesTheListAsGiven();

    void writeChecksRefuseWithReasonAndWriteNothing_data();
    void writeChecksRefuseWithReasonAndWriteNothing();
    void writesKeepTheirBookkeeping_data();
    void writesKeepTheirBookkeeping();

    void lastPhaseCannotBeDeleted_data();
    void lastPhaseCannotBeDeleted();
    void deletingOneOfTwoPhasesKeepsItsConfigurations();

    void deletedSetLeavesGapUntilReorder();
    void getPhaseConfigFailsOnTwoLiveConfigurations();
    void createPhaseConfigsForExerciseCoversLivePhases();
    void createPhaseConfigsForPhaseCopiesFirstLivePhase_data();
    void createPhaseConfigsForPhaseCopiesFirstLivePhase();
    void createPhaseConfigsForPhaseWithoutLivePhaseFails();
    void replaceSetsFromPhaseConfigSoftDeletesTargetAndCopiesSource();

private:
    // The add helpers return the id of the new row, which the tests then use to address it.
    QString addExercise(const QString &name) { return test::addExercise(m_db.get(), name); }
    QString addTag(const QString &name)
    {
        return await(m_db->insertTag(companions::tag({}, name, qint64(0xFF10B981))));
    }
    QString addPhase(const QString &name, qint64 orderIndex)
    {
        return await(m_db->insertPhase(companions::phase({}, name, qint64(0xFF00D9FF), orderIndex)));
    }
    QString addConfig(const QString &exerciseId, const QString &phaseId)
    {
        return await(m_db->insertPhaseConfig(companions::phaseConfig({}, exerciseId, phaseId)));
    }
    // The optional values follow the order reps, seconds, distance, intensity, notes, and an empty
    // brace skips one. For example, addSet(config, 3, "rest", {}, 90) stores no reps and 90
    // seconds.
    QString addSet(const QString &configId, qint64 number, const QString &type = QStringLiteral("working"),
                   std::optional<qint64> reps = {}, std::optional<qint64> seconds = {},
                   std::optional<double> distance = {}, std::optional<double> intensity = {},
                   std::optional<QString> notes = {})
    {
        return await(m_db->insertPhaseSet(
            companions::phaseSet({}, configId, number, type, reps, seconds, distance, intensity, notes)));
    }
    // Soft-deleted sets are left out and the rest come in order of set number; the gap test below
    // checks both.
    QList<ExercisePhaseSet> liveSets(const QString &configId) { return await(m_db->getSetsForPhaseConfig(configId)); }

    // Raw SQL on the store's own worker, queued behind everything issued before.
    template <typename T>
    T onWorker(std::function<T(Connection &)> job)
    {
        // Waits for the job's result before returning. The jobs passed in capture their SQL and
        // binds by value because they run on the worker and not in the calling function.
        return await(finished<T>(m_db->call<T>(std::move(job))));
    }
    // Returns the first column of the first row as an integer. The binds are all bound as text,
    // which suits the id columns they are compared with.
    qint64 scalar(const QString &sql, const QStringList &binds = {})
    {
        const std::string text = sql.toStdString();
        return onWorker<qint64>([text, binds](Connection &c) {
            SQLite::Statement stmt(c.db(), text);
            // SQLite numbers its parameters from 1 while the list starts at 0, so binds[0] goes to
            // parameter 1.
            for (int i = 0; i < binds.size(); ++i)
                stmt.bind(i + 1, binds[i].toStdString());
            // A query without a row gives -1, a value that no COUNT can return, so an absent row
            // is not mistaken for a count of zero.
            return stmt.executeStep() ? static_cast<qint64>(stmt.getColumn(0).getInt64()) : -1;
        });
    }
    void execSql(const QString &sql)
    {
        // Goes past the store's operations, so a test can set up a state they would not leave
        // behind, such as an edit time of 1000. Nothing is bound here, so callers put values into
        // the text themselves.
        const std::string text = sql.toStdString();
        onWorker<int>([text](Connection &c) { return c.db().exec(text); });
    }
    Bookkeeping bookkeeping(const QString &table, const QString &id)
    {
        // SQL allows parameters for values but not for table names, so the table goes into the
        // text and only the id is bound.
        const std::string text = QStringLiteral("SELECT \"updated_at\", \"is_synced\", \"is_deleted\" "
                                                "FROM \"%1\" WHERE \"id\" = ?")
                                     .arg(table)
                                     .toStdString();
        return onWorker<Bookkeeping>([text, id](Connection &c) {
            SQLite::Statement stmt(c.db(), text);
            stmt.bind(1, id.toStdString());
            Bookkeeping b;
            if (stmt.executeStep()) {
                b.updatedAt = stmt.getColumn(0).getInt64();
                b.isSynced = stmt.getColumn(1).getInt64();
                b.isDeleted = stmt.getColumn(2).getInt64();
            }
            return b;
        });
    }

    // Declared before the database because members are destroyed in reverse order: the database
    // then closes its file before the directory is removed, even if cleanup has not run.
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<AppDatabase> m_db;
};

// Gives the coming test a new directory and opens a database file in it that does not exist yet,
// so the tests can compare whole lists and table counts without subtracting earlier rows.
void TestStoreOperations::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    // A failed check returns from init at once, so the database is not opened on an invalid path,
    // and Qt Test then skips the test function.
    QVERIFY(m_dir->isValid());
    m_db = std::make_unique<AppDatabase>(m_dir->filePath(QStringLiteral("liftora.sqlite")));
}

void TestStoreOperations::cleanup()
{
    // The order matters: the database holds the file open, and some platforms refuse to delete an
    // open file, which would leave the temporary directory behind.
    m_db.reset();
    m_dir.reset();
}

// ---- exercises and tags ----

void TestStoreOperations::listsSortByteWise_data()
{
    // The expected order follows the UTF-8 bytes: "B" is 0x42 and sorts before "a" at 0x61, and
    // the first byte of "Ü" is 0xC3, which lies above "z" at 0x7A. A locale-aware sort would put
    // "arme" before "Beine".
    QTest::addColumn<QStringList>("inserted");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("lower case after upper case") << QStringList{QStringLiteral("arme"), QStringLiteral("Beine")}
                                                 << QStringList{QStringLiteral("Beine"), QStringLiteral("arme")};
    QTest::newRow("non-ASCII after every ASCII letter")
        << QStringList{QStringLiteral("Übungen"), QStringLiteral("zug"), QStringLiteral("Arme")}
        << QStringList{QStringLiteral("Arme"), QStringLiteral("zug"), QStringLiteral("Übungen")};
}

// The same names go into both tables, so one data row checks both lists. In each row the insertion
// order differs from the expected one, so an unsorted query cannot pass by luck.
void TestStoreOperations::listsSortByteWise()
{
    QFETCH(QStringList, inserted);
    QFETCH(QStringList, expected);
    for (const QString &name : inserted) {
        addTag(name);
        addExercise(name);
    }
    QCOMPARE(names(await(m_db->getAllTags())), expected);
    QCOMPARE(names(await(m_db->getAllExercises())), expected);
}

void TestStoreOperations::softDeletedExerciseIsHiddenButFoundById()
{
    addExercise(QStringLiteral("Kniebeuge"));
    const QString gone = addExercise(QStringLiteral("Bankdrücken"));
    auto watch = m_db->watchAllExercises();
    // The first delivery is the initial load. Waiting for it sets a known starting count, so the
    // second delivery can be put down to the delete.
    QVERIFY(waitUntil([&] { return watch->deliveries() == 1; }));
    QCOMPARE(watch->value().size(), 2);

    // Taken before the delete, as this copy is the base for the expected row further down.
    const std::optional<Exercise> before = await(m_db->getExerciseById(gone));
    QVERIFY(before);
    QCOMPARE(await(m_db->softDeleteExercise(gone)), 1);

    QVERIFY(waitUntil([&] { return watch->deliveries() == 2; }));
    QCOMPARE(names(watch->value()), QStringList{QStringLiteral("Kniebeuge")});
    QCOMPARE(names(await(m_db->getAllExercises())), QStringList{QStringLiteral("Kniebeuge")});

    // Found by id with only the two flags changed.
    const std::optional<Exercise> after = await(m_db->getExerciseById(gone));
    QVERIFY(after);
    QVERIFY(after->isDeleted);
    // Changing two fields of the earlier copy and comparing the text forms also catches a change
    // to any other field that toString shows, which separate flag checks would miss.
    Exercise expected = *before;
    expected.isDeleted = true;
    expected.isSynced = false;
    QCOMPARE(after->toString(), expected.toString());

    // An unknown id gives an empty optional and not an error, unlike a soft-deleted one, which is
    // still found.
    QVERIFY(!await(m_db->getExerciseById(QStringLiteral("no-such-id"))));
}

void TestStoreOperations::watchAllExercisesDeliversOnlyAfterChangingWrites()
{
    // A watch delivers once even when the table is empty, so a screen can tell "no exercises" from
    // "not loaded yet".
    auto watch = m_db->watchAllExercises();
    QVERIFY(waitUntil([&] { return watch->deliveries() == 1; }));
    QVERIFY(watch->value().isEmpty());

    const QString id = addExercise(QStringLiteral("Kniebeuge"));
    QVERIFY(waitUntil([&] { return watch->deliveries() == 2; }));
    QCOMPARE(names(watch->value()), QStringList{QStringLiteral("Kniebeuge")});

    // A write that changes no exercise row, and a write to another table, must not reload the
    // list. Had either notified, the watch's re-query would have been queued before this read
    // and answered before it.
    QCOMPARE(await(m_db->softDeleteExercise(QStringLiteral("no-such-id"))), 0);
    addTag(QStringLiteral("Beine"));
    await(m_db->getAllExercises());
    QCOMPARE(watch->deliveries(), 2);

    // Also proves that the watch is still working: the unchanged count of 2 above would mean
    // little if deliveries had simply stopped.
    QCOMPARE(await(m_db->softDeleteExercise(id)), 1);
    QVERIFY(waitUntil([&] { return watch->deliveries() == 3; }));
    QVERIFY(watch->value().isEmpty());
}

void TestStoreOperations::deletedTagLeavesObservedTagsUntilNextAssignmentWrite()
{
    const QString exercise = addExercise(QStringLiteral("Klimmzug"));
    const QString back = addTag(QStringLiteral("Rücken"));
    const QString arms = addTag(QStringLiteral("Arme"));
    // Assigned before the watch starts, so the first delivery already holds both tags and the
    // count starts at 1.
    await(m_db->setTagsForExercise(exercise, {back, arms}));

    auto watch = m_db->watchTagsForExercise(exercise);
    QVERIFY(waitUntil([&] { return watch->deliveries() == 1; }));
    QCOMPARE(watch->value().size(), 2);

    // A direct read leaves the deleted tag out at once, because it checks the tag's own flag. The
    // assignment row itself is not touched by deleting the tag.
    QCOMPARE(await(m_db->softDeleteTag(arms)), 1);
    QCOMPARE(names(await(m_db->getTagsForExercise(exercise))), QStringList{QStringLiteral("Rücken")});
    // Only assignment writes refresh the observed tags; the deleted tag is still shown.
    await(m_db->getAllTags());
    // The read just before was queued behind the delete, so a reload caused by the delete would
    // have been delivered by now.
    QCOMPARE(watch->deliveries(), 1);
    QCOMPARE(watch->value().size(), 2);

    // Writes the same two ids again, the deleted one included. The reload that follows filters by
    // live tags, so just "Rücken" remains.
    await(m_db->setTagsForExercise(exercise, {back, arms}));
    QVERIFY(waitUntil([&] { return watch->deliveries() == 2; }));
    QCOMPARE(names(watch->value()), QStringList{QStringLiteral("Rücken")});
}

void TestStoreOperations::setTagsForExerciseUsesTheListAsGiven_data()
{
    // Symbolic tags: "a" and "b" are live tags, "gone" is soft-deleted, "missing" names no tag.
    QTest::addColumn<QStringList>("tags");
    // Counts rows in the assignment table, while liveTagNames holds what the query lists. The two
    // differ on purpose: "a" given twice makes two rows but one name, and "gone", "missing", "b"
    // make three rows but list just "B".
    QTest::addColumn<qint64>("assignmentRows");
    QTest::addColumn<QStringList>("liveTagNames");
    QTest::newRow("empty list removes all") << QStringList{} << qint64(0) << QStringList{};
    QTest::newRow("repeated tag gives two rows")
        << QStringList{QStringLiteral("a"), QStringLiteral("a")} << qint64(2) << QStringList{QStringLiteral("A")};
    QTest::newRow("replaces the earlier assignments")
        << QStringList{QStringLiteral("b")} << qint64(1) << QStringList{QStringLiteral("B")};
    QTest::newRow("deleted and unknown tags are stored but not listed")
        << QStringList{QStringLiteral("gone"), QStringLiteral("missing"), QStringLiteral("b")} << qint64(3)
        << QStringList{QStringLiteral("B")};
}

void TestStoreOperations::setTagsForExerciseUsesTheListAsGiven()
{
    QFETCH(QStringList, tags);
    QFETCH(qint64, assignmentRows);
    QFETCH(QStringList, liveTagNames);

    const QString exercise = addExercise(QStringLiteral("Dips"));
    const QString other = addExercise(QStringLiteral("Rudern"));
    // Maps the symbolic names of the data rows to real ids, since those are not known until the
    // tags are inserted. "missing" gets a new id without a tag row, so the case also depends on
    // such an assignment being accepted.
    const QHash<QString, QString> tagIds{
        {QStringLiteral("a"), addTag(QStringLiteral("A"))},
        {QStringLiteral("b"), addTag(QStringLiteral("B"))},
        {QStringLiteral("gone"), addTag(QStringLiteral("Gone"))},
        {QStringLiteral("missing"), newId()},
    };
    await(m_db->softDeleteTag(tagIds[QStringLiteral("gone")]));
    // Both exercises start with tag A: the first to show that the old assignment is replaced, the
    // second to show that the replacement stays within one exercise.
    await(m_db->setTagsForExercise(exercise, {tagIds[QStringLiteral("a")]}));
    await(m_db->setTagsForExercise(other, {tagIds[QStringLiteral("a")]}));
    // Confirms the starting state. Without it, the empty list case would also pass if the first
    // assignments had never been stored.
    const qint64 oldRows = scalar(QStringLiteral("SELECT COUNT(*) FROM exercise_tag_assignments"));
    QCOMPARE(oldRows, qint64(2));

    QStringList given;
    for (const QString &t : tags)
        given << tagIds[t];
    await(m_db->setTagsForExercise(exercise, given));

    // The count has no filter on a deleted flag, so a replaced assignment must be gone from the
    // table and not just marked: with an empty list the result has to be 0 although one row
    // existed before.
    QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM exercise_tag_assignments WHERE exercise_id = ?"), {exercise}),
             assignmentRows);
    QCOMPARE(names(await(m_db->getTagsForExercise(exercise))), liveTagNames);
    // The other exercise keeps its assignment.
    QCOMPARE(names(await(m_db->getTagsForExercise(other))), QStringList{QStringLiteral("A")});
}

// ---- write checks and bookkeeping ----

void TestStoreOperations::writeChecksRefuseWithReasonAndWriteNothing_data()
{
    // Selects the branch in the test body; text is the value under test for that operation. The
    // count at the end shows whether anything reached the table.
    QTest::addColumn<QString>("operation");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("reason"); // empty: the write is accepted
    QTest::addColumn<QString>("countSql");
    QTest::addColumn<qint64>("expectedCount");

    const QString phases = QStringLiteral("SELECT COUNT(*) FROM phases");
    const QString exercises = QStringLiteral("SELECT COUNT(*) FROM exercises");
    const QString tooLong50 = QStringLiteral("Must be at most 50 characters long.");
    const QString tooLong100 = QStringLiteral("Must be at most 100 characters long.");
    const QString tooShort = QStringLiteral("Must be at least 1 character long.");
    const QString muscle = QString::fromUtf8("\xF0\x9F\x92\xAA"); // two UTF-16 code units

    // Limits are tested from both sides: 51 characters are refused and 50 accepted for phases, 101
    // and 100 for exercises.
    QTest::newRow("phase name of 51") << "insertPhase" << QString(51, u'x') << "name" << tooLong50 << phases
                                      << qint64(0);
    QTest::newRow("phase name of 50") << "insertPhase" << QString(50, u'x') << "name" << QString() << phases
                                      << qint64(1);
    // Fixes the unit of the limit. Counted as code points the name would have 26 characters and
    // pass, but each emoji takes a surrogate pair, and 26 times 2 is 52, which is over 50.
    QTest::newRow("phase name of 26 emoji is 52 UTF-16 units")
        << "insertPhase" << muscle.repeated(26) << "name" << tooLong50 << phases << qint64(0);
    QTest::newRow("empty exercise name") << "insertExercise" << QString() << "name" << tooShort << exercises
                                         << qint64(0);
    QTest::newRow("exercise name of 101")
        << "insertExercise" << QString(101, u'x') << "name" << tooLong100 << exercises << qint64(0);
    QTest::newRow("exercise name of 100")
        << "insertExercise" << QString(100, u'x') << "name" << QString() << exercises << qint64(1);
    QTest::newRow("tag name of 51") << "insertTag" << QString(51, u'x') << "name" << tooLong50
                                    << QStringLiteral("SELECT COUNT(*) FROM exercise_tags") << qint64(0);
    // The column is the companion's field name, setNumber, and not the SQL name set_number,
    // because the reason is looked up by the former.
    QTest::newRow("set without a number") << "insertSetWithoutNumber" << QString() << "setNumber"
                                          << QStringLiteral("This value was required, but isn't present")
                                          << QStringLiteral("SELECT COUNT(*) FROM exercise_phase_sets") << qint64(0);
    // The row exists before and after an edit, so the query counts rows that still have the old
    // name; 1 means that the edit was not written.
    QTest::newRow("edit to an empty exercise name")
        << "updateExercise" << QString() << "name" << tooShort
        << QStringLiteral("SELECT COUNT(*) FROM exercises WHERE name = 'Kniebeuge'") << qint64(1);

    // Names and descriptions hold no control characters; a description keeps its line breaks,
    // and a no-break space is text, not a control character.
    const QString control = QStringLiteral("Must not contain control characters such as tabs.");
    // Trailing tabs are refused and not trimmed away, so the caller has to clean up its text
    // before writing.
    QTest::newRow("exercise name with tabs")
        << "insertExercise" << QStringLiteral("Kreuzheben\t\t\t") << "name" << control << exercises << qint64(0);
    QTest::newRow("tag name with an escape") << "insertTag" << QStringLiteral("Core\x1b") << "name" << control
                                             << QStringLiteral("SELECT COUNT(*) FROM exercise_tags") << qint64(0);
    QTest::newRow("phase name with a line break")
        << "insertPhase" << QStringLiteral("Auf\nbau") << "name" << control << phases << qint64(0);
    QTest::newRow("edit to a name with a tab")
        << "updateExercise" << QStringLiteral("Knie\tbeuge") << "name" << control
        << QStringLiteral("SELECT COUNT(*) FROM exercises WHERE name = 'Kniebeuge'") << qint64(1);
    QTest::newRow("exercise name with a no-break space") << "insertExercise" << QStringLiteral("Bank\u00A0dr\u00FCcken")
                                                         << "name" << QString() << exercises << qint64(1);
    QTest::newRow("description with a tab")
        << "insertDescription" << QStringLiteral("Langsam\tab") << "description" << control << exercises << qint64(0);
    QTest::newRow("description over two lines")
        << "insertDescription" << QStringLiteral("Langsam\nab") << "description" << QString() << exercises << qint64(1);
}

void TestStoreOperations::writeChecksRefuseWithReasonAndWriteNothing()
{
    QFETCH(QString, operation);
    QFETCH(QString, text);
    QFETCH(QString, column);
    QFETCH(QString, reason);
    QFETCH(QString, countSql);
    QFETCH(qint64, expectedCount);

    // Created just for the edit cases. The insert cases need an empty table, as they expect a
    // total of 0 or 1.
    const QString existing =
        operation == QLatin1String("updateExercise") ? addExercise(QStringLiteral("Kniebeuge")) : QString();
    QString failedReason;
    QString failureText;
    bool refused = false;
    try {
        if (operation == QLatin1String("insertPhase")) {
            await(m_db->insertPhase(companions::phase({}, text, std::nullopt, 0)));
        } else if (operation == QLatin1String("insertExercise")) {
            await(m_db->insertExercise(companions::exercise({}, text)));
        } else if (operation == QLatin1String("insertTag")) {
            await(m_db->insertTag(companions::tag({}, text, std::nullopt)));
        } else if (operation == QLatin1String("insertSetWithoutNumber")) {
            // Built field by field because the companions::phaseSet helper takes a number. Leaving
            // setNumber unset is what this case tests; the other fields set here are there so that
            // the missing number is the reason found.
            ExercisePhaseSetsCompanion set;
            set.id = QString();
            set.exercisePhaseConfigId = newId();
            set.setType = QStringLiteral("working");
            await(m_db->insertPhaseSet(set));
        } else if (operation == QLatin1String("updateExercise")) {
            await(m_db->updateExercise(companions::exercise(existing, text)));
        } else if (operation == QLatin1String("insertDescription")) {
            // The name is a valid one, so a refusal can come from the description alone.
            ExercisesCompanion exercise = companions::exercise({}, QStringLiteral("Rudern"));
            exercise.description = text;
            await(m_db->insertExercise(exercise));
        } else {
            QFAIL("unknown operation");
        }
    } catch (const InvalidDataException &e) {
        // Other exception types are not caught here, so a plain database error does not pass as a
        // refusal. Asking for the reason by column also fails the case when the write was refused
        // because of a different field.
        refused = true;
        failedReason = e.reasonFor(column);
        failureText = e.toDisplayString();
    }

    // An accepted write has an empty reason in its data row, so refused must be false and
    // failedReason still empty.
    QCOMPARE(refused, !reason.isEmpty());
    QCOMPARE(failedReason, reason);
    if (refused)
        QVERIFY2(failureText.contains(reason), qPrintable(failureText));
    // This read is queued behind the attempted write, so it also sees a row that was stored in
    // spite of the exception.
    QCOMPARE(scalar(countSql), expectedCount);
}

void TestStoreOperations::writesKeepTheirBookkeeping_data()
{
    // Soft deletes keep updated_at, while updates and reorders renew it. Resetting is_synced is
    // expected in all of these rows, so it has no column of its own.
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("operation");
    QTest::addColumn<bool>("keepsUpdatedAt");
    QTest::addColumn<bool>("deletes");

    QTest::newRow("exercise soft delete") << "exercises"
                                          << "softDelete" << true << true;
    QTest::newRow("exercise update") << "exercises"
                                     << "update" << false << false;
    QTest::newRow("tag soft delete") << "exercise_tags"
                                     << "softDelete" << true << true;
    QTest::newRow("tag update") << "exercise_tags"
                                << "update" << false << false;
    QTest::newRow("phase soft delete") << "phases"
                                       << "softDelete" << true << true;
    QTest::newRow("phase update") << "phases"
                                  << "update" << false << false;
    QTest::newRow("set soft delete") << "exercise_phase_sets"
                                     << "softDelete" << true << true;
    QTest::newRow("set update") << "exercise_phase_sets"
                                << "update" << false << false;
    QTest::newRow("set reorder") << "exercise_phase_sets"
                                 << "reorder" << false << false;
}

void TestStoreOperations::writesKeepTheirBookkeeping()
{
    QFETCH(QString, table);
    QFETCH(QString, operation);
    QFETCH(bool, keepsUpdatedAt);
    QFETCH(bool, deletes);

    const QString exercise = addExercise(QStringLiteral("Kniebeuge"));
    const QString tag = addTag(QStringLiteral("Beine"));
    const QString standard = addPhase(QStringLiteral("Standard"), 0);
    // The second phase is the one under test. Two are needed because the store refuses to delete
    // the last live phase.
    const QString strength = addPhase(QStringLiteral("Kraft"), 1);
    const QString config = addConfig(exercise, standard);
    const QString set = addSet(config, 1, QStringLiteral("working"), 10);
    const QHash<QString, QString> target{{QStringLiteral("exercises"), exercise},
                                         {QStringLiteral("exercise_tags"), tag},
                                         {QStringLiteral("phases"), strength},
                                         {QStringLiteral("exercise_phase_sets"), set}};
    const QString id = target.value(table);

    // An old edit time and a synchronised state, so any change shows without waiting.
    execSql(QStringLiteral("UPDATE \"%1\" SET updated_at = 1000, is_synced = 1").arg(table));
    // Read before the operation and in whole seconds, like updated_at. A write in the same second
    // gives an equal value, hence the >= below, while an untouched row still holds 1000 and fails.
    const qint64 startedAt = QDateTime::currentSecsSinceEpoch();

    if (operation == QLatin1String("softDelete")) {
        if (table == QLatin1String("exercises"))
            QCOMPARE(await(m_db->softDeleteExercise(id)), 1);
        else if (table == QLatin1String("exercise_tags"))
            QCOMPARE(await(m_db->softDeleteTag(id)), 1);
        else if (table == QLatin1String("phases"))
            await(m_db->softDeletePhase(id));
        else
            QCOMPARE(await(m_db->softDeletePhaseSet(id)), 1);
    } else if (operation == QLatin1String("update")) {
        // The update operations report whether a row with that id was found, where the soft
        // deletes above report a count.
        bool found = false;
        if (table == QLatin1String("exercises")) {
            found = await(m_db->updateExercise(companions::exercise(id, QStringLiteral("Squat"))));
        } else if (table == QLatin1String("exercise_tags")) {
            found = await(m_db->updateTag(companions::tag(id, QStringLiteral("Legs"), qint64(0xFFEF4444))));
        } else if (table == QLatin1String("phases")) {
            found = await(m_db->updatePhase(companions::phase(id, QStringLiteral("Strength"), std::nullopt, 1)));
        } else {
            found = await(m_db->updatePhaseSet(companions::phaseSet(id, config, 1, QStringLiteral("working"), 12)));
        }
        QVERIFY(found);
    } else {
        // With one id in the list the set gets position 1, the number it already had. The edit
        // time and the sync flag must change all the same.
        await(m_db->reorderPhaseSets({id}));
    }

    const Bookkeeping after = bookkeeping(table, id);
    QCOMPARE(after.isSynced, qint64(0));
    QCOMPARE(after.isDeleted, qint64(deletes ? 1 : 0));
    if (keepsUpdatedAt)
        QCOMPARE(after.updatedAt, qint64(1000));
    else
        QVERIFY2(after.updatedAt >= startedAt, qPrintable(QString::number(after.updatedAt)));
}

// ---- phases ----

void TestStoreOperations::lastPhaseCannotBeDeleted_data()
{
    // The second case shows that live phases are counted and not table rows: with "Kraft"
    // soft-deleted there are two rows, but "Standard" is still the last one.
    QTest::addColumn<bool>("withDeletedPhase");
    QTest::newRow("only phase") << false;
    QTest::newRow("the other phase is soft-deleted") << true;
}

void TestStoreOperations::lastPhaseCannotBeDeleted()
{
    QFETCH(bool, withDeletedPhase);
    const QString phase = addPhase(QStringLiteral("Standard"), 0);
    if (withDeletedPhase) {
        const QString other = addPhase(QStringLiteral("Kraft"), 1);
        await(m_db->softDeletePhase(other));
    }
    execSql(QStringLiteral("UPDATE phases SET is_synced = 1"));

    // Compares the full text, prefix included, so a change to the wording of this message breaks
    // the test.
    QCOMPARE(awaitError(m_db->softDeletePhase(phase)), QStringLiteral("Exception: Cannot delete the last phase"));

    const std::optional<Phase> kept = await(m_db->getPhaseById(phase));
    QVERIFY(kept);
    QVERIFY(!kept->isDeleted);
    QVERIFY(kept->isSynced); // nothing was written
    QCOMPARE(names(await(m_db->getAllPhases())), QStringList{QStringLiteral("Standard")});
}

void TestStoreOperations::deletingOneOfTwoPhasesKeepsItsConfigurations()
{
    // Without this second live phase, deleting "Kraft" would be refused as the last one.
    addPhase(QStringLiteral("Standard"), 0);
    const QString strength = addPhase(QStringLiteral("Kraft"), 1);
    const QString exercise = addExercise(QStringLiteral("Kreuzheben"));
    const QString config = addConfig(exercise, strength);
    addSet(config, 1, QStringLiteral("working"), 5);

    await(m_db->softDeletePhase(strength));

    QCOMPARE(names(await(m_db->getAllPhases())), QStringList{QStringLiteral("Standard")});
    // Lookup by id still finds the deleted phase, although the list above no longer shows it.
    const std::optional<Phase> deleted = await(m_db->getPhaseById(strength));
    QVERIFY(deleted);
    QVERIFY(deleted->isDeleted);
    // No cascade: the configuration and its set stay live.
    const std::optional<ExercisePhaseConfig> kept = await(m_db->getPhaseConfig(exercise, strength));
    QVERIFY(kept);
    QCOMPARE(kept->id, config);
    QCOMPARE(describe(liveSets(config)), QStringList{QStringLiteral("1 working reps=5")});
}

// ---- configurations and sets ----

void TestStoreOperations::deletedSetLeavesGapUntilReorder()
{
    const QString phase = addPhase(QStringLiteral("Standard"), 0);
    const QString config = addConfig(addExercise(QStringLiteral("Rudern")), phase);
    const QString first = addSet(config, 1);
    const QString second = addSet(config, 2);
    const QString third = addSet(config, 3);

    auto watch = m_db->watchSetsForPhaseConfig(config);
    QVERIFY(waitUntil([&] { return watch->deliveries() == 1; }));
    QCOMPARE(numbers(watch->value()), (QList<qint64>{1, 2, 3}));

    // Deleting the middle set does not renumber the others: 1, 2, 3 becomes 1, 3. Code that reads
    // sets must therefore not take the set number for a list position.
    QCOMPARE(await(m_db->softDeletePhaseSet(second)), 1);
    QCOMPARE(numbers(liveSets(config)), (QList<qint64>{1, 3}));
    QVERIFY(waitUntil([&] { return watch->deliveries() == 2; }));
    QCOMPARE(ids(watch->value()), (QStringList{first, third}));

    // Numbers follow the position in the list, counted from 1: third goes from 3 to 1 and first
    // from 1 to 2. Passing the live sets closes the gap.
    await(m_db->reorderPhaseSets({third, first}));
    QCOMPARE(ids(liveSets(config)), (QStringList{third, first}));
    QCOMPARE(numbers(liveSets(config)), (QList<qint64>{1, 2}));
    // The number of deliveries for a reorder is not fixed here, so the wait is for the final order
    // and not for an exact count.
    QVERIFY(waitUntil([&] { return watch->deliveries() >= 3 && ids(watch->value()) == QStringList{third, first}; }));
    QCOMPARE(numbers(watch->value()), (QList<qint64>{1, 2}));
    // Sets not in the list are left alone.
    QCOMPARE(scalar(QStringLiteral("SELECT set_number FROM exercise_phase_sets WHERE id = ?"), {second}), qint64(2));
}

void TestStoreOperations::getPhaseConfigFailsOnTwoLiveConfigurations()
{
    const QString phase = addPhase(QStringLiteral("Standard"), 0);
    const QString other = addPhase(QStringLiteral("Kraft"), 1);
    const QString exercise = addExercise(QStringLiteral("Dips"));
    const QString config = addConfig(exercise, phase);
    // The optional is dereferenced directly, which is fine here because the configuration was
    // added just before.
    QCOMPARE(await(m_db->getPhaseConfig(exercise, phase))->id, config);
    // No configuration for the pair gives an empty optional; an error is kept for the ambiguous
    // case below.
    QVERIFY(!await(m_db->getPhaseConfig(exercise, other)));

    // The insert accepts a second configuration for the same exercise and phase, so the duplicate
    // comes to light when it is read.
    const QString duplicate = addConfig(exercise, phase);
    QVERIFY(errorOf(m_db->getPhaseConfig(exercise, phase)).startsWith(QStringLiteral("Exception: ")));

    // A soft-deleted duplicate does not count.
    execSql(QStringLiteral("UPDATE exercise_phase_configs SET is_deleted = 1 WHERE id = '%1'").arg(duplicate));
    QCOMPARE(await(m_db->getPhaseConfig(exercise, phase))->id, config);
}

void TestStoreOperations::createPhaseConfigsForExerciseCoversLivePhases()
{
    const QString standard = addPhase(QStringLiteral("Standard"), 0);
    const QString strength = addPhase(QStringLiteral("Kraft"), 1);
    const QString deleted = addPhase(QStringLiteral("Alt"), 2);
    await(m_db->softDeletePhase(deleted));
    const QString exercise = addExercise(QStringLiteral("Plank"));

    await(m_db->createPhaseConfigsForExercise(exercise));

    // Both live phases get a configuration without sets. The read would also fail if a pair had
    // been given two.
    for (const QString &phase : {standard, strength}) {
        const auto config = await(m_db->getPhaseConfig(exercise, phase));
        QVERIFY(config);
        QVERIFY(liveSets(config->id).isEmpty());
    }
    QVERIFY(!await(m_db->getPhaseConfig(exercise, deleted)));
}

void TestStoreOperations::createPhaseConfigsForPhaseCopiesFirstLivePhase_data()
{
    // Decides which phase is the source: "Standard" with order 0, or "Kraft" with order 1 once
    // "Standard" is deleted. The two lists hold the sets expected in the new phase.
    QTest::addColumn<bool>("deleteStandard");
    QTest::addColumn<QStringList>("benchSets");
    QTest::addColumn<QStringList>("rowSets");
    // Set 2 is soft-deleted in the source, so 1 and 3 are copied with their numbers. Rudern has no
    // configuration in "Standard" and ends up with an empty one; its sets in "Kraft" are not used
    // instead.
    QTest::newRow("copies Standard, gaps included")
        << false
        << QStringList{QStringLiteral("1 working reps=10 int=60 notes=schwer"), QStringLiteral("3 rest sec=90")}
        << QStringList{};
    QTest::newRow("Standard deleted: copies the lowest remaining order")
        << true << QStringList{QStringLiteral("1 working reps=5 int=80")}
        << QStringList{QStringLiteral("1 working reps=8"), QStringLiteral("2 working dist=1.5")};
}

void TestStoreOperations::createPhaseConfigsForPhaseCopiesFirstLivePhase()
{
    QFETCH(bool, deleteStandard);
    QFETCH(QStringList, benchSets);
    QFETCH(QStringList, rowSets);

    // Kraft comes first in the table but second in order.
    const QString strength = addPhase(QStringLiteral("Kraft"), 1);
    const QString standard = addPhase(QStringLiteral("Standard"), 0);
    const QString bench = addExercise(QStringLiteral("Bankdrücken"));
    const QString row = addExercise(QStringLiteral("Rudern"));
    const QString gone = addExercise(QStringLiteral("Alt"));

    const QString benchStandard = addConfig(bench, standard);
    addSet(benchStandard, 1, QStringLiteral("working"), 10, {}, {}, 60.0, QStringLiteral("schwer"));
    // Deleted again below to leave a gap between 1 and 3 in the source.
    const QString deletedSet = addSet(benchStandard, 2, QStringLiteral("working"), 8);
    addSet(benchStandard, 3, QStringLiteral("rest"), {}, 90);
    await(m_db->softDeletePhaseSet(deletedSet));
    addSet(addConfig(bench, strength), 1, QStringLiteral("working"), 5, {}, {}, 80.0);
    // Rudern has no Standard configuration at all.
    const QString rowStrength = addConfig(row, strength);
    addSet(rowStrength, 1, QStringLiteral("working"), 8);
    addSet(rowStrength, 2, QStringLiteral("working"), {}, {}, 1.5);
    // The deleted exercise has a set in the source phase too, so nothing but its deletion can keep
    // it out of the new phase.
    addSet(addConfig(gone, standard), 1, QStringLiteral("working"), 1);
    await(m_db->softDeleteExercise(gone));

    if (deleteStandard)
        await(m_db->softDeletePhase(standard));
    // Order 2 lies above both possible sources, so the new, still empty phase is not the one with
    // the lowest order.
    const QString deload = addPhase(QStringLiteral("Deload"), 2);
    await(m_db->createPhaseConfigsForPhase(deload));

    const auto benchDeload = await(m_db->getPhaseConfig(bench, deload));
    QVERIFY(benchDeload);
    QCOMPARE(describe(liveSets(benchDeload->id)), benchSets);
    const auto rowDeload = await(m_db->getPhaseConfig(row, deload));
    QVERIFY(rowDeload);
    QCOMPARE(describe(liveSets(rowDeload->id)), rowSets);
    QVERIFY(!await(m_db->getPhaseConfig(gone, deload)));
    // Copies, not moves: the source keeps its sets.
    QCOMPARE(liveSets(benchStandard).size(), 2);
    // Counts rows whatever their deleted flag: one for Bankdrücken and one for Rudern, so neither
    // a duplicate nor a hidden row for the deleted exercise was written.
    QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM exercise_phase_configs WHERE phase_id = ?"), {deload}),
             qint64(2));
}

void TestStoreOperations::createPhaseConfigsForPhaseWithoutLivePhaseFails()
{
    // Gives the operation an exercise to work on, so the count of 0 below shows that the failure
    // left no configuration behind.
    addExercise(QStringLiteral("Kniebeuge"));
    // The new id names no phase and the table has none, so there is no source to copy from. The
    // wording of the error is left open.
    QVERIFY(!awaitError(m_db->createPhaseConfigsForPhase(newId())).isEmpty());
    QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM exercise_phase_configs")), qint64(0));
}

void TestStoreOperations::replaceSetsFromPhaseConfigSoftDeletesTargetAndCopiesSource()
{
    const QString phase = addPhase(QStringLiteral("Standard"), 0);
    // Source and target share a phase but belong to different exercises, so sets can be carried
    // over from one exercise to another.
    const QString source = addConfig(addExercise(QStringLiteral("Kniebeuge")), phase);
    const QString target = addConfig(addExercise(QStringLiteral("Beinpresse")), phase);
    addSet(source, 1, QStringLiteral("working"), 10);
    const QString sourceSecond = addSet(source, 2, QStringLiteral("working"), 9);
    addSet(source, 3, QStringLiteral("rest"), {}, 60, {}, {}, QStringLiteral("Pause"));
    await(m_db->softDeletePhaseSet(sourceSecond));
    QStringList oldTargetSets;
    // Four old sets against two live ones in the source: a target that was overwritten row by row
    // would keep leftovers and fail the comparison.
    for (qint64 n = 1; n <= 4; ++n)
        oldTargetSets << addSet(target, n, QStringLiteral("working"), 12);

    await(m_db->replaceSetsFromPhaseConfig(source, target));

    // One list serves for both sides: the target must match it as a copy, and the source must
    // still match it unchanged. The gap at number 2 is carried over.
    const QStringList copied{QStringLiteral("1 working reps=10"), QStringLiteral("3 rest sec=60 notes=Pause")};
    QCOMPARE(describe(liveSets(target)), copied);
    QCOMPARE(describe(liveSets(source)), copied);
    for (const QString &old : oldTargetSets) {
        // Read from the table by id because the store's own query no longer returns these rows.
        // The cleared sync flag marks the deletion as a change still to be synchronised.
        const Bookkeeping b = bookkeeping(QStringLiteral("exercise_phase_sets"), old);
        QCOMPARE(b.isDeleted, qint64(1));
        QCOMPARE(b.isSynced, qint64(0));
    }
    // Four soft-deleted old sets plus two copies make 6. Copying the deleted source set as well
    // would give 7, and removing the old rows for good would give 2.
    QCOMPARE(
        scalar(QStringLiteral("SELECT COUNT(*) FROM exercise_phase_sets WHERE exercise_phase_config_id = ?"), {target}),
        qint64(6));
}

// Runs on a QCoreApplication, so the tests have an event loop for awaited results and watch
// deliveries but need no display. The moc output is included below because the Q_OBJECT class is
// declared in this source file and not in a header.
QTEST_GUILESS_MAIN(TestStoreOperations)
#include "tst_store_operations.moc"
