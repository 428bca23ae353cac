#pragma once

// The store's operations as they run on the worker, shared by one-shot requests, observed
// queries and the benchmarks.

#include "added_set.h"
#include "connection.h"
#include "sync_rows.h"

#include <QStringList>

#include <functional>

namespace liftora::db::ops {

qint64 nowSeconds();

QList<Exercise> allExercises(Connection &c);
// The first live exercise (in name order) whose name, lower-cased, is `given` trimmed and
// lower-cased, as the assistant names one.
std::optional<Exercise> exerciseByName(Connection &c, const QString &given);
std::optional<Exercise> exerciseById(Connection &c, const QString &id);
QString insertExercise(Connection &c, ExercisesCompanion record);
bool updateExercise(Connection &c, ExercisesCompanion record);
int softDeleteExercise(Connection &c, const QString &id);
// Soft-deletes a live exercise that has no live set in any of its configurations; true when it
// did (a new exercise left without any change).
bool discardDraftExercise(Connection &c, const QString &id, bool evenWithSets);

QList<ExerciseTag> allTags(Connection &c);
QString insertTag(Connection &c, ExerciseTagsCompanion record);
bool updateTag(Connection &c, ExerciseTagsCompanion record);
int softDeleteTag(Connection &c, const QString &id);

QList<ExerciseTag> tagsForExercise(Connection &c, const QString &exerciseId);
void setTagsForExercise(Connection &c, const QString &exerciseId, const QStringList &tagIds);

QList<Phase> allPhases(Connection &c);
std::optional<Phase> phaseById(Connection &c, const QString &id);
QString insertPhase(Connection &c, PhasesCompanion record);
bool updatePhase(Connection &c, PhasesCompanion record);
void softDeletePhase(Connection &c, const QString &id);

QString insertPhaseConfig(Connection &c, ExercisePhaseConfigsCompanion record);
std::optional<ExercisePhaseConfig> phaseConfig(Connection &c, const QString &exerciseId, const QString &phaseId);
// The live configuration of the pair, inserted first when there is none: lookup and insert in
// one request, so two first add-sets never make two configurations.
ExercisePhaseConfig getOrCreatePhaseConfig(Connection &c, const QString &exerciseId, const QString &phaseId);
void createPhaseConfigsForExercise(Connection &c, const QString &exerciseId);
void createPhaseConfigsForPhase(Connection &c, const QString &phaseId);

QList<ExercisePhaseSet> setsForPhaseConfig(Connection &c, const QString &configId);
QString insertPhaseSet(Connection &c, ExercisePhaseSetsCompanion record);
bool updatePhaseSet(Connection &c, ExercisePhaseSetsCompanion record);
int softDeletePhaseSet(Connection &c, const QString &id);
// Inserts `record` as the last set of the pair's configuration (created when missing): number =
// live sets + 1, counted in the same request, so concurrent add-sets get consecutive numbers.
AddedSet appendPhaseSet(Connection &c, const QString &exerciseId, const QString &phaseId,
                        ExercisePhaseSetsCompanion record);
// As above, the new set made from the configuration's sets in the same request (called on the
// store's worker).
AddedSet appendPhaseSet(Connection &c, const QString &exerciseId, const QString &phaseId,
                        const std::function<ExercisePhaseSetsCompanion(const QList<ExercisePhaseSet> &)> &make);
// Inserts `record` at the 1-based `position` among the live sets and renumbers them 1..n; fails
// with the valid range when the position is outside 1..n+1 (the configuration stays created).
AddedSet insertPhaseSetAt(Connection &c, const QString &exerciseId, const QString &phaseId, qint64 position,
                          ExercisePhaseSetsCompanion record);
void reorderPhaseSets(Connection &c, const QStringList &setIds);
void replaceSetsFromPhaseConfig(Connection &c, const QString &sourceConfigId, const QString &targetConfigId);

// ---- synchronisation and sign-out ----

QList<Phase> unsyncedPhases(Connection &c);
QList<ExerciseTag> unsyncedTags(Connection &c);
QList<Exercise> unsyncedExercises(Connection &c);
QList<ExerciseTagAssignment> unsyncedTagAssignments(Connection &c);
QList<ExercisePhaseConfig> unsyncedPhaseConfigs(Connection &c);
QList<ExercisePhaseSet> unsyncedPhaseSets(Connection &c);
UnsyncedRows unsyncedRows(Connection &c);
// Marks the rows of `sent` synchronised, each only while it still holds exactly what was sent;
// returns how many were marked.
qint64 markSynced(Connection &c, const UnsyncedRows &sent);
int countUnsyncedItems(Connection &c);
void wipeAllUserData(Connection &c);
// Writes pulled rows from `cursor` on, in order, until the end, until `maxRows` rows or
// `budgetMs` milliseconds are used, or until another request waits, in one transaction; rows
// written before a failing row stay written. Returns the cursor after the last row written.
// A pulled row that is `echo`'s own push coming back is not written over a local row changed
// since that push.
PullCursor applyPulledRows(Connection &c, const PulledPieces &pieces, PullCursor cursor, qsizetype maxRows,
                           qint64 budgetMs, const PushEcho *echo = nullptr);
// Merges each live seeded default into another live row of its table with the same name
// (references moved, the seeded row removed), in one all-or-nothing transaction.
SeedMerge mergeSeededDefaults(Connection &c, const SeededDefaults &seeded);

} // namespace liftora::db::ops
