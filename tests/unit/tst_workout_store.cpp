// The workout log's store operations against a real SQLite file per test.
#include "core/database/database.h"
#include "features/workout/exercise_figures.h"
#include "features/workout/workout_logic.h"
#include "store_fixture.h"
#include "test_support.h"

#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace liftora;
using namespace liftora::db;
using liftora::test::await;
using liftora::test::errorOf;

namespace {

// A workout's rows of one exercise as short lines: "number reps=… kg=… sec=… done".
QStringList describe(const QList<WorkoutSet> &sets)
{
    // Optional fields are skipped when unset, so a missing value and a zero look different: a row
    // with no values reads just "1", while zero reps would read "1 reps=0". The order of the parts
    // is fixed, which lets tests compare whole lists of lines.
    QStringList out;
    for (const WorkoutSet &s : sets) {
        QString line = QString::number(s.setNumber);
        if (s.reps)
            line += QStringLiteral(" reps=%1").arg(*s.reps);
        // Doubles go through arg's default format, which drops trailing zeros: 60.0 prints as "60"
        // and 62.5 as "62.5". Expected strings have to be written the same way.
        if (s.weight)
            line += QStringLiteral(" kg=%1").arg(*s.weight);
        if (s.durationSeconds)
            line += QStringLiteral(" sec=%1").arg(*s.durationSeconds);
        // The completion time is reduced to one word so that expected lines do not depend on the
        // clock.
        if (s.completedAt)
            line += QStringLiteral(" done");
        out << line;
    }
    return out;
}

} // namespace

// Qt Test runs init() before and cleanup() after each test function, and again for each row of a
// _data function, so tests share no rows and may run in any order. The private helpers build the
// plan (exercise, phase, planned sets) and the workouts; most checks then read the workout back
// through detail() and compare the lines of describe().
class TestWorkoutStore : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void startTakesWorkingSetsOfTheActivePhase_data();
    void startTakesWorkingSetsOfTheActivePhase();
    void atMostOneUnfinishedWorkout();
    void checkingUncheckingAndEditingASet();
    void addedSetRepeatsTheLastAndRemovedSetRenumbers();
    void lastTimeAndRecordsComeFromFinishedWorkoutsOnly();
    void unfinishedWorkoutSurvivesARestart();
    void historyIsNewestFirstWithCountsAndVolume();
    void groupedFiguresGiveTheRecordsAndProgressOfTheSets_data();
    void groupedFiguresGiveTheRecordsAndProgressOfTheSets();
    void workoutsStayOnThisDevice();
    void rowsOutsideTheLimitsAreKeptButNeverCounted();

