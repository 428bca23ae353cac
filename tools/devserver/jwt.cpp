/*
 * Makes and checks the signed access tokens, in two layers. JwtSigner loads its secret key from a
 * file, or creates it on first use, and signs and verifies compact HS256 tokens whatever their
 * claims say. AccessTokens builds on it: `issue` fills in the claims for a user, and `subject`
 * verifies a token, judges its claims and gives back the user id. Key file trouble throws, while a
 * bad token yields an empty result.
 */
#include "jwt.h"

#include "crypto.h"

#include "core/common/json_depth.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <stdexcept>

namespace liftora::devserver {

namespace {
// The length of a new key and the least accepted from a file; a longer key is used whole.
constexpr int kKeyBytes = 32;
constexpr auto kOwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
constexpr auto kOthers = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup
                         | QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;

std::runtime_error keyError(const QString &what)
{
    return std::runtime_error(what.toStdString());
}

std::optional<Json> decodeJsonPart(const QByteArray &part)
{
    QByteArray raw;
    if (!crypto::fromBase64Url(part, &raw)
        || jsonNestsDeeperThan(std::string_view(raw.constData(), std::size_t(raw.size()))))
        return std::nullopt;
    Json value = Json::parse(raw.constBegin(), raw.constEnd(), nullptr, false);
    // Covers text that is not JSON as well, since a discarded value is no object. Callers rely on
    // getting an object: value() throws on other types.
    if (!value.is_object())
        return std::nullopt;
    return value;
}

QByteArray encodeJsonPart(const Json &value)
{
    const std::string text = value.dump(-1, ' ', false, Json::error_handler_t::replace);
    return crypto::base64Url(QByteArray::fromStdString(text));
}
} // namespace

// Throws rather than replacing a key it cannot use, because a new key would make every token
// signed with the old one invalid.
JwtSigner JwtSigner::loadOrCreate(const QString &keyFile)
{
    QFile existing(keyFile);
    if (existing.exists()) {
        // Done before the key is read, and a failure stops the load, so a key that others can
        // still access is not used.
        if (existing.permissions() & kOthers) {
            qWarning("devserver: the signing key %s was readable by others; narrowing it to the "
                     "owner",
                     qPrintable(keyFile));
            if (!existing.setPermissions(kOwnerOnly))
                throw keyError(QStringLiteral("cannot narrow the permissions of %1").arg(keyFile));
        }
        if (!existing.open(QIODevice::ReadOnly))
            throw keyError(QStringLiteral("cannot read the signing key %1: %2").arg(keyFile, existing.errorString()));
        QByteArray key;
        if (!crypto::fromBase64Url(existing.readAll().trimmed(), &key) || key.size() < kKeyBytes)
            throw keyError(QStringLiteral("the signing key %1 is damaged; remove it (or start "
                                          "with --reset) to make a new one")
                               .arg(keyFile));
        return JwtSigner(key);
    }

    const QByteArray key = crypto::randomBytes(kKeyBytes);
    // QSaveFile writes to a temporary file and moves it into place on commit, so an interrupted
    // start leaves no half-written key behind. A failed write shows up in commit() too, which is
    // why write() is not tested.
    QSaveFile out(keyFile);
    // Narrowed before any byte of the key is written.
    if (!out.open(QIODevice::WriteOnly) || !out.setPermissions(kOwnerOnly))
        throw keyError(QStringLiteral("cannot create the signing key %1: %2").arg(keyFile, out.errorString()));
    out.write(crypto::base64Url(key) + '\n');
    if (!out.commit())
        throw keyError(QStringLiteral("cannot write the signing key %1: %2").arg(keyFile, out.errorString()));
    return JwtSigner(key);
}

QByteArray JwtSigner::sign(const Json &claims) const
{
    const Json header = {{"alg", "HS256"}, {"typ", "JWT"}};
    // The signature covers the encoded text, including the dot between the parts.
    const QByteArray input = encodeJsonPart(header) + '.' + encodeJsonPart(claims);
    return input + '.' + crypto::base64Url(crypto::hmacSha256(_key, input));
}

// Vouches for the signature only; expiry, issuer and audience are left to the caller.
std::optional<Json> JwtSigner::verify(const QByteArray &token) const
{
    const QList<QByteArray> parts = token.split('.');
    if (parts.size() != 3)
        return std::nullopt;
    const auto header = decodeJsonPart(parts[0]);
    // Only the one algorithm we sign with: never "none", never a caller's choice.
    if (!header || header->value("alg", Json()) != "HS256")
        return std::nullopt;
    QByteArray signature;
    if (!crypto::fromBase64Url(parts[2], &signature))
        return std::nullopt;
    // Computed over the parts as received. Encoding the parsed JSON again could change spacing or
    // escapes, and so the signature.
    const QByteArray expected = crypto::hmacSha256(_key, parts[0] + '.' + parts[1]);
    if (!crypto::constantTimeEquals(signature, expected))
        return std::nullopt;
    return decodeJsonPart(parts[1]);
}

} // namespace liftora::devserver

#include "store.h"

#include <QDateTime>

namespace liftora::devserver {

QByteArray AccessTokens::issue(const User &user) const
{
    // Seconds, as JWT times require, unlike the milliseconds used for codes and refresh tokens.
    // Issued at 1000 with a lifetime of 3600, a token has "exp" 4600: `subject` accepts it at 4599
    // and refuses it at 4600.
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    const Json claims = {{"iss", kIssuer},
                         {"aud", _clientId.toStdString()},
                         {"sub", user.id.toStdString()},
                         {"email", user.email.toStdString()},
                         {"email_verified", user.emailVerified},
                         {"iat", now},
                         {"exp", now + _lifetime},
                         {"jti", crypto::randomToken(16).toStdString()}};
    return _signer.sign(claims);
}

// `why` must point to a string; it is written on failure and left alone on success.
std::optional<QString> AccessTokens::subject(const QByteArray &token, QString *why) const
{
    const auto claims = _signer.verify(token);
    if (!claims) {
        *why = QStringLiteral("The access token is not valid.");
        return std::nullopt;
    }
    // A missing claim becomes null, which then fails the type tests below instead of throwing.
    const Json exp = claims->value("exp", Json());
    const Json sub = claims->value("sub", Json());
    if (claims->value("iss", Json()) != kIssuer || claims->value("aud", Json()) != _clientId.toStdString()
        || !exp.is_number() || !sub.is_string()) {
        *why = QStringLiteral("The access token is not valid.");
        return std::nullopt;
    }
    // A token is good up to, not including, its expiry second.
    if (exp.get<double>() <= double(QDateTime::currentSecsSinceEpoch())) {
        *why = QStringLiteral("The access token has expired.");
        return std::nullopt;
    }
    return QString::fromStdString(sub.get<std::string>());
}

} // namespace liftora::devserver
