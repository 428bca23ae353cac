#pragma once

#include "core/database/records.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QStringList>

namespace liftora::workout {

// The exercises a search and tag chips leave: the name contains the search text (case and
// surrounding blanks ignored), and with chips chosen the exercise carries at least one of them.
// The list keeps its order.
QList<db::Exercise> filterExercises(const QList<db::Exercise> &exercises,
                                    const QHash<QString, QSet<QString>> &tagIdsByExercise, const QString &search,
                                    const QStringList &selectedTagIds);

// Tag ids per exercise from the assignment rows.
QHash<QString, QSet<QString>> tagIdsByExercise(const QList<db::ExerciseTagAssignment> &assignments);

} // namespace liftora::workout
