// Routines as an assistant drives them: three exercises in the catalogue, a routine of them
// built in the editor with targets and reordered, started in one step, one set logged, the
// workout finished; the history's workout carries the routine's name. With
// LIFTORA_CAPTURE_DIR set it runs in both themes and keeps the captures there.
#include "e2e_test_case.h"

#include <QJsonArray>

#include <SQLiteCpp/SQLiteCpp.h>

using namespace liftora::e2e;

namespace {
// Reads the outer "error", the reason a refused action gives. It is an empty string when the
// answer has none.
QString errorOf(const QJsonObject &answer)
{
    return answer.value("error").toString();
}
// Unwraps the two nested "result" objects to reach what the action itself returned; a missing
// level yields an empty object, whose numbers read as 0.
QJsonObject resultOf(const QJsonObject &answer)
{
    return answer.value("result").toObject().value("result").toObject();
}
} // namespace

class TestE2eRoutines : public E2eTestCase {
    Q_OBJECT
private Q_SLOTS:
    void buildStartAndLogARoutine_data();
    void buildStartAndLogARoutine();

private:
    // Runs one action and reduces its answer to a bool. A failing QVERIFY prints just its
    // expression, so the action's id and error are logged here first. Where the test needs the
    // returned values, it calls runAction directly instead.
    bool ok(const QString &action, const QJsonObject &params = {})
    {
        const QJsonObject answer = app().runAction(action, params);
        if (!answer.value("ok").toBool())
            qWarning().noquote() << action << errorOf(answer);
        return answer.value("ok").toBool();
    }
    // Adds one exercise through the form and ends on the exercises route, so calls can follow one
    // another. It stops at the first step that fails, and it navigates first because
    // exercises.create is run from that route.
    bool createExercise(const QString &name)
    {
        if (!ok(QStringLiteral("app.navigate"), {{"route", "exercises"}})
            || !app().waitForRoute(QStringLiteral("exercises")))
            return false;
        if (!ok(QStringLiteral("exercises.create")) || !app().waitForRoute(QStringLiteral("exercise_form")))
            return false;
        // A set, so the new exercise is kept however the form is left.
        if (!app().waitUntil(
                [&] {
                    // The action is repeated until it is accepted, for at most 10 seconds, since
                    // the form may not take it as soon as its route is shown. The first "ok" ends
                    // the loop, so one accepted set is added.
                    return app()
                        .runAction(QStringLiteral("exercise_form.add_set"),
                                   {{"set_type", "working"}, {"target_reps", 10}})
                        .value("ok")
                        .toBool();
                },
                10000))
            return false;
        // The name has to be set before the save, and the && chain keeps that order: a refused
        // name means that nothing is saved.
        return ok(QStringLiteral("exercise_form.set_name"), {{"name", name}})
               && ok(QStringLiteral("exercise_form.save")) && app().waitForRoute(QStringLiteral("exercises"));
    }
};

void TestE2eRoutines::buildStartAndLogARoutine_data()
{
    QTest::addColumn<QString>("theme");
    QTest::newRow("light") << "light";
    // Without a capture folder the scenario runs once, in light. The dark row repeats every step
    // and is added just when the variable is set and not empty.
    if (!qEnvironmentVariable("LIFTORA_CAPTURE_DIR").isEmpty())
        QTest::newRow("dark") << "dark";
}

