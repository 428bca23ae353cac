// The exercises route as an assistant drives it: create an exercise, add a set while the banner
// names the action, name and tag it, save, and find it in the list with its tag dots.
#include "e2e_test_case.h"

#include <QColor>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>

#include <SQLiteCpp/SQLiteCpp.h>

using namespace liftora::e2e;

namespace {
// Empty when the answer carries no error, so it can serve as a failure message for any answer.
QString errorOf(const QJsonObject &answer)
{
    return answer.value("error").toString();
}
// An action's values sit two levels down: {"result": {"result": {"set_number": 1}}} yields the
// object with set_number. A missing level yields an empty object, whose numbers read as 0 and
// booleans as false.
QJsonObject resultOf(const QJsonObject &answer)
{
    return answer.value("result").toObject().value("result").toObject();
}
} // namespace

class TestE2eExercises : public E2eTestCase {
    Q_OBJECT
private Q_SLOTS:
    void typicalRequest();
    void listActionsUnderTheRoute();
};

void TestE2eExercises::typicalRequest()
{
    E2E_VERIFY(launch());
    E2E_VERIFY(app().waitForRoute(QStringLiteral("workout")));
    app().runAction(QStringLiteral("app.navigate"), {{"route", "exercises"}});
    E2E_VERIFY(app().waitForRoute(QStringLiteral("exercises")));
    E2E_VERIFY(app().expectActionListed(QStringLiteral("exercises.create")));

    QVERIFY(app().runAction(QStringLiteral("exercises.create")).value("ok").toBool());
    E2E_VERIFY(app().waitForRoute(QStringLiteral("exercise_form")));
    QStringList listed = app().listedActionIds();
    QCOMPARE(listed.first(), QStringLiteral("app.navigate"));
    // The count includes app.navigate, so the form itself accounts for 16. Adding or removing a
    // form action means changing this number.
    QCOMPARE(listed.size(), 17);
    QVERIFY(!listed.contains(QStringLiteral("exercises.create")));

    // Sent at once: the form waits for its new exercise and default phase.
    const QJsonObject added =
        app().runAction(QStringLiteral("exercise_form.add_set"), {{"set_type", "working"}, {"target_reps", 10}});
    QVERIFY2(added.value("ok").toBool(), qPrintable(errorOf(added)));
    // Number 1 shows that the new exercise's phase started without sets.
    QCOMPARE(resultOf(added).value("set_number").toInt(), 1);

    // While an action runs, the app state names it (the banner shows its label).
    const QString runId =
        app().post(QStringLiteral("run_action"),
                   QJsonObject{{"action_id", "exercise_form.add_set"}, {"params", QJsonObject{{"set_type", "rest"}}}});
    // post() hands back a request id without waiting for the answer, so this question goes out
    // while the action is still pending. runAction() would return only with the action's answer,
    // too late to see it executing.
    const QString stateId = app().post(QStringLiteral("get_app_state"));
    const QJsonObject state = app().answerTo(stateId).value("result").toObject();
    QCOMPARE(state.value("executing_action").toObject().value("id").toString(),
             QStringLiteral("exercise_form.add_set"));
    // Collecting the first request's answer also makes sure the rest set is in before the form is
    // named and saved.
    QVERIFY(app().answerTo(runId).value("ok").toBool());

    QVERIFY(app().runAction(QStringLiteral("exercise_form.set_name"), {{"name", "Goblet Squat"}}).value("ok").toBool());
    const QJsonObject tag = app().runAction(QStringLiteral("exercise_form.toggle_tag"), {{"tag_name", "beine"}});
    QVERIFY2(tag.value("ok").toBool(), qPrintable(errorOf(tag)));
    // The action toggles, so true also tells that the tag was not selected before.
    QCOMPARE(resultOf(tag).value("selected").toBool(), true);
    const QByteArray form = app().capturePng();
    QVERIFY(!form.isEmpty());

    QVERIFY(app().runAction(QStringLiteral("exercise_form.save")).value("ok").toBool());
    E2E_VERIFY(app().waitForRoute(QStringLiteral("exercises")));

    // The store: the exercise, its tag and two unsynchronised sets.
    SQLite::Database db(app().databasePath().toStdString(), SQLite::OPEN_READONLY);
    SQLite::Statement exercise(db, "SELECT id, is_synced FROM exercises WHERE name = 'Goblet Squat'");
    QVERIFY(exercise.executeStep());
    // Taken from the row found by name; the set and tag queries below both look up by this id.
    const std::string id = exercise.getColumn(0).getString();
    QCOMPARE(exercise.getColumn(1).getInt(), 0);
    SQLite::Statement sets(db, "SELECT s.set_number, s.set_type, s.target_reps, s.is_synced FROM exercise_phase_sets s "
                               "JOIN exercise_phase_configs c ON c.id = s.exercise_phase_config_id "
                               "WHERE c.exercise_id = ? ORDER BY s.set_number");
    // Bound parameters count from 1, while the result columns read below count from 0.
    sets.bind(1, id);
    QVERIFY(sets.executeStep());
    QCOMPARE(sets.getColumn(1).getString(), std::string("working"));
    QCOMPARE(sets.getColumn(2).getInt(), 10);
    QCOMPARE(sets.getColumn(3).getInt(), 0);
    // Ordered by set number, so the second row has to be the rest set that was added second.
    QVERIFY(sets.executeStep());
    QCOMPARE(sets.getColumn(1).getString(), std::string("rest"));
    SQLite::Statement tags(db, "SELECT COUNT(*) FROM exercise_tag_assignments WHERE exercise_id = ?");
    tags.bind(1, id);
    QVERIFY(tags.executeStep());
    QCOMPARE(tags.getColumn(0).getInt(), 1);

    // The list shows the card with one tag dot in the tag's colour.
    const QImage list = QImage::fromData(app().capturePng());
    QVERIFY(!list.isNull());
    // Matched in lower case, since toggle_tag was given "beine" whatever capitals the stored name
    // has.
    SQLite::Statement color(db, "SELECT t.color FROM exercise_tags t WHERE lower(t.name) = 'beine'");
    QVERIFY(color.executeStep());
    // Read as 64 bits because an opaque colour has 255 in its top byte: 0xFF000000 is already
    // 4278190080, beyond a signed 32-bit integer. The cast then keeps the 32 bits of the colour.
    const QColor dot = QColor::fromRgba(QRgb(color.getColumn(0).getInt64()));
    bool found = false;
    // One pixel of exactly this colour is enough, and both loops end at the first. QColor made
    // from a pixel is always opaque, so the stored colour must be opaque to match.
    for (int y = 0; y < list.height() && !found; ++y)
        for (int x = 0; x < list.width() && !found; ++x)
            found = QColor(list.pixel(x, y)) == dot;
    QVERIFY2(found, "no tag dot in the list capture");
}

