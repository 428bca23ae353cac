/*
 * Turns a type code into a symbol name by way of the ExerciseType enum.
 */
#include "exercise_type_symbols.h"

#include "core/constants/exercise_type.h"

namespace liftora {

QString workoutTypeSymbol(const QString &typeCode)
{
    switch (exerciseTypeFromCode(typeCode)) {
    case ExerciseType::reps:
        return QStringLiteral("fitness_center");
    case ExerciseType::timer:
        return QStringLiteral("timer");
    case ExerciseType::stopwatch:
        return QStringLiteral("av_timer");
    case ExerciseType::distance:
        return QStringLiteral("straighten");
    }
    // Reached only by a value outside the four cases, which gets the same symbol as reps.
    return QStringLiteral("fitness_center");
}

} // namespace liftora