private:
    // The defaults give an exercise counted in reps with a load in kilograms. Tests of timed or
    // distance exercises pass their own type and unit.
    QString addExercise(const QString &name, const QString &type = QStringLiteral("reps"),
                        const QString &unit = QStringLiteral("weight"))
    {
        return test::addExercise(m_db.get(), name, type, unit);
    }
    QString addPhase(const QString &name, qint64 order)
    {
        return await(m_db->insertPhase(companions::phase({}, name, std::nullopt, order)));
    }
    // Appends one planned set to an exercise's plan in a phase. The first call for a pair of
    // exercise and phase creates their config. The position is the present number of sets plus
    // one, so the order of calls is the order of the plan: with three sets there, the next gets 4.
    // Rests count as sets here and take a position too.
    void addSet(const QString &exerciseId, const QString &phaseId, const QString &type, std::optional<qint64> reps,
                std::optional<qint64> seconds, std::optional<double> intensity)
    {
        const ExercisePhaseConfig config = await(m_db->getOrCreatePhaseConfig(exerciseId, phaseId));
        const auto sets = await(m_db->getSetsForPhaseConfig(config.id));
        await(m_db->insertPhaseSet(
            companions::phaseSet({}, config.id, sets.size() + 1, type, reps, seconds, std::nullopt, intensity)));
    }
    // Reads the workout from the database on each call, so a check after a write needs a new call;
    // an earlier result keeps the old values. A missing workout ends the whole run through qFatal,
    // which is why tests that expect none call getWorkoutDetail themselves.
    WorkoutDetail detail(const QString &sessionId, const QString &active = {})
    {
        auto d = await(m_db->getWorkoutDetail(sessionId, active));
        if (!d)
            qFatal("workout not found");
        return *d;
    }
    // A finished workout of `exerciseId` with the given (reps, kg, completed) sets.
    QString finishedWorkout(const QString &exerciseId, const QList<std::tuple<qint64, double, bool>> &sets)
    {
        // Needs a state with no unfinished workout, since the store refuses a second one, and an
        // exercise without planned sets, which then starts with a single empty row.
        const QString id = await(m_db->startWorkout(QStringLiteral("W"), {exerciseId}, {}));
        // Starts at 1 because startWorkout already made the first row: four sets need three
        // additions.
        for (qsizetype i = 1; i < sets.size(); ++i)
            await(m_db->addWorkoutSet(id, exerciseId));
        // Read only after the additions, so that rows[i] exists for every entry of sets. An added
        // row starts as a copy of the one before it; the loop below overwrites the values of each.
        const QList<WorkoutSet> rows = detail(id).exercises.first().sets;
        for (qsizetype i = 0; i < sets.size(); ++i) {
            await(m_db->updateWorkoutSetValues(rows[i].id, std::get<0>(sets[i]), std::get<1>(sets[i]), std::nullopt));
            if (std::get<2>(sets[i]))
                await(m_db->setWorkoutSetCompleted(rows[i].id, true));
        }
        // Finishing comes last, once values and check marks are in place, and frees the store for
        // the next startWorkout.
        await(m_db->finishWorkout(id));
        return id;
    }

    // Declared before m_db on purpose of order: members are destroyed in reverse, so the database
    // closes before its directory is removed even if cleanup() did not run.
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<AppDatabase> m_db;
};

void TestWorkoutStore::init()
{
    // The directory has to exist before the database opens its file in it. A new directory each
    // time means that each test begins with an empty store.
    m_dir = std::make_unique<QTemporaryDir>();
    m_db = std::make_unique<AppDatabase>(m_dir->filePath(QStringLiteral("liftora.sqlite")));
}

void TestWorkoutStore::cleanup()
{
    // The database goes first: its file must be closed before the directory is deleted, because
    // some platforms refuse to delete an open file.
    m_db.reset();
    m_dir.reset();
}

// Each row gives the active phase, the expected workout rows and the rest after each of them. A
// rest set makes no row of its own; it belongs to the working set before it, and 0 in the list
// means that none follows. So 10 × 60, rest 120, 8 × 70, 6 × 80, rest 60 gives three rows and the
// rests 120, 0, 60.
void TestWorkoutStore::startTakesWorkingSetsOfTheActivePhase_data()
{
    QTest::addColumn<QString>("active");
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<QList<qint64>>("rests");
    // Standard: 10 × 60, rest 120, 8 × 70, 6 × 80, rest 60 (after the last set).
    // Kraft: rest 30 first (follows no set), 5 × 100.
    const QStringList standard{QStringLiteral("1 reps=10 kg=60"), QStringLiteral("2 reps=8 kg=70"),
                               QStringLiteral("3 reps=6 kg=80")};
    QTest::newRow("no active phase: the first") << QString() << standard << QList<qint64>{120, 0, 60};
    QTest::newRow("stale id: the first") << QStringLiteral("gone") << standard << QList<qint64>{120, 0, 60};
    QTest::newRow("active Kraft") << QStringLiteral("kraft") << QStringList{QStringLiteral("1 reps=5 kg=100")}
                                  << QList<qint64>{0};
}

