#include "history_csv_actions.h"

#include "core/common/exception.h"
#include "core/mcp/mcp_param_checks.h"
#include "core/navigation/screen_state.h"
#include "core/providers/app_scope.h"
#include "core/transfer/history_csv_transfer.h"

#include <QCoreApplication>

namespace liftora {

namespace {

constexpr const char *kContext = "HistoryCsv";

db::AppDatabase *storeOf(const QPointer<ScreenState> &screen)
{
    if (!screen || !screen->scope())
        throw Exception(QStringLiteral("The settings screen is no longer shown."));
    return screen->scope()->databaseProvider();
}

// The "path" parameter, checked first: a non-empty text.
std::pair<std::string, McpParamCheck> pathCheck(const char *actionId)
{
    return nonBlankParam("path", QStringLiteral("%1 requires a non-empty \"path\" string parameter.")
                                     .arg(QLatin1String(actionId)));
}

QString givenPath(const McpJson &params) { return QString::fromStdString(params.at("path").get<std::string>()); }

QCoro::Task<McpJson> runExport(QPointer<ScreenState> screen, McpJson params)
{
    const QString path = givenPath(params);
    db::AppDatabase *store = storeOf(screen);
    // The assistant never replaces a file that is not an earlier export.
    auto exporting = transfer::exportHistoryCsv(store, path, transfer::ExistingFile::keepUnlessEarlierExport);
    const transfer::HistoryExportSummary summary = co_await std::move(exporting);
    McpJson result = McpJson::object();
    result["path"] = toMcpJson(summary.path);
    result["workouts"] = summary.workouts;
    result["sets"] = summary.sets;
    co_return result;
}

QCoro::Task<McpJson> runImport(QPointer<ScreenState> screen, McpJson params)
{
    const QString path = givenPath(params);
    bool dryRun = false;
    if (const auto it = params.find("dry_run"); it != params.end() && !it->is_null())
        dryRun = it->get<bool>();
    storeOf(screen);
    auto reading = transfer::readHistoryCsv(path);
    std::shared_ptr<const transfer::ParsedHistory> parsed = co_await std::move(reading);
    db::AppDatabase *store = storeOf(screen);
    McpJson result = McpJson::object();
    result["dry_run"] = dryRun;
    if (dryRun) {
        auto previewing = transfer::previewHistoryCsv(store, parsed);
        const transfer::HistoryImportPreview preview = co_await std::move(previewing);
        result["workouts"] = preview.workouts;
        result["sets"] = preview.sets;
        result["exercises"] = preview.exercises;
        McpJson names = McpJson::array();
        for (const QString &name : preview.newExercises)
            names.push_back(toMcpJson(name));
        result["new_exercises"] = names;
        result["workouts_already_present"] = preview.workoutsAlreadyPresent;
        result["sets_already_present"] = preview.setsAlreadyPresent;
        McpJson lines = McpJson::array();
        for (const transfer::LineProblem &problem : preview.problems) {
            McpJson line = McpJson::object();
            line["line"] = problem.line;
            line["reason"] = toMcpJson(problem.reason);
            lines.push_back(line);
        }
        result["unreadable_lines"] = lines;
        transfer::releaseOnPool(parsed);
        co_return result;
    }
    auto importing = transfer::importHistoryCsv(store, parsed, std::make_shared<transfer::ImportControl>());
    const transfer::HistoryImportResult done = co_await std::move(importing);
    transfer::releaseOnPool(parsed);
    result["workouts_added"] = done.workoutsAdded;
    result["sets_added"] = done.setsAdded;
    result["exercises_created"] = done.exercisesCreated;
    result["workouts_skipped"] = done.workoutsSkipped;
    co_return result;
}

McpAction::Label label(const char *text)
{
    return [text](const AppLocalizations &l10n, const McpJson &) { return l10n.translate(kContext, text); };
}

} // namespace

QList<McpAction> historyCsvActions(QPointer<ScreenState> screen)
{
    McpAction exportAction;
    exportAction.id = QStringLiteral("settings.export_history_csv");
    exportAction.description = QStringLiteral(
        "Export the training history (every completed set of the finished workouts, one line per set) as a CSV "
        "file in the layout common trackers read: Date, Workout Name, Duration, Exercise Name, Set Order, Weight, "
        "Weight Unit, Reps, Distance, Distance Unit, Seconds, Notes, Workout Notes. Requires a \"path\" string "
        "parameter: the full path of the file to write. An existing file is only replaced when it is an earlier "
        "Liftora history export. Returns \"path\", \"workouts\" and \"sets\".");
    exportAction.paramsSchema["path"] = McpAction::param(
        QStringLiteral("string"), true,
        QStringLiteral("Full path of the CSV file to write, for example /home/me/liftora-history.csv."));
    exportAction.label = label(QT_TRANSLATE_NOOP("HistoryCsv", "Export history as CSV"));
    exportAction.handler = withParamChecks(
        exportAction.paramsSchema,
        {pathCheck("settings.export_history_csv")},
        [screen](McpJson params) { return runExport(screen, std::move(params)); });

    McpAction importAction;
    importAction.id = QStringLiteral("settings.import_history_csv");
    importAction.description = QStringLiteral(
        "Import a training history from a CSV file, as other trackers export it. Columns are found by their header "
        "name: \"Date\" and \"Exercise Name\" are required; Workout Name, Duration, Set Order, Weight, Weight Unit "
        "(kg or lbs), Reps, Distance, Distance Unit (m, km, mi, ft, yd), Seconds, Notes and Workout Notes are read "
        "when present. Exercise names are matched to the catalogue without regard to case; missing exercises are "
        "created. Workouts the app already holds (same date, name and sets) are skipped, so importing a file twice "
        "adds nothing. A file with unreadable lines is refused with their line numbers. Requires a \"path\" string "
        "parameter; with \"dry_run\" true nothing is written and the preview is returned (\"workouts\", \"sets\", "
        "\"exercises\", \"new_exercises\", \"workouts_already_present\", \"sets_already_present\", "
        "\"unreadable_lines\"). Otherwise returns \"workouts_added\", \"sets_added\", \"exercises_created\" and "
        "\"workouts_skipped\".");
    importAction.paramsSchema["path"] = McpAction::param(QStringLiteral("string"), true,
                                                         QStringLiteral("Full path of the CSV file to read."));
    importAction.paramsSchema["dry_run"] =
        McpAction::param(QStringLiteral("bool"), false,
                         QStringLiteral("true: only report what the import would do, without writing anything."));
    importAction.label = label(QT_TRANSLATE_NOOP("HistoryCsv", "Import history from CSV"));
    importAction.handler = withParamChecks(
        importAction.paramsSchema,
        {pathCheck("settings.import_history_csv"),
         optionalParam("dry_run", QStringLiteral("settings.import_history_csv: \"dry_run\" must be true or false."))},
        [screen](McpJson params) { return runImport(screen, std::move(params)); });

    return {exportAction, importAction};
}

} // namespace liftora
