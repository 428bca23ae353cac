#include "history_csv_store.h"

#include "core/database/database.h"
#include "core/database/operations.h"

#include <QHash>
#include <QMap>

#include <algorithm>
#include <cmath>

namespace liftora::transfer {

using db::Connection;

namespace {

// The catalogue key of an exercise name: no case, no surrounding blanks.
QString nameKey(const QString &name) { return name.trimmed().toLower(); }

// A new exercise's type and load unit, from what its lines hold.
struct NewExercise {
    QString name;
    QString type = QStringLiteral("reps");
    QString intensityUnit = QStringLiteral("none");
};

// The values a line is stored as, for an exercise of `type`: its distance or its reps; the load
// and the seconds as they are.
struct StoredValues {
    std::optional<qint64> reps;
    std::optional<double> distance;
    std::optional<double> weight;
    std::optional<qint64> seconds;
};

StoredValues storedValues(const ImportedSet &set, const QString &type)
{
    StoredValues v;
    if (type == QLatin1String("distance"))
        v.distance = set.distanceMetres;
    else
        v.reps = set.reps;
    v.weight = set.load;
    v.seconds = set.seconds;
    return v;
}

// Stored values as compared between a file and the store: loads to the gram, so a load read
// from pounds matches the kilograms the last import stored.
QString signature(const std::optional<qint64> &reps, const std::optional<double> &weight,
                  const std::optional<qint64> &seconds, const std::optional<double> &distance)
{
    return QStringLiteral("%1|%2|%3|%4")
        .arg(reps ? QString::number(*reps) : QString(),
             weight ? QString::number(std::llround(*weight * 1000)) : QString(),
             seconds ? QString::number(*seconds) : QString(),
             distance ? QString::number(std::llround(*distance * 1000)) : QString());
}

// A workout's contents: per exercise id, its sets' signatures in set order. Numbers themselves
// are left out: an export writes only completed sets, so its numbers may have gaps.
using Contents = QMap<QString, QStringList>;

struct PlannedWorkout {
    const ImportedWorkout *source = nullptr;
    QList<const ImportedSet *> ordered; // exercise by exercise (first appearance), by set order
    bool present = false;
};

struct Plan {
    QHash<QString, db::Exercise> existing; // by name key
    QList<QString> newKeys;                // in the file's order
    QHash<QString, NewExercise> created;   // by name key
    QList<PlannedWorkout> workouts;
};

QString typeOf(const Plan &plan, const QString &key)
{
    if (const auto it = plan.existing.constFind(key); it != plan.existing.cend())
        return it->type;
    return plan.created.value(key).type;
}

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
    std::stable_sort(out.begin(), out.end(), [&](const ImportedSet *a, const ImportedSet *b) {
        const int ra = exerciseRank.value(nameKey(a->exerciseName));
        const int rb = exerciseRank.value(nameKey(b->exerciseName));
        if (ra != rb)
            return ra < rb;
        const qint64 oa = a->setOrder.value_or(std::numeric_limits<qint64>::max());
        const qint64 ob = b->setOrder.value_or(std::numeric_limits<qint64>::max());
        if (oa != ob)
            return oa < ob;
        return a->line < b->line;
    });
    return out;
}

Contents storedContents(Connection &c, const QString &sessionId)
{
    Contents out;
    for (const db::WorkoutSet &set : c.select<db::WorkoutSet>(
             "WHERE \"workout_session_id\" = ? AND \"completed_at\" IS NOT NULL ORDER BY \"set_number\" ASC, rowid ASC",
             {sessionId}))
        out[set.exerciseId].append(signature(set.reps, set.weight, set.durationSeconds, set.distanceMeters));
    return out;
}

Plan makePlan(Connection &c, const ParsedHistory &parsed)
{
    Plan plan;
    // The first live exercise of a name in list order, as every name look-up takes it.
    for (const db::Exercise &exercise : db::ops::allExercises(c)) {
        const QString key = nameKey(exercise.name);
        if (!plan.existing.contains(key))
            plan.existing.insert(key, exercise);
    }
    // New exercises: a distance if any line has one, else reps if any has reps, else timed if
    // any has seconds; weighed in kilograms if any line has a weight.
    for (const ImportedWorkout &workout : parsed.workouts) {
        for (const ImportedSet &set : workout.sets) {
            const QString key = nameKey(set.exerciseName);
            if (plan.existing.contains(key))
                continue;
            auto it = plan.created.find(key);
            if (it == plan.created.end()) {
                it = plan.created.insert(key, NewExercise{set.exerciseName});
                plan.newKeys.append(key);
                it->type.clear();
            }
            NewExercise &made = *it;
            if (set.distanceMetres)
                made.type = QStringLiteral("distance");
            else if (set.reps && made.type != QLatin1String("distance"))
                made.type = QStringLiteral("reps");
            else if (set.seconds && made.type.isEmpty())
                made.type = QStringLiteral("timer");
            if (set.load) {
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
        }
    }
    for (NewExercise &made : plan.created)
        if (made.type.isEmpty())
            made.type = QStringLiteral("reps");

    // The store's live workouts by start and name: the candidates a file's workout may repeat.
    QHash<QPair<qint64, QString>, QStringList> sessions;
    {
        sqlite3_stmt *stmt =
            c.statement("SELECT \"id\", \"started_at\", \"name\" FROM \"workout_sessions\" WHERE \"is_deleted\" = 0");
        db::detail::StatementReset guard{stmt};
        while (db::stepRow(c, stmt)) {
            QString id;
            qint64 started = 0;
            std::optional<QString> name;
            db::readColumn(stmt, 0, id);
            db::readColumn(stmt, 1, started);
            db::readColumn(stmt, 2, name);
            sessions[{started, name.value_or(QString())}].append(id);
        }
    }
    for (const ImportedWorkout &workout : parsed.workouts) {
        PlannedWorkout planned;
        planned.source = &workout;
        planned.ordered = orderedSets(workout);
        const auto candidates = sessions.constFind({workout.startedAt.toSecsSinceEpoch(), workout.name});
        if (candidates != sessions.cend()) {
            // Only a workout of catalogue exercises can be in the store already.
            Contents contents;
            bool allKnown = true;
            for (const ImportedSet *set : planned.ordered) {
                const QString key = nameKey(set->exerciseName);
                const auto known = plan.existing.constFind(key);
                if (known == plan.existing.cend()) {
                    allKnown = false;
                    break;
                }
                const StoredValues v = storedValues(*set, known->type);
                contents[known->id].append(signature(v.reps, v.weight, v.seconds, v.distance));
            }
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

} // namespace

QString unreadableLinesMessage(const QList<LineProblem> &problems)
{
    QString message = QStringLiteral("The file has lines that cannot be read, so nothing was imported.");
    const qsizetype shown = std::min<qsizetype>(problems.size(), 5);
    for (qsizetype i = 0; i < shown; ++i)
        message += QStringLiteral(" Line %1: %2").arg(problems[i].line).arg(problems[i].reason);
    if (problems.size() > shown)
        message += QStringLiteral(" And %1 more.").arg(problems.size() - shown);
    return message;
}

namespace ops {

QList<HistoryExportSet> historyExportSets(Connection &c)
{
    // Exercises in the order they joined each workout (their first row), as the workout shows them.
    sqlite3_stmt *stmt = c.statement(
        "WITH firsts AS (SELECT \"workout_session_id\" AS sid, \"exercise_id\" AS eid, MIN(rowid) AS first "
        "FROM \"workout_sets\" GROUP BY \"workout_session_id\", \"exercise_id\") "
        "SELECT s.\"id\", s.\"started_at\", s.\"finished_at\", s.\"name\", s.\"notes\", e.\"name\", e.\"type\", "
        "e.\"intensity_unit\", w.\"set_number\", w.\"reps\", w.\"weight\", w.\"duration_seconds\", w.\"notes\", "
        "w.\"distance_meters\" "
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
        out.append(std::move(set));
    }
    return out;
}

HistoryImportPreview previewHistoryImport(Connection &c, const ParsedHistory &parsed)
{
    const Plan plan = makePlan(c, parsed);
    HistoryImportPreview preview;
    preview.workouts = int(parsed.workouts.size());
    preview.sets = parsed.setCount;
    preview.exercises = int(parsed.exerciseNames.size());
    for (const QString &key : plan.newKeys)
        preview.newExercises.append(plan.created.value(key).name);
    for (const PlannedWorkout &workout : plan.workouts)
        if (workout.present) {
            ++preview.workoutsAlreadyPresent;
            preview.setsAlreadyPresent += int(workout.source->sets.size());
        }
    preview.problems = parsed.problems;
    return preview;
}

HistoryImportResult applyHistoryImport(Connection &c, const ParsedHistory &parsed, ImportControl *control)
{
    if (!parsed.problems.isEmpty())
        throw Exception(unreadableLinesMessage(parsed.problems));
    const auto cancelled = [control] { return control && control->cancelRequested.load(); };
    HistoryImportResult result;
    c.atomicTransaction([&] {
        // Planned inside the transaction: what the store holds now, not at the preview.
        const Plan plan = makePlan(c, parsed);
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
                number = key == lastKey ? number + 1 : 1;
                lastKey = key;
                const auto known = plan.existing.constFind(key);
                const QString exerciseId = known != plan.existing.cend() ? known->id : newIds.value(key);
                const StoredValues v = storedValues(*set, typeOf(plan, key));
                db::WorkoutSetsCompanion row;
                row.id = db::newId();
                row.workoutSessionId = session.id.value();
                row.exerciseId = exerciseId;
                row.setNumber = number;
                row.reps = v.reps;
                row.distanceMeters = v.distance;
                row.weight = v.weight;
                row.durationSeconds = v.seconds;
                row.completedAt = finishedAt;
                row.notes = set->notes.isEmpty() ? std::optional<QString>() : std::optional<QString>(set->notes);
                c.insert(row);
                ++result.setsAdded;
                if ((++done & 0xFF) == 0) {
                    if (control)
                        control->setsDone = done;
                    if (cancelled())
                        throw ImportCancelled();
                }
            }
            ++result.workoutsAdded;
        }
        if (control)
            control->setsDone = done;
        if (cancelled())
            throw ImportCancelled();
    });
    return result;
}

} // namespace ops

} // namespace liftora::transfer