void TestWorkoutStore::startTakesWorkingSetsOfTheActivePhase()
{
    QFETCH(QString, active);
    QFETCH(QStringList, rows);
    QFETCH(QList<qint64>, rests);
    // Order 0 puts Standard before Kraft, which makes it the phase that the rows with an empty or
    // stale id expect.
    const QString standard = addPhase(QStringLiteral("Standard"), 0);
    const QString kraft = addPhase(QStringLiteral("Kraft"), 1);
    const QString bench = addExercise(QStringLiteral("Bench press"));
    const QString plank = addExercise(QStringLiteral("Plank"), QStringLiteral("timer"), QStringLiteral("none"));
    addSet(bench, standard, QStringLiteral("working"), 10, std::nullopt, 60);
    addSet(bench, standard, QStringLiteral("rest"), std::nullopt, 120, std::nullopt);
    addSet(bench, standard, QStringLiteral("working"), 8, std::nullopt, 70);
    addSet(bench, standard, QStringLiteral("working"), 6, std::nullopt, 80);
    addSet(bench, standard, QStringLiteral("rest"), std::nullopt, 60, std::nullopt);
    addSet(bench, kraft, QStringLiteral("rest"), std::nullopt, 30, std::nullopt);
    addSet(bench, kraft, QStringLiteral("working"), 5, std::nullopt, 100);
    addSet(plank, standard, QStringLiteral("working"), std::nullopt, 45, std::nullopt);
    // Real phase ids exist only after the inserts above, so the data row says "kraft" and gets the
    // id here. The empty text and "gone" pass through unchanged, the latter as an id that matches
    // no phase.
    const QString activeId = active == QLatin1String("kraft") ? kraft : active;

    const QString id = await(m_db->startWorkout(QStringLiteral("Monday"), {bench, plank}, activeId));
    // The same phase id goes to both calls: startWorkout uses it to create the rows,
    // getWorkoutDetail to find the plan whose rests are compared below.
    const WorkoutDetail d = detail(id, activeId);
    QCOMPARE(d.session.name.value_or(QString()), QStringLiteral("Monday"));
    QVERIFY(!d.session.finishedAt);
    QCOMPARE(d.exercises.size(), 2);
    QCOMPARE(d.exercises[0].exercise.id, bench);
    QCOMPARE(describe(d.exercises[0].sets), rows);
    // The optional rests are flattened to plain numbers, with 0 for none, to match the form of the
    // data column.
    QList<qint64> restsSeen;
    for (const PlannedSet &p : d.exercises[0].plan)
        restsSeen << p.restAfter.value_or(0);
    QCOMPARE(restsSeen, rests);
    // A timed exercise plans seconds; one without a plan in that phase gets one empty row.
    const QStringList plankRows = describe(d.exercises[1].sets);
    QCOMPARE(plankRows, active == QLatin1String("kraft") ? QStringList{QStringLiteral("1")}
                                                         : QStringList{QStringLiteral("1 sec=45")});
}

void TestWorkoutStore::atMostOneUnfinishedWorkout()
{
    const QString bench = addExercise(QStringLiteral("Bench press"));
    const QString first = await(m_db->startWorkout(QStringLiteral("A"), {bench}, {}));
    // The message is compared in full, prefix included, so rewording it in the store means
    // changing it here.
    QCOMPARE(errorOf(m_db->startWorkout(QStringLiteral("B"), {bench}, {})),
             QStringLiteral("Exception: A workout is already running. Continue or finish it first."));
    // The refused start must leave the running workout as it was.
    QCOMPARE(await(m_db->getUnfinishedWorkout())->id, first);

    // Discarding it soft-deletes it with its sets; then another may start.
    QVERIFY(await(m_db->softDeleteWorkout(first)));
    QVERIFY(!await(m_db->getUnfinishedWorkout()));
    QVERIFY(!await(m_db->getWorkoutDetail(first, {})));
    const QString second = await(m_db->startWorkout(QStringLiteral("B"), {bench}, {}));
    QVERIFY(await(m_db->finishWorkout(second)));
    QVERIFY(!await(m_db->finishWorkout(second))); // finished once
    QVERIFY(!await(m_db->getUnfinishedWorkout()));
    QCOMPARE(errorOf(m_db->startWorkout(QStringLiteral("C"), {bench}, {})).isEmpty(), true);
    // A was discarded and is not counted; B is finished and C still runs, and both count.
    QCOMPARE(await(m_db->countLocalWorkouts()), 2);
}

