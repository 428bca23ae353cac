#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace liftora {

// The assistant's name look-ups: the stored name lower-cased against the given name trimmed and
// lower-cased (the stored name is not trimmed); the first match in list order wins.
template <typename Row>
std::optional<Row> findByName(const QList<Row> &rows, const QString &given)
{
    const QString wanted = given.trimmed().toLower();
    for (const Row &row : rows)
        if (row.name.toLower() == wanted)
            return row;
    return std::nullopt;
}

// "Available: a, b, c." for a miss.
template <typename Row> QString availableNames(const QList<Row> &rows)
{
    QStringList names;
    names.reserve(rows.size());
    for (const Row &row : rows)
        names << row.name;
    return names.join(QStringLiteral(", "));
}

} // namespace liftora
