/*
 * Groups tag assignments into a set of tag ids per exercise, then uses those sets to narrow a
 * list. Search and tags must both match, while one of the selected tags is enough.
 */
#include "exercise_filter.h"

namespace liftora::workout {

QList<db::Exercise> filterExercises(const QList<db::Exercise> &exercises,
                                    const QHash<QString, QSet<QString>> &tagIdsByExercise, const QString &search,
                                    const QStringList &selectedTagIds)
{
    const QString wanted = search.trimmed();
    // Nothing to filter by: the same list, shared rather than copied row by row.
    if (wanted.isEmpty() && selectedTagIds.isEmpty())
        return exercises;
    QList<db::Exercise> out;
    for (const db::Exercise &exercise : exercises) {
        if (!wanted.isEmpty() && !exercise.name.contains(wanted, Qt::CaseInsensitive))
            continue;
        if (!selectedTagIds.isEmpty()) {
            // An exercise without assignments gets an empty set here, so it drops out as soon as a
            // tag is selected.
            const QSet<QString> carried = tagIdsByExercise.value(exercise.id);
            bool any = false;
            for (const QString &tagId : selectedTagIds)
                any = any || carried.contains(tagId);
            if (!any)
                continue;
        }
        out.append(exercise);
    }
    return out;
}

QHash<QString, QSet<QString>> tagIdsByExercise(const QList<db::ExerciseTagAssignment> &assignments)
{
    QHash<QString, QSet<QString>> out;
    for (const db::ExerciseTagAssignment &a : assignments)
        out[a.exerciseId].insert(a.tagId);
    return out;
}

} // namespace liftora::workout
