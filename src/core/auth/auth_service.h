#pragma once

#include "auth_state.h"

#include <QCoroTask>
#include <QJsonObject>
#include <QObject>

#include <memory>

namespace liftora {

class AuthTokenStorage;
class HttpClient;
class HttpException;
namespace db {
class AppDatabase;
}

// The message for a failed request: the server's "error_description" or "error", "Keine
// Verbindung zum Server" when no connection could be made, else `fallback`.
QString failureMessage(const HttpException &failure, const QString &fallback);
// The text form of any error: "Exception: " and its message.
QString errorText(const std::exception &error);

// The one holder of the authentication state, and the flows that change it: restoring a stored
// session, refreshing the tokens, password sign-in, registration and the verification wait.
class AuthService : public QObject {
    Q_OBJECT
public:
    AuthService(HttpClient *client, FusionAuthConfig config, AuthTokenStorage *storage, db::AppDatabase *database,
                QObject *parent = nullptr);
    ~AuthService() override;

    const AuthState &state() const { return m_state; }
    const FusionAuthConfig &config() const { return m_config; }
    HttpClient *client() const { return m_client; }
    AuthTokenStorage *storage() const { return m_storage; }
    db::AppDatabase *database() const { return m_database; }
    // The access token's claims while signed in, else an empty object.
    QJsonObject currentUserClaims() const { return m_claims; }

    QCoro::Task<void> restoreFromStorage();
    QCoro::Task<bool> tryRefresh();
    QCoro::Task<void> loginWithPassword(QString email, QString password);
    // The message shown on failure, or nothing on success.
    QCoro::Task<std::optional<QString>> registerWithPassword(QString email, QString password);
    QCoro::Task<void> retryAfterVerification();
    void cancelWaitingForVerification();

    // Sets the state and tells the observers (also used by the sign-out flows).
    void setState(AuthState state);
    // Reads a token endpoint's answer: "expires_in", "access_token", "refresh_token".
    static AuthTokens readTokenResponse(const QJsonValue &json);

Q_SIGNALS:
    // Every change, with the previous and the new value.
    void stateChanged(const liftora::AuthState &previous, const liftora::AuthState &next);
    void refreshFinished(bool renewed);

private:
    QCoro::Task<bool> refreshOnce();

    HttpClient *m_client;
    FusionAuthConfig m_config;
    AuthTokenStorage *m_storage;
    db::AppDatabase *m_database;
    AuthState m_state;
    QJsonObject m_claims;
    bool m_refreshing = false;
};

} // namespace liftora
