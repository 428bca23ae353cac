#pragma once

#include <QCoroTask>
#include <QDateTime>
#include <QList>
#include <QString>

#include <atomic>
#include <memory>

namespace liftora::db {
class AppDatabase;
}

// The backup of the whole store in one JSON file (".liftora.json", docs/backup-format.md) and
// its restore, which merges the file's rows into the store by id.
namespace liftora::transfer {

inline constexpr const char *kBackupFormatName = "liftora-backup";
// 2: sets keep a distance in distance_meters (1 kept its whole metres in reps), and the set kind,
// effort and targets columns.
inline constexpr int kBackupFormatVersion = 2;
inline constexpr const char *kBackupSuffix = ".liftora.json";
// A restore reads the file in pieces and never holds it whole, so this only refuses the absurd:
// a lifetime of training (100,000 exercises, 20,000 workouts) writes about 340 MB.
inline constexpr qint64 kMaxBackupBytes = 16LL << 30;
// The longest row (or value outside one) a restore reads; the parser holds one at a time.
inline constexpr qint64 kMaxBackupRowBytes = 32LL << 20;

// How far long work has got, in thousandths; written by the worker, read by whoever shows it.
using Progress = std::shared_ptr<std::atomic<int>>;

struct TableRows {
    QString table;
    qint64 rows = 0;
};

struct BackupExport {
    QString path;
    QList<TableRows> tables; // the ten tables in creation order
    qint64 rows = 0;
};

struct TableMerge {
    QString table;
    qint64 added = 0;
    qint64 replaced = 0;
    qint64 kept = 0;
    qint64 removed = 0; // live rows the backup does not hold, removed on request
};

struct BackupRestore {
    QString path;
    QList<TableMerge> tables; // the ten tables in creation order
    qint64 added = 0;
    qint64 replaced = 0;
    qint64 kept = 0;
    qint64 removed = 0;
    QDateTime exportedAt; // when the file was written, as it says
    QString appVersion; // which version wrote it, as it says
};

// How a restore treats rows the store holds already.
enum class RestoreMode {
    // A row replaces the stored one only when the file's `updated_at` is later: nothing the user
    // changed since is lost, and nothing deleted since comes back.
    merge,
    // Back to the backup: every row of the file replaces the stored one that differs from it, so
    // what was changed or deleted since the backup is as it was then.
    backToBackup,
};

struct RestoreOptions {
    RestoreMode mode = RestoreMode::merge;
    // With backToBackup: live rows the backup does not hold (added since) are removed too, as a
    // delete in the app removes them (soft-deleted; tag assignments, routine entries and logged
    // sets deleted). The running workout and its sets always stay.
    bool removeNewer = false;
};

// What a restore of a file would do now, in each mode: the counts of `backToBackup` include
// `removed`, the rows that removeNewer would remove.
struct BackupPreview {
    QString path;
    BackupRestore merge;
    BackupRestore backToBackup;
    QDateTime exportedAt;
    QString appVersion;
};

// What may be at the target path of an export.
enum class Overwrite {
    backupsOnly, // a missing file, or an earlier Liftora backup (the assistant's path)
    any, // any regular file: the user has been asked
};

// Writes every row of the ten tables, live and soft-deleted, to `path`: to a file beside it
// first, renamed over the target once complete, so a failure never leaves half a file. Throws
// an Exception with a message naming the problem.
QCoro::Task<BackupExport> exportBackup(db::AppDatabase *db, QString path, Overwrite overwrite, Progress progress = {});

// Restores a backup into the store in one transaction on the store's worker: a row whose id is
// not in the store is added; a row that is, is replaced as `options.mode` says (merge: only when
// the file's `updated_at` is newer, rows without `updated_at` are kept); every added or replaced
// row is left unsynchronised. Nothing is deleted unless `options.removeNewer`. A file that is
// refused or fails part-way changes nothing; the Exception's message names the file, table and
// row.
QCoro::Task<BackupRestore> restoreBackup(db::AppDatabase *db, QString path, Progress progress = {},
                                         RestoreOptions options = {});
// Reads and checks the file as a restore does and counts what each mode would do, without
// writing anything.
QCoro::Task<BackupPreview> previewBackup(db::AppDatabase *db, QString path, Progress progress = {});

// Whether `path` is a regular file that begins like a Liftora backup (the format name first).
bool isLiftoraBackup(const QString &path);

// "liftora-backup-2026-12-16.liftora.json" for `day`.
QString suggestedBackupName(const QDate &day);

} // namespace liftora::transfer
