#pragma once

#include "records.h"
#include "workout_records.h"

#include <QList>
#include <QString>

#include <optional>

namespace liftora::db {

// One line of the routines list: the routine with how many exercises it holds (those still in
// the catalogue) and about how long it takes, in seconds.
struct RoutineSummary {
    WorkoutPlan plan;
    int exerciseCount = 0;
    qint64 estimatedSeconds = 0;
    bool operator==(const RoutineSummary &) const = default;
};

// One exercise of a routine: its row (targets, notes, position) and its catalogue row, with the
// number of working sets the active phase plans for it (what a start takes when the routine
// gives no sets).
struct RoutineExercise {
    WorkoutPlanExercise row;
    Exercise exercise;
    int phaseSets = 0;
    bool operator==(const RoutineExercise &) const = default;
};

// A routine with its exercises in order. Rows of exercises deleted from the catalogue are kept
// in the store but not listed.
struct RoutineDetail {
    WorkoutPlan plan;
    QList<RoutineExercise> exercises;
    bool operator==(const RoutineDetail &) const = default;
};

// The targets a routine may give one exercise; nothing means "as the active phase plans".
struct RoutineTargets {
    std::optional<qint64> sets;
    std::optional<qint64> reps;
    std::optional<qint64> restSeconds;
    bool operator==(const RoutineTargets &) const = default;
};

} // namespace liftora::db
