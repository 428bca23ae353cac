/*
 * Reads and edits the stored routines and turns one into a workout, on the connection each
 * function is given. Edits of a routine's exercises run in a transaction that looks up the rows,
 * changes them and then marks the parent routine through touch, because the exercise rows carry no
 * timestamps or flags themselves. Reads combine the routine's rows with the live catalogue and the
 * phase's set counts. A start builds on the same detail read and passes each exercise through
 * routinePlan, which merges the routine's targets with the phase's plan. Refusals are thrown as
 * Exception, while a missing row mostly comes back as false or nothing.
 */
#include "routine_operations.h"

#include "database.h"
#include "operations.h"
#include "workout_operations.h"

#include <QHash>
#include <QSet>

namespace liftora::db::ops {

namespace {

// Rows of catalogue exercises that are still live; the others stay stored but are not shown.
const std::string kLiveExercise = "\"exercise_id\" IN (SELECT \"id\" FROM \"exercises\" WHERE \"is_deleted\" = 0)";

// The deletion flag is part of the query, so a deleted routine and an unknown id look the same to
// the callers.
std::optional<WorkoutPlan> liveRoutine(Connection &c, const QString &planId)
{
    const auto rows = c.select<WorkoutPlan>("WHERE \"id\" = ? AND \"is_deleted\" = 0", {planId});
    if (rows.isEmpty())
        return std::nullopt;
    return rows.first();
}

WorkoutPlan requireRoutine(Connection &c, const QString &planId)
{
    const auto plan = liveRoutine(c, planId);
    if (!plan)
        throw Exception(QStringLiteral("This routine no longer exists."));
    return *plan;
}

// Finds the row whether or not its routine or its exercise is deleted; callers that care must
// check that themselves.
std::optional<WorkoutPlanExercise> rowById(Connection &c, const QString &rowId)
{
    const auto rows = c.select<WorkoutPlanExercise>("WHERE \"id\" = ?", {rowId});
    if (rows.isEmpty())
        return std::nullopt;
    return rows.first();
}

// Every stored row of a routine in order, those of deleted exercises included.
QList<WorkoutPlanExercise> allRowsOf(Connection &c, const QString &planId)
{
    // order_index is not unique in the schema, so rowid settles ties and the order is the same on
    // each read. Taking the last row as the highest index relies on this sort.
    return c.select<WorkoutPlanExercise>("WHERE \"workout_plan_id\" = ? ORDER BY \"order_index\" ASC, rowid ASC",
                                         {planId});
}

// An edit of a routine's exercises is an edit of the routine: it is changed now and not
// synchronised (it never is; the flag keeps the tables' meaning).
void touch(Connection &c, const QString &planId, qint64 now)
{
    WorkoutPlansCompanion values;
    values.updatedAt = fromUnixSeconds(now);
    values.isSynced = false;
    c.partialWrite(values, "\"id\" = ?", {planId});
}

// Gives the rows the indexes 0..n-1 in the order of the list, writing only those whose index
// changes. After the second of four rows is removed, 0, 2, 3 becomes 0, 1, 2 with two updates. The
// orderIndex in the list must still be the stored one, or a needed update is skipped.
void renumber(Connection &c, const QList<WorkoutPlanExercise> &rows)
{
    qint64 index = 0;
    for (const WorkoutPlanExercise &row : rows) {
        if (row.orderIndex != index)
            c.execute("UPDATE \"workout_plan_exercises\" SET \"order_index\" = ? WHERE \"id\" = ?", {index, row.id});
        ++index;
    }
}

// Both bounds are allowed values, and an absent value passes because it means that no target is
// set.
void checkRange(const std::optional<qint64> &value, qint64 min, qint64 max, const char *what)
{
    if (value && (*value < min || *value > max))
        throw Exception(
            QStringLiteral("%1 must be between %2 and %3.").arg(QString::fromLatin1(what)).arg(min).arg(max));
}

// Working sets of each exercise in a phase, in one read.
QHash<QString, int> workingSetCounts(Connection &c, const QString &phaseId)
{
    QHash<QString, int> counts;
    if (phaseId.isEmpty())
        return counts;
    // Every set type except 'rest' counts. Exercises without such a set get no entry, so callers
    // read them with value(), which gives 0.
    sqlite3_stmt *stmt = c.statement(
        "SELECT cf.\"exercise_id\", COUNT(*) FROM \"exercise_phase_sets\" s JOIN \"exercise_phase_configs\" cf "
        "ON cf.\"id\" = s.\"exercise_phase_config_id\" WHERE cf.\"phase_id\" = ? AND cf.\"is_deleted\" = 0 "
        "AND s.\"is_deleted\" = 0 AND s.\"set_type\" <> 'rest' GROUP BY cf.\"exercise_id\"");
    detail::StatementReset guard{stmt};
    c.bind(stmt, 1, phaseId);
    while (stepRow(c, stmt)) {
        QString id;
        qint64 count = 0;
        readColumn(stmt, 0, id);
        readColumn(stmt, 1, count);
        counts.insert(id, int(count));
    }
    return counts;
}

// With no targets and no phase sets this is 1 * (45 + 90) = 135 seconds; with 4 target sets and 60
// seconds of rest it is 4 * (45 + 60) = 420, whatever the phase plans.
qint64 estimatedSeconds(const WorkoutPlanExercise &row, int phaseSets)
{
    const qint64 sets = row.targetSets.value_or(qMax(phaseSets, 1));
    return sets * (kEstimatedSetSeconds + row.restSeconds.value_or(kEstimatedRestSeconds));
}

} // namespace

QList<RoutineSummary> routineSummaries(Connection &c, const QString &activePhaseId)
{
    QList<RoutineSummary> out;
    // Maps a routine's id to its position in `out`, so one read of all exercise rows can be shared
    // out without a query per routine. Positions stay valid while the list grows, which pointers
    // into it would not.
    QHash<QString, qsizetype> indexOf;
    for (const WorkoutPlan &plan : allRoutines(c)) {
        indexOf.insert(plan.id, out.size());
        out.append({plan, 0, 0});
    }
    if (out.isEmpty())
        return out;
    const QHash<QString, int> phaseSets = workingSetCounts(c, resolvedPhaseId(c, activePhaseId));
    const QList<WorkoutPlanExercise> rows = c.select<WorkoutPlanExercise>("WHERE " + kLiveExercise);
    for (const WorkoutPlanExercise &row : rows) {
        const auto it = indexOf.constFind(row.workoutPlanId);
        // The query does not look at the routine's own flag, so rows of deleted routines arrive
        // here too and are passed over.
        if (it == indexOf.cend())
            continue;
        RoutineSummary &summary = out[*it];
        ++summary.exerciseCount;
        summary.estimatedSeconds += estimatedSeconds(row, phaseSets.value(row.exerciseId));
    }
    return out;
}

std::optional<RoutineDetail> routineDetail(Connection &c, const QString &planId, const QString &activePhaseId)
{
    const auto plan = liveRoutine(c, planId);
    if (!plan)
        return std::nullopt;
    RoutineDetail detail;
    detail.plan = *plan;
    const QHash<QString, int> phaseSets = workingSetCounts(c, resolvedPhaseId(c, activePhaseId));
    // The catalogue is loaded once and looked up by id, while the loop over the routine's rows
    // keeps their stored order.
    QHash<QString, Exercise> exercises;
    for (const Exercise &e : allExercises(c))
        exercises.insert(e.id, e);
    for (const WorkoutPlanExercise &row : allRowsOf(c, planId)) {
        const auto it = exercises.constFind(row.exerciseId);
        if (it == exercises.cend())
            continue; // deleted from the catalogue: kept, not shown
        detail.exercises.append({row, *it, phaseSets.value(row.exerciseId)});
    }
    return detail;
}

QList<WorkoutPlan> allRoutines(Connection &c)
{
    // NOCASE folds ASCII letters only, so accented capitals and small letters still sort apart;
    // rowid orders equal names.
    return c.select<WorkoutPlan>("WHERE \"is_deleted\" = 0 ORDER BY \"name\" COLLATE NOCASE ASC, rowid ASC");
}

QString insertRoutine(Connection &c, const QString &name, const std::optional<QString> &description, qint64 now)
{
    WorkoutPlansCompanion record;
    record.id = newId();
    record.name = name;
    // An explicit null, as opposed to a field left unset. The deletion and sync flags are left
    // unset and take the schema's default of 0.
    record.description = description ? Value<QString>(*description) : Value<QString>::null();
    record.createdAt = fromUnixSeconds(now);
    record.updatedAt = fromUnixSeconds(now);
    c.insert(record);
    return record.id.value();
}

bool updateRoutine(Connection &c, const QString &planId, const QString &name, const std::optional<QString> &description,
                   qint64 now)
{
    WorkoutPlansCompanion values;
    values.name = name;
    // A missing description must be written as null to clear the old text; an unset field would
    // keep it.
    values.description = description ? Value<QString>(*description) : Value<QString>::null();
    values.updatedAt = fromUnixSeconds(now);
    values.isSynced = false;
    return c.partialWrite(values, "\"id\" = ? AND \"is_deleted\" = 0", {planId}) > 0;
}

// Only the flag changes: the exercise rows stay, so routineRowFor still finds them for workouts
// started earlier. Deleting a second time returns false, as the condition no longer matches.
bool softDeleteRoutine(Connection &c, const QString &planId)
{
    WorkoutPlansCompanion values;
    values.isDeleted = true;
    values.isSynced = false;
    return c.partialWrite(values, "\"id\" = ? AND \"is_deleted\" = 0", {planId}) > 0;
}

WorkoutPlanExercise addRoutineExercise(Connection &c, const QString &planId, const QString &exerciseId, qint64 now)
{
    WorkoutPlanExercise added;
    c.atomicTransaction([&] {
        // Serves only as a check that throws before anything is written; the returned routine is
        // not needed.
        requireRoutine(c, planId);
        const auto exercise = exerciseById(c, exerciseId);
        if (!exercise)
            throw Exception(QStringLiteral("This exercise no longer exists."));
        const QList<WorkoutPlanExercise> rows = allRowsOf(c, planId);
        // The comparison covers every stored row, also those that routineDetail would not list.
        for (const WorkoutPlanExercise &row : rows)
            if (row.exerciseId == exerciseId)
                throw Exception(QStringLiteral("\"%1\" is already in this routine.").arg(exercise->name));
        WorkoutPlanExercisesCompanion record;
        record.id = newId();
        record.workoutPlanId = planId;
        record.exerciseId = exerciseId;
        // One past the highest index and not the row count: with stored indexes 0 and 3 the new
        // row gets 4, where a count of 2 would put it before the last one.
        record.orderIndex = rows.isEmpty() ? 0 : rows.last().orderIndex + 1;
        c.insert(record);
        touch(c, planId, now);
        // Read back within the same transaction, so the caller gets the row as stored; the
        // dereference relies on the insert just above.
        added = *rowById(c, record.id.value());
    });
    return added;
}

bool removeRoutineExercise(Connection &c, const QString &rowId, qint64 now)
{
    bool removed = false;
    c.atomicTransaction([&] {
        // Read before the delete, because the routine's id is still needed afterwards to renumber
        // and touch it.
        const auto row = rowById(c, rowId);
        if (!row)
            return;
        // The table has no deletion flag: a removed exercise's row goes.
        c.execute("DELETE FROM \"workout_plan_exercises\" WHERE \"id\" = ?", {rowId});
        // The rows are read again after the delete, so the removed one takes no index.
        renumber(c, allRowsOf(c, row->workoutPlanId));
        touch(c, row->workoutPlanId, now);
        removed = true;
    });
    return removed;
}

void reorderRoutineExercises(Connection &c, const QString &planId, const QStringList &rowIds, qint64 now)
{
    c.atomicTransaction([&] {
        const QList<WorkoutPlanExercise> rows = allRowsOf(c, planId);
        QList<WorkoutPlanExercise> ordered;
        QSet<QString> named;
        // Ids that are not in the routine match nothing, and a repeated id counts once. With rows
        // A, B, C and the ids C, X, C, this loop yields C and the next one adds A and B.
        for (const QString &id : rowIds)
            for (const WorkoutPlanExercise &row : rows)
                if (row.id == id && !named.contains(id)) {
                    ordered.append(row);
                    named.insert(id);
                }
        for (const WorkoutPlanExercise &row : rows)
            if (!named.contains(row.id))
                ordered.append(row);
        renumber(c, ordered);
        touch(c, planId, now);
    });
}

bool setRoutineTargets(Connection &c, const QString &rowId, const RoutineTargets &targets, qint64 now)
{
    // The checks come before the transaction, so one bad value refuses all three targets with
    // nothing written. Rest may be 0, sets and reps may not.
    checkRange(targets.sets, 1, kMaxTargetSets, "Target sets");
    checkRange(targets.reps, 1, kMaxTargetReps, "Target reps");
    checkRange(targets.restSeconds, 0, kMaxRestSeconds, "Rest seconds");
    bool written = false;
    c.atomicTransaction([&] {
        const auto row = rowById(c, rowId);
        if (!row)
            return;
        // All three columns are overwritten together, so a caller changing one target must pass
        // the current values of the other two.
        c.execute("UPDATE \"workout_plan_exercises\" SET \"target_sets\" = ?, \"target_reps\" = ?, "
                  "\"rest_seconds\" = ? WHERE \"id\" = ?",
                  {toSql(targets.sets), toSql(targets.reps), toSql(targets.restSeconds), rowId});
        touch(c, row->workoutPlanId, now);
        written = true;
    });
    return written;
}

bool setRoutineExerciseNotes(Connection &c, const QString &rowId, const std::optional<QString> &notes, qint64 now)
{
    bool written = false;
    c.atomicTransaction([&] {
        const auto row = rowById(c, rowId);
        if (!row)
            return;
        // Empty text is stored as null, so a row without notes has one form only.
        const std::optional<QString> stored = notes && !notes->isEmpty() ? notes : std::nullopt;
        c.execute("UPDATE \"workout_plan_exercises\" SET \"notes\" = ? WHERE \"id\" = ?", {toSql(stored), rowId});
        touch(c, row->workoutPlanId, now);
        written = true;
    });
    return written;
}

// Works on its arguments alone, without the store. With 4 target sets and a phase plan of 8 and 6
// reps the rows get 8, 6, 6, 6; a target of 10 reps then makes all four 10.
QList<PlannedSet> routinePlan(const WorkoutPlanExercise &row, const QList<PlannedSet> &phasePlan)
{
    QList<PlannedSet> plan;
    if (row.targetSets && *row.targetSets > 0) {
        for (qint64 i = 0; i < *row.targetSets; ++i) {
            PlannedSet set;
            // An empty phase plan leaves the set at its defaults; without this test the index
            // would become -1.
            if (!phasePlan.isEmpty())
                set = phasePlan.at(qMin<qsizetype>(i, phasePlan.size() - 1));
            plan.append(set);
        }
    } else {
        // The phase plan is taken as it is and may be empty; the caller hands an empty list on to
        // insertPlanRows.
        plan = phasePlan;
    }
    // Applied last, so the routine's reps and rest win in both branches, and a target left empty
    // keeps the planned value.
    for (PlannedSet &set : plan) {
        if (row.targetReps)
            set.reps = row.targetReps;
        if (row.restSeconds)
            set.restAfter = row.restSeconds;
    }
    return plan;
}

// The schema does not forbid the same exercise twice in a routine, so the sort makes the first in
// order the one returned.
std::optional<WorkoutPlanExercise> routineRowFor(Connection &c, const QString &planId, const QString &exerciseId)
{
    const auto rows = c.select<WorkoutPlanExercise>(
        "WHERE \"workout_plan_id\" = ? AND \"exercise_id\" = ? ORDER BY \"order_index\" ASC, rowid ASC LIMIT 1",
        {planId, exerciseId});
    if (rows.isEmpty())
        return std::nullopt;
    return rows.first();
}

QString startRoutineWorkout(Connection &c, const QString &planId, const QString &activePhaseId, qint64 now)
{
    QString id;
    c.atomicTransaction([&] {
        // Checked inside the transaction that inserts the new session, so the check and the insert
        // form one unit.
        if (unfinishedWorkout(c))
            throw Exception(QStringLiteral("A workout is already running. Continue or finish it first."));
        const auto detail = routineDetail(c, planId, activePhaseId);
        if (!detail)
            throw Exception(QStringLiteral("This routine no longer exists."));
        if (detail->exercises.isEmpty())
            throw Exception(QStringLiteral("Routine \"%1\" has no exercises yet.").arg(detail->plan.name));
        const QString phaseId = resolvedPhaseId(c, activePhaseId);
        id = newId();
        WorkoutSessionsCompanion session;
        session.id = id;
        session.workoutPlanId = planId;
        // The name is copied, so renaming the routine later does not change the workout's name.
        session.name = detail->plan.name;
        session.startedAt = fromUnixSeconds(now);
        // The session goes in before its sets, whose workout_session_id refers to it.
        c.insert(session);
        for (const RoutineExercise &entry : detail->exercises) {
            // Without a phase the plan is empty and the rows come from the routine's targets
            // alone.
            const QList<PlannedSet> phasePlan =
                phaseId.isEmpty() ? QList<PlannedSet>() : plannedSets(c, entry.exercise.id, phaseId);
            insertPlanRows(c, id, entry.exercise, routinePlan(entry.row, phasePlan));
        }
    });
    return id;
}

int countLocalRoutines(Connection &c)
{
    sqlite3_stmt *stmt = c.statement("SELECT COUNT(*) FROM \"workout_plans\" WHERE \"is_deleted\" = 0");
    detail::StatementReset guard{stmt};
    // COUNT(*) without GROUP BY gives one row even for an empty table, so the initial 0 is only a
    // fallback.
    qint64 count = 0;
    if (stepRow(c, stmt))
        readColumn(stmt, 0, count);
    return int(count);
}

} // namespace liftora::db::ops
