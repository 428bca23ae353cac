#pragma once

#include "exercise_matching.h"

// The history CSV's store side, as it runs on the store worker: the rows an export writes, the
// preview of an import and the import itself (one all-or-nothing transaction).

#include "history_csv.h"

#include "core/database/connection.h"

#include <atomic>
#include <optional>

namespace liftora::transfer {

// Shared between the UI thread and the worker while an import runs: the UI asks to cancel and
// reads how far it is; the worker counts and checks.
struct ImportControl {
    std::atomic<bool> cancelRequested{false};
    std::atomic<qint64> setsDone{0};
    std::atomic<qint64> setsTotal{0};
};

// How to read what the file leaves open, and whether its unreadable lines may be left out.
struct ImportOptions {
    // For a layout that names no unit: kilograms per weight unit, metres per distance unit.
    std::optional<double> kilogramsPerWeightUnit;
    std::optional<double> metresPerDistanceUnit;
    bool skipUnreadable = false;
    // A built-in library's names for the exercises the catalogue does not hold; none: every such
    // exercise is made under the file's name.
    LibraryLookup library;
};

// An exercise the import creates, with the type and load unit its lines give it.
struct NewExercise {
    QString name;
    QString type = QStringLiteral("reps");
    QString intensityUnit = QStringLiteral("none");
    std::optional<QString> libraryId;
    QString importedName; // the file's name, when a library entry's name replaced it
    bool operator==(const NewExercise &) const = default;
};

// What an import would do, against the store as it is now.
struct HistoryImportPreview {
    QString format; // formatCode()
    int workouts = 0; // in the file (readable lines)
    int sets = 0; // readable set lines
    int exercises = 0; // distinct exercise names in the file
    int exercisesMatched = 0; // of them, held by the catalogue
    QStringList newExercises; // names the catalogue does not hold; created by the import
    QList<NewExercise> created; // the same with the type each gets
    std::optional<QDateTime> firstWorkout;
    std::optional<QDateTime> lastWorkout;
    int workoutsAlreadyPresent = 0; // the store holds them (start minute and sets alike): skipped
    int setsAlreadyPresent = 0;
    bool weightUnitMissing = false; // the user says which unit
    bool distanceUnitMissing = false;
    // What the history does not keep.
    int restRowsSkipped = 0;
    int supersetGroups = 0;
    int setsInSupersets = 0;
    int categories = 0;
    QList<LineProblem> problems;
    bool operator==(const HistoryImportPreview &) const = default;
};

struct HistoryImportResult {
    int workoutsAdded = 0;
    int setsAdded = 0;
    int exercisesCreated = 0;
    int workoutsSkipped = 0;
    bool operator==(const HistoryImportResult &) const = default;
};

// Thrown by an import that was cancelled; the transaction is rolled back.
class ImportCancelled : public Exception {
public:
    ImportCancelled() : Exception(QStringLiteral("The import was cancelled; nothing was changed.")) {}
};

namespace ops {

// Every completed set of the finished live workouts, oldest workout first, each workout's sets in
// the order they were logged (exercise by exercise, by set number).
QList<HistoryExportSet> historyExportSets(db::Connection &c);

HistoryImportPreview previewHistoryImport(db::Connection &c, const ParsedHistory &parsed,
                                          const ImportOptions &options = {});

// Adds the file's workouts that the store does not hold yet, creating missing exercises, in one
// transaction: everything or, on a failure or a cancel, nothing. Refused when `parsed` has
// unreadable lines (unless options.skipUnreadable) or leaves a unit open that options do not give.
HistoryImportResult applyHistoryImport(db::Connection &c, const ParsedHistory &parsed, const ImportOptions &options,
                                       ImportControl *control);

} // namespace ops

// The message that refuses an import of a file with unreadable lines: the first few by number.
QString unreadableLinesMessage(const QList<LineProblem> &problems);

} // namespace liftora::transfer
