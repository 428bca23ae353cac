// Routines' store operations against a real SQLite file per test, and starting a workout from
// a routine.
#include "core/database/database.h"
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

// Flattens sets into one line each so that a test can compare a whole workout with a QStringList.
// The number is always there, the other parts only where the set has a value: a set with 10 reps
// at 60 gives "1 reps=10 kg=60", and one without values gives just "1".
QStringList describe(const QList<WorkoutSet> &sets)
{
    QStringList out;
    for (const WorkoutSet &s : sets) {
        QString line = QString::number(s.setNumber);
        if (s.reps)
            line += QStringLiteral(" reps=%1").arg(*s.reps);
        if (s.weight)
            line += QStringLiteral(" kg=%1").arg(*s.weight);
        if (s.durationSeconds)
            line += QStringLiteral(" sec=%1").arg(*s.durationSeconds);
        out << line;
    }
    return out;
}

// Every stored row of a routine, those of deleted exercises included.
QCoro::Task<QList<WorkoutPlanExercise>> rowsOf(StoreCall<QList<WorkoutPlanExercise>> call)
{
    // The call is a by-value parameter, so it lives in this coroutine's frame for as long as the
    // await is suspended.
    co_return co_await call;
}
// A plain function: g++ 12 destroys a temporary passed into a coroutine's co_await twice.
QCoro::Task<QList<WorkoutPlanExercise>> storedRowsOf(AppDatabase *db, const QString &plan)
{
    // Reads the table directly instead of through getRoutineDetail, whose result leaves out
    // deleted exercises. The lambda copies the plan id, so the query does not depend on the
    // caller's string still being there when it runs.
    return rowsOf(db->call<QList<WorkoutPlanExercise>>([plan](Connection &c) {
        return c.select<WorkoutPlanExercise>("WHERE \"workout_plan_id\" = ? ORDER BY \"order_index\"", {plan});
    }));
}

// Lets a data row state "not given" as -1 in a plain int column. Zero passes through as a real
// value, so a rest of 0 can be told from no rest target.
std::optional<qint64> optionalInt(int v)
{
    return v < 0 ? std::nullopt : std::optional<qint64>(v);
}

} // namespace

// Qt Test runs each private slot as a test, except init and cleanup, which it calls around each
// test function and each of its data rows, and the _data slots, which fill the table for the test
// of the same name. The helpers below sit in a plain private section, so they are not run as
// tests.
class TestRoutineStore : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void nameRules_data();
    void nameRules();
    void exercisesKeepTheirOrderThroughAddMoveAndRemove();
    void targetsOutsideTheirLimitsAreRefused();
    void listCountsAndEstimates();
    void startTakesTargetsFromTheRoutineOrTheActivePhase_data();
    void startTakesTargetsFromTheRoutineOrTheActivePhase();
    void startRecordsThePlanAndNameInTheRoutinesOrder();
    void startIsRefusedWhenItCannotStart();
    void deletedExerciseIsHiddenButItsRowStays();
    void routinesStayOnThisDevice();

private:
    QString addExercise(const QString &name)
    {
        // The test:: qualifier is needed: an unqualified name would find this member first.
        return test::addExercise(m_db.get(), name, {}, QStringLiteral("weight"));
    }
    // Appends one entry to the exercise's plan in a phase. Its number is one more than the count
    // already stored, so the order of the calls is the order of the plan. For a "rest" entry the
    // length goes into seconds; the intensity of a working set comes back as its weight when a
    // workout starts.
    void addSet(const QString &exerciseId, const QString &phaseId, const QString &type, std::optional<qint64> reps,
                std::optional<qint64> seconds, std::optional<double> intensity)
    {
        const ExercisePhaseConfig config = await(m_db->getOrCreatePhaseConfig(exerciseId, phaseId));
        const auto sets = await(m_db->getSetsForPhaseConfig(config.id));
        await(m_db->insertPhaseSet(
            companions::phaseSet({}, config.id, sets.size() + 1, type, reps, seconds, std::nullopt, intensity)));
    }
    // Reads the routine anew on each call, so a test sees what is stored now. QVERIFY cannot be
    // used here because it returns without a value; a missing routine therefore ends the whole
    // test program instead of failing one test.
    RoutineDetail routine(const QString &planId, const QString &active = {})
    {
        auto d = await(m_db->getRoutineDetail(planId, active));
        if (!d)
            qFatal("routine not found");
        return *d;
    }
    QStringList namesOf(const QString &planId)
    {
        QStringList names;
        for (const RoutineExercise &e : routine(planId).exercises)
            names << e.exercise.name;
        return names;
    }
    // These are the ids of the routine's own rows, not of the exercises. Reordering, removing and
    // setting targets take row ids, while addRoutineExercise takes an exercise id.
    QStringList rowIdsOf(const QString &planId)
    {
        QStringList ids;
        for (const RoutineExercise &e : routine(planId).exercises)
            ids << e.row.id;
        return ids;
    }

    // Declared before the database, so that it is destroyed after it: the database file lies in
    // this directory.
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<AppDatabase> m_db;
};

