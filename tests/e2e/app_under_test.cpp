/*
 * Runs the built app as a child process in temporary folders of its own and drives it over its
 * WebSocket bridge. start() lays out the folders, launches the process, waits for the session file
 * carrying this process's pid and connects with the host, port and token found there; requests
 * then go out through post() and are matched to their answers by id. Waits on the app go through
 * waitUntil(), which runs an event loop that the activity signal wakes, so a condition may itself
 * talk to the app. Failures are kept as text in the last error, not thrown. stop() closes the
 * bridge before it ends the process.
 */
#include "app_under_test.h"

#include "closed_port.h"

#include <QDateTime>

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QNetworkProxy>
#include <QNetworkRequest>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QSettings>
#include <QTcpSocket>
#include <QTimer>
#include <QWebSocket>

namespace liftora::e2e {

namespace {

constexpr int kPollMs = 5;
constexpr int kStatePollMs = 20;

// "[warning] default: qrc:/qt/qml/Liftora/app/Main.qml:12: ReferenceError: x is not defined"
const QString kMessagePattern = QStringLiteral("[%{type}] %{category}: %{message}");

// Matches the head that kMessagePattern puts on a message: capture 1 is the type, capture 2 the
// category. The two must change together, or qmlProblemsIn() takes logged lines for output written
// past the logging.
const QRegularExpression &messageHead()
{
    static const QRegularExpression re(QStringLiteral(R"(^\[(debug|info|warning|critical|fatal)\] ([^\s:]*): )"));
    return re;
}

// Signs of a QML fault inside a message: a QML or script file, a JavaScript error name, or wording
// of the engine. Needed because such warnings can arrive under a category such as default, which
// says nothing about QML.
const QRegularExpression &qmlMark()
{
    static const QRegularExpression re(
        QStringLiteral(R"((?:qrc:|file:)[^\s:]*\.(?:qml|js|mjs)\b|<Unknown File>)"
                       R"(|\b(?:Reference|Type|Syntax|Range|URI|Eval)Error\b)"
                       R"(|Binding loop|QML |QQml|Unable to assign|is not installed|is not a type)"));
    return re;
}

bool isQmlCategory(const QString &category)
{
    return category == u"qml" || category == u"js" || category.startsWith(u"qt.qml");
}

// For a crash QProcess gives the signal number as the exit code on Unix, so the same number needs
// two wordings.
QString describeStatus(QProcess::ExitStatus status, int code)
{
    return status == QProcess::NormalExit ? QStringLiteral("exit code %1").arg(code)
                                          : QStringLiteral("ended by signal %1").arg(code);
}

} // namespace

// The session file is left out here and looked at by fault(), so a report can pass this test and
// still name a fault.
bool ExitReport::clean() const
{
    return wasRunning && !endedUnasked && !killed && status == QProcess::NormalExit && exitCode == 0;
}

// The order decides which cause is named. An app killed after the bound also has a crash status,
// so the kill is tested before the signal; a left session file is named only when nothing before
// it applies. Empty means no fault, also when nothing was running.
QString ExitReport::fault() const
{
    if (!wasRunning)
        return {};
    if (endedUnasked)
        return QStringLiteral("the app ended on its own before it was asked to stop (%1)")
            .arg(describeStatus(status, exitCode));
    if (killed)
        return QStringLiteral("the app did not quit after SIGTERM within the bound and was killed");
    if (status == QProcess::NormalExit && exitCode != 0)
        return QStringLiteral("the app quit with exit code %1").arg(exitCode);
    if (status == QProcess::CrashExit)
        return QStringLiteral("the app died of signal %1 instead of quitting").arg(exitCode);
    if (sessionFileLeft)
        return QStringLiteral("the app quit cleanly but left its session file behind");
    return {};
}

QString ExitReport::describe() const
{
    if (!wasRunning)
        return QStringLiteral("not running");
    QString text = describeStatus(status, exitCode);
    if (endedUnasked)
        text += QStringLiteral(", before it was asked to stop");
    if (killed)
        text += QStringLiteral(", killed after the bound");
    text += sessionFileLeft ? QStringLiteral(", session file left") : QStringLiteral(", session file gone");
    return text;
}

AppUnderTest::AppUnderTest(AppOptions options, QObject *parent) : QObject(parent), m_options(std::move(options))
{
    if (m_options.program.isEmpty())
        m_options.program = QStringLiteral(LIFTORA_APP_PATH);
}

// Disconnects first, so that no handler runs on an object being taken apart. The process is killed
// without asking and waited for here, because the temporary folder goes with the members right
// after this body and the app should not be writing in it by then.
AppUnderTest::~AppUnderTest()
{
    if (m_socket)
        m_socket->disconnect(this);
    if (m_process) {
        m_process->disconnect(this);
        if (m_process->state() != QProcess::NotRunning) {
            m_process->kill();
            m_process->waitForFinished(5000);
        }
    }
}

// Keeps the reason and returns false, so a bool method can end with return fail(...). Methods with
// another return type call it for the text and give back their own empty value.
bool AppUnderTest::fail(const QString &reason)
{
    m_lastError = reason;
    return false;
}

// Empty until prepareFolders() has made the temporary root; the same holds for the folder getters
// below.
QString AppUnderTest::homePath() const
{
    return m_root ? m_root->filePath(QStringLiteral("home")) : QString();
}
QString AppUnderTest::configPath() const
{
    return m_root ? m_root->filePath(QStringLiteral("config")) : QString();
}
QString AppUnderTest::documentsPath() const
{
    return m_root ? m_root->filePath(QStringLiteral("documents")) : QString();
}
QString AppUnderTest::appDataPath() const
{
    return m_root ? m_root->filePath(QStringLiteral("appdata")) : QString();
}

// Lies under the folder that environment() hands to the app as LOCALAPPDATA.
QString AppUnderTest::sessionFilePath() const
{
    return QDir(appDataPath()).filePath(QStringLiteral("Liftora/mcp_session.json"));
}

// Lies under XDG_CONFIG_HOME; prepareFolders() writes the wanted preferences here before the first
// launch.
QString AppUnderTest::preferencesPath() const
{
    return QDir(configPath()).filePath(QStringLiteral("Liftora/Liftora.conf"));
}

QString AppUnderTest::databasePath() const
{
    return QDir(documentsPath()).filePath(QStringLiteral("liftora.sqlite"));
}

QString AppUnderTest::runtimePath() const
{
    return m_root ? QDir(m_root->path()).filePath(QStringLiteral("runtime")) : QString();
}

// Builds the folders once per object. A later start() finds m_root set and reuses them without
// writing the session or preferences again, so whatever the app stored carries over a restart.
bool AppUnderTest::prepareFolders()
{
    if (m_root)
        return true;
    auto root = std::make_unique<QTemporaryDir>(QDir::temp().filePath(QStringLiteral("liftora-e2e-XXXXXX")));
    if (!root->isValid())
        return fail(QStringLiteral("cannot create a temporary folder: ") + root->errorString());
    m_root = std::move(root);
    const QDir dir(m_root->path());
    for (const char *name : {"home", "config", "data", "cache", "state", "documents", "runtime", "appdata"}) {
        if (!dir.mkpath(QString::fromLatin1(name)))
            return fail(QStringLiteral("cannot create the folder ") + QString::fromLatin1(name));
    }
    // A runtime folder is its owner's only; the app does not use one open to others.
    QFile::setPermissions(runtimePath(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    // The runtime folder must be owner-only, or Qt complains about it on every start.
    QFile::setPermissions(dir.filePath(QStringLiteral("runtime")),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);

    // Qt takes the documents folder from the user-dirs file, not from the environment.
    QFile userDirs(QDir(configPath()).filePath(QStringLiteral("user-dirs.dirs")));
    // Without this entry the documents folder would not be the one databasePath() points into.
    if (!userDirs.open(QIODevice::WriteOnly)
        || userDirs.write(QStringLiteral("XDG_DOCUMENTS_DIR=\"%1\"\n").arg(documentsPath()).toUtf8()) < 0)
        return fail(QStringLiteral("cannot write user-dirs.dirs"));
    userDirs.close();

    if (m_options.signedIn && !writeSession())
        return fail(QStringLiteral("cannot write the stored session"));

    if (!m_options.preferences.isEmpty()) {
        QSettings settings(preferencesPath(), QSettings::IniFormat);
        for (auto it = m_options.preferences.cbegin(); it != m_options.preferences.cend(); ++it)
            settings.setValue(it.key(), it.value());
        // sync() forces the write now, so that status() can tell of a failure and the file is on
        // disk before the app starts.
        settings.sync();
        if (settings.status() != QSettings::NoError)
            return fail(QStringLiteral("cannot write the preferences to ") + preferencesPath());
    }
    return true;
}

// Stores a signed-in session for the app to find at its start. The default access token has the
// three dot-separated parts of a JWT; a session given in the options replaces both tokens and the
// lifetime, which stays an hour if expires_in is missing.
bool AppUnderTest::writeSession() const
{
    const auto part = [](const QByteArray &b) {
        return b.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals);
    };
    QJsonObject stored{{QStringLiteral("accessToken"),
                        QString::fromLatin1(
                            part(R"({"alg":"none"})") + '.'
                            + part(R"({"sub":"e2e-user","email":"e2e@liftora.test","email_verified":true})") + ".e2e")},
                       {QStringLiteral("refreshToken"), QStringLiteral("e2e-refresh")}};
    int lifetime = 3600;
    if (!m_options.session.isEmpty()) {
        stored[QStringLiteral("accessToken")] = m_options.session.value(QStringLiteral("access_token"));
        stored[QStringLiteral("refreshToken")] = m_options.session.value(QStringLiteral("refresh_token"));
        lifetime = m_options.session.value(QStringLiteral("expires_in")).toInt(3600);
    }
    // The app keeps the expiry in local time without a zone.
    stored[QStringLiteral("accessTokenExpiresAt")] =
        QDateTime::currentDateTime().addSecs(lifetime).toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"));
    const QByteArray bytes = QJsonDocument(stored).toJson(QJsonDocument::Compact);
    // The app's per-user data folder under XDG_DATA_HOME: organisation and application "Liftora".
    const QString folder = QDir(m_root->path()).filePath(QStringLiteral("data/Liftora/Liftora"));
    if (!QDir().mkpath(folder))
        return false;
    QFile file(QDir(folder).filePath(QStringLiteral("auth_tokens_v1.secret")));
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        return false;
    return file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

// Layers the environment: the caller's own, minus what would leak in, then the test folders and
// switches, and last the options, which can override whatever was set before them. Needs m_root,
// so prepareFolders() must have run.
QStringList AppUnderTest::environment() const
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Nothing of the desktop session reaches the app: no display, no session bus (and with it
    // no real keyring), no logging set-up of the caller, no locale overrides.
    for (const char *name :
         {"DISPLAY", "WAYLAND_DISPLAY", "DBUS_SESSION_BUS_ADDRESS", "QT_LOGGING_RULES", "QT_MESSAGE_PATTERN",
          "QT_SCALE_FACTOR", "QT_SCREEN_SCALE_FACTORS", "QT_QUICK_CONTROLS_STYLE", "LC_ALL", "LC_MESSAGES",
          "XDG_DOCUMENTS_DIR", "LIFTORA_BACKEND_URL", "LIFTORA_AUTH_URL"})
        env.remove(QString::fromLatin1(name));

    const QDir dir(m_root->path());
    env.insert(QStringLiteral("HOME"), homePath());
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), configPath());
    env.insert(QStringLiteral("XDG_DATA_HOME"), dir.filePath(QStringLiteral("data")));
    env.insert(QStringLiteral("XDG_CACHE_HOME"), dir.filePath(QStringLiteral("cache")));
    env.insert(QStringLiteral("XDG_STATE_HOME"), dir.filePath(QStringLiteral("state")));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), dir.filePath(QStringLiteral("runtime")));
    env.insert(QStringLiteral("XDG_DOCUMENTS_DIR"), documentsPath());
    env.insert(QStringLiteral("LOCALAPPDATA"), appDataPath());
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    // Log lines to stderr (never the journal) in a form the QML rule can read.
    env.insert(QStringLiteral("QT_FORCE_STDERR_LOGGING"), QStringLiteral("1"));
    env.insert(QStringLiteral("QT_MESSAGE_PATTERN"), kMessagePattern);
    // Without a stand-in of its own the app points at a closed port: at the build's origins a
    // stand-in started beside the tests would answer (and sign it out, or hand it foreign data).
    const auto origin = [](const QUrl &url) {
        return url.isEmpty() ? test::closedOrigin() : url.toString(QUrl::StripTrailingSlash);
    };
    env.insert(QStringLiteral("LIFTORA_BACKEND_URL"), origin(m_options.backendUrl));
    env.insert(QStringLiteral("LIFTORA_AUTH_URL"), origin(m_options.identityUrl));
    env.insert(QStringLiteral("LANG"), m_options.systemLanguage + QStringLiteral(".UTF-8"));
    env.insert(QStringLiteral("LANGUAGE"), m_options.systemLanguage);

    for (auto it = m_options.environment.cbegin(); it != m_options.environment.cend(); ++it) {
        // An empty value in the options takes the variable away instead of setting it to nothing.
        if (it.value().isEmpty())
            env.remove(it.key());
        else
            env.insert(it.key(), it.value());
    }
    return env.toStringList();
}

