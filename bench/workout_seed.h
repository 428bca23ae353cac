// The logged history the benchmarks share: finished workouts a day apart, each with its sets
// checked, written inside the caller's transaction on the store worker.
#pragma once

#include "core/database/database.h"

#include <QStringList>

namespace liftora::bench {

// `workouts` workouts of `exercisesPerWorkout` exercises (taken round the catalogue `exerciseIds`)
// with `setsPerExercise` completed sets each.
inline void insertWorkouts(db::Connection &c, const QStringList &exerciseIds, int workouts, int exercisesPerWorkout,
                           int setsPerExercise)
{
    const qint64 start = 1700000000;
    for (int w = 0; w < workouts; ++w) {
        db::WorkoutSessionsCompanion session;
        session.id = db::newId();
        session.name = QStringLiteral("Workout %1").arg(w);
        session.startedAt = db::fromUnixSeconds(start + w * 86400);
        session.finishedAt = db::fromUnixSeconds(start + w * 86400 + 3600);
        c.insert(session);
        for (int e = 0; e < exercisesPerWorkout; ++e)
            for (int s = 1; s <= setsPerExercise; ++s) {
                db::WorkoutSetsCompanion set;
                set.id = db::newId();
                set.workoutSessionId = session.id.value();
                set.exerciseId = exerciseIds[(w * exercisesPerWorkout + e) % exerciseIds.size()];
                set.setNumber = s;
                set.reps = 5 + (w + s) % 8;
                set.weight = 40.0 + (w % 60) + s;
                set.completedAt = db::fromUnixSeconds(start + w * 86400 + s * 60);
                c.insert(set);
            }
    }
}

} // namespace liftora::bench
