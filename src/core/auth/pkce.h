#pragma once

#include <QString>

namespace liftora::pkce {

// 32 bytes from the secure random source, base64url without padding: 43 characters.
QString makeCodeVerifier();
// base64url (no padding) of the SHA-256 digest of the verifier's UTF-8 bytes: 43 characters.
QString codeChallenge(const QString &verifier);
// 16 bytes from the secure random source as lower-case hexadecimal: 32 characters.
QString makeState();

} // namespace liftora::pkce