// Each failing step leaves its reason in the last error. If the bridge does not come up while the
// process lives, the process is left running for stop() or the destructor to end.
bool AppUnderTest::start()
{
    m_lastError.clear();
    if (isRunning())
        return fail(QStringLiteral("the app is already running"));
    if (!prepareFolders())
        return false;

    // The old process object takes its connections with it, so a late signal of an earlier run
    // cannot touch the state reset below.
    delete m_process;
    m_process = new QProcess(this);
    m_process->setProgram(m_options.program);
    QStringList arguments = m_options.arguments;
    // A size of 1280 by 800 becomes -qwindowgeometry 1280x800, an option that Qt's GUI application
    // reads itself.
    if (m_options.windowSize.isValid())
        arguments << QStringLiteral("-qwindowgeometry")
                  << QStringLiteral("%1x%2").arg(m_options.windowSize.width()).arg(m_options.windowSize.height());
    m_process->setArguments(arguments);
    m_process->setEnvironment(environment());
    m_process->setWorkingDirectory(homePath());
    // Merged, so that the log on stderr arrives in the same stream as plain prints; the handler
    // below reads only standard output.
    m_process->setProcessChannelMode(QProcess::MergedChannels);
    connect(m_process, &QProcess::readyReadStandardOutput, this, [this] {
        m_output += m_process->readAllStandardOutput();
        Q_EMIT activity();
    });
    connect(m_process, &QProcess::finished, this, [this] {
        if (!m_stopRequested)
            m_endedUnasked = true;
        Q_EMIT activity();
    });
    connect(m_process, &QProcess::errorOccurred, this, &AppUnderTest::activity);

    // The state of the last run goes, so its session and exit report cannot pass for the new
    // one's. The collected output is not reset here and goes on growing over restarts.
    m_answers.clear();
    m_session = {};
    m_sessionText.clear();
    m_stopRequested = false;
    m_endedUnasked = false;
    m_exit = {};
    m_sessionFileSeenMs = -1;
    m_connectedMs = -1;

    m_launched.start();
    m_process->start();
    if (!m_process->waitForStarted(10000))
        return fail(QStringLiteral("cannot start %1: %2").arg(m_options.program, m_process->errorString()));
    m_pid = m_process->processId();

    // A file left by an earlier run names another process: wait for this one's.
    const QString path = sessionFilePath();
    // Succeeds once the file parses and its pid is this process's. A half-written file parses to
    // an empty object, whose missing pid does not match, so it is simply read again at the next
    // check.
    const auto sessionWritten = [&] {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return false;
        const QByteArray text = file.readAll();
        const QJsonObject session = QJsonDocument::fromJson(text).object();
        if (session.value(QStringLiteral("pid")).toInteger() != m_pid)
            return false;
        m_sessionText = text;
        m_session = session;
        return true;
    };
    // The wait also ends when the app dies, which would otherwise cost the whole time-out.
    // m_session is still empty then, so a dead app and a time-out both lead into the error branch.
    if (!waitUntil([&] { return !isRunning() || sessionWritten(); }, m_options.startTimeoutMs) || m_session.isEmpty()) {
        if (!isRunning())
            return fail(QStringLiteral("the app ended before its bridge was up (%1); its last output:\n%2")
                            .arg(describeStatus(m_process->exitStatus(), m_process->exitCode()), outputTail()));
        return fail(QStringLiteral("no session file of this process at %1 within %2 ms; the app's last output:\n%3")
                        .arg(path)
                        .arg(m_options.startTimeoutMs)
                        .arg(outputTail()));
    }
    m_sessionFileSeenMs = m_launched.elapsed();

    // The connection gets what remains of the start time-out, but at least a second: with 20000 ms
    // allowed and 19500 used it still has 1000.
    const qint64 left = qMax<qint64>(1000, m_options.startTimeoutMs - m_launched.elapsed());
    if (!connectBridge(int(left)))
        return false;
    m_connectedMs = m_launched.elapsed();
    return true;
}

