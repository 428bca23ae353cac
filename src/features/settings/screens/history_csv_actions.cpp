/*
 * Lets the assistant export the training history to a CSV file and import one, as two actions
 * whose handlers check the parameters and then start a coroutine. An export is a single transfer
 * call. An import reads the file, looks up the exercise library and then either previews or
 * writes, depending on "dry_run". The settings screen is shared state that can close during a
 * wait, so it is held in a QPointer and checked again before the scope or the store is taken from
 * it. Failures leave as exceptions; successes become JSON objects with counts.
 */
#include "history_csv_actions.h"
#include "import_library_lookup.h"

#include "core/common/exception.h"
#include "core/mcp/mcp_param_checks.h"
#include "core/navigation/screen_state.h"
#include "core/providers/app_scope.h"
#include "core/transfer/history_csv_transfer.h"

#include <QCoreApplication>

namespace liftora {

namespace {

// The lookup context of the labels; it has to equal the one in their QT_TRANSLATE_NOOP calls, or
// the translations are not found.
constexpr const char *kContext = "HistoryCsv";

// Throws when the screen or its scope is gone, so it doubles as a check that the screen still
// exists. The result is a plain pointer that does not notice the store going away, which is why
// runImport asks for it anew after waiting.
db::AppDatabase *storeOf(const QPointer<ScreenState> &screen)
{
    if (!screen || !screen->scope())
        throw Exception(QStringLiteral("The settings screen is no longer shown."));
    return screen->scope()->databaseProvider();
}

// The "path" parameter, checked first: a non-empty text.
std::pair<std::string, McpParamCheck> pathCheck(const char *actionId)
{
    // The message begins with the action's id, since both actions share this check.
    return nonBlankParam(
        "path", QStringLiteral("%1 requires a non-empty \"path\" string parameter.").arg(QLatin1String(actionId)));
}

// Expects pathCheck to have passed: at() throws on a missing key and get() on a value that is not
// text.
QString givenPath(const McpJson &params)
{
    return QString::fromStdString(params.at("path").get<std::string>());
}

// Takes its arguments by value so that they live as long as the coroutine does.
QCoro::Task<McpJson> runExport(QPointer<ScreenState> screen, McpJson params)
{
    const QString path = givenPath(params);
    // Taken before the export starts; after the wait only the summary is used, so the screen may
    // close in the meantime.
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

// Absent and null both mean false. get<bool>() throws for other types, so a flag read here needs a
// check in the handler, as "dry_run" and "skip_unreadable" have.
bool flag(const McpJson &params, const char *name)
{
    const auto it = params.find(name);
    return it != params.end() && !it->is_null() && it->get<bool>();
}

// Absent, null and values that are not text all give no value, which leaves the matching import
// option untouched.
std::optional<QString> text(const McpJson &params, const char *name)
{
    const auto it = params.find(name);
    if (it == params.end() || !it->is_string())
        return std::nullopt;
    return QString::fromStdString(it->get<std::string>());
}

// Converted to UTC, so the text ends in "Z" and does not depend on this computer's time zone:
// 18:30 at UTC+2 is written as 16:30:00Z. No date gives an empty text.
QString isoOrEmpty(const std::optional<QDateTime> &at)
{
    return at ? at->toUTC().toString(Qt::ISODate) : QString();
}

// The path shared by dry run and import goes as far as the parsed file, the options and the
// library, so a preview is worked out from the same input that an import would use. The two part
// ways at `dryRun`.
QCoro::Task<McpJson> runImport(QPointer<ScreenState> screen, McpJson params)
{
    const QString path = givenPath(params);
    const bool dryRun = flag(params, "dry_run");
    transfer::ImportOptions options;
    options.skipUnreadable = flag(params, "skip_unreadable");
    // Stored as a factor to kilograms: 1.0 for "kg", while with "lbs" a weight of 100 comes to
    // about 45.4 kg. Without the parameter the option stays unset here, and the preview can report
    // that a unit is needed.
    if (const auto weight = text(params, "weight_unit"))
        options.kilogramsPerWeightUnit = *weight == QLatin1String("lbs") ? transfer::kKilogramsPerPound : 1.0;
    // Also kept as a factor, here to metres, so the unit's name is not needed further on.
    if (const auto distance = text(params, "distance_unit"))
        options.metresPerDistanceUnit = transfer::metresPerUnit(*distance);
    // Called only for its exception: with the screen gone there is no point in reading the file.
    storeOf(screen);
    auto reading = transfer::readHistoryCsv(path);
    std::shared_ptr<const transfer::ParsedHistory> parsed = co_await std::move(reading);
    // The screen may have closed during the read, and the next line dereferences it.
    storeOf(screen);
    auto lookingUp = importLibraryLookup(screen->scope());
    options.library = co_await std::move(lookingUp);
    // Fetched after the last wait before the store is used, and then passed to either the preview
    // or the import.
    db::AppDatabase *store = storeOf(screen);
    McpJson result = McpJson::object();
    // Repeated in the result because the two outcomes use different keys; the reader can tell by
    // it which set to expect.
    result["dry_run"] = dryRun;
    if (dryRun) {
        auto previewing = transfer::previewHistoryCsv(store, parsed, options);
        const transfer::HistoryImportPreview preview = co_await std::move(previewing);
        result["workouts"] = preview.workouts;
        result["sets"] = preview.sets;
        result["exercises"] = preview.exercises;
        // Made an array explicitly: a default JSON value is null, so an empty list would otherwise
        // come out as null and not as [].
        McpJson names = McpJson::array();
        for (const QString &name : preview.newExercises)
            names.push_back(toMcpJson(name));
        result["new_exercises"] = names;
        result["workouts_already_present"] = preview.workoutsAlreadyPresent;
        result["sets_already_present"] = preview.setsAlreadyPresent;
        // One object per unreadable line, for example {"line": 7, "reason": "…"}, so that the user
        // can find it in the file.
        McpJson lines = McpJson::array();
        for (const transfer::LineProblem &problem : preview.problems) {
            McpJson line = McpJson::object();
            line["line"] = problem.line;
            line["reason"] = toMcpJson(problem.reason);
            lines.push_back(line);
        }
        result["unreadable_lines"] = lines;
        result["format"] = toMcpJson(preview.format);
        // An empty text when the preview has no first workout; the key is there in either case.
        result["first_workout"] = toMcpJson(isoOrEmpty(preview.firstWorkout));
        result["last_workout"] = toMcpJson(isoOrEmpty(preview.lastWorkout));
        result["weight_unit_needed"] = preview.weightUnitMissing;
        result["distance_unit_needed"] = preview.distanceUnitMissing;
        result["exercises_matched"] = preview.exercisesMatched;
        // More detailed than "new_exercises", which holds names only: each entry also tells the
        // type and intensity unit the exercise would get.
        McpJson created = McpJson::array();
        for (const transfer::NewExercise &made : preview.created) {
            McpJson one = McpJson::object();
            one["name"] = toMcpJson(made.name);
            one["type"] = toMcpJson(made.type);
            one["intensity_unit"] = toMcpJson(made.intensityUnit);
            // Both keys are left out for an exercise without a library id, so a reader has to test
            // for them. "file_name" then gives the imported name beside the one under "name".
            if (made.libraryId) {
                one["library_id"] = toMcpJson(*made.libraryId);
                one["file_name"] = toMcpJson(made.importedName);
            }
            created.push_back(one);
        }
        result["exercises_to_create"] = created;
        // Grouped apart from the other counts because these parts of the file are not carried over
        // by an import.
        McpJson notKept = McpJson::object();
        notKept["rest_rows"] = preview.restRowsSkipped;
        notKept["superset_groups"] = preview.supersetGroups;
        notKept["sets_in_supersets"] = preview.setsInSupersets;
        notKept["categories"] = preview.categories;
        result["not_kept"] = notKept;
        // Comes after the result is filled from `preview`; the parsed history is not read again on
        // this path.
        transfer::releaseOnPool(parsed);
        // Leaves before the import below, which is what keeps a dry run from writing.
        co_return result;
    }
    // The import takes a control object; this one is made on the spot and not kept, so nothing
    // here follows or stops the import through it.
    auto importing = transfer::importHistoryCsv(store, parsed, std::make_shared<transfer::ImportControl>(), options);
    const transfer::HistoryImportResult done = co_await std::move(importing);
    transfer::releaseOnPool(parsed);
    // These keys say what was done ("workouts_added"), unlike the dry run's "workouts", which
    // counts what the preview found.
    result["workouts_added"] = done.workoutsAdded;
    result["sets_added"] = done.setsAdded;
    result["exercises_created"] = done.exercisesCreated;
    result["workouts_skipped"] = done.workoutsSkipped;
    co_return result;
}

// Keeps the bare pointer, so it must be given a string literal or other text that lasts as long as
// the action. The translation is made on each call.
McpAction::Label label(const char *text)
{
    return [text](const AppLocalizations &l10n, const McpJson &) { return l10n.translate(kContext, text); };
}

} // namespace

// Builds both actions around the same QPointer. They may be kept longer than the screen: storeOf
// then turns a call into an error message.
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
    // Has to be set before withParamChecks below is handed the schema.
    exportAction.paramsSchema["path"] = McpAction::param(
        QStringLiteral("string"), true,
        QStringLiteral("Full path of the CSV file to write, for example /home/me/liftora-history.csv."));
    exportAction.label = label(QT_TRANSLATE_NOOP("HistoryCsv", "Export history as CSV"));
    exportAction.handler = withParamChecks(exportAction.paramsSchema, {pathCheck("settings.export_history_csv")},
                                           [screen](McpJson params) { return runExport(screen, std::move(params)); });

