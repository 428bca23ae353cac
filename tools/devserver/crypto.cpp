/*
 * Wraps OpenSSL's libcrypto for Qt types. The pieces build on each other: a random token is random
 * bytes in base64url form, and a password hash is a fresh salt and a PBKDF2 result packed into one
 * text, which verification takes apart and recomputes. A failure inside OpenSSL throws
 * std::runtime_error, while malformed text given to the decoder or the verifier just yields false.
 */
#include "crypto.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/rand.h>

#include <QStringList>

#include <stdexcept>

namespace liftora::devserver::crypto {

namespace {
constexpr int kSaltBytes = 16;
constexpr int kHashBytes = 32;
const QString kPasswordScheme = QStringLiteral("pbkdf2-sha256");

QByteArray pbkdf2(const QByteArray &password, const QByteArray &salt, int iterations)
{
    QByteArray out(kHashBytes, Qt::Uninitialized);
    if (PKCS5_PBKDF2_HMAC(password.constData(), int(password.size()),
                          reinterpret_cast<const unsigned char *>(salt.constData()), int(salt.size()), iterations,
                          EVP_sha256(), kHashBytes, reinterpret_cast<unsigned char *>(out.data()))
        != 1)
        throw std::runtime_error("PBKDF2 failed");
    return out;
}
} // namespace

QByteArray randomBytes(int count)
{
    // The buffer starts uninitialised; RAND_bytes either fills all of it or the throw keeps it
    // from the caller.
    QByteArray out(count, Qt::Uninitialized);
    if (RAND_bytes(reinterpret_cast<unsigned char *>(out.data()), count) != 1)
        throw std::runtime_error("the secure random source failed");
    return out;
}

QByteArray base64Url(const QByteArray &data)
{
    return data.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals);
}

bool fromBase64Url(const QByteArray &text, QByteArray *out)
{
    // The padding sign has to be refused as well, hence the explicit alphabet. Empty text passes
    // and decodes to an empty array.
    for (const char c : text) {
        const bool ok =
            (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
        if (!ok)
            return false;
    }
    // Each character carries 6 bits, so a lone one after the groups of four cannot make a byte: 5
    // characters are refused, 6 give 4 bytes.
    if (text.size() % 4 == 1)
        return false;
    auto result =
        QByteArray::fromBase64Encoding(text, QByteArray::Base64UrlEncoding | QByteArray::AbortOnBase64DecodingErrors);
    if (!result)
        return false;
    *out = *result;
    return true;
}

QByteArray randomToken(int bytes)
{
    return base64Url(randomBytes(bytes));
}

QByteArray sha256(const QByteArray &data)
{
    QByteArray out(EVP_MAX_MD_SIZE, Qt::Uninitialized);
    unsigned int length = 0;
    if (EVP_Digest(data.constData(), size_t(data.size()), reinterpret_cast<unsigned char *>(out.data()), &length,
                   EVP_sha256(), nullptr)
        != 1)
        throw std::runtime_error("SHA-256 failed");
    // The buffer has room for the largest digest OpenSSL supports; SHA-256 fills 32 bytes and the
    // rest is cut off.
    out.truncate(int(length));
    return out;
}

QByteArray hmacSha256(const QByteArray &key, const QByteArray &data)
{
    QByteArray out(EVP_MAX_MD_SIZE, Qt::Uninitialized);
    unsigned int length = 0;
    if (!HMAC(EVP_sha256(), key.constData(), int(key.size()), reinterpret_cast<const unsigned char *>(data.constData()),
              size_t(data.size()), reinterpret_cast<unsigned char *>(out.data()), &length))
        throw std::runtime_error("HMAC-SHA256 failed");
    out.truncate(int(length));
    return out;
}

bool constantTimeEquals(const QByteArray &a, const QByteArray &b)
{
    if (a.size() != b.size())
        return false;
    return CRYPTO_memcmp(a.constData(), b.constData(), size_t(a.size())) == 0;
}

QString tokenDigest(const QByteArray &token)
{
    return QString::fromLatin1(sha256(token).toHex());
}

QString hashPassword(const QString &password, int iterations)
{
    const QByteArray salt = randomBytes(kSaltBytes);
    const QByteArray hash = pbkdf2(password.toUtf8(), salt, iterations);
    // Neither the scheme name, the number nor the base64url alphabet contains "$", so the text
    // splits back into exactly four parts. The 16-byte salt becomes 22 characters and the 32-byte
    // hash 43.
    return QStringList{kPasswordScheme, QString::number(iterations), QString::fromLatin1(base64Url(salt)),
                       QString::fromLatin1(base64Url(hash))}
        .join(u'$');
}

bool verifyPassword(const QString &password, const QString &stored)
{
    const QStringList parts = stored.split(u'$');
    if (parts.size() != 4 || parts[0] != kPasswordScheme)
        return false;
    bool ok = false;
    const int iterations = parts[1].toInt(&ok);
    QByteArray salt;
    QByteArray expected;
    if (!ok || iterations < 1 || !fromBase64Url(parts[2].toLatin1(), &salt)
        || !fromBase64Url(parts[3].toLatin1(), &expected))
        return false;
    // Recomputes with the stored salt and count. A stored hash of any length but 32 bytes fails on
    // the size check.
    return constantTimeEquals(pbkdf2(password.toUtf8(), salt, iterations), expected);
}

} // namespace liftora::devserver::crypto