// Uses the host, port and token that start() read, so m_session must be filled. A socket that
// fails to connect stays in m_socket until the next closeBridge().
bool AppUnderTest::connectBridge(int timeoutMs)
{
    closeBridge();
    const QString host = m_session.value(QStringLiteral("host")).toString();
    const int port = m_session.value(QStringLiteral("port")).toInt();
    const QString token = m_session.value(QStringLiteral("token")).toString();

    auto *socket = new QWebSocket(QString(), QWebSocketProtocol::VersionLatest, this);
    m_socket = socket;
    // A proxy from the environment must not stand between us and the loopback bridge.
    socket->setProxy(QNetworkProxy::NoProxy);
    bool gaveUp = false;
    QString socketError;
    // These two see flags on this stack frame: both go before it ends.
    const auto ended = connect(socket, &QWebSocket::disconnected, this, [&gaveUp] { gaveUp = true; });
    connect(socket, &QWebSocket::textMessageReceived, this, &AppUnderTest::onMessage);
    connect(socket, &QWebSocket::connected, this, &AppUnderTest::activity);
    connect(socket, &QWebSocket::disconnected, this, &AppUnderTest::activity);
    const auto failed = connect(socket, qOverload<QAbstractSocket::SocketError>(&QWebSocket::error), this,
                                [this, socket, &gaveUp, &socketError] {
                                    gaveUp = true;
                                    socketError = socket->errorString();
                                    Q_EMIT activity();
                                });

    QNetworkRequest request(QUrl(QStringLiteral("ws://%1:%2/mcp").arg(host).arg(port)));
    request.setRawHeader("x-liftora-mcp-token", token.toUtf8());
    socket->open(request);
    // The state is asked again after the wait, because a refusal sets gaveUp and ends the wait
    // with true as well.
    const bool connected =
        waitUntil([&] { return gaveUp || socket->state() == QAbstractSocket::ConnectedState; }, timeoutMs)
        && socket->state() == QAbstractSocket::ConnectedState;
    disconnect(ended);
    disconnect(failed);
    if (!connected)
        return fail(QStringLiteral("the bridge at %1:%2 did not accept the connection: %3")
                        .arg(host)
                        .arg(port)
                        .arg(socketError.isEmpty() ? QStringLiteral("time-out") : socketError));
    return true;
}

