/*
 * Turns the JSON library into checked, immutable entries and answers lookups and ranked searches
 * on them. Parsing reads the muscle and equipment terms first, because the exercises are checked
 * against their ids, and then builds the folded search data and the equipment word index. Bad
 * input in a checked field ends the parse with an exception, so no half-filled library is
 * returned. Search folds its text just as parsing folded the names, then filters and ranks by
 * position; a second pass treats equipment words as a filter.
 */
#include "exercise_library.h"

#include "core/common/exception.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>

#include <algorithm>

namespace liftora::library {

namespace {

// Marked noreturn so that readCode can end in this call without returning a value.
[[noreturn]] void fail(const QString &what)
{
    throw Exception(what);
}

// A value that is no object becomes an empty one, so a missing text and a blank one fail in the
// same way. `where` only names the place in the message.
LibraryText readText(const QJsonValue &value, const QString &where)
{
    const QJsonObject object = value.toObject();
    LibraryText text{object.value(QLatin1String("de")).toString().trimmed(),
                     object.value(QLatin1String("en")).toString().trimmed(),
                     object.value(QLatin1String("fr")).toString().trimmed()};
    if (text.de.isEmpty() || text.en.isEmpty() || text.fr.isEmpty())
        fail(QStringLiteral("%1 lacks a German, English or French text").arg(where));
    return text;
}

// A missing or non-array value gives an empty list and no error; a caller that needs at least one
// id checks for that itself, as parse does for the primary muscles. Order and repeats are kept as
// they stand.
QStringList readIds(const QJsonValue &value, const QSet<QString> &known, const QString &where)
{
    QStringList ids;
    for (const QJsonValue &item : value.toArray()) {
        const QString id = item.toString();
        if (!known.contains(id))
            fail(QStringLiteral("%1 names the unknown term \"%2\"").arg(where, id));
        ids << id;
    }
    return ids;
}

// Besides returning the terms, this fills `ids`, which serves first to catch repeats within the
// list and later as the known ids that readIds checks the exercises against.
QList<LibraryTerm> readTerms(const QJsonValue &value, const QString &what, QSet<QString> &ids)
{
    QList<LibraryTerm> terms;
    for (const QJsonValue &item : value.toArray()) {
        const QString id = item.toObject().value(QLatin1String("id")).toString();
        if (id.isEmpty() || ids.contains(id))
            fail(QStringLiteral("%1 has an empty or repeated id \"%2\"").arg(what, id));
        ids.insert(id);
        terms.append({id, readText(item.toObject().value(QLatin1String("name")), id)});
    }
    if (terms.isEmpty())
        fail(QStringLiteral("%1 is empty").arg(what));
    return terms;
}

// Maps a code to its enum member by walking the table. An unknown code is an error and never falls
// back to a default, so a misspelt type or unit cannot slip in as another one.
template <typename Enum, std::size_t N>
Enum readCode(const std::array<EnumCode<Enum>, N> &codes, const QJsonValue &value, const QString &where)
{
    const QByteArray code = value.toString().toLatin1();
    for (const auto &entry : codes)
        if (code == entry.code)
            return entry.member;
    fail(QStringLiteral("%1 has the unknown code \"%2\"").arg(where, value.toString()));
}

// The index into Searchable::wordStarts. It must keep the order in which parse fills that list: de
// 0, en 1, fr 2.
int languageIndex(const AppLocalizations &l10n)
{
    switch (l10n.language()) {
    case AppLocalizations::Language::En:
        return 1;
    case AppLocalizations::Language::Fr:
        return 2;
    case AppLocalizations::Language::De:
        break;
    }
    return 0;
}

// Offsets of the words within foldedCompact of the same text: "Bench Press" folds to "benchpress"
// with starts 0 and 5. Both go through foldedWords, which keeps the offsets in step with the
// compact name.
QList<int> compactWordStarts(const QString &text)
{
    QList<int> starts;
    int at = 0;
    for (const QString &word : foldedWords(text)) {
        starts << at;
        at += int(word.size());
    }
    return starts;
}

// Words that name equipment in the trackers' suffixes besides the library's own names.
constexpr std::pair<const char *, const char *> kEquipmentWords[] = {
    {"dumbbells", "dumbbell"}, {"smith", "smith_machine"}, {"db", "dumbbell"}, {"bb", "barbell"},
    {"kb", "kettlebell"},      {"resistance", "band"},     {"bands", "band"},  {"cables", "cable"},
};

} // namespace

QStringList foldedWords(const QString &text)
{
    // Compatibility decomposition splits an accented letter into its base letter and combining
    // marks, so "ü" becomes "u" plus a mark that the loop can drop.
    const QString decomposed = text.normalized(QString::NormalizationForm_KD);
    QStringList words;
    QString word;
    for (const QChar c : decomposed) {
        // Marks are skipped before the separator test below; otherwise the mark in a decomposed
        // "é" would end the word in its middle.
        if (c.isMark())
            continue;
        if (c.isLetterOrNumber()) {
            // ß has no decomposition and folding a single character cannot yield two, so it is
            // spelled out here.
            if (c == QChar(0x00DF))
                word += QLatin1String("ss");
            else
                word += c.toCaseFolded();
        } else if (!word.isEmpty()) {
            // Runs of separators make no empty words, since a word is only stored once it has
            // letters or digits.
            words << word;
            word.clear();
        }
    }
    // The last word has no separator after it to store it.
    if (!word.isEmpty())
        words << word;
    return words;
}

QString foldedCompact(const QString &text)
{
    return foldedWords(text).join(QString());
}

QString ExerciseLibrary::resourcePath()
{
    return QStringLiteral(":/library/exercise_library.json");
}

std::shared_ptr<const ExerciseLibrary> ExerciseLibrary::readFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        fail(QStringLiteral("The file %1 cannot be opened.").arg(path));
    // The shipped file is a few hundred kilobytes; anything far larger is not ours.
    constexpr qint64 kLimit = 8 * 1024 * 1024;
    // Checked before readAll, so an oversized file is never loaded into memory. Exactly 8 MiB
    // still passes.
    if (file.size() > kLimit)
        fail(QStringLiteral("The file %1 is too large.").arg(path));
    return parse(file.readAll());
}

