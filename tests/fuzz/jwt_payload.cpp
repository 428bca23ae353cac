// The app's reading of a token's payload (unsigned; it only picks claims such as "sub" and
// "email_verified"). The first byte chooses the form: the input as the whole token, or the
// rest as the payload's JSON, so that the JSON reading is reached without guessing Base64.

#include "core/auth/jwt_utils.h"
#include "fuzz_support.h"

#include <QJsonDocument>

#include <cstddef>
#include <cstdint>

using namespace liftora;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size == 0)
        return 0;
    const QByteArray rest(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1));
    QString token;
    if (data[0] & 1)
        token = QString::fromUtf8(rest);
    else
        token = QStringLiteral("h.%1.s").arg(
            QString::fromLatin1(rest.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals)));
    const QJsonObject payload = decodeJwtPayloadUnsafe(token);
    // Whatever was read can be written again, as the token storage does with the claims.
    const QByteArray again = QJsonDocument(payload).toJson(QJsonDocument::Compact);
    FUZZ_CHECK(again.startsWith('{'));
    return 0;
}
