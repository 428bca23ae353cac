/*
 * Holds the SQL side of the store: functions that run on the worker with its Connection and are
 * queued by AppDatabase's public operations, the last of which are defined at the end. Rows are
 * usually deleted by a flag, so list queries filter on is_deleted, and deletions and edits clear
 * is_synced to mark the row for sending. Edits go through one helper that refuses deleted rows.
 * Adding a set finds or creates the configuration of its exercise and phase, reads the live sets
 * there and derives the number from them. Steps that depend on each other share a transaction.
 */
#include "operations.h"

#include "database.h"

#include <QDateTime>

namespace liftora::db::ops {

namespace {
// The trailing space matters: callers append "ORDER BY ..." or "AND ..." directly. kIdMatches is
// the bare condition that partialWrite takes, kById the same with WHERE for select.
const std::string kLive = "WHERE \"is_deleted\" = 0 ";
const std::string kIdMatches = "\"id\" = ?";
const std::string kById = "WHERE " + kIdMatches;

// Only these two fields are set, and the record is meant for partialWrite, so the row's name and
// other contents stay as they were.
template <typename C>
C softDeleteRecord()
{
    C record;
    record.isSynced = false;
    record.isDeleted = true;
    return record;
}

// The new id replaces whatever the record carried, so callers may pass an empty one.
template <typename C>
QString insertWithNewId(Connection &c, C record)
{
    const QString id = newId();
    record.id = id;
    c.insert(record);
    return id;
}

// An edit replaces a live row only. A row deleted meanwhile (by another screen, the assistant or
// a pull) stays deleted: a replace would otherwise write its is_deleted default and bring it
// back on every device. The check and the write share one request, so nothing runs between them.
template <typename C>
bool replaceAsEdit(Connection &c, C record)
{
    // Both fields are set here, whatever the caller filled in: an edit counts as made now and has
    // to be sent again.
    record.updatedAt = fromUnixSeconds(nowSeconds());
    record.isSynced = false;
    // Validation comes before the lookup, so a bad record is reported as bad even when its row is
    // gone.
    Connection::validate(record, Connection::Mode::Replace);
    const std::string table = C::tableSpec().name;
    sqlite3_stmt *stmt = c.statement("SELECT 1 FROM \"" + table + "\" WHERE \"id\" = ? AND \"is_deleted\" = 0");
    detail::StatementReset guard{stmt};
    c.bind(stmt, 1, detail::slotToSql(record.id));
    if (!stepRow(c, stmt))
        return false;
    return c.replace(record);
}

// Has no is_deleted condition, unlike the lists: a soft-deleted row is found too, and callers that
// need a live one must look at the flag.
template <typename R>
std::optional<R> byId(Connection &c, const QString &id)
{
    auto rows = c.select<R>(kById, {id});
    if (rows.isEmpty())
        return std::nullopt;
    return rows.first();
}

// The copy gets its own id and keeps the set number, so a copied list has the same order as its
// source. Timestamps and sync state are not carried over.
void copySetInto(Connection &c, const ExercisePhaseSet &set, const QString &targetConfigId)
{
    ExercisePhaseSetsCompanion copy =
        companions::phaseSet(newId(), targetConfigId, set.setNumber, set.setType, set.targetReps, set.targetSeconds,
                             set.targetDistance, set.intensity, set.notes);
    c.insert(copy);
}
} // namespace

qint64 nowSeconds()
{
    return QDateTime::currentSecsSinceEpoch();
}

// ---- exercises ----

QList<Exercise> allExercises(Connection &c)
{
    return c.select<Exercise>(kLive + "ORDER BY \"name\" ASC");
}

std::optional<Exercise> exerciseById(Connection &c, const QString &id)
{
    return byId<Exercise>(c, id);
}

std::optional<Exercise> exerciseByName(Connection &c, const QString &given)
{
    // Only the wanted name is trimmed; stored names are compared as they are.
    const QString wanted = given.trimmed();
    // SQLite compares without regard to case in ASCII letters only: the first name equal so is
    // the first in the list's order, and no row is read but that one.
    const QList<Exercise> found =
        c.select<Exercise>(kLive + "AND \"name\" = ? COLLATE NOCASE ORDER BY \"name\" ASC LIMIT 1", {wanted});
    if (!found.isEmpty())
        return found.first();
    // A name of plain ASCII letters has had its full comparison in the query above, so the slower
    // pass over the whole list is kept for names with other letters.
    const bool ascii = std::all_of(wanted.begin(), wanted.end(), [](QChar ch) { return ch.unicode() < 0x80; });
    if (ascii)
        return std::nullopt;
    // Other letters ("Übung" for "übung") as the list compares them: lower-cased by Qt.
    const QString lower = wanted.toLower();
    // The list is sorted by name, so of several names equal in lower case the first in that order
    // is returned.
    for (const Exercise &e : allExercises(c))
        if (e.name.toLower() == lower)
            return e;
    return std::nullopt;
}

QString insertExercise(Connection &c, ExercisesCompanion record)
{
    return insertWithNewId(c, std::move(record));
}

bool updateExercise(Connection &c, ExercisesCompanion record)
{
    return replaceAsEdit(c, std::move(record));
}

// Flags the exercise row alone. Its configurations and sets stay as they are, in contrast to
// discardDraftExercise.
int softDeleteExercise(Connection &c, const QString &id)
{
    return c.partialWrite(softDeleteRecord<ExercisesCompanion>(), kIdMatches, {id});
}

namespace {
// Whether the query, given the exercise id as its one parameter, finds a row.
bool anyRow(Connection &c, const std::string &sql, const QString &exerciseId)
{
    sqlite3_stmt *stmt = c.statement(sql);
    detail::StatementReset guard{stmt};
    c.bind(stmt, 1, exerciseId);
    return stepRow(c, stmt);
}

// The subquery does not look at is_deleted, so sets under a deleted configuration are matched too.
// Its one placeholder takes the exercise id, which lets anyRow use it.
const std::string kConfigsOfExercise =
    "\"exercise_phase_config_id\" IN (SELECT \"id\" FROM \"exercise_phase_configs\" WHERE \"exercise_id\" = ?)";
} // namespace

// Removes an exercise whose creation was given up, either entirely or by flags. Returns false and
// changes nothing when the exercise is missing or already deleted, or when it has live sets and
// evenWithSets is not set.
bool discardDraftExercise(Connection &c, const QString &id, bool evenWithSets)
{
    return c.keepingTransaction([&] {
        if (!anyRow(c, "SELECT 1 FROM \"exercises\" WHERE \"id\" = ? AND \"is_deleted\" = 0", id))
            return false;
        if (!evenWithSets
            && anyRow(c, "SELECT 1 FROM \"exercise_phase_sets\" WHERE \"is_deleted\" = 0 AND " + kConfigsOfExercise,
                      id))
            return false;
        // Never pushed and used nowhere else: nothing outside this store knows the draft, so it
        // goes without a trace. A soft deletion would leave rows that only exist to be pushed.
        const bool known =
            anyRow(c, "SELECT 1 FROM \"exercises\" WHERE \"id\" = ? AND \"is_synced\" = 1", id)
            || anyRow(c, "SELECT 1 FROM \"exercise_phase_configs\" WHERE \"exercise_id\" = ? AND \"is_synced\" = 1", id)
            || anyRow(c, "SELECT 1 FROM \"exercise_phase_sets\" WHERE \"is_synced\" = 1 AND " + kConfigsOfExercise, id)
            || anyRow(c, "SELECT 1 FROM \"workout_sets\" WHERE \"exercise_id\" = ?", id)
            || anyRow(c, "SELECT 1 FROM \"workout_plan_exercises\" WHERE \"exercise_id\" = ?", id);
        if (!known) {
            // Sets go before configurations: the condition finds them through the configuration
            // rows, and with those gone first it would match nothing and leave the sets behind.
            c.execute("DELETE FROM \"exercise_phase_sets\" WHERE " + kConfigsOfExercise, {id});
            c.execute("DELETE FROM \"exercise_phase_configs\" WHERE \"exercise_id\" = ?", {id});
            c.execute("DELETE FROM \"exercise_tag_assignments\" WHERE \"exercise_id\" = ?", {id});
            return c.execute("DELETE FROM \"exercises\" WHERE \"id\" = ?", {id}) > 0;
        }
        // Already pushed (a sync ran while the form was open): the removal has to travel, so the
        // exercise, its configurations and their sets are flagged deleted together.
        c.partialWrite(softDeleteRecord<ExercisePhaseSetsCompanion>(), "\"is_deleted\" = 0 AND " + kConfigsOfExercise,
                       {id});
        // The is_deleted condition here and above leaves rows that were deleted earlier untouched,
        // so they are not marked for sending a second time.
        c.partialWrite(softDeleteRecord<ExercisePhaseConfigsCompanion>(), "\"is_deleted\" = 0 AND \"exercise_id\" = ?",
                       {id});
        return c.partialWrite(softDeleteRecord<ExercisesCompanion>(), kIdMatches, {id}) > 0;
    });
}

// ---- tags ----

QList<ExerciseTag> allTags(Connection &c)
{
    return c.select<ExerciseTag>(kLive + "ORDER BY \"name\" ASC");
}

QString insertTag(Connection &c, ExerciseTagsCompanion record)
{
    return insertWithNewId(c, std::move(record));
}

bool updateTag(Connection &c, ExerciseTagsCompanion record)
{
    return replaceAsEdit(c, std::move(record));
}

// Assignments to the tag remain in their table; tagsForExercise hides them by filtering on the
// tag's own flag.
int softDeleteTag(Connection &c, const QString &id)
{
    return c.partialWrite(softDeleteRecord<ExerciseTagsCompanion>(), kIdMatches, {id});
}

// ---- assignments ----

QList<ExerciseTag> tagsForExercise(Connection &c, const QString &exerciseId)
{
    const auto assignments = c.select<ExerciseTagAssignment>("WHERE \"exercise_id\" = ?", {exerciseId});
    if (assignments.isEmpty())
        return {};
    // One placeholder and one bound value for each assignment: three assignments give "?, ?, ?"
    // and three ids in the same order. The two must grow together.
    std::string placeholders;
    std::vector<SqlValue> binds;
    for (const auto &a : assignments) {
        placeholders += placeholders.empty() ? "?" : ", ?";
        binds.emplace_back(a.tagId);
    }
    // IN (...) returns a tag assigned twice only once, in the store's own order.
    return c.select<ExerciseTag>("WHERE \"id\" IN (" + placeholders + ") AND \"is_deleted\" = 0", binds);
}

// The old rows are really deleted, not flagged, and each assignment gets a new id even if the tag
// was assigned before.
void setTagsForExercise(Connection &c, const QString &exerciseId, const QStringList &tagIds)
{
    c.keepingTransaction([&] {
        c.execute("DELETE FROM \"exercise_tag_assignments\" WHERE \"exercise_id\" = ?", {exerciseId});
        for (const QString &tagId : tagIds)
            c.insert(companions::tagAssignment(newId(), exerciseId, tagId));
    });
}

// ---- phases ----

QList<Phase> allPhases(Connection &c)
{
    return c.select<Phase>(kLive + "ORDER BY \"order_index\" ASC");
}

std::optional<Phase> phaseById(Connection &c, const QString &id)
{
    return byId<Phase>(c, id);
}

QString insertPhase(Connection &c, PhasesCompanion record)
{
    return insertWithNewId(c, std::move(record));
}

bool updatePhase(Connection &c, PhasesCompanion record)
{
    return replaceAsEdit(c, std::move(record));
}

void softDeletePhase(Connection &c, const QString &id)
{
    // Counts the live phases, whichever id was given: with a single one left the call throws, so
    // the store keeps at least one phase to show and to copy sets from.
    const QList<Phase> live = allPhases(c);
    if (live.size() < 2)
        throw Exception(QStringLiteral("Cannot delete the last phase"));
    c.partialWrite(softDeleteRecord<PhasesCompanion>(), kIdMatches, {id});
}

// ---- configurations ----

QString insertPhaseConfig(Connection &c, ExercisePhaseConfigsCompanion record)
{
    return insertWithNewId(c, std::move(record));
}

// Relies on one live configuration for each exercise and phase. Two would make it unclear which
// sets belong to the pair, so that case throws.
std::optional<ExercisePhaseConfig> phaseConfig(Connection &c, const QString &exerciseId, const QString &phaseId)
{
    const auto rows = c.select<ExercisePhaseConfig>(
        "WHERE \"exercise_id\" = ? AND \"phase_id\" = ? AND \"is_deleted\" = 0", {exerciseId, phaseId});
    if (rows.size() > 1)
        throw Exception(QStringLiteral("Found %1 live configurations of exercise %2 in phase %3; "
                                       "expected at most one")
                            .arg(rows.size())
                            .arg(exerciseId, phaseId));
    if (rows.isEmpty())
        return std::nullopt;
    return rows.first();
}

ExercisePhaseConfig getOrCreatePhaseConfig(Connection &c, const QString &exerciseId, const QString &phaseId)
{
    return c.keepingTransaction([&] {
        if (auto config = phaseConfig(c, exerciseId, phaseId))
            return *config;
        // The empty id is filled in by insertPhaseConfig. The row is then read back so that the
        // caller gets it as stored, including columns the record left unset.
        insertPhaseConfig(c, companions::phaseConfig({}, exerciseId, phaseId));
        if (auto config = phaseConfig(c, exerciseId, phaseId))
            return *config;
        throw Exception(QStringLiteral("Failed to create phase config."));
    });
}

// Inserts without checking for configurations that exist already; a second run for the same
// exercise would break the rule that phaseConfig enforces.
void createPhaseConfigsForExercise(Connection &c, const QString &exerciseId)
{
    c.keepingTransaction([&] {
        for (const Phase &phase : allPhases(c))
            c.insert(companions::phaseConfig(newId(), exerciseId, phase.id));
    });
}

void createPhaseConfigsForPhase(Connection &c, const QString &phaseId)
{
    c.keepingTransaction([&] {
        const QList<Exercise> exercises = allExercises(c);
        const QList<Phase> phases = allPhases(c);
        if (phases.isEmpty())
            throw Exception(QStringLiteral("There is no live phase to copy the sets from"));
        // The list is sorted by order_index, so the source is the live phase that comes first on
        // display.
        const QString sourcePhaseId = phases.first().id;
        for (const Exercise &exercise : exercises) {
            const QString configId = newId();
            c.insert(companions::phaseConfig(configId, exercise.id, phaseId));
            const auto source = phaseConfig(c, exercise.id, sourcePhaseId);
            // An exercise without a configuration in the source phase still keeps the empty one
            // just inserted.
            if (!source)
                continue;
            for (const ExercisePhaseSet &set : setsForPhaseConfig(c, source->id))
                copySetInto(c, set, configId);
        }
    });
}

// ---- sets ----

QList<ExercisePhaseSet> setsForPhaseConfig(Connection &c, const QString &configId)
{
    return c.select<ExercisePhaseSet>(
        "WHERE \"exercise_phase_config_id\" = ? AND \"is_deleted\" = 0 ORDER BY \"set_number\" ASC", {configId});
}

QString insertPhaseSet(Connection &c, ExercisePhaseSetsCompanion record)
{
    return insertWithNewId(c, std::move(record));
}

bool updatePhaseSet(Connection &c, ExercisePhaseSetsCompanion record)
{
    return replaceAsEdit(c, std::move(record));
}

// The other sets keep their numbers: deleting the second of 1, 2, 3 leaves 1 and 3.
// reorderPhaseSets closes such a gap.
int softDeletePhaseSet(Connection &c, const QString &id)
{
    return c.partialWrite(softDeleteRecord<ExercisePhaseSetsCompanion>(), kIdMatches, {id});
}

AddedSet appendPhaseSet(Connection &c, const QString &exerciseId, const QString &phaseId,
                        ExercisePhaseSetsCompanion record)
{
    // Wraps the finished record in a maker that ignores the existing sets, so both overloads
    // number and insert in one place.
    return appendPhaseSet(c, exerciseId, phaseId, [&](const QList<ExercisePhaseSet> &) { return record; });
}

AddedSet appendPhaseSet(Connection &c, const QString &exerciseId, const QString &phaseId,
                        const std::function<ExercisePhaseSetsCompanion(const QList<ExercisePhaseSet> &)> &make)
{
    // getOrCreatePhaseConfig opens a transaction of its own inside this one, so keepingTransaction
    // has to allow nesting.
    return c.keepingTransaction([&] {
        AddedSet added;
        added.configId = getOrCreatePhaseConfig(c, exerciseId, phaseId).id;
        const QList<ExercisePhaseSet> sets = setsForPhaseConfig(c, added.configId);
        // With three live sets the new one gets number 4. This counts rows and does not read the
        // highest number, so it expects live sets to be numbered without gaps.
        added.setNumber = qint64(sets.size()) + 1;
        // The maker sees the live sets in order, for instance to take over values from the last
        // one. The configuration and number it may have set are overwritten below.
        ExercisePhaseSetsCompanion record = make(sets);
        record.exercisePhaseConfigId = added.configId;
        record.setNumber = added.setNumber;
        added.setId = insertPhaseSet(c, std::move(record));
        return added;
    });
}

AddedSet insertPhaseSetAt(Connection &c, const QString &exerciseId, const QString &phaseId, qint64 position,
                          ExercisePhaseSetsCompanion record)
{
    return c.keepingTransaction([&] {
        AddedSet added;
        added.configId = getOrCreatePhaseConfig(c, exerciseId, phaseId).id;
        const QList<ExercisePhaseSet> sets = setsForPhaseConfig(c, added.configId);
        const qint64 count = sets.size();
        // A position one past the end is allowed and appends: with three sets, 1 to 4 are valid,
        // and an empty configuration accepts only 1.
        if (position < 1 || position > count + 1)
            throw Exception(QStringLiteral("Position %1 out of range. Valid: 1–%2.").arg(position).arg(count + 1));
        record.exercisePhaseConfigId = added.configId;
        record.setNumber = position;
        added.setNumber = position;
        added.setId = insertPhaseSet(c, std::move(record));
        QStringList order;
        order.reserve(sets.size() + 1);
        for (const ExercisePhaseSet &set : sets)
            order << set.id;
        // Positions count from 1, list indexes from 0. Inserting X at position 2 of A, B, C gives
        // A, X, B, C; until the renumbering below, X and B both carry number 2.
        order.insert(qsizetype(position - 1), added.setId);
        reorderPhaseSets(c, order);
        return added;
    });
}

// Numbers the given sets from 1 in list order. Sets not named keep their number, so callers pass
// the complete list of a configuration.
void reorderPhaseSets(Connection &c, const QStringList &setIds)
{
    c.keepingTransaction([&] {
        // Read once, so the whole reordering carries one timestamp.
        const QDateTime now = fromUnixSeconds(nowSeconds());
        for (qsizetype i = 0; i < setIds.size(); ++i) {
            ExercisePhaseSetsCompanion record;
            record.setNumber = qint64(i + 1);
            record.updatedAt = now;
            // Set for each listed row, including those whose number stays the same.
            record.isSynced = false;
            c.partialWrite(record, kIdMatches, {setIds[i]});
        }
    });
}

// The two ids must differ: the target's sets are flagged deleted before the source is read, so one
// id for both would find nothing left to copy.
void replaceSetsFromPhaseConfig(Connection &c, const QString &sourceConfigId, const QString &targetConfigId)
{
    c.keepingTransaction([&] {
        for (const ExercisePhaseSet &old : setsForPhaseConfig(c, targetConfigId))
            softDeletePhaseSet(c, old.id);
        for (const ExercisePhaseSet &set : setsForPhaseConfig(c, sourceConfigId))
            copySetInto(c, set, targetConfigId);
    });
}

} // namespace liftora::db::ops

