// AppDatabase's workout operations: each queues its worker-side counterpart from
// workout_operations.cpp as one request.
#include "database.h"
#include "operations.h"
#include "workout_operations.h"

namespace liftora::db {

namespace {
// Turns the awaitable of a queued request into a Task. The awaiter is taken by value so that it
// lives in the coroutine's own frame, as the methods below return before the result is there. The
// result type is decayed, so the Task holds a value and not a reference into the awaiter.
template <typename Awaiter>
auto awaited(Awaiter call) -> QCoro::Task<std::decay_t<decltype(call.await_resume())>>
{
    co_return co_await call;
}
// Drops the bool, so a caller of a void operation hears of a failure only through the exception
// that co_await rethrows.
QCoro::Task<void> awaitedVoid(StoreCall<bool> call)
{
    co_await call;
}
} // namespace

QCoro::Task<std::optional<WorkoutSession>> AppDatabase::getUnfinishedWorkout()
{
    return awaited(call<std::optional<WorkoutSession>>(&ops::unfinishedWorkout));
}

QCoro::Task<QString> AppDatabase::startWorkout(QString name, QStringList exerciseIds, QString activePhaseId)
{
    // The time is read when the call is made, not when the worker gets to it, so waiting in the
    // queue does not shift the start of the workout.
    const qint64 now = ops::nowSeconds();
    // Captured by copy because this method returns at once and its parameters are gone when the
    // worker runs the lambda. The other operations with arguments do the same.
    return awaited(call<QString>([name, exerciseIds, activePhaseId, now](Connection &c) {
        return ops::startWorkout(c, name, exerciseIds, activePhaseId, now);
    }));
}

QCoro::Task<void> AppDatabase::addExerciseToWorkout(QString sessionId, QString exerciseId, QString activePhaseId)
{
    return awaitedVoid(callVoid([sessionId, exerciseId, activePhaseId](Connection &c) {
        ops::addExerciseToWorkout(c, sessionId, exerciseId, activePhaseId);
    }));
}

QCoro::Task<WorkoutSet> AppDatabase::addWorkoutSet(QString sessionId, QString exerciseId)
{
    return awaited(call<WorkoutSet>(
        [sessionId, exerciseId](Connection &c) { return ops::addWorkoutSet(c, sessionId, exerciseId); }));
}

QCoro::Task<bool> AppDatabase::removeWorkoutSet(QString setId)
{
    return awaited(call<bool>([setId](Connection &c) { return ops::removeWorkoutSet(c, setId); }));
}

QCoro::Task<bool> AppDatabase::updateWorkoutSetValues(QString setId, std::optional<qint64> reps,
                                                      std::optional<double> weight,
                                                      std::optional<qint64> durationSeconds,
                                                      std::optional<double> distanceMeters)
{
    // All four values are written each time, and an empty one clears its column. A caller who
    // changes only the weight must pass the current repetitions, seconds and distance along with
    // it.
    return awaited(call<bool>([setId, reps, weight, durationSeconds, distanceMeters](Connection &c) {
        return ops::updateWorkoutSetValues(c, setId, reps, weight, durationSeconds, distanceMeters);
    }));
}

QCoro::Task<bool> AppDatabase::updateWorkoutSetKind(QString setId, QString setType, std::optional<double> rpe)
{
    // An empty rpe clears the stored one, so changing just the kind means passing the current rpe
    // again.
    return awaited(
        call<bool>([setId, setType, rpe](Connection &c) { return ops::updateWorkoutSetKind(c, setId, setType, rpe); }));
}

QCoro::Task<bool> AppDatabase::setWorkoutSetCompleted(QString setId, bool completed)
{
    // Used only when the set is being completed; taking the mark away stores no time.
    const qint64 now = ops::nowSeconds();
    return awaited(call<bool>(
        [setId, completed, now](Connection &c) { return ops::setWorkoutSetCompleted(c, setId, completed, now); }));
}

QCoro::Task<bool> AppDatabase::renameWorkout(QString sessionId, QString name)
{
    return awaited(call<bool>([sessionId, name](Connection &c) { return ops::renameWorkout(c, sessionId, name); }));
}

QCoro::Task<bool> AppDatabase::setWorkoutNotes(QString sessionId, QString notes)
{
    return awaited(call<bool>([sessionId, notes](Connection &c) { return ops::setWorkoutNotes(c, sessionId, notes); }));
}

QCoro::Task<bool> AppDatabase::finishWorkout(QString sessionId)
{
    // Taken before queueing, as in startWorkout, so the end is the moment of the request.
    const qint64 now = ops::nowSeconds();
    return awaited(call<bool>([sessionId, now](Connection &c) { return ops::finishWorkout(c, sessionId, now); }));
}

QCoro::Task<bool> AppDatabase::softDeleteWorkout(QString sessionId)
{
    return awaited(call<bool>([sessionId](Connection &c) { return ops::softDeleteWorkout(c, sessionId); }));
}

QCoro::Task<std::optional<WorkoutDetail>> AppDatabase::getWorkoutDetail(QString sessionId, QString activePhaseId)
{
    return awaited(call<std::optional<WorkoutDetail>>(
        [sessionId, activePhaseId](Connection &c) { return ops::workoutDetail(c, sessionId, activePhaseId); }));
}

QCoro::Task<QList<WorkoutOverview>> AppDatabase::getWorkoutHistory(int limit, int offset)
{
    return awaited(
        call<QList<WorkoutOverview>>([limit, offset](Connection &c) { return ops::workoutHistory(c, limit, offset); }));
}

QCoro::Task<std::optional<WorkoutOverview>> AppDatabase::getWorkoutOverview(QString sessionId)
{
    return awaited(call<std::optional<WorkoutOverview>>(
        [sessionId](Connection &c) { return ops::workoutOverview(c, sessionId); }));
}

QCoro::Task<int> AppDatabase::countLocalWorkouts()
{
    return awaited(call<int>(&ops::countLocalWorkouts));
}

QCoro::Task<OutOfLimitRows> AppDatabase::countOutOfLimitRows()
{
    return awaited(call<OutOfLimitRows>(&ops::countOutOfLimitRows));
}

QCoro::Task<QList<ExerciseSession>> AppDatabase::getExerciseSessions(QString exerciseId, QString beforeSessionId)
{
    // An empty beforeSessionId means no upper bound: every finished workout with a matching set is
    // returned.
    return awaited(call<QList<ExerciseSession>>([exerciseId, beforeSessionId](Connection &c) {
        return ops::exerciseSessions(c, exerciseId, beforeSessionId);
    }));
}

QCoro::Task<QList<PlannedSet>> AppDatabase::getPlannedSets(QString exerciseId, QString activePhaseId)
{
    return awaited(call<QList<PlannedSet>>([exerciseId, activePhaseId](Connection &c) {
        // The phase is resolved and its plan read in one request on the same connection. An empty
        // id means that no phase applies, which gives an empty plan without a lookup.
        const QString phaseId = ops::resolvedPhaseId(c, activePhaseId);
        return phaseId.isEmpty() ? QList<PlannedSet>() : ops::plannedSets(c, exerciseId, phaseId);
    }));
}

} // namespace liftora::db