void TestWorkoutStore::checkingUncheckingAndEditingASet()
{
    const QString standard = addPhase(QStringLiteral("Standard"), 0);
    const QString bench = addExercise(QStringLiteral("Bench press"));
    addSet(bench, standard, QStringLiteral("working"), 10, std::nullopt, 60);
    const QString id = await(m_db->startWorkout(QStringLiteral("A"), {bench}, {}));
    // The id is kept for the whole test: edits, checking and unchecking all address the same row
    // by it.
    const QString setId = detail(id).exercises[0].sets[0].id;

    QVERIFY(await(m_db->updateWorkoutSetValues(setId, 9, 62.5, std::nullopt)));
    QVERIFY(await(m_db->setWorkoutSetCompleted(setId, true)));
    WorkoutSet set = detail(id).exercises[0].sets[0];
    QCOMPARE(describe({set}), QStringList{QStringLiteral("1 reps=9 kg=62.5 done")});
    // The store sets the completion time itself, so the test can only compare it with the present
    // and allows two seconds between the write and this line.
    QVERIFY(qAbs(set.completedAt->toSecsSinceEpoch() - QDateTime::currentSecsSinceEpoch()) <= 2);
    // Editing a checked set keeps it checked; unchecking clears the time only.
    QVERIFY(await(m_db->updateWorkoutSetValues(setId, 10, 62.5, std::nullopt)));
    QCOMPARE(describe(detail(id).exercises[0].sets), QStringList{QStringLiteral("1 reps=10 kg=62.5 done")});
    QVERIFY(await(m_db->setWorkoutSetCompleted(setId, false)));
    QCOMPARE(describe(detail(id).exercises[0].sets), QStringList{QStringLiteral("1 reps=10 kg=62.5")});
    // A discarded workout's sets are out of reach.
    await(m_db->softDeleteWorkout(id));
    // False rather than an exception is the answer for a set that can no longer be reached.
    QVERIFY(!await(m_db->setWorkoutSetCompleted(setId, true)));
}

// The plan gives bench 10 × 60 and 8 × 70 in that order; the differing values show which row was
// copied and which was removed.
void TestWorkoutStore::addedSetRepeatsTheLastAndRemovedSetRenumbers()
{
    const QString standard = addPhase(QStringLiteral("Standard"), 0);
    const QString bench = addExercise(QStringLiteral("Bench press"));
    const QString squat = addExercise(QStringLiteral("Squat"));
    addSet(bench, standard, QStringLiteral("working"), 10, std::nullopt, 60);
    addSet(bench, standard, QStringLiteral("working"), 8, std::nullopt, 70);
    addSet(squat, standard, QStringLiteral("working"), 5, std::nullopt, 100);
    const QString id = await(m_db->startWorkout(QStringLiteral("A"), {bench}, {}));
    const WorkoutSet added = await(m_db->addWorkoutSet(id, bench));
    QCOMPARE(describe({added}), QStringList{QStringLiteral("3 reps=8 kg=70")});
    // Removes 10 × 60 from three rows. The remaining rows 2 and 3 move up to 1 and 2 without a
    // gap, and both read 8 × 70: the planned one and its copy.
    QVERIFY(await(m_db->removeWorkoutSet(detail(id).exercises[0].sets[0].id)));
    // The extra parentheses around the list keep the macro from taking the commas inside the
    // braces as separators between its own arguments.
    QCOMPARE(describe(detail(id).exercises[0].sets),
             (QStringList{QStringLiteral("1 reps=8 kg=70"), QStringLiteral("2 reps=8 kg=70")}));

    // An exercise added during the workout goes to the end and takes its planned sets just as one
    // given at the start would.
    await(m_db->addExerciseToWorkout(id, squat, {}));
    const WorkoutDetail d = detail(id);
    QCOMPARE(d.exercises.size(), 2);
    QCOMPARE(d.exercises[1].exercise.id, squat);
    QCOMPARE(describe(d.exercises[1].sets), QStringList{QStringLiteral("1 reps=5 kg=100")});
    // Stays empty if nothing is thrown, so the comparison below also fails when the second
    // addition is wrongly accepted.
    QString twice;
    try {
        await(m_db->addExerciseToWorkout(id, squat, {}));
    } catch (...) {
        twice = describeException(std::current_exception());
    }
    QCOMPARE(twice, QStringLiteral("Exception: \"Squat\" is already part of this workout."));
}

