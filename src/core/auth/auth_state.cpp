/*
 * Turns the tokens into JSON and back for keeping a session between runs. Writing goes through
 * toJson, whose values toJsonText puts into a fixed key order; reading gives nothing, not an
 * exception, when a field is missing, is not a string or holds no valid date.
 */
#include "auth_state.h"

#include <QRegularExpression>

#include <nlohmann/json.hpp>

namespace liftora {

QJsonObject AuthTokens::toJson() const
{
    const QDateTime local = accessTokenExpiresAt.toLocalTime();
    // Written without a zone, so the text means local time when it is read back.
    QString when = local.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"));
    QJsonObject json;
    json.insert(QStringLiteral("accessToken"), accessToken);
    json.insert(QStringLiteral("refreshToken"), refreshToken);
    json.insert(QStringLiteral("accessTokenExpiresAt"), when);
    return json;
}

QByteArray AuthTokens::toJsonText() const
{
    const QJsonObject json = toJson();
    nlohmann::ordered_json text;
    for (const char *key : {"accessToken", "refreshToken", "accessTokenExpiresAt"})
        text[key] = json.value(QLatin1String(key)).toString().toStdString();
    return QByteArray::fromStdString(text.dump());
}

std::optional<AuthTokens> AuthTokens::fromJson(const QJsonObject &json)
{
    const QJsonValue access = json.value(QStringLiteral("accessToken"));
    const QJsonValue refresh = json.value(QStringLiteral("refreshToken"));
    const QJsonValue expires = json.value(QStringLiteral("accessTokenExpiresAt"));
    if (!access.isString() || !refresh.isString() || !expires.isString())
        return std::nullopt;
    QString text = expires.toString();
    // Microseconds are kept to milliseconds; a zone, if one was written, is honoured.
    QDateTime when = QDateTime::fromString(text, Qt::ISODateWithMs);
    if (!when.isValid()) {
        // A second try for dates Qt refused: "12:00:00.123456" is cut to "12:00:00.123", without
        // rounding. Exactly six digits must end the text.
        static const QRegularExpression micro(QStringLiteral("^(.*\\.\\d{3})\\d{3}$"));
        const auto m = micro.match(text);
        if (m.hasMatch())
            when = QDateTime::fromString(m.captured(1), Qt::ISODateWithMs);
    }
    if (!when.isValid())
        return std::nullopt;
    return AuthTokens{access.toString(), refresh.toString(), when};
}

} // namespace liftora
