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

QString text(AppScope *scope, const char *source)
{
    const AppLocalizations texts = scope ? scope->languageController()->localizations()
                                         : AppLocalizations::forLanguageCode(QStringLiteral("en"));
    return texts.translate(kContext, source);
}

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
    return text(scope, QT_TRANSLATE_NOOP("DataCard", "Liftora backup")) + QStringLiteral(" (*.liftora.json)");
}

// Starts the view's work, or refuses when other work runs.
void begin(const WorkView &view, const QString &what, const Progress &progress)
{
    if (view.begin && !view.begin(what))
        throw Exception(QStringLiteral("Another export or import is running; try again when it has finished."));
    if (view.follow)
        view.follow(progress);
}

void end(const WorkView &view)
{
    if (view.end)
        view.end();
}

QCoro::Task<BackupExport> exportInner(QPointer<AppScope> scope, WorkView view, QString path, Overwrite overwrite)
{
    if (!scope)
        throw Exception(QStringLiteral("The app is closing."));
    auto progress = std::make_shared<std::atomic<int>>(0);
    begin(view, text(scope, QT_TRANSLATE_NOOP("DataCard", "Writing the backup…")), progress);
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
                text(scope, QT_TRANSLATE_NOOP("DataCard", "The backup could not be written: %1")).arg(messageOf(failure)));
        std::rethrow_exception(failure);
    }
    if (scope)
        scope->noticeHost()->success(text(scope, QT_TRANSLATE_NOOP("DataCard", "Backup saved: %1 (%2 rows)"))
                                         .arg(QFileInfo(path).fileName())
                                         .arg(result.rows));
    co_return result;
}

QCoro::Task<BackupRestore> restoreInner(QPointer<AppScope> scope, WorkView view, QString path)
{
    if (!scope)
        throw Exception(QStringLiteral("The app is closing."));
    auto progress = std::make_shared<std::atomic<int>>(0);
    begin(view, text(scope, QT_TRANSLATE_NOOP("DataCard", "Restoring the backup…")), progress);
    std::exception_ptr failure;
    BackupRestore result;
    try {
        result = co_await restoreBackup(scope->databaseProvider(), path, progress);
    } catch (...) {
        failure = std::current_exception();
    }
    end(view);
    if (failure) {
        qCWarning(lcTransfer).noquote() << "backup not restored:" << messageOf(failure);
        if (scope)
            scope->noticeHost()->warning(
                text(scope, QT_TRANSLATE_NOOP("DataCard", "The backup could not be restored: %1")).arg(messageOf(failure)));
        std::rethrow_exception(failure);
    }
    if (scope)
        scope->noticeHost()->success(
            text(scope, QT_TRANSLATE_NOOP("DataCard", "Backup restored: %1 added, %2 replaced, %3 kept"))
                .arg(result.added)
                .arg(result.replaced)
                .arg(result.kept));
    co_return result;
}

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
    if (!scope || path.isEmpty())
        co_return std::nullopt;
    // A name typed without an ending gets the backup's own.
    if (!QFileInfo(path).fileName().contains(u'.'))
        path += QLatin1String(kBackupSuffix);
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

QCoro::Task<std::optional<BackupRestore>> restoreDialogs(QPointer<AppScope> scope, WorkView view)
{
    if (!scope)
        co_return std::nullopt;
    FileChooserOptions options;
    options.mode = FileChooserOptions::Mode::Open;
    options.title = text(scope, QT_TRANSLATE_NOOP("DataCard", "Restore backup"));
    options.nameFilters = {backupFilter(scope), text(scope, QT_TRANSLATE_NOOP("DataCard", "All files")) + QStringLiteral(" (*)")};
    options.folder = FileChooser::documentsFolder();
    options.rememberAs = QStringLiteral("backup");
    const QString path = co_await scope->fileChooserProvider()->choose(options);
    if (!scope || path.isEmpty())
        co_return std::nullopt;
    DialogRequest ask;
    ask.title = text(scope, QT_TRANSLATE_NOOP("DataCard", "Restore this backup?"));
    ask.message = text(scope, QT_TRANSLATE_NOOP("DataCard", "The rows of \"%1\" are merged into your data: what is "
                                                            "missing here is added, and what the backup holds in a "
                                                            "newer version is replaced. Nothing is deleted."))
                      .arg(QFileInfo(path).fileName()) +
                  QStringLiteral("\n\n") +
                  text(scope, QT_TRANSLATE_NOOP("DataCard", "Photos are not part of a backup and are not restored."));
    ask.confirmLabel = text(scope, QT_TRANSLATE_NOOP("DataCard", "Restore"));
    ask.cancelLabel = text(scope, QT_TRANSLATE_NOOP("DataCard", "Cancel"));
    const bool restore = co_await scope->dialogHost()->confirm(ask);
    if (!restore || !scope)
        co_return std::nullopt;
    try {
        BackupRestore restored = co_await runBackupRestore(scope, view, path);
        co_return restored;
    } catch (...) {
        // The notice has said why.
    }
    co_return std::nullopt;
}
} // namespace

QCoro::Task<BackupExport> runBackupExport(QPointer<AppScope> scope, WorkView view, QString path, Overwrite overwrite)
{
    return exportInner(std::move(scope), std::move(view), std::move(path), overwrite);
}

QCoro::Task<BackupRestore> runBackupRestore(QPointer<AppScope> scope, WorkView view, QString path)
{
    return restoreInner(std::move(scope), std::move(view), std::move(path));
}

QCoro::Task<std::optional<BackupExport>> exportBackupThroughDialogs(QPointer<AppScope> scope, WorkView view)
{
    return exportDialogs(std::move(scope), std::move(view));
}

QCoro::Task<std::optional<BackupRestore>> restoreBackupThroughDialogs(QPointer<AppScope> scope, WorkView view)
{
    return restoreDialogs(std::move(scope), std::move(view));
}

} // namespace liftora::transfer
