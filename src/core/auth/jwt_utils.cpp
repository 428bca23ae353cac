/*
 * Reads the claims of a JWT from its second dot-separated piece; malformed input gives an empty
 * object.
 */
#include "jwt_utils.h"

#include "core/common/json_depth.h"

#include <QByteArray>
#include <QJsonDocument>
#include <QStringList>

namespace liftora {

QJsonObject decodeJwtPayloadUnsafe(const QString &token)
{
    const QStringList pieces = token.split(u'.');
    if (pieces.size() < 2)
        return {};
    QByteArray payload = pieces.at(1).toLatin1();
    // A JWT leaves out the base64 padding, so it is put back: 6 characters gain two '=' to make 8.
    while (payload.size() % 4 != 0)
        payload += '=';
    const auto decoded = QByteArray::fromBase64Encoding(payload, QByteArray::Base64UrlEncoding
                                                                     | QByteArray::AbortOnBase64DecodingErrors);
    // The nesting is measured on the raw bytes, before the parser sees them.
    if (!decoded
        || jsonNestsDeeperThan(std::string_view(decoded.decoded.constData(), std::size_t(decoded.decoded.size()))))
        return {};
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(*decoded, &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject())
        return {};
    return doc.object();
}

} // namespace liftora