void AppUnderTest::closeBridge()
{
    if (!m_socket)
        return;
    QWebSocket *socket = m_socket;
    // Cleared before the wait below, which runs the event loop: a nested call then finds no bridge
    // instead of one that is closing.
    m_socket = nullptr;
    if (socket->state() != QAbstractSocket::UnconnectedState) {
        socket->close();
        waitUntil([socket] { return socket->state() == QAbstractSocket::UnconnectedState; }, 3000);
    }
    socket->disconnect(this);
    socket->deleteLater();
}

void AppUnderTest::onMessage(const QString &text)
{
    const QJsonObject answer = QJsonDocument::fromJson(text.toUtf8()).object();
    m_answers.insert(answer.value(QStringLiteral("id")).toString(), answer);
    Q_EMIT activity();
}

// Asks the app to quit, kills it if it still runs after timeoutMs, and reports how it ended. An
// app that had already ended on its own gets its report from the first stop() after that, with
// endedUnasked set.
ExitReport AppUnderTest::stop(int timeoutMs)
{
    ExitReport report;
    closeBridge();
    // Nothing (left) to stop: the last report stands.
    if (!m_process || (m_process->state() == QProcess::NotRunning && !m_endedUnasked))
        return m_exit;
    report.wasRunning = true;
    report.endedUnasked = m_endedUnasked;
    if (m_process->state() != QProcess::NotRunning) {
        // Set before terminate(), or the finished handler would take the wanted end for an unasked
        // one.
        m_stopRequested = true;
        m_process->terminate();
        if (!waitUntil([this] { return !isRunning(); }, timeoutMs)) {
            report.killed = true;
            m_process->kill();
            m_process->waitForFinished(5000);
        }
    }
    report.status = m_process->exitStatus();
    report.exitCode = m_process->exitCode();
    report.sessionFileLeft = QFile::exists(sessionFilePath());
    // Reported once: a second stop() finds nothing running.
    m_endedUnasked = false;
    m_exit = report;
    return report;
}

