#pragma once

#include <nlohmann/json.hpp>

#include <QByteArray>
#include <QString>

#include <optional>

namespace liftora::devserver {

using Json = nlohmann::ordered_json;

// HS256 tokens. The key is made at the first start from the secure random source and kept in
// the data folder, readable by the owner only; it is never part of the program.
class JwtSigner {
public:
    // Reads the key file, or creates it (mode 0600) when it does not exist. A key file that
    // others may read is narrowed to the owner first. Throws with a message on failure.
    static JwtSigner loadOrCreate(const QString &keyFile);

    QByteArray sign(const Json &claims) const;

    // The payload of a token whose header names HS256 and whose signature matches; nothing
    // otherwise. Expiry and audience are the caller's to check.
    std::optional<Json> verify(const QByteArray &token) const;

private:
    explicit JwtSigner(QByteArray key) : _key(std::move(key)) {}
    QByteArray _key;
};

} // namespace liftora::devserver

namespace liftora::devserver {

struct User;

// The identity server's access tokens, as the backend checks them.
class AccessTokens {
public:
    AccessTokens(const JwtSigner &signer, QString clientId, int lifetimeSeconds)
        : _signer(signer), _clientId(std::move(clientId)), _lifetime(lifetimeSeconds)
    {}

    int lifetimeSeconds() const { return _lifetime; }
    // Claims "iss", "aud", "sub", "email", "email_verified", "iat", "exp", "jti".
    QByteArray issue(const User &user) const;

    // The subject of a token that is signed by us, meant for our client and not expired;
    // otherwise nothing, with the reason in `why`.
    std::optional<QString> subject(const QByteArray &token, QString *why) const;

    static constexpr const char *kIssuer = "liftora-devserver";

private:
    const JwtSigner &_signer;
    QString _clientId;
    int _lifetime;
};

} // namespace liftora::devserver
