/*
 * Builds the store a sets test works on and reads its rows back for checking. open() must run
 * first: it makes the scope, whose database the other members use, and fills in the ids. Tests
 * then add sets, let the code under test change them, and compare through stored(), row() and the
 * two list helpers.
 */
#pragma once

// A real store in a temporary folder with one exercise, two phases, one configuration per phase
// and the sets a sets-editor test starts from.
#include "core/database/database.h"
#include "core/providers/app_scope.h"
#include "test_support.h"

#include <QTemporaryDir>

#include <memory>

namespace liftora::test {

// Wraps a store call in a QCoro::Task, the type await() accepts. The call is taken by value, so it
// lives in the coroutine's frame until it ends.
template <typename T>
QCoro::Task<T> finishedCall(db::StoreCall<T> call)
{
    co_return co_await call;
}

// Only the type has a default; a field left unset reaches the store as an empty optional.
struct SetValues {
    QString type = QStringLiteral("working");
    std::optional<qint64> reps;
    std::optional<qint64> seconds;
    std::optional<double> distance;
    std::optional<double> intensity;
    std::optional<QString> notes;
};

struct SetsStore {
    // Declared before the scope, so it is destroyed after it and the folder outlasts the database
    // in use.
    QTemporaryDir dir;
    std::unique_ptr<AppScope> scope;
    QString exerciseId;
    QString phaseId;
    QString otherPhaseId;
    QString configId;
    QString otherConfigId;
    QStringList setIds; // in set-number order

    db::AppDatabase *db() const { return scope->databaseProvider(); }

    void open(const QStringList &systemLanguages = {QStringLiteral("en-US")})
    {
        scope = makeScope({dir.path(), systemLanguages});
        auto *store = db();
        exerciseId = await(store->insertExercise(db::companions::exercise({}, QStringLiteral("Squat"))));
        phaseId = await(store->insertPhase(db::companions::phase({}, QStringLiteral("Standard"), {}, 0)));
        otherPhaseId = await(store->insertPhase(db::companions::phase({}, QStringLiteral("Kraft"), {}, 1)));
        // A configuration joins an exercise to a phase, so both ids must exist by now.
        configId = await(store->insertPhaseConfig(db::companions::phaseConfig({}, exerciseId, phaseId)));
        otherConfigId = await(store->insertPhaseConfig(db::companions::phaseConfig({}, exerciseId, otherPhaseId)));
    }

    QString addSet(const QString &config, qint64 number, const SetValues &values)
    {
        return await(
            db()->insertPhaseSet(db::companions::phaseSet({}, config, number, values.type, values.reps, values.seconds,
                                                          values.distance, values.intensity, values.notes)));
    }

    void addSets(const QList<SetValues> &rows)
    {
        // Numbers start at 1 on each call: on a new store three rows become sets 1, 2 and 3, with
        // their ids at setIds[0] to setIds[2].
        for (qsizetype i = 0; i < rows.size(); ++i)
            setIds << addSet(configId, i + 1, rows[i]);
    }

    QList<db::ExercisePhaseSet> stored(const QString &config = {}) const
    {
        // An empty argument stands for the first phase's configuration, the one addSets() fills.
        return await(db()->getSetsForPhaseConfig(config.isEmpty() ? configId : config));
    }

    // Every row of the configuration, deleted ones included, by id.
    db::ExercisePhaseSet row(const QString &id) const
    {
        return await(finishedCall<db::ExercisePhaseSet>(db()->call<db::ExercisePhaseSet>([id](db::Connection &c) {
            const auto rows = c.select<db::ExercisePhaseSet>("WHERE id = ?", {db::toSql(id)});
            // An unknown id throws, as first() must not be called on an empty list.
            if (rows.isEmpty())
                throw std::runtime_error("no such set");
            return rows.first();
        })));
    }
};

// Keeps the order given, so comparing the result checks the order as well as the members.
inline QStringList idsOf(const QList<db::ExercisePhaseSet> &sets)
{
    QStringList out;
    for (const auto &s : sets)
        out << s.id;
    return out;
}

inline QList<qint64> numbersOf(const QList<db::ExercisePhaseSet> &sets)
{
    QList<qint64> out;
    for (const auto &s : sets)
        out << s.setNumber;
    return out;
}

} // namespace liftora::test
