/*
 * Starts the app as a detached process and tells waiting callers when its bridge is ready.
 * launch() queues a callback and, for the first one only, looks for a running session, then checks
 * the program and starts it. From there poll() rereads the session file on a timer until the
 * started process appears in it, quits or takes too long. Every outcome goes through finish(),
 * which empties the queue, so a non-empty queue is what marks a launch as under way.
 */
#include "app_launcher.h"

#include "bridge_client.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTimer>

namespace liftora::adapter {

AppLauncher::AppLauncher(Options options, QObject *parent) : QObject(parent), m_options(std::move(options))
{
    if (m_options.program.isEmpty())
        m_options.program = defaultProgram();
    if (m_options.sessionFilePath.isEmpty())
        m_options.sessionFilePath = BridgeClient::defaultSessionFilePath();
}

QString AppLauncher::defaultProgram()
{
#if defined(Q_OS_WIN)
    const QString name = QStringLiteral("liftora.exe");
#else
    const QString name = QStringLiteral("liftora");
#endif
    return QDir(QCoreApplication::applicationDirPath()).filePath(name);
}

void AppLauncher::launch(Callback done)
{
    m_waiting.append(std::move(done));
    if (m_waiting.size() > 1)
        return; // joins the launch under way

    // Outcomes known at once are still delivered a turn later. The queue stays filled until then,
    // so a caller arriving in between shares the result.
    const auto later = [this](bool ok, QString message) {
        QTimer::singleShot(0, this, [this, ok, message] { finish(ok, message); });
    };
    if (const auto session = BridgeClient::readSession(m_options.sessionFilePath);
        session && BridgeClient::processRunning(session->pid)) {
        later(true, QStringLiteral("Liftora is already running."));
        return;
    }
    const QFileInfo program(m_options.program);
    if (!program.isFile() || !program.isExecutable()) {
        later(false, QStringLiteral("Liftora is not running, and the app was not found at %1.")
                         .arg(QDir::toNativeSeparators(m_options.program)));
        return;
    }

    QProcess process;
    process.setProgram(program.absoluteFilePath());
    process.setArguments(m_options.arguments);
    process.setStandardInputFile(QProcess::nullDevice());
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    qint64 pid = 0;
    if (!process.startDetached(&pid)) {
        later(false, QStringLiteral("Liftora could not be started: %1").arg(process.errorString()));
        return;
    }
    m_pid = pid;
    m_startedMs = QDateTime::currentMSecsSinceEpoch();
    QTimer::singleShot(m_options.pollInterval, this, &AppLauncher::poll);
}

void AppLauncher::poll()
{
    const auto session = BridgeClient::readSession(m_options.sessionFilePath);
    // The pid must match, since a file left by an earlier run would otherwise pass for the new
    // app's.
    if (session && session->pid == m_pid && BridgeClient::processRunning(m_pid)) {
        finish(true, QStringLiteral("Liftora has started."));
        return;
    }
    if (!BridgeClient::processRunning(m_pid)) {
        finish(false, QStringLiteral("Liftora was started but quit before its assistant bridge was ready."));
        return;
    }
    const qint64 waited = QDateTime::currentMSecsSinceEpoch() - m_startedMs;
    // With the defaults, 15000 ms and a poll every 100 ms, this gives up after about 150 polls and
    // the text says 15 s.
    if (waited >= m_options.timeout.count()) {
        finish(false, QStringLiteral("Liftora was started but its assistant bridge was not ready within %1 s.")
                          .arg(m_options.timeout.count() / 1000.0));
        return;
    }
    QTimer::singleShot(m_options.pollInterval, this, &AppLauncher::poll);
}

void AppLauncher::finish(bool ok, const QString &message)
{
    // The queue is emptied before the callbacks run, so one that calls launch() again begins a new
    // launch and does not change the list being walked.
    const QList<Callback> waiting = std::exchange(m_waiting, {});
    m_pid = 0;
    for (const Callback &done : waiting)
        if (done)
            done(ok, message);
}

} // namespace liftora::adapter
