// The Workout route as an assistant drives it: two exercises planned in the exercise form, a
// workout of both started from their plan, sets logged and checked, one rest run out and one
// skipped, the workout finished and found in the history with its volume, its detail page, and
// the new record on the exercise's progress page. With LIFTORA_CAPTURE_DIR set it runs in both
// themes and keeps the captures there.
#include "e2e_test_case.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonArray>

#include <SQLiteCpp/SQLiteCpp.h>

using namespace liftora::e2e;

namespace {
QString errorOf(const QJsonObject &answer)
{
    return answer.value("error").toString();
}
QJsonObject resultOf(const QJsonObject &answer)
{
    return answer.value("result").toObject().value("result").toObject();
}
} // namespace

class TestE2eWorkout : public E2eTestCase {
    Q_OBJECT
private Q_SLOTS:
    void logAWorkoutFromThePlan_data();
    void logAWorkoutFromThePlan();

private:
    // Creates an exercise through the form: name, type, unit and its planned sets.
    bool createExercise(const QString &name, const QString &type, const QString &unit, const QList<QJsonObject> &sets);
    bool ok(const QString &action, const QJsonObject &params = {})
    {
        const QJsonObject answer = app().runAction(action, params);
        if (!answer.value("ok").toBool())
            qWarning().noquote() << action << errorOf(answer);
        return answer.value("ok").toBool();
    }
};

bool TestE2eWorkout::createExercise(const QString &name, const QString &type, const QString &unit,
                                    const QList<QJsonObject> &sets)
{
    if (!ok(QStringLiteral("app.navigate"), {{"route", "exercises"}})
        || !app().waitForRoute(QStringLiteral("exercises")))
        return false;
    if (!ok(QStringLiteral("exercises.create")) || !app().waitForRoute(QStringLiteral("exercise_form")))
        return false;
    // The form needs a moment to know its new exercise and phase.
    if (!app().waitUntil(
            [&] { return app().runAction(QStringLiteral("exercise_form.add_set"), sets.first()).value("ok").toBool(); },
            10000))
        return false;
    for (qsizetype i = 1; i < sets.size(); ++i)
        if (!ok(QStringLiteral("exercise_form.add_set"), sets[i]))
            return false;
    return ok(QStringLiteral("exercise_form.set_name"), {{"name", name}})
           && ok(QStringLiteral("exercise_form.set_type"), {{"type", type}})
           && ok(QStringLiteral("exercise_form.set_intensity_unit"), {{"unit", unit}})
           && ok(QStringLiteral("exercise_form.save")) && app().waitForRoute(QStringLiteral("exercises"));
}

void TestE2eWorkout::logAWorkoutFromThePlan_data()
{
    QTest::addColumn<QString>("theme");
    QTest::newRow("light") << "light";
    if (!qEnvironmentVariable("LIFTORA_CAPTURE_DIR").isEmpty())
        QTest::newRow("dark") << "dark";
}

