#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <tuple>
#include <vector>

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

// How many names a miss lists at most: an answer about 100,000 exercises stays a sentence.
inline constexpr qsizetype kNearNames = 10;

// The edit distance between `a` and `b` (insertions, deletions, substitutions), or bound + 1 as
// soon as it is known to exceed `bound`.
inline int editDistance(const QString &a, const QString &b, int bound)
{
    if (std::abs(int(a.size()) - int(b.size())) > bound)
        return bound + 1;
    std::vector<int> previous(std::size_t(b.size()) + 1);
    std::vector<int> current(previous.size());
    for (std::size_t j = 0; j < previous.size(); ++j)
        previous[j] = int(j);
    for (qsizetype i = 1; i <= a.size(); ++i) {
        current[0] = int(i);
        int lowest = current[0];
        for (qsizetype j = 1; j <= b.size(); ++j) {
            const int substitute = previous[std::size_t(j) - 1] + (a.at(i - 1) == b.at(j - 1) ? 0 : 1);
            current[std::size_t(j)] =
                std::min({previous[std::size_t(j)] + 1, current[std::size_t(j) - 1] + 1, substitute});
            lowest = std::min(lowest, current[std::size_t(j)]);
        }
        if (lowest > bound)
            return bound + 1;
        std::swap(previous, current);
    }
    return std::min(previous.back(), bound + 1);
}

// "a, b, c" for a miss: every name of a short list; of a longer one the kNearNames closest to
// `given` (those containing it first, then by edit distance, case ignored) and how many there are.
inline QString nearestNames(const QStringList &names, const QString &given)
{
    if (names.size() <= kNearNames)
        return names.join(QStringLiteral(", "));
    const QString wanted = given.trimmed().toLower();
    struct Near {
        int rank; // edit distance; -1 for a name containing the given one
        qsizetype index;
    };
    std::vector<Near> best; // sorted, at most kNearNames
    const auto worse = [](const Near &a, const Near &b) {
        return std::tie(a.rank, a.index) < std::tie(b.rank, b.index);
    };
    for (qsizetype i = 0; i < names.size(); ++i) {
        const QString name = names.at(i).toLower();
        const int bound =
            qsizetype(best.size()) < kNearNames ? int(std::max(name.size(), wanted.size())) : best.back().rank;
        const int rank = !wanted.isEmpty() && name.contains(wanted) ? -1 : editDistance(name, wanted, bound);
        if (qsizetype(best.size()) == kNearNames && rank >= best.back().rank)
            continue;
        best.insert(std::upper_bound(best.begin(), best.end(), Near{rank, i}, worse), Near{rank, i});
        if (qsizetype(best.size()) > kNearNames)
            best.pop_back();
    }
    QStringList shown;
    for (const Near &n : best)
        shown << names.at(n.index);
    return QStringLiteral("%1 (the %2 closest of %3)")
        .arg(shown.join(QStringLiteral(", ")))
        .arg(shown.size())
        .arg(names.size());
}

template <typename Row>
QString availableNames(const QList<Row> &rows, const QString &given)
{
    QStringList names;
    names.reserve(rows.size());
    for (const Row &row : rows)
        names << row.name;
    return nearestNames(names, given);
}

} // namespace liftora
