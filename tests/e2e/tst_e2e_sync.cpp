// Synchronisation between two installations of one user through the local stand-in: what one
// app creates through the assistant reaches the server when the app syncs on start, and a second
// app with an empty store pulls the same exercise and sets.
#include "dev_server_process.h"
#include "e2e_test_case.h"

#include <QJsonDocument>

#include <SQLiteCpp/SQLiteCpp.h>

using namespace liftora::e2e;

namespace {

const QString kEmail = QStringLiteral("sync@liftora.test");
const QString kPassword = QStringLiteral("correct horse 12");

// The sets of the named exercise as "type:reps:synced", in set order; empty when it is missing.
QStringList storedSets(const QString &databasePath, const QString &exercise)
{
    QStringList sets;
    try {
        SQLite::Database db(databasePath.toStdString(), SQLite::OPEN_READONLY);
        SQLite::Statement query(db, "SELECT s.set_type, IFNULL(s.target_reps, 0), s.is_synced, e.is_synced "
                                    "FROM exercises e JOIN exercise_phase_configs c ON c.exercise_id = e.id "
                                    "JOIN exercise_phase_sets s ON s.exercise_phase_config_id = c.id "
                                    "WHERE e.name = ? AND e.is_deleted = 0 ORDER BY s.set_number");
        query.bind(1, exercise.toStdString());
        while (query.executeStep())
            sets << QStringLiteral("%1:%2:%3:%4")
                        .arg(QString::fromStdString(query.getColumn(0).getString()))
                        .arg(query.getColumn(1).getInt())
                        .arg(query.getColumn(2).getInt())
                        .arg(query.getColumn(3).getInt());
    } catch (const std::exception &) {
        // Not created yet, or busy: the caller polls.
    }
    return sets;
}

} // namespace

class TestE2eSync : public E2eTestCase {
    Q_OBJECT
private Q_SLOTS:
    void secondInstallationPullsWhatTheFirstCreated();
};

void TestE2eSync::secondInstallationPullsWhatTheFirstCreated()
{
    liftora::test::DevServerProcess server;
    QVERIFY2(server.start(), qPrintable(server.lastError()));
    QVERIFY(server.createAccount(kEmail, kPassword));

    AppOptions first;
    first.backendUrl = server.backendUrl();
    first.identityUrl = server.identityUrl();
    first.session = server.passwordGrant(kEmail, kPassword);
    QVERIFY(!first.session.isEmpty());
    E2E_VERIFY(launch(first));
    E2E_VERIFY(app().waitForRoute(QStringLiteral("workout")));

    app().runAction(QStringLiteral("app.navigate"), {{"route", "exercises"}});
    E2E_VERIFY(app().waitForRoute(QStringLiteral("exercises")));
    QVERIFY(app().runAction(QStringLiteral("exercises.create")).value("ok").toBool());
    E2E_VERIFY(app().waitForRoute(QStringLiteral("exercise_form")));
    // The form needs a moment to know its new exercise and phase.
    QVERIFY(app().waitUntil(
        [&] {
            return app()
                .runAction(QStringLiteral("exercise_form.add_set"), {{"set_type", "working"}, {"target_reps", 10}})
                .value("ok")
                .toBool();
        },
        10000));
    QVERIFY(app().runAction(QStringLiteral("exercise_form.add_set"), {{"set_type", "rest"}}).value("ok").toBool());
    QVERIFY(app().runAction(QStringLiteral("exercise_form.set_name"), {{"name", "Goblet Squat"}}).value("ok").toBool());
    QVERIFY(app().runAction(QStringLiteral("exercise_form.save")).value("ok").toBool());
    E2E_VERIFY(app().waitForRoute(QStringLiteral("exercises")));
    QCOMPARE(storedSets(app().databasePath(), QStringLiteral("Goblet Squat")),
             QStringList({QStringLiteral("working:10:0:0"), QStringLiteral("rest:0:0:0")}));

    // Starting again with the stored session syncs: the rows go to the server and are marked.
    QVERIFY(app().stop().clean());
    E2E_VERIFY(app().start());
    QVERIFY(app().waitUntil(
        [&] {
            return storedSets(app().databasePath(), QStringLiteral("Goblet Squat"))
                   == QStringList({QStringLiteral("working:10:1:1"), QStringLiteral("rest:0:1:1")});
        },
        20000));
    QVERIFY(app().stop().clean());

    // A second installation with an empty store, signed in as the same user, pulls them.
    AppUnderTest second([&] {
        AppOptions options = first;
        options.session = server.passwordGrant(kEmail, kPassword);
        return options;
    }());
    QVERIFY2(second.start(), qPrintable(second.lastError()));
    QVERIFY2(second.waitUntil(
                 [&] {
                     return storedSets(second.databasePath(), QStringLiteral("Goblet Squat"))
                            == QStringList({QStringLiteral("working:10:1:1"), QStringLiteral("rest:0:1:1")});
                 },
                 20000),
             "the second installation did not pull the exercise and its sets");
    // And its assistant finds the exercise by name.
    second.runAction(QStringLiteral("app.navigate"), {{"route", "exercises"}});
    QVERIFY(second.waitForRoute(QStringLiteral("exercises")));
    const QJsonObject opened = second.runAction(QStringLiteral("exercises.edit_by_name"), {{"name", "goblet squat"}});
    QVERIFY2(opened.value("ok").toBool(), QJsonDocument(opened).toJson().constData());
    QVERIFY(second.stop().clean());
    QVERIFY(second.qmlProblems().isEmpty());
}

QTEST_MAIN(TestE2eSync)
#include "tst_e2e_sync.moc"