// Each source that must not count carries a heavier load than the one that must: 100 kg in an
// unchecked set, 120 in a discarded workout and 130 in the running one. A leak from any of them
// would lift the heaviest load above 60.
void TestWorkoutStore::lastTimeAndRecordsComeFromFinishedWorkoutsOnly()
{
    const QString bench = addExercise(QStringLiteral("Bench press"));
    finishedWorkout(bench, {{10, 60, true}, {10, 60, true}, {10, 60, true}, {12, 100, false}});
    // An older-looking heavier workout that was discarded, and a running one, count for nothing.
    const QString discarded = finishedWorkout(bench, {{3, 120, true}});
    await(m_db->softDeleteWorkout(discarded));
    // Started only after the two helper calls, because each of those needs the store to have no
    // unfinished workout.
    const QString running = await(m_db->startWorkout(QStringLiteral("Now"), {bench}, {}));
    const QString runningSet = detail(running).exercises[0].sets[0].id;
    await(m_db->updateWorkoutSetValues(runningSet, 1, 130, std::nullopt));
    await(m_db->setWorkoutSetCompleted(runningSet, true));

    // Read through the running workout, since lastTime is what its screen data shows of the
    // earlier one. The fourth set of that workout was never checked, so three lines are expected.
    const WorkoutExercise entry = detail(running).exercises[0];
    QCOMPARE(describe(entry.lastTime),
             (QStringList{QStringLiteral("1 reps=10 kg=60 done"), QStringLiteral("2 reps=10 kg=60 done"),
                          QStringLiteral("3 reps=10 kg=60 done")}));
    const QList<ExerciseSession> sessions = await(m_db->getExerciseSessions(bench));
    QCOMPARE(sessions.size(), 1);
    const workout::ExerciseRecords records = workout::records(entry.exercise, sessions);
    QCOMPARE(records.heaviest, std::optional<double>(60));
    QCOMPARE(records.mostReps, std::optional<qint64>(10));
    // Ten reps at 60 kg give 60 × 4/3 = 80. The first half guards the unwrapping of an empty
    // optional, and the fuzzy comparison allows for rounding.
    QVERIFY(records.bestOneRepMax && qFuzzyCompare(*records.bestOneRepMax, 80.0));
}

void TestWorkoutStore::unfinishedWorkoutSurvivesARestart()
{
    const QString bench = addExercise(QStringLiteral("Bench press"));
    const QString id = await(m_db->startWorkout(QStringLiteral("A"), {bench}, {}));
    const QString setId = detail(id).exercises[0].sets[0].id;
    await(m_db->updateWorkoutSetValues(setId, 5, 40, std::nullopt));
    await(m_db->setWorkoutSetCompleted(setId, true));
    // Closes the file before it is opened again. Assigning the new database directly would open it
    // while the old one still held the file. The directory stays, so both use the same data.
    m_db.reset();
    m_db = std::make_unique<AppDatabase>(m_dir->filePath(QStringLiteral("liftora.sqlite")));
    const auto unfinished = await(m_db->getUnfinishedWorkout());
    QVERIFY(unfinished);
    QCOMPARE(unfinished->id, id);
    QCOMPARE(describe(detail(id).exercises[0].sets), QStringList{QStringLiteral("1 reps=5 kg=40 done")});
}

