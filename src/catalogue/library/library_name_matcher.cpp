/*
 * Finds the one library entry that a foreign exercise name stands for. The constructor files each
 * name and alias under three keys: words in order, words sorted, and words sorted without
 * equipment. A lookup tries them from strictest to loosest and stops at the first key it finds,
 * even if that key is ambiguous. Only the loosest step compares equipment with the entry.
 */
#include "library_name_matcher.h"

#include <algorithm>

namespace liftora::library {

namespace {

// The equipment words trackers put into a name or its suffix, with the entry equipment each
// stands for.
constexpr std::pair<const char *, const char *> kSuffixWords[] = {
    {"barbell", "barbell"},      {"dumbbell", "dumbbell"},     {"dumbbells", "dumbbell"}, {"db", "dumbbell"},
    {"bb", "barbell"},           {"cable", "cable"},           {"cables", "cable"},       {"machine", "machine"},
    {"smith", "smith_machine"},  {"kettlebell", "kettlebell"}, {"kb", "kettlebell"},      {"band", "band"},
    {"resistance", "band"},      {"bodyweight", "bodyweight"}, {"langhantel", "barbell"}, {"kurzhantel", "dumbbell"},
    {"kurzhanteln", "dumbbell"}, {"kabelzug", "cable"},        {"maschine", "machine"},   {"barre", "barbell"},
    {"haltere", "dumbbell"},     {"halteres", "dumbbell"},     {"poulie", "cable"},
};

// Ids are kept in a set, so an entry whose German and English names are equal counts once and
// stays a single answer.
void add(QHash<QString, QSet<QString>> &index, const QString &key, const QString &id)
{
    if (!key.isEmpty())
        index[key].insert(id);
}

} // namespace

// The library must not be null, as its entries are read at once. The equipment words are filled
// first because withoutEquipment needs them for the third key.
LibraryNameMatcher::LibraryNameMatcher(std::shared_ptr<const ExerciseLibrary> library) : m_library(std::move(library))
{
    for (const auto &[word, id] : kSuffixWords)
        m_equipmentWords.insert(QLatin1String(word), QLatin1String(id));
    for (const LibraryExercise &entry : m_library->exercises()) {
        QStringList names{entry.name.de, entry.name.en, entry.name.fr};
        names << entry.aliases;
        for (const QString &name : std::as_const(names)) {
            const QStringList words = foldedWords(name);
            // "Bench Press (Barbell)" is filed as "benchpressbarbell", "barbell bench press" and
            // "bench press".
            add(m_byCompact, words.join(QString()), entry.id);
            add(m_byWords, ordered(words), entry.id);
            add(m_byBareWords, ordered(withoutEquipment(words, nullptr)), entry.id);
        }
    }
}

QString LibraryNameMatcher::ordered(const QStringList &words)
{
    QStringList sorted = words;
    std::sort(sorted.begin(), sorted.end());
    // The blank keeps word borders in the key, so different words cannot run together into the
    // same text.
    return sorted.join(QLatin1Char(' '));
}

// Building the index passes null, since only the remaining words matter there; match passes a set
// to learn which equipment the name asks for.
QStringList LibraryNameMatcher::withoutEquipment(const QStringList &words, QSet<QString> *equipment) const
{
    QStringList rest;
    for (const QString &word : words) {
        const auto it = m_equipmentWords.constFind(word);
        if (it == m_equipmentWords.cend())
            rest << word;
        else if (equipment && *it != QLatin1String("bodyweight")) // no equipment, so it rules none out
            equipment->insert(*it);
    }
    return rest;
}

QString LibraryNameMatcher::match(const QString &name) const
{
    const QStringList words = foldedWords(name);
    if (words.isEmpty())
        return {};
    // A name an entry lists exactly decides, even when its bare words fit several.
    if (const auto it = m_byCompact.constFind(words.join(QString())); it != m_byCompact.cend())
        return it->size() == 1 ? *it->cbegin() : QString();
    if (const auto it = m_byWords.constFind(ordered(words)); it != m_byWords.cend())
        return it->size() == 1 ? *it->cbegin() : QString();

    QSet<QString> equipment;
    const QStringList bare = withoutEquipment(words, &equipment);
    // A name made of equipment words alone says nothing about the exercise.
    if (bare.isEmpty())
        return {};
    const auto it = m_byBareWords.constFind(ordered(bare));
    if (it == m_byBareWords.cend())
        return {};
    // Say "Bench Press" uses a barbell and "Dumbbell Bench Press" a dumbbell: "Bench Press DB"
    // reaches both through "bench press", and dumbbell leaves only the second. Without an
    // equipment word both would fit, and the answer is empty.
    QStringList fitting;
    for (const QString &id : *it) {
        // Never null: the ids in the index come from this same library.
        const LibraryExercise *entry = m_library->find(id);
        if (equipment.isEmpty() || std::any_of(equipment.cbegin(), equipment.cend(), [&](const QString &wanted) {
                return entry->equipment.contains(wanted);
            }))
            fitting << id;
    }
    return fitting.size() == 1 ? fitting.first() : QString();
}

} // namespace liftora::library
