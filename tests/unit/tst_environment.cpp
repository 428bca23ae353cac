// The environment table for all four flavours.
#include "core/config/app_environment.h"

#include <QRegularExpression>
#include <QTest>

using namespace liftora;

// Checks the name, indicator and server addresses of the four flavours, and the environment
// variables that can replace the local addresses at run time. Declaring the flavour as a metatype
// lets it be a column of the test table. Calls with a flavour argument are compared with fixed
// values, while calls without one follow the flavour of the running build, which has to be local
// for the last two tests. The override test changes the process environment and restores it before
// it compares.
Q_DECLARE_METATYPE(liftora::AppFlavor)

class TestEnvironment : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void table_data();
    void table();
    void originsHaveNoPathOrTrailingSlash();
    void thisBuildIsLocal();
    void localOriginOverride_data();
    void localOriginOverride();
};

void TestEnvironment::table_data()
{
    QTest::addColumn<AppFlavor>("flavor");
    QTest::addColumn<QString>("appName");
    QTest::addColumn<bool>("show");
    QTest::addColumn<QString>("color"); // empty: none
    QTest::newRow("local") << AppFlavor::local << "Liftora" << true << "#ffef4444";
    QTest::newRow("dev") << AppFlavor::dev << "Liftora Dev" << true << "#ff3b82f6";
    QTest::newRow("int") << AppFlavor::int_ << "Liftora Int" << true << "#ff10b981";
    // The production flavour has no indicator, so its colour is absent; the empty text stands for
    // that.
    QTest::newRow("prod") << AppFlavor::prod << "Liftora" << false << "";
}

void TestEnvironment::table()
{
    QFETCH(AppFlavor, flavor);
    QFETCH(QString, appName);
    QFETCH(bool, show);
    QFETCH(QString, color);
    QCOMPARE(AppEnvironment::appName(flavor), appName);
    QCOMPARE(AppEnvironment::showIndicator(flavor), show);
    const auto c = AppEnvironment::indicatorColor(flavor);
    // HexArgb puts alpha first, which is why the expected colours start with "#ff".
    QCOMPARE(c ? c->name(QColor::HexArgb) : QString(), color);
}

void TestEnvironment::originsHaveNoPathOrTrailingSlash()
{
    for (AppFlavor f : {AppFlavor::local, AppFlavor::dev, AppFlavor::int_, AppFlavor::prod}) {
        for (const QString &origin : {AppEnvironment::backendUrl(f), AppEnvironment::fusionAuthUrl(f)}) {
            const QUrl url(origin);
            QVERIFY2(url.isValid() && !url.host().isEmpty(), qPrintable(origin));
            // An origin is scheme, host and port. With a trailing slash the path would be "/"
            // instead of empty, and joining it with a path that starts with a slash would double
            // the slash.
            QVERIFY2(url.path().isEmpty(), qPrintable(origin));
            QCOMPARE(url.scheme(), f == AppFlavor::local ? QStringLiteral("http") : QStringLiteral("https"));
        }
    }
    QCOMPARE(QUrl(AppEnvironment::backendUrl(AppFlavor::local)).port(), 5200);
    QCOMPARE(QUrl(AppEnvironment::fusionAuthUrl(AppFlavor::local)).port(), 9011);
    QVERIFY(QUrl(AppEnvironment::backendUrl(AppFlavor::local)).host() == "127.0.0.1");
}

void TestEnvironment::thisBuildIsLocal()
{
    // The test build is configured with LIFTORA_FLAVOR=local.
    QCOMPARE(AppEnvironment::current(), AppFlavor::local);
    // Local and production share this name, so it is current() above that tells them apart.
    QCOMPARE(AppEnvironment::appName(), QStringLiteral("Liftora"));
}

void TestEnvironment::localOriginOverride_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<bool>("taken");
    // An override is taken if it is plain http to a loopback host with an explicit port and
    // nothing more. The rows from "other host" on mostly break one of these conditions at a time.
    QTest::newRow("ipv4 loopback") << "http://127.0.0.1:41234" << true;
    QTest::newRow("localhost") << "http://localhost:5201" << true;
    QTest::newRow("ipv6 loopback") << "http://[::1]:5201" << true;
    QTest::newRow("other host") << "http://example.com:5200" << false;
    QTest::newRow("lan address") << "http://192.168.1.4:5200" << false;
    QTest::newRow("https") << "https://127.0.0.1:5200" << false;
    QTest::newRow("no port") << "http://127.0.0.1" << false;
    QTest::newRow("path") << "http://127.0.0.1:5200/api" << false;
    QTest::newRow("user info") << "http://u:p@127.0.0.1:5200" << false;
    QTest::newRow("garbage") << "not a url" << false;
}

void TestEnvironment::localOriginOverride()
{
    QFETCH(QString, value);
    QFETCH(bool, taken);
    // Read before the variables are set, so it holds the address to which a refused override must
    // fall back.
    const QString built = AppEnvironment::backendUrl(AppFlavor::local);
    qputenv("LIFTORA_BACKEND_URL", value.toUtf8());
    qputenv("LIFTORA_AUTH_URL", value.toUtf8());
    // The expected warning has to be announced before the call that emits it. An announced message
    // that does not arrive fails the test, so this also proves that a refused value is reported
    // under the right variable name.
    if (!taken)
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("LIFTORA_BACKEND_URL is not an http address"));
    const QString backend = AppEnvironment::backendUrl();
    if (!taken)
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("LIFTORA_AUTH_URL is not an http address"));
    const QString auth = AppEnvironment::fusionAuthUrl();
    // Unset before the comparisons, because a failing QCOMPARE returns at once and would leave the
    // variables set for the following rows.
    qunsetenv("LIFTORA_BACKEND_URL");
    qunsetenv("LIFTORA_AUTH_URL");
    QCOMPARE(backend, taken ? value : built);
    QCOMPARE(auth, taken ? value : AppEnvironment::fusionAuthUrl(AppFlavor::local));
    // The variable is read at call time: once it is gone, the same call gives the built-in address
    // again.
    QCOMPARE(AppEnvironment::backendUrl(), built);
}

QTEST_GUILESS_MAIN(TestEnvironment)
#include "tst_environment.moc"
