#pragma once

#include "catalogue/library/exercise_library.h"
#include "core/database/records.h"
#include "core/mcp/mcp_action.h"

#include <QHash>
#include <QList>

#include <qcorotask.h>

namespace liftora {
class AppScope;
namespace db {
class AppDatabase;
}
} // namespace liftora

namespace liftora::library {

// The live exercises that came from the library, by library id (the first in list order).
QHash<QString, db::Exercise> addedByLibraryId(const QList<db::Exercise> &exercises);

// The store rows for library entries: the name in the window's language, type, load unit and
// library id; the user edits them freely afterwards.
db::ExercisesCompanion exerciseRecord(const LibraryExercise &entry, const AppLocalizations &l10n);

// Adds the entries as new exercises in one transaction; their new ids in order.
QCoro::Task<QStringList> addToCatalogue(db::AppDatabase *db, QList<const LibraryExercise *> entries,
                                        AppLocalizations l10n);

// exercises.library_search and exercises.add_from_library, registered with the exercises route.
QList<McpAction> libraryActions(AppScope *scope);

} // namespace liftora::library
