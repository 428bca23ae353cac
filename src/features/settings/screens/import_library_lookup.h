#pragma once

#include "core/transfer/exercise_matching.h"

#include <QPointer>

#include <qcorotask.h>

namespace liftora {

class AppScope;

// The built-in library as the history import asks it: an imported name the catalogue does not
// hold becomes the library entry it names (its name in the window's language and its id). A
// library that cannot be read gives no look-up, and the import goes on with the file's names.
QCoro::Task<transfer::LibraryLookup> importLibraryLookup(QPointer<AppScope> scope);

} // namespace liftora
