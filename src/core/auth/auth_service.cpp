/*
 * Runs session restore, sign-in, token refresh, registration and sign-out as coroutines around a
 * single authentication state. Password and browser sign-ins take the same path once tokens
 * arrive: the answer is parsed, the email claim checked, the local store tied to the account and
 * the tokens stored, and only then is the state authenticated. A refresh goes straight from
 * parsing to storing. State changes pass through one setter, which also advances a session number;
 * a refresh compares that number to find out whether its session is still the current one.
 */
#include "auth_service.h"

#include "browser_launcher.h"
#include "jwt_utils.h"
#include "loopback_callback_listener.h"
#include "pkce.h"
#include "token_storage.h"

#include "../common/exception.h"
#include "../common/pending.h"
#include "../database/database.h"
#include "../l10n/failure_code.h"
#include "../providers/preferences_store.h"
#include "../net/http_client.h"

#include <QCoroSignal>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLoggingCategory>
#include <QPointer>
#include <QUrlQuery>

#include <algorithm>
#include <cmath>

namespace liftora {

namespace {
Q_LOGGING_CATEGORY(lcAuthService, "liftora.auth")

bool emailVerified(const AuthTokens &tokens)
{
    // Only a JSON true passes: a missing claim, or the text "true", counts as not verified.
    const QJsonValue claim = decodeJwtPayloadUnsafe(tokens.accessToken).value(QStringLiteral("email_verified"));
    return claim.isBool() && claim.toBool();
}

// Rows of the six synchronised tables that a sync has written or marked: data of the account the
// store belongs to (unsynchronised first-run defaults belong to nobody yet).
QCoro::Task<qint64> syncedRows(db::AppDatabase *database)
{
    db::StoreCall<qint64> counting = database->call<qint64>([](db::Connection &c) {
        // Six subqueries are added up in one statement, so there is a single row to read: 2
        // synchronised phases and 3 synchronised exercises give 5. The caller only asks whether
        // the sum is above 0.
        sqlite3_stmt *stmt =
            c.statement("SELECT (SELECT COUNT(*) FROM \"phases\" WHERE \"is_synced\" = 1)"
                        " + (SELECT COUNT(*) FROM \"exercise_tags\" WHERE \"is_synced\" = 1)"
                        " + (SELECT COUNT(*) FROM \"exercises\" WHERE \"is_synced\" = 1)"
                        " + (SELECT COUNT(*) FROM \"exercise_tag_assignments\" WHERE \"is_synced\" = 1)"
                        " + (SELECT COUNT(*) FROM \"exercise_phase_configs\" WHERE \"is_synced\" = 1)"
                        " + (SELECT COUNT(*) FROM \"exercise_phase_sets\" WHERE \"is_synced\" = 1)");
        db::detail::StatementReset guard{stmt};
        qint64 count = 0;
        if (db::stepRow(c, stmt))
            db::readColumn(stmt, 0, count);
        return count;
    });
    co_return co_await counting;
}

// Without a response, or with JSON that is no object, the result is an empty object, so callers
// can look up keys without testing first.
QJsonObject bodyObject(const HttpException &failure)
{
    if (!failure.response())
        return {};
    const QJsonValue json = failure.response()->json();
    return json.isObject() ? json.toObject() : QJsonObject();
}
} // namespace

// The server's own words win over the connection test, and the longer description wins over the
// short code: a body with only "error": "invalid_grant" gives "invalid_grant". The fallback is
// left for answers that carry neither key.
QString failureMessage(const HttpException &failure, const QString &fallback)
{
    const QJsonObject body = bodyObject(failure);
    if (body.value(QStringLiteral("error_description")).isString())
        return body.value(QStringLiteral("error_description")).toString();
    if (body.value(QStringLiteral("error")).isString())
        return body.value(QStringLiteral("error")).toString();
    if (failure.isConnectionFailure())
        return failureText(FailureCode::noConnection);
    return fallback;
}

QString errorText(const std::exception &error)
{
    // The app's own exceptions bring their display text. Any other error is prefixed here, so a
    // runtime_error("x") reads "Exception: x".
    if (const auto *e = dynamic_cast<const Exception *>(&error))
        return e->toDisplayString();
    return QStringLiteral("Exception: ") + QString::fromUtf8(error.what());
}

// The client, storage, database and preferences are kept as plain pointers and not deleted here,
// so they have to outlive their use by the service. The preferences may be null; the flows that
// use them test for that.
AuthService::AuthService(HttpClient *client, FusionAuthConfig config, AuthTokenStorage *storage,
                         db::AppDatabase *database, PreferencesStore *preferences, QObject *parent)
    : QObject(parent), m_client(client), m_config(std::move(config)), m_storage(storage), m_database(database),
      m_preferences(preferences), m_browser(std::make_shared<DesktopBrowserLauncher>())
{}

void AuthService::setBrowserLauncher(std::shared_ptr<BrowserLauncher> launcher)
{
    m_browser = std::move(launcher);
}

AuthService::~AuthService() = default;

void AuthService::setState(AuthState state)
{
    const AuthState previous = m_state;
    // Going from authenticated to authenticated is a token renewal and keeps the number. Any other
    // call raises it: a sign-in that passes through authenticating to authenticated raises it by
    // two, which outdates a refresh begun before.
    if (!(previous.isAuthenticated() && state.isAuthenticated()))
        ++m_session;
    m_state = std::move(state);
    // The claims are replaced before the signal goes out, so an observer that reads them in its
    // handler finds those of the new state, or none after a sign-out.
    m_claims = m_state.isAuthenticated() ? decodeJwtPayloadUnsafe(m_state.tokens.accessToken) : QJsonObject();
    Q_EMIT stateChanged(previous, m_state);
}

AuthTokens AuthService::readTokenResponse(const QJsonValue &json)
{
    const QJsonObject o = json.toObject();
    const QJsonValue expires = o.value(QStringLiteral("expires_in"));
    const QJsonValue access = o.value(QStringLiteral("access_token"));
    const QJsonValue refresh = o.value(QStringLiteral("refresh_token"));
    // All three fields are required. An answer without a refresh token is rejected as a whole,
    // because the session could not be renewed later.
    if (!json.isObject() || !expires.isDouble() || !access.isString() || !refresh.isString())
        throw Exception(failureText(FailureCode::incompleteTokenAnswer));
    // Held within a century either way: the expiry must stay a date the token storage can
    // write and read back (a year past 9999 is not), and the cast to whole seconds defined.
    constexpr double kLongestLifetime = 100.0 * 365 * 24 * 3600;
    // Fractions are cut off, so 3599.9 becomes 3599 seconds. A negative lifetime is kept within
    // the bound and gives an expiry in the past.
    const double lifetime = std::clamp(std::trunc(expires.toDouble()), -kLongestLifetime, kLongestLifetime);
    return AuthTokens{access.toString(), refresh.toString(), QDateTime::currentDateTime().addSecs(qint64(lifetime))};
}

QCoro::Task<void> AuthService::restoreFromStorage()
{
    // The QPointer turns null when the service is destroyed. It is tested after a suspension and
    // before members are used again, since the coroutine can resume after that.
    QPointer self(this);
    std::optional<AuthTokens> tokens;
    try {
        tokens = co_await m_storage->read();
    } catch (const std::exception &e) {
        // Storage that cannot be read counts as no session.
        qCWarning(lcAuthService) << "Stored session not readable:" << e.what();
    }
    if (!self)
        co_return;
    if (!tokens) {
        setState(AuthState::unauthenticated());
    } else if (emailVerified(*tokens)) {
        bool claimed = false;
        try {
            // With `restoring` set, a store without a recorded owner is taken over unasked. A
            // store recorded for a different account still goes through the question and the wipe.
            QCoro::Task<bool> claiming = claimStoreFor(*tokens, true);
            claimed = co_await std::move(claiming);
        } catch (const std::exception &e) {
            // The stored session and the store were left together: keep using them.
            qCWarning(lcAuthService) << "Could not tie the store to the stored session:" << e.what();
            claimed = true;
        }
        if (!self)
            co_return;
        if (claimed) {
            setState(AuthState::authenticated(*tokens));
        } else {
            // Declined: this account's session is not used, so it is not kept either.
            try {
                co_await m_storage->clear();
            } catch (const std::exception &e) {
                qCWarning(lcAuthService) << "Could not remove the declined session:" << e.what();
            }
            if (self)
                setState(AuthState::unauthenticated());
        }
    } else {
        // The stored tokens are not removed on this path; only the state says that the email
        // address has to be confirmed.
        setState(AuthState::unauthenticated(failureText(FailureCode::confirmEmail)));
    }
}

QString AuthService::accountOf(const AuthTokens &tokens)
{
    // A missing or non-text "sub" gives an empty account, which claimStoreFor accepts without
    // tying the store to anyone.
    const QJsonValue sub = decodeJwtPayloadUnsafe(tokens.accessToken).value(QStringLiteral("sub"));
    return sub.isString() ? sub.toString() : QString();
}

// Compares the recorded owner with the account in the tokens, empties the store if it belongs to
// somebody else, then records the new owner. With owner "a", account "b" and 3 unsynchronised
// changes the prompt is asked with 3: yes wipes the store and ties it to "b", no returns false and
// leaves rows and owner as they were.
QCoro::Task<bool> AuthService::claimStoreFor(AuthTokens tokens, bool restoring)
{
    QPointer self(this);
    const QString account = accountOf(tokens);
    if (account.isEmpty() || !m_preferences || !m_database)
        co_return true; // nothing to tell accounts apart by
    const std::optional<QString> owner = m_preferences->get(prefkeys::storeAccountId);
    if (owner == account)
        co_return true;
    // The equal case has returned above, so a recorded owner at this point is a different account.
    bool foreign = owner.has_value();
    if (!foreign && !restoring) {
        // Never tied (a store from before the tie existed): synchronised rows or a sync
        // position mean an account's data, and which one cannot be told.
        foreign = m_preferences->get(prefkeys::lastSyncTimestamp).has_value();
        // The rows are counted only when there is no sync position, which would already have
        // settled the question.
        if (!foreign) {
            const qint64 synced = co_await syncedRows(m_database);
            if (!self)
                co_return false;
            foreign = synced > 0;
        }
    }
    if (foreign) {
        const int pending = co_await m_database->countUnsyncedItems();
        if (!self)
            co_return false;
        // With nothing pending, the wipe goes ahead without a question, as there are no
        // unsynchronised changes to lose.
        if (pending > 0) {
            if (!m_accountSwitchPrompt)
                co_return false;
            QCoro::Task<bool> asking = m_accountSwitchPrompt(pending);
            const bool agreed = co_await std::move(asking);
            if (!self || !agreed)
                co_return false;
        }
        qCInfo(lcAuthService) << "Another account signs in: the local store is emptied first";
        // The wipe comes before the preferences change. If it throws, the old owner and sync
        // position are still recorded, and the next attempt meets the same checks.
        co_await m_database->wipeAllUserData();
        if (!self)
            co_return false;
        // Both values describe the rows just removed: a kept position would stand for data the
        // store no longer holds, and a kept phase id would point to a deleted phase.
        m_preferences->remove(prefkeys::lastSyncTimestamp);
        m_preferences->remove(prefkeys::activePhaseId);
    }
    // Also reached for an untied store without signs of a sync. Its rows, such as first-run
    // defaults, then belong to this account.
    m_preferences->set(prefkeys::storeAccountId, account);
    co_return true;
}

QCoro::Task<bool> AuthService::tryRefresh()
{
    if (!m_state.isAuthenticated())
        co_return false;
    // The request can end after the service went with the app's scope (quitting mid-refresh):
    // then nothing of the service may be touched, and its waiters learn of it as a failure.
    QPointer self(this);
    // Callers that find a refresh under way share its outcome: the identity server rotates
    // refresh tokens, so a second request with the same token would end the session.
    if (m_refreshWaiters) {
        Pending<bool> outcome;
        m_refreshWaiters->push_back(outcome);
        const bool renewed = co_await outcome.awaiter();
        // The state is tested again on waking, because the session may have ended between the
        // refresh and this point.
        co_return self &&renewed &&m_state.isAuthenticated();
    }
    // The list is set before the first suspension, so a call made while the request runs joins it.
    // The local copy of the pointer keeps the list alive if the service is destroyed.
    const auto waiters = m_refreshWaiters = std::make_shared<QList<Pending<bool>>>();
    bool renewed = false;
    std::exception_ptr failure;
    try {
        renewed = co_await refreshOnce();
    } catch (...) {
        // The error is held back until the waiters have been answered; thrown at once, it would
        // leave them suspended. They see it as false, and only the caller that started the refresh
        // receives the exception.
        failure = std::current_exception();
    }
    // Cleared before the waiters are answered: one that asks for another refresh then starts a new
    // request and does not append to the list being walked.
    if (self)
        m_refreshWaiters.reset();
    for (Pending<bool> &waiter : *waiters)
        waiter.resolve(renewed && self);
    if (self)
        Q_EMIT refreshFinished(renewed);
    if (failure)
        std::rethrow_exception(failure);
    co_return renewed &&self;
}

QCoro::Task<bool> AuthService::refreshOnce()
{
    QPointer self(this);
    // A sign-out (or another sign-in) while the request is under way ends this session: its
    // answer then neither stores tokens nor changes the state.
    const quint64 session = m_session;
    QUrlQuery form;
    form.addQueryItem(QStringLiteral("grant_type"), QStringLiteral("refresh_token"));
    form.addQueryItem(QStringLiteral("client_id"), m_config.clientId);
    form.addQueryItem(QStringLiteral("refresh_token"), m_state.tokens.refreshToken);
    HttpResponse response;
    try {
        response = co_await m_client->postForm(QStringLiteral("/oauth2/token"), form);
    } catch (const HttpException &failure) {
        // These two statuses mean the refresh token was refused, which ends the session. Other
        // failures, such as a 503 or a lost connection, return false and leave the user signed in,
        // so a later call can try again. The value -1 marks the refusal, as no HTTP answer carries
        // it.
        if (failure.status() == 400 || failure.status() == 401) {
            // Fall through to sign out below (no co_await in a handler).
            response.status = -1;
        } else {
            qCInfo(lcAuthService) << "Token refresh not possible now:" << failure.message();
            co_return false;
        }
    }
    if (!self || m_session != session) {
        qCInfo(lcAuthService) << "Token refresh answered after its session ended; ignored";
        co_return false;
    }
    if (response.status == -1) {
        // The refused tokens are removed before the state changes; left in storage, they would be
        // read again at the next start. The session is compared once more because another sign-in
        // can begin during the removal.
        co_await m_storage->clear();
        if (!self || m_session != session)
            co_return false;
        setState(AuthState::unauthenticated(failureText(FailureCode::sessionExpired)));
        co_return false;
    }
    // An incomplete answer throws here, before anything is written, and reaches the caller through
    // tryRefresh with the state unchanged.
    const AuthTokens tokens = readTokenResponse(response.json());
    co_await m_storage->write(tokens);
    // A sign-out that began during the write removes the tokens after it (its removal is
    // issued later); the state is then left to it.
    if (!self || m_session != session)
        co_return false;
    setState(AuthState::authenticated(tokens));
    co_return true;
}

QCoro::Task<void> AuthService::loginWithPassword(QString email, QString password)
{
    // Leaving the previous state raises the session number, so the answer to a refresh still under
    // way is ignored from here on.
    setState(AuthState::authenticating());
    QUrlQuery form;
    form.addQueryItem(QStringLiteral("grant_type"), QStringLiteral("password"));
    form.addQueryItem(QStringLiteral("client_id"), m_config.clientId);
    form.addQueryItem(QStringLiteral("username"), email);
    form.addQueryItem(QStringLiteral("password"), password);
    form.addQueryItem(QStringLiteral("scope"), QStringLiteral("offline_access"));
    // The handlers only note the text. The single state change for a failure follows after the try
    // block, while the successful, declined and unverified endings return from inside it.
    std::optional<QString> failed;
    try {
        const HttpResponse response = co_await m_client->postForm(QStringLiteral("/oauth2/token"), form);
        const AuthTokens tokens = readTokenResponse(response.json());
        if (!emailVerified(tokens)) {
            // The credentials travel in the state so that retryAfterVerification can repeat this
            // sign-in. The tokens are dropped: they are not stored, and the local store is not
            // tied to the account.
            setState(AuthState::awaitingEmailVerification(email, password));
            co_return;
        }
        QPointer self(this);
        // The store is tied before the tokens are written, so declining the account switch leaves
        // no tokens of this account in storage.
        QCoro::Task<bool> claiming = claimStoreFor(tokens, false);
        const bool claimed = co_await std::move(claiming);
        if (!self)
            co_return;
        if (!claimed) {
            // Declining was the user's choice, so the state carries no error message.
            setState(AuthState::unauthenticated());
            co_return;
        }
        co_await m_storage->write(tokens);
        if (!self)
            co_return;
        setState(AuthState::authenticated(tokens));
        co_return;
    } catch (const HttpException &failure) {
        failed = failureMessage(failure, failureText(FailureCode::signInFailed));
    } catch (const std::exception &error) {
        failed = failureText(FailureCode::unexpected, errorText(error));
    }
    setState(AuthState::unauthenticated(failed));
}

QCoro::Task<std::optional<QString>> AuthService::registerWithPassword(QString email, QString password)
{
    setState(AuthState::authenticating());
    QString message;
    try {
        HttpRequest request = m_client->request("POST", QStringLiteral("/api/auth/register"));
        // Registration goes to the app's backend, so the request's base address is replaced; the
        // token requests keep the client's own.
        request.baseUrl = QUrl(m_config.backendUrl);
        request.setHeader("Content-Type", "application/json");
        QJsonObject body;
        body.insert(QStringLiteral("email"), email);
        body.insert(QStringLiteral("password"), password);
        request.body = QJsonDocument(body).toJson(QJsonDocument::Compact);
        co_await m_client->send(std::move(request));
        // Registering yields no tokens. The new account waits for its verification with its
        // credentials held in the state, ready for the first sign-in.
        setState(AuthState::awaitingEmailVerification(email, password));
        co_return std::nullopt;
    } catch (const HttpException &failure) {
        const QJsonObject answer = bodyObject(failure);
        // The backend's keys are looked up first, "detail" before "message"; failureMessage then
        // covers the "error" keys, a lost connection and the fallback. A body with both "detail"
        // and "error" shows the detail.
        if (answer.value(QStringLiteral("detail")).isString())
            message = answer.value(QStringLiteral("detail")).toString();
        else if (answer.value(QStringLiteral("message")).isString())
            message = answer.value(QStringLiteral("message")).toString();
        else
            message = failureMessage(failure, failureText(FailureCode::registrationFailed));
    } catch (const std::exception &error) {
        message = failureText(FailureCode::unexpected, errorText(error));
    }
    setState(AuthState::unauthenticated(message));
    co_return message;
}

QCoro::Task<void> AuthService::retryAfterVerification()
{
    if (m_state.kind != AuthState::Kind::AwaitingEmailVerification)
        co_return;
    // Copied out first, because loginWithPassword begins by replacing the state that holds them.
    const QString email = m_state.email;
    const QString password = m_state.password;
    co_await loginWithPassword(email, password);
}

void AuthService::cancelWaitingForVerification()
{
    // The new state replaces the waiting one, so the email and password held for the retry go with
    // it.
    setState(AuthState::unauthenticated());
}

QUrl AuthService::authorizeUrl(const QString &state, const QString &codeChallenge) const
{
    QUrl url(m_config.baseUrl + QStringLiteral("/oauth2/authorize"));
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("client_id"), m_config.clientId);
    query.addQueryItem(QStringLiteral("response_type"), QStringLiteral("code"));
    query.addQueryItem(QStringLiteral("scope"), QStringLiteral("openid offline_access profile email"));
    query.addQueryItem(QStringLiteral("redirect_uri"), m_config.loopbackRedirectUri());
    query.addQueryItem(QStringLiteral("state"), state);
    query.addQueryItem(QStringLiteral("code_challenge"), codeChallenge);
    query.addQueryItem(QStringLiteral("code_challenge_method"), QStringLiteral("S256"));
    // Encode every reserved character (":" and "/" of the redirect address too), as a form would.
    QString encoded;
    // The pairs are read back fully decoded so that each character is encoded exactly once: the
    // space in "openid offline_access" becomes %20 and a ":" becomes %3A.
    for (const auto &[key, value] : query.queryItems(QUrl::FullyDecoded)) {
        if (!encoded.isEmpty())
            encoded += QLatin1Char('&');
        encoded += QString::fromLatin1(QUrl::toPercentEncoding(key)) + QLatin1Char('=')
                   + QString::fromLatin1(QUrl::toPercentEncoding(value));
    }
    // The text is already encoded, and strict mode takes its percent sequences as they are.
    url.setQuery(encoded, QUrl::StrictMode);
    return url;
}

