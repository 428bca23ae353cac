/*
 * Runs the development server as a child process for tests and talks to it over blocking HTTP.
 * start() launches the program, spins a local event loop until the READY line gives the three base
 * URLs, and stop() ends the process and scans its log for sanitizer reports. The account helpers
 * build on those URLs and on the HTTP client, so they need a successful start() first. Failures
 * are returned as false or an empty value with the reason in m_lastError, which a later success
 * does not clear; callers must test the returned value.
 */
#include "dev_server_process.h"
#include "sanitizer_report.h"

#include <QEventLoop>
#include <QJsonArray>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkRequest>
#include <QRegularExpression>
#include <QTimer>

#include <csignal>

namespace liftora::test {

// ---- HttpClient ------------------------------------------------------------------------

QByteArray HttpAnswer::header(const QByteArray &name) const
{
    // Header names compare without regard to case, and the first match wins. A missing header and
    // one with an empty value both come back empty.
    for (const auto &[key, value] : headers) {
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    }
    return {};
}

QJsonObject HttpAnswer::object() const
{
    return QJsonDocument::fromJson(body).object();
}

HttpClient::HttpClient() : m_manager(std::make_unique<QNetworkAccessManager>())
{
    // Requests go straight to the target, whatever proxy the application or system has configured.
    m_manager->setProxy(QNetworkProxy::NoProxy);
}

// Defined here because the header only forward-declares QNetworkAccessManager, and unique_ptr
// needs the complete type to delete it.
HttpClient::~HttpClient() = default;

// Turns Qt's asynchronous reply into a blocking call by running a local event loop until the reply
// finishes or the deadline fires. Other events of the thread are handled meanwhile, so the
// caller's slots may run before this returns.
HttpAnswer HttpClient::send(const QByteArray &method, const QUrl &url, const QByteArray &body, const Headers &headers,
                            int timeoutMs)
{
    QNetworkRequest request(url);
    // A 3xx answer comes back as it is, so the caller sees its status and Location header.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    for (const auto &[name, value] : headers)
        request.setRawHeader(name, value);
    // An empty body is left out for methods such as GET, but POST and PUT still use the overload
    // that takes a body, even when it has zero bytes.
    QNetworkReply *reply = body.isEmpty() && method != "POST" && method != "PUT"
                               ? m_manager->sendCustomRequest(request, method)
                               : m_manager->sendCustomRequest(request, method, body);

    QEventLoop loop;
    QTimer deadline;
    deadline.setSingleShot(true);
    bool timedOut = false;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    QObject::connect(&deadline, &QTimer::timeout, &loop, [&] {
        timedOut = true;
        loop.quit();
    });
    deadline.start(timeoutMs);
    // A reply that has already finished will not emit finished() again, so entering the loop would
    // wait for the full time-out.
    if (!reply->isFinished())
        loop.exec();

    HttpAnswer answer;
    // The timer and the end of the reply can fall close together; a reply that did finish counts
    // as an answer, not as a time-out.
    answer.timedOut = timedOut && !reply->isFinished();
    if (answer.timedOut)
        reply->abort();
    // Without a response the attribute is an invalid QVariant, which toInt() turns into 0.
    answer.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    answer.body = reply->readAll();
    answer.headers = reply->rawHeaderPairs();
    answer.error = reply->error();
    answer.errorString = reply->errorString();
    // Everything needed has been copied into the answer by now; deletion waits for the event loop,
    // as Qt asks for network replies.
    reply->deleteLater();
    return answer;
}

HttpAnswer HttpClient::get(const QUrl &url, const QByteArray &bearer, int timeoutMs)
{
    Headers headers;
    if (!bearer.isEmpty())
        headers.append({"Authorization", "Bearer " + bearer});
    return send("GET", url, {}, headers, timeoutMs);
}

// Only an object or an array yields a payload. Any other value, null included, sends an empty
// body, still with the JSON content type.
HttpAnswer HttpClient::sendJson(const QByteArray &method, const QUrl &url, const QJsonValue &body,
                                const QByteArray &bearer, int timeoutMs)
{
    Headers headers = {{"Content-Type", "application/json"}};
    if (!bearer.isEmpty())
        headers.append({"Authorization", "Bearer " + bearer});
    QByteArray payload;
    if (body.isObject())
        payload = QJsonDocument(body.toObject()).toJson(QJsonDocument::Compact);
    else if (body.isArray())
        payload = QJsonDocument(body.toArray()).toJson(QJsonDocument::Compact);
    return send(method, url, payload, headers, timeoutMs);
}

HttpAnswer HttpClient::postForm(const QUrl &url, const QList<QPair<QString, QString>> &fields, int timeoutMs)
{
    QByteArray body;
    for (const auto &[key, value] : fields) {
        if (!body.isEmpty())
            body += '&';
        // Both halves are encoded before joining, so separators inside a value cannot split a
        // pair: key x with value "a&b" becomes x=a%26b.
        body += QUrl::toPercentEncoding(key) + '=' + QUrl::toPercentEncoding(value);
    }
    return send("POST", url, body, {{"Content-Type", "application/x-www-form-urlencoded"}}, timeoutMs);
}

// ---- DevServerProcess ------------------------------------------------------------------

namespace {
// Every stand-in object of this process: ending the process after a report stops the others
// first, since an abort runs no destructors and would leave them running.
QList<DevServerProcess *> &liveServers()
{
    // The list does not own its entries: each object adds itself on construction and removes
    // itself on destruction.
    static QList<DevServerProcess *> servers;
    return servers;
}
} // namespace

DevServerProcess::DevServerProcess(DevServerOptions options) : m_options(std::move(options))
{
    liveServers().append(this);
}

DevServerProcess::~DevServerProcess()
{
    // Leaves the list first, so the loop below reaches only the other servers.
    liveServers().removeOne(this);
    stop();
    // Leaks are only found when the stand-in exits, after its test may have passed. A
    // destructor cannot fail a test, so a report ends the suite's process: ctest counts the
    // suite as failed and shows the report.
    if (!m_sanitizerReports.isEmpty()) {
        for (DevServerProcess *other : liveServers())
            other->stop();
        qFatal("liftora-devserver reported a fault:\n%s", m_sanitizerReports.constData());
    }
}

QString DevServerProcess::clientId()
{
    return QStringLiteral(LIFTORA_DEVSERVER_CLIENT_ID);
}

// Stores the reason with the last 2000 characters of the server's log, and returns false so that
// callers can write "return fail(...)".
bool DevServerProcess::fail(const QString &reason)
{
    m_lastError = reason;
    const QString tail = log().right(2000);
    if (!tail.isEmpty())
        m_lastError += QStringLiteral("\n--- devserver log ---\n") + tail;
    return false;
}

QString DevServerProcess::log() const
{
    return QString::fromUtf8(m_stderr);
}

bool DevServerProcess::isRunning() const
{
    return m_process && m_process->state() != QProcess::NotRunning;
}

// Blocks until the server is ready, ends, fails to start or runs out of time. A second call while
// the process runs is refused and leaves that process alone.
bool DevServerProcess::start()
{
    if (isRunning())
        return fail(QStringLiteral("already running"));
    // The temporary folder is made once and kept by the object, so a start after a stop finds the
    // data of the earlier run.
    if (m_options.dataDir.isEmpty() && !m_tempDir) {
        m_tempDir = std::make_unique<QTemporaryDir>();
        if (!m_tempDir->isValid())
            return fail(QStringLiteral("cannot make a temporary folder"));
    }
    m_dataDir = m_options.dataDir.isEmpty() ? m_tempDir->filePath(QStringLiteral("data")) : m_options.dataDir;

    // Port 0 lets the system choose a free port; the real ones are learned from the READY line.
    QStringList arguments = {QStringLiteral("--data-dir"),
                             m_dataDir,
                             QStringLiteral("--backend-port"),
                             QStringLiteral("0"),
                             QStringLiteral("--identity-port"),
                             QStringLiteral("0"),
                             QStringLiteral("--outbox-port"),
                             QStringLiteral("0"),
                             QStringLiteral("--password-iterations"),
                             QString::number(m_options.passwordIterations)};
    if (m_options.testControls)
        arguments << QStringLiteral("--test-controls");
    if (m_options.tokenLifetimeSeconds)
        arguments << QStringLiteral("--token-lifetime") << QString::number(*m_options.tokenLifetimeSeconds);
    if (m_options.codeLifetimeSeconds)
        arguments << QStringLiteral("--code-lifetime") << QString::number(*m_options.codeLifetimeSeconds);
    if (m_options.seedDemo)
        arguments << QStringLiteral("--demo-email") << m_options.demoEmail;
    else
        arguments << QStringLiteral("--no-demo");
    arguments << m_options.extraArguments;

    // Output and URLs belong to one run. Clearing them keeps an old READY line from matching and
    // an old sanitizer report from being counted again.
    m_stdout.clear();
    m_stderr.clear();
    m_backend = m_identity = m_outbox = QUrl();
    auto *process = new QProcess;
    m_process = process;
    // The environment set here replaces the inherited one as a whole, so it starts as a copy of
    // this process's own.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The demo password goes by environment, not on the command line others can list.
    environment.insert(QStringLiteral("LIFTORA_DEVSERVER_DEMO_PASSWORD"), m_options.demoPassword);
    process->setProcessEnvironment(environment);
    process->setProgram(QStringLiteral(LIFTORA_DEVSERVER_PATH));
    process->setArguments(arguments);

    QEventLoop loop;
    QTimer deadline;
    deadline.setSingleShot(true);
    // In multiline mode ^ and $ match at line breaks, so the READY line is found even after other
    // output.
    static const QRegularExpression ready(QStringLiteral(R"(^READY backend=(\S+) identity=(\S+) outbox=(\S+)$)"),
                                          QRegularExpression::MultilineOption);
    bool isReady = false;
    // The loop is the context object, so this connection ends when start() returns and the
    // references to local variables are not used afterwards.
    QObject::connect(process, &QProcess::readyReadStandardOutput, &loop, [&] {
        m_stdout += process->readAllStandardOutput();
        const auto match = ready.match(QString::fromUtf8(m_stdout));
        if (match.hasMatch()) {
            m_backend = QUrl(match.captured(1));
            m_identity = QUrl(match.captured(2));
            m_outbox = QUrl(match.captured(3));
            isReady = true;
            loop.quit();
        }
    });
    // The process itself is the context here, so the log keeps growing after start() returns,
    // until stop() deletes the process.
    QObject::connect(process, &QProcess::readyReadStandardError, process,
                     [this, process] { m_stderr += process->readAllStandardError(); });
    QObject::connect(process, &QProcess::finished, &loop, &QEventLoop::quit);
    // A program that cannot be launched emits errorOccurred but not finished; without this the
    // wait would last until the deadline.
    QObject::connect(process, &QProcess::errorOccurred, &loop, &QEventLoop::quit);
    QObject::connect(&deadline, &QTimer::timeout, &loop, &QEventLoop::quit);
    deadline.start(m_options.startTimeoutMs);
    process->start();
    loop.exec();

    // Several signals can end the loop, so the flag set with the READY match decides, not the fact
    // that the loop ended.
    if (isReady)
        return true;
    // A process that failed to launch has no meaningful exit code, so its error text is reported
    // instead.
    if (process->state() == QProcess::NotRunning) {
        m_stderr += process->readAllStandardError();
        return fail(QStringLiteral("liftora-devserver ended before it was ready (%1)")
                        .arg(process->error() == QProcess::FailedToStart
                                 ? process->errorString()
                                 : QStringLiteral("exit code %1").arg(process->exitCode())));
    }
    // Stopping comes before fail() so that the quoted log includes what the server wrote while
    // shutting down.
    stop();
    return fail(QStringLiteral("liftora-devserver was not ready within %1 ms").arg(m_options.startTimeoutMs));
}

// Waits at most twice: with 5000 ms, up to 5 s after terminate() and another 5 s after kill(). A
// killed process is reported as false, as is one that had already ended before the call, even with
// code 0.
bool DevServerProcess::stop(int timeoutMs)
{
    if (!m_process)
        return false;
    QProcess *process = m_process;
    bool clean = false;
    if (process->state() != QProcess::NotRunning) {
        process->terminate();
        if (process->waitForFinished(timeoutMs)) {
            clean = process->exitStatus() == QProcess::NormalExit && process->exitCode() == 0;
        } else {
            process->kill();
            process->waitForFinished(timeoutMs);
        }
    }
    // Collects what the signal handler has not yet read; it must happen before the process is
    // deleted and the log is scanned.
    m_stderr += process->readAllStandardError();
    // Deleting clears the QPointer, so a further stop() returns false at once and start() may
    // launch a new process.
    delete process;
    const QByteArray report = sanitizerReportIn(m_stderr);
    if (!report.isEmpty()) {
        // Kept apart from the log, which the next start() clears, so the destructor still sees a
        // fault from an earlier run.
        m_sanitizerReports += report;
        clean = false;
    }
    return clean;
}

// Any status other than 200 gives an empty object, with status and body in m_lastError.
QJsonObject DevServerProcess::passwordGrant(const QString &email, const QString &password)
{
    const HttpAnswer answer = m_http.postForm(identity(QStringLiteral("/oauth2/token")),
                                              {{QStringLiteral("grant_type"), QStringLiteral("password")},
                                               {QStringLiteral("client_id"), clientId()},
                                               {QStringLiteral("username"), email},
                                               {QStringLiteral("password"), password},
                                               {QStringLiteral("scope"), QStringLiteral("offline_access")}});
    if (answer.status != 200) {
        m_lastError =
            QStringLiteral("password grant: status %1 %2").arg(answer.status).arg(QString::fromUtf8(answer.body));
        return {};
    }
    return answer.object();
}

QString DevServerProcess::latestMailLink(const QString &email, const QString &subjectPart)
{
    QUrl url = outbox(QStringLiteral("/api/mails"));
    // The address is encoded first, so a plus sign travels as %2B; strict mode takes the query as
    // already encoded.
    url.setQuery(QStringLiteral("to=") + QString::fromLatin1(QUrl::toPercentEncoding(email)), QUrl::StrictMode);
    // A failed request or a body that is not JSON falls through as an empty array, and so ends as
    // an empty link.
    const QJsonArray mails = m_http.get(url).object().value(QStringLiteral("mails")).toArray();
    // Reads the list as oldest first: with three mails it tries index 2, then 1, then 0, and the
    // first match is returned.
    for (qsizetype i = mails.size() - 1; i >= 0; --i) {
        const QJsonObject mail = mails[i].toObject();
        if (subjectPart.isEmpty() || mail.value(QStringLiteral("subject")).toString().contains(subjectPart))
            return mail.value(QStringLiteral("link")).toString();
    }
    return {};
}

bool DevServerProcess::createAccount(const QString &email, const QString &password, bool confirm)
{
    const HttpAnswer registered =
        m_http.sendJson("POST", backend(QStringLiteral("/api/auth/register")),
                        QJsonObject{{QStringLiteral("email"), email}, {QStringLiteral("password"), password}});
    if (registered.status != 201) {
        m_lastError =
            QStringLiteral("register: status %1 %2").arg(registered.status).arg(QString::fromUtf8(registered.body));
        return false;
    }
    // Without confirmation the account is left as registered and the verification link is not
    // opened.
    if (!confirm)
        return true;
    // No subject is given, so the newest mail to this address is taken as the verification mail.
    const QString link = latestMailLink(email);
    if (link.isEmpty()) {
        m_lastError = QStringLiteral("no verification mail for %1").arg(email);
        return false;
    }
    const HttpAnswer confirmed = m_http.get(QUrl(link));
    // Redirects are not followed, so the link must answer 200 itself; a 302 counts as a failure.
    if (confirmed.status != 200) {
        m_lastError = QStringLiteral("verification link: status %1").arg(confirmed.status);
        return false;
    }
    return true;
}

} // namespace liftora::test
