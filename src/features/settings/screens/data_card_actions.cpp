// The assistant's actions of the settings screen's data card.
#include "settings_screen_state.h"

#include "core/common/exception.h"
#include "core/mcp/mcp_param_checks.h"
#include "core/providers/app_scope.h"
#include "core/security/outside_addresses.h"

namespace liftora {

namespace {
// Has to match the context in the QT_TRANSLATE_NOOP calls below: the texts are collected for
// translation under that name and looked up under this one.
constexpr const char *kContext = "SettingsScreen";

// Translates when the label is asked for, so it follows the language of the AppLocalizations it is
// given. Only the pointer is captured, so `text` must outlive the action; the callers pass string
// literals.
McpAction::Label label(const char *text)
{
    return [text](const AppLocalizations &l10n, const McpJson &) { return l10n.translate(kContext, text); };
}

// The "path" parameter's first check: a non-empty text.
std::pair<std::string, McpParamCheck> pathCheck(const QString &actionId)
{
    // The id is put into the message so that the error names the action that was called.
    return nonBlankParam("path", QStringLiteral("%1 requires a non-empty \"path\" string parameter.").arg(actionId));
}

// The "path" parameter, non-empty text by then, naming a file on this computer by its full path.
QString requiredPath(const McpJson &params, const QString &actionId)
{
    // at() throws when the key is missing, so this relies on pathCheck having run. Trimming comes
    // before the check below, so the text that is checked is the text that is returned: "
    // /home/me/a " becomes "/home/me/a".
    const QString path = QString::fromStdString(params.at("path").get<std::string>()).trimmed();
    // Checked before the file system is asked: looking up a UNC path already contacts that host.
    if (!isLocalAbsolutePath(path))
        throw Exception(QStringLiteral("%1 requires an absolute path to a file on this computer.").arg(actionId));
    return path;
}

// Both arguments are taken by value because a coroutine outlives the call that started it. Errors
// thrown here reach whoever awaits the task.
QCoro::Task<McpJson> runExportBackup(QPointer<SettingsScreenState> screen, McpJson params)
{
    // The path is judged before the screen, so a bad path is reported as such even when the screen
    // has closed.
    const QString path = requiredPath(params, QStringLiteral("settings.export_backup"));
    if (!screen || !screen->scope())
        throw Exception(QStringLiteral("The settings screen is no longer shown."));
    // Held separately from the screen, so the export does not need the screen once it is under
    // way.
    QPointer<AppScope> scope(screen->scope());
    // With a data card the work shows on that card; without one it runs with a default WorkView.
    const transfer::WorkView view = screen->dataCard() ? screen->dataCard()->workView() : transfer::WorkView{};
    // The assistant never replaces a file that is not an earlier backup: nobody was asked.
    const transfer::BackupExport written =
        co_await transfer::runBackupExport(scope, view, path, transfer::Overwrite::backupsOnly);
    // From here on only `written` is read, since screen and scope may have gone during the wait.
    McpJson result = McpJson::object();
    result["path"] = toMcpJson(written.path);
    result["rows"] = written.rows;
    // Keyed by table name, with the number of rows as the value, for example {"tags": 4}.
    McpJson tables = McpJson::object();
    for (const transfer::TableRows &table : written.tables)
        tables[table.table.toStdString()] = table.rows;
    result["tables"] = std::move(tables);
    co_return result;
}

// An optional flag parameter; absent is false.
bool flag(const McpJson &params, const char *name, const QString &actionId)
{
    const auto it = params.find(name);
    if (it == params.end() || it->is_null())
        return false;
    // Nothing is converted: the text "true" or the number 1 is refused, while null counts as
    // absent.
    if (!it->is_boolean())
        throw Exception(QStringLiteral("%1: \"%2\" must be true or false.").arg(actionId, QLatin1String(name)));
    return it->get<bool>();
}

// Shared by the preview, which nests one such object per mode, and the restore, which returns it
// as the result itself. The totals stand at the top and the same four counts are repeated per
// table under "tables".
McpJson countsJson(const transfer::BackupRestore &counts)
{
    McpJson result = McpJson::object();
    result["added"] = counts.added;
    result["replaced"] = counts.replaced;
    result["kept"] = counts.kept;
    result["removed"] = counts.removed;
    McpJson tables = McpJson::object();
    for (const transfer::TableMerge &table : counts.tables)
        tables[table.table.toStdString()] = McpJson{
            {"added", table.added}, {"replaced", table.replaced}, {"kept", table.kept}, {"removed", table.removed}};
    result["tables"] = std::move(tables);
    return result;
}

// Checks every parameter before it looks at the screen or opens the backup, so a wrong combination
// fails before any work starts. Then it either counts (preview) or restores.
QCoro::Task<McpJson> runRestoreBackup(QPointer<SettingsScreenState> screen, McpJson params)
{
    const QString actionId = QStringLiteral("settings.restore_backup");
    const QString path = requiredPath(params, actionId);
    // "merge" assigns nothing below, so both it and an absent mode depend on the mode
    // RestoreOptions starts with.
    transfer::RestoreOptions options;
    if (const auto mode = params.find("mode"); mode != params.end() && !mode->is_null()) {
        // A value that is not text equals neither string and so ends in the exception as well.
        if (*mode == "back_to_backup")
            options.mode = transfer::RestoreMode::backToBackup;
        else if (*mode != "merge")
            throw Exception(QStringLiteral("%1: \"mode\" must be \"merge\" or \"back_to_backup\".").arg(actionId));
    }
    options.removeNewer = flag(params, "remove_newer", actionId);
    // Since this flag deletes rows, the combination is refused instead of the flag being dropped
    // quietly: {"mode": "merge", "remove_newer": true} throws. The preview flag is read
    // afterwards, so a preview is refused in the same way.
    if (options.removeNewer && options.mode != transfer::RestoreMode::backToBackup)
        throw Exception(QStringLiteral("%1: \"remove_newer\" needs \"mode\" \"back_to_backup\".").arg(actionId));
    const bool preview = flag(params, "preview", actionId);
    if (!screen || !screen->scope())
        throw Exception(QStringLiteral("The settings screen is no longer shown."));
    QPointer<AppScope> scope(screen->scope());
    const transfer::WorkView view = screen->dataCard() ? screen->dataCard()->workView() : transfer::WorkView{};
    // The options are not passed on: a preview counts both modes, whichever mode was given. It
    // must return here, before the restore below changes the data.
    if (preview) {
        const transfer::BackupPreview counted = co_await transfer::runBackupPreview(scope, view, path);
        McpJson result = McpJson::object();
        result["path"] = toMcpJson(counted.path);
        result["merge"] = countsJson(counted.merge);
        result["back_to_backup"] = countsJson(counted.backToBackup);
        co_return result;
    }
    const transfer::BackupRestore restored = co_await transfer::runBackupRestore(scope, view, path, options);
    // The counts are the result object itself and "path" is added to it, unlike the preview, where
    // they sit under "merge" and "back_to_backup".
    McpJson result = countsJson(restored);
    result["path"] = toMcpJson(restored.path);
    co_return result;
}
} // namespace

// The handlers keep a QPointer to the screen, so an action may outlive it; a call then fails with
// a message instead of reaching a deleted object.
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
    // Filled in before the handler is made, because withParamChecks is handed this schema.
    exportBackup.paramsSchema["path"] = McpAction::param(
        QStringLiteral("string"), true,
        QStringLiteral("Absolute path of the backup file to write, for example /home/me/liftora-backup.liftora.json."));
    exportBackup.label = label(QT_TRANSLATE_NOOP("SettingsScreen", "Export backup"));
    // The lambda is no coroutine itself: it passes its captured pointer as an argument, so the
    // running task does not depend on the lambda still existing.
    exportBackup.handler =
        withParamChecks(exportBackup.paramsSchema, {pathCheck(QStringLiteral("settings.export_backup"))},
                        [screen](McpJson params) { return runExportBackup(screen, std::move(params)); });

