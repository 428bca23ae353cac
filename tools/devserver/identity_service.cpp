/*
 * Signs users in and hands out tokens, with the path choosing between two endpoints. The authorize
 * endpoint validates the app's request, shows a login form, and on success stores a one-time code
 * in `_codes` and sends it to the app's redirect address. The token endpoint trades a password,
 * such a code or a refresh token for an access token, and the three grants meet in tokenAnswer.
 * Codes and refresh tokens are kept under their digests. A family id ties together the refresh
 * tokens descended from one sign-in, so that reuse of a code or token can end them all.
 */
#include "identity_service.h"

#include "crypto.h"
#include "html.h"

#include <QRegularExpression>
#include <QUrl>

namespace liftora::devserver {

namespace {

// Returned by value, so a caller can chain further headers such as "Allow" onto it.
HttpResponse oauthError(int status, const char *error, const QString &description)
{
    return HttpResponse::json(status, {{"error", error}, {"error_description", toStd(description)}})
        .withHeader("Cache-Control", "no-store")
        .withHeader("Pragma", "no-cache");
}

// RFC 7636: 43 to 128 unreserved characters, for verifiers and challenges alike.
bool isPkceText(const QString &text)
{
    // The lower bound fits S256: a SHA-256 digest has 32 bytes, which take 43 characters in
    // base64url without padding.
    static const QRegularExpression re(QStringLiteral("^[A-Za-z0-9._~-]{43,128}$"));
    return re.match(text).hasMatch();
}

bool hasScope(const QString &scopes, const QString &scope)
{
    // Compares whole words, so a scope that merely contains the wanted name, such as
    // "offline_access2", does not count.
    return scopes.split(u' ', Qt::SkipEmptyParts).contains(scope);
}

QUrl withQuery(const QString &uri, const QList<QPair<QString, QString>> &items)
{
    QUrl url(uri, QUrl::StrictMode);
    QString query = url.query(QUrl::FullyEncoded);
    for (const auto &[key, value] : items) {
        if (!query.isEmpty())
            query += u'&';
        // Every reserved character encoded, "+" too: receivers decode queries as forms.
        query += key + u'=' + QString::fromLatin1(QUrl::toPercentEncoding(value));
    }
    url.setQuery(query, QUrl::TolerantMode);
    return url;
}

// For requests whose client or redirect address cannot be relied on: the browser shows this page
// instead of being redirected. `problem` is plain text and is escaped here, so callers must not
// escape it first.
HttpResponse errorPage(const QString &problem)
{
    return HttpResponse::html(400,
                              html::page(QStringLiteral("Sign-in request refused"),
                                         QStringLiteral("<h1>Sign-in request refused</h1>\n<p class=\"error\">%1</p>"
                                                        "\n<p class=\"note\">The app sent an authorize request "
                                                        "this server does not accept; nothing was sent back "
                                                        "to it.</p>")
                                             .arg(html::escape(problem))));
}

} // namespace

bool isLoopbackRedirect(const QString &uri)
{
    const QUrl url(uri, QUrl::StrictMode);
    if (!url.isValid() || url.scheme() != u"http" || !url.userInfo().isEmpty() || url.hasFragment())
        return false;
    const QString host = url.host();
    return host == u"localhost" || host == u"127.0.0.1" || host == u"::1";
}

HttpResponse IdentityService::handle(const HttpRequest &request)
{
    if (request.path == u"/oauth2/token")
        return token(request);
    if (request.path == u"/oauth2/authorize")
        return authorize(request);
    return oauthError(404, "not_found", QStringLiteral("There is no endpoint at this path."));
}

// ---- token endpoint --------------------------------------------------------------------

HttpResponse IdentityService::token(const HttpRequest &request)
{
    if (request.method != "POST")
        return oauthError(405, "invalid_request", QStringLiteral("Use POST.")).withHeader("Allow", "POST");
    if (request.mediaType() != "application/x-www-form-urlencoded")
        return oauthError(400, "invalid_request",
                          QStringLiteral("The body must be form-encoded "
                                         "(application/x-www-form-urlencoded)."));
    // Repeats are refused before any field is read. parseForm keeps the first value, and another
    // reader of the same body might have taken the last.
    const FormFields form = parseForm(request.body);
    if (!form.duplicates.isEmpty())
        return oauthError(400, "invalid_request",
                          QStringLiteral("The parameter %1 is repeated.").arg(form.duplicates.first()));
    const QString clientId = form.value(QStringLiteral("client_id"));
    if (clientId.isEmpty())
        return oauthError(401, "invalid_client", QStringLiteral("client_id is missing."));
    // Checked once here for all the grants, so the methods below can rely on a known client id in
    // the form.
    if (clientId != _options.clientId)
        return oauthError(401, "invalid_client", QStringLiteral("The client_id is unknown."));

    const QString grant = form.value(QStringLiteral("grant_type"));
    if (grant.isEmpty())
        return oauthError(400, "invalid_request", QStringLiteral("grant_type is missing."));
    if (grant == u"password")
        return passwordGrant(form);
    if (grant == u"authorization_code")
        return codeGrant(form);
    if (grant == u"refresh_token")
        return refreshGrant(form);
    return oauthError(400, "unsupported_grant_type", QStringLiteral("The grant type is not supported."));
}

// Shared by the password grant and the login form. Gives nothing both for an unknown address and
// for a wrong password, and the callers word the two alike.
std::optional<User> IdentityService::checkPassword(const QString &email, const QString &password)
{
    const auto user = _store.userByEmail(email);
    if (!user) {
        // As slow as a real check, so the answer's timing does not tell which addresses exist.
        static const QString unknown =
            crypto::hashPassword(QStringLiteral("no account has this"), _options.passwordIterations);
        // The result is dropped on purpose: the call is here for the time it takes.
        crypto::verifyPassword(password, unknown);
        return std::nullopt;
    }
    if (!crypto::verifyPassword(password, user->passwordHash))
        return std::nullopt;
    return user;
}

HttpResponse IdentityService::passwordGrant(const FormFields &form)
{
    const QString email = form.value(QStringLiteral("username"));
    const QString password = form.value(QStringLiteral("password"));
    // Trimming serves this test alone: an address of blanks is refused, while the lookup gets the
    // address as it was sent. A password of blanks is passed on to the check.
    if (email.trimmed().isEmpty() || password.isEmpty())
        return oauthError(400, "invalid_request", QStringLiteral("username and password are required."));
    const auto user = checkPassword(email, password);
    if (!user)
        return oauthError(400, "invalid_grant", QStringLiteral("The e-mail address or the password is wrong."));
    // A fresh family for each password sign-in, so revoking one after a token is reused does not
    // name the others. The scope is the one the client asked for.
    return tokenAnswer(*user, form.value(QStringLiteral("scope")), QString::fromLatin1(crypto::randomToken(16)));
}

HttpResponse IdentityService::codeGrant(const FormFields &form)
{
    const QString code = form.value(QStringLiteral("code"));
    const QString verifier = form.value(QStringLiteral("code_verifier"));
    const QString redirectUri = form.value(QStringLiteral("redirect_uri"));
    // Comes before the lookup, so an incomplete request does not use up the code.
    if (code.isEmpty() || verifier.isEmpty() || redirectUri.isEmpty())
        return oauthError(400, "invalid_request", QStringLiteral("code, code_verifier and redirect_uri are required."));
    forgetOldCodes();
    const auto found = _codes.find(crypto::tokenDigest(code.toUtf8()));
    if (found == _codes.end())
        return oauthError(400, "invalid_grant", QStringLiteral("The authorization code is unknown or expired."));
    // A reference, because `used` and `family` must be changed in the map itself. It stays valid
    // through tokenAnswer, which does not touch `_codes`; erasing this entry before the return
    // would leave it dangling.
    Code &entry = found->second;
    if (entry.used) {
        // A second use means the code leaked: what the first use gave ends too.
        if (!entry.family.isEmpty())
            _store.revokeFamily(entry.family);
        return oauthError(400, "invalid_grant", QStringLiteral("The authorization code was used already."));
    }
    entry.used = true; // one attempt per code, whatever its outcome
    // Needed although old codes were just cleared, since forgetOldCodes leaves expired ones in the
    // map for a while. The code is refused from the millisecond `expiresAt` on.
    if (nowMs() >= entry.expiresAt)
        return oauthError(400, "invalid_grant", QStringLiteral("The authorization code is unknown or expired."));
    if (entry.clientId != form.value(QStringLiteral("client_id")))
        return oauthError(400, "invalid_grant", QStringLiteral("The code was given to another client."));
    if (entry.redirectUri != redirectUri)
        return oauthError(400, "invalid_grant", QStringLiteral("redirect_uri differs from the authorize request's."));
    // PKCE: the authorize request carried the hash and this request brings the text behind it, so
    // a code alone is not enough to get tokens.
    const QByteArray challenge = crypto::base64Url(crypto::sha256(verifier.toUtf8()));
    if (!isPkceText(verifier) || !crypto::constantTimeEquals(challenge, entry.challenge.toUtf8()))
        return oauthError(400, "invalid_grant", QStringLiteral("The code verifier does not match the code challenge."));
    const auto user = _store.userById(entry.userId);
    if (!user)
        return oauthError(400, "invalid_grant", QStringLiteral("The account of this code no longer exists."));
    // Stored in the entry before the tokens are made, so that a second use of the code finds the
    // family to revoke.
    entry.family = QString::fromLatin1(crypto::randomToken(16));
    return tokenAnswer(*user, entry.scope, entry.family);
}

HttpResponse IdentityService::refreshGrant(const FormFields &form)
{
    const QString refresh = form.value(QStringLiteral("refresh_token"));
    if (refresh.isEmpty())
        return oauthError(400, "invalid_request", QStringLiteral("refresh_token is required."));
    // The store knows tokens by digest, so the received one is hashed the same way as in
    // tokenAnswer.
    const QString digest = crypto::tokenDigest(refresh.toUtf8());
    const auto stored = _store.refreshToken(digest);
    if (!stored)
        return oauthError(400, "invalid_grant", QStringLiteral("The refresh token is unknown, expired or revoked."));
    // The token is marked as used before the expiry, client and account checks, so an attempt that
    // fails one of those spends it too. A false result from marking is handled like reuse: the
    // family is revoked and no new token is given.
    if (stored->used || !_store.markRefreshTokenUsed(digest)) {
        // Refresh tokens rotate: an old one coming back means it leaked, so the sign-in it
        // belongs to ends.
        _store.revokeFamily(stored->family);
        return oauthError(400, "invalid_grant", QStringLiteral("The refresh token was used already; sign in again."));
    }
    if (nowMs() >= stored->expiresAt)
        return oauthError(400, "invalid_grant", QStringLiteral("The refresh token is unknown, expired or revoked."));
    if (stored->clientId != form.value(QStringLiteral("client_id")))
        return oauthError(400, "invalid_grant", QStringLiteral("The refresh token was given to another client."));
    const auto user = _store.userById(stored->userId);
    if (!user)
        return oauthError(400, "invalid_grant", QStringLiteral("The account of this token no longer exists."));
    // The new token inherits scope and family, and a scope in the request is not read, so
    // refreshing cannot widen access. The family must carry over, or a reused token would end just
    // part of the chain.
    return tokenAnswer(*user, stored->scope, stored->family);
}

// The last step of each grant; callers must have verified the user and the scope's origin first.
// `family` matters only when a refresh token is made, since an access token does not carry it.
HttpResponse IdentityService::tokenAnswer(const User &user, const QString &scope, const QString &family)
{
    Json body = {{"access_token", _tokens.issue(user).toStdString()},
                 {"token_type", "Bearer"},
                 {"expires_in", _tokens.lifetimeSeconds()}};
    // As OAuth has it: a refresh token only for "offline_access".
    if (hasScope(scope, QStringLiteral("offline_access"))) {
        const QByteArray refresh = crypto::randomToken();
        RefreshToken stored;
        stored.userId = user.id;
        stored.clientId = _options.clientId;
        stored.family = family;
        stored.scope = scope;
        // Counted from now, so each rotation starts a new period: 30 * 24 * 3600 * 1000 =
        // 2,592,000,000 ms, too large for a 32-bit int.
        stored.expiresAt = nowMs() + kRefreshLifetimeMs;
        // The digest goes to the store and the token itself goes only into the answer, so the
        // client holds the one usable copy.
        _store.addRefreshToken(crypto::tokenDigest(refresh), stored);
        body["refresh_token"] = refresh.toStdString();
    }
    body["scope"] = toStd(scope);
    body["userId"] = toStd(user.id);
    return HttpResponse::json(200, body).withHeader("Cache-Control", "no-store").withHeader("Pragma", "no-cache");
}

void IdentityService::forgetOldCodes()
{
    // Used codes are kept a while after they expire, so that a late second use is recognised.
    constexpr qint64 kKeepMs = 10 * 60 * 1000;
    const qint64 now = nowMs();
    // Runs when a code is redeemed or issued, not on a timer. A code with `expiresAt` 1,000,000
    // goes once the clock is past 1,600,000, whether it was used or not.
    std::erase_if(_codes, [&](const auto &entry) { return entry.second.expiresAt + kKeepMs < now; });
}

// ---- authorize endpoint ----------------------------------------------------------------

std::optional<HttpResponse> IdentityService::checkAuthorize(const AuthorizeRequest &request) const
{
    // The order matters: `refuse` below redirects to the request's own address, so the client and
    // that address must pass first.
    if (request.clientId != _options.clientId)
        return errorPage(QStringLiteral("The client_id is missing or unknown."));
    if (!isLoopbackRedirect(request.redirectUri))
        return errorPage(QStringLiteral("The redirect_uri must be an http address on the "
                                        "loopback interface (localhost, 127.0.0.1 or [::1])."));
    auto refuse = [&](const char *error, const QString &description) {
        QList<QPair<QString, QString>> items = {{QStringLiteral("error"), QString::fromLatin1(error)},
                                                {QStringLiteral("error_description"), description}};
        // The state goes back unchanged so that the app can match the answer to its request; it is
        // left out when none was sent.
        if (!request.state.isEmpty())
            items.append({QStringLiteral("state"), request.state});
        return HttpResponse::redirect(withQuery(request.redirectUri, items));
    };
    if (request.responseType != u"code")
        return refuse("unsupported_response_type", QStringLiteral("response_type must be code."));
    if (!isPkceText(request.challenge))
        return refuse("invalid_request", QStringLiteral("code_challenge is required (PKCE, 43 to 128 characters)."));
    // An absent method is refused too. RFC 7636 reads absence as "plain", which this server does
    // not support.
    if (request.challengeMethod != u"S256")
        return refuse("invalid_request", QStringLiteral("code_challenge_method must be S256."));
    return std::nullopt;
}

HttpResponse IdentityService::authorize(const HttpRequest &request)
{
    const bool submitted = request.method == "POST";
    if (!submitted && request.method != "GET")
        return oauthError(405, "invalid_request", QStringLiteral("Use GET (or POST the form)."))
            .withHeader("Allow", "GET, POST");
    if (submitted && request.mediaType() != "application/x-www-form-urlencoded")
        return errorPage(QStringLiteral("The sign-in form must be sent as a web form."));

    const FormFields form = submitted ? parseForm(request.body) : FormFields{};
    // Reads from one source only: the form for a POST, the query for a GET. Query items on a POST
    // are ignored.
    auto param = [&](const char *key) {
        const QString name = QString::fromLatin1(key);
        return submitted ? form.value(name) : request.queryValue(name);
    };
    AuthorizeRequest authorize;
    authorize.clientId = param("client_id");
    authorize.responseType = param("response_type");
    authorize.redirectUri = param("redirect_uri");
    authorize.scope = param("scope");
    authorize.state = param("state");
    authorize.challenge = param("code_challenge");
    authorize.challengeMethod = param("code_challenge_method");
    // Runs on the POST as well, because the hidden fields come back from the browser and may
    // differ from what the GET was checked with.
    if (auto refusal = checkAuthorize(authorize))
        return *refusal;
    if (!submitted)
        return loginPage(200, authorize, {}, {});

    QList<QPair<QString, QString>> items;
    // Tested before the credentials, so cancelling needs neither address nor password. Any other
    // action, or none, counts as a sign-in.
    if (form.value(QStringLiteral("action")) == u"cancel") {
        items = {{QStringLiteral("error"), QStringLiteral("access_denied")},
                 {QStringLiteral("error_description"), QStringLiteral("The user cancelled the sign-in.")}};
    } else {
        const QString email = form.value(QStringLiteral("email"));
        const auto user = checkPassword(email, form.value(QStringLiteral("password")));
        if (!user)
            return loginPage(401, authorize, email, QStringLiteral("The e-mail address or the password is wrong."));
        const QByteArray code = crypto::randomToken();
        Code entry;
        entry.userId = user->id;
        entry.clientId = authorize.clientId;
        entry.redirectUri = authorize.redirectUri;
        entry.challenge = authorize.challenge;
        entry.scope = authorize.scope;
        // The lifetime is in seconds and the clock in milliseconds: 60 becomes 60,000. Widening
        // comes first, so the product is computed in 64 bits.
        entry.expiresAt = nowMs() + qint64(_options.codeLifetime) * 1000;
        forgetOldCodes();
        _codes.emplace(crypto::tokenDigest(code), entry);
        items = {{QStringLiteral("code"), QString::fromLatin1(code)}};
    }
    if (!authorize.state.isEmpty())
        items.append({QStringLiteral("state"), authorize.state});
    return HttpResponse::redirect(withQuery(authorize.redirectUri, items));
}

HttpResponse IdentityService::loginPage(int status, const AuthorizeRequest &request, const QString &email,
                                        const QString &problem) const
{
    // The server keeps nothing between showing the form and receiving it, so the request travels
    // in hidden fields. Their names must match those that authorize reads. Both arguments go into
    // one arg() call, so a "%1" or "%2" inside a value is not taken for a placeholder.
    auto hidden = [](const char *name, const QString &value) {
        return QStringLiteral("<input type=\"hidden\" name=\"%1\" value=\"%2\">\n")
            .arg(QString::fromLatin1(name), html::escape(value));
    };
    QString body = QStringLiteral("<h1>Sign in to Liftora</h1>\n<p class=\"note\">Local "
                                  "development identity server. Use an account registered "
                                  "through the app, or the demo account.</p>\n");
    if (!problem.isEmpty())
        body += QStringLiteral("<p class=\"error\">%1</p>\n").arg(html::escape(problem));
    body += QStringLiteral("<form method=\"post\" action=\"/oauth2/authorize\">\n");
    body += hidden("client_id", request.clientId);
    body += hidden("response_type", request.responseType);
    body += hidden("redirect_uri", request.redirectUri);
    body += hidden("scope", request.scope);
    body += hidden("state", request.state);
    body += hidden("code_challenge", request.challenge);
    body += hidden("code_challenge_method", request.challengeMethod);
    // arg() here works on this literal alone, before it is appended, so a "%1" in the fields
    // already in `body` stays untouched. The login button comes first because browsers use the
    // first submit button for the Enter key; "formnovalidate" lets Cancel work with empty required
    // fields.
    body += QStringLiteral("<label for=\"email\">E-mail</label>\n"
                           "<input type=\"email\" id=\"email\" name=\"email\" value=\"%1\" "
                           "autocomplete=\"username\" required autofocus>\n"
                           "<label for=\"password\">Password</label>\n"
                           "<input type=\"password\" id=\"password\" name=\"password\" "
                           "autocomplete=\"current-password\" required>\n"
                           "<button type=\"submit\" name=\"action\" value=\"login\">Sign in</button>\n"
                           "<button type=\"submit\" name=\"action\" value=\"cancel\" formnovalidate>"
                           "Cancel</button>\n</form>")
                .arg(html::escape(email));
    return HttpResponse::html(status, html::page(QStringLiteral("Sign in to Liftora"), body));
}

} // namespace liftora::devserver
