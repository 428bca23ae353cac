#pragma once

#include "auth_state.h"

#include <QCoroTask>
#include <QObject>
#include <QString>

#include <memory>
#include <optional>

namespace liftora {

class PreferencesStore;

// Where a secret is kept: the system's credential store, or an owner-only file.
class SecretStore {
public:
    virtual ~SecretStore() = default;
    // The value, or nothing when none is stored. Throws when the store cannot be used.
    virtual QCoro::Task<std::optional<QString>> read(QString key) = 0;
    virtual QCoro::Task<void> write(QString key, QString value) = 0;
    virtual QCoro::Task<void> remove(QString key) = 0;
};

// A file per key in a folder only the user can open, each readable and writable by the owner
// only and replaced atomically. Used where no credential store answers.
class FileSecretStore : public SecretStore {
public:
    explicit FileSecretStore(QString folder);
    QString pathFor(const QString &key) const;
    QCoro::Task<std::optional<QString>> read(QString key) override;
    QCoro::Task<void> write(QString key, QString value) override;
    QCoro::Task<void> remove(QString key) override;

private:
    QString m_folder;
};

// The system's credential store (Windows Credential Manager, the Secret Service on Linux), each
// job bounded by a time-out; after the first failure to reach it, the fallback store is used
// for reading and writing for the rest of the process. Removing always asks both (unless the
// credential store is known not to exist) and fails when a copy may be left in either.
class KeychainSecretStore : public SecretStore {
public:
    KeychainSecretStore(QString service, std::unique_ptr<SecretStore> fallback, int timeoutMs = 5000);
    ~KeychainSecretStore() override;
    QCoro::Task<std::optional<QString>> read(QString key) override;
    QCoro::Task<void> write(QString key, QString value) override;
    QCoro::Task<void> remove(QString key) override;
    bool usingFallback() const { return m_useFallback; }

private:
    QString m_service;
    std::unique_ptr<SecretStore> m_fallback;
    int m_timeoutMs;
    bool m_useFallback = false;
    bool m_keychainAbsent = false; // no credential store at all: nothing can be left there
    // Expires with the store: a job can end after it went with the app's scope.
    std::shared_ptr<const int> m_alive = std::make_shared<const int>(0);
};

// The signed-in user's tokens under "auth_tokens_v1" in protected storage. A value left in the
// preferences store by an earlier version is moved there once.
class AuthTokenStorage : public QObject {
    Q_OBJECT
public:
    static inline const QString kKey = QStringLiteral("auth_tokens_v1");

    AuthTokenStorage(std::unique_ptr<SecretStore> secrets, PreferencesStore *preferences, QObject *parent = nullptr);
    ~AuthTokenStorage() override;

    QCoro::Task<std::optional<AuthTokens>> read();
    QCoro::Task<void> write(AuthTokens tokens);
    // Removes the tokens from the protected storage and the preferences; fails (after removing
    // what it could) when a copy may be left.
    QCoro::Task<void> clear();

private:
    std::unique_ptr<SecretStore> m_secrets;
    PreferencesStore *m_preferences;
};

} // namespace liftora
