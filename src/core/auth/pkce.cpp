/*
 * Encodes system randomness and SHA-256 digests as URL-safe text; nothing is kept here, so the
 * caller must hold on to any value it needs again.
 */
#include "pkce.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <QRandomGenerator>

namespace liftora::pkce {

namespace {
QByteArray secureBytes(int count)
{
    // The bytes start out indeterminate, so generate() must fill the whole range before they are
    // used.
    QByteArray bytes(count, Qt::Uninitialized);
    // QRandomGenerator::system() reads the operating system's cryptographic source.
    QRandomGenerator::system()->generate(bytes.begin(), bytes.end());
    return bytes;
}

QString base64UrlNoPadding(const QByteArray &bytes)
{
    // 32 bytes encode to 44 characters ending in one "=", which is dropped.
    return QString::fromLatin1(bytes.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
}
} // namespace

QString makeCodeVerifier()
{
    return base64UrlNoPadding(secureBytes(32));
}

QString codeChallenge(const QString &verifier)
{
    return base64UrlNoPadding(QCryptographicHash::hash(verifier.toUtf8(), QCryptographicHash::Sha256));
}

QString makeState()
{
    return QString::fromLatin1(secureBytes(16).toHex());
}

} // namespace liftora::pkce