// The older workout has 10 × 60 and 8 × 70 done, 600 + 560 = 1160; its unchecked third set adds
// nothing. The newer one has 5 × 100 = 500 and a plank.
void TestWorkoutStore::historyIsNewestFirstWithCountsAndVolume()
{
    const QString bench = addExercise(QStringLiteral("Bench press"));
    const QString plank = addExercise(QStringLiteral("Plank"), QStringLiteral("timer"), QStringLiteral("none"));
    const QString older = finishedWorkout(bench, {{10, 60, true}, {8, 70, true}, {8, 70, false}});
    const QString newer = await(m_db->startWorkout(QStringLiteral("Newer"), {plank, bench}, {}));
    // Exercises keep the order they were started in: index 0 is the plank, index 1 the bench
    // press.
    const WorkoutDetail d = detail(newer);
    await(m_db->updateWorkoutSetValues(d.exercises[1].sets[0].id, 5, 100, std::nullopt));
    await(m_db->setWorkoutSetCompleted(d.exercises[1].sets[0].id, true));
    // The plank row is checked without any values, which still counts as a set done.
    await(m_db->setWorkoutSetCompleted(d.exercises[0].sets[0].id, true));
    // Not in the history while it runs.
    QCOMPARE(await(m_db->getWorkoutHistory(10, 0)).size(), 1);
    // Started in the same second as the first, maybe: the later start still comes first.
    await(m_db->finishWorkout(newer));
    const QList<WorkoutOverview> history = await(m_db->getWorkoutHistory(10, 0));
    QCOMPARE(history.size(), 2);
    QCOMPARE(history[0].id, newer);
    QCOMPARE(history[0].exerciseCount, 2);
    QCOMPARE(history[0].setsDone, 2);
    QCOMPARE(history[0].volume, 500.0); // the plank adds no volume
    QCOMPARE(history[1].id, older);
    QCOMPARE(history[1].volume, 10 * 60.0 + 8 * 70.0);
    // The arguments are limit and offset: one entry after skipping one is the second newest.
    QCOMPARE(await(m_db->getWorkoutHistory(1, 1)).first().id, older);
}

// The first workout of each row is discarded by the test, so just the later ones feed the figures.
// "!8/200/-" means 8 reps at 200 kg, not checked; "-/20/45" means 45 seconds with 20 kg.
void TestWorkoutStore::groupedFiguresGiveTheRecordsAndProgressOfTheSets_data()
{
    // Workouts separated by "|", sets by blanks: reps/kg/seconds, "-" for none, "!" not done.
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("unit");
    QTest::addColumn<QString>("workouts");
    QTest::newRow("weight reps") << "reps"
                                 << "weight"
                                 << "10/60/- 1/100/- 12/0/- !8/200/- -/50/-|5/80/- 3/80/-|1/-/- 6/70/-";
    QTest::newRow("bodyweight reps") << "reps"
                                     << "none"
                                     << "12/-/- 15/-/-|!30/-/- 20/-/-";
    QTest::newRow("percent loads") << "reps"
                                   << "percent"
                                   << "8/70/- 6/80/-|10/65/-";
    QTest::newRow("timer with a load") << "timer"
                                       << "weight"
                                       << "-/20/45 -/-/60|-/25/30 !-/-/300";
    // Distances travel in the first slot, the one for reps: "400/-/-" is 400 metres.
    QTest::newRow("distance in metres") << "distance"
                                        << "none"
                                        << "400/-/- 800/-/-|!5000/-/- 1200/-/-";
    // Rows outside the limits (kept from before they applied) count in neither form (the first
    // workout is the discarded one).
    QTest::newRow("weight reps outside the limits") << "reps"
                                                    << "weight"
                                                    << "1/1/-|10/60/- 9999999/22/- 8/-5/- 8/1000.5/-|5/80/- -1/90/-";
    // Leaves one countable distance, 400, beside 2000000 and a negative value that are both
    // outside the limits.
    QTest::newRow("distance outside the limits") << "distance"
                                                 << "none"
                                                 << "1/-/-|400/-/- 2000000/-/-|-5/-/-";
    QTest::newRow("timer outside the limits") << "timer"
                                              << "none"
                                              << "-/-/1|-/-/45 -/-/90000|-/-/-3 -/-/60";
}

