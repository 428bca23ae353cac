#pragma once

#include "../common/exception.h"
#include "added_set.h"
#include "connection.h"
#include "records.h"
#include "routine_records.h"
#include "store_call.h"
#include "store_worker.h"
#include "sync_rows.h"
#include "watch.h"
#include "workout_records.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QStringList>

#include <atomic>
#include <functional>
#include <memory>

namespace liftora::db {

// The one local store. Every request runs on the store worker; results come back to the
// thread that owns this object (the UI thread), in the order the requests were issued.
class AppDatabase : public QObject {
    Q_OBJECT
public:
    // The database file "liftora.sqlite" in the user's documents folder.
    static QString defaultFilePath();

    explicit AppDatabase(QString filePath, QObject *parent = nullptr);
    ~AppDatabase() override;

    const QString &filePath() const { return m_filePath; }
    int schemaVersion() const { return kSchemaVersion; }

    // One accessor per table.
    static const TableSpec &phases() { return Phase::tableSpec(); }
    static const TableSpec &exerciseTags() { return ExerciseTag::tableSpec(); }
    static const TableSpec &exercises() { return Exercise::tableSpec(); }
    static const TableSpec &exerciseTagAssignments() { return ExerciseTagAssignment::tableSpec(); }
    static const TableSpec &exercisePhaseConfigs() { return ExercisePhaseConfig::tableSpec(); }
    static const TableSpec &exercisePhaseSets() { return ExercisePhaseSet::tableSpec(); }
    static const TableSpec &workoutPlans() { return WorkoutPlan::tableSpec(); }
    static const TableSpec &workoutPlanExercises() { return WorkoutPlanExercise::tableSpec(); }
    static const TableSpec &workoutSessions() { return WorkoutSession::tableSpec(); }
    static const TableSpec &workoutSets() { return WorkoutSet::tableSpec(); }

    // Queues `job` on the worker; the returned call is awaited from a coroutine.
    template <typename T>
    StoreCall<T> call(std::function<T(Connection &)> job);
    StoreCall<bool> callVoid(std::function<void(Connection &)> job);

    // Queues `job`; `done` runs on this object's thread unless `context` is gone by then.
    template <typename T>
    void submit(std::function<T(Connection &)> job, QObject *context,
                std::function<void(std::optional<T>, std::exception_ptr)> done);

    template <typename T>
    std::unique_ptr<Watch<T>> watch(TableMask tables, std::function<T(Connection &)> query)
    {
        return std::make_unique<Watch<T>>(this, tables, std::move(query));
    }

    // ---- exercises, tags and assignments ----
    QCoro::Task<QList<Exercise>> getAllExercises();
    std::unique_ptr<Watch<QList<Exercise>>> watchAllExercises();
    QCoro::Task<std::optional<Exercise>> getExerciseById(QString id);
    // One query, not the whole catalogue: see ops::exerciseByName.
    QCoro::Task<std::optional<Exercise>> findExerciseByName(QString name);
    QCoro::Task<QString> insertExercise(ExercisesCompanion record);
    QCoro::Task<bool> updateExercise(ExercisesCompanion record);
    QCoro::Task<int> softDeleteExercise(QString id);
    // Removes a new exercise the user abandoned, with its configurations and sets; without
    // `evenWithSets` only when it has no live set. A draft never pushed is deleted outright; one a
    // sync already pushed is soft-deleted with its configurations and sets, so the removal syncs.
    // True when it was removed.
    QCoro::Task<bool> discardDraftExercise(QString id, bool evenWithSets);
    // New exercises (from the built-in library), each with one empty configuration per phase as
    // a new exercise gets, in one transaction: all or none. Their ids in the given order.
    QCoro::Task<QStringList> insertExercisesWithConfigs(QList<ExercisesCompanion> records);
    // The photo path of every exercise row that has one, deleted rows included: the files that
    // go when the store is emptied at sign-out.
    QCoro::Task<QStringList> getAllImagePaths();

    QCoro::Task<QList<ExerciseTag>> getAllTags();
    std::unique_ptr<Watch<QList<ExerciseTag>>> watchAllTags();
    QCoro::Task<QString> insertTag(ExerciseTagsCompanion record);
    QCoro::Task<bool> updateTag(ExerciseTagsCompanion record);
    QCoro::Task<int> softDeleteTag(QString id);

