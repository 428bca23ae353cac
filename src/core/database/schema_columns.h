/*
 * Lists the columns of each table as macros that take another macro, X, and apply it once per
 * column. Code that includes this header defines X to pick the arguments it needs, so a column
 * added here reaches each expansion at once. The order of the lines is the order of the columns
 * wherever the list is expanded. Tables that others refer to come before the tables referring to
 * them. Inside a list each line but the last ends in a backslash, and a // comment there would
 * swallow the lines after it.
 */
#pragma once

// The ten tables, one X-macro each, as the single source of truth for the DDL, the row
// records, the partial-update records and the write checks.
//
// X(field, "column", Kind, Nullable, default SQL or nullptr, max length or 0, "references" or nullptr)

#define LIFTORA_NOW_SQL "CAST(strftime('%s', CURRENT_TIMESTAMP) AS INTEGER)"

// A name limit of 50 means 1 to 50 UTF-16 code units, so the empty string is refused and a
// character outside the basic plane counts as two. The timestamp default contains a parenthesis,
// which makes columnSql wrap it as an expression, while order_index simply becomes INTEGER NOT
// NULL DEFAULT 0.
#define LIFTORA_PHASES_COLUMNS(X) \
    X(id, "id", Text, false, nullptr, 0, nullptr) \
    X(name, "name", Text, false, nullptr, 50, nullptr) \
    X(color, "color", Integer, true, nullptr, 0, nullptr) \
    X(orderIndex, "order_index", Integer, false, "0", 0, nullptr) \
    X(createdAt, "created_at", Timestamp, false, LIFTORA_NOW_SQL, 0, nullptr) \
    X(updatedAt, "updated_at", Timestamp, false, LIFTORA_NOW_SQL, 0, nullptr) \
    X(isSynced, "is_synced", Flag, false, "0", 0, nullptr) \
    X(isDeleted, "is_deleted", Flag, false, "0", 0, nullptr)

// Unlike phases, tags have no stored position. The is_synced default of 0 puts a new row into the
// partial index of unsynced tags until the flag is set.
#define LIFTORA_EXERCISE_TAGS_COLUMNS(X) \
    X(id, "id", Text, false, nullptr, 0, nullptr) \
    X(name, "name", Text, false, nullptr, 50, nullptr) \
    X(color, "color", Integer, true, nullptr, 0, nullptr) \
    X(createdAt, "created_at", Timestamp, false, LIFTORA_NOW_SQL, 0, nullptr) \
    X(updatedAt, "updated_at", Timestamp, false, LIFTORA_NOW_SQL, 0, nullptr) \
    X(isSynced, "is_synced", Flag, false, "0", 0, nullptr) \
    X(isDeleted, "is_deleted", Flag, false, "0", 0, nullptr)

// The inner quotes in "'reps'" and "'none'" belong to the SQL literal. is_image_synced starts at
// 1, the reverse of is_synced, so a writer with an image still to send has to set it to 0.
// library_id is recognised by its column name in staysOnDevice, and renaming it here alone would
// end that exemption.
#define LIFTORA_EXERCISES_COLUMNS(X) \
    X(id, "id", Text, false, nullptr, 0, nullptr) \
    X(name, "name", Text, false, nullptr, 100, nullptr) \
    X(description, "description", Text, true, nullptr, 0, nullptr) \
    X(type, "type", Text, false, "'reps'", 0, nullptr) \
    X(intensityUnit, "intensity_unit", Text, false, "'none'", 0, nullptr) \
    X(imagePath, "image_path", Text, true, nullptr, 0, nullptr) \
    X(isImageSynced, "is_image_synced", Flag, false, "1", 0, nullptr) \
    X(createdAt, "created_at", Timestamp, false, LIFTORA_NOW_SQL, 0, nullptr) \
    X(updatedAt, "updated_at", Timestamp, false, LIFTORA_NOW_SQL, 0, nullptr) \
    X(isSynced, "is_synced", Flag, false, "0", 0, nullptr) \
    X(isDeleted, "is_deleted", Flag, false, "0", 0, nullptr) \
    X(libraryId, "library_id", Text, true, nullptr, 0, nullptr)

