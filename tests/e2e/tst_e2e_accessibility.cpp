// The accessibility tree a screen reader gets, through the real bus: the app on an X display with
// the AT-SPI registry on its own session bus (the test runs under xvfb-run and dbus-run-session),
// each route walked with pyatspi. Every focusable object shown has a name, no two focusable
// siblings share one without a position, and whatever can be pressed has a pressable role.
#include "e2e_test_case.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>

using namespace liftora::e2e;

namespace {
// The walker's report of the app's tree as it is shown now, or an "error".
QJsonObject walkTree(qint64 pid)
{
    QProcess walker;
    walker.start(QStringLiteral(LIFTORA_SYSTEM_PYTHON), {QStringLiteral(LIFTORA_TREE_WALKER), QString::number(pid)});
    if (!walker.waitForFinished(60000))
        return {{"error", "the tree walk did not end within a minute"}};
    const QByteArray out = walker.readAllStandardOutput().trimmed();
    const QJsonObject report = QJsonDocument::fromJson(out.split('\n').last()).object();
    if (report.isEmpty())
        return {{"error", QString::fromUtf8("no report: " + out + walker.readAllStandardError())}};
    return report;
}

QString listed(const QJsonArray &items)
{
    QStringList lines;
    for (const QJsonValue &v : items)
        lines << v.toString();
    return lines.join(QLatin1Char('\n'));
}
} // namespace

class TestE2eAccessibility : public E2eTestCase {
    Q_OBJECT
private Q_SLOTS:
    void everyRouteReadsWell_data();
    void everyRouteReadsWell();
};

void TestE2eAccessibility::everyRouteReadsWell_data()
{
    QTest::addColumn<QString>("route"); // "" is the sign-in screen
    QTest::addColumn<QString>("language");
    QTest::newRow("sign-in") << ""
                             << "en";
    QTest::newRow("workout") << "workout"
                             << "en";
    QTest::newRow("exercises") << "exercises"
                               << "en";
    QTest::newRow("routines") << "routines"
                              << "en";
    QTest::newRow("plans") << "plans"
                           << "en";
    QTest::newRow("profile") << "profile"
                             << "en";
    QTest::newRow("settings") << "settings"
                              << "en";
    QTest::newRow("settings in German") << "settings"
                                        << "de";
    QTest::newRow("exercises in French") << "exercises"
                                         << "fr";
}

void TestE2eAccessibility::everyRouteReadsWell()
{
    QFETCH(QString, route);
    QFETCH(QString, language);
    if (qEnvironmentVariableIsEmpty("DISPLAY") || qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"))
        QSKIP("needs an X display and a session bus: run it through ctest (xvfb-run, dbus-run-session)");
    AppOptions options;
    options.signedIn = !route.isEmpty();
    options.preferences.insert(QStringLiteral("locale"), language);
    options.windowSize = QSize(1280, 800);
    // The accessibility bridge lives in the X platform; Qt only starts it when asked.
    options.environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    options.environment.insert(QStringLiteral("QT_LINUX_ACCESSIBILITY_ALWAYS_ON"), QStringLiteral("1"));
    options.environment.insert(QStringLiteral("QT_ACCESSIBILITY"), QStringLiteral("1"));
    // The display and bus are this test's own (xvfb-run, dbus-run-session), not the desktop's.
    for (const char *name : {"DISPLAY", "XAUTHORITY", "DBUS_SESSION_BUS_ADDRESS"})
        options.environment.insert(QString::fromLatin1(name), qEnvironmentVariable(name));
    E2E_VERIFY(launch(options));
    if (!route.isEmpty()) {
        E2E_VERIFY(app().waitForRoute(QStringLiteral("workout")));
        const QJsonObject answer = app().runAction(QStringLiteral("app.navigate"), {{"route", route}});
        QVERIFY2(answer.value("ok").toBool(), qPrintable(QJsonDocument(answer).toJson()));
        E2E_VERIFY(app().waitForRoute(route));
    }

    const QJsonObject report = walkTree(app().pid());
    QVERIFY2(!report.contains("error"), qPrintable(report.value("error").toString()));
    qInfo().noquote() << QStringLiteral("%1 (%2): %3 focusable, %4 named, %5 unnamed, %6 password fields")
                             .arg(route.isEmpty() ? QStringLiteral("sign-in") : route, language)
                             .arg(report.value("focusable").toInt())
                             .arg(report.value("named").toInt())
                             .arg(report.value("unnamed").toArray().size())
                             .arg(report.value("password fields").toInt());
    QVERIFY2(report.value("windows").toInt() >= 1, "the app shows no window on the accessibility bus");
    QVERIFY2(report.value("focusable").toInt() > 0, "nothing on the route can take the keyboard");
    QVERIFY2(report.value("unnamed").toArray().isEmpty(), qPrintable(listed(report.value("unnamed").toArray())));
    QVERIFY2(report.value("duplicates").toArray().isEmpty(), qPrintable(listed(report.value("duplicates").toArray())));
    QVERIFY2(report.value("miscast").toArray().isEmpty(), qPrintable(listed(report.value("miscast").toArray())));
}

QTEST_GUILESS_MAIN(TestE2eAccessibility)
#include "tst_e2e_accessibility.moc"