void TestRoutineStore::init()
{
    // The directory has to exist before the database is opened in it. Each test and data row gets
    // a new one, so no rows carry over and counts can be compared exactly.
    m_dir = std::make_unique<QTemporaryDir>();
    m_db = std::make_unique<AppDatabase>(m_dir->filePath(QStringLiteral("liftora.sqlite")));
}

void TestRoutineStore::cleanup()
{
    // The database goes first, since deleting the QTemporaryDir removes the file it works on.
    m_db.reset();
    m_dir.reset();
}

void TestRoutineStore::nameRules_data()
{
    QTest::addColumn<QString>("name");
    // The full message expected from the store, or an empty string where the name is accepted.
    QTest::addColumn<QString>("error");
    const QString prefix = QStringLiteral("Exception: Invalid data for workout_plans: name: ");
    QTest::newRow("empty") << QString() << prefix + "Must be at least 1 character long.";
    QTest::newRow("101 characters") << QString(101, QLatin1Char('x'))
                                    << prefix + "Must be at most 100 characters long.";
    // The upper limit is inclusive: 100 passes, and the row above fails with 101.
    QTest::newRow("100 characters") << QString(100, QLatin1Char('x')) << QString();
    // The name is not trimmed before the length check, and the test expects the blank back from
    // the store unchanged.
    QTest::newRow("one blank is a name") << QStringLiteral(" ") << QString();
    // Lengths count UTF-16 code units: 50 emoji are 100 units.
    QTest::newRow("50 emoji") << QString::fromUtf8("💪").repeated(50) << QString();
    // 51 emoji are 102 code units, two over the limit, although a reader sees only 51 characters.
    QTest::newRow("51 emoji") << QString::fromUtf8("💪").repeated(51) << prefix + "Must be at most 100 characters long.";
}

void TestRoutineStore::nameRules()
{
    QFETCH(QString, name);
    QFETCH(QString, error);
    // An accepted name leaves a second routine in the store beside the one created below, so the
    // checks that follow look it up by id.
    QCOMPARE(errorOf(m_db->insertRoutine(name, std::nullopt)), error);
    // Renaming follows the same rules, and a refused rename keeps the stored name.
    const QString id = await(m_db->insertRoutine(QStringLiteral("Push day"), QStringLiteral("Chest")));
    QCOMPARE(errorOf(m_db->updateRoutine(id, name, std::nullopt)), error);
    const WorkoutPlan stored = routine(id).plan;
    QCOMPARE(stored.name, error.isEmpty() ? name : QStringLiteral("Push day"));
    // An update writes the description together with the name: passing nullopt clears "Chest" when
    // the rename is accepted. A refused rename leaves both fields alone.
    QCOMPARE(stored.description, error.isEmpty() ? std::nullopt : std::optional<QString>(QStringLiteral("Chest")));
}

