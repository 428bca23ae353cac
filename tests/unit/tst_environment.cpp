// The environment table for all four flavours.
#include "core/config/app_environment.h"

#include <QTest>

using namespace liftora;

Q_DECLARE_METATYPE(liftora::AppFlavor)

class TestEnvironment : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void table_data();
    void table();
    void originsHaveNoPathOrTrailingSlash();
    void thisBuildIsLocal();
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
    QCOMPARE(c ? c->name(QColor::HexArgb) : QString(), color);
}

void TestEnvironment::originsHaveNoPathOrTrailingSlash()
{
    for (AppFlavor f : {AppFlavor::local, AppFlavor::dev, AppFlavor::int_, AppFlavor::prod}) {
        for (const QString &origin : {AppEnvironment::backendUrl(f), AppEnvironment::fusionAuthUrl(f)}) {
            const QUrl url(origin);
            QVERIFY2(url.isValid() && !url.host().isEmpty(), qPrintable(origin));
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
    QCOMPARE(AppEnvironment::appName(), QStringLiteral("Liftora"));
}

QTEST_GUILESS_MAIN(TestEnvironment)
#include "tst_environment.moc"