void TestE2eWorkout::logAWorkoutFromThePlan()
{
    QFETCH(QString, theme);
    AppOptions options;
    options.preferences.insert(QStringLiteral("theme_mode"), theme);
    options.preferences.insert(QStringLiteral("locale"), QStringLiteral("en"));
    options.windowSize = QSize(1280, 800);
    E2E_VERIFY(launch(options));
    E2E_VERIFY(app().waitForRoute(QStringLiteral("workout")));
    // Bench press: 10 × 60 kg, a rest of 2 s, 10 × 60 kg. Plank: 30 s.
    QVERIFY(createExercise(QStringLiteral("Bench press"), QStringLiteral("reps"), QStringLiteral("weight"),
                           {QJsonObject{{"set_type", "working"}, {"target_reps", 10}, {"intensity", 60}},
                            QJsonObject{{"set_type", "rest"}, {"target_seconds", 2}},
                            QJsonObject{{"set_type", "working"}, {"target_reps", 10}, {"intensity", 60}}}));
    QVERIFY(createExercise(QStringLiteral("Plank"), QStringLiteral("timer"), QStringLiteral("none"),
                           {QJsonObject{{"set_type", "working"}, {"target_seconds", 30}}}));

    QVERIFY(ok(QStringLiteral("app.navigate"), {{"route", "workout"}}));
    E2E_VERIFY(app().waitForRoute(QStringLiteral("workout")));
    keepCapture(QStringLiteral("workout-home-") + theme);
    const QJsonObject started =
        app().runAction(QStringLiteral("workout.start"), {{"exercise_names", "bench press, plank"}});
    QVERIFY2(started.value("ok").toBool(), qPrintable(errorOf(started)));
    QCOMPARE(resultOf(started).value("exercises").toArray().size(), 2);
    E2E_VERIFY(app().waitForRoute(QStringLiteral("workout_session")));
    E2E_VERIFY(app().expectActionListed(QStringLiteral("workout_session.log_set")));

    // Set 1 is followed by the planned 2-second rest: it runs out by itself.
    const QJsonObject first =
        app().runAction(QStringLiteral("workout_session.log_set"),
                        {{"exercise_name", "Bench press"}, {"set_number", 1}, {"reps", 10}, {"weight", 60}});
    QVERIFY2(first.value("ok").toBool(), qPrintable(errorOf(first)));
    QVERIFY(app().waitUntil(
        [&] {
            return errorOf(app().runAction(QStringLiteral("workout_session.rest"), {{"command", "skip"}}))
                .contains(QStringLiteral("No rest timer is running."));
        },
        10000));
    // Set 2 has no planned rest after it: 90 s, skipped.
    QVERIFY(ok(QStringLiteral("workout_session.log_set"),
               {{"exercise_name", "Bench press"}, {"set_number", 2}, {"reps", 10}, {"weight", 60}}));
    const QJsonObject resting =
        app().runAction(QStringLiteral("workout_session.rest"), {{"command", "adjust"}, {"seconds", 15}});
    QCOMPARE(resultOf(resting).value("running").toBool(), true);
    QVERIFY(resultOf(resting).value("remaining_seconds").toInt() > 90);
    keepCapture(QStringLiteral("workout-running-rest-") + theme);
    QVERIFY(ok(QStringLiteral("workout_session.rest"), {{"command", "skip"}}));
    QVERIFY(ok(QStringLiteral("workout_session.complete_set"), {{"exercise_name", "Plank"}, {"set_number", 1}}));

    const QJsonObject finished = app().runAction(QStringLiteral("workout_session.finish"));
    QVERIFY2(finished.value("ok").toBool(), qPrintable(errorOf(finished)));
    QCOMPARE(resultOf(finished).value("sets_done").toInt(), 3);
    QCOMPARE(resultOf(finished).value("volume").toString(), QStringLiteral("1200 kg"));
    keepCapture(QStringLiteral("workout-summary-") + theme);

    QVERIFY(ok(QStringLiteral("app.navigate"), {{"route", "workout"}}));
    E2E_VERIFY(app().waitForRoute(QStringLiteral("workout")));
    QVERIFY(ok(QStringLiteral("workout.open_history")));
    E2E_VERIFY(app().waitForRoute(QStringLiteral("workout_history")));
    keepCapture(QStringLiteral("workout-history-") + theme);
    const QJsonObject opened = app().runAction(QStringLiteral("workout_history.open_workout"), {{"position", 1}});
    QVERIFY2(opened.value("ok").toBool(), qPrintable(errorOf(opened)));
    E2E_VERIFY(app().waitForRoute(QStringLiteral("workout_detail")));
    keepCapture(QStringLiteral("workout-detail-") + theme);

    // The records of this first bench press workout are on its progress page.
    QVERIFY(ok(QStringLiteral("app.navigate"), {{"route", "workout"}}));
    E2E_VERIFY(app().waitForRoute(QStringLiteral("workout")));
    QVERIFY(ok(QStringLiteral("workout.open_progress"), {{"exercise_name", "bench press"}}));
    E2E_VERIFY(app().waitForRoute(QStringLiteral("exercise_progress")));
    const QJsonObject read = app().runAction(QStringLiteral("exercise_progress.read"));
    QVERIFY2(read.value("ok").toBool(), qPrintable(errorOf(read)));
    QCOMPARE(resultOf(read).value("workouts").toInt(), 1);
    QStringList records;
    for (const QJsonValue &r : resultOf(read).value("records").toArray())
        records << r.toObject().value("label").toString() + ": " + r.toObject().value("value").toString();
    QCOMPARE(records,
             (QStringList{QStringLiteral("Heaviest load: 60 kg"), QStringLiteral("Best estimated one-rep max: 80 kg"),
                          QStringLiteral("Most reps: 10")}));
    keepCapture(QStringLiteral("workout-progress-") + theme);

    // The store: one finished workout with its three done sets; nothing of it waits for a push.
    SQLite::Database db(app().databasePath().toStdString(), SQLite::OPEN_READONLY);
    QCOMPARE(db.execAndGet("SELECT COUNT(*) FROM workout_sessions WHERE finished_at IS NOT NULL AND is_deleted = 0")
                 .getInt(),
             1);
    QCOMPARE(db.execAndGet("SELECT COUNT(*) FROM workout_sets WHERE completed_at IS NOT NULL").getInt(), 3);
    QCOMPARE(db.execAndGet("SELECT TOTAL(weight * reps) FROM workout_sets WHERE completed_at IS NOT NULL AND weight "
                           "IS NOT NULL")
                 .getDouble(),
             1200.0);
}

QTEST_GUILESS_MAIN(TestE2eWorkout)
#include "tst_e2e_workout.moc"
