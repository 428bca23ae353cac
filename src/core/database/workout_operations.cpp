/*
 * Reads and writes logged workouts on the Connection it is handed and keeps no state between
 * calls. Starting a workout writes a session row and at least one set row for each exercise; an
 * exercise belongs to a workout only through such rows. Adding or removing sets requires an
 * unfinished session, while editing a set's values only requires one that is not deleted. Once
 * finishWorkout has stored the end, the session appears in the history, the figures and the
 * last-time lookup. Checks that refuse an operation throw Exception, and plain updates return
 * whether a row matched.
 */
#include "workout_operations.h"

#include "database.h"
#include "operations.h"
#include "routine_operations.h"
#include "active_phase.h"
#include "value_limits.h"

#include "../constants/exercise_type.h"
#include "../constants/set_type.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <cmath>

namespace liftora::db::ops {

namespace {

// Sets of live workouts only: a discarded workout takes its sets with it.
const std::string kLiveSession =
    "\"workout_session_id\" IN (SELECT \"id\" FROM \"workout_sessions\" WHERE \"is_deleted\" = 0)";
// Works because kLiveSession begins with the column name: "w" gives w."workout_session_id" IN
// (...). Anything put in front of that name would break the prefix.
std::string liveSessionOf(const std::string &alias)
{
    return alias + "." + kLiveSession;
}

std::optional<WorkoutSession> sessionById(Connection &c, const QString &id)
{
    const auto rows = c.select<WorkoutSession>("WHERE \"id\" = ? AND \"is_deleted\" = 0", {id});
    if (rows.isEmpty())
        return std::nullopt;
    return rows.first();
}

// Meant to be called inside the transaction of the write that follows, so that the check and the
// write see the same session. A deleted workout is reported as no longer existing.
WorkoutSession requireUnfinished(Connection &c, const QString &sessionId)
{
    const auto session = sessionById(c, sessionId);
    if (!session)
        throw Exception(QStringLiteral("This workout no longer exists."));
    if (session->finishedAt)
        throw Exception(QStringLiteral("This workout is already finished."));
    return *session;
}

// Equal set numbers fall back to the order of insertion. addWorkoutSet relies on this order, as it
// takes the last entry for the highest number.
QList<WorkoutSet> setsOf(Connection &c, const QString &sessionId, const QString &exerciseId)
{
    return c.select<WorkoutSet>(
        "WHERE \"workout_session_id\" = ? AND \"exercise_id\" = ? ORDER BY \"set_number\" ASC, rowid ASC",
        {sessionId, exerciseId});
}

// What a planned set prefills: the repetitions, the distance in metres, the seconds of timed
// exercises and the load as stored. The same values are kept as the set's targets, so that
// what was planned stays known after the set is edited.
WorkoutSetsCompanion plannedRow(const QString &sessionId, const Exercise &exercise, qint64 number,
                                const PlannedSet *planned)
{
    WorkoutSetsCompanion row;
    row.id = newId();
    row.workoutSessionId = sessionId;
    row.exerciseId = exercise.id;
    row.setNumber = number;
    // Without a planned set the value and target fields stay absent, and the insert leaves those
    // columns at their defaults.
    if (planned) {
        // Only the column that fits the exercise type is filled: a plan of 5000 metres goes to
        // distance_meters and leaves reps alone.
        switch (exerciseTypeFromCode(exercise.type)) {
        case ExerciseType::reps:
            row.reps = planned->reps;
            row.targetReps = planned->reps;
            break;
        case ExerciseType::distance:
            row.distanceMeters = planned->distance;
            row.targetDistanceMeters = planned->distance;
            break;
        case ExerciseType::timer:
        case ExerciseType::stopwatch:
            row.durationSeconds = planned->seconds;
            row.targetSeconds = planned->seconds;
            break;
        }
        // Written for every exercise type, in whatever unit the exercise uses. This is why the
        // volume in kOverviewColumns asks for the intensity unit "weight" before it multiplies.
        row.weight = planned->intensity;
        row.targetWeight = planned->intensity;
    }
    return row;
}

// An empty phase id gives an empty plan, for which insertPlanRows still writes one blank set.
void insertPlannedRows(Connection &c, const QString &sessionId, const Exercise &exercise, const QString &phaseId)
{
    insertPlanRows(c, sessionId, exercise,
                   phaseId.isEmpty() ? QList<PlannedSet>() : plannedSets(c, exercise.id, phaseId));
}

Exercise requireExercise(Connection &c, const QString &exerciseId)
{
    const auto rows = c.select<Exercise>("WHERE \"id\" = ? AND \"is_deleted\" = 0", {exerciseId});
    if (rows.isEmpty())
        throw Exception(QStringLiteral("This exercise no longer exists."));
    return rows.first();
}

std::optional<WorkoutSet> setById(Connection &c, const QString &setId)
{
    const auto rows = c.select<WorkoutSet>("WHERE \"id\" = ? AND " + kLiveSession, {setId});
    if (rows.isEmpty())
        return std::nullopt;
    return rows.first();
}

// Reads by position, so the indexes must follow the column order of kOverviewColumns. A workout
// without a name gets an empty string.
WorkoutOverview readOverview(sqlite3_stmt *stmt)
{
    WorkoutOverview o;
    readColumn(stmt, 0, o.id);
    std::optional<QString> name;
    readColumn(stmt, 1, name);
    o.name = name.value_or(QString());
    readColumn(stmt, 2, o.startedAt);
    readColumn(stmt, 3, o.finishedAt);
    qint64 count = 0;
    readColumn(stmt, 4, count);
    o.exerciseCount = int(count);
    readColumn(stmt, 5, count);
    o.setsDone = int(count);
    readColumn(stmt, 6, o.volume);
    return o;
}

const std::string kOverviewColumns =
    "SELECT s.\"id\", s.\"name\", s.\"started_at\", s.\"finished_at\", "
    "(SELECT COUNT(DISTINCT w.\"exercise_id\") FROM \"workout_sets\" w WHERE w.\"workout_session_id\" = s.\"id\"), "
    "(SELECT COUNT(*) FROM \"workout_sets\" w WHERE w.\"workout_session_id\" = s.\"id\" "
    "AND w.\"completed_at\" IS NOT NULL), "
    // Volume: kilograms times repetitions of completed sets of weight exercises counted in reps;
    // warm-ups count for neither volume nor records.
    "(SELECT TOTAL(w.\"weight\" * w.\"reps\") FROM \"workout_sets\" w JOIN \"exercises\" e "
    "ON e.\"id\" = w.\"exercise_id\" WHERE w.\"workout_session_id\" = s.\"id\" AND w.\"completed_at\" "
    "IS NOT NULL AND w.\"set_type\" <> 'warmup' AND e.\"type\" = 'reps' AND e.\"intensity_unit\" = 'weight' AND "
    + limits::withinLimitsSql("w")
    + ") "
      "FROM \"workout_sessions\" s ";

} // namespace

// An exercise without a plan still gets one blank set, because without a row it would not be part
// of the workout and addWorkoutSet would refuse it. Set numbers start at 1. It opens no
// transaction itself; startWorkout and addExerciseToWorkout reach it from inside theirs.
void insertPlanRows(Connection &c, const QString &sessionId, const Exercise &exercise, const QList<PlannedSet> &plan)
{
    if (plan.isEmpty()) {
        c.insert(plannedRow(sessionId, exercise, 1, nullptr));
        return;
    }
    for (qsizetype i = 0; i < plan.size(); ++i)
        c.insert(plannedRow(sessionId, exercise, i + 1, &plan[i]));
}

QString resolvedPhaseId(Connection &c, const QString &activePhaseId)
{
    return activePhaseIdIn(allPhases(c), activePhaseId);
}

// Turns the phase's rows into sets with rests attached. Working 8, rest 90, rest 60, working 6
// becomes two sets: the first has a rest of 90, the second rest is ignored, and the last set has
// none. A rest before the first set is dropped as well. An exercise without a configuration for
// the phase gives an empty plan.
QList<PlannedSet> plannedSets(Connection &c, const QString &exerciseId, const QString &phaseId)
{
    const auto config = phaseConfig(c, exerciseId, phaseId);
    if (!config)
        return {};
    QList<PlannedSet> plan;
    bool restMayFollow = false;
    for (const ExercisePhaseSet &set : setsForPhaseConfig(c, config->id)) {
        if (setTypeFromCode(set.setType) == SetType::rest) {
            // A rest right after a working set is that set's rest timer.
            if (restMayFollow && !plan.isEmpty())
                plan.last().restAfter = set.targetSeconds;
            restMayFollow = false;
            continue;
        }
        plan.append({set.targetReps, set.targetSeconds, set.targetDistance, set.intensity, std::nullopt});
        restMayFollow = true;
    }
    return plan;
}

// If several workouts are unfinished, the one started last is returned.
std::optional<WorkoutSession> unfinishedWorkout(Connection &c)
{
    const auto rows = c.select<WorkoutSession>(
        "WHERE \"is_deleted\" = 0 AND \"finished_at\" IS NULL ORDER BY \"started_at\" DESC LIMIT 1");
    if (rows.isEmpty())
        return std::nullopt;
    return rows.first();
}

QString startWorkout(Connection &c, const QString &name, const QStringList &exerciseIds, const QString &activePhaseId,
                     qint64 now)
{
    QString id;
    c.atomicTransaction([&] {
        // Checked inside the transaction, so the test for a running workout and the insert of the
        // new one belong together.
        if (unfinishedWorkout(c))
            throw Exception(QStringLiteral("A workout is already running. Continue or finish it first."));
        const QString phaseId = resolvedPhaseId(c, activePhaseId);
        // All exercises are looked up before anything is written, and one missing or deleted
        // exercise stops the whole start.
        QList<Exercise> exercises;
        for (const QString &exerciseId : exerciseIds)
            exercises.append(requireExercise(c, exerciseId));
        id = newId();
        WorkoutSessionsCompanion session;
        session.id = id;
        session.name = name;
        session.startedAt = fromUnixSeconds(now);
        c.insert(session);
        // A repeated id counts once, at its first place: A, B, A gives sets for A and then B.
        // Otherwise A would get its planned rows twice, with the same set numbers.
        QSet<QString> added;
        for (const Exercise &exercise : exercises) {
            if (added.contains(exercise.id))
                continue;
            added.insert(exercise.id);
            insertPlannedRows(c, id, exercise, phaseId);
        }
    });
    return id;
}

void addExerciseToWorkout(Connection &c, const QString &sessionId, const QString &exerciseId,
                          const QString &activePhaseId)
{
    c.atomicTransaction([&] {
        requireUnfinished(c, sessionId);
        const Exercise exercise = requireExercise(c, exerciseId);
        // The set rows are the only sign that an exercise is in the workout, so one existing row
        // is enough to refuse it.
        if (!setsOf(c, sessionId, exerciseId).isEmpty())
            throw Exception(QStringLiteral("\"%1\" is already part of this workout.").arg(exercise.name));
        insertPlannedRows(c, sessionId, exercise, resolvedPhaseId(c, activePhaseId));
    });
}

WorkoutSet addWorkoutSet(Connection &c, const QString &sessionId, const QString &exerciseId)
{
    WorkoutSet added;
    c.atomicTransaction([&] {
        requireUnfinished(c, sessionId);
        const QList<WorkoutSet> sets = setsOf(c, sessionId, exerciseId);
        if (sets.isEmpty())
            throw Exception(QStringLiteral("This exercise is not part of the workout."));
        WorkoutSetsCompanion row;
        row.id = newId();
        row.workoutSessionId = sessionId;
        row.exerciseId = exerciseId;
        // One more than the highest number: after sets 1, 2 and 3 comes 4. The list is known not
        // to be empty here.
        row.setNumber = sets.last().setNumber + 1;
        // As logging apps do: the new set repeats the last one.
        row.reps = sets.last().reps;
        row.distanceMeters = sets.last().distanceMeters;
        row.weight = sets.last().weight;
        row.durationSeconds = sets.last().durationSeconds;
        // The targets are not copied, since this set was not planned. The set type is left to its
        // default as well, so a copy of a warm-up does not take over its kind.
        c.insert(row);
        // Read back so that the returned set also holds the columns the database filled in.
        added = c.select<WorkoutSet>("WHERE \"id\" = ?", {row.id.value()}).first();
    });
    return added;
}

bool removeWorkoutSet(Connection &c, const QString &setId)
{
    bool removed = false;
    c.atomicTransaction([&] {
        // An unknown set, or one of a deleted workout, ends in false, while a finished workout
        // throws.
        const auto set = setById(c, setId);
        if (!set)
            return;
        requireUnfinished(c, set->workoutSessionId);
        c.execute("DELETE FROM \"workout_sets\" WHERE \"id\" = ?", {setId});
        // Closes the gap: removing set 2 of 1, 2, 3 turns 3 into 2. setsOf returns a finished list
        // before the first update, so the renumbering does not disturb the reading. If the last
        // set goes, nothing is left to number and the exercise leaves the workout.
        qint64 number = 1;
        for (const WorkoutSet &other : setsOf(c, set->workoutSessionId, set->exerciseId))
            c.execute("UPDATE \"workout_sets\" SET \"set_number\" = ? WHERE \"id\" = ?", {number++, other.id});
        removed = true;
    });
    return removed;
}

bool updateWorkoutSetValues(Connection &c, const QString &setId, std::optional<qint64> reps,
                            std::optional<double> weight, std::optional<qint64> durationSeconds,
                            std::optional<double> distanceMeters)
{
    WorkoutSetsCompanion values;
    // An empty optional becomes Null and not Absent, so it clears the column instead of leaving it
    // alone.
    values.reps = reps;
    values.distanceMeters = distanceMeters;
    values.weight = weight;
    values.durationSeconds = durationSeconds;
    // The extra condition makes an edit to a set of a deleted workout match no row and return
    // false. Sets of finished workouts can still be corrected.
    return c.partialWrite(values, "\"id\" = ? AND " + kLiveSession, {setId}) > 0;
}

bool updateWorkoutSetKind(Connection &c, const QString &setId, const QString &setType, std::optional<double> rpe)
{
    // Compared as text before anything is written, so an unknown kind never reaches the column.
    // Rests exist in plans only and are refused here.
    if (setType != QLatin1String("warmup") && setType != QLatin1String("working") && setType != QLatin1String("drop")
        && setType != QLatin1String("failure"))
        throw Exception(
            QStringLiteral("The set kind \"%1\" is unknown (warmup, working, drop or failure).").arg(setType));
    // Both ends are allowed, and so are values between whole numbers, such as 8.5. No rpe at all
    // passes and clears the column.
    if (rpe && (*rpe < 1 || *rpe > 10))
        throw Exception(QStringLiteral("The RPE must be between 1 and 10."));
    WorkoutSetsCompanion values;
    values.setType = setType;
    values.rpe = rpe;
    return c.partialWrite(values, "\"id\" = ? AND " + kLiveSession, {setId}) > 0;
}

bool setWorkoutSetCompleted(Connection &c, const QString &setId, bool completed, qint64 now)
{
    WorkoutSetsCompanion values;
    // Taking the mark away must write NULL: an absent field would leave the old time in place and
    // the set completed. Completing a set again replaces its time with the new one.
    values.completedAt = completed ? std::optional<QDateTime>(fromUnixSeconds(now)) : std::nullopt;
    return c.partialWrite(values, "\"id\" = ? AND " + kLiveSession, {setId}) > 0;
}

bool renameWorkout(Connection &c, const QString &sessionId, const QString &name)
{
    WorkoutSessionsCompanion values;
    values.name = name;
    // Cleared in the same update as the name, so the change and its mark are stored together. The
    // other session updates below do likewise.
    values.isSynced = false;
    return c.partialWrite(values, "\"id\" = ? AND \"is_deleted\" = 0", {sessionId}) > 0;
}

bool setWorkoutNotes(Connection &c, const QString &sessionId, const QString &notes)
{
    WorkoutSessionsCompanion values;
    // Empty notes are stored as NULL, so there is only one form of "no notes".
    values.notes = notes.isEmpty() ? std::optional<QString>() : std::optional<QString>(notes);
    values.isSynced = false;
    return c.partialWrite(values, "\"id\" = ? AND \"is_deleted\" = 0", {sessionId}) > 0;
}

bool finishWorkout(Connection &c, const QString &sessionId, qint64 now)
{
    WorkoutSessionsCompanion values;
    values.finishedAt = fromUnixSeconds(now);
    values.isSynced = false;
    // The check for an empty finished_at keeps the first end time: finishing a second time matches
    // no row and returns false.
    return c.partialWrite(values, "\"id\" = ? AND \"is_deleted\" = 0 AND \"finished_at\" IS NULL", {sessionId}) > 0;
}

// Only sets the flag. The set rows stay in the table and are hidden by the conditions on live
// sessions. Deleting a running workout also frees the way for startWorkout, as unfinishedWorkout
// skips deleted ones.
bool softDeleteWorkout(Connection &c, const QString &sessionId)
{
    WorkoutSessionsCompanion values;
    values.isDeleted = true;
    values.isSynced = false;
    return c.partialWrite(values, "\"id\" = ? AND \"is_deleted\" = 0", {sessionId}) > 0;
}

// Groups the set rows of a workout by exercise and adds the plan and the previous performance to
// each group. An unknown or deleted workout gives no result.
std::optional<WorkoutDetail> workoutDetail(Connection &c, const QString &sessionId, const QString &activePhaseId)
{
    const auto session = sessionById(c, sessionId);
    if (!session)
        return std::nullopt;
    WorkoutDetail detail;
    detail.session = *session;
    const QString phaseId = resolvedPhaseId(c, activePhaseId);
    // Exercises in the order they joined the workout (their first row).
    const QList<WorkoutSet> rows =
        c.select<WorkoutSet>("WHERE \"workout_session_id\" = ? ORDER BY rowid ASC", {sessionId});
    // Holds positions and not pointers, because appending to detail.exercises may move its
    // entries.
    QHash<QString, int> indexOf;
    for (const WorkoutSet &row : rows) {
        auto it = indexOf.find(row.exerciseId);
        if (it == indexOf.end()) {
            WorkoutExercise entry;
            // Read without the filter on is_deleted, so a workout still shows an exercise that was
            // deleted later. Only when the row is gone entirely does the placeholder step in,
            // which keeps its sets visible.
            const auto exercise = c.select<Exercise>("WHERE \"id\" = ?", {row.exerciseId});
            if (exercise.isEmpty()) {
                entry.exercise.id = row.exerciseId;
                entry.exercise.name = QStringLiteral("?");
                entry.exercise.type = QStringLiteral("reps");
                entry.exercise.intensityUnit = QStringLiteral("none");
            } else {
                entry.exercise = exercise.first();
            }
            if (!phaseId.isEmpty())
                entry.plan = plannedSets(c, row.exerciseId, phaseId);
            // A workout started from a routine follows the routine's targets and rests.
            if (detail.session.workoutPlanId)
                if (const auto planned = routineRowFor(c, *detail.session.workoutPlanId, row.exerciseId))
                    entry.plan = routinePlan(*planned, entry.plan);
            // This session is left out, so its own sets cannot appear as the previous ones.
            entry.lastTime = lastTimeSets(c, row.exerciseId, sessionId);
            // The size is taken before the append, when it equals the position the new entry will
            // get.
            it = indexOf.insert(row.exerciseId, int(detail.exercises.size()));
            detail.exercises.append(std::move(entry));
        }
        detail.exercises[*it].sets.append(row);
    }
    // Sorted only now, because the query had to follow rowid to find the order of the exercises.
    // The stable sort keeps sets with equal numbers in the order they were inserted.
    for (WorkoutExercise &entry : detail.exercises)
        std::stable_sort(entry.sets.begin(), entry.sets.end(),
                         [](const WorkoutSet &a, const WorkoutSet &b) { return a.setNumber < b.setNumber; });
    return detail;
}

QList<WorkoutOverview> workoutHistory(Connection &c, int limit, int offset)
{
    // The rowid settles equal start times, so the order is fixed and pages neither repeat nor skip
    // a workout because of a tie. A limit of 20 with an offset of 20 gives entries 21 to 40.
    sqlite3_stmt *stmt = c.statement(kOverviewColumns
                                     + "WHERE s.\"is_deleted\" = 0 AND s.\"finished_at\" IS NOT NULL "
                                       "ORDER BY s.\"started_at\" DESC, s.rowid DESC LIMIT ? OFFSET ?");
    detail::StatementReset guard{stmt};
    c.bind(stmt, 1, qint64(limit));
    c.bind(stmt, 2, qint64(offset));
    QList<WorkoutOverview> out;
    while (stepRow(c, stmt))
        out.append(readOverview(stmt));
    return out;
}

std::optional<WorkoutOverview> workoutOverview(Connection &c, const QString &sessionId)
{
    // Unlike the history, this also finds a workout that is still running.
    sqlite3_stmt *stmt = c.statement(kOverviewColumns + "WHERE s.\"id\" = ? AND s.\"is_deleted\" = 0");
    detail::StatementReset guard{stmt};
    c.bind(stmt, 1, sessionId);
    if (!stepRow(c, stmt))
        return std::nullopt;
    return readOverview(stmt);
}

// Unfinished workouts count too; only deleted ones are left out.
int countLocalWorkouts(Connection &c)
{
    sqlite3_stmt *stmt = c.statement("SELECT COUNT(*) FROM \"workout_sessions\" WHERE \"is_deleted\" = 0");
    detail::StatementReset guard{stmt};
    qint64 count = 0;
    if (stepRow(c, stmt))
        readColumn(stmt, 0, count);
    return int(count);
}

OutOfLimitRows countOutOfLimitRows(Connection &c)
{
    // A scan of every set, once per start: through a small page cache, so the pages no screen
    // asks for do not stay in memory afterwards (several MB with a long history).
    struct SmallCache {
        // The destructor restores the normal cache size on every way out, including an exception.
        // A negative cache_size is in KiB, so this one allows 256 KiB. Declared first, the object
        // is destroyed last, after the guards of both statements.
        Connection &c;
        explicit SmallCache(Connection &connection) : c(connection) { c.db().exec("PRAGMA cache_size=-256"); }
        ~SmallCache() { c.db().exec(kStoreCacheSizePragma); }
    } smallCache{c};
    OutOfLimitRows out;
    {
        // NOT works here because the condition is never NULL for an empty column. Otherwise such
        // rows would drop out of both the condition and its opposite.
        sqlite3_stmt *stmt = c.statement("SELECT COUNT(*) FROM \"workout_sets\" w WHERE " + liveSessionOf("w")
                                         + " AND NOT " + limits::withinLimitsSql("w"));
        detail::StatementReset guard{stmt};
        qint64 count = 0;
        if (stepRow(c, stmt))
            readColumn(stmt, 0, count);
        out.workoutSets = int(count);
    }
    // Has the same form as a part of withinLimitsSql: "target_reps" and 1000 accept NULL and 0 to
    // 1000. The column name is pasted into the SQL, so only fixed names belong here.
    const auto within = [](const char *column, double max) {
        return "(p.\"" + std::string(column) + "\" IS NULL OR (p.\"" + column + "\" >= 0 AND p.\"" + column
               + "\" <= " + std::to_string(qint64(max)) + "))";
    };
    sqlite3_stmt *stmt =
        c.statement("SELECT COUNT(*) FROM \"exercise_phase_sets\" p WHERE p.\"is_deleted\" = 0 AND NOT ("
                    + within("target_reps", double(limits::kMaxReps)) + " AND "
                    + within("target_seconds", double(limits::kMaxSeconds)) + " AND "
                    + within("target_distance", limits::kMaxDistanceMetres) + " AND "
                    + within("intensity", limits::kMaxLoadKg) + ")");
    detail::StatementReset guard{stmt};
    qint64 count = 0;
    if (stepRow(c, stmt))
        readColumn(stmt, 0, count);
    out.phaseSets = int(count);
    return out;
}

// Collects the finished workouts first, oldest first, and then fills in their sets from a second
// query. A workout whose completed sets of this exercise all lie outside the limits does not
// appear. Warm-ups are included, unlike in exerciseFigures.
QList<ExerciseSession> exerciseSessions(Connection &c, const QString &exerciseId, const QString &beforeSessionId)
{
    std::string sql =
        "SELECT s.\"id\", s.\"started_at\" FROM \"workout_sessions\" s WHERE s.\"is_deleted\" = 0 "
        "AND s.\"finished_at\" IS NOT NULL AND s.\"id\" IN (SELECT w.\"workout_session_id\" FROM \"workout_sets\" w "
        "WHERE w.\"exercise_id\" = ? AND w.\"completed_at\" IS NOT NULL AND "
        + limits::withinLimitsSql("w") + ") ";
    std::vector<SqlValue> binds{exerciseId};
    // The pair is compared by start time first and by rowid only when the times are equal. If the
    // given workout does not exist, the comparison is NULL and no session is returned.
    if (!beforeSessionId.isEmpty()) {
        // Started before it; in the same second, added before it.
        sql += "AND (s.\"started_at\", s.rowid) < (SELECT \"started_at\", rowid FROM \"workout_sessions\" "
               "WHERE \"id\" = ?) ";
        binds.emplace_back(beforeSessionId);
    }
    sql += "ORDER BY s.\"started_at\" ASC, s.rowid ASC";
    QList<ExerciseSession> out;
    QHash<QString, qsizetype> indexOf;
    {
        sqlite3_stmt *stmt = c.statement(sql);
        detail::StatementReset guard{stmt};
        // SQLite counts parameters from 1, so entry 0 of binds goes to parameter 1.
        for (std::size_t i = 0; i < binds.size(); ++i)
            c.bind(stmt, int(i) + 1, binds[i]);
        while (stepRow(c, stmt)) {
            ExerciseSession entry;
            readColumn(stmt, 0, entry.sessionId);
            readColumn(stmt, 1, entry.startedAt);
            indexOf.insert(entry.sessionId, out.size());
            out.append(std::move(entry));
        }
    }
    // One read of the exercise's completed sets, handed to their workouts.
    // Rows outside the limits are kept in the store but never counted.
    const QList<WorkoutSet> rows =
        c.select<WorkoutSet>("WHERE \"exercise_id\" = ? AND \"completed_at\" IS NOT NULL AND "
                                 + limits::withinLimitsSql("\"workout_sets\"") + " ORDER BY \"set_number\" ASC",
                             {exerciseId});
    // The rows come from all workouts, sorted by set number, so each workout receives its own in
    // ascending order. Rows of running, deleted or later workouts have no entry in indexOf and are
    // skipped.
    for (const WorkoutSet &row : rows) {
        const auto it = indexOf.constFind(row.workoutSessionId);
        if (it != indexOf.cend())
            out[*it].sets.append(row);
    }
    return out;
}

// Computes one row of best values for each finished workout. For 100 kg the estimate is 100 with 1
// repetition and about 116.7 with 5, from 100 * (1 + 5 / 30). The 30.0 matters, as dividing
// integers would turn 5 / 30 into 0. Sets without a positive weight and repetitions give NULL
// there, which MAX ignores. A workout with nothing but warm-ups yields no row.
QList<ExerciseSessionFigures> exerciseFigures(Connection &c, const QString &exerciseId, const QString &beforeSessionId)
{
    // The Epley estimate as workout::epleyOneRepMax computes it (one rep is the load itself),
    // with the same operations in the same order, so both give the same doubles.
    std::string sql =
        "SELECT s.\"id\", s.\"started_at\", MAX(w.\"weight\"), "
        "MAX(CASE WHEN w.\"weight\" > 0 AND w.\"reps\" > 0 THEN CASE WHEN w.\"reps\" = 1 THEN w.\"weight\" "
        "ELSE w.\"weight\" * (1.0 + w.\"reps\" / 30.0) END END), "
        "MAX(w.\"reps\"), MAX(w.\"duration_seconds\"), TOTAL(w.\"weight\" * w.\"reps\"), MAX(w.\"distance_meters\") "
        "FROM \"workout_sets\" w JOIN \"workout_sessions\" s ON s.\"id\" = w.\"workout_session_id\" "
        "WHERE w.\"exercise_id\" = ? AND w.\"completed_at\" IS NOT NULL AND w.\"set_type\" <> 'warmup' "
        "AND s.\"is_deleted\" = 0 "
        "AND s.\"finished_at\" IS NOT NULL AND "
        + limits::withinLimitsSql("w") + " ";
    std::vector<SqlValue> binds{exerciseId};
    if (!beforeSessionId.isEmpty()) {
        sql += "AND (s.\"started_at\", s.rowid) < (SELECT \"started_at\", rowid FROM \"workout_sessions\" "
               "WHERE \"id\" = ?) ";
        binds.emplace_back(beforeSessionId);
    }
    // Added last because the optional condition above still belongs to WHERE. Grouping by the
    // session's rowid makes its id and start time the same throughout a group.
    sql += "GROUP BY s.rowid ORDER BY s.\"started_at\" ASC, s.rowid ASC";
    sqlite3_stmt *stmt = c.statement(sql);
    detail::StatementReset guard{stmt};
    for (std::size_t i = 0; i < binds.size(); ++i)
        c.bind(stmt, int(i) + 1, binds[i]);
    QList<ExerciseSessionFigures> out;
    while (stepRow(c, stmt)) {
        ExerciseSessionFigures f;
        // The indexes follow the SELECT list above, so a new figure has to be added in both
        // places.
        readColumn(stmt, 0, f.sessionId);
        readColumn(stmt, 1, f.startedAt);
        readColumn(stmt, 2, f.heaviest);
        readColumn(stmt, 3, f.bestOneRepMax);
        readColumn(stmt, 4, f.mostReps);
        readColumn(stmt, 5, f.longestSeconds);
        readColumn(stmt, 6, f.volume);
        readColumn(stmt, 7, f.longestDistance);
        out.append(std::move(f));
    }
    return out;
}

// Finds the most recently started finished workout, other than the given one, with a completed set
// of this exercise, and returns those completed sets. Workouts where the exercise was listed but
// never done are passed over. If none is found, the subquery is NULL, equals nothing and gives an
// empty list. The exercise id is bound twice, once to choose the workout and once to pick its
// sets.
QList<WorkoutSet> lastTimeSets(Connection &c, const QString &exerciseId, const QString &exceptSessionId)
{
    return c.select<WorkoutSet>(
        "WHERE \"workout_session_id\" = (SELECT s.\"id\" FROM \"workout_sessions\" s WHERE s.\"is_deleted\" = 0 "
        "AND s.\"finished_at\" IS NOT NULL AND s.\"id\" <> ? AND EXISTS (SELECT 1 FROM \"workout_sets\" x "
        "WHERE x.\"workout_session_id\" = s.\"id\" AND x.\"exercise_id\" = ? AND x.\"completed_at\" IS NOT NULL) "
        "ORDER BY s.\"started_at\" DESC, s.rowid DESC LIMIT 1) "
        "AND \"exercise_id\" = ? AND \"completed_at\" IS NOT NULL ORDER BY \"set_number\" ASC",
        {exceptSessionId, exerciseId, exerciseId});
}

} // namespace liftora::db::ops
