#pragma once

#include "http_message.h"
#include "jwt.h"
#include "options.h"
#include "store.h"

#include <map>

namespace liftora::devserver {

// The identity server: the token endpoint (password, authorization-code with PKCE S256, and
// refresh grants) and the authorize endpoint with its plain login page.
class IdentityService {
public:
    IdentityService(Store &store, const AccessTokens &tokens, const Options &options)
        : _store(store), _tokens(tokens), _options(options)
    {}

    HttpResponse handle(const HttpRequest &request);

    static constexpr qint64 kRefreshLifetimeMs = 30LL * 24 * 3600 * 1000;

private:
    struct Code {
        QString userId;
        QString clientId;
        QString redirectUri;
        QString challenge;
        QString scope;
        qint64 expiresAt = 0;
        bool used = false;
        QString family; // the refresh-token family it gave, to revoke on reuse
    };
    struct AuthorizeRequest {
        QString clientId;
        QString responseType;
        QString redirectUri;
        QString scope;
        QString state;
        QString challenge;
        QString challengeMethod;
    };

    HttpResponse token(const HttpRequest &request);
    HttpResponse passwordGrant(const FormFields &form);
    HttpResponse codeGrant(const FormFields &form);
    HttpResponse refreshGrant(const FormFields &form);
    HttpResponse tokenAnswer(const User &user, const QString &scope, const QString &family);

    HttpResponse authorize(const HttpRequest &request);
    // Nothing when the request is fine; else the answer: an error page when the client or the
    // redirect address is wrong (never redirect there), a redirect with "error" otherwise.
    std::optional<HttpResponse> checkAuthorize(const AuthorizeRequest &request) const;
    HttpResponse loginPage(int status, const AuthorizeRequest &request, const QString &email,
                           const QString &problem) const;
    std::optional<User> checkPassword(const QString &email, const QString &password);
    void forgetOldCodes();

    Store &_store;
    const AccessTokens &_tokens;
    const Options &_options;
    std::map<QString, Code> _codes; // by digest
};

// A redirect address the app's loopback listener could own: http on localhost, 127.0.0.1 or
// [::1], any port and path, no user info and no fragment.
bool isLoopbackRedirect(const QString &uri);

} // namespace liftora::devserver
