#include "exercise_list_model.h"

#include "core/constants/exercise_type.h"

#include <QSet>

namespace liftora {

int ExerciseListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant ExerciseListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    const db::Exercise &row = m_rows.at(index.row());
    switch (role) {
    case IdRole:
        return row.id;
    case NameRole:
    case Qt::DisplayRole:
        return row.name;
    case TypeCodeRole:
        return row.type;
    case TypeNameRole:
        return localizedName(exerciseTypeFromCode(row.type), m_l10n);
    case TypeSymbolRole:
        return symbolFor(row.type);
    default:
        return {};
    }
}

QHash<int, QByteArray> ExerciseListModel::roleNames() const
{
    return {{IdRole, "exerciseId"},
            {NameRole, "name"},
            {TypeCodeRole, "typeCode"},
            {TypeNameRole, "typeName"},
            {TypeSymbolRole, "typeSymbol"}};
}

QString ExerciseListModel::symbolFor(const QString &typeCode)
{
    switch (exerciseTypeFromCode(typeCode)) {
    case ExerciseType::timer:
        return QStringLiteral("timer");
    case ExerciseType::stopwatch:
        return QStringLiteral("av_timer");
    case ExerciseType::distance:
        return QStringLiteral("directions_run");
    case ExerciseType::reps:
        break;
    }
    return QStringLiteral("fitness_center");
}

void ExerciseListModel::setLocalizations(const AppLocalizations &l10n)
{
    if (l10n == m_l10n)
        return;
    m_l10n = l10n;
    if (!m_rows.isEmpty())
        Q_EMIT dataChanged(index(0), index(int(m_rows.size()) - 1), {TypeNameRole});
}

void ExerciseListModel::apply(const QList<db::Exercise> &next)
{
    // 1. Remove the rows that are gone, as contiguous ranges from the end.
    QSet<QString> nextIds;
    nextIds.reserve(next.size());
    for (const db::Exercise &e : next)
        nextIds.insert(e.id);
    for (qsizetype last = m_rows.size() - 1; last >= 0;) {
        if (nextIds.contains(m_rows.at(last).id)) {
            --last;
            continue;
        }
        qsizetype first = last;
        while (first > 0 && !nextIds.contains(m_rows.at(first - 1).id))
            --first;
        beginRemoveRows({}, int(first), int(last));
        m_rows.remove(first, last - first + 1);
        endRemoveRows();
        last = first - 1;
    }

    // 2. Walk the new order: keep, move up from further down, or insert a run of new rows.
    // Typical writes touch one row, so the walk is linear apart from the rare move.
    QSet<QString> present;
    present.reserve(m_rows.size());
    for (const db::Exercise &e : std::as_const(m_rows))
        present.insert(e.id);
    for (qsizetype i = 0; i < next.size();) {
        const db::Exercise &wanted = next.at(i);
        if (i < m_rows.size() && m_rows.at(i).id == wanted.id) {
            if (!(m_rows.at(i) == wanted)) {
                m_rows[i] = wanted;
                Q_EMIT dataChanged(index(int(i)), index(int(i)));
            }
            ++i;
            continue;
        }
        if (present.contains(wanted.id)) {
            qsizetype from = i + 1;
            while (m_rows.at(from).id != wanted.id)
                ++from;
            beginMoveRows({}, int(from), int(from), {}, int(i));
            m_rows.move(from, i);
            endMoveRows();
            continue; // compared (and updated) by the branch above on the next round
        }
        qsizetype end = i + 1;
        while (end < next.size() && !present.contains(next.at(end).id))
            ++end;
        beginInsertRows({}, int(i), int(end - 1));
        for (qsizetype k = i; k < end; ++k)
            m_rows.insert(k, next.at(k));
        endInsertRows();
        i = end;
    }
}

} // namespace liftora
