// The shell as an assistant meets it: the home route with only app.navigate, switching routes
// with the localized title reported, and the exact refusals of app.navigate.
#include "e2e_test_case.h"

#include <QJsonArray>
#include <QJsonDocument>

using namespace liftora::e2e;

// Each test function launches the app itself and first waits for the workout route, so no row
// depends on where an earlier one ended.
class TestE2eShell : public E2eTestCase {
    Q_OBJECT
private Q_SLOTS:
    void opensOnWorkoutWithItsActions();
    void navigatesAndReportsTheTitle_data();
    void navigatesAndReportsTheTitle();
    void refusesBadRoutes_data();
    void refusesBadRoutes();
};

void TestE2eShell::opensOnWorkoutWithItsActions()
{
    // Launched with default options: no preferences and no session are set here.
    E2E_VERIFY(launch());
    E2E_VERIFY(app().waitForRoute(QStringLiteral("workout")));
    // The shell's navigation first, then the workout home's own actions.
    QCOMPARE(app().listedActionIds(),
             (QStringList{QStringLiteral("app.navigate"), QStringLiteral("workout.start"),
                          QStringLiteral("workout.continue"), QStringLiteral("workout.open_history"),
                          QStringLiteral("workout.open_progress")}));
    // A parameter's schema is found under its own name in "params_schema"; a missing level would
    // give an empty object and fail the type check below.
    const QJsonObject schema =
        app().listedAction(QStringLiteral("app.navigate")).value("params_schema").toObject().value("route").toObject();
    QCOMPARE(schema.value("type").toString(), QStringLiteral("string"));
    // Six is the number of routes that the refusals further down spell out, from workout to
    // settings. A new route changes this count and both of those messages.
    QCOMPARE(schema.value("enum").toArray().size(), 6);
}

void TestE2eShell::navigatesAndReportsTheTitle_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("title");
    // The assistant reads the title in English whatever the window's language.
    QTest::newRow("en") << "en"
                        << "Settings";
    QTest::newRow("de") << "de"
                        << "Settings";
    QTest::newRow("fr") << "fr"
                        << "Settings";
}

void TestE2eShell::navigatesAndReportsTheTitle()
{
    QFETCH(QString, language);
    QFETCH(QString, title);
    AppOptions options;
    // The language must be in the preferences before the launch, as the app starts with them.
    options.preferences.insert(QStringLiteral("locale"), language);
    E2E_VERIFY(launch(options));
    E2E_VERIFY(app().waitForRoute(QStringLiteral("workout")));

    const QJsonObject answer = app().runAction(QStringLiteral("app.navigate"), {{"route", "settings"}});
    // On failure the whole answer is printed, which shows the error along with the missing "ok".
    QVERIFY2(answer.value("ok").toBool(), qPrintable(QJsonDocument(answer).toJson()));
    QCOMPARE(answer.value("result").toObject().value("result").toObject().value("route").toString(),
             QStringLiteral("settings"));
    E2E_VERIFY(app().waitForRoute(QStringLiteral("settings")));
    // The title is read from the app's state once the route has arrived; before that it could
    // still belong to workout.
    QCOMPARE(app().appState().value("route_title").toString(), title);
}

void TestE2eShell::refusesBadRoutes_data()
{
    // The column holds a QJsonValue, so that one row can pass a string and another a number
    // through the same test.
    QTest::addColumn<QJsonValue>("route");
    QTest::addColumn<QString>("error");
    // Differs from a valid route by its capital S alone, so it pins down that route names are
    // matched with case.
    QTest::newRow("capital S")
        << QJsonValue("Settings")
        << "Exception: Unknown route \"Settings\". Must be one of: workout, exercises, routines, plans, profile, settings.";
    // A value of the wrong type gets a different message from an unknown name: 5 is refused for
    // not being a string.
    QTest::newRow("number")
        << QJsonValue(5)
        << "Exception: app.navigate requires a \"route\" string parameter (one of: workout, exercises, routines, plans, profile, settings).";
}

void TestE2eShell::refusesBadRoutes()
{
    QFETCH(QJsonValue, route);
    QFETCH(QString, error);
    E2E_VERIFY(launch());
    E2E_VERIFY(app().waitForRoute(QStringLiteral("workout")));
    const QJsonObject answer = app().runAction(QStringLiteral("app.navigate"), {{"route", route}});
    // The default of true makes an answer without "ok" fail, where a plain toBool() would take the
    // missing field for a refusal.
    QCOMPARE(answer.value("ok").toBool(true), false);
    QCOMPARE(answer.value("error").toString(), error);
    // A refusal must leave the app where it was, on the workout route.
    QCOMPARE(app().appState().value("route").toString(), QStringLiteral("workout"));
}

QTEST_GUILESS_MAIN(TestE2eShell)
#include "tst_e2e_shell.moc"