void TestRoutineStore::exercisesKeepTheirOrderThroughAddMoveAndRemove()
{
    const QString bench = addExercise(QStringLiteral("Bench"));
    const QString squat = addExercise(QStringLiteral("Squat"));
    const QString row = addExercise(QStringLiteral("Row"));
    const QString plan = await(m_db->insertRoutine(QStringLiteral("Full body"), std::nullopt));
    for (const QString &id : {bench, squat, row})
        await(m_db->addRoutineExercise(plan, id));
    QCOMPARE(namesOf(plan), (QStringList{"Bench", "Squat", "Row"}));
    // An exercise can be in a routine only once, and the message names it.
    QCOMPARE(errorOf(m_db->addRoutineExercise(plan, squat)),
             QStringLiteral("Exception: \"Squat\" is already in this routine."));

    // The ids are in the order Bench, Squat, Row, so passing 2, 0, 1 below asks for Row, Bench,
    // Squat.
    QStringList ids = rowIdsOf(plan);
    await(m_db->reorderRoutineExercises(plan, {ids[2], ids[0], ids[1]}));
    QCOMPARE(namesOf(plan), (QStringList{"Row", "Bench", "Squat"}));
    // The names show only the relative order; the indexes must also run from 0 without gaps.
    QList<qint64> indexes;
    for (const RoutineExercise &e : routine(plan).exercises)
        indexes << e.row.orderIndex;
    QCOMPARE(indexes, (QList<qint64>{0, 1, 2}));

    // Removing renumbers; a new exercise goes last.
    QVERIFY(await(m_db->removeRoutineExercise(rowIdsOf(plan)[1])));
    // The row id was looked up after the move, so position 1 was Bench and not Squat.
    QCOMPARE(namesOf(plan), (QStringList{"Row", "Squat"}));
    // Bench can be added again because the check for duplicates no longer finds its removed row.
    await(m_db->addRoutineExercise(plan, bench));
    QCOMPARE(namesOf(plan), (QStringList{"Row", "Squat", "Bench"}));
    // Without this the list would still hold the three indexes from before the removal.
    indexes.clear();
    for (const RoutineExercise &e : routine(plan).exercises)
        indexes << e.row.orderIndex;
    QCOMPARE(indexes, (QList<qint64>{0, 1, 2}));
}

void TestRoutineStore::targetsOutsideTheirLimitsAreRefused()
{
    const QString plan = await(m_db->insertRoutine(QStringLiteral("Legs"), std::nullopt));
    const WorkoutPlanExercise row = await(m_db->addRoutineExercise(plan, addExercise(QStringLiteral("Squat"))));
    // The targets are given as sets, reps, rest. Each of these three calls breaks just one limit,
    // by the smallest step at the low or high end, so the message shows which check refused it.
    QCOMPARE(errorOf(m_db->setRoutineTargets(row.id, {0, 5, 60})),
             QStringLiteral("Exception: Target sets must be between 1 and 50."));
    QCOMPARE(errorOf(m_db->setRoutineTargets(row.id, {3, 1001, 60})),
             QStringLiteral("Exception: Target reps must be between 1 and 1000."));
    QCOMPARE(errorOf(m_db->setRoutineTargets(row.id, {3, 5, -1})),
             QStringLiteral("Exception: Rest seconds must be between 0 and 3600."));
    // Zero is a valid rest, unlike zero sets or reps, and is stored as 0 rather than as no target.
    QVERIFY(await(m_db->setRoutineTargets(row.id, {3, 5, 0})));
    QVERIFY(await(m_db->setRoutineExerciseNotes(row.id, QStringLiteral("Pause at the bottom"))));
    RoutineExercise stored = routine(plan).exercises.first();
    QCOMPARE(stored.row.targetSets, 3);
    QCOMPARE(stored.row.targetReps, 5);
    QCOMPARE(stored.row.restSeconds, 0);
    QCOMPARE(stored.row.notes, QStringLiteral("Pause at the bottom"));
    // Nothing clears a target; empty notes are no notes.
    QVERIFY(await(m_db->setRoutineTargets(row.id, {std::nullopt, 5, std::nullopt})));
    QVERIFY(await(m_db->setRoutineExerciseNotes(row.id, QString())));
    // The earlier copy does not follow the store, so the routine is read again. All three targets
    // are written at once: whoever changes one has to pass the others along, as the 5 reps are
    // here, or they are cleared.
    stored = routine(plan).exercises.first();
    QCOMPARE(stored.row.targetSets, std::nullopt);
    QCOMPARE(stored.row.restSeconds, std::nullopt);
    QCOMPARE(stored.row.notes, std::nullopt);
}

