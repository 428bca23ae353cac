#include "exercise_matching.h"

namespace liftora::transfer {

ImportedExerciseMatcher::ImportedExerciseMatcher(const QList<db::Exercise> &catalogue, LibraryLookup library)
    : m_library(std::move(library))
{
    for (const db::Exercise &exercise : catalogue) {
        const QString key = nameKey(exercise.name);
        if (!m_byName.contains(key))
            m_byName.insert(key, exercise);
        if (exercise.libraryId && !m_byLibraryId.contains(*exercise.libraryId))
            m_byLibraryId.insert(*exercise.libraryId, exercise);
    }
}

QString ImportedExerciseMatcher::nameKey(const QString &name)
{
    return name.trimmed().toLower();
}

ExerciseMatch ImportedExerciseMatcher::match(const QString &importedName) const
{
    ExerciseMatch out;
    if (const auto it = m_byName.constFind(nameKey(importedName)); it != m_byName.cend()) {
        out.existing = *it;
        return out;
    }
    if (!m_library)
        return out;
    const std::optional<LibraryEntryForImport> entry = m_library(importedName);
    if (!entry)
        return out;
    // The exercise made from that entry before, or one of the user's that already carries the
    // entry's name in the window's language: a second exercise of that name would not be stored.
    if (const auto it = m_byLibraryId.constFind(entry->libraryId); it != m_byLibraryId.cend()) {
        out.existing = *it;
        return out;
    }
    if (const auto it = m_byName.constFind(nameKey(entry->name)); it != m_byName.cend()) {
        out.existing = *it;
        return out;
    }
    out.libraryId = entry->libraryId;
    out.libraryName = entry->name;
    return out;
}

} // namespace liftora::transfer
