/*
 * Turns the backend's profile JSON into a UserProfile and derives the name and initials shown for
 * a user. Reading stops at the first bad key: the small readers in the unnamed namespace build on
 * field() and end in refuse(), which throws, so fromJson() hands back a complete profile or none.
 * parseIsoDate() differs in that it reports an unreadable text as nullopt and leaves the error to
 * its caller.
 */
#include "user_profile.h"

#include "core/common/exception.h"

#include <QJsonObject>
#include <QRegularExpression>

namespace liftora {

namespace {
[[noreturn]] void refuse(const QString &key, const QString &what)
{
    throw Exception(QStringLiteral("Invalid profile: \"%1\" %2").arg(key, what));
}

// An absent optional key reads as JSON null, so the callers treat a missing key and an explicit
// null alike. A required key that is present but null passes here and is refused by the type test
// in requiredString().
QJsonValue field(const QJsonObject &o, const char *key, bool required)
{
    const QString name = QString::fromLatin1(key);
    if (!o.contains(name)) {
        if (required)
            refuse(name, QStringLiteral("is missing"));
        return QJsonValue::Null;
    }
    return o.value(name);
}

QString requiredString(const QJsonObject &o, const char *key)
{
    const QJsonValue v = field(o, key, true);
    if (!v.isString())
        refuse(QString::fromLatin1(key), QStringLiteral("must be a string"));
    return v.toString();
}

std::optional<QString> optionalString(const QJsonObject &o, const char *key)
{
    const QJsonValue v = field(o, key, false);
    if (v.isNull())
        return std::nullopt;
    if (!v.isString())
        refuse(QString::fromLatin1(key), QStringLiteral("must be a string or null"));
    return v.toString();
}

QDateTime requiredDateTime(const QJsonObject &o, const char *key)
{
    const QString text = requiredString(o, key);
    QDateTime at = QDateTime::fromString(text, Qt::ISODateWithMs);
    if (!at.isValid())
        at = QDateTime::fromString(text, Qt::ISODate);
    if (!at.isValid())
        refuse(QString::fromLatin1(key), QStringLiteral("is not an ISO 8601 date-time"));
    return at;
}
} // namespace

std::optional<QDate> parseIsoDate(const QString &text)
{
    const QString trimmed = text.trimmed();
    // The date-only shape is settled here: "2023-02-30" matches it, is no real day and gives none
    // without a try as a date-time.
    static const QRegularExpression dateOnly(QStringLiteral("^\\d{4}-\\d{2}-\\d{2}$"));
    if (dateOnly.match(trimmed).hasMatch()) {
        const QDate date = QDate::fromString(trimmed, Qt::ISODate);
        return date.isValid() ? std::optional<QDate>(date) : std::nullopt;
    }
    QDateTime at = QDateTime::fromString(trimmed, Qt::ISODateWithMs);
    if (!at.isValid())
        at = QDateTime::fromString(trimmed, Qt::ISODate);
    // at.date() is the day written in the text, in the text's own offset: "1990-12-10T23:30:00Z"
    // gives 10 December whatever the local zone.
    return at.isValid() ? std::optional<QDate>(at.date()) : std::nullopt;
}

UserProfile UserProfile::fromJson(const QJsonValue &json)
{
    if (!json.isObject())
        throw Exception(QStringLiteral("Invalid profile: the answer is not a JSON object"));
    const QJsonObject o = json.toObject();
    UserProfile p;
    p.id = requiredString(o, "id");
    p.displayName = optionalString(o, "displayName");
    p.avatarUrl = optionalString(o, "avatarUrl");
    if (const auto birth = optionalString(o, "birthDate")) {
        p.birthDate = parseIsoDate(*birth);
        if (!p.birthDate)
            refuse(QStringLiteral("birthDate"), QStringLiteral("is not an ISO 8601 date"));
    }
    const QJsonValue weight = field(o, "bodyWeightKg", false);
    if (!weight.isNull()) {
        if (!weight.isDouble())
            refuse(QStringLiteral("bodyWeightKg"), QStringLiteral("must be a number or null"));
        p.bodyWeightKg = weight.toDouble();
    }
    p.weightUnit = optionalString(o, "weightUnit");
    p.distanceUnit = optionalString(o, "distanceUnit");
    p.locale = optionalString(o, "locale");
    p.createdAt = requiredDateTime(o, "createdAt");
    p.updatedAt = requiredDateTime(o, "updatedAt");
    return p;
}

QString shownName(const std::optional<QString> &displayName, const std::optional<QString> &email)
{
    // The test trims, but the name is returned as stored, outer blanks included.
    if (displayName && !displayName->trimmed().isEmpty())
        return *displayName;
    if (email) {
        const qsizetype at = email->indexOf(QLatin1Char('@'));
        return at < 0 ? QStringLiteral("User") : email->left(at);
    }
    return QStringLiteral("User");
}

QString computeInitials(const QString &name)
{
    static const QRegularExpression blanks(QStringLiteral("\\s+"), QRegularExpression::UseUnicodePropertiesOption);
    // SkipEmptyParts makes a blank name an empty list, which the "?" case needs; splitting an
    // empty text would otherwise give one empty piece.
    const QStringList pieces = name.trimmed().split(blanks, Qt::SkipEmptyParts);
    if (pieces.isEmpty())
        return QStringLiteral("?");
    if (pieces.size() == 1)
        return pieces.first().left(2).toUpper();
    return (pieces.at(0).left(1) + pieces.at(1).left(1)).toUpper();
}

} // namespace liftora