void TestRoutineStore::listCountsAndEstimates()
{
    const QString phase = await(m_db->insertPhase(companions::phase({}, QStringLiteral("Standard"), std::nullopt, 0)));
    const QString bench = addExercise(QStringLiteral("Bench"));
    const QString squat = addExercise(QStringLiteral("Squat"));
    // Bench plans two working sets and a rest: the rest is not a set.
    addSet(bench, phase, QStringLiteral("working"), 10, std::nullopt, 60);
    // Its 120 seconds do not enter the estimate either: Bench still counts the default rest of 90
    // per set.
    addSet(bench, phase, QStringLiteral("rest"), std::nullopt, 120, std::nullopt);
    addSet(bench, phase, QStringLiteral("working"), 8, std::nullopt, 70);
    // The lower-case name is deliberate test data: a case-sensitive sort would put "legs" after
    // "Push", and the order of insertion would put it first.
    const QString legs = await(m_db->insertRoutine(QStringLiteral("legs"), std::nullopt));
    const QString push = await(m_db->insertRoutine(QStringLiteral("Push"), QStringLiteral("Chest day")));
    await(m_db->insertRoutine(QStringLiteral("Empty"), std::nullopt));
    await(m_db->softDeleteRoutine(await(m_db->insertRoutine(QStringLiteral("Gone"), std::nullopt))));
    await(m_db->addRoutineExercise(push, bench)); // the phase's 2 sets, default rest: 2 × (45 + 90)
    const WorkoutPlanExercise squatRow = await(m_db->addRoutineExercise(push, squat));
    await(m_db->setRoutineTargets(squatRow.id, {4, 5, 180})); // 4 × (45 + 180)
    await(m_db->addRoutineExercise(legs, squat)); // no plan, no targets: one set, 45 + 90

    // No active phase is passed, yet Bench is still estimated from the two sets planned in
    // "Standard".
    const QList<RoutineSummary> list = await(m_db->getRoutineSummaries(QString()));
    QStringList names;
    for (const RoutineSummary &s : list)
        names << s.plan.name;
    QCOMPARE(names, (QStringList{"Empty", "legs", "Push"})); // by name, ignoring case; deleted ones left out
    QCOMPARE(list[0].exerciseCount, 0);
    QCOMPARE(list[0].estimatedSeconds, 0);
    QCOMPARE(list[1].exerciseCount, 1);
    QCOMPARE(list[1].estimatedSeconds, 135);
    QCOMPARE(list[2].exerciseCount, 2);
    // Bench gives 2 × 135 = 270 and Squat 4 × 225 = 900, together 1170 seconds. The target of 5
    // reps does not change the time per set.
    QCOMPARE(list[2].estimatedSeconds, 2 * 135 + 4 * 225);
    QCOMPARE(list[2].plan.description, QStringLiteral("Chest day"));
}

// Each row combines routine targets with the same phase plan and lists the sets and rests the
// started workout must have. A target that is given wins over the phase; whatever is not given
// comes from the phase.
void TestRoutineStore::startTakesTargetsFromTheRoutineOrTheActivePhase_data()
{
    QTest::addColumn<int>("sets"); // -1: not given
    QTest::addColumn<int>("reps");
    QTest::addColumn<int>("rest");
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<QList<qint64>>("rests"); // after each row; 0: none planned
    // The active phase plans 10 × 60, rest 120, 8 × 70.
    QTest::newRow("no targets: the phase's sets and rests")
        << -1 << -1 << -1 << QStringList{"1 reps=10 kg=60", "2 reps=8 kg=70"} << QList<qint64>{120, 0};
    // The 5 replaces both the 10 and the 8, while the loads 60 and 70 and the rest after the first
    // set stay.
    QTest::newRow("reps only: over the phase's sets")
        << -1 << 5 << -1 << QStringList{"1 reps=5 kg=60", "2 reps=5 kg=70"} << QList<qint64>{120, 0};
    // A rest target also applies after the last set, where the phase itself plans none, hence 45
    // twice.
    QTest::newRow("rest only: every set")
        << -1 << -1 << 45 << QStringList{"1 reps=10 kg=60", "2 reps=8 kg=70"} << QList<qint64>{45, 45};
    // The phase has no third working set to take a load from, so set 3 repeats the 70 of set 2.
    QTest::newRow("sets × reps, loads of the phase, the last repeated")
        << 3 << 12 << 90 << QStringList{"1 reps=12 kg=60", "2 reps=12 kg=70", "3 reps=12 kg=70"}
        << QList<qint64>{90, 90, 90};
    // Only the first planned set is kept, along with the 120 seconds of rest that follow it in the
    // phase.
    QTest::newRow("fewer sets than planned") << 1 << -1 << -1 << QStringList{"1 reps=10 kg=60"} << QList<qint64>{120};
}

