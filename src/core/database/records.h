/*
 * Generates, from one column list per table, a row record and a companion for partial updates, so
 * that fields, slots, visiting order and column descriptions can't drift apart. A record's
 * toString(), toJson() and qHash() go through recordToText, recordToJson and recordHash, which
 * walk the fields with forEachField and hand each value to the fieldTo... or fieldHash overload
 * for its type. The visitor also passes the column's position, which is used to look up the
 * field's name in tableSpec(). toCompanion() goes the other way, filling a slot for every column
 * from a complete record.
 */
#pragma once

#include "schema.h"
#include "schema_columns.h"
#include "value.h"

#include <QHash>
#include <QString>

#include <nlohmann/json.hpp>

#include <array>
#include <cstddef>

namespace liftora::db {

// Text and JSON forms of one field value, shared by every record type.
QString fieldToText(const QString &v);
// These overloads have to be declared above the optional template, whose inner call finds qint64,
// double and bool versions only if they are already visible there. A new field type needs its own
// overload in all three families: text, JSON and hash.
QString fieldToText(qint64 v);
QString fieldToText(double v);
QString fieldToText(bool v);
QString fieldToText(const QDateTime &v);
template <typename T>
QString fieldToText(const std::optional<T> &v)
{
    return v ? fieldToText(*v) : QStringLiteral("null");
}

nlohmann::ordered_json fieldToJson(const QString &v);
nlohmann::ordered_json fieldToJson(qint64 v);
nlohmann::ordered_json fieldToJson(double v);
nlohmann::ordered_json fieldToJson(bool v);
nlohmann::ordered_json fieldToJson(const QDateTime &v);
template <typename T>
nlohmann::ordered_json fieldToJson(const std::optional<T> &v)
{
    return v ? fieldToJson(*v) : nlohmann::ordered_json(nullptr);
}

// The hash overloads stand before the record types on purpose: every record adds a qHash to this
// namespace, and from then on that name would hide Qt's global qHash for plain numbers and bools.
inline size_t fieldHash(const QString &v, size_t seed)
{
    return qHash(v, seed);
}
inline size_t fieldHash(qint64 v, size_t seed)
{
    return qHash(v, seed);
}
inline size_t fieldHash(double v, size_t seed)
{
    return qHash(v, seed);
}
inline size_t fieldHash(bool v, size_t seed)
{
    return qHash(v, seed);
}
inline size_t fieldHash(const QDateTime &v, size_t seed)
{
    return qHash(v, seed);
}
template <typename T>
size_t fieldHash(const std::optional<T> &v, size_t seed)
{
    // A held value is hashed under an altered seed and an empty optional under the plain one, so
    // that empty and a held 0 don't simply share a hash.
    return v ? fieldHash(*v, seed ^ 0x9e3779b9u) : qHash(0, seed);
}

} // namespace liftora::db

