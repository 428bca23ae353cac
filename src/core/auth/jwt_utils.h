#pragma once

#include <QJsonObject>
#include <QString>

namespace liftora {

// The payload of a JWT, or an empty object; the signature is not checked. Never fails.
QJsonObject decodeJwtPayloadUnsafe(const QString &token);

} // namespace liftora
