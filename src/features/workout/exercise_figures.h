#pragma once

#include "core/database/workout_operations.h"

#include <QCoroTask>

namespace liftora::db {
class AppDatabase;
}

namespace liftora::workout {

// An exercise's per-workout figures (`db::ops::exerciseFigures`) as one store request; with
// `beforeSessionId`, only workouts started before that one.
QCoro::Task<QList<db::ExerciseSessionFigures>> loadExerciseFigures(db::AppDatabase *database, QString exerciseId,
                                                                   QString beforeSessionId = {});

} // namespace liftora::workout
