#pragma once

// Rows the store suites set up, and the failure of a store call as text.

#include "core/common/exception.h"
#include "core/database/database.h"
#include "test_support.h"

#include <QString>

namespace liftora::test {

// Stores an exercise named `name`; a type or intensity unit left empty keeps the column's
// default. Its id.
inline QString addExercise(db::AppDatabase *db, const QString &name, const QString &type = {},
                           const QString &intensityUnit = {})
{
    db::ExercisesCompanion record = db::companions::exercise({}, name);
    if (!type.isEmpty())
        record.type = type;
    if (!intensityUnit.isEmpty())
        record.intensityUnit = intensityUnit;
    return await(db->insertExercise(record));
}

// Runs `task` to its end; how it failed (describeException), or an empty text when it succeeded.
template <typename T>
QString errorOf(QCoro::Task<T> task)
{
    try {
        await(std::move(task));
    } catch (...) {
        return describeException(std::current_exception());
    }
    return {};
}

} // namespace liftora::test