    QCoro::Task<QList<ExerciseTag>> getTagsForExercise(QString exerciseId);
    std::unique_ptr<Watch<QList<ExerciseTag>>> watchTagsForExercise(QString exerciseId);
    QCoro::Task<void> setTagsForExercise(QString exerciseId, QStringList tagIds);

    // ---- phases, configurations and sets ----
    QCoro::Task<QList<Phase>> getAllPhases();
    std::unique_ptr<Watch<QList<Phase>>> watchAllPhases();
    QCoro::Task<std::optional<Phase>> getPhaseById(QString id);
    QCoro::Task<QString> insertPhase(PhasesCompanion record);
    QCoro::Task<bool> updatePhase(PhasesCompanion record);
    QCoro::Task<void> softDeletePhase(QString id);

    QCoro::Task<QString> insertPhaseConfig(ExercisePhaseConfigsCompanion record);
    QCoro::Task<std::optional<ExercisePhaseConfig>> getPhaseConfig(QString exerciseId, QString phaseId);
    // The pair's live configuration, inserted when missing, in one request.
    QCoro::Task<ExercisePhaseConfig> getOrCreatePhaseConfig(QString exerciseId, QString phaseId);
    QCoro::Task<void> createPhaseConfigsForExercise(QString exerciseId);
    QCoro::Task<void> createPhaseConfigsForPhase(QString phaseId);

    QCoro::Task<QList<ExercisePhaseSet>> getSetsForPhaseConfig(QString configId);
    std::unique_ptr<Watch<QList<ExercisePhaseSet>>> watchSetsForPhaseConfig(QString configId);
    QCoro::Task<QString> insertPhaseSet(ExercisePhaseSetsCompanion record);
    QCoro::Task<bool> updatePhaseSet(ExercisePhaseSetsCompanion record);
    QCoro::Task<int> softDeletePhaseSet(QString id);
    // A new last set of the pair (configuration created when missing), numbered in the same
    // request: concurrent calls get consecutive numbers. `record`'s configuration and number are
    // filled in.
    QCoro::Task<AddedSet> appendPhaseSet(QString exerciseId, QString phaseId, ExercisePhaseSetsCompanion record);
    // As above, the new set made on the worker from the configuration's current sets (for a set
    // that copies the last one of its type); `make` must be safe to call on another thread.
    using NewSetMaker = std::function<ExercisePhaseSetsCompanion(const QList<ExercisePhaseSet> &)>;
    QCoro::Task<AddedSet> appendPhaseSet(QString exerciseId, QString phaseId, NewSetMaker make);
    // A new set at the 1-based `position`, the others renumbered 1..n, in one request.
    QCoro::Task<AddedSet> insertPhaseSetAt(QString exerciseId, QString phaseId, qint64 position,
                                           ExercisePhaseSetsCompanion record);
    QCoro::Task<void> reorderPhaseSets(QStringList setIds);
    QCoro::Task<void> replaceSetsFromPhaseConfig(QString sourceConfigId, QString targetConfigId);

    // ---- workouts (kept on this device only; never synchronised) ----
    // Each is one request; see workout_operations.h for what they do.
    QCoro::Task<std::optional<WorkoutSession>> getUnfinishedWorkout();
    QCoro::Task<QString> startWorkout(QString name, QStringList exerciseIds, QString activePhaseId);
    QCoro::Task<void> addExerciseToWorkout(QString sessionId, QString exerciseId, QString activePhaseId);
    QCoro::Task<WorkoutSet> addWorkoutSet(QString sessionId, QString exerciseId);
    QCoro::Task<bool> removeWorkoutSet(QString setId);
    QCoro::Task<bool> updateWorkoutSetValues(QString setId, std::optional<qint64> reps, std::optional<double> weight,
                                             std::optional<qint64> durationSeconds,
                                             std::optional<double> distanceMeters = std::nullopt);
    QCoro::Task<bool> setWorkoutSetCompleted(QString setId, bool completed);
    QCoro::Task<bool> updateWorkoutSetKind(QString setId, QString setType, std::optional<double> rpe);
    QCoro::Task<bool> renameWorkout(QString sessionId, QString name);
    QCoro::Task<bool> setWorkoutNotes(QString sessionId, QString notes);
    QCoro::Task<bool> finishWorkout(QString sessionId);
    QCoro::Task<bool> softDeleteWorkout(QString sessionId);
    QCoro::Task<std::optional<WorkoutDetail>> getWorkoutDetail(QString sessionId, QString activePhaseId);
    QCoro::Task<QList<WorkoutOverview>> getWorkoutHistory(int limit, int offset);
    QCoro::Task<std::optional<WorkoutOverview>> getWorkoutOverview(QString sessionId);
    QCoro::Task<int> countLocalWorkouts();
    QCoro::Task<OutOfLimitRows> countOutOfLimitRows();
    QCoro::Task<QList<ExerciseSession>> getExerciseSessions(QString exerciseId, QString beforeSessionId = {});
    // The active phase's plan of one exercise (its working sets and their rests).
    QCoro::Task<QList<PlannedSet>> getPlannedSets(QString exerciseId, QString activePhaseId);

