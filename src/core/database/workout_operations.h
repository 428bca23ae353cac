#pragma once

// The workout log's operations as they run on the store worker. Workouts stay on this device:
// the synchronisation never reads these tables.

#include "connection.h"
#include "workout_records.h"

#include <QStringList>

namespace liftora::db {

// The figures of one exercise in one finished workout, over its completed sets, as the store
// groups them: what records and progress are made of, without reading every set.
struct ExerciseSessionFigures {
    QString sessionId;
    QDateTime startedAt;
    std::optional<double> heaviest; // the largest load
    std::optional<double> bestOneRepMax; // the best Epley estimate of a set with load and reps
    std::optional<qint64> mostReps;
    std::optional<double> longestDistance; // metres
    std::optional<qint64> longestSeconds;
    double volume = 0; // load × reps summed
    bool operator==(const ExerciseSessionFigures &) const = default;
};

} // namespace liftora::db

namespace liftora::db::ops {

// The phase whose plan a workout follows: the active phase when it is live, else the first
// live phase; empty when there is none.
QString resolvedPhaseId(Connection &c, const QString &activePhaseId);
// The working sets `exerciseId` has in `phaseId`, each with the rest that follows it.
QList<PlannedSet> plannedSets(Connection &c, const QString &exerciseId, const QString &phaseId);

// Inserts an exercise's rows of a new workout, one per planned set (one empty row for none).
void insertPlanRows(Connection &c, const QString &sessionId, const Exercise &exercise, const QList<PlannedSet> &plan);

// The unfinished live workout, if there is one (the newest, should an old file hold more).
std::optional<WorkoutSession> unfinishedWorkout(Connection &c);
// Starts a workout named `name` with one row per planned working set of each exercise (a
// single empty row for an exercise without a plan). Refused while another one is unfinished.
QString startWorkout(Connection &c, const QString &name, const QStringList &exerciseIds, const QString &activePhaseId,
                     qint64 now);
// Adds an exercise's planned rows to an unfinished workout; refused when it is already part of it.
void addExerciseToWorkout(Connection &c, const QString &sessionId, const QString &exerciseId,
                          const QString &activePhaseId);
// A new last set of the exercise in this workout, with the values of its last set; the new row.
WorkoutSet addWorkoutSet(Connection &c, const QString &sessionId, const QString &exerciseId);
// Removes a set of this workout; the exercise's other sets are numbered 1..n again.
bool removeWorkoutSet(Connection &c, const QString &setId);
// Writes what was done (reps, the load as stored, seconds, metres).
bool updateWorkoutSetValues(Connection &c, const QString &setId, std::optional<qint64> reps,
                            std::optional<double> weight, std::optional<qint64> durationSeconds,
                            std::optional<double> distanceMeters);
// Writes what kind of set it was (warmup, working, drop, failure) and its effort (1-10, or none).
bool updateWorkoutSetKind(Connection &c, const QString &setId, const QString &setType, std::optional<double> rpe);
// Marks a set done at `now` (or clears the mark).
bool setWorkoutSetCompleted(Connection &c, const QString &setId, bool completed, qint64 now);
bool renameWorkout(Connection &c, const QString &sessionId, const QString &name);
bool setWorkoutNotes(Connection &c, const QString &sessionId, const QString &notes);
// Stores the end of an unfinished workout; false when it is finished, deleted or unknown.
bool finishWorkout(Connection &c, const QString &sessionId, qint64 now);
// Soft-deletes a workout; its sets go with it (every read skips sets of deleted workouts).
bool softDeleteWorkout(Connection &c, const QString &sessionId);

std::optional<WorkoutDetail> workoutDetail(Connection &c, const QString &sessionId, const QString &activePhaseId);
// Finished live workouts, newest first.
QList<WorkoutOverview> workoutHistory(Connection &c, int limit, int offset);
std::optional<WorkoutOverview> workoutOverview(Connection &c, const QString &sessionId);
// Live workouts, finished or not: what only this device holds.
int countLocalWorkouts(Connection &c);
OutOfLimitRows countOutOfLimitRows(Connection &c);
// The completed sets within the limits of `exerciseId` in finished live workouts, oldest
// workout first; with `beforeSessionId`, only workouts started before that one.
QList<ExerciseSession> exerciseSessions(Connection &c, const QString &exerciseId, const QString &beforeSessionId = {});
// The same workouts as `exerciseSessions`, each reduced to its figures in one grouped query.
QList<ExerciseSessionFigures> exerciseFigures(Connection &c, const QString &exerciseId,
                                              const QString &beforeSessionId = {});
// The completed sets of the exercise's most recent finished workout other than `exceptSessionId`.
QList<WorkoutSet> lastTimeSets(Connection &c, const QString &exerciseId, const QString &exceptSessionId);

} // namespace liftora::db::ops
