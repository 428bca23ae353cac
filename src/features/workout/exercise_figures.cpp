/*
 * Runs the per-workout figures query of one exercise as a single store call and returns it as a
 * task.
 */
#include "exercise_figures.h"

#include "core/database/database.h"

namespace liftora::workout {

namespace {
// Turns a store call into a task. The call is taken by value, so it lives as long as this
// coroutine.
QCoro::Task<QList<db::ExerciseSessionFigures>> awaited(db::StoreCall<QList<db::ExerciseSessionFigures>> call)
{
    co_return co_await call;
}
} // namespace

QCoro::Task<QList<db::ExerciseSessionFigures>> loadExerciseFigures(db::AppDatabase *database, QString exerciseId,
                                                                   QString beforeSessionId)
{
    // Both ids are captured by copy, so the query does not depend on this function's parameters.
    return awaited(database->call<QList<db::ExerciseSessionFigures>>([exerciseId, beforeSessionId](db::Connection &c) {
        return db::ops::exerciseFigures(c, exerciseId, beforeSessionId);
    }));
}

} // namespace liftora::workout
