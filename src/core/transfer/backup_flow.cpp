/*
 * Runs the export, preview and restore of a backup as coroutines that report to a work view and to
 * the user. The dialog flows ask for a path and the choices, then go through the run functions;
 * each of those starts the view's work, awaits the store operation, ends the work, and then logs
 * and shows a failure before rethrowing it. A restore previews the file first, because its
 * questions quote the preview's counts. The app scope is held as a QPointer and tested again after
 * an await before it is used, since it can be destroyed while a coroutine is suspended.
 */
#include "backup_flow.h"

#include "../common/exception.h"
#include "../l10n/language_controller.h"
#include "../navigation/dialog_host.h"
#include "../navigation/notice_host.h"
#include "../providers/app_scope.h"
#include "../services/file_chooser.h"

#include <QDate>
#include <QFileInfo>
#include <QLoggingCategory>

namespace liftora::transfer {

namespace {
Q_LOGGING_CATEGORY(lcTransfer, "liftora.transfer")

constexpr const char *kContext = "DataCard";

// Looks up `source` under the "DataCard" context. The callers' QT_TRANSLATE_NOOP only marks a
// string for extraction and must name that same context, or the lookup here won't find its
// translation. Without a scope the English texts serve, so a null pointer is fine.
QString text(AppScope *scope, const char *source)
{
    const AppLocalizations texts =
        scope ? scope->languageController()->localizations() : AppLocalizations::forLanguageCode(QStringLiteral("en"));
    return texts.translate(kContext, source);
}

// Rethrows the stored exception to learn its type, and takes the text from the first handler that
// fits. `error` must not be null, as rethrowing a null exception_ptr is undefined; the callers
// test it first.
QString messageOf(std::exception_ptr error)
{
    try {
        std::rethrow_exception(error);
    } catch (const Exception &e) {
        return e.message();
    } catch (const std::exception &e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QStringLiteral("unknown failure");
    }
}

QString backupFilter(AppScope *scope)
{
    // The pattern stays outside the translated text, so a translation can't alter which files
    // match.
    return text(scope, QT_TRANSLATE_NOOP("DataCard", "Liftora backup")) + QStringLiteral(" (*.liftora.json)");
}

// Starts the view's work, or refuses when other work runs.
void begin(const WorkView &view, const QString &what, const Progress &progress)
{
    // Either callback may be empty: a view without `begin` never refuses. The run functions call
    // this outside their try block, so a refusal skips `end` and doesn't close the work of whoever
    // is running.
    if (view.begin && !view.begin(what))
        throw Exception(QStringLiteral("Another export or import is running; try again when it has finished."));
    if (view.follow)
        view.follow(progress);
}

// Pairs with a `begin` that went through. It is called after success and failure alike, and also
// when the scope died during the await, so the view's callback can't count on the scope being
// alive.
void end(const WorkView &view)
{
    if (view.end)
        view.end();
}

// The parameters are taken by value because the coroutine's frame must own them across the
// suspension. A caller gets a failure twice over: as a notice, if the scope still lives, and as
// the exception rethrown from the awaited task.
QCoro::Task<BackupExport> exportInner(QPointer<AppScope> scope, WorkView view, QString path, Overwrite overwrite)
{
    if (!scope)
        throw Exception(QStringLiteral("The app is closing."));
    // Shared between the view and the worker, so the counter lives as long as either of them holds
    // it; atomic because one thread writes while another reads.
    auto progress = std::make_shared<std::atomic<int>>(0);
    begin(view, text(scope, QT_TRANSLATE_NOOP("DataCard", "Writing the backup…")), progress);
    // The exception is kept rather than handled in the catch block, so that `end` stands in one
    // place for both outcomes and the view is free before the notice appears.
    std::exception_ptr failure;
    BackupExport result;
    try {
        result = co_await exportBackup(scope->databaseProvider(), path, overwrite, progress);
    } catch (...) {
        failure = std::current_exception();
    }
    end(view);
    if (failure) {
        qCWarning(lcTransfer).noquote() << "backup not written:" << messageOf(failure);
        if (scope)
            scope->noticeHost()->warning(
                text(scope, QT_TRANSLATE_NOOP("DataCard", "The backup could not be written: %1"))
                    .arg(messageOf(failure)));
        std::rethrow_exception(failure);
    }
    if (scope)
        scope->noticeHost()->success(text(scope, QT_TRANSLATE_NOOP("DataCard", "Backup saved: %1 (%2 rows)"))
                                         .arg(QFileInfo(path).fileName())
                                         .arg(result.rows));
    co_return result;
}

// The removed count is named only when rows were removed, so 12, 3, 80 and 0 read "12 added, 3
// replaced, 80 kept", while a removed count of 5 adds "5 removed".
QString restoredNotice(AppScope *scope, const BackupRestore &result)
{
    if (result.removed > 0)
        return text(scope, QT_TRANSLATE_NOOP("DataCard", "Backup restored: %1 added, %2 replaced, %3 kept, %4 removed"))
            .arg(result.added)
            .arg(result.replaced)
            .arg(result.kept)
            .arg(result.removed);
    return text(scope, QT_TRANSLATE_NOOP("DataCard", "Backup restored: %1 added, %2 replaced, %3 kept"))
        .arg(result.added)
        .arg(result.replaced)
        .arg(result.kept);
}

// Follows the same steps as the export. `options` goes to the store unchanged; the questions that
// lead to it are asked in restoreDialogs.
QCoro::Task<BackupRestore> restoreInner(QPointer<AppScope> scope, WorkView view, QString path, RestoreOptions options)
{
    if (!scope)
        throw Exception(QStringLiteral("The app is closing."));
    auto progress = std::make_shared<std::atomic<int>>(0);
    begin(view, text(scope, QT_TRANSLATE_NOOP("DataCard", "Restoring the backup…")), progress);
    std::exception_ptr failure;
    BackupRestore result;
    try {
        result = co_await restoreBackup(scope->databaseProvider(), path, progress, options);
    } catch (...) {
        failure = std::current_exception();
    }
    end(view);
    if (failure) {
        qCWarning(lcTransfer).noquote() << "backup not restored:" << messageOf(failure);
        if (scope)
            scope->noticeHost()->warning(
                text(scope, QT_TRANSLATE_NOOP("DataCard", "The backup could not be restored: %1"))
                    .arg(messageOf(failure)));
        std::rethrow_exception(failure);
    }
    if (scope)
        scope->noticeHost()->success(restoredNotice(scope, result));
    co_return result;
}

// Shows no notice on success, as the result is only the basis for the next question. A failure
// uses the restore's wording, since for the user the restore is what stopped.
QCoro::Task<BackupPreview> previewInner(QPointer<AppScope> scope, WorkView view, QString path)
{
    if (!scope)
        throw Exception(QStringLiteral("The app is closing."));
    auto progress = std::make_shared<std::atomic<int>>(0);
    begin(view, text(scope, QT_TRANSLATE_NOOP("DataCard", "Reading the backup…")), progress);
    std::exception_ptr failure;
    BackupPreview result;
    try {
        result = co_await previewBackup(scope->databaseProvider(), path, progress);
    } catch (...) {
        failure = std::current_exception();
    }
    end(view);
    if (failure) {
        qCWarning(lcTransfer).noquote() << "backup not read:" << messageOf(failure);
        if (scope)
            scope->noticeHost()->warning(
                text(scope, QT_TRANSLATE_NOOP("DataCard", "The backup could not be restored: %1"))
                    .arg(messageOf(failure)));
        std::rethrow_exception(failure);
    }
    co_return result;
}

// "12 added, 3 replaced, 80 kept": what one mode would do.
QString countsText(AppScope *scope, const BackupRestore &counts)
{
    // Leaves out `removed`: for going back, that number is put to the user separately in
    // newerQuestion.
    return text(scope, QT_TRANSLATE_NOOP("DataCard", "%1 added, %2 replaced, %3 kept"))
        .arg(counts.added)
        .arg(counts.replaced)
        .arg(counts.kept);
}

// One paragraph for the dialog's "blocks" data; `gap` is larger before a new section than between
// a heading and its text.
QVariantMap block(const QString &content, bool bold, int gap)
{
    return {{QStringLiteral("text"), content}, {QStringLiteral("bold"), bold}, {QStringLiteral("gap"), gap}};
}

// The question of the two modes, with what each would do now.
DialogRequest modeQuestion(AppScope *scope, const QString &path, const BackupPreview &preview)
{
    // The six paragraphs are built once and used twice, as plain text in `message` and as
    // formatted blocks, so a change to one of them has to reach both lists below.
    const QString intro =
        text(scope, QT_TRANSLATE_NOOP("DataCard", "How should \"%1\" be restored?")).arg(QFileInfo(path).fileName());
    const QString mergeTitle = text(scope, QT_TRANSLATE_NOOP("DataCard", "Merge"));
    const QString mergeText =
        text(scope, QT_TRANSLATE_NOOP("DataCard", "What is missing here is added, and what the backup holds in a newer "
                                                  "version is replaced. Later changes stay, and what was deleted since "
                                                  "stays deleted: %1."))
            .arg(countsText(scope, preview.merge));
    const QString backTitle = text(scope, QT_TRANSLATE_NOOP("DataCard", "Back to the backup"));
    const QString backText =
        text(scope, QT_TRANSLATE_NOOP("DataCard", "Every row of the backup is put back as it was then, and what was "
                                                  "deleted since comes back: %1."))
            .arg(countsText(scope, preview.backToBackup));
    const QString photos =
        text(scope, QT_TRANSLATE_NOOP("DataCard", "Photos are not part of a backup and are not restored."));
    DialogRequest ask;
    ask.title = text(scope, QT_TRANSLATE_NOOP("DataCard", "Restore this backup?"));
    ask.message = QStringList{intro, mergeTitle, mergeText, backTitle, backText, photos}.join(QStringLiteral("\n\n"));
    ask.data.insert(QStringLiteral("blocks"),
                    QVariantList{block(intro, false, 0), block(mergeTitle, true, 16), block(mergeText, false, 4),
                                 block(backTitle, true, 16), block(backText, false, 4), block(photos, false, 16)});
    // The answers map to the modes by button: confirm is the merge, the alternative is going back,
    // and cancel gives `no`. restoreDialogs relies on this assignment, so swapping the labels here
    // would swap what the buttons do.
    ask.data.insert(QStringLiteral("alternativeLabel"), backTitle);
    ask.confirmLabel = mergeTitle;
    ask.cancelLabel = text(scope, QT_TRANSLATE_NOOP("DataCard", "Cancel"));
    return ask;
}

// Going back: whether what was added since the backup stays.
DialogRequest newerQuestion(AppScope *scope, const BackupPreview &preview)
{
    // Here confirm keeps the newer rows and the alternative removes them, so the deleting choice
    // is the one that must be picked explicitly.
    DialogRequest ask;
    ask.title = text(scope, QT_TRANSLATE_NOOP("DataCard", "Keep what was added since?"));
    ask.message = text(scope, QT_TRANSLATE_NOOP("DataCard", "Rows added after the backup was written (exercises, "
                                                            "sets, workouts and the like): %1. They stay unless they "
                                                            "are removed too; the running workout always stays."))
                      .arg(preview.backToBackup.removed);
    ask.confirmLabel = text(scope, QT_TRANSLATE_NOOP("DataCard", "Keep them"));
    ask.data.insert(QStringLiteral("alternativeLabel"), text(scope, QT_TRANSLATE_NOOP("DataCard", "Remove them too")));
    ask.cancelLabel = text(scope, QT_TRANSLATE_NOOP("DataCard", "Cancel"));
    return ask;
}

// Returns nullopt when the scope is gone, the user cancels or the export fails, so a caller can't
// tell these apart from the result. Exceptions of the export end here.
QCoro::Task<std::optional<BackupExport>> exportDialogs(QPointer<AppScope> scope, WorkView view)
{
    if (!scope)
        co_return std::nullopt;
    FileChooserOptions options;
    options.mode = FileChooserOptions::Mode::Save;
    options.title = text(scope, QT_TRANSLATE_NOOP("DataCard", "Export backup"));
    options.nameFilters = {backupFilter(scope)};
    options.folder = FileChooser::documentsFolder();
    options.rememberAs = QStringLiteral("backup");
    options.suggestedName = suggestedBackupName(QDate::currentDate());
    options.acceptLabel = text(scope, QT_TRANSLATE_NOOP("DataCard", "Save"));
    QString path = co_await scope->fileChooserProvider()->choose(options);
    // An empty path is the chooser's way of saying nothing was picked.
    if (!scope || path.isEmpty())
        co_return std::nullopt;
    // A name typed without an ending gets the backup's own.
    if (!QFileInfo(path).fileName().contains(u'.'))
        path += QLatin1String(kBackupSuffix);
    // `backupsOnly` covers a free path and an earlier backup without a question; it is widened to
    // `any` only after the user has agreed. The test follows the suffix step so that it looks at
    // the final name: "monday" is checked as "monday.liftora.json", while "monday.txt" keeps its
    // ending.
    Overwrite overwrite = Overwrite::backupsOnly;
    const QFileInfo target(path);
    if (target.isFile() && !isLiftoraBackup(path)) {
        DialogRequest ask;
        ask.title = text(scope, QT_TRANSLATE_NOOP("DataCard", "Replace this file?"));
        ask.message = text(scope, QT_TRANSLATE_NOOP("DataCard", "\"%1\" exists and is not a Liftora backup. Replace "
                                                                "it with the backup?"))
                          .arg(target.fileName());
        ask.confirmLabel = text(scope, QT_TRANSLATE_NOOP("DataCard", "Replace"));
        ask.cancelLabel = text(scope, QT_TRANSLATE_NOOP("DataCard", "Cancel"));
        ask.destructive = true;
        const bool replace = co_await scope->dialogHost()->confirm(ask);
        if (!replace || !scope)
            co_return std::nullopt;
        overwrite = Overwrite::any;
    }
    try {
        BackupExport written = co_await runBackupExport(scope, view, path, overwrite);
        co_return written;
    } catch (...) {
        // The notice has said why.
    }
    co_return std::nullopt;
}

// Asks in a fixed order: file, mode, and then, only for going back with rows to remove, what
// happens to those. Nothing is written before the last answer, and a cancel at any question leaves
// the store as it is.
QCoro::Task<std::optional<BackupRestore>> restoreDialogs(QPointer<AppScope> scope, WorkView view)
{
    if (!scope)
        co_return std::nullopt;
    FileChooserOptions options;
    options.mode = FileChooserOptions::Mode::Open;
    options.title = text(scope, QT_TRANSLATE_NOOP("DataCard", "Restore backup"));
    // "All files" is offered because an export keeps a name typed with another ending, which the
    // first filter would hide.
    options.nameFilters = {backupFilter(scope),
                           text(scope, QT_TRANSLATE_NOOP("DataCard", "All files")) + QStringLiteral(" (*)")};
    options.folder = FileChooser::documentsFolder();
    options.rememberAs = QStringLiteral("backup");
    const QString path = co_await scope->fileChooserProvider()->choose(options);
    if (!scope || path.isEmpty())
        co_return std::nullopt;
    BackupPreview preview;
    try {
        // The preview begins and ends its own work, so the view isn't held busy while the
        // questions are open. Only the path and options go on to the restore, which counts afresh;
        // its totals can differ from those shown if the store changes in between.
        preview = co_await runBackupPreview(scope, view, path);
    } catch (...) {
        co_return std::nullopt; // the notice has said why
    }
    if (!scope)
        co_return std::nullopt;
    // Starts as a merge that removes nothing, so the confirm answer needs no branch of its own.
    RestoreOptions restore;
    const DialogHost::Answer mode = co_await scope->dialogHost()->ask(modeQuestion(scope, path, preview));
    if (mode == DialogHost::Answer::no || !scope)
        co_return std::nullopt;
    if (mode == DialogHost::Answer::alternative) {
        restore.mode = RestoreMode::backToBackup;
        // With nothing to remove the second question is skipped and `removeNewer` stays false.
        if (preview.backToBackup.removed > 0) {
            const DialogHost::Answer newer = co_await scope->dialogHost()->ask(newerQuestion(scope, preview));
            if (newer == DialogHost::Answer::no || !scope)
                co_return std::nullopt;
            // True only for "Remove them too"; "Keep them" goes back to the backup and leaves the
            // newer rows.
            restore.removeNewer = newer == DialogHost::Answer::alternative;
        }
    }
    try {
        BackupRestore restored = co_await runBackupRestore(scope, view, path, restore);
        co_return restored;
    } catch (...) {
        // The notice has said why.
    }
    co_return std::nullopt;
}
} // namespace

// Not a coroutine itself: it moves its arguments into the inner one and hands back that task. Even
// the refusal for a missing scope therefore arrives when the task is awaited, not from this call.
QCoro::Task<BackupExport> runBackupExport(QPointer<AppScope> scope, WorkView view, QString path, Overwrite overwrite)
{
    return exportInner(std::move(scope), std::move(view), std::move(path), overwrite);
}

QCoro::Task<BackupRestore> runBackupRestore(QPointer<AppScope> scope, WorkView view, QString path,
                                            RestoreOptions options)
{
    return restoreInner(std::move(scope), std::move(view), std::move(path), options);
}

QCoro::Task<BackupPreview> runBackupPreview(QPointer<AppScope> scope, WorkView view, QString path)
{
    return previewInner(std::move(scope), std::move(view), std::move(path));
}

// Unlike runBackupExport, this reports a failed export as nullopt instead of throwing.
QCoro::Task<std::optional<BackupExport>> exportBackupThroughDialogs(QPointer<AppScope> scope, WorkView view)
{
    return exportDialogs(std::move(scope), std::move(view));
}

QCoro::Task<std::optional<BackupRestore>> restoreBackupThroughDialogs(QPointer<AppScope> scope, WorkView view)
{
    return restoreDialogs(std::move(scope), std::move(view));
}

} // namespace liftora::transfer
