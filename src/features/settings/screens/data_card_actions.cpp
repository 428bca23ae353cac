// The assistant's actions of the settings screen's data card.
#include "settings_screen_state.h"

#include "core/common/exception.h"
#include "core/providers/app_scope.h"
#include "core/security/outside_addresses.h"

namespace liftora {

namespace {
// Has to equal the first argument of the QT_TRANSLATE_NOOP calls below: the macro only marks a
// text for extraction, and the lookup in label() happens under this context.
constexpr const char *kContext = "SettingsScreen";

// Translates when the label is asked for, so it follows the language of the l10n passed in. The
// lambda keeps the bare pointer, so text must outlive the action, as a string literal does.
McpAction::Label label(const char *text)
{
    return [text](const AppLocalizations &l10n, const McpJson &) { return l10n.translate(kContext, text); };
}

// The "path" parameter: a non-empty text naming a file on this computer by its full path.
QString requiredPath(const McpJson &params, const QString &actionId)
{
    const auto it = params.find("path");
    // The order of the tests matters: get<std::string>() throws its own error on a number or an
    // array, so is_string() comes first. A text of blanks counts as empty.
    if (it == params.end() || !it->is_string() || QString::fromStdString(it->get<std::string>()).trimmed().isEmpty())
        throw Exception(QStringLiteral("%1 requires a non-empty \"path\" string parameter.").arg(actionId));
    // Surrounding blanks are dropped before the path is judged, so " /home/me/a.json " is checked
    // and returned as "/home/me/a.json".
    const QString path = QString::fromStdString(it->get<std::string>()).trimmed();
    // Checked before the file system is asked: looking up a UNC path already contacts that host.
    if (!isLocalAbsolutePath(path))
        throw Exception(QStringLiteral("%1 requires an absolute path to a file on this computer.").arg(actionId));
    return path;
}

// A coroutine, so its parameters are taken by value: they live in its frame across the co_await,
// where a reference could dangle. An exception thrown here reaches whoever awaits the task.
QCoro::Task<McpJson> runExportBackup(QPointer<SettingsScreenState> screen, McpJson params)
{
    const QString path = requiredPath(params, QStringLiteral("settings.export_backup"));
    if (!screen || !screen->scope())
        throw Exception(QStringLiteral("The settings screen is no longer shown."));
    // Taken before the wait because screen is not read after it: the screen may close meanwhile,
    // and the result is still built from what the export returned.
    QPointer<AppScope> scope(screen->scope());
    const transfer::WorkView view = screen->dataCard() ? screen->dataCard()->workView() : transfer::WorkView{};
    // The assistant never replaces a file that is not an earlier backup: nobody was asked.
    const transfer::BackupExport written =
        co_await transfer::runBackupExport(scope, view, path, transfer::Overwrite::backupsOnly);
    McpJson result = McpJson::object();
    result["path"] = toMcpJson(written.path);
    result["rows"] = written.rows;
    // One member per table name: an entry for a table "sets" with 12 rows becomes {"sets": 12}.
    McpJson tables = McpJson::object();
    for (const transfer::TableRows &table : written.tables)
        tables[table.table.toStdString()] = table.rows;
    result["tables"] = std::move(tables);
    co_return result;
}

QCoro::Task<McpJson> runRestoreBackup(QPointer<SettingsScreenState> screen, McpJson params)
{
    const QString path = requiredPath(params, QStringLiteral("settings.restore_backup"));
    // The path is checked first, so a bad path is reported even when the screen has closed.
    if (!screen || !screen->scope())
        throw Exception(QStringLiteral("The settings screen is no longer shown."));
    QPointer<AppScope> scope(screen->scope());
    const transfer::WorkView view = screen->dataCard() ? screen->dataCard()->workView() : transfer::WorkView{};
    const transfer::BackupRestore restored = co_await transfer::runBackupRestore(scope, view, path);
    McpJson result = McpJson::object();
    result["path"] = toMcpJson(restored.path);
    result["added"] = restored.added;
    result["replaced"] = restored.replaced;
    result["kept"] = restored.kept;
    McpJson tables = McpJson::object();
    // Each table gets the three counts for itself, for example {"added": 3, "replaced": 1, "kept":
    // 40}.
    for (const transfer::TableMerge &table : restored.tables)
        tables[table.table.toStdString()] = McpJson{{"added", table.added}, {"replaced", table.replaced}, {"kept", table.kept}};
    result["tables"] = std::move(tables);
    co_return result;
}
} // namespace

// The handlers hold a QPointer, so the list may outlive the screen: a call after that ends in the
// "no longer shown" exception instead of using a dangling pointer.
QList<McpAction> dataCardActions(QPointer<SettingsScreenState> screen)
{
    McpAction exportBackup;
    exportBackup.id = QStringLiteral("settings.export_backup");
    exportBackup.description = QStringLiteral(
        "Write a backup of all data to a .liftora.json file: exercises with their sets per phase, phases, tags, "
        "workouts and routines, soft-deleted rows included. Photos are not included. Requires a \"path\" string "
        "parameter with an absolute file path on this computer; an existing file there is only replaced when it is "
        "an earlier Liftora backup. Returns the written path under \"path\", the number of rows under \"rows\" and "
        "the rows per table under \"tables\".");
    exportBackup.paramsSchema["path"] = McpAction::param(
        QStringLiteral("string"), true,
        QStringLiteral("Absolute path of the backup file to write, for example /home/me/liftora-backup.liftora.json."));
    exportBackup.label = label(QT_TRANSLATE_NOOP("SettingsScreen", "Export backup"));
    // The lambda is no coroutine itself: it copies screen into the frame of runExportBackup, so
    // the running task does not depend on the lambda staying alive.
    exportBackup.handler = [screen](McpJson params) { return runExportBackup(screen, std::move(params)); };

    McpAction restoreBackup;
    restoreBackup.id = QStringLiteral("settings.restore_backup");
    restoreBackup.description = QStringLiteral(
        "Restore a Liftora backup (.liftora.json) by merging it into the data: a row that is missing here is added, "
        "a row that the backup holds with a newer \"updated_at\" replaces the one here, every other row is kept, and "
        "nothing is deleted. Restored rows are pushed at the next sync. A file that is refused changes nothing. "
        "Requires a \"path\" string parameter with the absolute path of the backup file. Returns the numbers of rows "
        "under \"added\", \"replaced\" and \"kept\", and the same per table under \"tables\".");
    restoreBackup.paramsSchema["path"] = McpAction::param(
        QStringLiteral("string"), true, QStringLiteral("Absolute path of the backup file to restore."));
    restoreBackup.label = label(QT_TRANSLATE_NOOP("SettingsScreen", "Restore backup"));
    restoreBackup.handler = [screen](McpJson params) { return runRestoreBackup(screen, std::move(params)); };

    return {exportBackup, restoreBackup};
}

} // namespace liftora