// Runs the same data through two paths, the full sets of each session and the figures grouped per
// session, and requires equal records and progress. The sets are the reference; the test holds no
// expected numbers of its own.
void TestWorkoutStore::groupedFiguresGiveTheRecordsAndProgressOfTheSets()
{
    QFETCH(QString, type);
    QFETCH(QString, unit);
    QFETCH(QString, workouts);
    const QString exerciseId = addExercise(QStringLiteral("E"), type, unit);
    // "-" becomes an empty value, not zero, so "12/0/-" (a load of 0) and "12/-/-" (no load) stay
    // different cases.
    const auto number = [](const QString &text) {
        return text == QLatin1String("-") ? std::nullopt : std::optional(text.toDouble());
    };
    QStringList ids;
    for (const QString &workout : workouts.split(QLatin1Char('|'))) {
        const QStringList sets = workout.split(QLatin1Char(' '));
        const QString id = await(m_db->startWorkout(QStringLiteral("W"), {exerciseId}, {}));
        // As in finishedWorkout, the start supplies the first row and the loop the rest.
        for (qsizetype i = 1; i < sets.size(); ++i)
            await(m_db->addWorkoutSet(id, exerciseId));
        const QList<WorkoutSet> rows = detail(id).exercises.first().sets;
        for (qsizetype i = 0; i < sets.size(); ++i) {
            QString set = sets[i];
            // The mark has to be read before the next line strips it from the text in place; after
            // that "!8/200/-" is split into "8", "200" and "-".
            const bool done = !set.startsWith(QLatin1Char('!'));
            const QStringList v = set.remove(QLatin1Char('!')).split(QLatin1Char('/'));
            // Reps and seconds are whole numbers in the store while the load is a double, so the
            // first and third slots are converted and the second is not.
            const auto whole = [&](const QString &t) {
                const auto n = number(t);
                return n ? std::optional<qint64>(qint64(*n)) : std::nullopt;
            };
            // All three values are written, empty ones included, which clears whatever an added
            // row copied from the one before.
            await(m_db->updateWorkoutSetValues(rows[i].id, whole(v[0]), number(v[1]), whole(v[2])));
            if (done)
                await(m_db->setWorkoutSetCompleted(rows[i].id, true));
        }
        await(m_db->finishWorkout(id));
        ids << id;
    }
    // A discarded and a running workout count for nothing in either form.
    await(m_db->softDeleteWorkout(ids.takeFirst()));
    // Puts an empty text in the place of the discarded id, so the list keeps its length and last()
    // is still the newest finished workout.
    ids.prepend(QString());
    const QString running = await(m_db->startWorkout(QStringLiteral("Now"), {exerciseId}, {}));
    const QString runningSet = detail(running).exercises[0].sets[0].id;
    // Large values make a leak visible: if one path alone counted this set, its 999 kg would beat
    // the 80 kg of the first data row and the records would differ.
    await(m_db->updateWorkoutSetValues(runningSet, 99, 999, 999));
    await(m_db->setWorkoutSetCompleted(runningSet, true));

    // Unwrapped without a check because this test added the exercise itself.
    const Exercise exercise = *await(m_db->getExerciseById(exerciseId));
    // Three bounds are compared: none, the newest finished workout and the running one. Both paths
    // get the same bound in each round.
    for (const QString &before : {QString(), ids.last(), running}) {
        const QList<ExerciseSession> sessions = await(m_db->getExerciseSessions(exerciseId, before));
        const QList<ExerciseSessionFigures> figures =
            await(workout::loadExerciseFigures(m_db.get(), exerciseId, before));
        QCOMPARE(figures.size(), sessions.size());
        QCOMPARE(workout::records(exercise, figures), workout::records(exercise, sessions));
        const QList<workout::ProgressPoint> expected = workout::progress(exercise, sessions);
        const QList<workout::ProgressPoint> grouped = workout::progress(exercise, figures);
        for (qsizetype i = 0; i < expected.size(); ++i) {
            QCOMPARE(grouped[i].at, expected[i].at);
            QCOMPARE(grouped[i].bestOneRepMax, expected[i].bestOneRepMax);
            // Volume is a sum of doubles, and rounding can depend on the order of adding, so a
            // tiny difference is allowed here while times and one-rep values must match exactly.
            QVERIFY(qAbs(grouped[i].volume - expected[i].volume) < 1e-9);
        }
    }
}