bool AppUnderTest::isRunning() const
{
    return m_process && m_process->state() != QProcess::NotRunning;
}

qint64 AppUnderTest::pid() const
{
    return m_pid;
}

qint64 AppUnderTest::msSinceLaunch() const
{
    return m_launched.isValid() ? m_launched.elapsed() : -1;
}

// Sends without waiting and returns the id for answerTo(), so several requests can be under way at
// once. start() does not reset the counter, so ids do not repeat after a restart. Without a
// connection the id is empty.
QString AppUnderTest::post(const QString &method, const QJsonValue &params)
{
    if (!m_socket || m_socket->state() != QAbstractSocket::ConnectedState) {
        fail(QStringLiteral("not connected to the bridge"));
        return {};
    }
    const QString id = QStringLiteral("e2e-%1").arg(m_nextId++);
    QJsonObject request{{QStringLiteral("id"), id}, {QStringLiteral("method"), method}};
    // Undefined leaves params out altogether, while a null value is sent as null.
    if (!params.isUndefined())
        request.insert(QStringLiteral("params"), params);
    m_socket->sendTextMessage(QString::fromUtf8(QJsonDocument(request).toJson(QJsonDocument::Compact)));
    return id;
}

// An empty id means that post() has failed and set the error, so this returns at once and keeps
// that text. An answer is taken out of m_answers and can be fetched only once.
QJsonObject AppUnderTest::answerTo(const QString &id, int timeoutMs)
{
    if (id.isEmpty())
        return {};
    // A lost connection ends the wait early. The answer may have come before the loss, hence the
    // second look at m_answers.
    const bool answered = waitUntil(
        [&] { return m_answers.contains(id) || !m_socket || m_socket->state() != QAbstractSocket::ConnectedState; },
        timeoutMs);
    if (answered && m_answers.contains(id))
        return m_answers.take(id);
    fail(QStringLiteral("no answer to request %1 within %2 ms%3")
             .arg(id)
             .arg(timeoutMs)
             .arg(isRunning() ? QString() : QStringLiteral(" (the app is gone)")));
    return {};
}

