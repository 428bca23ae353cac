#pragma once

#include "http_message.h"
#include "jwt.h"
#include "options.h"
#include "outbox_service.h"
#include "store.h"

namespace liftora::devserver {

// The backend REST service: sync push and pull, the profile, account deletion, registration
// and the two mail requests. Failures answer {"detail": text}.
class BackendService {
public:
    BackendService(Store &store, const AccessTokens &tokens, OutboxService &outbox, const Options &options)
        : _store(store), _tokens(tokens), _outbox(outbox), _options(options)
    {}

    HttpResponse handle(const HttpRequest &request);

    // The profile object of the profile screen.
    static Json profileJson(const User &user);

private:
    // The signed-in user of the request, or the 401 answer in `refusal`.
    std::optional<User> signedIn(const HttpRequest &request, HttpResponse *refusal);

    HttpResponse push(const User &user, const HttpRequest &request);
    HttpResponse pull(const User &user, const HttpRequest &request);
    HttpResponse updateProfile(const User &user, const HttpRequest &request);
    HttpResponse registerAccount(const HttpRequest &request);
    HttpResponse resendVerification(const HttpRequest &request);
    HttpResponse forgotPassword(const HttpRequest &request);

    Store &_store;
    const AccessTokens &_tokens;
    OutboxService &_outbox;
    const Options &_options;
};

// Whether text looks like an e-mail address: one "@" with something on both sides, no
// blanks or control characters, at most 254 characters.
bool isPlausibleEmail(const QString &email);

} // namespace liftora::devserver
