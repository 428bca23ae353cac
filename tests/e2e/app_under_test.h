#pragma once

#include <QByteArray>
#include <QElapsedTimer>
#include <QHash>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QMap>
#include <QObject>
#include <QPair>
#include <QPointer>
#include <QProcess>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QUrl>

#include <functional>
#include <memory>

class QWebSocket;

namespace liftora::e2e {

// What a scenario sets up before the app starts.
struct AppOptions {
    // The binary; by default the app of this build.
    QString program{};
    // Written into the app's preferences file before it starts, e.g. {"theme_mode", "dark"}.
    QMap<QString, QString> preferences{};
    // The system language the app sees (LANG and LANGUAGE).
    QString systemLanguage = QStringLiteral("en_US");
    // The window's size in logical pixels (Qt's -qwindowgeometry); empty: the app's own.
    QSize windowSize{};
    // Extra variables, set last (an empty value removes the variable).
    QMap<QString, QString> environment{};
    QStringList arguments{};
    // Starts signed in: a stored session (a token whose e-mail is confirmed) is put where the app
    // keeps it when no credential store answers. False: the app starts at its sign-in screen.
    bool signedIn = true;
    // The stand-in servers (liftora-devserver) the app talks to; empty: a closed loopback port
    // (never the build's own origins, where a stand-in started beside the tests may answer).
    QUrl backendUrl{};
    QUrl identityUrl{};
    // A token answer of the identity server ("access_token", "refresh_token", "expires_in") to
    // start signed in with, e.g. a password grant the scenario made against the stand-in; empty:
    // a made-up session that no server knows.
    QJsonObject session{};
    // Until the bridge accepts the connection.
    int startTimeoutMs = 30000;
};

// How the app ended when asked to stop.
struct ExitReport {
    bool wasRunning = false; // there was a process to stop
    bool endedUnasked = false; // it had ended before anyone asked
    bool killed = false; // it outlived the bound after SIGTERM
    QProcess::ExitStatus status = QProcess::NormalExit;
    int exitCode = 0; // the signal number when status is CrashExit
    bool sessionFileLeft = false;

    // Quit by itself with code 0 after the request.
    bool clean() const;
    // A fault whatever the scenario: ended on its own, hung, died of a signal (SIGTERM too: the
    // app quits in order on it), failed exit code, or a clean exit that left the session file
    // behind. Empty when none.
    QString fault() const;
    QString describe() const;
};

// The real app binary started in its own temporary home, configuration, data, documents and
// application-data folders with the offscreen platform, and driven through its assistant bridge
// exactly as an assistant drives it. Every method that can fail returns a value that says so
// and leaves the reason in lastError(); nothing here asserts, so benchmarks use it too.
//
// Waiting is bounded everywhere: conditions are checked whenever the app writes output, a
// message arrives or the process changes state, and every few milliseconds otherwise.
class AppUnderTest : public QObject {
    Q_OBJECT
public:
    explicit AppUnderTest(AppOptions options = {}, QObject *parent = nullptr);
    // Kills a process that is still running; no checks.
    ~AppUnderTest() override;

    // Starts the app and connects to its bridge once the session file appears. Callable again
    // after stop(): the folders (store, preferences) are kept, so a restart sees the same data.
    bool start();
    // Makes the folders and the stored session without starting, so a caller can put a store
    // or preferences in place first; start() does it when it was not done.
    bool prepare() { return prepareFolders(); }
    // Closes the connection, sends SIGTERM, waits up to `timeoutMs` and kills the app after that.
    // With nothing left to stop it gives the last report again.
    ExitReport stop(int timeoutMs = 10000);
    bool isRunning() const;
    qint64 pid() const;
    // The last stop()'s report.
    const ExitReport &exitReport() const { return m_exit; }

    // Milliseconds from launching the process to now, and to the moments start() saw the session
    // file and the connection accepted.
    qint64 msSinceLaunch() const;
    qint64 sessionFileSeenMs() const { return m_sessionFileSeenMs; }
    qint64 connectedMs() const { return m_connectedMs; }

    // The app's folders.
    QString homePath() const;
    QString configPath() const; // XDG_CONFIG_HOME
    QString documentsPath() const; // where the store lives
    QString appDataPath() const; // LOCALAPPDATA
    QString sessionFilePath() const; // LOCALAPPDATA/Liftora/mcp_session.json
    QString preferencesPath() const; // XDG_CONFIG_HOME/Liftora/Liftora.conf
    QString runtimePath() const; // XDG_RUNTIME_DIR
    // The environment the app is started with (valid once the folders exist, after start()), so
    // a test can start another process as the same user.
    QStringList launchEnvironment() const { return environment(); }
    QString databasePath() const; // documents/liftora.sqlite
    // The session file as start() read it, and parsed.
    QByteArray sessionFileContent() const { return m_sessionText; }
    QJsonObject session() const { return m_session; }

