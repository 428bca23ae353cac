// AppDatabase's public operations: each queues its worker-side counterpart from operations.cpp.
#include "database.h"
#include "operations.h"

#include "../common/exception.h"

namespace liftora::db {

// The public operations are plain functions that hand back a task: no argument of theirs is
// ever held in a coroutine frame, which g++ 12 mishandles for temporaries passed by value.
namespace {
// The frame owns the call because it is taken by value, so the awaiter lives until its answer has
// arrived. The task's type is read off await_resume() and decayed: a call that yields a const
// reference still gives a task holding a plain value.
template <typename Awaiter>
auto awaited(Awaiter call) -> QCoro::Task<std::decay_t<decltype(call.await_resume())>>
{
    co_return co_await call;
}
// For requests without a result. callVoid still answers with a bool, which is dropped here so that
// callers get a task of void.
QCoro::Task<void> awaitedVoid(StoreCall<bool> call)
{
    co_await call;
}
} // namespace

// A request without arguments can pass the ops function itself, since it already takes a
// Connection & and returns the list.
QCoro::Task<QList<Exercise>> AppDatabase::getAllExercises()
{
    return awaited(call<QList<Exercise>>(&ops::allExercises));
}

// Runs the same query as getAllExercises, so a watched list and a fetched one agree in filter and
// order. The table bit names the table whose changes matter to this watch.
std::unique_ptr<Watch<QList<Exercise>>> AppDatabase::watchAllExercises()
{
    return watch<QList<Exercise>>(tableBit<Exercise>(), &ops::allExercises);
}

QCoro::Task<std::optional<Exercise>> AppDatabase::getExerciseById(QString id)
{
    // The id is copied into the lambda: the request runs on the worker, possibly after this
    // function and its parameter are gone. The lookup goes by id alone, so a soft-deleted exercise
    // is returned too.
    return awaited(call<std::optional<Exercise>>([id](Connection &c) { return ops::exerciseById(c, id); }));
}

// Blanks around the given name and differences in case are ignored; ops::exerciseByName holds the
// matching rules.
QCoro::Task<std::optional<Exercise>> AppDatabase::findExerciseByName(QString name)
{
    return awaited(call<std::optional<Exercise>>([name](Connection &c) { return ops::exerciseByName(c, name); }));
}

// Yields the id made on the worker. An id already set in the record is overwritten.
QCoro::Task<QString> AppDatabase::insertExercise(ExercisesCompanion record)
{
    return awaited(call<QString>([record](Connection &c) { return ops::insertExercise(c, record); }));
}

// Yields false when no live row has the record's id, for example because it was deleted while the
// edit form was open.
QCoro::Task<bool> AppDatabase::updateExercise(ExercisesCompanion record)
{
    return awaited(call<bool>([record](Connection &c) { return ops::updateExercise(c, record); }));
}

// Sets the deletion flag and leaves the row in the table, marked unsynced, so that the deletion
// itself can be sent.
QCoro::Task<int> AppDatabase::softDeleteExercise(QString id)
{
    return awaited(call<int>([id](Connection &c) { return ops::softDeleteExercise(c, id); }));
}

QCoro::Task<QStringList> AppDatabase::getAllImagePaths()
{
    return awaited(call<QStringList>([](Connection &c) {
        QStringList paths;
        // There is no is_deleted condition here, so the image of a soft-deleted exercise is listed
        // as well. A path shared by two exercises is listed once, at its first place.
        for (const Exercise &row : c.select<Exercise>("WHERE \"image_path\" IS NOT NULL AND \"image_path\" <> ''"))
            if (row.imagePath && !paths.contains(*row.imagePath))
                paths << *row.imagePath;
        return paths;
    }));
}

QCoro::Task<QList<ExerciseTag>> AppDatabase::getAllTags()
{
    return awaited(call<QList<ExerciseTag>>(&ops::allTags));
}

std::unique_ptr<Watch<QList<ExerciseTag>>> AppDatabase::watchAllTags()
{
    return watch<QList<ExerciseTag>>(tableBit<ExerciseTag>(), &ops::allTags);
}

QCoro::Task<QString> AppDatabase::insertTag(ExerciseTagsCompanion record)
{
    return awaited(call<QString>([record](Connection &c) { return ops::insertTag(c, record); }));
}

QCoro::Task<bool> AppDatabase::updateTag(ExerciseTagsCompanion record)
{
    return awaited(call<bool>([record](Connection &c) { return ops::updateTag(c, record); }));
}

QCoro::Task<int> AppDatabase::softDeleteTag(QString id)
{
    return awaited(call<int>([id](Connection &c) { return ops::softDeleteTag(c, id); }));
}

// Deleted tags are left out even while their assignment rows still exist.
QCoro::Task<QList<ExerciseTag>> AppDatabase::getTagsForExercise(QString exerciseId)
{
    return awaited(
        call<QList<ExerciseTag>>([exerciseId](Connection &c) { return ops::tagsForExercise(c, exerciseId); }));
}

std::unique_ptr<Watch<QList<ExerciseTag>>> AppDatabase::watchTagsForExercise(QString exerciseId)
{
    // Observes the assignments only: renaming or deleting a tag alone does not re-deliver.
    return watch<QList<ExerciseTag>>(tableBit<ExerciseTagAssignment>(),
                                     [exerciseId](Connection &c) { return ops::tagsForExercise(c, exerciseId); });
}

// The list replaces the previous assignments as a whole; an empty list leaves the exercise without
// tags.
QCoro::Task<void> AppDatabase::setTagsForExercise(QString exerciseId, QStringList tagIds)
{
    return awaitedVoid(
        callVoid([exerciseId, tagIds](Connection &c) { ops::setTagsForExercise(c, exerciseId, tagIds); }));
}

QCoro::Task<QList<Phase>> AppDatabase::getAllPhases()
{
    return awaited(call<QList<Phase>>(&ops::allPhases));
}

std::unique_ptr<Watch<QList<Phase>>> AppDatabase::watchAllPhases()
{
    return watch<QList<Phase>>(tableBit<Phase>(), &ops::allPhases);
}

QCoro::Task<std::optional<Phase>> AppDatabase::getPhaseById(QString id)
{
    return awaited(call<std::optional<Phase>>([id](Connection &c) { return ops::phaseById(c, id); }));
}

QCoro::Task<QString> AppDatabase::insertPhase(PhasesCompanion record)
{
    return awaited(call<QString>([record](Connection &c) { return ops::insertPhase(c, record); }));
}

QCoro::Task<bool> AppDatabase::updatePhase(PhasesCompanion record)
{
    return awaited(call<bool>([record](Connection &c) { return ops::updatePhase(c, record); }));
}

// The worker refuses with an exception when fewer than two live phases are left.
QCoro::Task<void> AppDatabase::softDeletePhase(QString id)
{
    return awaitedVoid(callVoid([id](Connection &c) { ops::softDeletePhase(c, id); }));
}

QCoro::Task<QString> AppDatabase::insertPhaseConfig(ExercisePhaseConfigsCompanion record)
{
    return awaited(call<QString>([record](Connection &c) { return ops::insertPhaseConfig(c, record); }));
}

// Empty when the pair has no live configuration. More than one is treated as an error and not
// settled by picking a row.
QCoro::Task<std::optional<ExercisePhaseConfig>> AppDatabase::getPhaseConfig(QString exerciseId, QString phaseId)
{
    return awaited(call<std::optional<ExercisePhaseConfig>>(
        [exerciseId, phaseId](Connection &c) { return ops::phaseConfig(c, exerciseId, phaseId); }));
}

// Adds one configuration for each live phase without looking for existing ones, so it belongs
// right after the exercise has been inserted.
QCoro::Task<void> AppDatabase::createPhaseConfigsForExercise(QString exerciseId)
{
    return awaitedVoid(callVoid([exerciseId](Connection &c) { ops::createPhaseConfigsForExercise(c, exerciseId); }));
}

// The counterpart for a new phase: each live exercise gets a configuration in it, filled with
// copies of its sets from the first live phase.
QCoro::Task<void> AppDatabase::createPhaseConfigsForPhase(QString phaseId)
{
    return awaitedVoid(callVoid([phaseId](Connection &c) { ops::createPhaseConfigsForPhase(c, phaseId); }));
}

QCoro::Task<QList<ExercisePhaseSet>> AppDatabase::getSetsForPhaseConfig(QString configId)
{
    return awaited(
        call<QList<ExercisePhaseSet>>([configId](Connection &c) { return ops::setsForPhaseConfig(c, configId); }));
}

std::unique_ptr<Watch<QList<ExercisePhaseSet>>> AppDatabase::watchSetsForPhaseConfig(QString configId)
{
    return watch<QList<ExercisePhaseSet>>(tableBit<ExercisePhaseSet>(),
                                          [configId](Connection &c) { return ops::setsForPhaseConfig(c, configId); });
}

QCoro::Task<QString> AppDatabase::insertPhaseSet(ExercisePhaseSetsCompanion record)
{
    return awaited(call<QString>([record](Connection &c) { return ops::insertPhaseSet(c, record); }));
}

QCoro::Task<bool> AppDatabase::updatePhaseSet(ExercisePhaseSetsCompanion record)
{
    return awaited(call<bool>([record](Connection &c) { return ops::updatePhaseSet(c, record); }));
}

QCoro::Task<int> AppDatabase::softDeletePhaseSet(QString id)
{
    return awaited(call<int>([id](Connection &c) { return ops::softDeletePhaseSet(c, id); }));
}

// The place in the list becomes the set number: passing [b, a] numbers b as 1 and a as 2.
QCoro::Task<void> AppDatabase::reorderPhaseSets(QStringList setIds)
{
    return awaitedVoid(callVoid([setIds](Connection &c) { ops::reorderPhaseSets(c, setIds); }));
}

// The source keeps its sets; those of the target are flagged deleted and copies take their place.
QCoro::Task<void> AppDatabase::replaceSetsFromPhaseConfig(QString sourceConfigId, QString targetConfigId)
{
    return awaitedVoid(callVoid([sourceConfigId, targetConfigId](Connection &c) {
        ops::replaceSetsFromPhaseConfig(c, sourceConfigId, targetConfigId);
    }));
}

// ---- synchronisation and sign-out ----

QCoro::Task<QList<Phase>> AppDatabase::getUnsyncedPhases()
{
    return awaited(call<QList<Phase>>(&ops::unsyncedPhases));
}

QCoro::Task<QList<ExerciseTag>> AppDatabase::getUnsyncedTags()
{
    return awaited(call<QList<ExerciseTag>>(&ops::unsyncedTags));
}

QCoro::Task<QList<Exercise>> AppDatabase::getUnsyncedExercises()
{
    return awaited(call<QList<Exercise>>(&ops::unsyncedExercises));
}

QCoro::Task<QList<ExerciseTagAssignment>> AppDatabase::getUnsyncedTagAssignments()
{
    return awaited(call<QList<ExerciseTagAssignment>>(&ops::unsyncedTagAssignments));
}

QCoro::Task<QList<ExercisePhaseConfig>> AppDatabase::getUnsyncedPhaseConfigs()
{
    return awaited(call<QList<ExercisePhaseConfig>>(&ops::unsyncedPhaseConfigs));
}

QCoro::Task<QList<ExercisePhaseSet>> AppDatabase::getUnsyncedPhaseSets()
{
    return awaited(call<QList<ExercisePhaseSet>>(&ops::unsyncedPhaseSets));
}

QCoro::Task<UnsyncedRows> AppDatabase::getUnsyncedRows()
{
    return awaited(call<UnsyncedRows>(&ops::unsyncedRows));
}

QCoro::Task<qint64> AppDatabase::markAllSynced(UnsyncedRows sent)
{
    // The rows are moved once into a shared constant object, so copying the lambda on its way to
    // the worker copies a pointer and not the lists.
    auto shared = std::make_shared<const UnsyncedRows>(std::move(sent));
    return awaited(call<qint64>([shared](Connection &c) { return ops::markSynced(c, *shared); }));
}

QCoro::Task<int> AppDatabase::countUnsyncedItems()
{
    return awaited(call<int>(&ops::countUnsyncedItems));
}

QCoro::Task<void> AppDatabase::wipeAllUserData()
{
    // Counted up before the wipe is queued. A pull request made under generation 4 that only runs
    // after the wipe then reads 5 and is refused, so it cannot refill the emptied store.
    ++m_generation;
    return awaitedVoid(callVoid(&ops::wipeAllUserData));
}

QCoro::Task<PullCursor> AppDatabase::applyPulledRows(PulledPieces pieces, PullCursor from, qsizetype maxRows,
                                                     qint64 budgetMs, std::optional<quint64> generation,
                                                     std::shared_ptr<const PushEcho> echo)
{
    // The lambda gets a pointer to the counter, not its present value, because the comparison has
    // to see the generation at the time the request runs. The database object must therefore
    // outlive the request.
    const std::atomic<quint64> *current = &m_generation;
    return awaited(call<PullCursor>(
        [pieces = std::move(pieces), from, maxRows, budgetMs, generation, current, echo](Connection &c) {
            // Checked on the worker: a wipe queued after a newer generation began runs after
            // this request, so rows written here are gone with it, and rows refused here never
            // come back.
            if (generation && current->load() != *generation)
                throw Exception(QStringLiteral("Synchronisation stopped: the session has ended"));
            // The captured shared pointer keeps the echo alive while the worker reads it through
            // the raw one, which is null when no echo was given. A request without a generation
            // skips the check above and is applied in any case.
            return ops::applyPulledRows(c, pieces, from, maxRows, budgetMs, echo.get());
        }));
}

QCoro::Task<SeedMerge> AppDatabase::mergeSeededDefaults(SeededDefaults seeded)
{
    return awaited(call<SeedMerge>([seeded](Connection &c) { return ops::mergeSeededDefaults(c, seeded); }));
}

} // namespace liftora::db