QJsonObject AppUnderTest::call(const QString &method, const QJsonValue &params, int timeoutMs)
{
    return answerTo(post(method, params), timeoutMs);
}

QJsonObject AppUnderTest::appState()
{
    const QJsonObject answer = call(QStringLiteral("get_app_state"));
    if (answer.isEmpty())
        return {};
    if (!answer.value(QStringLiteral("ok")).toBool()) {
        fail(QStringLiteral("get_app_state failed: ") + answer.value(QStringLiteral("error")).toString());
        return {};
    }
    return answer.value(QStringLiteral("result")).toObject();
}

// The whole answer comes back even when the action failed, so a test can look at ok and error
// itself; an empty object means that no answer came.
QJsonObject AppUnderTest::runAction(const QString &id, const QJsonObject &params, int timeoutMs)
{
    const QJsonObject answer =
        call(QStringLiteral("run_action"),
             QJsonObject{{QStringLiteral("action_id"), id}, {QStringLiteral("params"), params}}, timeoutMs);
    if (!answer.isEmpty() && !answer.value(QStringLiteral("ok")).toBool())
        fail(QStringLiteral("%1 failed: %2").arg(id, answer.value(QStringLiteral("error")).toString()));
    return answer;
}

// Checks the answer layer by layer: ok, MIME type, Base64, length. The bytes themselves are not
// read as an image.
QByteArray AppUnderTest::capturePng(int timeoutMs)
{
    const QJsonObject answer = call(QStringLiteral("capture_screen"), QJsonValue::Undefined, timeoutMs);
    if (answer.isEmpty())
        return {};
    if (!answer.value(QStringLiteral("ok")).toBool()) {
        fail(QStringLiteral("capture_screen failed: ") + answer.value(QStringLiteral("error")).toString());
        return {};
    }
    const QJsonObject result = answer.value(QStringLiteral("result")).toObject();
    if (result.value(QStringLiteral("mime_type")).toString() != u"image/png") {
        fail(QStringLiteral("capture_screen gave the type ") + result.value(QStringLiteral("mime_type")).toString());
        return {};
    }
    const auto decoded = QByteArray::fromBase64Encoding(
        result.value(QStringLiteral("png_base64")).toString().toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded) {
        fail(QStringLiteral("capture_screen's png_base64 is not Base64"));
        return {};
    }
    // A missing byte_count reads as -1, which no size equals.
    if (decoded.decoded.size() != result.value(QStringLiteral("byte_count")).toInteger(-1)) {
        fail(QStringLiteral("capture_screen's byte_count %1 does not match its %2 bytes")
                 .arg(result.value(QStringLiteral("byte_count")).toInteger(-1))
                 .arg(decoded.decoded.size()));
        return {};
    }
    return decoded.decoded;
}