    McpAction restoreBackup;
    restoreBackup.id = QStringLiteral("settings.restore_backup");
    // The parameter names, the default mode and the result keys told here have to stay in step
    // with runRestoreBackup and countsJson, as the assistant knows the action by this text.
    restoreBackup.description = QStringLiteral(
        "Restore a Liftora backup (.liftora.json). With \"mode\" \"merge\" (the default) it is merged into the "
        "data: a row that is missing here is added, a row that the backup holds with a newer \"updated_at\" replaces "
        "the one here, every other row is kept, and nothing is deleted. With \"mode\" \"back_to_backup\" every row "
        "of the backup that differs here replaces it, so rows deleted since the backup come back; rows added since "
        "the backup stay unless \"remove_newer\" is true, which deletes them as the app deletes rows (the running "
        "workout always stays). Restored rows are pushed at the next sync. A file that is refused changes nothing. "
        "With \"preview\" true nothing is changed and the counts of both modes are returned under \"merge\" and "
        "\"back_to_backup\" (there \"removed\" counts what remove_newer would delete); ask the user which mode to "
        "use before restoring. Requires a \"path\" string parameter with the absolute path of the backup file. "
        "Returns the numbers of rows under \"added\", \"replaced\", \"kept\" and \"removed\", and the same per "
        "table under \"tables\".");
    restoreBackup.paramsSchema["path"] = McpAction::param(
        QStringLiteral("string"), true, QStringLiteral("Absolute path of the backup file to restore."));
    // The allowed values are the strings that runRestoreBackup compares with; a new mode needs a
    // branch there too.
    restoreBackup.paramsSchema["mode"] =
        McpAction::param(QStringLiteral("string"), false, QStringLiteral("How rows that are here already are treated."),
                         {QStringLiteral("merge"), QStringLiteral("back_to_backup")});
    // Only "path" gets a check of its own below; the two flags are tested for a boolean by flag()
    // when the action runs.
    restoreBackup.paramsSchema["remove_newer"] = McpAction::param(
        QStringLiteral("bool"), false,
        QStringLiteral("With back_to_backup: also delete the rows added after the backup was written."));
    restoreBackup.paramsSchema["preview"] = McpAction::param(
        QStringLiteral("bool"), false, QStringLiteral("Only count what each mode would do; nothing is changed."));
    restoreBackup.label = label(QT_TRANSLATE_NOOP("SettingsScreen", "Restore backup"));
    restoreBackup.handler =
        withParamChecks(restoreBackup.paramsSchema, {pathCheck(QStringLiteral("settings.restore_backup"))},
                        [screen](McpJson params) { return runRestoreBackup(screen, std::move(params)); });

    return {exportBackup, restoreBackup};
}

} // namespace liftora
