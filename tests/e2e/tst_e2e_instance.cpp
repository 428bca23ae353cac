// Starting Liftora while it runs shows the running window instead of a second app on the same
// store and session file; a socket left by a killed app does not block; two homes are two users;
// without a runtime folder the lock lives in a folder of the user's own, never in one another
// user made first; where no guard can be taken the app does not start.
// --version and --help answer without a display.
#include "app_under_test.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTest>

#include <csignal>
#include <sys/stat.h>
#include <unistd.h>

using namespace liftora::e2e;

namespace {

#define APP_VERIFY(app, cond) \
    QVERIFY2((cond), qPrintable((app).lastError() + QStringLiteral("\n") + (app).output().right(3000)))

QStringList instanceFiles(const AppUnderTest &app, const QString &pattern)
{
    return QDir(app.runtimePath()).entryList({pattern}, QDir::AllEntries | QDir::System | QDir::Hidden);
}

// Runs the app binary to its end with `environment`; false when it did not end in time.
bool runToEnd(QProcess &process, const QStringList &arguments, const QStringList &environment, int timeoutMs)
{
    process.setProgram(QStringLiteral(LIFTORA_APP_PATH));
    process.setArguments(arguments);
    process.setEnvironment(environment);
    process.start();
    return process.waitForFinished(timeoutMs);
}

} // namespace

class TestE2eInstance : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void secondStartShowsTheRunningWindow();
    void socketOfAKilledAppDoesNotBlock();
    void twoHomesAreTwoUsers();
    void guessableFolderOfAnotherUserIsNotUsed();
    void startWithoutAGuardIsRefused();
    void commandLineAnswersWithoutDisplay_data();
    void commandLineAnswersWithoutDisplay();
};

void TestE2eInstance::secondStartShowsTheRunningWindow()
{
    AppUnderTest first;
    APP_VERIFY(first, first.start());
    const QByteArray session = first.sessionFileContent();

    QProcess second;
    second.setProcessChannelMode(QProcess::MergedChannels);
    QElapsedTimer clock;
    clock.start();
    QVERIFY2(runToEnd(second, {}, first.launchEnvironment(), 30000), "the second start did not end");
    const QString secondOutput = QString::fromUtf8(second.readAll());
    QCOMPARE(second.exitStatus(), QProcess::NormalExit);
    QVERIFY2(second.exitCode() == 0, qPrintable(secondOutput));
    QVERIFY2(secondOutput.contains(QStringLiteral("Liftora is already running: its window was shown")),
             qPrintable(secondOutput));
    qInfo("second start ended after %lld ms", clock.elapsed());

    // The first app was asked and raised its window; it still runs and its session file is its own.
    APP_VERIFY(first, first.waitForOutput(QStringLiteral("Liftora was started again: raising the window")));
    QVERIFY(first.isRunning());
    QCOMPARE(first.appState().value(QStringLiteral("route")).toString().isEmpty(), false);
    QFile sessionFile(first.sessionFilePath());
    QVERIFY(sessionFile.open(QIODevice::ReadOnly));
    QCOMPARE(sessionFile.readAll(), session);

    const ExitReport report = first.stop();
    QVERIFY2(report.fault().isEmpty(), qPrintable(report.describe()));
    // A clean exit takes the socket along.
    QCOMPARE(instanceFiles(first, QStringLiteral("liftora-*.socket")), QStringList());
}

void TestE2eInstance::socketOfAKilledAppDoesNotBlock()
{
    AppUnderTest app;
    APP_VERIFY(app, app.start());
    QCOMPARE(instanceFiles(app, QStringLiteral("liftora-*.socket")).size(), 1);
    const qint64 pid = app.pid();
    QCOMPARE(::kill(pid_t(pid), SIGKILL), 0);
    QVERIFY(app.waitUntil([&] { return !app.isRunning(); }, 10000));
    app.stop();
    // The killed app left its socket file behind.
    QCOMPARE(instanceFiles(app, QStringLiteral("liftora-*.socket")).size(), 1);

    APP_VERIFY(app, app.start());
    QVERIFY(app.pid() != pid);
    QVERIFY(!app.appState().isEmpty());
    const ExitReport report = app.stop();
    QVERIFY2(report.fault().isEmpty(), qPrintable(report.describe()));
}

void TestE2eInstance::twoHomesAreTwoUsers()
{
    AppUnderTest one;
    AppUnderTest two;
    APP_VERIFY(one, one.start());
    APP_VERIFY(two, two.start());
    QVERIFY(!one.appState().isEmpty());
    QVERIFY(!two.appState().isEmpty());
    QVERIFY(!one.output().contains(QStringLiteral("started again")));
    QVERIFY(!two.output().contains(QStringLiteral("started again")));

    // The socket is its owner's only.
    const QStringList sockets = instanceFiles(one, QStringLiteral("liftora-*.socket"));
    QCOMPARE(sockets.size(), 1);
    const QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup
                                            | QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
    QCOMPARE(QFile::permissions(QDir(one.runtimePath()).filePath(sockets.first())) & others,
             QFileDevice::Permissions());

    QVERIFY(one.stop().fault().isEmpty());
    QVERIFY(two.stop().fault().isEmpty());
}

