// liftora-mcp as a real assistant meets it: the official MCP TypeScript SDK client
// (mcp_client/e2e.mjs) starts the adapter over stdio against the real app signed in to the
// stand-in, creates two exercises with two sets each (through run_action, and through the
// per-action tools), captures the screen, and hears "not running" once the app has stopped.
#include "dev_server_process.h"
#include "e2e_test_case.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

#include <SQLiteCpp/SQLiteCpp.h>

using namespace liftora::e2e;

namespace {
const QString kEmail = QStringLiteral("mcp-client@liftora.test");
const QString kPassword = QStringLiteral("mcp-client-password-1");

// Counts the sets not deleted, over all configurations of the exercises with this name. COUNT
// yields a row even when nothing matches, so an unknown name gives 0, and -1 is left for a query
// without a row. Two exercises of one name are added up: created twice with two sets each, they
// give 4 and the check for 2 fails.
int setsOf(SQLite::Database &db, const char *exercise)
{
    SQLite::Statement sets(db, "SELECT COUNT(*) FROM exercise_phase_sets s "
                               "JOIN exercise_phase_configs c ON c.id = s.exercise_phase_config_id "
                               "JOIN exercises e ON e.id = c.exercise_id WHERE e.name = ? AND s.is_deleted = 0");
    sets.bind(1, exercise);
    return sets.executeStep() ? sets.getColumn(0).getInt() : -1;
}
} // namespace

class TestE2eMcpClient : public E2eTestCase {
    Q_OBJECT
private Q_SLOTS:
    void officialClientDrivesTheApp();
};

void TestE2eMcpClient::officialClientDrivesTheApp()
{
    const QString node = QStandardPaths::findExecutable(QStringLiteral("node"));
    // Without node the test is skipped, but with node and no SDK it fails.
    if (node.isEmpty())
        QSKIP("node is not installed (scripts/install-deps --test installs nodejs and npm): the official MCP client "
              "cannot run");
    const QDir clientDir(QStringLiteral(LIFTORA_MCP_CLIENT_DIR));
    QVERIFY2(
        QFileInfo::exists(clientDir.filePath(QStringLiteral("node_modules/@modelcontextprotocol/sdk/package.json"))),
        "the MCP SDK is not installed: run scripts/install-deps --test (npm ci in tests/e2e/mcp_client)");

    // The order matters: the server must run before the account can be created, and the account
    // must exist before the password grant. The session goes into the options, so the app is
    // signed in from its start.
    liftora::test::DevServerProcess server;
    QVERIFY2(server.start(), qPrintable(server.lastError()));
    QVERIFY(server.createAccount(kEmail, kPassword));
    AppOptions options;
    options.backendUrl = server.backendUrl();
    options.identityUrl = server.identityUrl();
    options.session = server.passwordGrant(kEmail, kPassword);
    QVERIFY(!options.session.isEmpty());
    E2E_VERIFY(launch(options));
    E2E_VERIFY(app().waitForRoute(QStringLiteral("workout")));

    // The script finds the app as any assistant does: through the session file under LOCALAPPDATA.
    QProcess script;
    script.setWorkingDirectory(clientDir.path());
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("LIFTORA_MCP"), QStringLiteral(LIFTORA_MCP_PATH));
    env.insert(QStringLiteral("LOCALAPPDATA"), app().appDataPath());
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    script.setProcessEnvironment(env);
    QByteArray out;
    QByteArray err;
    bool stopped = false;
    QString stopFault;
    QObject::connect(&script, &QProcess::readyReadStandardError, &script,
                     [&] { err += script.readAllStandardError(); });
    // The script prints STOP_APP, the app is stopped, and STOPPED tells the script to go on. The
    // output is collected and searched as a whole because a chunk can end inside the marker, as in
    // "STOP_" and then "APP". The marker stays in `out`, so `stopped` keeps later chunks from
    // stopping the app again; it is set before the stop in case more output arrives meanwhile.
    QObject::connect(&script, &QProcess::readyReadStandardOutput, &script, [&] {
        out += script.readAllStandardOutput();
        if (!stopped && out.contains("STOP_APP\n")) {
            stopped = true;
            stopFault = app().stop().fault();
            // Written only after stop() has returned, so that the script's next call meets an app
            // that is gone.
            script.write("STOPPED\n");
            script.closeWriteChannel();
        }
    });
    script.start(node, {clientDir.filePath(QStringLiteral("e2e.mjs"))});
    QVERIFY(script.waitForStarted(10000));
    // The exchange above happens during this wait, so the wait has to let Qt deliver the script's
    // signals.
    const bool ended = app().waitUntil([&] { return script.state() == QProcess::NotRunning; }, 180000);
    if (!ended)
        script.kill();
    // Built after the wait, so that each check below can show all the script said.
    const QString report =
        QStringLiteral("stdout:\n%1\nstderr:\n%2").arg(QString::fromUtf8(out), QString::fromUtf8(err));
    QVERIFY2(ended, qPrintable(QStringLiteral("the client did not finish in time\n") + report));
    QVERIFY2(script.exitStatus() == QProcess::NormalExit && script.exitCode() == 0, qPrintable(report));
    QVERIFY2(out.contains("E2E OK"), qPrintable(report));
    // Checked here and not in the lambda, where a failed QVERIFY would leave just the lambda and
    // the test would go on.
    QVERIFY(stopped);
    QVERIFY2(stopFault.isEmpty(), qPrintable(stopFault));

    // What the assistant did is in the store.
    SQLite::Database db(app().databasePath().toStdString(), SQLite::OPEN_READONLY);
    // The names must match those the script creates. The app has stopped by now, so it writes
    // nothing more while the store is read.
    QCOMPARE(setsOf(db, "MCP Squat"), 2);
    QCOMPARE(setsOf(db, "MCP Lunge"), 2);
}

QTEST_GUILESS_MAIN(TestE2eMcpClient)
#include "tst_e2e_mcp_client.moc"