void TestWorkoutStore::workoutsStayOnThisDevice()
{
    const QString bench = addExercise(QStringLiteral("Bench press"));
    // Taken after the exercise was added, since the exercise itself waits to be pushed. Only the
    // workouts come between the two counts.
    const int before = await(m_db->countUnsyncedItems());
    finishedWorkout(bench, {{10, 60, true}});
    await(m_db->startWorkout(QStringLiteral("B"), {bench}, {}));
    // Nothing of a workout waits to be pushed: the push never carries these tables.
    QCOMPARE(await(m_db->countUnsyncedItems()), before);
    const UnsyncedRows rows = await(m_db->getUnsyncedRows());
    // The exercise is still in the push, which shows that the unchanged count is not simply an
    // empty one.
    QCOMPARE(rows.exercises.size(), 1);
    QCOMPARE(await(m_db->countLocalWorkouts()), 2);
}

void TestWorkoutStore::rowsOutsideTheLimitsAreKeptButNeverCounted()
{
    const QString bench = addExercise(QStringLiteral("Bench press"));
    // One good set and three that an older version let through: 9999999 reps, -5 kg, 5000 kg.
    const QString id = finishedWorkout(bench, {{10, 60, true}, {9999999, 22, true}, {5, -5, true}, {10, 5000, true}});
    // The records are worked out twice, from the full sets and from the grouped figures, and each
    // must ignore the three rows on its own. Counting them would give 5000 kg and 9999999 reps
    // instead of 60 and 10.
    const Exercise exercise = *await(m_db->getExerciseById(bench));
    const workout::ExerciseRecords fromSets = workout::records(exercise, await(m_db->getExerciseSessions(bench)));
    const workout::ExerciseRecords grouped =
        workout::records(exercise, await(workout::loadExerciseFigures(m_db.get(), bench, {})));
    for (const workout::ExerciseRecords &r : {fromSets, grouped}) {
        QCOMPARE(r.heaviest, std::optional<double>(60));
        QCOMPARE(r.mostReps, std::optional<qint64>(10));
        QCOMPARE(r.bestOneRepMax, std::optional<double>(80));
    }
    // Only 10 × 60 = 600 counts, both in the history's own sum and in the sum over the sets on the
    // next line.
    QCOMPARE(await(m_db->getWorkoutHistory(10, 0)).first().volume, 600.0);
    QCOMPARE(workout::volume(exercise, detail(id).exercises.first().sets), 600.0);
    // The rows stay as they were, and are counted for the report; so is a planned set out of range.
    QCOMPARE(detail(id).exercises.first().sets.at(1).reps, std::optional<qint64>(9999999));
    // The plan is added after the workout. Had it existed before, startWorkout would have begun
    // with planned sets instead of the one empty row that finishedWorkout builds on.
    const QString standard = addPhase(QStringLiteral("Standard"), 0);
    addSet(bench, standard, QStringLiteral("working"), 10, std::nullopt, 60);
    addSet(bench, standard, QStringLiteral("working"), 10, std::nullopt, -5);
    addSet(bench, standard, QStringLiteral("rest"), std::nullopt, 100000, std::nullopt);
    // Three workout rows and two planned sets: the load of -5 and the rest of 100000 seconds. The
    // planned 10 × 60 is within the limits.
    QCOMPARE(await(m_db->countOutOfLimitRows()), (OutOfLimitRows{3, 2}));
}

// Runs the tests with a core application only, so no display is needed. The moc output is included
// below because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TestWorkoutStore)
#include "tst_workout_store.moc"