void TestRoutineStore::startTakesTargetsFromTheRoutineOrTheActivePhase()
{
    QFETCH(int, sets);
    QFETCH(int, reps);
    QFETCH(int, rest);
    QFETCH(QStringList, rows);
    QFETCH(QList<qint64>, rests);
    // The plan built here must stay the one the data rows assume; changing a number means changing
    // the expected rows too.
    const QString phase = await(m_db->insertPhase(companions::phase({}, QStringLiteral("Standard"), std::nullopt, 0)));
    const QString bench = addExercise(QStringLiteral("Bench"));
    addSet(bench, phase, QStringLiteral("working"), 10, std::nullopt, 60);
    addSet(bench, phase, QStringLiteral("rest"), std::nullopt, 120, std::nullopt);
    addSet(bench, phase, QStringLiteral("working"), 8, std::nullopt, 70);
    const QString plan = await(m_db->insertRoutine(QStringLiteral("Push"), std::nullopt));
    const WorkoutPlanExercise row = await(m_db->addRoutineExercise(plan, bench));
    await(m_db->setRoutineTargets(row.id, {optionalInt(sets), optionalInt(reps), optionalInt(rest)}));

    // The same phase id goes into starting and into reading back, so the stored sets and the plan
    // come from the same phase.
    const QString session = await(m_db->startRoutineWorkout(plan, phase));
    const auto detail = await(m_db->getWorkoutDetail(session, phase));
    QVERIFY(detail);
    QCOMPARE(describe(detail->exercises.first().sets), rows);
    // The running workout's targets and rest timer read the same plan.
    QList<qint64> planned;
    // A missing rest becomes 0 to match the column, so this comparison does not tell a planned
    // rest of 0 from none.
    for (const PlannedSet &p : detail->exercises.first().plan)
        planned << p.restAfter.value_or(0);
    QCOMPARE(planned, rests);
}

void TestRoutineStore::startRecordsThePlanAndNameInTheRoutinesOrder()
{
    const QString a = addExercise(QStringLiteral("A"));
    const QString b = addExercise(QStringLiteral("B"));
    const QString c = addExercise(QStringLiteral("C"));
    const QString plan = await(m_db->insertRoutine(QStringLiteral("Push day"), std::nullopt));
    for (const QString &id : {a, b, c})
        await(m_db->addRoutineExercise(plan, id));
    const QStringList ids = rowIdsOf(plan);
    // Moves to B, C, A, which is neither the order of adding nor alphabetical, so the workout can
    // only match by following the routine's order.
    await(m_db->reorderRoutineExercises(plan, {ids[1], ids[2], ids[0]}));

    const QString session = await(m_db->startRoutineWorkout(plan, QString()));
    const auto detail = await(m_db->getWorkoutDetail(session, QString()));
    QVERIFY(detail);
    QCOMPARE(detail->session.workoutPlanId, plan);
    QCOMPARE(detail->session.name, QStringLiteral("Push day"));
    QStringList order;
    for (const WorkoutExercise &e : detail->exercises)
        order << e.exercise.name;
    QCOMPARE(order, (QStringList{"B", "C", "A"}));
    // Without a plan in any phase each exercise gets one empty row.
    QCOMPARE(describe(detail->exercises.first().sets), QStringList{"1"});

    // Renaming the routine later leaves the workout's name as it was; the history shows it.
    await(m_db->updateRoutine(plan, QStringLiteral("Pull day"), std::nullopt));
    // Finished first, since the check below looks for the workout in the history.
    await(m_db->finishWorkout(session));
    QCOMPARE(await(m_db->getWorkoutHistory(10, 0)).first().name, QStringLiteral("Push day"));
}

void TestRoutineStore::startIsRefusedWhenItCannotStart()
{
    const QString plan = await(m_db->insertRoutine(QStringLiteral("Legs"), std::nullopt));
    // The reasons for refusal are set up one after another, each cleared before the next, so each
    // message has a single cause.
    QCOMPARE(errorOf(m_db->startRoutineWorkout(plan, QString())),
             QStringLiteral("Exception: Routine \"Legs\" has no exercises yet."));
    await(m_db->addRoutineExercise(plan, addExercise(QStringLiteral("Squat"))));
    const QString running = await(m_db->startWorkout(QStringLiteral("Other"), {}, {}));
    QCOMPARE(errorOf(m_db->startRoutineWorkout(plan, QString())),
             QStringLiteral("Exception: A workout is already running. Continue or finish it first."));
    // With the other workout finished, the deleted routine is the only reason left to refuse.
    await(m_db->finishWorkout(running));
    await(m_db->softDeleteRoutine(plan));
    QCOMPARE(errorOf(m_db->startRoutineWorkout(plan, QString())),
             QStringLiteral("Exception: This routine no longer exists."));
    // The one workout is "Other", started directly.
    QCOMPARE(await(m_db->countLocalWorkouts()), 1); // nothing started by the refusals
}