std::shared_ptr<const ExerciseLibrary> ExerciseLibrary::parse(const QByteArray &json)
{
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(json, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        fail(QStringLiteral("The library is not valid JSON (%1).").arg(error.errorString()));
    const QJsonObject root = document.object();

    // Filled through a non-const pointer and handed out as const. Later steps keep indexes into
    // m_exercises, so entries must not be reordered or removed once added.
    auto library = std::make_shared<ExerciseLibrary>();
    QSet<QString> muscleIds;
    QSet<QString> equipmentIds;
    library->m_muscles = readTerms(root.value(QLatin1String("muscles")), QStringLiteral("muscles"), muscleIds);
    library->m_equipment = readTerms(root.value(QLatin1String("equipment")), QStringLiteral("equipment"), equipmentIds);

    const QJsonArray entries = root.value(QLatin1String("exercises")).toArray();
    library->m_exercises.reserve(entries.size());
    for (const QJsonValue &value : entries) {
        const QJsonObject object = value.toObject();
        LibraryExercise entry;
        entry.id = object.value(QLatin1String("id")).toString();
        if (entry.id.isEmpty() || library->m_indexById.contains(entry.id))
            fail(QStringLiteral("exercise with an empty or repeated id \"%1\"").arg(entry.id));
        entry.name = readText(object.value(QLatin1String("name")), entry.id);
        for (const QJsonValue &alias : object.value(QLatin1String("aliases")).toArray())
            if (!alias.toString().trimmed().isEmpty())
                entry.aliases << alias.toString().trimmed();
        entry.primaryMuscles = readIds(object.value(QLatin1String("primary")), muscleIds, entry.id);
        entry.secondaryMuscles = readIds(object.value(QLatin1String("secondary")), muscleIds, entry.id);
        entry.equipment = readIds(object.value(QLatin1String("equipment")), equipmentIds, entry.id);
        if (entry.primaryMuscles.isEmpty())
            fail(QStringLiteral("%1 has no primary muscle").arg(entry.id));
        entry.type = readCode(kExerciseTypeCodes, object.value(QLatin1String("type")), entry.id);
        entry.unit = readCode(kLoadUnitCodes, object.value(QLatin1String("unit")), entry.id);
        entry.howTo = readText(object.value(QLatin1String("howTo")), entry.id);
        // The size before the append is the index the entry is about to get. This must also come
        // before the move, which may leave entry.id empty.
        library->m_indexById.insert(entry.id, library->m_exercises.size());
        library->m_exercises.append(std::move(entry));
    }
    if (library->m_exercises.isEmpty())
        fail(QStringLiteral("The library holds no exercises."));

    // m_searchable runs parallel to m_exercises: the same index means the same exercise.
    // searchFolded relies on this.
    library->m_searchable.reserve(library->m_exercises.size());
    for (const LibraryExercise &entry : std::as_const(library->m_exercises)) {
        Searchable searchable;
        searchable.compactName = {foldedCompact(entry.name.de), foldedCompact(entry.name.en),
                                  foldedCompact(entry.name.fr)};
        searchable.wordStarts = {compactWordStarts(entry.name.de), compactWordStarts(entry.name.en),
                                 compactWordStarts(entry.name.fr)};
        for (const QString &alias : entry.aliases)
            searchable.compactAliases << foldedCompact(alias);
        library->m_searchable.append(std::move(searchable));
    }
    // Only names of a single word are indexed, because search looks the typed words up one at a
    // time; a two-word name could never be found that way.
    for (const LibraryTerm &term : std::as_const(library->m_equipment))
        for (const QString *name : {&term.name.de, &term.name.en, &term.name.fr}) {
            const QStringList words = foldedWords(*name);
            if (words.size() == 1)
                library->m_equipmentByWord.insert(words.first(), term.id);
        }
    // The fixed words come last and replace an equal word taken from a name. A word whose
    // equipment id is not in the document is left out, so no filter can ask for unknown equipment.
    for (const auto &[word, id] : kEquipmentWords)
        if (equipmentIds.contains(QLatin1String(id)))
            library->m_equipmentByWord.insert(QLatin1String(word), QLatin1String(id));
    return library;
}

// The pointer leads into the library's own list, so it is valid only as long as the caller keeps
// the library alive.
const LibraryExercise *ExerciseLibrary::find(const QString &id) const
{
    const auto it = m_indexById.constFind(id);
    return it == m_indexById.cend() ? nullptr : &m_exercises.at(*it);
}

QString ExerciseLibrary::muscleName(const QString &id, const AppLocalizations &l10n) const
{
    for (const LibraryTerm &term : m_muscles)
        if (term.id == id)
            return term.name.in(l10n);
    return id;
}

QString ExerciseLibrary::equipmentName(const QString &id, const AppLocalizations &l10n) const
{
    for (const LibraryTerm &term : m_equipment)
        if (term.id == id)
            return term.name.in(l10n);
    return id;
}

// Tries the whole text first, so that an equipment word that is part of a name still counts as
// text. With no filter, "bench press db" that finds nothing is searched again as "benchpress"
// among dumbbell exercises, provided the library has that equipment.
QList<const LibraryExercise *> ExerciseLibrary::search(const Query &query, const AppLocalizations &l10n) const
{
    const QStringList wanted = query.equipment.isEmpty() ? QStringList{} : QStringList{query.equipment};
    const QStringList words = foldedWords(query.text);
    QList<const LibraryExercise *> found = searchFolded(words.join(QString()), query.muscle, wanted, l10n);
    // With fewer than two words there is no text left to search once an equipment word is taken
    // out.
    if (!found.isEmpty() || words.size() < 2)
        return found;
    QStringList rest;
    QStringList equipment = wanted;
    // With equipment already chosen, other equipment is not added: the list is met by any one of
    // its ids, so a further id would widen the choice.
    for (const QString &word : words) {
        const auto it = m_equipmentByWord.constFind(word);
        if (it == m_equipmentByWord.cend())
            rest << word;
        else if (query.equipment.isEmpty() || query.equipment == *it)
            equipment << *it;
    }
    // No words left would list everything with that equipment, and no word removed would repeat
    // the search that just came back empty.
    if (rest.isEmpty() || rest.size() == words.size())
        return found;
    return searchFolded(rest.join(QString()), query.muscle, equipment, l10n);
}

// `compact` must already be folded, as it is compared directly with the compact names. Muscle and
// equipment filter first, then the text gives the rank: 0 at the start of the name, 1 at the start
// of a later word, 2 inside a word, 3 in an alias only.
QList<const LibraryExercise *> ExerciseLibrary::searchFolded(const QString &compact, const QString &muscle,
                                                             const QStringList &equipment,
                                                             const AppLocalizations &l10n) const
{
    const int language = languageIndex(l10n);
    struct Hit {
        int rank;
        qsizetype index;
    };
    QList<Hit> hits;
    for (qsizetype i = 0; i < m_exercises.size(); ++i) {
        const LibraryExercise &entry = m_exercises.at(i);
        if (!muscle.isEmpty() && !entry.primaryMuscles.contains(muscle))
            continue;
        // One of the wanted ids is enough; an entry need not use them all.
        if (!equipment.isEmpty() && std::none_of(equipment.cbegin(), equipment.cend(), [&](const QString &id) {
                return entry.equipment.contains(id);
            }))
            continue;
        // Without text, whatever passes the filters is a hit of equal rank, so the result is
        // sorted by name alone.
        if (compact.isEmpty()) {
            hits.append({0, i});
            continue;
        }
        const Searchable &searchable = m_searchable.at(i);
        const QString &name = searchable.compactName.in(l10n);
        int rank = -1;
        // For the name "benchpress", "bench" is found at 0, "press" at 5, which is a word start,
        // and "ench" at 1, which is none: ranks 0, 1 and 2.
        const qsizetype at = name.indexOf(compact);
        if (at == 0)
            rank = 0;
        else if (at > 0)
            rank = searchable.wordStarts.at(language).contains(int(at)) ? 1 : 2;
        else if (std::any_of(searchable.compactAliases.cbegin(), searchable.compactAliases.cend(),
                             [&](const QString &alias) { return alias.contains(compact); }))
            rank = 3;
        if (rank >= 0)
            hits.append({rank, i});
    }
    // Names are compared in their folded form, so accents and case do not affect the order.
    // Entries with equal rank and name stay in library order because the sort is stable.
    std::stable_sort(hits.begin(), hits.end(), [&](const Hit &a, const Hit &b) {
        if (a.rank != b.rank)
            return a.rank < b.rank;
        return m_searchable.at(a.index).compactName.in(l10n) < m_searchable.at(b.index).compactName.in(l10n);
    });
    QList<const LibraryExercise *> result;
    result.reserve(hits.size());
    for (const Hit &hit : std::as_const(hits))
        result << &m_exercises.at(hit.index);
    return result;
}

} // namespace liftora::library