void TestE2eRoutines::buildStartAndLogARoutine()
{
    QFETCH(QString, theme);
    AppOptions options;
    // Theme, language and window size are fixed before the launch, so the two rows differ in the
    // theme alone and their captures have the same dimensions.
    options.preferences.insert(QStringLiteral("theme_mode"), theme);
    options.preferences.insert(QStringLiteral("locale"), QStringLiteral("en"));
    options.windowSize = QSize(1280, 800);
    E2E_VERIFY(launch(options));
    E2E_VERIFY(app().waitForRoute(QStringLiteral("workout")));
    // All three must exist before the routine is built, because the editor picks exercises by
    // name.
    for (const char *name : {"Bench press", "Squat", "Row"})
        QVERIFY(createExercise(QString::fromLatin1(name)));

    QVERIFY(ok(QStringLiteral("app.navigate"), {{"route", "routines"}}));
    E2E_VERIFY(app().waitForRoute(QStringLiteral("routines")));
    E2E_VERIFY(app().expectActionListed(QStringLiteral("routines.create")));
    keepCapture(QStringLiteral("routines-empty-") + theme);
    QVERIFY(ok(QStringLiteral("routines.create"), {{"name", "Push day"}, {"description", "Chest, legs and back"}}));
    E2E_VERIFY(app().waitForRoute(QStringLiteral("routine_form")));
    // Added in this order, Row lands in third place, which the move below relies on.
    for (const char *name : {"Bench press", "Squat", "Row"})
        QVERIFY(ok(QStringLiteral("routine_form.add_exercise"), {{"exercise_name", name}}));
    // Bench press gets 3 sets of 8 with 120 seconds of rest and Squat 2 sets of 5. Row gets no
    // targets, so the checks on the store count rows for the first two alone.
    QVERIFY(ok(QStringLiteral("routine_form.set_targets"),
               {{"exercise_name", "Bench press"}, {"sets", 3}, {"reps", 8}, {"rest_seconds", 120}}));
    QVERIFY(ok(QStringLiteral("routine_form.set_targets"), {{"exercise_name", "Squat"}, {"sets", 2}, {"reps", 5}}));
    // Positions count from 1: Row moves from 3 to 1, which turns Bench press, Squat, Row into Row,
    // Bench press, Squat. The answer's "from" confirms where it stood before.
    const QJsonObject moved =
        app().runAction(QStringLiteral("routine_form.move_exercise"), {{"exercise_name", "Row"}, {"to_position", 1}});
    QVERIFY2(moved.value("ok").toBool(), qPrintable(errorOf(moved)));
    QCOMPARE(resultOf(moved).value("from").toInt(), 3);
    keepCapture(QStringLiteral("routine-editor-") + theme);
    QVERIFY(ok(QStringLiteral("routine_form.save")));
    E2E_VERIFY(app().waitForRoute(QStringLiteral("routines")));
    keepCapture(QStringLiteral("routines-list-") + theme);

    // The name is written in another case than the saved "Push day", so the start succeeds only if
    // the lookup ignores case.
    const QJsonObject started = app().runAction(QStringLiteral("routines.start_by_name"), {{"name", "push DAY"}});
    QVERIFY2(started.value("ok").toBool(), qPrintable(errorOf(started)));
    E2E_VERIFY(app().waitForRoute(QStringLiteral("workout_session")));
    E2E_VERIFY(app().expectActionListed(QStringLiteral("workout_session.log_set")));
    keepCapture(QStringLiteral("routine-workout-") + theme);
    // The bench press comes second now, with the routine's 3 × 8 and its 120-second rest.
    const QJsonObject logged = app().runAction(QStringLiteral("workout_session.log_set"),
                                               {{"exercise_name", "Bench press"}, {"set_number", 1}, {"reps", 8}});
    QVERIFY2(logged.value("ok").toBool(), qPrintable(errorOf(logged)));
    // Adjusting by 0 seconds leaves the rest as it is and returns the time remaining, which makes
    // it a way to read the running timer.
    const QJsonObject resting =
        app().runAction(QStringLiteral("workout_session.rest"), {{"command", "adjust"}, {"seconds", 0}});
    QVERIFY2(resting.value("ok").toBool(), qPrintable(errorOf(resting)));
    // The two bounds accept 91 to 120 seconds: the rest must have started from the routine's 120,
    // and up to 29 seconds may have passed since the set was logged. A slower run fails here.
    QVERIFY(resultOf(resting).value("remaining_seconds").toInt() > 90);
    QVERIFY(resultOf(resting).value("remaining_seconds").toInt() <= 120);
    // Ends the rest, so that the workout is finished without a running timer.
    QVERIFY(ok(QStringLiteral("workout_session.rest"), {{"command", "skip"}}));
    const QJsonObject finished = app().runAction(QStringLiteral("workout_session.finish"));
    QVERIFY2(finished.value("ok").toBool(), qPrintable(errorOf(finished)));
    // One set counts as done, although the routine plans three for the bench press alone.
    QCOMPARE(resultOf(finished).value("sets_done").toInt(), 1);

    QVERIFY(ok(QStringLiteral("app.navigate"), {{"route", "workout"}}));
    E2E_VERIFY(app().waitForRoute(QStringLiteral("workout")));
    QVERIFY(ok(QStringLiteral("workout.open_history")));
    E2E_VERIFY(app().waitForRoute(QStringLiteral("workout_history")));
    keepCapture(QStringLiteral("routine-history-") + theme);

    // The store: the history's workout carries the routine's name and id, its rows in the
    // routine's order with its targets.
    SQLite::Database db(app().databasePath().toStdString(), SQLite::OPEN_READONLY);
    // The inner join drops a session without a plan, so a row proves that the workout is linked to
    // its routine. The two columns are the session's own name and the plan's name, and both must
    // read "Push day".
    SQLite::Statement session(db, "SELECT s.name, p.name FROM workout_sessions s JOIN workout_plans p ON p.id = "
                                  "s.workout_plan_id WHERE s.finished_at IS NOT NULL AND s.is_deleted = 0");
    QVERIFY(session.executeStep());
    QCOMPARE(QString::fromStdString(session.getColumn(0).getString()), QStringLiteral("Push day"));
    QCOMPARE(QString::fromStdString(session.getColumn(1).getString()), QStringLiteral("Push day"));
    // A second step must find nothing: exactly one finished, undeleted session belongs to a
    // routine.
    QVERIFY(!session.executeStep());
    // Three rows are expected though one set was logged, because the planned sets are stored too
    // and remain after the finish. The count covers the whole table, so it also relies on a store
    // without sets from another run.
    QCOMPARE(db.execAndGet("SELECT COUNT(*) FROM workout_sets w JOIN exercises e ON e.id = w.exercise_id "
                           "WHERE e.name = 'Bench press' AND w.reps = 8")
                 .getInt(),
             3);
    // None of the squat's sets was logged, so these two rows with 5 reps can come from the
    // routine's targets alone.
    QCOMPARE(db.execAndGet("SELECT COUNT(*) FROM workout_sets w JOIN exercises e ON e.id = w.exercise_id "
                           "WHERE e.name = 'Squat' AND w.reps = 5")
                 .getInt(),
             2);
    // Exercises joined in the routine's order: Row first.
    QCOMPARE(QString::fromStdString(
                 db.execAndGet("SELECT e.name FROM workout_sets w JOIN exercises e ON e.id = w.exercise_id "
                               "ORDER BY w.rowid LIMIT 1")
                     .getString()),
             QStringLiteral("Row"));
}

// A QCoreApplication is enough here, as the test's own code creates no window and works through
// actions and the database file.
QTEST_GUILESS_MAIN(TestE2eRoutines)
#include "tst_e2e_routines.moc"