// #field turns the C++ member name into the string used for text output and JSON keys, while
// column is passed on separately. The trailing comma lets a whole column list expand into an array
// initialiser, and the full qualification lets the macro expand in any namespace.
#define LIFTORA_COLUMN_SPEC(field, column, kind, nullable, def, maxLen, refs) \
    ::liftora::db::ColumnSpec{#field, column, ::liftora::db::ColumnKind::kind, nullable, def, maxLen, refs},
// The braces give numbers and bools a defined start of 0 and false in a default-made record.
#define LIFTORA_RECORD_FIELD(field, column, kind, nullable, def, maxLen, refs) \
    ::liftora::db::FieldType<::liftora::db::ColumnKind::kind, nullable> field{};
// Relies on an f and an index in the enclosing method. The old index is passed before it is
// raised, so the first column gets 0, matching its place in the columns array built from the same
// list.
#define LIFTORA_RECORD_VISIT(field, column, kind, nullable, def, maxLen, refs) f(index++, field);
// Unlike the record field, the slot's type ignores nullable: each slot is a Value around the
// column's base type.
#define LIFTORA_SLOT_FIELD(field, column, kind, nullable, def, maxLen, refs) \
    ::liftora::db::Value<typename ::liftora::db::ColumnType<::liftora::db::ColumnKind::kind>::type> field;
// Expects the companion to be called c and the record r where it expands. It covers the listed
// columns only, so toCompanion() doesn't assign rowid.
#define LIFTORA_SLOT_FROM_RECORD(field, column, kind, nullable, def, maxLen, refs) c.field = r.field;

// A row record (immutable value with equality, hash, text and JSON forms) and its
// partial-update record, both generated from the table's column list.
#define LIFTORA_DEFINE_TABLE(Record, Companion, tableName, COLUMNS) \
    struct Companion; \
    struct Record { \
        COLUMNS(LIFTORA_RECORD_FIELD) \
        static const ::liftora::db::TableSpec &tableSpec(); \
        friend bool operator==(const Record &, const Record &) = default; \
        template <typename F> \
        void forEachField(F &&f) const \
        { \
            std::size_t index = 0; \
            COLUMNS(LIFTORA_RECORD_VISIT) \
        } \
        template <typename F> \
        void forEachField(F &&f) \
        { \
            std::size_t index = 0; \
            COLUMNS(LIFTORA_RECORD_VISIT) \
        } \
        QString toString() const { return ::liftora::db::recordToText(#Record, *this); } \
        nlohmann::ordered_json toJson() const { return ::liftora::db::recordToJson(*this); } \
        Companion toCompanion() const; \
    }; \
    inline size_t qHash(const Record &r, size_t seed = 0) \
    { \
        return ::liftora::db::recordHash(r, seed); \
    } \
    struct Companion { \
        using RecordType = Record; \
        COLUMNS(LIFTORA_SLOT_FIELD) \
        ::liftora::db::Value<qint64> rowid; \
        static const ::liftora::db::TableSpec &tableSpec() { return Record::tableSpec(); } \
        bool operator==(const Companion &) const = default; \
        template <typename F> \
        void forEachSlot(F &&f) const \
        { \
            std::size_t index = 0; \
            COLUMNS(LIFTORA_RECORD_VISIT) \
        } \
        template <typename F> \
        void forEachSlot(F &&f) \
        { \
            std::size_t index = 0; \
            COLUMNS(LIFTORA_RECORD_VISIT) \
        } \
    }; \
    inline Companion Record::toCompanion() const \
    { \
        Companion c; \
        const Record &r = *this; \
        COLUMNS(LIFTORA_SLOT_FROM_RECORD) \
        return c; \
    }

namespace liftora::db {

// This template and the next two must stay above the LIFTORA_DEFINE_TABLE uses, since the
// generated members call them by qualified name. For a type T with a = 1 and an empty b, the
// result is "T(a: 1, b: null)".
template <typename R>
QString recordToText(const char *typeName, const R &record)
{
    QString out = QString::fromLatin1(typeName) + QLatin1Char('(');
    const auto &columns = R::tableSpec().columns;
    record.forEachField([&](std::size_t i, const auto &value) {
        if (i > 0)
            out += QStringLiteral(", ");
        out += QString::fromLatin1(columns[i].field) + QStringLiteral(": ") + fieldToText(value);
    });
    return out + QLatin1Char(')');
}

template <typename R>
nlohmann::ordered_json recordToJson(const R &record)
{
    // Starting from object() makes the result an object from the outset, and ordered_json keeps
    // the keys in column order. The keys are member names, not column names.
    nlohmann::ordered_json out = nlohmann::ordered_json::object();
    const auto &columns = R::tableSpec().columns;
    record.forEachField([&](std::size_t i, const auto &value) { out[columns[i].field] = fieldToJson(value); });
    return out;
}

template <typename R>
size_t recordHash(const R &record, size_t seed)
{
    size_t h = seed;
    // Each result feeds the next seed, so order counts: from seed 0 the first field is hashed with
    // seed 7. The fields visited are the ones operator== compares, so a new column enters both
    // together.
    record.forEachField([&](std::size_t, const auto &value) { h = fieldHash(value, h * 31 + 7); });
    return h;
}

// A new table needs a line here and a matching LIFTORA_DEFINE_SPEC in records.cpp, without which
// tableSpec() has no definition to link. It must also be added by hand to allTables(), where
// leaving it out raises no build error.
LIFTORA_DEFINE_TABLE(Phase, PhasesCompanion, "phases", LIFTORA_PHASES_COLUMNS)
LIFTORA_DEFINE_TABLE(ExerciseTag, ExerciseTagsCompanion, "exercise_tags", LIFTORA_EXERCISE_TAGS_COLUMNS)
LIFTORA_DEFINE_TABLE(Exercise, ExercisesCompanion, "exercises", LIFTORA_EXERCISES_COLUMNS)
LIFTORA_DEFINE_TABLE(ExerciseTagAssignment, ExerciseTagAssignmentsCompanion, "exercise_tag_assignments",
                     LIFTORA_EXERCISE_TAG_ASSIGNMENTS_COLUMNS)
LIFTORA_DEFINE_TABLE(ExercisePhaseConfig, ExercisePhaseConfigsCompanion, "exercise_phase_configs",
                     LIFTORA_EXERCISE_PHASE_CONFIGS_COLUMNS)
LIFTORA_DEFINE_TABLE(ExercisePhaseSet, ExercisePhaseSetsCompanion, "exercise_phase_sets",
                     LIFTORA_EXERCISE_PHASE_SETS_COLUMNS)
LIFTORA_DEFINE_TABLE(WorkoutPlan, WorkoutPlansCompanion, "workout_plans", LIFTORA_WORKOUT_PLANS_COLUMNS)
LIFTORA_DEFINE_TABLE(WorkoutPlanExercise, WorkoutPlanExercisesCompanion, "workout_plan_exercises",
                     LIFTORA_WORKOUT_PLAN_EXERCISES_COLUMNS)
LIFTORA_DEFINE_TABLE(WorkoutSession, WorkoutSessionsCompanion, "workout_sessions", LIFTORA_WORKOUT_SESSIONS_COLUMNS)
LIFTORA_DEFINE_TABLE(WorkoutSet, WorkoutSetsCompanion, "workout_sets", LIFTORA_WORKOUT_SETS_COLUMNS)

// Creation forms: the slots a new row needs, with the presets the callers rely on.
namespace companions {
PhasesCompanion phase(QString id, QString name, std::optional<qint64> color, qint64 orderIndex);
ExerciseTagsCompanion tag(QString id, QString name, std::optional<qint64> color);
ExercisesCompanion exercise(QString id, QString name);
ExerciseTagAssignmentsCompanion tagAssignment(QString id, QString exerciseId, QString tagId);
ExercisePhaseConfigsCompanion phaseConfig(QString id, QString exerciseId, QString phaseId);
// The trailing defaults let a caller give only the targets that apply; those left out stay absent
// in the companion.
ExercisePhaseSetsCompanion phaseSet(QString id, QString exercisePhaseConfigId, qint64 setNumber, QString setType,
                                    std::optional<qint64> targetReps = {}, std::optional<qint64> targetSeconds = {},
                                    std::optional<double> targetDistance = {}, std::optional<double> intensity = {},
                                    std::optional<QString> notes = {});
} // namespace companions

} // namespace liftora::db
