#pragma once

#include "http_message.h"
#include "options.h"
#include "store.h"

namespace liftora::devserver {

// The mail side: the backend "sends" mails into the store, and this listener shows them (the
// page the app's verification view points at), confirms addresses through the verification
// links and sets new passwords through the reset links.
class OutboxService {
public:
    OutboxService(Store &store, const Options &options) : _store(store), _options(options) {}

    // The outbox's own origin, for the links in the mails; known once it listens.
    void setOrigin(const QString &origin) { _origin = origin; }

    void sendVerification(const User &user);
    void sendPasswordReset(const User &user);

    HttpResponse handle(const HttpRequest &request);

    static constexpr qint64 kVerificationLifetimeMs = 24LL * 3600 * 1000;
    static constexpr qint64 kResetLifetimeMs = 3600LL * 1000;

private:
    HttpResponse listPage();
    HttpResponse mailPage(const QString &idText);
    HttpResponse mailsJson(const HttpRequest &request);
    HttpResponse verify(const HttpRequest &request);
    HttpResponse resetForm(const HttpRequest &request);
    HttpResponse resetSubmit(const HttpRequest &request);
    QString mintLink(const QString &userId, const QString &purpose, const QString &path, qint64 lifetimeMs);

    Store &_store;
    const Options &_options;
    QString _origin;
};

// The rule for new passwords, shared by registration and reset. Empty when it is fine.
QString passwordProblem(const QString &password);

} // namespace liftora::devserver