// ---- the public side of the operations above that have no older counterpart ----

namespace liftora::db {

namespace {
// Takes the call by value, so the coroutine frame keeps it until the answer is there.
template <typename T>
QCoro::Task<T> answerOf(StoreCall<T> call)
{
    co_return co_await call;
}
} // namespace

QCoro::Task<bool> AppDatabase::discardDraftExercise(QString id, bool evenWithSets)
{
    return answerOf(
        call<bool>([id, evenWithSets](Connection &c) { return ops::discardDraftExercise(c, id, evenWithSets); }));
}

QCoro::Task<ExercisePhaseConfig> AppDatabase::getOrCreatePhaseConfig(QString exerciseId, QString phaseId)
{
    return answerOf(call<ExercisePhaseConfig>(
        [exerciseId, phaseId](Connection &c) { return ops::getOrCreatePhaseConfig(c, exerciseId, phaseId); }));
}

QCoro::Task<AddedSet> AppDatabase::appendPhaseSet(QString exerciseId, QString phaseId,
                                                  ExercisePhaseSetsCompanion record)
{
    return answerOf(call<AddedSet>(
        [exerciseId, phaseId, record](Connection &c) { return ops::appendPhaseSet(c, exerciseId, phaseId, record); }));
}

QCoro::Task<AddedSet> AppDatabase::appendPhaseSet(QString exerciseId, QString phaseId, NewSetMaker make)
{
    // The maker moves into the request and runs on the worker, so whatever it captured has to stay
    // valid until then and be usable from that thread.
    return answerOf(call<AddedSet>([exerciseId, phaseId, make = std::move(make)](Connection &c) {
        return ops::appendPhaseSet(c, exerciseId, phaseId, make);
    }));
}

QCoro::Task<AddedSet> AppDatabase::insertPhaseSetAt(QString exerciseId, QString phaseId, qint64 position,
                                                    ExercisePhaseSetsCompanion record)
{
    // The position is checked when the request runs, against the sets live at that moment, which
    // may differ from those the caller last saw.
    return answerOf(call<AddedSet>([exerciseId, phaseId, position, record](Connection &c) {
        return ops::insertPhaseSetAt(c, exerciseId, phaseId, position, record);
    }));
}

} // namespace liftora::db
