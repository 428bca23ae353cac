#pragma once

#include <QByteArray>
#include <QString>

// The few primitives the stand-in needs, all from OpenSSL's libcrypto.
namespace liftora::devserver::crypto {

// Bytes from the operating system's secure random source; throws if it fails.
QByteArray randomBytes(int count);
// Base64url without padding, as JWTs and PKCE use it.
QByteArray base64Url(const QByteArray &data);
// Strict inverse of base64Url: refuses padding and characters outside the URL-safe alphabet.
bool fromBase64Url(const QByteArray &text, QByteArray *out);
// A random token of `bytes` bytes in base64url form.
QByteArray randomToken(int bytes = 32);

QByteArray sha256(const QByteArray &data);
QByteArray hmacSha256(const QByteArray &key, const QByteArray &data);
// Compares without leaking where the first difference is.
bool constantTimeEquals(const QByteArray &a, const QByteArray &b);

// Tokens handed out (refresh tokens, codes, mail links) are kept only as this digest.
QString tokenDigest(const QByteArray &token);

// Salted PBKDF2-HMAC-SHA256. The stored text names the iteration count, so a later change of
// the default still verifies older hashes: "pbkdf2-sha256$<iterations>$<salt>$<hash>".
inline constexpr int kDefaultPasswordIterations = 600000;
inline constexpr int kMinimumPasswordIterations = 1000;
QString hashPassword(const QString &password, int iterations);
bool verifyPassword(const QString &password, const QString &stored);

} // namespace liftora::devserver::crypto
