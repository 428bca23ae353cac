#include "exercise_list_model.h"

#include "core/constants/exercise_type.h"
#include "core/services/photo_service.h"

#include <QHash>

#include <algorithm>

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
        return exerciseTypeSymbol(row.type);
    case PhotoRole:
        return PhotoService::shownPhotoPath(row.imagePath.value_or(QString()));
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
            {TypeSymbolRole, "typeSymbol"},
            {PhotoRole, "photoPath"}};
}

void ExerciseListModel::setLocalizations(const AppLocalizations &l10n)
{
    if (l10n == m_l10n)
        return;
    m_l10n = l10n;
    if (!m_rows.isEmpty())
        Q_EMIT dataChanged(index(0), index(int(m_rows.size()) - 1), {TypeNameRole});
}

void ExerciseListModel::updateRow(qsizetype row, const db::Exercise &value)
{
    if (!(m_rows.at(row) == value)) {
        m_rows[row] = value;
        Q_EMIT dataChanged(index(int(row)), index(int(row)));
    }
}

void ExerciseListModel::apply(const QList<db::Exercise> &next)
{
    // Only the window between the rows that keep their place at either end needs work: a write
    // usually changes, adds or removes one row, so that window is small.
    qsizetype head = 0;
    while (head < m_rows.size() && head < next.size() && m_rows.at(head).id == next.at(head).id) {
        updateRow(head, next.at(head));
        ++head;
    }
    qsizetype tail = 0;
    while (tail < m_rows.size() - head && tail < next.size() - head &&
           m_rows.at(m_rows.size() - 1 - tail).id == next.at(next.size() - 1 - tail).id) {
        updateRow(m_rows.size() - 1 - tail, next.at(next.size() - 1 - tail));
        ++tail;
    }
    const qsizetype count = next.size() - head - tail;
    if (count == 0 && m_rows.size() - head - tail == 0)
        return;
    applyWindow(head, m_rows.size() - head - tail, next.mid(head, count));
}

void ExerciseListModel::applyWindow(qsizetype offset, qsizetype length, const QList<db::Exercise> &next)
{
    QHash<QString, qsizetype> nextIndex;
    nextIndex.reserve(next.size());
    for (qsizetype i = 0; i < next.size(); ++i)
        nextIndex.insert(next.at(i).id, i);

    // 1. Remove the rows that are gone, as contiguous ranges from the end.
    for (qsizetype last = offset + length - 1; last >= offset;) {
        if (nextIndex.contains(m_rows.at(last).id)) {
            --last;
            continue;
        }
        qsizetype first = last;
        while (first > offset && !nextIndex.contains(m_rows.at(first - 1).id))
            --first;
        beginRemoveRows({}, int(first), int(last));
        m_rows.remove(first, last - first + 1);
        endRemoveRows();
        length -= last - first + 1;
        last = first - 1;
    }

    // 2. The rows that keep their relative order are the longest increasing run of their new
    // positions; every other row moved (a rename that sorts elsewhere). Those few go to the end
    // of the window first, so step 3 places each with one more move instead of shifting the rest.
    const qsizetype n = length;
    QList<qsizetype> positions(n);
    QList<bool> present(next.size(), false);
    for (qsizetype k = 0; k < n; ++k) {
        positions[k] = nextIndex.value(m_rows.at(offset + k).id);
        present[positions[k]] = true;
    }
    QList<qsizetype> tails; // per run length, the row ending the run with the smallest position
    QList<qsizetype> previous(n, -1);
    for (qsizetype k = 0; k < n; ++k) {
        const auto it = std::lower_bound(tails.begin(), tails.end(), positions[k],
                                         [&](qsizetype t, qsizetype value) { return positions[t] < value; });
        const qsizetype runLength = it - tails.begin();
        if (runLength > 0)
            previous[k] = tails[runLength - 1];
        if (it == tails.end())
            tails.append(k);
        else
            *it = k;
    }
    QList<bool> stays(n, false);
    for (qsizetype k = tails.isEmpty() ? -1 : tails.last(); k >= 0; k = previous[k])
        stays[k] = true;
    qsizetype moved = 0;
    for (qsizetype k = n - 1; k >= 0; --k) {
        if (stays[k])
            continue;
        const qsizetype end = offset + n - moved; // before the rows already moved
        if (offset + k != end - 1) {
            beginMoveRows({}, int(offset + k), int(offset + k), {}, int(end));
            m_rows.move(offset + k, end - 1);
            endMoveRows();
        }
        ++moved;
    }

    // 3. Walk the new order: keep, take a moved row from the end of the window, or insert a run
    // of new rows.
    qsizetype windowEnd = offset + n;
    for (qsizetype i = 0; i < next.size();) {
        const qsizetype row = offset + i;
        const db::Exercise &wanted = next.at(i);
        if (row < windowEnd && m_rows.at(row).id == wanted.id) {
            updateRow(row, wanted);
            ++i;
            continue;
        }
        if (present[i]) {
            qsizetype from = windowEnd - 1;
            while (m_rows.at(from).id != wanted.id)
                --from;
            beginMoveRows({}, int(from), int(from), {}, int(row));
            m_rows.move(from, row);
            endMoveRows();
            continue; // compared (and updated) by the branch above on the next round
        }
        qsizetype end = i + 1;
        while (end < next.size() && !present[end])
            ++end;
        beginInsertRows({}, int(row), int(offset + end - 1));
        m_rows.insert(row, end - i, db::Exercise());
        for (qsizetype k = i; k < end; ++k)
            m_rows[offset + k] = next.at(k);
        endInsertRows();
        windowEnd += end - i;
        i = end;
    }
}

} // namespace liftora