QCoro::Task<void> AuthService::loginWithGoogle()
{
    QPointer self(this);
    setState(AuthState::authenticating());
    // The verifier stays in this coroutine until the code is exchanged, and the browser only
    // receives the challenge derived from it. A code picked up on its way back is therefore
    // useless without the verifier. The state value ties the redirect to this attempt.
    const QString verifier = pkce::makeCodeVerifier();
    const QString challenge = pkce::codeChallenge(verifier);
    const QString state = pkce::makeState();
    const QString redirectUri = m_config.loopbackRedirectUri();

    auto listener = std::make_unique<LoopbackCallbackListener>(quint16(m_config.loopbackPort),
                                                               m_language ? m_language() : AppLocalizations());
    std::optional<QString> failed;
    std::optional<AuthState> outcome;
    try {
        // The port is opened before the browser, because a user who is already signed in there can
        // be redirected at once.
        if (!listener->listen())
            throw std::runtime_error(listener->errorString().toStdString());
        if (!m_browser || !m_browser->openUrl(authorizeUrl(state, challenge)))
            throw Exception(failureText(FailureCode::browserNotOpened));
        // The redirect may have been received already, in which case its signal has passed and
        // waiting for it would last until the timeout.
        if (!listener->callback()) {
            const auto arrived =
                co_await qCoro(listener.get(), &LoopbackCallbackListener::callbackReceived, m_callbackTimeout);
            if (!self)
                co_return;
            // The recorded callback is tested besides the signal, so a redirect that came in just
            // as the wait ran out still counts.
            if (!arrived && !listener->callback())
                throw TimeoutException(failureText(FailureCode::callbackTimedOut));
        }
        const OAuthCallback callback = *listener->callback();
        // An error answer is reported first, even if its state value differs. The state is
        // compared before the code is used, so a redirect from another attempt is not exchanged.
        if (callback.error)
            throw Exception(failureText(FailureCode::oauthError, *callback.error));
        if (callback.state != state)
            throw Exception(failureText(FailureCode::callbackStateMismatch));
        if (!callback.code)
            throw Exception(failureText(FailureCode::callbackWithoutCode));

        QUrlQuery form;
        form.addQueryItem(QStringLiteral("grant_type"), QStringLiteral("authorization_code"));
        form.addQueryItem(QStringLiteral("client_id"), m_config.clientId);
        form.addQueryItem(QStringLiteral("code"), *callback.code);
        form.addQueryItem(QStringLiteral("code_verifier"), verifier);
        // The authorization-code flow requires the same redirect address here as in the authorize
        // request; both come from the configuration.
        form.addQueryItem(QStringLiteral("redirect_uri"), redirectUri);
        const HttpResponse response = co_await m_client->postForm(QStringLiteral("/oauth2/token"), form);
        if (!self)
            co_return;
        const AuthTokens tokens = readTokenResponse(response.json());
        if (!emailVerified(tokens)) {
            const QJsonValue email = decodeJwtPayloadUnsafe(tokens.accessToken).value(QStringLiteral("email"));
            // No password is known after a browser sign-in, so that part of the waiting state is
            // empty. The email comes from the token and may be empty too.
            outcome = AuthState::awaitingEmailVerification(email.isString() ? email.toString() : QString(), QString());
        } else {
            QCoro::Task<bool> claiming = claimStoreFor(tokens, false);
            const bool claimed = co_await std::move(claiming);
            if (!self)
                co_return;
            if (claimed) {
                co_await m_storage->write(tokens);
                if (!self)
                    co_return;
                outcome = AuthState::authenticated(tokens);
            } else {
                // The outcome is only noted here and applied below, once the listener is closed,
                // so observers of the state find the port released.
                outcome = AuthState::unauthenticated();
            }
        }
    } catch (const HttpException &failure) {
        failed = failureMessage(failure, failureText(FailureCode::googleSignInFailed));
    } catch (const Exception &error) {
        failed = failureText(FailureCode::googleSignInFailed, error.toDisplayString());
    } catch (const std::exception &error) {
        // The listener's failure reads as the platform's own description.
        failed = failureText(FailureCode::googleSignInFailed, QString::fromStdString(error.what()));
    }
    listener->close();
    // Later: the listener may be the sender of the signal this coroutine resumed from.
    listener.release()->deleteLater();
    if (!self)
        co_return;
    if (failed) {
        qCInfo(lcAuthService).noquote() << "Browser sign-in failed:" << *failed;
        // A failure takes precedence over a noted outcome and shows its text on the sign-in view.
        setState(AuthState::unauthenticated(failed));
    } else if (outcome) {
        setState(*outcome);
    }
}

QCoro::Task<void> AuthService::logout()
{
    QPointer self(this);
    // The session ends now: a refresh answer or a sync run still under way writes nothing any
    // more (the wipe starts a new store generation before it is queued).
    ++m_session;
    co_await m_database->wipeAllUserData();
    if (!self)
        co_return;
    if (m_preferences) {
        m_preferences->remove(prefkeys::lastSyncTimestamp);
        m_preferences->remove(prefkeys::activePhaseId);
        // With the owner and the sync position forgotten and the rows wiped, the next account to
        // sign in finds an untied, empty store and is not asked about lost changes.
        m_preferences->remove(prefkeys::storeAccountId);
    }
    co_await m_storage->clear();
    if (!self)
        co_return;
    // Set last, so observers hear of the sign-out only after the store and the tokens are gone.
    setState(AuthState::unauthenticated());
}

} // namespace liftora