    // One request; the answer with the same id ({"id", "ok", "result"} or {"id", "ok", "error"}),
    // or an empty object when none came in time. `params` is left out when undefined.
    QJsonObject call(const QString &method, const QJsonValue &params = QJsonValue::Undefined, int timeoutMs = 10000);
    // The two halves of call(), for requests that overlap: post() sends and gives the id.
    QString post(const QString &method, const QJsonValue &params = QJsonValue::Undefined);
    QJsonObject answerTo(const QString &id, int timeoutMs = 10000);

    // get_app_state's result; empty when it failed.
    QJsonObject appState();
    // The whole answer of run_action with {"action_id": id, "params": params}.
    QJsonObject runAction(const QString &id, const QJsonObject &params = {}, int timeoutMs = 10000);
    // capture_screen's PNG, decoded and checked against its byte count; empty when it failed.
    QByteArray capturePng(int timeoutMs = 10000);

    // The descriptor of a listed action ({"id", "description", "params_schema"}), or empty.
    QJsonObject listedAction(const QString &id);
    QStringList listedActionIds();
    bool expectActionListed(const QString &id);
    // Asks get_app_state until `accept` holds for its result.
    bool waitForAppState(const std::function<bool(const QJsonObject &)> &accept, int timeoutMs = 10000,
                         const QString &what = {});
    bool waitForRoute(const QString &route, int timeoutMs = 10000);

    // The raw answer status of an upgrade request to `path` with the given headers, sent over a
    // plain socket (101 when the bridge upgrades); -1 when no status line came in time.
    int handshakeStatus(const QString &path, const QList<QPair<QByteArray, QByteArray>> &headers, int timeoutMs = 5000);

    // Everything the app wrote to stdout and stderr so far (one stream, in order).
    QString output() const { return QString::fromUtf8(m_output); }
    bool waitForOutput(const QString &text, int timeoutMs = 10000);
    // The QML warnings and errors in output(); see qmlProblemsIn().
    QStringList qmlProblems() const;

    QString lastError() const { return m_lastError; }

    // Polls `condition` with the app's events flowing; false on time-out.
    bool waitUntil(const std::function<bool()> &condition, int timeoutMs);

    // The log messages among `output` that count as QML warnings or errors. The app runs with
    // the message pattern "[<type>] <category>: <message>"; a line with that prefix opens a
    // message and the lines after it without one belong to it. A message counts when its type
    // is warning, critical or fatal and either its category is "qml", "js" or "qt.qml.*", or its
    // text bears a QML mark (below). Text outside any message, written past the logging,
    // counts when it bears a QML mark. QML marks: a .qml/.js source location ("qrc:/....qml:12",
    // "file:///....js:3", "<Unknown File>"), a JavaScript error name (ReferenceError, TypeError,
    // SyntaxError, RangeError, URIError, EvalError), "Binding loop", "QML ", "QQml",
    // "Unable to assign", "is not installed", "is not a type".
    static QStringList qmlProblemsIn(const QString &output);

Q_SIGNALS:
    // Output, a message, a connection or process state arrived; waits re-check on it.
    void activity();

private:
    bool fail(const QString &reason);
    bool prepareFolders();
    bool writeSession() const;
    QStringList environment() const;
    bool connectBridge(int timeoutMs);
    void closeBridge();
    void onMessage(const QString &text);
    QString outputTail(int lines = 20) const;

    AppOptions m_options;
    std::unique_ptr<QTemporaryDir> m_root;
    QPointer<QProcess> m_process;
    QPointer<QWebSocket> m_socket;
    QElapsedTimer m_launched;
    qint64 m_sessionFileSeenMs = -1;
    qint64 m_connectedMs = -1;
    qint64 m_pid = 0;
    bool m_stopRequested = false;
    bool m_endedUnasked = false;
    ExitReport m_exit;
    QByteArray m_output;
    QByteArray m_sessionText;
    QJsonObject m_session;
    QHash<QString, QJsonObject> m_answers;
    quint64 m_nextId = 1;
    QString m_lastError;
};

} // namespace liftora::e2e
