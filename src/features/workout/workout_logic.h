#pragma once

#include "core/constants/exercise_type.h"
#include "core/constants/intensity_unit.h"
#include "core/database/workout_records.h"
#include "core/widgets/sets_editor_logic.h"

#include <QList>
#include <QString>

#include <optional>

namespace liftora::db {
struct ExerciseSessionFigures;
}

// What the workout log computes apart from its views: estimated one-rep maxima, volume, personal
// records, the progress per workout and the short texts of a logged exercise. Loads of weight
// exercises are kilograms here; they are shown in the preferred weight unit.
namespace liftora::workout {

using sets_editor::NumberFormat;

// The Epley estimate of the one-repetition maximum: weight × (1 + reps / 30); one repetition is
// the weight itself. Nothing without a load or without repetitions.
std::optional<double> epleyOneRepMax(std::optional<double> weight, std::optional<qint64> reps);

// Whether the exercise's sets count towards volume and one-rep maxima: loads in kilograms
// lifted for repetitions.
bool liftsWeight(const db::Exercise &exercise);
// Sum of load × reps over the completed sets within the limits (weight exercises only; else 0).
double volume(const db::Exercise &exercise, const QList<db::WorkoutSet> &sets);

// An exercise's best figures over completed sets; sets holding a value outside the limits
// (value_limits.h) are left out.
struct ExerciseRecords {
    std::optional<double> heaviest; // the load as stored (kg for weight exercises)
    std::optional<double> bestOneRepMax; // kg, weight exercises only
    std::optional<qint64> mostReps; // reps exercises
    std::optional<qint64> longestSeconds; // timer and stopwatch exercises
    std::optional<double> longestDistance; // metres, distance exercises
    bool operator==(const ExerciseRecords &) const = default;
    bool isEmpty() const { return *this == ExerciseRecords{}; }
};
ExerciseRecords records(const db::Exercise &exercise, const QList<db::WorkoutSet> &sets);
ExerciseRecords records(const db::Exercise &exercise, const QList<db::ExerciseSession> &sessions);
// The same from the store's per-workout figures (no sets read).
ExerciseRecords records(const db::Exercise &exercise, const QList<db::ExerciseSessionFigures> &sessions);
// The figures of `now` that beat a figure of `before` (a figure `before` lacks is no record yet).
ExerciseRecords improved(const ExerciseRecords &before, const ExerciseRecords &now);

// One point of an exercise's progress: a finished workout's best estimated one-rep max and its
// volume of that exercise.
struct ProgressPoint {
    QDateTime at;
    std::optional<double> bestOneRepMax;
    double volume = 0;
    bool operator==(const ProgressPoint &) const = default;
};
QList<ProgressPoint> progress(const db::Exercise &exercise, const QList<db::ExerciseSession> &sessions);
QList<ProgressPoint> progress(const db::Exercise &exercise, const QList<db::ExerciseSessionFigures> &sessions);

// ---- texts ----

// A load with its unit as the user reads it, rounded for the unit: "60 kg", "132,3 lbs", "70 %",
// "5" (level, band).
QString loadText(double stored, LoadUnit unit, const NumberFormat &format);
// A distance kept in metres, in the preferred distance unit: "5 km", "400 m".
QString distanceText(double metres, const NumberFormat &format);
// What one set holds, by exercise type: "10 × 60 kg", "10", "0:45", "400 m".
QString setText(const db::Exercise &exercise, std::optional<qint64> reps, std::optional<double> weight,
                std::optional<qint64> seconds, std::optional<double> distance, const NumberFormat &format);
// The "last time" line of an exercise: "3 × 10 · 60 kg" when every set had the same figure,
// "10, 8, 6 · 60 kg" otherwise (the heaviest load); empty without sets.
QString lastTimeText(const db::Exercise &exercise, const QList<db::WorkoutSet> &sets, const NumberFormat &format);
// The target of a planned set as its greyed text: "10 × 60 kg", "0:45", "400 m", "—" without one.
QString targetText(const db::Exercise &exercise, const db::PlannedSet *planned, const NumberFormat &format);

// A duration as h:mm:ss, or m:ss under an hour.
QString elapsedText(qint64 seconds);

} // namespace liftora::workout
