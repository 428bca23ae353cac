/*
 * Turns a parsed workout history into rows of the store, and reads the store's rows back for an
 * export. Preview and import both rest on makePlan, which matches exercise names to the catalogue,
 * gives new exercises a type, orders each workout's sets and marks workouts already stored. The
 * preview reports what the plan says, while the import builds a fresh plan inside its transaction
 * and writes from it. A plan points into its ParsedHistory, which must outlive it.
 */
#include "history_csv_store.h"

#include "core/database/database.h"
#include "core/database/operations.h"
#include "exercise_matching.h"

#include <QHash>
#include <QMap>

#include <algorithm>
#include <cmath>

namespace liftora::transfer {

using db::Connection;

namespace {

// Taken from the matcher, so that the plan's hashes and the matching agree on which spellings are
// one name.
QString nameKey(const QString &name)
{
    return ImportedExerciseMatcher::nameKey(name);
}

// The values a line is stored as: what the file gives, in kilograms and metres.
struct StoredValues {
    std::optional<qint64> reps;
    std::optional<double> distance;
    std::optional<double> weight;
    std::optional<qint64> seconds;
};

// Shared by the comparison in makePlan and the insert in applyHistoryImport, which must scale
// alike or a second import would not recognise the first. With 0.45359237 kilograms per unit a
// load of 100 becomes 45.359237. An absent value stays absent and never becomes 0.
StoredValues storedValues(const ImportedSet &set, const ParsedHistory &parsed, const ImportOptions &options)
{
    StoredValues v;
    v.reps = set.reps;
    v.distance = set.distanceMetres;
    // The fallback of 1 is reached only by a preview made before the unit is chosen, as an import
    // runs requireUnits first. Such a preview compares the file's numbers unscaled.
    if (v.distance && parsed.distanceUnitMissing)
        *v.distance *= options.metresPerDistanceUnit.value_or(1);
    v.weight = set.load;
    if (v.weight && parsed.weightUnitMissing)
        *v.weight *= options.kilogramsPerWeightUnit.value_or(1);
    v.seconds = set.seconds;
    return v;
}

// Stored values as compared between a file and the store: loads to the gram and distances to the
// centimetre, so a load read from pounds matches the kilograms another tracker's file gave.
QString signature(const std::optional<qint64> &reps, const std::optional<double> &weight,
                  const std::optional<qint64> &seconds, const std::optional<double> &distance)
{
    // Five reps at 60 kg without time or distance give "5|60000||". An absent value leaves its
    // field empty, so no load and a load of 0 differ.
    return QStringLiteral("%1|%2|%3|%4")
        .arg(reps ? QString::number(*reps) : QString(),
             weight ? QString::number(std::llround(*weight * 1000)) : QString(),
             seconds ? QString::number(*seconds) : QString(),
             distance ? QString::number(std::llround(*distance * 100)) : QString());
}

// A workout's contents: per exercise id, its sets' signatures in set order. Numbers themselves
// are left out: an export writes only completed sets, so its numbers may have gaps.
using Contents = QMap<QString, QStringList>;

// The pointers lead into the ParsedHistory given to makePlan, so its lists must not change while
// the plan is in use.
struct PlannedWorkout {
    const ImportedWorkout *source = nullptr;
    QList<const ImportedSet *> ordered; // exercise by exercise (first appearance), in file order
    bool present = false;
};

// Each name key of the file lands in exactly one of existing, created or aliases. To find an
// exercise, look in existing first, then resolve the key through aliases and look in created. The
// list newKeys is needed because a QHash has no order to rely on.
struct Plan {
    QHash<QString, db::Exercise> existing; // by name key
    QList<QString> newKeys; // in the file's order
    QHash<QString, NewExercise> created; // by name key
    QList<PlannedWorkout> workouts;
    // Names of one file that a library reads as one entry ("Bench Press (Barbell)" and "Barbell
    // Bench Press"): the later name key -> the first one's, whose exercise they all go to.
    QHash<QString, QString> aliases;
};

// Groups a workout's sets by exercise, ranked by first appearance: lines of A, B, A come out as A,
// A, B. The import counts set numbers along this list and relies on the lines of one name being
// adjacent.
QList<const ImportedSet *> orderedSets(const ImportedWorkout &workout)
{
    QHash<QString, int> exerciseRank;
    for (const ImportedSet &set : workout.sets) {
        const QString key = nameKey(set.exerciseName);
        if (!exerciseRank.contains(key))
            exerciseRank.insert(key, int(exerciseRank.size()));
    }
    QList<const ImportedSet *> out;
    out.reserve(workout.sets.size());
    for (const ImportedSet &set : workout.sets)
        out.append(&set);
    // Within an exercise the sets keep the file's order: a warm-up or drop set has no number of
    // its own, and every layout lists sets as they were done.
    std::stable_sort(out.begin(), out.end(), [&](const ImportedSet *a, const ImportedSet *b) {
        return exerciseRank.value(nameKey(a->exerciseName)) < exerciseRank.value(nameKey(b->exerciseName));
    });
    return out;
}

// The store's half of the comparison in makePlan. Lists compare in order, so the query sorts by
// set number, with the rowid settling equal ones. The order of the exercises does not count, as a
// QMap sorts by id.
Contents storedContents(Connection &c, const QString &sessionId)
{
    Contents out;
    for (const db::WorkoutSet &set : c.select<db::WorkoutSet>(
             "WHERE \"workout_session_id\" = ? AND \"completed_at\" IS NOT NULL ORDER BY \"set_number\" ASC, rowid ASC",
             {sessionId}))
        out[set.exerciseId].append(signature(set.reps, set.weight, set.durationSeconds, set.distanceMeters));
    return out;
}

// A new exercise's type from all its lines, never from one: reps if any line has reps, else a
// distance if any has one, else timed if any has seconds; weighed if any line has a load.
void inferType(NewExercise &made, const ImportedSet &set, bool &anyReps, bool &anyDistance, bool &anySeconds)
{
    // The flags gather over the calls for one exercise and the type is worked out anew each time,
    // so the last call leaves the final answer. A line with only seconds makes it "timer", and a
    // later line with reps turns it into "reps".
    anyReps = anyReps || set.reps.has_value();
    anyDistance = anyDistance || set.distanceMetres.has_value();
    anySeconds = anySeconds || set.seconds.has_value();
    made.type = anyReps       ? QStringLiteral("reps")
                : anyDistance ? QStringLiteral("distance")
                : anySeconds  ? QStringLiteral("timer")
                              : QStringLiteral("reps");
    if (!set.load)
        return;
    // Kilograms win whatever the order of the lines, while percent, level and color take the unit
    // only when none is set yet. A percent line followed by a kilogram line ends as "weight";
    // followed by a level line it stays "percent".
    switch (set.loadKind) {
    case LoadKind::kilograms:
        made.intensityUnit = QStringLiteral("weight");
        break;
    case LoadKind::percent:
        if (made.intensityUnit == QLatin1String("none"))
            made.intensityUnit = QStringLiteral("percent");
        break;
    case LoadKind::level:
        if (made.intensityUnit == QLatin1String("none"))
            made.intensityUnit = QStringLiteral("level");
        break;
    case LoadKind::color:
        if (made.intensityUnit == QLatin1String("none"))
            made.intensityUnit = QStringLiteral("color");
        break;
    case LoadKind::none:
        break;
    }
}

// Rounds down also before 1970, where C++ division rounds towards zero: -30 seconds gives 0 with
// remainder -30 and so minute -1. Without the correction the minutes on either side of the epoch
// would share a key.
qint64 startMinute(const QDateTime &at)
{
    return at.toSecsSinceEpoch() / 60 - (at.toSecsSinceEpoch() % 60 < 0 ? 1 : 0);
}

// Makes two passes over the workouts. The first settles every exercise name; the second needs that
// finished, since it uses the catalogue ids to compare workouts with the store.
Plan makePlan(Connection &c, const ParsedHistory &parsed, const ImportOptions &options)
{
    Plan plan;
    const ImportedExerciseMatcher matcher(db::ops::allExercises(c), options.library);
    // Remembers which name key first claimed a library entry, so that a second spelling joins that
    // exercise instead of creating it twice.
    QHash<QString, QString> keyOfLibraryId;
    struct Seen {
        bool reps = false, distance = false, seconds = false;
    };
    QHash<QString, Seen> seen;
    for (const ImportedWorkout &workout : parsed.workouts) {
        for (const ImportedSet &set : workout.sets) {
            const QString key = nameKey(set.exerciseName);
            if (plan.existing.contains(key))
                continue;
            auto it = plan.created.find(plan.aliases.value(key, key));
            if (it == plan.created.end()) {
                // Asked once per name key, at its first line; later lines find the key in
                // existing, created or aliases.
                const ExerciseMatch match = matcher.match(set.exerciseName);
                if (match.existing) {
                    plan.existing.insert(key, *match.existing);
                    continue;
                }
                if (match.libraryId) {
                    if (const auto first = keyOfLibraryId.constFind(*match.libraryId); first != keyOfLibraryId.cend()) {
                        plan.aliases.insert(key, *first);
                        // Always found, because keyOfLibraryId gets a key only after created holds
                        // it. The block below is then skipped and both names share one entry.
                        it = plan.created.find(*first);
                    }
                }
                if (it == plan.created.end()) {
                    NewExercise made;
                    made.name = match.libraryId ? match.libraryName : set.exerciseName;
                    made.libraryId = match.libraryId;
                    if (match.libraryId)
                        made.importedName = set.exerciseName;
                    it = plan.created.insert(key, made);
                    plan.newKeys.append(key);
                    if (match.libraryId)
                        keyOfLibraryId.insert(*match.libraryId, key);
                }
            }
            // Flags are kept under the resolved key, so the lines of both spellings add up to one
            // type.
            Seen &s = seen[plan.aliases.value(key, key)];
            inferType(*it, set, s.reps, s.distance, s.seconds);
        }
    }

    // The store's live workouts by the minute they started: the candidates a file's workout may
    // repeat, whichever tracker's file brought it.
    QHash<qint64, QStringList> sessions;
    {
        sqlite3_stmt *stmt =
            c.statement("SELECT \"id\", \"started_at\" FROM \"workout_sessions\" WHERE \"is_deleted\" = 0");
        db::detail::StatementReset guard{stmt};
        while (db::stepRow(c, stmt)) {
            QString id;
            qint64 started = 0;
            db::readColumn(stmt, 0, id);
            db::readColumn(stmt, 1, started);
            // The same rounding as startMinute, so that both sides land on the same key. Each
            // minute keeps a list because several workouts may start in it.
            sessions[started / 60 - (started % 60 < 0 ? 1 : 0)].append(id);
        }
    }
    for (const ImportedWorkout &workout : parsed.workouts) {
        PlannedWorkout planned;
        planned.source = &workout;
        planned.ordered = orderedSets(workout);
        // A start at 18:00:10 in the store and one at 18:00:50 in the file share a minute;
        // 18:01:00 does not. The minute only picks the candidates, and the sets decide.
        const auto candidates = sessions.constFind(startMinute(workout.startedAt));
        if (candidates != sessions.cend()) {
            // Only a workout of catalogue exercises can be in the store already.
            Contents contents;
            bool allKnown = true;
            for (const ImportedSet *set : planned.ordered) {
                const auto known = plan.existing.constFind(nameKey(set->exerciseName));
                if (known == plan.existing.cend()) {
                    allKnown = false;
                    break;
                }
                const StoredValues v = storedValues(*set, parsed, options);
                contents[known->id].append(signature(v.reps, v.weight, v.seconds, v.distance));
            }
            // One equal session is enough. A workout with one set more or a changed load counts as
            // new and is added beside the stored one.
            if (allKnown)
                for (const QString &sessionId : *candidates)
                    if (storedContents(c, sessionId) == contents) {
                        planned.present = true;
                        break;
                    }
        }
        plan.workouts.append(std::move(planned));
    }
    return plan;
}

void requireUnits(const ParsedHistory &parsed, const ImportOptions &options)
{
    if (parsed.weightUnitMissing && !options.kilogramsPerWeightUnit)
        throw Exception(QStringLiteral("The file does not say in which unit its weights are: \"weight_unit\" (kg or "
                                       "lbs) is required."));
    if (parsed.distanceUnitMissing && !options.metresPerDistanceUnit)
        throw Exception(QStringLiteral("The file does not say in which unit its distances are: \"distance_unit\" "
                                       "(km, mi or m) is required."));
}

} // namespace

QString unreadableLinesMessage(const QList<LineProblem> &problems)
{
    QString message = QStringLiteral("The file has lines that cannot be read, so nothing was imported.");
    // Seven problems give five reasons and "And 2 more." The reason is filled in last, so a
    // percent sign in it is not taken for a placeholder.
    const qsizetype shown = std::min<qsizetype>(problems.size(), 5);
    for (qsizetype i = 0; i < shown; ++i)
        message += QStringLiteral(" Line %1: %2").arg(problems[i].line).arg(problems[i].reason);
    if (problems.size() > shown)
        message += QStringLiteral(" And %1 more.").arg(problems.size() - shown);
    return message;
}

namespace ops {

// The common table finds each exercise's first row over all sets, completed or not, so an exercise
// keeps its place even when its first set was never finished. The outer WHERE then drops the
// unfinished sets.
QList<HistoryExportSet> historyExportSets(Connection &c)
{
    // Exercises in the order they joined each workout (their first row), as the workout shows them.
    sqlite3_stmt *stmt = c.statement(
        "WITH firsts AS (SELECT \"workout_session_id\" AS sid, \"exercise_id\" AS eid, MIN(rowid) AS first "
        "FROM \"workout_sets\" GROUP BY \"workout_session_id\", \"exercise_id\") "
        "SELECT s.\"id\", s.\"started_at\", s.\"finished_at\", s.\"name\", s.\"notes\", e.\"name\", e.\"type\", "
        "e.\"intensity_unit\", w.\"set_number\", w.\"reps\", w.\"weight\", w.\"duration_seconds\", w.\"notes\", "
        "w.\"distance_meters\", w.\"set_type\", w.\"rpe\" "
        "FROM \"workout_sets\" w JOIN \"workout_sessions\" s ON s.\"id\" = w.\"workout_session_id\" "
        "JOIN firsts f ON f.sid = w.\"workout_session_id\" AND f.eid = w.\"exercise_id\" "
        "LEFT JOIN \"exercises\" e ON e.\"id\" = w.\"exercise_id\" "
        "WHERE s.\"is_deleted\" = 0 AND s.\"finished_at\" IS NOT NULL AND w.\"completed_at\" IS NOT NULL "
        "ORDER BY s.\"started_at\" ASC, s.rowid ASC, f.first ASC, w.\"set_number\" ASC, w.rowid ASC");
    db::detail::StatementReset guard{stmt};
    QList<HistoryExportSet> out;
    while (db::stepRow(c, stmt)) {
        HistoryExportSet set;
        std::optional<QString> text;
        db::readColumn(stmt, 0, set.sessionId);
        db::readColumn(stmt, 1, set.startedAt);
        db::readColumn(stmt, 2, set.finishedAt);
        db::readColumn(stmt, 3, text);
        set.workoutName = text.value_or(QString());
        db::readColumn(stmt, 4, text);
        set.workoutNotes = text.value_or(QString());
        db::readColumn(stmt, 5, text);
        // The LEFT JOIN keeps sets whose exercise row is missing; their null columns are exported
        // as "?" with type "reps" and unit "none", so the sets are not lost.
        set.exerciseName = text.value_or(QStringLiteral("?"));
        db::readColumn(stmt, 6, text);
        set.exerciseType = text.value_or(QStringLiteral("reps"));
        db::readColumn(stmt, 7, text);
        set.intensityUnit = text.value_or(QStringLiteral("none"));
        db::readColumn(stmt, 8, set.setNumber);
        db::readColumn(stmt, 9, set.reps);
        db::readColumn(stmt, 10, set.weight);
        db::readColumn(stmt, 11, set.durationSeconds);
        db::readColumn(stmt, 12, text);
        set.notes = text.value_or(QString());
        db::readColumn(stmt, 13, set.distanceMeters);
        db::readColumn(stmt, 14, set.setType);
        db::readColumn(stmt, 15, set.rpe);
        out.append(std::move(set));
    }
    return out;
}

HistoryImportPreview previewHistoryImport(Connection &c, const ParsedHistory &parsed, const ImportOptions &options)
{
    const Plan plan = makePlan(c, parsed, options);
    HistoryImportPreview preview;
    preview.format = formatCode(parsed.format);
    preview.workouts = int(parsed.workouts.size());
    preview.sets = parsed.setCount;
    preview.exercises = int(parsed.exerciseNames.size());
    preview.exercisesMatched = int(plan.existing.size());
    // Two new names that share a library entry make one created exercise, so matched plus new can
    // be less than the number of names.
    for (const QString &key : plan.newKeys) {
        preview.newExercises.append(plan.created.value(key).name);
        preview.created.append(plan.created.value(key));
    }
    for (const ImportedWorkout &workout : parsed.workouts) {
        if (!preview.firstWorkout || workout.startedAt < *preview.firstWorkout)
            preview.firstWorkout = workout.startedAt;
        if (!preview.lastWorkout || workout.startedAt > *preview.lastWorkout)
            preview.lastWorkout = workout.startedAt;
    }
    for (const PlannedWorkout &workout : plan.workouts)
        if (workout.present) {
            ++preview.workoutsAlreadyPresent;
            preview.setsAlreadyPresent += int(workout.source->sets.size());
        }
    preview.weightUnitMissing = parsed.weightUnitMissing;
    preview.distanceUnitMissing = parsed.distanceUnitMissing;
    preview.restRowsSkipped = parsed.restRowsSkipped;
    preview.supersetGroups = parsed.supersetGroups;
    preview.setsInSupersets = parsed.setsInSupersets;
    preview.categories = parsed.categories;
    preview.problems = parsed.problems;
    return preview;
}

// The refusals come before the transaction opens. Inside it the missing exercises are created
// first, because the sets are stored with their ids. An exception from the lambda undoes
// everything, new exercises included.
HistoryImportResult applyHistoryImport(Connection &c, const ParsedHistory &parsed, const ImportOptions &options,
                                       ImportControl *control)
{
    if (!parsed.problems.isEmpty() && !options.skipUnreadable)
        throw Exception(unreadableLinesMessage(parsed.problems));
    requireUnits(parsed, options);
    const auto cancelled = [control] { return control && control->cancelRequested.load(); };
    HistoryImportResult result;
    c.atomicTransaction([&] {
        // Planned inside the transaction: what the store holds now, not at the preview.
        const Plan plan = makePlan(c, parsed, options);
        qint64 total = 0;
        for (const PlannedWorkout &workout : plan.workouts)
            if (!workout.present)
                total += workout.ordered.size();
        if (control)
            control->setsTotal = total;
        QHash<QString, QString> newIds; // name key -> id
        for (const QString &key : plan.newKeys) {
            const NewExercise &made = plan.created.value(key);
            db::ExercisesCompanion record = db::companions::exercise({}, made.name);
            record.type = made.type;
            record.intensityUnit = made.intensityUnit;
            if (made.libraryId)
                record.libraryId = *made.libraryId;
            const QString id = db::ops::insertExercise(c, record);
            db::ops::createPhaseConfigsForExercise(c, id);
            newIds.insert(key, id);
            ++result.exercisesCreated;
        }
        qint64 done = 0;
        for (const PlannedWorkout &workout : plan.workouts) {
            if (workout.present) {
                ++result.workoutsSkipped;
                continue;
            }
            if (cancelled())
                throw ImportCancelled();
            const ImportedWorkout &source = *workout.source;
            // Without a duration the workout ends as it starts; with 3600 seconds an 18:00 start
            // ends at 19:00.
            const QDateTime finishedAt = source.startedAt.addSecs(source.durationSeconds.value_or(0));
            db::WorkoutSessionsCompanion session;
            session.id = db::newId();
            session.name = source.name.isEmpty() ? std::optional<QString>() : std::optional<QString>(source.name);
            session.startedAt = source.startedAt;
            session.finishedAt = finishedAt;
            session.notes = source.notes.isEmpty() ? std::optional<QString>() : std::optional<QString>(source.notes);
            c.insert(session);
            QString lastKey;
            qint64 number = 0;
            for (const ImportedSet *set : workout.ordered) {
                const QString key = nameKey(set->exerciseName);
                // Set numbers restart at 1 with each name: A, A, B gives 1, 2, 1. Comparing with
                // the previous key is enough because orderedSets has grouped the names.
                number = key == lastKey ? number + 1 : 1;
                lastKey = key;
                const auto known = plan.existing.constFind(key);
                const QString exerciseId =
                    known != plan.existing.cend() ? known->id : newIds.value(plan.aliases.value(key, key));
                const StoredValues v = storedValues(*set, parsed, options);
                db::WorkoutSetsCompanion row;
                row.id = db::newId();
                row.workoutSessionId = session.id.value();
                row.exerciseId = exerciseId;
                row.setNumber = number;
                row.reps = v.reps;
                row.distanceMeters = v.distance;
                row.weight = v.weight;
                row.durationSeconds = v.seconds;
                row.setType = set->setType;
                row.rpe = set->rpe;
                // Must not be null: storedContents and historyExportSets pass over sets without
                // it, and a second import would then add the workout again.
                row.completedAt = finishedAt;
                row.notes = set->notes.isEmpty() ? std::optional<QString>() : std::optional<QString>(set->notes);
                c.insert(row);
                ++result.setsAdded;
                // True at every 256th set, which keeps the atomics out of most rounds while a long
                // workout can still be cancelled midway.
                if ((++done & 0xFF) == 0) {
                    if (control)
                        control->setsDone = done;
                    if (cancelled())
                        throw ImportCancelled();
                }
            }
            ++result.workoutsAdded;
        }
        // Publishes the remainder: after 300 sets the loop has last reported 256.
        if (control)
            control->setsDone = done;
        // The last check in this function. Throwing here still undoes the work, as the transaction
        // cannot commit before the lambda returns.
        if (cancelled())
            throw ImportCancelled();
    });
    return result;
}

} // namespace ops

} // namespace liftora::transfer