// A link has neither updated_at nor is_deleted, so a removal cannot be marked in the row itself.
// Only id is unique: the table would accept the same exercise and tag twice.
#define LIFTORA_EXERCISE_TAG_ASSIGNMENTS_COLUMNS(X) \
    X(id, "id", Text, false, nullptr, 0, nullptr) \
    X(exerciseId, "exercise_id", Text, false, nullptr, 0, "exercises (id)") \
    X(tagId, "tag_id", Text, false, nullptr, 0, "exercise_tags (id)") \
    X(createdAt, "created_at", Timestamp, false, LIFTORA_NOW_SQL, 0, nullptr) \
    X(isSynced, "is_synced", Flag, false, "0", 0, nullptr)

// Ties an exercise to a phase and is the parent of the planned sets. The pair is not unique in the
// schema, and the index on it is a plain one, so live duplicates would have their sets added
// together in workingSetCounts.
#define LIFTORA_EXERCISE_PHASE_CONFIGS_COLUMNS(X) \
    X(id, "id", Text, false, nullptr, 0, nullptr) \
    X(exerciseId, "exercise_id", Text, false, nullptr, 0, "exercises (id)") \
    X(phaseId, "phase_id", Text, false, nullptr, 0, "phases (id)") \
    X(createdAt, "created_at", Timestamp, false, LIFTORA_NOW_SQL, 0, nullptr) \
    X(updatedAt, "updated_at", Timestamp, false, LIFTORA_NOW_SQL, 0, nullptr) \
    X(isSynced, "is_synced", Flag, false, "0", 0, nullptr) \
    X(isDeleted, "is_deleted", Flag, false, "0", 0, nullptr)

// set_number has no default and allows no null, so each insert must give it. set_type decides
// whether a row counts as work: workingSetCounts leaves out 'rest' and takes all other types. The
// targets are nullable and independent of each other.
#define LIFTORA_EXERCISE_PHASE_SETS_COLUMNS(X) \
    X(id, "id", Text, false, nullptr, 0, nullptr) \
    X(exercisePhaseConfigId, "exercise_phase_config_id", Text, false, nullptr, 0, "exercise_phase_configs (id)") \
    X(setNumber, "set_number", Integer, false, nullptr, 0, nullptr) \
    X(setType, "set_type", Text, false, "'working'", 0, nullptr) \
    X(targetReps, "target_reps", Integer, true, nullptr, 0, nullptr) \
    X(targetSeconds, "target_seconds", Integer, true, nullptr, 0, nullptr) \
    X(targetDistance, "target_distance", Real, true, nullptr, 0, nullptr) \
    X(intensity, "intensity", Real, true, nullptr, 0, nullptr) \
    X(notes, "notes", Text, true, nullptr, 0, nullptr) \
    X(createdAt, "created_at", Timestamp, false, LIFTORA_NOW_SQL, 0, nullptr) \
    X(updatedAt, "updated_at", Timestamp, false, LIFTORA_NOW_SQL, 0, nullptr) \
    X(isSynced, "is_synced", Flag, false, "0", 0, nullptr) \
    X(isDeleted, "is_deleted", Flag, false, "0", 0, nullptr)

// is_deleted is what softDeleteRoutine sets, and reads of live routines filter on it. The row
// stays, so workouts and exercise rows that refer to it keep their parent.
#define LIFTORA_WORKOUT_PLANS_COLUMNS(X) \
    X(id, "id", Text, false, nullptr, 0, nullptr) \
    X(name, "name", Text, false, nullptr, 100, nullptr) \
    X(description, "description", Text, true, nullptr, 0, nullptr) \
    X(createdAt, "created_at", Timestamp, false, LIFTORA_NOW_SQL, 0, nullptr) \
    X(updatedAt, "updated_at", Timestamp, false, LIFTORA_NOW_SQL, 0, nullptr) \
    X(isSynced, "is_synced", Flag, false, "0", 0, nullptr) \
    X(isDeleted, "is_deleted", Flag, false, "0", 0, nullptr)

