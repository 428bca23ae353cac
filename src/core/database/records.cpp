/*
 * Builds the column description behind each record type, supplies the non-template text and JSON
 * forms of single fields, and makes the prefilled companions for new rows. A tableSpec() creates
 * its table on the first call and returns that same object afterwards; allTables() gathers these
 * objects into one list. The companion functions only fill slots in memory, so storing the row is
 * left to the caller.
 */
#include "records.h"

namespace liftora::db {

// Both locals are static, so the returned reference and the column array behind it last as long as
// the program, and allTables() can keep plain pointers to them. The language runs the
// initialisation once even if several threads make the first call together.
#define LIFTORA_DEFINE_SPEC(Record, tableName, COLUMNS) \
    const TableSpec &Record::tableSpec() \
    { \
        static constexpr ColumnSpec columns[] = {COLUMNS(LIFTORA_COLUMN_SPEC)}; \
        static const TableSpec table{tableName, columns}; \
        return table; \
    }

LIFTORA_DEFINE_SPEC(Phase, "phases", LIFTORA_PHASES_COLUMNS)
LIFTORA_DEFINE_SPEC(ExerciseTag, "exercise_tags", LIFTORA_EXERCISE_TAGS_COLUMNS)
LIFTORA_DEFINE_SPEC(Exercise, "exercises", LIFTORA_EXERCISES_COLUMNS)
LIFTORA_DEFINE_SPEC(ExerciseTagAssignment, "exercise_tag_assignments", LIFTORA_EXERCISE_TAG_ASSIGNMENTS_COLUMNS)
LIFTORA_DEFINE_SPEC(ExercisePhaseConfig, "exercise_phase_configs", LIFTORA_EXERCISE_PHASE_CONFIGS_COLUMNS)
LIFTORA_DEFINE_SPEC(ExercisePhaseSet, "exercise_phase_sets", LIFTORA_EXERCISE_PHASE_SETS_COLUMNS)
LIFTORA_DEFINE_SPEC(WorkoutPlan, "workout_plans", LIFTORA_WORKOUT_PLANS_COLUMNS)
LIFTORA_DEFINE_SPEC(WorkoutPlanExercise, "workout_plan_exercises", LIFTORA_WORKOUT_PLAN_EXERCISES_COLUMNS)
LIFTORA_DEFINE_SPEC(WorkoutSession, "workout_sessions", LIFTORA_WORKOUT_SESSIONS_COLUMNS)
LIFTORA_DEFINE_SPEC(WorkoutSet, "workout_sets", LIFTORA_WORKOUT_SETS_COLUMNS)

std::span<const TableSpec *const> allTables()
{
    // Rows that others point to come first: phases, tags and exercises before assignments and
    // configurations, and configurations before their sets. The array is static because the
    // returned span only refers to it.
    static const TableSpec *const tables[] = {
        &Phase::tableSpec(),
        &ExerciseTag::tableSpec(),
        &Exercise::tableSpec(),
        &ExerciseTagAssignment::tableSpec(),
        &ExercisePhaseConfig::tableSpec(),
        &ExercisePhaseSet::tableSpec(),
        &WorkoutPlan::tableSpec(),
        &WorkoutPlanExercise::tableSpec(),
        &WorkoutSession::tableSpec(),
        &WorkoutSet::tableSpec(),
    };
    return tables;
}

QString fieldToText(const QString &v)
{
    return v;
}
QString fieldToText(qint64 v)
{
    return QString::number(v);
}
QString fieldToText(double v)
{
    // 17 significant digits keep any two different doubles apart in the text: 2.5 gives "2.5",
    // while 0.1 gives "0.10000000000000001".
    return QString::number(v, 'g', 17);
}
QString fieldToText(bool v)
{
    return v ? QStringLiteral("true") : QStringLiteral("false");
}
QString fieldToText(const QDateTime &v)
{
    // The text is in local time with no offset, so the same instant reads differently on a machine
    // in another time zone.
    return v.isValid() ? v.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")) : QStringLiteral("null");
}

nlohmann::ordered_json fieldToJson(const QString &v)
{
    return v.toStdString();
}
nlohmann::ordered_json fieldToJson(qint64 v)
{
    return v;
}
nlohmann::ordered_json fieldToJson(double v)
{
    return v;
}
nlohmann::ordered_json fieldToJson(bool v)
{
    return v;
}
nlohmann::ordered_json fieldToJson(const QDateTime &v)
{
    // An invalid date has no defined millisecond count, so it becomes JSON null, just like an
    // empty optional.
    if (!v.isValid())
        return nullptr;
    return v.toMSecsSinceEpoch();
}

namespace companions {

PhasesCompanion phase(QString id, QString name, std::optional<qint64> color, qint64 orderIndex)
{
    PhasesCompanion c;
    c.id = std::move(id);
    c.name = std::move(name);
    c.color = color;
    c.orderIndex = orderIndex;
    return c;
}

ExerciseTagsCompanion tag(QString id, QString name, std::optional<qint64> color)
{
    ExerciseTagsCompanion c;
    c.id = std::move(id);
    c.name = std::move(name);
    c.color = color;
    return c;
}

ExercisesCompanion exercise(QString id, QString name)
{
    ExercisesCompanion c;
    c.id = std::move(id);
    c.name = std::move(name);
    // The caller passes no type or unit, so a new exercise starts with these two presets unless
    // the slots are overwritten before the insert.
    c.type = QStringLiteral("reps");
    c.intensityUnit = QStringLiteral("none");
    return c;
}

ExerciseTagAssignmentsCompanion tagAssignment(QString id, QString exerciseId, QString tagId)
{
    ExerciseTagAssignmentsCompanion c;
    c.id = std::move(id);
    c.exerciseId = std::move(exerciseId);
    c.tagId = std::move(tagId);
    return c;
}

ExercisePhaseConfigsCompanion phaseConfig(QString id, QString exerciseId, QString phaseId)
{
    ExercisePhaseConfigsCompanion c;
    c.id = std::move(id);
    c.exerciseId = std::move(exerciseId);
    c.phaseId = std::move(phaseId);
    return c;
}

ExercisePhaseSetsCompanion phaseSet(QString id, QString exercisePhaseConfigId, qint64 setNumber, QString setType,
                                    std::optional<qint64> targetReps, std::optional<qint64> targetSeconds,
                                    std::optional<double> targetDistance, std::optional<double> intensity,
                                    std::optional<QString> notes)
{
    ExercisePhaseSetsCompanion c;
    c.id = std::move(id);
    c.exercisePhaseConfigId = std::move(exercisePhaseConfigId);
    c.setNumber = setNumber;
    c.setType = std::move(setType);
    // Optional targets left out stay absent, so the insert leaves them NULL.
    if (targetReps)
        c.targetReps = *targetReps;
    // The test is whether a target was given, not whether it is nonzero: a targetSeconds of 0 is
    // still stored as 0.
    if (targetSeconds)
        c.targetSeconds = *targetSeconds;
    if (targetDistance)
        c.targetDistance = *targetDistance;
    if (intensity)
        c.intensity = *intensity;
    if (notes)
        c.notes = *notes;
    return c;
}

} // namespace companions

} // namespace liftora::db