// Looks the action up in a freshly requested state. On a miss the error names the route and the
// ids that were listed, so a test on the wrong page shows at once.
QJsonObject AppUnderTest::listedAction(const QString &id)
{
    const QJsonObject state = appState();
    if (state.isEmpty())
        return {};
    QStringList ids;
    for (const QJsonValue &action : state.value(QStringLiteral("available_actions")).toArray()) {
        const QJsonObject descriptor = action.toObject();
        if (descriptor.value(QStringLiteral("id")).toString() == id)
            return descriptor;
        ids << descriptor.value(QStringLiteral("id")).toString();
    }
    fail(QStringLiteral("\"%1\" is not listed on route \"%2\"; listed: %3")
             .arg(id, state.value(QStringLiteral("route")).toString(), ids.join(QStringLiteral(", "))));
    return {};
}

QStringList AppUnderTest::listedActionIds()
{
    QStringList ids;
    for (const QJsonValue &action : appState().value(QStringLiteral("available_actions")).toArray())
        ids << action.toObject().value(QStringLiteral("id")).toString();
    return ids;
}

bool AppUnderTest::expectActionListed(const QString &id)
{
    return !listedAction(id).isEmpty();
}

// Requests the state again and again until accept takes it, at least once even with a time-out of
// 0. The bound is checked between requests, so a slow answer can carry the wait past timeoutMs.
bool AppUnderTest::waitForAppState(const std::function<bool(const QJsonObject &)> &accept, int timeoutMs,
                                   const QString &what)
{
    QElapsedTimer clock;
    clock.start();
    QJsonObject last;
    for (;;) {
        last = appState();
        if (!last.isEmpty() && accept(last))
            return true;
        if (!isRunning())
            return fail(QStringLiteral("the app is gone while waiting for %1").arg(what));
        const qint64 left = timeoutMs - clock.elapsed();
        if (left <= 0)
            break;
        // A condition that never holds makes this a pause that keeps the event loop running. With
        // 8 ms left it lasts 8 ms instead of 20.
        waitUntil([] { return false; }, int(qMin<qint64>(kStatePollMs, left)));
    }
    return fail(QStringLiteral("get_app_state did not show %1 within %2 ms; last state: %3")
                    .arg(what.isEmpty() ? QStringLiteral("the expected state") : what)
                    .arg(timeoutMs)
                    .arg(QString::fromUtf8(QJsonDocument(last).toJson(QJsonDocument::Compact))));
}

bool AppUnderTest::waitForRoute(const QString &route, int timeoutMs)
{
    return waitForAppState(
        [&](const QJsonObject &state) { return state.value(QStringLiteral("route")).toString() == route; }, timeoutMs,
        QStringLiteral("route \"%1\"").arg(route));
}

// Speaks the WebSocket handshake by hand over a plain TCP socket, so that the caller can choose
// path and headers and see the HTTP status, such as 101 for an accepted upgrade. Needs the host
// and port of a started app. Gives -1 when there is no connection or no status line.
int AppUnderTest::handshakeStatus(const QString &path, const QList<QPair<QByteArray, QByteArray>> &headers,
                                  int timeoutMs)
{
    QTcpSocket socket;
    socket.setProxy(QNetworkProxy::NoProxy);
    connect(&socket, &QTcpSocket::readyRead, this, &AppUnderTest::activity);
    connect(&socket, &QTcpSocket::disconnected, this, &AppUnderTest::activity);
    const QString host = m_session.value(QStringLiteral("host")).toString();
    const quint16 port = quint16(m_session.value(QStringLiteral("port")).toInt());
    socket.connectToHost(host, port);
    if (!waitUntil(
            [&] {
                return socket.state() == QAbstractSocket::ConnectedState
                       || socket.state() == QAbstractSocket::UnconnectedState;
            },
            timeoutMs)
        || socket.state() != QAbstractSocket::ConnectedState) {
        fail(QStringLiteral("cannot reach %1:%2").arg(host).arg(port));
        return -1;
    }
    QByteArray head = "GET " + path.toUtf8()
                      + " HTTP/1.1\r\n"
                        "Host: "
                      + host.toUtf8() + ':' + QByteArray::number(port)
                      + "\r\n"
                        "Upgrade: websocket\r\n"
                        "Connection: Upgrade\r\n"
                        "Sec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\n"
                        "Sec-WebSocket-Version: 13\r\n";
    for (const auto &[name, value] : headers)
        head += name + ": " + value + "\r\n";
    head += "\r\n";
    socket.write(head);

    QByteArray answer;
    waitUntil(
        [&] {
            // readAll() empties the socket, so the pieces are gathered across checks until the
            // first line is whole.
            answer += socket.readAll();
            return answer.contains("\r\n") || socket.state() == QAbstractSocket::UnconnectedState;
        },
        timeoutMs);
    static const QRegularExpression statusLine(QStringLiteral(R"(^HTTP/1\.[01] (\d{3}) )"));
    const auto match = statusLine.match(QString::fromLatin1(answer));
    if (!match.hasMatch()) {
        fail(QStringLiteral("no status line in the answer to %1: \"%2\"")
                 .arg(path, QString::fromLatin1(answer.left(80))));
        return -1;
    }
    return match.captured(1).toInt();
}