    // ---- routines (kept on this device only; never synchronised) ----
    // Each is one request; see routine_operations.h for what they do.
    QCoro::Task<QList<RoutineSummary>> getRoutineSummaries(QString activePhaseId);
    QCoro::Task<QList<WorkoutPlan>> getAllRoutines();
    QCoro::Task<std::optional<RoutineDetail>> getRoutineDetail(QString planId, QString activePhaseId);
    QCoro::Task<QString> insertRoutine(QString name, std::optional<QString> description);
    QCoro::Task<bool> updateRoutine(QString planId, QString name, std::optional<QString> description);
    QCoro::Task<bool> softDeleteRoutine(QString planId);
    QCoro::Task<WorkoutPlanExercise> addRoutineExercise(QString planId, QString exerciseId);
    QCoro::Task<bool> removeRoutineExercise(QString rowId);
    QCoro::Task<void> reorderRoutineExercises(QString planId, QStringList rowIds);
    QCoro::Task<bool> setRoutineTargets(QString rowId, RoutineTargets targets);
    QCoro::Task<bool> setRoutineExerciseNotes(QString rowId, std::optional<QString> notes);
    QCoro::Task<QString> startRoutineWorkout(QString planId, QString activePhaseId);
    QCoro::Task<int> countLocalRoutines();

    // ---- synchronisation and sign-out ----
    // Rows with is_synced = 0, soft-deleted ones included, in the store's natural order.
    QCoro::Task<QList<Phase>> getUnsyncedPhases();
    QCoro::Task<QList<ExerciseTag>> getUnsyncedTags();
    QCoro::Task<QList<Exercise>> getUnsyncedExercises();
    QCoro::Task<QList<ExerciseTagAssignment>> getUnsyncedTagAssignments();
    QCoro::Task<QList<ExercisePhaseConfig>> getUnsyncedPhaseConfigs();
    QCoro::Task<QList<ExercisePhaseSet>> getUnsyncedPhaseSets();
    // The six lists above read in one request, as one consistent picture.
    QCoro::Task<UnsyncedRows> getUnsyncedRows();
    // Sets is_synced = 1 on the rows that were pushed, in one transaction, table by table in
    // push order, and only on those that still hold exactly the values that were sent: a row
    // changed while the push was under way stays unsynchronised, so its change is pushed next
    // time. Returns the number of rows marked.
    QCoro::Task<qint64> markAllSynced(UnsyncedRows sent);
    // Rows with is_synced = 0 over the six synchronised tables, soft-deleted ones included.
    QCoro::Task<int> countUnsyncedItems();
    // Empties all ten tables in one transaction: all of them, or on failure none. Starts a new
    // session generation before the request is queued.
    QCoro::Task<void> wipeAllUserData();
    // Writes pulled rows from `from` on, in order, within one request of at most `maxRows` rows
    // and about `budgetMs` milliseconds (less when another request waits); rows written before
    // a failing row stay written. With a `generation`, the worker refuses the request (it
    // fails and writes nothing) once a wipe has started a newer one.
    // With `echo` (the rows the same run pushed), a pulled row equal to its pushed version is
    // not written over a local row that has been changed since (is unsynchronised again).
    QCoro::Task<PullCursor> applyPulledRows(PulledPieces pieces, PullCursor from, qsizetype maxRows, qint64 budgetMs,
                                            std::optional<quint64> generation = std::nullopt,
                                            std::shared_ptr<const PushEcho> echo = {});
    // Merges each live seeded default into another live row of the same name (configurations
    // and tag assignments moved to it, the seeded row removed), all or nothing.
    QCoro::Task<SeedMerge> mergeSeededDefaults(SeededDefaults seeded);