void TestE2eInstance::guessableFolderOfAnotherUserIsNotUsed()
{
    // The folder a start without XDG_RUNTIME_DIR would guess in the temporary folder, made first by
    // someone else: another user's when the test may make one (root), else one open to everyone.
    QTemporaryDir tmp;
    QVERIFY(::chmod(QFile::encodeName(tmp.path()).constData(), 01777) == 0);
    const QString guessed = QDir(tmp.path()).filePath(QStringLiteral("liftora-%1").arg(::getuid()));
    QVERIFY(QDir().mkdir(guessed));
    QVERIFY(::chmod(QFile::encodeName(guessed).constData(), 0777) == 0);
    if (::geteuid() == 0)
        QVERIFY(::chown(QFile::encodeName(guessed).constData(), 65534, 65534) == 0);

    AppOptions options;
    options.environment = {{QStringLiteral("XDG_RUNTIME_DIR"), QString()}, {QStringLiteral("TMPDIR"), tmp.path()}};
    AppUnderTest first(options);
    APP_VERIFY(first, first.start());
    QCOMPARE(QDir(guessed).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot), QStringList());
    const QString own = QDir(first.homePath()).filePath(QStringLiteral(".cache/liftora-runtime"));
    QCOMPARE(QDir(own).entryList({QStringLiteral("liftora-*.socket")}, QDir::System).size(), 1);
    struct stat info {};
    QCOMPARE(::stat(QFile::encodeName(own).constData(), &info), 0);
    QCOMPARE(int(info.st_mode & 07777), 0700);

    // The guard holds there: a second start shows the first window.
    QProcess second;
    second.setProcessChannelMode(QProcess::MergedChannels);
    QVERIFY2(runToEnd(second, {}, first.launchEnvironment(), 30000), "the second start did not end");
    const QString secondOutput = QString::fromUtf8(second.readAll());
    QVERIFY2(second.exitCode() == 0 && secondOutput.contains(QStringLiteral("its window was shown")),
             qPrintable(secondOutput));
    QVERIFY(first.stop().fault().isEmpty());
}

void TestE2eInstance::startWithoutAGuardIsRefused()
{
    AppUnderTest app;
    APP_VERIFY(app, app.start());
    QVERIFY(app.stop().fault().isEmpty());
    // The lock file stays; where the socket was, a folder now.
    const QStringList locks = instanceFiles(app, QStringLiteral("liftora-*.lock"));
    QCOMPARE(locks.size(), 1);
    QString socket = locks.first();
    socket.replace(QStringLiteral(".lock"), QStringLiteral(".socket"));
    QVERIFY(QDir(app.runtimePath()).mkdir(socket));

    QProcess refused;
    QVERIFY2(runToEnd(refused, {}, app.launchEnvironment(), 30000), "the start did not end");
    const QString errors = QString::fromUtf8(refused.readAllStandardError());
    QCOMPARE(refused.exitStatus(), QProcess::NormalExit);
    QVERIFY2(refused.exitCode() == 3, qPrintable(errors));
    QVERIFY2(errors.contains(QStringLiteral("Liftora cannot start: it cannot make sure that no other Liftora of yours "
                                            "is running")),
             qPrintable(errors));
}

void TestE2eInstance::commandLineAnswersWithoutDisplay_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("expected");
    QTest::newRow("--version") << QStringList{QStringLiteral("--version")}
                               << QStringLiteral("Liftora " LIFTORA_EXPECTED_VERSION "\n");
    QTest::newRow("-v") << QStringList{QStringLiteral("-v")}
                        << QStringLiteral("Liftora " LIFTORA_EXPECTED_VERSION "\n");
    QTest::newRow("--help") << QStringList{QStringLiteral("--help")} << QStringLiteral("--version");
    QTest::newRow("-h") << QStringList{QStringLiteral("-h")} << QStringLiteral("Displays help");
    QTest::newRow("--help-all") << QStringList{QStringLiteral("--help-all")} << QStringLiteral("--version");
}

void TestE2eInstance::commandLineAnswersWithoutDisplay()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, expected);
    // A window would need the X server this environment does not name: the app would abort.
    QStringList environment = QProcessEnvironment::systemEnvironment().toStringList();
    environment.removeIf([](const QString &entry) {
        return entry.startsWith(QLatin1String("DISPLAY=")) || entry.startsWith(QLatin1String("WAYLAND_DISPLAY="))
               || entry.startsWith(QLatin1String("QT_QPA_PLATFORM="));
    });
    environment << QStringLiteral("QT_QPA_PLATFORM=xcb");
    QProcess process;
    QVERIFY(runToEnd(process, arguments, environment, 30000));
    const QString out = QString::fromUtf8(process.readAllStandardOutput());
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(process.exitCode(), 0);
    if (expected.endsWith(QLatin1Char('\n')))
        QCOMPARE(out, expected);
    else
        QVERIFY2(out.contains(expected), qPrintable(out));
}

QTEST_GUILESS_MAIN(TestE2eInstance)
#include "tst_e2e_instance.moc"
