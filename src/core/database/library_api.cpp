// AppDatabase's operation for adding exercises from the built-in library.
#include "database.h"
#include "operations.h"

namespace liftora::db {

// Adds the exercises and their phase configurations in a single transaction. The ids come back in
// the order of the records, so a caller can pair them by index.
QCoro::Task<QStringList> AppDatabase::insertExercisesWithConfigs(QList<ExercisesCompanion> records)
{
    auto inner = [](StoreCall<QStringList> call) -> QCoro::Task<QStringList> { co_return co_await call; };
    return inner(call<QStringList>([records](Connection &c) {
        return c.keepingTransaction([&] {
            QStringList ids;
            ids.reserve(records.size());
            for (const ExercisesCompanion &record : records) {
                // The exercise goes in first, since its configurations need the new id.
                ids << ops::insertExercise(c, record);
                ops::createPhaseConfigsForExercise(c, ids.last());
            }
            return ids;
        });
    }));
}

} // namespace liftora::db