bool AppUnderTest::waitForOutput(const QString &text, int timeoutMs)
{
    const QByteArray needle = text.toUtf8();
    if (waitUntil([&] { return m_output.contains(needle); }, timeoutMs))
        return true;
    return fail(QStringLiteral("the app did not write \"%1\" within %2 ms").arg(text).arg(timeoutMs));
}

QStringList AppUnderTest::qmlProblems() const
{
    return qmlProblemsIn(output());
}

// Groups the output into messages, each a head line with the lines that follow it, and judges a
// message when the next head shows that it is complete.
QStringList AppUnderTest::qmlProblemsIn(const QString &output)
{
    QStringList problems;
    QString type;
    QString category;
    QString text;
    const auto judge = [&] {
        if (text.isEmpty())
            return;
        const bool marked = qmlMark().match(text).hasMatch();
        const bool severe = type == u"warning" || type == u"critical" || type == u"fatal";
        // A logged message must be a warning or worse and concern QML: a [warning] under default
        // that holds a ReferenceError counts by its mark, an [info] under qml does not count.
        // Output before the first head has no type, so the mark alone decides.
        if (type.isEmpty() ? marked : severe && (isQmlCategory(category) || marked))
            problems << text;
    };
    for (const QString &line : output.split(u'\n')) {
        const auto head = messageHead().match(line);
        if (head.hasMatch()) {
            judge();
            type = head.captured(1);
            category = head.captured(2);
            text = line;
        } else if (type.isEmpty()) {
            // Written past the logging: judged line by line.
            text = line;
            judge();
            text.clear();
        } else {
            // A line without a head continues the message before it, as in a multi-line warning.
            // Once a first head has been seen, this also holds for plain prints.
            text += u'\n' + line;
        }
    }
    // The last message has no head after it to trigger its judgement.
    judge();
    return problems;
}

QString AppUnderTest::outputTail(int lines) const
{
    const QStringList all = output().split(u'\n');
    return all.mid(qMax(0, all.size() - lines)).join(u'\n');
}

// Runs an event loop until condition holds or the time is up, and returns whether it held. The
// condition is asked once without a loop, then on activity signals and poll ticks. The poll covers
// changes that send no signal, such as the session file appearing on disk.
bool AppUnderTest::waitUntil(const std::function<bool()> &condition, int timeoutMs)
{
    if (condition())
        return true;
    QEventLoop loop;
    bool met = false;
    bool checking = false;
    // A condition may itself wait (a request to the app); it is not asked again meanwhile.
    const auto check = [&] {
        if (checking || met)
            return;
        checking = true;
        met = condition();
        checking = false;
        if (met)
            loop.quit();
    };
    // With loop as the context object these connections end together with it, so check does not
    // outlive the locals it refers to.
    connect(this, &AppUnderTest::activity, &loop, check);
    QTimer poll;
    poll.setInterval(kPollMs);
    connect(&poll, &QTimer::timeout, &loop, check);
    QTimer deadline;
    deadline.setSingleShot(true);
    connect(&deadline, &QTimer::timeout, &loop, &QEventLoop::quit);
    poll.start();
    // If the deadline falls inside a wait nested in condition, this loop ends only after the
    // nested one has returned; a condition that then holds still counts as met.
    deadline.start(qMax(0, timeoutMs));
    loop.exec();
    return met;
}

} // namespace liftora::e2e
