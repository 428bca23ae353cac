/*
 * Decides whether the numbers of a logged set lie between zero and the largest value of their
 * kind. check compares one stored value with the bound from maximum, first turning a weight typed
 * in pounds back into pounds, and refusal words its error from that same bound. withinLimits
 * applies check to a set in memory, and withinLimitsSql writes the bounds into a query condition.
 * A new limited column therefore has to be added to both.
 */
#include "value_limits.h"

#include "../widgets/value_input_logic.h"

#include <cmath>

namespace liftora::limits {

double maximum(Quantity quantity, WeightUnit typedIn)
{
    switch (quantity) {
    case Quantity::reps:
        return double(kMaxReps);
    case Quantity::seconds:
        return double(kMaxSeconds);
    case Quantity::distance:
        return kMaxDistanceMetres;
    case Quantity::weight:
        return typedIn == WeightUnit::lbs ? kMaxLoadLbs : kMaxLoadKg;
    case Quantity::otherLoad:
        break;
    }
    return kMaxOtherLoad;
}

Fault check(Quantity quantity, double stored, WeightUnit typedIn)
{
    // NaN fails every comparison below and would pass as valid, so it is caught first. Negative
    // infinity is reported as tooLarge, too.
    if (!std::isfinite(stored))
        return Fault::tooLarge;
    if (stored < 0)
        return Fault::negative;
    // 2200 lbs is stored as about 997.9 kg and divided back to 2200 here; comparing the kilograms
    // with kMaxLoadLbs would let far heavier loads through.
    double value = stored;
    if (quantity == Quantity::weight && typedIn == WeightUnit::lbs)
        value = stored / kKilogramsPerPound;
    // A limit typed exactly (2200 lbs) passes although its kilograms carry a rounding error.
    const double max = maximum(quantity, typedIn);
    return value > max * (1 + 1e-12) ? Fault::tooLarge : Fault::none;
}

QString refusal(Quantity quantity, const char *parameter, WeightUnit typedIn)
{
    QString unit;
    if (quantity == Quantity::weight)
        unit = typedIn == WeightUnit::lbs ? QStringLiteral(" lbs") : QStringLiteral(" kg");
    else if (quantity == Quantity::distance)
        unit = QStringLiteral(" metres");
    else if (quantity == Quantity::seconds)
        unit = QStringLiteral(" seconds (24 hours)");
    return QStringLiteral("\"%1\" must be a number between 0 and %2%3.")
        .arg(QLatin1String(parameter), QString::number(qint64(maximum(quantity, typedIn))), unit);
}

Quantity repsQuantity(ExerciseType type)
{
    // A reps column holding 5000 passes for a distance exercise and is too large for the others.
    return type == ExerciseType::distance ? Quantity::distance : Quantity::reps;
}

namespace {
template <typename T>
bool fits(const std::optional<T> &value, Quantity quantity)
{
    return !value || check(quantity, double(*value)) == Fault::none;
}
} // namespace

bool withinLimits(const db::WorkoutSet &set, ExerciseType type)
{
    // Loads other than kilograms have the same bound, so the load unit does not matter here.
    return fits(set.reps, repsQuantity(type)) && fits(set.durationSeconds, Quantity::seconds)
           && fits(set.weight, Quantity::weight) && fits(set.distanceMeters, Quantity::distance);
}

// The alias goes into the SQL as it stands, so it must be a plain alias or an already quoted name.
// The "IS NULL OR" parts make an empty column true instead of NULL, and the outer parentheses let
// a caller put NOT in front. If the exercise is not found, the CASE falls to the repetition limit.
std::string withinLimitsSql(const std::string &alias)
{
    const std::string a = alias + ".";
    // A text in a numeric column sorts above every number, so "<=" leaves it out as well.
    return "((" + a + "\"reps\" IS NULL OR (" + a + "\"reps\" >= 0 AND " + a
           + "\"reps\" <= CASE WHEN (SELECT "
             "x.\"type\" FROM \"exercises\" x WHERE x.\"id\" = "
           + a + "\"exercise_id\") = 'distance' THEN " + std::to_string(qint64(kMaxDistanceMetres)) + " ELSE "
           + std::to_string(kMaxReps) + " END)) AND (" + a + "\"duration_seconds\" IS NULL OR (" + a
           + "\"duration_seconds\" >= 0 AND " + a + "\"duration_seconds\" <= " + std::to_string(kMaxSeconds)
           + ")) AND (" + a + "\"weight\" IS NULL OR (" + a + "\"weight\" >= 0 AND " + a
           + "\"weight\" <= " + std::to_string(qint64(kMaxLoadKg)) + ")) AND (" + a + "\"distance_meters\" IS NULL OR ("
           + a + "\"distance_meters\" >= 0 AND " + a
           + "\"distance_meters\" <= " + std::to_string(qint64(kMaxDistanceMetres)) + ")))";
}

} // namespace liftora::limits
