#pragma once

// Export and import of the training history as CSV files: the file checks, reading and writing
// on a pool thread, and the store's part through AppDatabase (the one connection).

#include "history_csv.h"
#include "history_csv_store.h"

#include <QCoroTask>

#include <memory>

namespace liftora::db {
class AppDatabase;
}

namespace liftora::transfer {

// Larger files are refused before a byte is read (a history of 100,000 sets is about 10 MB).
inline constexpr qint64 kMaxHistoryCsvBytes = 200LL * 1024 * 1024;

// Whether an export may replace a file that is not one of our earlier exports: only after the
// user said so (the save dialog asks); the assistant never may.
enum class ExistingFile { keepUnlessEarlierExport, replace };

struct HistoryExportSummary {
    QString path;
    int workouts = 0;
    int sets = 0;
};

// Writes every completed set of the finished workouts to `path`: to a file beside it, renamed
// over it at the end, so a failure never leaves half a file.
QCoro::Task<HistoryExportSummary> exportHistoryCsv(db::AppDatabase *db, QString path, ExistingFile existing);

// Reads and parses a file on a pool thread. Only a regular file up to kMaxHistoryCsvBytes is read.
QCoro::Task<std::shared_ptr<const ParsedHistory>> readHistoryCsv(QString path);
// The same, for pool threads and tests: throws an Exception with the reason.
ParsedHistory readHistoryFile(const QString &path);

// Drops this reference to a read file on a pool thread: freeing 50,000 read lines would stall
// the UI thread for tens of milliseconds.
void releaseOnPool(std::shared_ptr<const ParsedHistory> &parsed);

// What importing `parsed` would do now.
QCoro::Task<HistoryImportPreview> previewHistoryCsv(db::AppDatabase *db, std::shared_ptr<const ParsedHistory> parsed,
                                                    ImportOptions options = {});

// Imports `parsed` in one store request and transaction; `control` reports progress and takes a
// cancel (the transaction is then rolled back and ImportCancelled thrown).
QCoro::Task<HistoryImportResult> importHistoryCsv(db::AppDatabase *db, std::shared_ptr<const ParsedHistory> parsed,
                                                  std::shared_ptr<ImportControl> control, ImportOptions options = {});

} // namespace liftora::transfer
