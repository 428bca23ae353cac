// AppDatabase's routine operations: each queues its worker-side counterpart from
// routine_operations.cpp as one request.
#include "database.h"
#include "operations.h"
#include "routine_operations.h"

namespace liftora::db {

namespace {
// The awaiter is taken by value so that it lives in the coroutine frame until the worker answers;
// a reference would dangle, since the callers below pass a temporary and return at once. The
// task's type comes from what await_resume() gives, with reference and const stripped, so the
// caller receives a value of its own.
template <typename Awaiter>
auto awaited(Awaiter call) -> QCoro::Task<std::decay_t<decltype(call.await_resume())>>
{
    co_return co_await call;
}
// callVoid hands back a StoreCall<bool>, so awaited() would give a Task<bool>; this variant waits
// for the same completion and drops the flag.
QCoro::Task<void> awaitedVoid(StoreCall<bool> call)
{
    co_await call;
}
} // namespace

QCoro::Task<QList<RoutineSummary>> AppDatabase::getRoutineSummaries(QString activePhaseId)
{
    // The lambda captures copies because it runs later on the worker, when this function has
    // returned and its parameters are gone. The other operations with arguments capture in the
    // same way.
    return awaited(call<QList<RoutineSummary>>(
        [activePhaseId](Connection &c) { return ops::routineSummaries(c, activePhaseId); }));
}

QCoro::Task<QList<WorkoutPlan>> AppDatabase::getAllRoutines()
{
    // The operation needs nothing but the connection, so its address serves as the request without
    // a lambda.
    return awaited(call<QList<WorkoutPlan>>(&ops::allRoutines));
}

QCoro::Task<std::optional<RoutineDetail>> AppDatabase::getRoutineDetail(QString planId, QString activePhaseId)
{
    return awaited(call<std::optional<RoutineDetail>>(
        [planId, activePhaseId](Connection &c) { return ops::routineDetail(c, planId, activePhaseId); }));
}

QCoro::Task<QString> AppDatabase::insertRoutine(QString name, std::optional<QString> description)
{
    // The clock is read here, before queueing, so the routine carries the time of the request even
    // if the worker reaches it seconds later.
    const qint64 now = ops::nowSeconds();
    return awaited(call<QString>(
        [name, description, now](Connection &c) { return ops::insertRoutine(c, name, description, now); }));
}

QCoro::Task<bool> AppDatabase::updateRoutine(QString planId, QString name, std::optional<QString> description)
{
    const qint64 now = ops::nowSeconds();
    return awaited(call<bool>([planId, name, description, now](Connection &c) {
        return ops::updateRoutine(c, planId, name, description, now);
    }));
}

QCoro::Task<bool> AppDatabase::softDeleteRoutine(QString planId)
{
    // No time is passed along: the deletion sets flags and leaves updated_at alone.
    return awaited(call<bool>([planId](Connection &c) { return ops::softDeleteRoutine(c, planId); }));
}

QCoro::Task<WorkoutPlanExercise> AppDatabase::addRoutineExercise(QString planId, QString exerciseId)
{
    const qint64 now = ops::nowSeconds();
    return awaited(call<WorkoutPlanExercise>(
        [planId, exerciseId, now](Connection &c) { return ops::addRoutineExercise(c, planId, exerciseId, now); }));
}

QCoro::Task<bool> AppDatabase::removeRoutineExercise(QString rowId)
{
    const qint64 now = ops::nowSeconds();
    return awaited(call<bool>([rowId, now](Connection &c) { return ops::removeRoutineExercise(c, rowId, now); }));
}

QCoro::Task<void> AppDatabase::reorderRoutineExercises(QString planId, QStringList rowIds)
{
    const qint64 now = ops::nowSeconds();
    return awaitedVoid(
        callVoid([planId, rowIds, now](Connection &c) { ops::reorderRoutineExercises(c, planId, rowIds, now); }));
}

QCoro::Task<bool> AppDatabase::setRoutineTargets(QString rowId, RoutineTargets targets)
{
    const qint64 now = ops::nowSeconds();
    return awaited(
        call<bool>([rowId, targets, now](Connection &c) { return ops::setRoutineTargets(c, rowId, targets, now); }));
}

QCoro::Task<bool> AppDatabase::setRoutineExerciseNotes(QString rowId, std::optional<QString> notes)
{
    const qint64 now = ops::nowSeconds();
    return awaited(
        call<bool>([rowId, notes, now](Connection &c) { return ops::setRoutineExerciseNotes(c, rowId, notes, now); }));
}

QCoro::Task<QString> AppDatabase::startRoutineWorkout(QString planId, QString activePhaseId)
{
    const qint64 now = ops::nowSeconds();
    // The check for a running workout and the inserts travel as one request, so callers need no
    // check of their own first.
    return awaited(call<QString>([planId, activePhaseId, now](Connection &c) {
        return ops::startRoutineWorkout(c, planId, activePhaseId, now);
    }));
}

QCoro::Task<int> AppDatabase::countLocalRoutines()
{
    return awaited(call<int>(&ops::countLocalRoutines));
}

} // namespace liftora::db
