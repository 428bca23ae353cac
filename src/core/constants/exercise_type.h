#pragma once

#include "enum_codes.h"

#include "../l10n/app_localizations.h"

namespace liftora {

// How an exercise is measured; stored in exercises.type.
enum class ExerciseType { reps, timer, stopwatch, distance };

// A type without a row here would be written as "reps", because codeOf() falls back to the first
// entry.
inline constexpr std::array<EnumCode<ExerciseType>, 4> kExerciseTypeCodes{{
    {ExerciseType::reps, "reps"},
    {ExerciseType::timer, "timer"},
    {ExerciseType::stopwatch, "stopwatch"},
    {ExerciseType::distance, "distance"},
}};

inline QString code(ExerciseType t)
{
    return QString::fromLatin1(codeOf(kExerciseTypeCodes, t));
}
inline ExerciseType exerciseTypeFromCode(const QString &text)
{
    return parseCode(kExerciseTypeCodes, text, ExerciseType::reps);
}
QString localizedName(ExerciseType type, const AppLocalizations &l10n);
// The one symbol of a type wherever an exercise is shown (list, pickers, workout, routine editor):
// reps a dumbbell, timer a filled timer, stopwatch an outlined timer, distance a running person.
QString exerciseTypeSymbol(ExerciseType type);
// Of a stored type code; an unknown code counts as reps.
inline QString exerciseTypeSymbol(const QString &typeCode)
{
    return exerciseTypeSymbol(exerciseTypeFromCode(typeCode));
}

} // namespace liftora
