#pragma once

#include "records.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

namespace liftora::db {

// One planned working set of an exercise in the active phase, and the rest the plan puts right
// after it (its seconds), if any.
struct PlannedSet {
    std::optional<qint64> reps;
    std::optional<qint64> seconds;
    std::optional<double> distance;
    std::optional<double> intensity;
    std::optional<qint64> restAfter;
    bool operator==(const PlannedSet &) const = default;
};

// One exercise of a workout: its catalogue row, the plan of the active phase, the rows logged
// for it in this workout (by set number) and the completed sets of its last finished workout.
struct WorkoutExercise {
    Exercise exercise;
    QList<PlannedSet> plan;
    QList<WorkoutSet> sets;
    QList<WorkoutSet> lastTime;
};

// A workout with its exercises in the order they were added.
struct WorkoutDetail {
    WorkoutSession session;
    QList<WorkoutExercise> exercises;
};

// One line of the history: a workout with its counts and its volume (kilograms lifted in
// completed sets of weight exercises).
struct WorkoutOverview {
    QString id;
    QString name;
    QDateTime startedAt;
    std::optional<QDateTime> finishedAt;
    int exerciseCount = 0;
    int setsDone = 0;
    double volume = 0;
    bool operator==(const WorkoutOverview &) const = default;
};

// The completed sets of one exercise in one finished workout.
struct ExerciseSession {
    QString sessionId;
    QDateTime startedAt;
    QList<WorkoutSet> sets;
};

// Stored rows holding a number outside the set limits (value_limits.h): kept as they are, left
// out of records and volume, and counted so that they can be reported.
struct OutOfLimitRows {
    int workoutSets = 0; // logged sets of live workouts
    int phaseSets = 0; // planned sets that are not deleted
    bool operator==(const OutOfLimitRows &) const = default;
};

} // namespace liftora::db