void TestE2eExercises::listActionsUnderTheRoute()
{
    AppOptions options;
    // Under a German interface the action ids and the error text checked below must still be the
    // English ones.
    options.preferences.insert(QStringLiteral("locale"), QStringLiteral("de"));
    E2E_VERIFY(launch(options));
    app().runAction(QStringLiteral("app.navigate"), {{"route", "exercises"}});
    E2E_VERIFY(app().waitForRoute(QStringLiteral("exercises")));
    // Compares the order as well as the ids, with app.navigate first as on the form.
    QCOMPARE(app().listedActionIds(),
             (QStringList{"app.navigate", "exercises.create", "exercises.edit_by_name", "exercises.delete_by_name",
                          "exercises.library_search", "exercises.add_from_library"}));
    const QJsonObject missing = app().runAction(QStringLiteral("exercises.edit_by_name"), {{"name", "Nothing"}});
    // Only the start is compared, because the list of available names depends on the store.
    QVERIFY(errorOf(missing).startsWith(QStringLiteral("Exception: No exercise named \"Nothing\". Available: ")));
    const QJsonObject removed = app().runAction(QStringLiteral("exercises.delete_by_name"), {{"name", "nothing"}});
    // The default of true makes an answer without "ok" fail here instead of passing for a refusal.
    QCOMPARE(removed.value("ok").toBool(true), false);
}

QTEST_GUILESS_MAIN(TestE2eExercises)
#include "tst_e2e_exercises.moc"
