#pragma once

#include <QByteArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <QNetworkReply>
#include <QPair>
#include <QPointer>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QUrl>

#include <memory>
#include <optional>

class QNetworkAccessManager;

namespace liftora::test {

// One answer of a blocking HTTP call. `status` is 0 when no answer came (no connection,
// time-out); then `error` and `errorString` say why.
struct HttpAnswer {
    int status = 0;
    QByteArray body;
    QList<QNetworkReply::RawHeaderPair> headers;
    QNetworkReply::NetworkError error = QNetworkReply::NoError;
    QString errorString;
    bool timedOut = false;

    QByteArray header(const QByteArray &name) const;
    QJsonObject object() const; // the body as a JSON object; empty when it is none
};

// A small blocking HTTP client for tests and benchmarks: no proxy, no redirects followed, every
// call bounded by a time-out, with the caller's events flowing while it waits.
class HttpClient {
public:
    HttpClient();
    ~HttpClient();

    using Headers = QList<QPair<QByteArray, QByteArray>>;
    HttpAnswer send(const QByteArray &method, const QUrl &url, const QByteArray &body = {}, const Headers &headers = {},
                    int timeoutMs = 10000);
    HttpAnswer get(const QUrl &url, const QByteArray &bearer = {}, int timeoutMs = 10000);
    HttpAnswer sendJson(const QByteArray &method, const QUrl &url, const QJsonValue &body,
                        const QByteArray &bearer = {}, int timeoutMs = 10000);
    // A form-encoded POST; the pairs are encoded as a browser encodes a form.
    HttpAnswer postForm(const QUrl &url, const QList<QPair<QString, QString>> &fields, int timeoutMs = 10000);

private:
    std::unique_ptr<QNetworkAccessManager> m_manager;
};

struct DevServerOptions {
    // /_devserver/faults and /_devserver/requests.
    bool testControls = true;
    // Access-token lifetime ("expires_in"); unset: the server's default (3600 s).
    std::optional<int> tokenLifetimeSeconds;
    std::optional<int> codeLifetimeSeconds;
    // Low, so that the many sign-ins of a suite stay fast; hashes stay salted PBKDF2.
    int passwordIterations = 1000;
    // Whether the demo account is created (with demoEmail / demoPassword).
    bool seedDemo = false;
    QString demoEmail = QStringLiteral("demo@liftora.test");
    QString demoPassword = QStringLiteral("demo-password-for-tests");
    // A data folder to use (kept); empty: a fresh temporary folder, removed with the object.
    QString dataDir;
    QStringList extraArguments;
    int startTimeoutMs = 20000;
};

// liftora-devserver of this build, started in its own data folder on ports the system picks.
// start() waits (bounded) for its READY line; the object stops it when it goes away. Nothing
// here asserts: failures come back as false with the reason in lastError().
class DevServerProcess {
public:
    explicit DevServerProcess(DevServerOptions options = {});
    ~DevServerProcess();

    DevServerProcess(const DevServerProcess &) = delete;
    DevServerProcess &operator=(const DevServerProcess &) = delete;

    bool start();
    // SIGTERM, then a kill after `timeoutMs`. True when it quit by itself with code 0 and no
    // sanitizer reported a fault; the object ends the process when it goes away after a report
    // (the stand-in of a sanitized build is sanitized too).
    bool stop(int timeoutMs = 5000);
    bool isRunning() const;

    QUrl backendUrl() const { return m_backend; }
    QUrl identityUrl() const { return m_identity; }
    QUrl outboxUrl() const { return m_outbox; }
    // base + path, e.g. backend("/api/sync/pull").
    QUrl backend(const QString &path) const { return m_backend.resolved(QUrl(path)); }
    QUrl identity(const QString &path) const { return m_identity.resolved(QUrl(path)); }
    QUrl outbox(const QString &path) const { return m_outbox.resolved(QUrl(path)); }

    QString dataDir() const { return m_dataDir; }
    const DevServerOptions &options() const { return m_options; }
    // The OAuth client id the server accepts: the app's, as built.
    static QString clientId();
    // Everything the server wrote to stderr (its log), as read while events flowed.
    QString log() const;
    QString lastError() const { return m_lastError; }

    // Conveniences over HTTP, for suites that need an account or tokens.
    HttpClient &http() { return m_http; }
    // The token answer of a password grant (with offline_access); empty on failure.
    QJsonObject passwordGrant(const QString &email, const QString &password);
    // The link of the newest mail to `email`, optionally whose subject contains `subjectPart`.
    QString latestMailLink(const QString &email, const QString &subjectPart = {});
    // Registers through the backend and, when `confirm`, opens the verification link.
    bool createAccount(const QString &email, const QString &password, bool confirm = true);

private:
    bool fail(const QString &reason);

    DevServerOptions m_options;
    std::unique_ptr<QTemporaryDir> m_tempDir;
    QString m_dataDir;
    QPointer<QProcess> m_process;
    QByteArray m_stdout;
    QByteArray m_stderr;
    QByteArray m_sanitizerReports; // kept across restarts
    QUrl m_backend;
    QUrl m_identity;
    QUrl m_outbox;
    QString m_lastError;
    HttpClient m_http;
};

} // namespace liftora::test