// There is no deletion flag, timestamp or sync flag here, so a removal deletes the row and edits
// are recorded on the parent routine. order_index must be given on insert; 0..n-1 is kept by the
// operations, not by the schema. A null target leaves the choice to the phase.
#define LIFTORA_WORKOUT_PLAN_EXERCISES_COLUMNS(X) \
    X(id, "id", Text, false, nullptr, 0, nullptr) \
    X(workoutPlanId, "workout_plan_id", Text, false, nullptr, 0, "workout_plans (id)") \
    X(exerciseId, "exercise_id", Text, false, nullptr, 0, "exercises (id)") \
    X(orderIndex, "order_index", Integer, false, nullptr, 0, nullptr) \
    X(targetSets, "target_sets", Integer, true, nullptr, 0, nullptr) \
    X(targetReps, "target_reps", Integer, true, nullptr, 0, nullptr) \
    X(restSeconds, "rest_seconds", Integer, true, nullptr, 0, nullptr) \
    X(notes, "notes", Text, true, nullptr, 0, nullptr)

// workout_plan_id may be null, so a session can exist without a routine. The name has no length
// rule, unlike a routine's. finished_at has no default, so a session is stored without an end
// until one is written.
#define LIFTORA_WORKOUT_SESSIONS_COLUMNS(X) \
    X(id, "id", Text, false, nullptr, 0, nullptr) \
    X(workoutPlanId, "workout_plan_id", Text, true, nullptr, 0, "workout_plans (id)") \
    X(name, "name", Text, true, nullptr, 0, nullptr) \
    X(startedAt, "started_at", Timestamp, false, LIFTORA_NOW_SQL, 0, nullptr) \
    X(finishedAt, "finished_at", Timestamp, true, nullptr, 0, nullptr) \
    X(notes, "notes", Text, true, nullptr, 0, nullptr) \
    X(isSynced, "is_synced", Flag, false, "0", 0, nullptr) \
    X(isDeleted, "is_deleted", Flag, false, "0", 0, nullptr)

// What was planned (the target columns) and what was done (reps, weight, duration_seconds,
// distance_meters) are stored side by side, so logging a set need not overwrite its plan. All of
// these are nullable; session, exercise and set_number must be given.
#define LIFTORA_WORKOUT_SETS_COLUMNS(X) \
    X(id, "id", Text, false, nullptr, 0, nullptr) \
    X(workoutSessionId, "workout_session_id", Text, false, nullptr, 0, "workout_sessions (id)") \
    X(exerciseId, "exercise_id", Text, false, nullptr, 0, "exercises (id)") \
    X(setNumber, "set_number", Integer, false, nullptr, 0, nullptr) \
    X(reps, "reps", Integer, true, nullptr, 0, nullptr) \
    X(weight, "weight", Real, true, nullptr, 0, nullptr) \
    X(durationSeconds, "duration_seconds", Integer, true, nullptr, 0, nullptr) \
    X(completedAt, "completed_at", Timestamp, true, nullptr, 0, nullptr) \
    X(notes, "notes", Text, true, nullptr, 0, nullptr) \
    X(setType, "set_type", Text, false, "'working'", 0, nullptr) \
    X(rpe, "rpe", Real, true, nullptr, 0, nullptr) \
    X(distanceMeters, "distance_meters", Real, true, nullptr, 0, nullptr) \
    X(targetReps, "target_reps", Integer, true, nullptr, 0, nullptr) \
    X(targetSeconds, "target_seconds", Integer, true, nullptr, 0, nullptr) \
    X(targetWeight, "target_weight", Real, true, nullptr, 0, nullptr) \
    X(targetDistanceMeters, "target_distance_meters", Real, true, nullptr, 0, nullptr)
