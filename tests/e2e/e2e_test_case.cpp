/*
 * Holds one app per scenario in m_app and settles it afterwards. launch() or the first app() call
 * creates it, and Qt Test runs cleanup() after every test function and data row. There the app is
 * stopped, its output and exit report become test failures, and a failed scenario's log and
 * picture are written by saveArtifacts(). The reset of m_app comes last because saveArtifacts()
 * still reads from it.
 */
#include "e2e_test_case.h"
#include "sanitizer_report.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QRegularExpression>

namespace liftora::e2e {

// Only a running app is refused. One that has stopped, or that app() made without starting, is
// replaced by a fresh one.
bool E2eTestCase::launch(AppOptions options)
{
    if (m_app && m_app->isRunning()) {
        QTest::qFail("this scenario has launched its app already", __FILE__, __LINE__);
        return false;
    }
    m_app = std::make_unique<AppUnderTest>(std::move(options));
    return m_app->start();
}

AppUnderTest &E2eTestCase::app()
{
    if (!m_app)
        m_app = std::make_unique<AppUnderTest>();
    return *m_app;
}

void E2eTestCase::cleanup()
{
    if (!m_app)
        return;
    AppUnderTest &app = *m_app;

    // The picture is only there while the app runs: take it before stopping.
    QByteArray png;
    // A fault that first shows during the stop comes too late for a picture, so png stays empty
    // and only the log is saved.
    if ((QTest::currentTestFailed() || !app.qmlProblems().isEmpty()) && app.isRunning())
        png = app.capturePng(5000);

    const ExitReport exit = app.stop();
    QStringList faults;
    // Judged after the stop, so warnings written while quitting count too.
    const QStringList problems = app.qmlProblems();
    if (!problems.isEmpty())
        faults << QStringLiteral("QML warnings or errors in the app's output:\n") + problems.join(u'\n');
    if (!exit.fault().isEmpty())
        faults << exit.fault();
    // A sanitized app's report, which the exit code alone would not show.
    if (const QByteArray report = test::sanitizerReportIn(app.output().toUtf8()); !report.isEmpty())
        faults << QString::fromUtf8(report);
    // Failing here, before the check below, makes a scenario whose only faults were found in
    // cleanup leave its artifacts too.
    if (!faults.isEmpty())
        QTest::qFail(qPrintable(faults.join(u'\n')), __FILE__, __LINE__);

    if (QTest::currentTestFailed())
        saveArtifacts(png);
    m_app.reset();
}

void E2eTestCase::saveArtifacts(const QByteArray &png)
{
    static const QRegularExpression unsafe(QStringLiteral("[^A-Za-z0-9_.-]+"));
    QString scenario = QString::fromLatin1(QTest::currentTestFunction());
    if (const char *tag = QTest::currentDataTag(); tag && *tag)
        scenario += u'-' + QString::fromUtf8(tag);
    // Each run of other characters becomes one underscore: the row "no token" of refusesWrongToken
    // gives refusesWrongToken-no_token.
    scenario.replace(unsafe, QStringLiteral("_"));

    QDir dir(QStringLiteral(LIFTORA_E2E_ARTIFACTS_DIR));
    const QString path =
        QString::fromLatin1(metaObject()->className()).replace(unsafe, QStringLiteral("_")) + u'/' + scenario;
    // Clears what an earlier run left, so an old capture cannot pass for this one's.
    QDir(dir.filePath(path)).removeRecursively();
    if (!dir.mkpath(path)) {
        qWarning("cannot create the artifacts folder %s", qPrintable(dir.filePath(path)));
        return;
    }
    dir.cd(path);

    QFile log(dir.filePath(QStringLiteral("app-output.log")));
    if (log.open(QIODevice::WriteOnly)) {
        const QString header =
            QStringLiteral("# %1\n# last error: %2\n").arg(m_app->exitReport().describe(), m_app->lastError());
        log.write(header.toUtf8() + m_app->output().toUtf8());
    }
    if (!png.isEmpty()) {
        QFile capture(dir.filePath(QStringLiteral("capture.png")));
        if (capture.open(QIODevice::WriteOnly))
            capture.write(png);
    }
    qInfo("artifacts of the failed scenario: %s", qPrintable(dir.path()));
}

void E2eTestCase::keepCapture(const QString &name)
{
    QByteArray png = app().capturePng();
    // Settled means two successive captures with the same bytes. Two failed, empty ones match as
    // well, which the check below catches.
    app().waitUntil(
        [&] {
            const QByteArray next = app().capturePng();
            const bool settled = next == png;
            png = next;
            return settled;
        },
        3000);
    QVERIFY2(!png.isEmpty(), qPrintable(app().lastError()));
    QVERIFY(!QImage::fromData(png, "PNG").isNull());
    const QString folder = qEnvironmentVariable("LIFTORA_CAPTURE_DIR");
    if (folder.isEmpty())
        return;
    QDir().mkpath(folder);
    QFile file(QDir(folder).filePath(name + QStringLiteral(".png")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(png);
}

} // namespace liftora::e2e