    // Which session the store's contents belong to: every wipe starts a new one. A sync run
    // keeps the generation it started under and writes nothing once it has changed. The wipe
    // is queued after the change, and the worker runs requests in order, so a refused batch
    // can never land after the wipe.
    quint64 sessionGeneration() const { return m_generation.load(); }

    // Hands the memory of the connection's page cache back to the system, after work that read
    // or wrote far more pages than the screens use (a sync run scans every table). Queued like
    // any request; the pages stay in the system's file cache for the next read.
    void releaseMemory();

Q_SIGNALS:
    // After a request whose statements changed rows of these tables (a TableMask).
    void tablesChanged(quint32 tables);

private:
    void finish(std::function<void()> resume, TableMask changed);

    QString m_filePath;
    std::atomic<quint64> m_generation{0};
    std::unique_ptr<StoreWorker> m_worker;
};

// A new random identifier: a UUID version 4, 36 lower-case characters with hyphens.
QString newId();

// ---- template implementations ----

template <typename T>
void AppDatabase::submit(std::function<T(Connection &)> job, QObject *context,
                         std::function<void(std::optional<T>, std::exception_ptr)> done)
{
    QPointer<QObject> guard(context);
    QPointer<AppDatabase> self(this);
    m_worker->post([self, guard, job = std::move(job), done = std::move(done)](Connection &c) mutable {
        std::optional<T> value;
        std::exception_ptr error;
        try {
            value.emplace(job(c));
        } catch (...) {
            error = std::current_exception();
        }
        const TableMask changed = c.takeChangedTables();
        if (!self)
            return;
        QMetaObject::invokeMethod(
            self.data(),
            [self, guard, done = std::move(done), value = std::move(value), error, changed]() mutable {
                self->finish(
                    [&] {
                        if (guard)
                            done(std::move(value), error);
                    },
                    changed);
            },
            Qt::QueuedConnection);
    });
}

template <typename T>
StoreCall<T> AppDatabase::call(std::function<T(Connection &)> job)
{
    // An answer dropped undelivered (the store closed with it still queued) fails the call,
    // so its waiter ends rather than staying suspended, and its coroutine frames leaked, for
    // good. Settled on the UI thread: the worker is joined before this object's answers go.
    struct Unanswered {
        // Spelt out: make_shared of an aggregate needs clang 16 (the fuzz build uses clang 14).
        explicit Unanswered(Pending<T> p) : pending(std::move(p)) {}
        Unanswered(const Unanswered &) = delete;
        Unanswered &operator=(const Unanswered &) = delete;
        Pending<T> pending;
        ~Unanswered()
        {
            pending.reject(std::make_exception_ptr(Exception(QStringLiteral("The store closed before answering"))));
        }
    };
    Pending<T> pending;
    StoreCall<T> awaiter(pending.awaiter());
    auto unanswered = std::make_shared<Unanswered>(pending);
    submit<T>(std::move(job), this, [pending, unanswered](std::optional<T> value, std::exception_ptr error) mutable {
        if (error)
            pending.reject(error);
        else
            pending.resolve(std::move(*value));
    });
    return awaiter;
}

template <typename T>
Watch<T>::Watch(AppDatabase *db, TableMask tables, Query query) : m_db(db), m_tables(tables), m_query(std::move(query))
{
    QObject::connect(db, &AppDatabase::tablesChanged, this, [this](quint32 changed) {
        if (changed & m_tables)
            refresh();
    });
    refresh();
}

template <typename T>
void Watch<T>::refresh()
{
    if (m_inFlight) {
        // One request at a time; the newest state is read once the running one answers.
        m_dirty = true;
        return;
    }
    m_inFlight = true;
    m_db->template submit<T>(
        m_query, this, [this](std::optional<T> value, std::exception_ptr error) { deliver(std::move(value), error); });
}

template <typename T>
void Watch<T>::deliver(std::optional<T> value, std::exception_ptr error)
{
    m_inFlight = false;
    if (error) {
        m_error = describeException(error);
        Q_EMIT failed(m_error);
    } else {
        m_value = std::move(value);
        m_hasValue = true;
        m_error.clear();
        ++m_deliveries;
        Q_EMIT updated();
    }
    if (std::exchange(m_dirty, false))
        refresh();
}

} // namespace liftora::db