void TestRoutineStore::deletedExerciseIsHiddenButItsRowStays()
{
    const QString squat = addExercise(QStringLiteral("Squat"));
    const QString lunge = addExercise(QStringLiteral("Lunge"));
    const QString calf = addExercise(QStringLiteral("Calf raise"));
    const QString plan = await(m_db->insertRoutine(QStringLiteral("Legs"), std::nullopt));
    for (const QString &id : {squat, lunge, calf})
        await(m_db->addRoutineExercise(plan, id));
    // Deletes the exercise itself, not its row in the routine. Lunge is the middle one, so hiding
    // it must not disturb the two around it.
    await(m_db->softDeleteExercise(lunge));

    QCOMPARE(namesOf(plan), (QStringList{"Squat", "Calf raise"}));
    QCOMPARE(await(m_db->getRoutineSummaries(QString())).first().exerciseCount, 2);
    {
        // The row stays stored; reordering the shown rows keeps it after them.
        const QStringList shown = rowIdsOf(plan);
        await(m_db->reorderRoutineExercises(plan, {shown[1], shown[0]}));
        QCOMPARE(namesOf(plan), (QStringList{"Calf raise", "Squat"}));
    }
    // The started workout leaves out the deleted exercise too, and follows the new order.
    const QString session = await(m_db->startRoutineWorkout(plan, QString()));
    QStringList started;
    const auto startedDetail = await(m_db->getWorkoutDetail(session, QString()));
    for (const WorkoutExercise &e : startedDetail->exercises)
        started << e.exercise.name;
    QCOMPARE(started, (QStringList{"Calf raise", "Squat"}));
    await(m_db->finishWorkout(session));

    // All deleted: the routine still opens (empty) and can be edited.
    await(m_db->softDeleteExercise(squat));
    await(m_db->softDeleteExercise(calf));
    QVERIFY(routine(plan).exercises.isEmpty());
    QCOMPARE(await(m_db->getRoutineSummaries(QString())).first().exerciseCount, 0);
    QVERIFY(await(m_db->updateRoutine(plan, QStringLiteral("Legs 2"), std::nullopt)));
    await(m_db->addRoutineExercise(plan, addExercise(QStringLiteral("Leg press"))));
    QCOMPARE(namesOf(plan), QStringList{"Leg press"});
    // The three old rows are still stored, before the new one.
    const auto stored = await(storedRowsOf(m_db.get(), plan));
    // Squat, Lunge and Calf raise plus Leg press make four, although the routine shows only one.
    QCOMPARE(stored.size(), 4);
    // The hidden rows hold the indexes 0 to 2, so the new row gets 3. An index taken from the
    // number of shown rows would have been 0 and would clash with a stored one.
    QCOMPARE(stored.last().orderIndex, 3);
}

void TestRoutineStore::routinesStayOnThisDevice()
{
    const QString plan = await(m_db->insertRoutine(QStringLiteral("Push"), std::nullopt));
    await(m_db->addRoutineExercise(plan, addExercise(QStringLiteral("Bench"))));
    const int exerciseRows = await(m_db->countUnsyncedItems()); // the exercise only
    // Three things were added, a routine, an exercise and the row joining them, but only the
    // exercise counts as waiting to be synced.
    QCOMPARE(exerciseRows, 1);
    const UnsyncedRows rows = await(m_db->getUnsyncedRows());
    QCOMPARE(rows.exercises.size(), 1);
    // Routines have a count of their own, which leaves out deleted ones.
    QCOMPARE(await(m_db->countLocalRoutines()), 1);
    await(m_db->softDeleteRoutine(plan));
    QCOMPARE(await(m_db->countLocalRoutines()), 0);
    // Still the exercise alone: deleting a routine leaves nothing to sync either.
    QCOMPARE(await(m_db->countUnsyncedItems()), 1);
}

// Runs the tests with a QCoreApplication and so without a display. The include after it is needed
// because a class with Q_OBJECT is defined in this .cpp file, and its moc output has to be
// compiled along with it.
QTEST_GUILESS_MAIN(TestRoutineStore)
#include "tst_routine_store.moc"
