#include "exercise_matching.h"

namespace liftora::transfer {

ImportedExerciseMatcher::ImportedExerciseMatcher(const QList<db::Exercise> &catalogue)
{
    for (const db::Exercise &exercise : catalogue) {
        const QString key = nameKey(exercise.name);
        if (!m_byName.contains(key))
            m_byName.insert(key, exercise);
        if (exercise.libraryId && !m_byLibraryId.contains(*exercise.libraryId))
            m_byLibraryId.insert(*exercise.libraryId, exercise);
    }
}

QString ImportedExerciseMatcher::nameKey(const QString &name) { return name.trimmed().toLower(); }

ExerciseMatch ImportedExerciseMatcher::match(const QString &importedName) const
{
    ExerciseMatch out;
    if (const auto it = m_byName.constFind(nameKey(importedName)); it != m_byName.cend()) {
        out.existing = *it;
        return out;
    }
    // A library matcher plugs in here: it maps the name to a library id, which finds the
    // catalogue's exercise made from that library entry (m_byLibraryId) or gives a new exercise
    // its library id.
    return out;
}

} // namespace liftora::transfer
