#pragma once

#include <QAbstractListModel>
#include <QHash>
#include <QList>
#include <QString>

#include <algorithm>
#include <utility>

namespace liftora {

// A list model over rows of one type that each carry a key (an id). A new list is applied as
// differences (rows removed, moved, inserted, changed) rather than a reset, so a view keeps its
// scroll position, and the delegates on screen (their focus, the text being typed, their
// queries) survive a write. A row whose key stays in place is only reported as changed when it
// differs (Row's operator==). A change of more than kMaxRanges runs in one go (a search over a
// large list) is a reset: a view's cost for ranges grows with the square of their number.
// Subclasses give data() and roleNames().
template <typename Row>
class KeyedListModel : public QAbstractListModel {
public:
    // The key of a row, by reference: the diff reads it many times per row.
    using KeyOf = const QString &(*)(const Row &);

    explicit KeyedListModel(KeyOf keyOf, QObject *parent = nullptr) : QAbstractListModel(parent), m_keyOf(keyOf) {}

    // Beyond this many runs of rows removed or inserted by one apply(), it resets instead.
    static constexpr qsizetype kMaxRanges = 128;

    int rowCount(const QModelIndex &parent = {}) const override
    {
        return parent.isValid() ? 0 : int(m_rows.size() + m_rest.size() - m_restFrom);
    }

    // The rows; not whole while apply() reports its differences (read rowAt() in a slot then).
    const QList<Row> &rows() const { return m_rows; }

    // Brings the rows to `next`. Keys are meant to be unique: where `next` repeats one in the part
    // that changed, it is shown by a reset, since a repeated key gives the differences no meaning.
    void apply(const QList<Row> &next);
    // Replaces one row in place (reported only when it differs).
    void setRow(qsizetype row, Row value)
    {
        if (row < 0 || row >= m_rows.size() || m_rows.at(row) == value)
            return;
        m_rows[row] = std::move(value);
        Q_EMIT dataChanged(index(int(row)), index(int(row)));
    }
    // Adds rows after the last (the next page of a list read in pages).
    void append(QList<Row> more)
    {
        if (more.isEmpty())
            return;
        beginInsertRows({}, int(m_rows.size()), int(m_rows.size() + more.size()) - 1);
        m_rows += std::move(more);
        endInsertRows();
    }

protected:
    // The row behind `index`, null for an index outside the rows.
    const Row *rowAt(const QModelIndex &index) const
    {
        if (!index.isValid())
            return nullptr;
        if (index.row() < m_rows.size())
            return &m_rows.at(index.row());
        const qsizetype rest = m_restFrom + index.row() - m_rows.size();
        return rest < m_rest.size() ? &m_rest.at(rest) : nullptr;
    }
    // Every row's `roles` changed (a language or a format that every row shows).
    void allRowsChanged(const QList<int> &roles = {})
    {
        if (!m_rows.isEmpty())
            Q_EMIT dataChanged(index(0), index(int(m_rows.size()) - 1), roles);
    }

private:
    const QString &keyAt(qsizetype row) const { return m_keyOf(m_rows.at(row)); }
    // Brings rows [offset, offset + length) to `next`, whose keys `nextIndex` maps to positions.
    void applyWindow(qsizetype offset, qsizetype length, const QList<Row> &next,
                     const QHash<QString, qsizetype> &nextIndex);
    // The same when the rows that stay keep their order (a search narrowed or widened).
    void sweepWindow(qsizetype offset, qsizetype length, const QList<Row> &next,
                     const QHash<QString, qsizetype> &nextIndex);

