/*
 * Moves the history between a CSV file and the store without holding up the caller's thread. File
 * work runs on Qt's thread pool and store work goes through db->call, with coroutines awaiting
 * each in turn. The pool functions hand their errors back as text in an outcome, and the awaiting
 * coroutine throws them as an Exception. A history that was read is shared as a constant by
 * preview and import, so both can use the same data.
 */
#include "history_csv_transfer.h"
#include "shown_value.h"

#include "core/common/exception.h"
#include "core/database/database.h"
#include "core/security/outside_addresses.h"
#include "core/security/owner_only.h"

#include <QCoroFuture>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QSet>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>

namespace liftora::transfer {

namespace {

// A path from the user or the assistant: a full local path, and, where something is there
// already, a regular file.
void checkExportTarget(const QString &path, ExistingFile existing)
{
    if (path.trimmed().isEmpty())
        throw Exception(QStringLiteral("No file was given."));
    if (!isLocalAbsolutePath(path))
        throw Exception(QStringLiteral("\"%1\" is not a full path of a file on this computer.").arg(shownValue(path)));
    const QFileInfo info(path);
    // exists() follows a symbolic link, so a link to nothing reports false; the second test sends
    // it on to the isFile check, where it is refused.
    if (!info.exists() && !info.isSymLink())
        return;
    if (!info.isFile())
        throw Exception(QStringLiteral("\"%1\" is not a regular file; nothing was written.").arg(shownValue(path)));
    // With replace, a regular file is accepted whatever it holds; otherwise its first 4096 bytes
    // must show an earlier export.
    if (existing == ExistingFile::replace)
        return;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw Exception(
            QStringLiteral("\"%1\" exists and could not be read: %2").arg(shownValue(path), file.errorString()));
    if (!isHistoryExport(file.read(4096)))
        throw Exception(
            QStringLiteral("\"%1\" already exists and is not a Liftora history export; nothing was written.")
                .arg(shownValue(path)));
}

struct WriteOutcome {
    QString error; // empty on success
    int workouts = 0;
    int sets = 0;
};

// Formats, writes and counts on a pool thread, which also frees the rows: a history of 50,000
// sets takes the UI thread tens of milliseconds just to destroy.
WriteOutcome writeFile(const QString &path, QList<HistoryExportSet> sets)
{
    WriteOutcome outcome;
    outcome.sets = int(sets.size());
    // Rows carry their workout's id, so distinct ids count the workouts: A, A, B makes two.
    QSet<QString> sessions;
    for (const HistoryExportSet &set : sets)
        sessions.insert(set.sessionId);
    outcome.workouts = int(sessions.size());
    const QByteArray bytes = writeHistoryCsv(sets);
    sets.clear();
    // QSaveFile writes to a temporary file and puts it in place on commit, which is reached only
    // after all bytes were accepted. A short write thus does not replace what was there.
    QSaveFile file(path);
    // The history is the user's training record: for the owner's eyes only, from the first byte.
    bool madeTarget = false;
    QString error;
    if (!owneronly::openSaveFile(file, &madeTarget, &error)) {
        outcome.error = QStringLiteral("\"%1\" could not be written: %2").arg(shownValue(path), error);
    } else if (file.write(bytes) != bytes.size() || !file.commit()) {
        outcome.error = QStringLiteral("\"%1\" could not be written: %2").arg(shownValue(path), file.errorString());
        if (madeTarget)
            QFile::remove(path);
    }
    return outcome;
}

// When reading failed, parsed is null and error holds the reason; readFrom tests the pointer, not
// the text.
struct ReadOutcome {
    std::shared_ptr<const ParsedHistory> parsed;
    QString error;
};

ReadOutcome readOnPool(const QString &path)
{
    // Failures become text here. Exception comes first so that its own message is used instead of
    // what().
    try {
        return {std::make_shared<const ParsedHistory>(readHistoryFile(path)), {}};
    } catch (const Exception &e) {
        return {nullptr, e.message()};
    } catch (const std::exception &e) {
        return {nullptr, QString::fromLocal8Bit(e.what())};
    }
}

// Takes the path by value because the coroutine can outlive the call that started it, and a
// reference could dangle across co_await.
QCoro::Task<HistoryExportSummary> exportTo(db::AppDatabase *db, QString path, ExistingFile existing)
{
    checkExportTarget(path, existing);
    auto reading = db->call<QList<HistoryExportSet>>(&ops::historyExportSets);
    QList<HistoryExportSet> sets = co_await reading;
    // The file was looked at before the store answered; look again right before writing.
    checkExportTarget(path, existing);
    // The rows are moved to the pool thread, while path is copied because the summary still needs
    // it.
    QFuture<WriteOutcome> writing = QtConcurrent::run(&writeFile, path, std::move(sets));
    const WriteOutcome outcome = co_await writing;
    if (!outcome.error.isEmpty())
        throw Exception(outcome.error);
    HistoryExportSummary summary;
    summary.path = path;
    summary.sets = outcome.sets;
    summary.workouts = outcome.workouts;
    co_return summary;
}

QCoro::Task<std::shared_ptr<const ParsedHistory>> readFrom(QString path)
{
    QFuture<ReadOutcome> reading = QtConcurrent::run(&readOnPool, path);
    const ReadOutcome outcome = co_await reading;
    if (!outcome.parsed)
        throw Exception(outcome.error);
    co_return outcome.parsed;
}

QCoro::Task<HistoryImportPreview> previewOf(db::AppDatabase *db, std::shared_ptr<const ParsedHistory> parsed,
                                            ImportOptions options)
{
    // The lambda holds its own reference to the history, so the data stays alive for the store's
    // work even if the caller lets go of it.
    auto call = db->call<HistoryImportPreview>(
        [parsed, options](db::Connection &c) { return ops::previewHistoryImport(c, *parsed, options); });
    co_return co_await call;
}

QCoro::Task<HistoryImportResult> importInto(db::AppDatabase *db, std::shared_ptr<const ParsedHistory> parsed,
                                            ImportOptions options, std::shared_ptr<ImportControl> control)
{
    // Capturing the shared control keeps its atomics valid while the import runs. It may be null;
    // applyHistoryImport tests the pointer before using it.
    auto call = db->call<HistoryImportResult>([parsed, options, control](db::Connection &c) {
        return ops::applyHistoryImport(c, *parsed, options, control.get());
    });
    co_return co_await call;
}

} // namespace

// Takes over the caller's reference, leaving its pointer empty, and drops it on a pool thread,
// where a large history is freed if nobody else holds it. A null pointer starts nothing.
void releaseOnPool(std::shared_ptr<const ParsedHistory> &parsed)
{
    if (parsed)
        QThreadPool::globalInstance()->start([done = std::move(parsed)]() mutable { done.reset(); });
}

ParsedHistory readHistoryFile(const QString &path)
{
    if (path.trimmed().isEmpty())
        throw Exception(QStringLiteral("No file was given."));
    const QFileInfo info(path);
    if (!info.exists())
        throw Exception(QStringLiteral("The file \"%1\" does not exist.").arg(shownValue(path)));
    // A folder, a pipe or a device is never read: a pipe would block, a device never end.
    if (!info.isFile())
        throw Exception(QStringLiteral("\"%1\" is not a regular file.").arg(shownValue(path)));
    if (info.size() > kMaxHistoryCsvBytes)
        throw Exception(QStringLiteral("The file \"%1\" is %2 MB, larger than the %3 MB an import reads; nothing was "
                                       "read.")
                            .arg(shownValue(path))
                            .arg(info.size() / (1024 * 1024))
                            .arg(kMaxHistoryCsvBytes / (1024 * 1024)));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw Exception(
            QStringLiteral("The file \"%1\" could not be read: %2").arg(shownValue(path), file.errorString()));
    // Block by block: a history of years is never in memory as text at once. It may have grown
    // since it was looked at: never read past the limit.
    try {
        return readHistoryStream(file, kMaxHistoryCsvBytes);
    } catch (const Exception &e) {
        // Tells a device failure from a problem with the contents: the first gets the file's error
        // text, the second goes on with its original message.
        if (file.error() != QFileDevice::NoError)
            throw Exception(
                QStringLiteral("The file \"%1\" could not be read: %2").arg(shownValue(path), file.errorString()));
        throw;
    }
}

QCoro::Task<HistoryExportSummary> exportHistoryCsv(db::AppDatabase *db, QString path, ExistingFile existing)
{
    return exportTo(db, std::move(path), existing);
}

QCoro::Task<std::shared_ptr<const ParsedHistory>> readHistoryCsv(QString path)
{
    return readFrom(std::move(path));
}

QCoro::Task<HistoryImportPreview> previewHistoryCsv(db::AppDatabase *db, std::shared_ptr<const ParsedHistory> parsed,
                                                    ImportOptions options)
{
    return previewOf(db, std::move(parsed), std::move(options));
}

QCoro::Task<HistoryImportResult> importHistoryCsv(db::AppDatabase *db, std::shared_ptr<const ParsedHistory> parsed,
                                                  std::shared_ptr<ImportControl> control, ImportOptions options)
{
    // The options and the control change places on the way to importInto.
    return importInto(db, std::move(parsed), std::move(options), std::move(control));
}

} // namespace liftora::transfer
