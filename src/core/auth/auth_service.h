#pragma once

#include "auth_state.h"
#include "core/common/pending.h"
#include "core/l10n/app_localizations.h"

#include <QCoroTask>
#include <QJsonObject>
#include <QList>
#include <QObject>

#include <chrono>
#include <functional>
#include <memory>

namespace liftora {

class AuthTokenStorage;
class BrowserLauncher;
class HttpClient;
class HttpException;
class PreferencesStore;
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
    // `preferences`: where the sync position and the active phase are kept (forgotten at sign-out).
    AuthService(HttpClient *client, FusionAuthConfig config, AuthTokenStorage *storage, db::AppDatabase *database,
                PreferencesStore *preferences = nullptr, QObject *parent = nullptr);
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
    // Browser sign-in: the authorization-code flow with PKCE, the redirect received by a one-shot
    // listener on the loopback port. Its outcome is the state; it never fails towards the caller.
    QCoro::Task<void> loginWithGoogle();
    // Signs out on this device: empties the store, forgets the sync position, the active phase,
    // the store's account and the tokens, then the state becomes signed out. Sends nothing. A
    // failure (of the store, or tokens that could not be removed) is passed on and the steps
    // after it do not run. A refresh or sync of the ending session writes nothing afterwards.
    QCoro::Task<void> logout();

    // Asked when an account signs in onto a store holding `unsyncedChanges` (> 0) changes of
    // another account that would be lost; true continues (the store is emptied first). Without
    // one the sign-in is cancelled, which loses nothing.
    using AccountSwitchPrompt = std::function<QCoro::Task<bool>(int unsyncedChanges)>;
    void setAccountSwitchPrompt(AccountSwitchPrompt prompt) { m_accountSwitchPrompt = std::move(prompt); }
    // The access token's "sub", or an empty text.
    static QString accountOf(const AuthTokens &tokens);

    // What opens the authorize page (the system browser unless replaced) and how long the
    // browser sign-in waits for the redirect (300 s unless replaced).
    void setBrowserLauncher(std::shared_ptr<BrowserLauncher> launcher);
    void setBrowserCallbackTimeout(std::chrono::milliseconds timeout) { m_callbackTimeout = timeout; }
    // The window's language, for the page the browser shows after the sign-in (German unless set).
    void setLanguage(std::function<AppLocalizations()> language) { m_language = std::move(language); }
    // The address the browser is sent to, with its parameters in the identity server's order.
    QUrl authorizeUrl(const QString &state, const QString &codeChallenge) const;

    // Sets the state and tells the observers (also used by the sign-out flows).
    void setState(AuthState state);
    // Reads a token endpoint's answer: "expires_in" (held within a century), "access_token",
    // "refresh_token".
    static AuthTokens readTokenResponse(const QJsonValue &json);

Q_SIGNALS:
    // Every change, with the previous and the new value.
    void stateChanged(const liftora::AuthState &previous, const liftora::AuthState &next);
    void refreshFinished(bool renewed);

private:
    QCoro::Task<bool> refreshOnce();
    // Ties the store to the tokens' account before they are used. Another account's store is
    // emptied (with its sync position) once the user agreed to lose its unsynchronised changes;
    // false when the user cancelled. `restoring`: a store not tied yet belongs to the stored
    // session (stores written before the tie existed).
    QCoro::Task<bool> claimStoreFor(AuthTokens tokens, bool restoring);

    HttpClient *m_client;
    FusionAuthConfig m_config;
    AuthTokenStorage *m_storage;
    db::AppDatabase *m_database;
    PreferencesStore *m_preferences;
    AuthState m_state;
    QJsonObject m_claims;
    // The callers waiting for the refresh under way (none under way: null). Shared with that
    // refresh, which can end after the service is gone and then still answers them.
    std::shared_ptr<QList<Pending<bool>>> m_refreshWaiters;
    // Changes whenever a session ends or a new one begins (not at a refresh): an answer that
    // arrives for an older session changes nothing.
    quint64 m_session = 0;
    AccountSwitchPrompt m_accountSwitchPrompt;
    std::shared_ptr<BrowserLauncher> m_browser;
    std::chrono::milliseconds m_callbackTimeout{std::chrono::seconds(300)};
    std::function<AppLocalizations()> m_language;
};

} // namespace liftora
