#pragma once

#include "../constants/exercise_type.h"
#include "../constants/weight_unit.h"
#include "records.h"

#include <QString>

#include <string>

// The numbers a set may hold. The fields, the assistant's actions and the records all use these
// limits: a value outside them is refused where it is typed or sent, and rows that already hold
// one (written by an older version, restored or imported) are kept as they are but left out of
// records and volume.
namespace liftora::limits {

inline constexpr qint64 kMaxReps = 1000;
inline constexpr qint64 kMaxSeconds = 24 * 60 * 60;
inline constexpr double kMaxLoadKg = 1000;
inline constexpr double kMaxLoadLbs = 2200;
// Distances are logged in metres: up to 1,000 km.
inline constexpr double kMaxDistanceMetres = 1000.0 * 1000.0;
// Percent, levels and band colours are kept as given.
inline constexpr double kMaxOtherLoad = 1000;

// What a number is: its limits are 0 to the maximum of its kind.
enum class Quantity { reps, seconds, distance, weight, otherLoad };
enum class Fault { none, negative, tooLarge };

// The largest value in the unit it is typed in (kilograms, or pounds for a weight in lbs).
double maximum(Quantity quantity, WeightUnit typedIn = WeightUnit::kg);
// What a value in stored units (repetitions, seconds, metres, kilograms) breaks; a weight typed
// in pounds is held to the pound limit.
Fault check(Quantity quantity, double stored, WeightUnit typedIn = WeightUnit::kg);
// The assistant's error for a parameter outside its limits: "\"reps\" must be between 0 and 1000."
QString refusal(Quantity quantity, const char *parameter, WeightUnit typedIn = WeightUnit::kg);

// What the reps column of a logged set counts for an exercise type (metres for distances).
Quantity repsQuantity(ExerciseType type);
// Whether every value of a logged set lies within its limits (what records and volume read).
bool withinLimits(const db::WorkoutSet &set, ExerciseType type);
// The same as an SQL condition over the workout_sets row `alias` (its exercise's type is looked up).
std::string withinLimitsSql(const std::string &alias);

} // namespace liftora::limits
