#pragma once

// Routines (tables workout_plans and workout_plan_exercises) as their operations run on the
// store worker. Like workouts, routines stay on this device: the synchronisation never reads
// these tables.

#include "connection.h"
#include "routine_records.h"

#include <QStringList>

namespace liftora::db::ops {

// Limits of a routine exercise's targets; a value outside is refused with its message.
inline constexpr qint64 kMaxTargetSets = 50;
inline constexpr qint64 kMaxTargetReps = 1000;
inline constexpr qint64 kMaxRestSeconds = 3600;
// The estimate of a routine's length: each set takes this long, plus its rest (the routine's,
// else the rest timer's default).
inline constexpr qint64 kEstimatedSetSeconds = 45;
inline constexpr qint64 kEstimatedRestSeconds = 90;

// Live routines by name (case-insensitive), with their counts and estimated lengths. The
// estimate counts the routine's sets, else the active phase's working sets (at least one).
QList<RoutineSummary> routineSummaries(Connection &c, const QString &activePhaseId);
std::optional<RoutineDetail> routineDetail(Connection &c, const QString &planId, const QString &activePhaseId);
// Live routines (plain rows) by name, for the assistant's look-ups.
QList<WorkoutPlan> allRoutines(Connection &c);

// A new routine; the name follows the store's rules (1 to 100 characters). Its id.
QString insertRoutine(Connection &c, const QString &name, const std::optional<QString> &description, qint64 now);
// Writes name and description of a live routine; false when it is gone.
bool updateRoutine(Connection &c, const QString &planId, const QString &name, const std::optional<QString> &description,
                   qint64 now);
bool softDeleteRoutine(Connection &c, const QString &planId);

// Appends a catalogue exercise to a live routine (refused when it is already in it or is no
// longer in the catalogue); the new row.
WorkoutPlanExercise addRoutineExercise(Connection &c, const QString &planId, const QString &exerciseId, qint64 now);
// Removes one exercise's row; the others keep their order (numbered 0..n-1 again).
bool removeRoutineExercise(Connection &c, const QString &rowId, qint64 now);
// Gives the routine's rows the order of `rowIds`; rows not named (those of deleted exercises)
// follow in their previous order.
void reorderRoutineExercises(Connection &c, const QString &planId, const QStringList &rowIds, qint64 now);
// Writes the three targets of a row (nothing clears one); refused outside the limits above.
bool setRoutineTargets(Connection &c, const QString &rowId, const RoutineTargets &targets, qint64 now);
bool setRoutineExerciseNotes(Connection &c, const QString &rowId, const std::optional<QString> &notes, qint64 now);

// The rows one exercise of a routine gets in a workout: `sets` rows when the routine gives
// them, else the phase's planned working sets (one empty row when there are none). The
// routine's reps replace the planned reps, its rest the planned rests; loads, seconds and
// distances come from the planned set at the same place (or the last one).
QList<PlannedSet> routinePlan(const WorkoutPlanExercise &row, const QList<PlannedSet> &phasePlan);
// The plan of `exerciseId` in the routine `planId` (any stored row, also of a deleted routine);
// nothing when the routine does not hold it.
std::optional<WorkoutPlanExercise> routineRowFor(Connection &c, const QString &planId, const QString &exerciseId);

// Starts a workout from a live routine: its name and id recorded, its exercises in order, each
// with the rows of `routinePlan`. Refused while another workout is unfinished or when the
// routine has no exercise left in the catalogue. The new workout's id.
QString startRoutineWorkout(Connection &c, const QString &planId, const QString &activePhaseId, qint64 now);

// Live routines: kept only on this device.
int countLocalRoutines(Connection &c);

} // namespace liftora::db::ops
