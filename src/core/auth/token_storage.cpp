#include "token_storage.h"

#include "../common/exception.h"
#include "../providers/preferences_store.h"
#include "../security/owner_only.h"

#include <QCoroSignal>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QLoggingCategory>
#include <QPointer>
#include <QSaveFile>
#include <QTimer>

#include <qt6keychain/keychain.h>

namespace liftora {

namespace {
Q_LOGGING_CATEGORY(lcAuth, "liftora.auth")

constexpr auto kOwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
const QString kSecretSuffix = QStringLiteral(".secret");

// Runs one keychain job to its end or its time-out. Throws when the store cannot be used.
QCoro::Task<QKeychain::Error> runJob(QKeychain::Job *job, int timeoutMs, QString *text)
{
    job->setAutoDelete(false);
    std::unique_ptr<QKeychain::Job> owned(job);
    job->start();
    const auto finished = co_await qCoro(job, &QKeychain::Job::finished, std::chrono::milliseconds(timeoutMs));
    if (!finished)
        throw Exception(QStringLiteral("The credential store did not answer in time"));
    if (text)
        if (auto *read = qobject_cast<QKeychain::ReadPasswordJob *>(job))
            *text = read->textData();
    co_return job->error();
}

// No credential store exists at all: nothing can be kept there, nor left behind.
bool absent(QKeychain::Error error)
{
    return error == QKeychain::NoBackendAvailable || error == QKeychain::NotImplemented;
}

// A job (bounded by its time-out) can end after its store went with the app's scope: what
// follows it must then not touch the store.
void stopIfGone(const std::weak_ptr<const int> &alive)
{
    if (alive.expired())
        throw Exception(QStringLiteral("The credential store was closed while it was in use"));
}

bool unusable(QKeychain::Error error)
{
    return error == QKeychain::NoBackendAvailable || error == QKeychain::NotImplemented
           || error == QKeychain::AccessDenied || error == QKeychain::AccessDeniedByUser
           || error == QKeychain::OtherError;
}
} // namespace

// ---- owner-only files ----

FileSecretStore::FileSecretStore(QString folder) : m_folder(std::move(folder))
{
    // Files of earlier versions may sit in a folder others can read.
    owneronly::narrowFolder(m_folder);
    const QDir dir(m_folder);
    for (const QString &name : dir.entryList({QStringLiteral("*") + kSecretSuffix}, QDir::Files | QDir::Hidden))
        owneronly::narrowFile(dir.filePath(name));
}

QString FileSecretStore::pathFor(const QString &key) const
{
    return QDir(m_folder).filePath(key + kSecretSuffix);
}

QCoro::Task<std::optional<QString>> FileSecretStore::read(QString key)
{
    QFile file(pathFor(key));
    if (!file.exists())
        co_return std::nullopt;
    if (!file.open(QIODevice::ReadOnly))
        throw Exception(QStringLiteral("Cannot read %1: %2").arg(file.fileName(), file.errorString()));
    co_return QString::fromUtf8(file.readAll());
}

QCoro::Task<void> FileSecretStore::write(QString key, QString value)
{
    // Made owner-only with its missing parents, not opened to everyone first.
    if (!owneronly::makeFolder(m_folder))
        throw Exception(QStringLiteral("Cannot create %1").arg(m_folder));
    QSaveFile file(pathFor(key));
    if (!file.open(QIODevice::WriteOnly))
        throw Exception(QStringLiteral("Cannot write %1: %2").arg(file.fileName(), file.errorString()));
    // The temporary file gets the owner-only mode before any secret is written to it.
    if (!file.setPermissions(kOwnerOnly))
        throw Exception(QStringLiteral("Cannot protect %1").arg(file.fileName()));
    file.write(value.toUtf8());
    if (!file.commit())
        throw Exception(QStringLiteral("Cannot write %1: %2").arg(file.fileName(), file.errorString()));
    co_return;
}

QCoro::Task<void> FileSecretStore::remove(QString key)
{
    QFile file(pathFor(key));
    if (file.exists() && !file.remove())
        throw Exception(QStringLiteral("Cannot remove %1: %2").arg(file.fileName(), file.errorString()));
    co_return;
}

// ---- the system's credential store ----

KeychainSecretStore::KeychainSecretStore(QString service, std::unique_ptr<SecretStore> fallback, int timeoutMs)
    : m_service(std::move(service)), m_fallback(std::move(fallback)), m_timeoutMs(timeoutMs)
{
#if defined(Q_OS_LINUX)
    // The Secret Service lives on the session bus; without one there is nothing to ask.
    if (qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS")) {
        m_useFallback = true;
        m_keychainAbsent = true;
    }
#endif
}

KeychainSecretStore::~KeychainSecretStore() = default;

QCoro::Task<std::optional<QString>> KeychainSecretStore::read(QString key)
{
    const std::weak_ptr<const int> alive = m_alive;
    if (!m_useFallback) {
        auto *job = new QKeychain::ReadPasswordJob(m_service);
        job->setKey(key);
        QString text;
        try {
            const QKeychain::Error error = co_await runJob(job, m_timeoutMs, &text);
            stopIfGone(alive);
            if (error == QKeychain::NoError)
                co_return text;
            if (error == QKeychain::EntryNotFound) {
                // An earlier run may have had to use the file.
                co_return co_await m_fallback->read(key);
            }
            if (absent(error))
                m_keychainAbsent = true;
            else if (!unusable(error))
                throw Exception(QStringLiteral("The credential store refused to read"));
        } catch (const Exception &e) {
            qCWarning(lcAuth) << "Credential store not usable, using the protected file:" << e.message();
        }
        stopIfGone(alive);
        m_useFallback = true;
    }
    co_return co_await m_fallback->read(key);
}

QCoro::Task<void> KeychainSecretStore::write(QString key, QString value)
{
    const std::weak_ptr<const int> alive = m_alive;
    if (!m_useFallback) {
        auto *job = new QKeychain::WritePasswordJob(m_service);
        job->setKey(key);
        job->setTextData(value);
        bool written = false;
        try {
            written = co_await runJob(job, m_timeoutMs, nullptr) == QKeychain::NoError;
        } catch (const Exception &e) {
            qCWarning(lcAuth) << "Credential store not usable, using the protected file:" << e.message();
        }
        stopIfGone(alive);
        if (written) {
            co_await m_fallback->remove(key); // no stale copy beside the store
            co_return;
        }
        m_useFallback = true;
    }
    co_await m_fallback->write(key, value);
}

QCoro::Task<void> KeychainSecretStore::remove(QString key)
{
    // Both places, whichever is in use: a copy left in either restores the session at the next
    // start. Only a store known to be absent is skipped.
    const std::weak_ptr<const int> alive = m_alive;
    std::optional<QString> failure;
    if (!m_keychainAbsent) {
        auto *job = new QKeychain::DeletePasswordJob(m_service);
        job->setKey(key);
        try {
            const QKeychain::Error error = co_await runJob(job, m_timeoutMs, nullptr);
            stopIfGone(alive);
            if (absent(error))
                m_keychainAbsent = true;
            else if (error != QKeychain::NoError && error != QKeychain::EntryNotFound)
                failure = QStringLiteral("The credential store refused to remove it");
        } catch (const Exception &e) {
            failure = e.message();
        }
        stopIfGone(alive);
    }
    co_await m_fallback->remove(key);
    if (failure) {
        qCWarning(lcAuth) << "Stored sign-in not removed from the credential store:" << *failure;
        throw Exception(QStringLiteral("The stored sign-in could not be removed: ") + *failure);
    }
}

// ---- the tokens ----

AuthTokenStorage::AuthTokenStorage(std::unique_ptr<SecretStore> secrets, PreferencesStore *preferences, QObject *parent)
    : QObject(parent), m_secrets(std::move(secrets)), m_preferences(preferences)
{}

AuthTokenStorage::~AuthTokenStorage() = default;

QCoro::Task<std::optional<AuthTokens>> AuthTokenStorage::read()
{
    QPointer self(this);
    std::optional<QString> text = co_await m_secrets->read(kKey);
    if (!self)
        throw Exception(QStringLiteral("The token storage was closed while it was read"));
    bool fromPreferences = false;
    if (!text && m_preferences) {
        text = m_preferences->get(kKey);
        fromPreferences = text.has_value();
    }
    if (!text)
        co_return std::nullopt;
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(text->toUtf8(), &error);
    std::optional<AuthTokens> tokens =
        error.error == QJsonParseError::NoError && doc.isObject() ? AuthTokens::fromJson(doc.object()) : std::nullopt;
    if (!tokens) {
        qCWarning(lcAuth) << "Stored session unreadable; removed";
        co_await clear();
    } else if (fromPreferences) {
        // Moved once from the preferences into protected storage, in the stored form.
        co_await m_secrets->write(kKey, QString::fromUtf8(tokens->toJsonText()));
        if (self)
            m_preferences->remove(kKey);
    }
    co_return tokens;
}

QCoro::Task<void> AuthTokenStorage::write(AuthTokens tokens)
{
    const QString text = QString::fromUtf8(tokens.toJsonText());
    co_await m_secrets->write(kKey, text);
}

QCoro::Task<void> AuthTokenStorage::clear()
{
    // The preferences' copy goes even when the protected storage failed; the failure is then
    // passed on, since a copy may be left there.
    QPointer self(this);
    std::exception_ptr failure;
    try {
        co_await m_secrets->remove(kKey);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        throw Exception(QStringLiteral("The token storage was closed while it was cleared"));
    if (m_preferences && m_preferences->get(kKey))
        m_preferences->remove(kKey);
    if (failure)
        std::rethrow_exception(failure);
}

} // namespace liftora
