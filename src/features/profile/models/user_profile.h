#pragma once

#include <QDate>
#include <QDateTime>
#include <QJsonValue>
#include <QMetaType>
#include <QString>

#include <optional>

namespace liftora {

// The signed-in user's profile as the backend serves it ("GET /api/auth/me").
struct UserProfile {
    QString id;
    std::optional<QString> displayName;
    std::optional<QString> avatarUrl;
    std::optional<QDate> birthDate;
    std::optional<double> bodyWeightKg;
    std::optional<QString> weightUnit;
    std::optional<QString> distanceUnit;
    std::optional<QString> locale;
    QDateTime createdAt;
    QDateTime updatedAt;

    // Every key is read and its type tested; a missing required key, a value of the wrong type
    // or an unreadable date fails the whole read with an error naming the key.
    static UserProfile fromJson(const QJsonValue &json);
    bool operator==(const UserProfile &) const = default;
};

// An ISO 8601 date ("yyyy-MM-dd") or date-time, as a date; none when it cannot be read.
std::optional<QDate> parseIsoDate(const QString &text);

// The shown name: the display name unless blank, else the e-mail's part before its first "@"
// ("User" for an address without one), else "User".
QString shownName(const std::optional<QString> &displayName, const std::optional<QString> &email);
// "alpha beta gamma" -> "AB", "trainee" -> "TR", "x" -> "X", "" -> "?".
QString computeInitials(const QString &name);

} // namespace liftora

Q_DECLARE_METATYPE(liftora::UserProfile)