    KeyOf m_keyOf;
    QList<Row> m_rows;
    // While a sweep runs, the rows not yet reached: m_rest from m_restFrom follows m_rows.
    QList<Row> m_rest;
    qsizetype m_restFrom = 0;
};

template <typename Row>
void KeyedListModel<Row>::apply(const QList<Row> &next)
{
    // Only the window between the rows that keep their place at either end needs work: a write
    // usually changes, adds or removes one row, so that window is small.
    qsizetype head = 0;
    while (head < m_rows.size() && head < next.size() && keyAt(head) == m_keyOf(next.at(head))) {
        setRow(head, next.at(head));
        ++head;
    }
    qsizetype tail = 0;
    while (tail < m_rows.size() - head && tail < next.size() - head
           && keyAt(m_rows.size() - 1 - tail) == m_keyOf(next.at(next.size() - 1 - tail))) {
        setRow(m_rows.size() - 1 - tail, next.at(next.size() - 1 - tail));
        ++tail;
    }
    const qsizetype count = next.size() - head - tail;
    const qsizetype length = m_rows.size() - head - tail;
    if (count == 0 && length == 0)
        return;
    const QList<Row> window = next.mid(head, count);
    QHash<QString, qsizetype> nextIndex;
    nextIndex.reserve(window.size());
    for (qsizetype i = 0; i < window.size(); ++i)
        nextIndex.insert(m_keyOf(window.at(i)), i);
    if (nextIndex.size() != window.size()) {
        beginResetModel();
        m_rows = next;
        endResetModel();
        return;
    }
    applyWindow(head, length, window, nextIndex);
}

template <typename Row>
void KeyedListModel<Row>::applyWindow(qsizetype offset, qsizetype length, const QList<Row> &next,
                                      const QHash<QString, qsizetype> &nextIndex)
{
    // A filter changes which rows show, never their order: no row moves, so one sweep does.
    bool ordered = true;
    qsizetype ranges = 0; // runs of rows removed or inserted
    qsizetype expected = 0; // the new position a row that stays would have without an insert before it
    bool removing = false;
    for (qsizetype k = offset; k < offset + length && ordered; ++k) {
        const auto it = nextIndex.constFind(keyAt(k));
        if (it == nextIndex.cend()) {
            ranges += removing ? 0 : 1;
            removing = true;
            continue;
        }
        removing = false;
        ordered = *it >= expected;
        ranges += *it > expected ? 1 : 0;
        expected = *it + 1;
    }
    ranges += next.size() > expected ? 1 : 0;
    if (ordered && ranges > kMaxRanges) {
        // A view merges each range into the changes it has collected (Qt Quick's change set), so
        // its cost grows with the square of their number: a search that leaves every eighth of
        // 100,000 rows spends seconds there. A reset costs the rows on screen.
        beginResetModel();
        m_rows.remove(offset, length);
        m_rows.insert(offset, next.size(), Row());
        std::copy(next.begin(), next.end(), m_rows.begin() + offset);
        endResetModel();
        return;
    }
    if (ordered) {
        sweepWindow(offset, length, next, nextIndex);
        return;
    }

    // 1. Remove the rows that are gone, as contiguous ranges from the end.
    for (qsizetype last = offset + length - 1; last >= offset;) {
        if (nextIndex.contains(keyAt(last))) {
            --last;
            continue;
        }
        qsizetype first = last;
        while (first > offset && !nextIndex.contains(keyAt(first - 1)))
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
    // Never negative; the max tells g++, which otherwise warns on the allocations below.
    const qsizetype n = std::max<qsizetype>(length, 0);
    QList<qsizetype> positions(n);
    QList<bool> present(next.size(), false);
    for (qsizetype k = 0; k < n; ++k) {
        positions[k] = nextIndex.value(keyAt(offset + k));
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
        const Row &wanted = next.at(i);
        const QString &key = m_keyOf(wanted);
        if (row < windowEnd && keyAt(row) == key) {
            setRow(row, wanted);
            ++i;
            continue;
        }
        if (present[i]) {
            qsizetype from = windowEnd - 1;
            while (keyAt(from) != key)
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
        m_rows.insert(row, end - i, Row());
        for (qsizetype k = i; k < end; ++k)
            m_rows[offset + k] = next.at(k);
        endInsertRows();
        windowEnd += end - i;
        i = end;
    }
    // Rows left behind the new ones repeated a key (rows appended with keys already shown).
    if (windowEnd > offset + next.size()) {
        beginRemoveRows({}, int(offset + next.size()), int(windowEnd) - 1);
        m_rows.remove(offset + next.size(), windowEnd - offset - next.size());
        endRemoveRows();
    }
}

template <typename Row>
void KeyedListModel<Row>::sweepWindow(qsizetype offset, qsizetype length, const QList<Row> &next,
                                      const QHash<QString, qsizetype> &nextIndex)
{
    // The rows from the window on are set aside once and the new order is built behind the rows
    // before it, so a removed or inserted run costs its own length. Removing each run in place
    // shifted every later row: a keystroke in a search over 100,000 rows took most of a second.
    m_rest.reserve(m_rows.size() - offset);
    for (qsizetype k = offset; k < m_rows.size(); ++k)
        m_rest.append(std::move(m_rows[k]));
    m_rows.resize(offset);
    m_rows.reserve(offset + next.size() + m_rest.size() - length);
    m_restFrom = 0;
    qsizetype oldLeft = length; // rows of the window not reached yet
    for (qsizetype i = 0; i < next.size() || oldLeft > 0;) {
        if (oldLeft > 0 && !nextIndex.contains(m_keyOf(m_rest.at(m_restFrom)))) {
            qsizetype run = 1;
            while (run < oldLeft && !nextIndex.contains(m_keyOf(m_rest.at(m_restFrom + run))))
                ++run;
            const int first = int(m_rows.size());
            beginRemoveRows({}, first, first + int(run) - 1);
            m_restFrom += run;
            oldLeft -= run;
            endRemoveRows();
            continue;
        }
        if (oldLeft > 0 && m_keyOf(m_rest.at(m_restFrom)) == m_keyOf(next.at(i))) {
            m_rows.append(std::move(m_rest[m_restFrom++]));
            --oldLeft;
            setRow(m_rows.size() - 1, next.at(i));
            ++i;
            continue;
        }
        // New rows, up to the next row that stays.
        qsizetype end = i + 1;
        while (end < next.size() && !(oldLeft > 0 && m_keyOf(next.at(end)) == m_keyOf(m_rest.at(m_restFrom))))
            ++end;
        const int first = int(m_rows.size());
        beginInsertRows({}, first, first + int(end - i) - 1);
        for (qsizetype k = i; k < end; ++k)
            m_rows.append(next.at(k));
        endInsertRows();
        i = end;
    }
    for (qsizetype k = m_restFrom; k < m_rest.size(); ++k)
        m_rows.append(std::move(m_rest[k]));
    m_rest.clear();
    m_restFrom = 0;
}

} // namespace liftora
