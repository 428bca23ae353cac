#pragma once

#include "../common/exception.h"

#include <QList>

namespace liftora::db {

struct InvalidColumn {
    QString column; // the record's field name, e.g. "name"
    QString reason; // one of the fixed reason texts
};

// A record refused by the write checks before anything reached SQLite.
class InvalidDataException : public Exception {
public:
    InvalidDataException(const QString &recordName, QList<InvalidColumn> failures);
    const QList<InvalidColumn> &failures() const { return m_failures; }
    // The reason given for one column, or an empty text when that column passed.
    QString reasonFor(const QString &column) const;

private:
    QList<InvalidColumn> m_failures;
};

namespace reasons {
inline const QString required = QStringLiteral("This value was required, but isn't present");
inline const QString tooShort = QStringLiteral("Must be at least 1 character long.");
inline QString tooLong(int max)
{
    return QStringLiteral("Must be at most %1 characters long.").arg(max);
}
// A name or description with a tab, an escape or another control character (a description may
// hold line breaks).
inline const QString controlCharacters = QStringLiteral("Must not contain control characters such as tabs.");
inline const QString notNullable = QStringLiteral("This column is not nullable and doesn't have a default value. "
                                                  "Null fields thus can't be inserted.");
} // namespace reasons

} // namespace liftora::db
