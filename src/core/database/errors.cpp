/*
 * Builds one readable message from the columns a record failed on and keeps the list for lookups
 * by column.
 */
#include "errors.h"

#include <QStringList>

namespace liftora::db {

namespace {
QString describe(const QString &recordName, const QList<InvalidColumn> &failures)
{
    QStringList parts;
    for (const InvalidColumn &f : failures)
        parts << f.column + QStringLiteral(": ") + f.reason;
    return QStringLiteral("Invalid data for %1: %2").arg(recordName, parts.join(QStringLiteral("; ")));
}
} // namespace

// The base is initialised before the member, so describe() reads the failures before they are
// moved away.
InvalidDataException::InvalidDataException(const QString &recordName, QList<InvalidColumn> failures)
    : Exception(describe(recordName, failures)), m_failures(std::move(failures))
{}

// If a column failed twice, the first reason wins.
QString InvalidDataException::reasonFor(const QString &column) const
{
    for (const InvalidColumn &f : m_failures)
        if (f.column == column)
            return f.reason;
    return {};
}

} // namespace liftora::db
