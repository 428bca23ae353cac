#pragma once

#include <QString>

namespace liftora {

// The symbol of an exercise type (reps, timer, stopwatch, distance) in the running workout, a
// workout's details and the routine editor.
QString workoutTypeSymbol(const QString &typeCode);

} // namespace liftora
