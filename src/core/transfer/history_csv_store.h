#pragma once

// The history CSV's store side, as it runs on the store worker: the rows an export writes, the
// preview of an import and the import itself (one all-or-nothing transaction).

#include "history_csv.h"

#include "core/database/connection.h"

#include <atomic>

namespace liftora::transfer {

// Shared between the UI thread and the worker while an import runs: the UI asks to cancel and
// reads how far it is; the worker counts and checks.
struct ImportControl {
    std::atomic<bool> cancelRequested{false};
    std::atomic<qint64> setsDone{0};
    std::atomic<qint64> setsTotal{0};
};

// What an import would do, against the store as it is now.
struct HistoryImportPreview {
    int workouts = 0;  // in the file
    int sets = 0;      // readable set lines
    int exercises = 0; // distinct exercise names in the file
    QStringList newExercises; // names the catalogue does not hold; created by the import
    int workoutsAlreadyPresent = 0; // the store holds them (date, name and sets alike): skipped
    int setsAlreadyPresent = 0;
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

HistoryImportPreview previewHistoryImport(db::Connection &c, const ParsedHistory &parsed);

// Adds the file's workouts that the store does not hold yet, creating missing exercises, in one
// transaction: everything or, on a failure or a cancel, nothing. Refused when `parsed` has
// unreadable lines.
HistoryImportResult applyHistoryImport(db::Connection &c, const ParsedHistory &parsed, ImportControl *control);

} // namespace ops

// The message that refuses an import of a file with unreadable lines: the first few by number.
QString unreadableLinesMessage(const QList<LineProblem> &problems);

} // namespace liftora::transfer