    McpAction importAction;
    importAction.id = QStringLiteral("settings.import_history_csv");
    // This text is how the assistant learns the parameters and result keys, so a key renamed in
    // runImport has to be renamed here too.
    importAction.description = QStringLiteral(
        "Import a training history from a CSV file: an export of Strong (both layouts), Hevy or FitNotes, or "
        "Liftora's own history CSV, recognised by its header row (comma or semicolon, UTF-8 or UTF-16 with a BOM). "
        "Set kinds (warm-up, drop, failure), RPE and durations are kept; rest timer rows are passed over. Exercise "
        "names are matched to the catalogue without regard to case; missing exercises are created with a type from "
        "all their lines. Workouts the app already holds (same start minute, exercises, order and values, from any "
        "of these trackers) are skipped, so importing a file twice adds nothing. Strong's current export names no "
        "units: then \"weight_unit\" (\"kg\" or \"lbs\") and \"distance_unit\" (\"km\", \"mi\" or \"m\") are "
        "required to import (a dry run reports \"weight_unit_needed\" and \"distance_unit_needed\"). A file with "
        "unreadable lines is refused with their line numbers unless \"skip_unreadable\" is true. Requires a "
        "\"path\" string parameter; with \"dry_run\" true nothing is written and the preview is returned "
        "(\"format\": strong, strong_legacy, hevy, fitnotes or liftora; \"workouts\", \"sets\", \"first_workout\", "
        "\"last_workout\", \"exercises\", \"exercises_matched\", \"new_exercises\", \"exercises_to_create\" with "
        "each one's type, \"workouts_already_present\", \"sets_already_present\", \"not_kept\" (rest rows, "
        "superset groups, categories) and \"unreadable_lines\"). Otherwise returns \"workouts_added\", "
        "\"sets_added\", \"exercises_created\" and \"workouts_skipped\".");
    importAction.paramsSchema["path"] =
        McpAction::param(QStringLiteral("string"), true, QStringLiteral("Full path of the CSV file to read."));
    importAction.paramsSchema["dry_run"] =
        McpAction::param(QStringLiteral("bool"), false,
                         QStringLiteral("true: only report what the import would do, without writing anything."));
    // runImport tests for "lbs" alone and takes other text as kilograms, so a further unit needs a
    // branch there besides its entry in this list.
    importAction.paramsSchema["weight_unit"] =
        McpAction::param(QStringLiteral("string"), false,
                         QStringLiteral("The unit of the weights when the file names none (Strong's current export)."),
                         {QStringLiteral("kg"), QStringLiteral("lbs")});
    importAction.paramsSchema["distance_unit"] = McpAction::param(
        QStringLiteral("string"), false,
        QStringLiteral("The unit of the distances when the file names none (Strong's current export)."),
        {QStringLiteral("km"), QStringLiteral("mi"), QStringLiteral("m")});
    importAction.paramsSchema["skip_unreadable"] = McpAction::param(
        QStringLiteral("bool"), false,
        QStringLiteral("true: import the readable workouts and leave out the lines that cannot be read."));
    importAction.label = label(QT_TRANSLATE_NOOP("HistoryCsv", "Import history from CSV"));
    // The path check stands first. The two unit checks carry a pair of messages each, one of which
    // has a %1 placeholder for a value. The final lambda hands its captured pointer on as an
    // argument, so the coroutine does not depend on the lambda.
    importAction.handler = withParamChecks(
        importAction.paramsSchema,
        {pathCheck("settings.import_history_csv"),
         optionalParam("dry_run", QStringLiteral("settings.import_history_csv: \"dry_run\" must be true or false.")),
         {"weight_unit",
          McpParamCheck{{},
                        QStringLiteral("Invalid weight_unit \"%1\". Must be \"kg\" or \"lbs\"."),
                        QStringLiteral("settings.import_history_csv: \"weight_unit\" must be \"kg\" or \"lbs\"."),
                        false}},
         {"distance_unit",
          McpParamCheck{{},
                        QStringLiteral("Invalid distance_unit \"%1\". Must be \"km\", \"mi\" or \"m\"."),
                        QStringLiteral("settings.import_history_csv: \"distance_unit\" must be \"km\", \"mi\" or "
                                       "\"m\"."),
                        false}},
         optionalParam("skip_unreadable",
                       QStringLiteral("settings.import_history_csv: \"skip_unreadable\" must be true or false."))},
        [screen](McpJson params) { return runImport(screen, std::move(params)); });

    return {exportAction, importAction};
}

} // namespace liftora
