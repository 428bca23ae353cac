// The routine editor's assistant actions: the same state fields and store calls as the gestures.
#include "routine_editor_state.h"

#include "core/common/exception.h"
#include "core/database/database.h"
#include "core/l10n/app_localizations.h"
#include "core/mcp/mcp_param_checks.h"
#include "core/providers/app_scope.h"
#include "catalogue/name_lookup.h"

namespace liftora {

namespace {

// Translation lookup goes by context plus source text, so this must stay equal to the context
// given in each QT_TRANSLATE_NOOP below; otherwise the labels fall back to the English source.
constexpr const char *kContext = "RoutineEditor";

// Builds a label that is translated when it is asked for, not when the action is built, so it
// follows the localizations passed in. The closure keeps the bare pointer, not a copy of the text:
// pass string literals, which live as long as the program.
McpAction::Label label(const char *text)
{
    return [text](const AppLocalizations &l10n, const McpJson &) { return l10n.translate(kContext, text); };
}

// Gate to the editor for the handlers. The page can go away during a co_await, so they call this
// anew after each suspension instead of keeping the reference across it.
RoutineEditorState &shown(const QPointer<RoutineEditorState> &editor)
{
    // The pointer turns null when the editor is destroyed. The scope is tested too because the
    // handlers reach the database through it.
    if (!editor || !editor->scope())
        throw Exception(QStringLiteral("The routine editor is no longer shown."));
    return *editor;
}

// A text parameter the checks have found non-empty after trimming; the trimmed text.
QString trimmedText(const McpJson &params, const char *key)
{
    // Reads the key without a test of its own; the nonBlankParam check on the action has to run
    // first.
    return QString::fromStdString(params.at(key).get<std::string>()).trimmed();
}

// The routine's exercise named `name` (as shown, case-insensitive); its position.
int shownIndexOf(const RoutineEditorState &editor, const QString &name)
{
    // The wanted name is trimmed and lowercased, the row names are only lowercased: " bench press
    // " finds "Bench Press".
    const QString wanted = name.trimmed().toLower();
    const auto &rows = editor.shown();
    for (qsizetype i = 0; i < rows.size(); ++i)
        if (rows[i].exercise.name.toLower() == wanted)
            return int(i);
    // Reached only without a match. The message lists what the routine does hold, so the caller
    // can retry with a name that exists.
    QStringList names;
    for (const db::RoutineExercise &e : rows)
        names << e.exercise.name;
    throw Exception(QStringLiteral("No exercise named \"%1\" in this routine. Available: %2.")
                        .arg(name, names.isEmpty() ? QStringLiteral("none") : names.join(QStringLiteral(", "))));
}

McpJson nullable(const std::optional<qint64> &value)
{
    // An unset value becomes an explicit null, so the key still appears in the result and reads as
    // "no target".
    return value ? McpJson(*value) : McpJson(nullptr);
}

// An optional int target: absent keeps `stored`, null clears it, a number is taken whole.
std::optional<qint64> targetParam(const McpJson &params, const char *key, const std::optional<qint64> &stored)
{
    // With a stored value of 3, a missing key gives 3, null gives no value, and 4 gives 4. Absent
    // and null must stay apart, or a call that changes one target would clear the others.
    const auto it = params.find(key);
    if (it == params.end())
        return stored;
    if (it->is_null())
        return std::nullopt;
    if (!it->is_number())
        throw Exception(QStringLiteral("routine_form.set_targets takes \"%1\" as an int (null clears it).")
                            .arg(QLatin1String(key)));
    // Read as a double and cut toward zero, so 5.0 and 5.9 both give 5.
    return qint64(it->get<double>());
}

// Changes the editor's name field and answers with the trimmed text; the store is not called here.
// Like the other handlers it takes its arguments by value, because a coroutine's frame has to own
// what it uses after the caller has returned.
QCoro::Task<McpJson> setName(QPointer<RoutineEditorState> editor, McpJson params)
{
    const QString name = trimmedText(params, "name");
    shown(editor).setName(name);
    McpJson result = McpJson::object();
    result["name"] = toMcpJson(name);
    co_return result;
}

// Unlike the name, the text is kept as passed, without trimming, and an empty string is a valid
// value that clears the description.
QCoro::Task<McpJson> setDescription(QPointer<RoutineEditorState> editor, McpJson params)
{
    const QString text = QString::fromStdString(params.at("description").get<std::string>());
    shown(editor).setDescription(text);
    McpJson result = McpJson::object();
    result["description"] = toMcpJson(text);
    co_return result;
}

// Looks the name up in the whole catalogue and appends the match by its id. A refusal by the store
// leaves through the exception to the caller, while the same append started from the page ends in
// a notice.
QCoro::Task<McpJson> addExercise(QPointer<RoutineEditorState> editor, McpJson params)
{
    const QString name = trimmedText(params, "exercise_name");
    // Before the first delivery the shown list is empty, and the position reported below would be
    // wrong.
    co_await shown(editor).untilLoaded();
    const QList<db::Exercise> catalogue = co_await shown(editor).scope()->databaseProvider()->getAllExercises();
    const auto found = findByName(catalogue, name);
    if (!found)
        throw Exception(QStringLiteral("No exercise named \"%1\". Available: %2.")
                            .arg(name, catalogue.isEmpty() ? QStringLiteral("none") : availableNames(catalogue, name)));
    // Counted before the append, since the database watch may put the new row into the list before
    // or after the await returns. With 3 rows the new one is reported at position 4 either way.
    const qsizetype before = shown(editor).shown().size();
    QCoro::Task<db::WorkoutPlanExercise> adding = shown(editor).appendExercise(found->id);
    const db::WorkoutPlanExercise row = co_await std::move(adding);
    Q_UNUSED(row)
    McpJson result = McpJson::object();
    result["exercise_id"] = toMcpJson(found->id);
    result["exercise_name"] = toMcpJson(found->name);
    result["position"] = before + 1;
    co_return result;
}

// Calls the store directly and awaits it, so a failed removal reaches the caller; the editor's own
// removeExercise(int) starts the write and merely logs a failure. The row leaves the shown list
// when the watch delivers.
QCoro::Task<McpJson> removeExercise(QPointer<RoutineEditorState> editor, McpJson params)
{
    const QString name = trimmedText(params, "exercise_name");
    co_await shown(editor).untilLoaded();
    const int index = shownIndexOf(shown(editor), name);
    // A copy, not a reference: the list can be replaced while the removal is awaited, and the name
    // is still needed for the result.
    const db::RoutineExercise entry = shown(editor).shown().at(index);
    co_await shown(editor).scope()->databaseProvider()->removeRoutineExercise(entry.row.id);
    McpJson result = McpJson::object();
    result["exercise_name"] = toMcpJson(entry.exercise.name);
    result["position"] = index + 1;
    co_return result;
}

// Translates the 1-based position of the action into the 0-based index of the editor. The move
// shows at once and its write runs on in the background, so the result describes the shown order.
QCoro::Task<McpJson> moveExercise(QPointer<RoutineEditorState> editor, McpJson params)
{
    const QString name = trimmedText(params, "exercise_name");
    const qint64 position = qint64(params.at("to_position").get<double>());
    co_await shown(editor).untilLoaded();
    const int from = shownIndexOf(shown(editor), name);
    const qsizetype count = shown(editor).shown().size();
    // Checked on the 64-bit value before it is narrowed to int below. With 4 rows, 1 to 4 pass and
    // become index 0 to 3; 0 and 5 are refused with the range in the message.
    if (position < 1 || position > count)
        throw Exception(QStringLiteral("to_position %1 out of range (1–%2).").arg(position).arg(count));
    // Copied before the move, because afterwards the index `from` can belong to another exercise.
    const QString exerciseName = shown(editor).shown().at(from).exercise.name;
    shown(editor).moveExercise(from, int(position - 1));
    McpJson result = McpJson::object();
    result["exercise_name"] = toMcpJson(exerciseName);
    result["from"] = from + 1;
    result["to"] = position;
    co_return result;
}

// Merges the passed targets with the stored ones and writes all three together, as the store call
// takes the full set.
QCoro::Task<McpJson> setTargets(QPointer<RoutineEditorState> editor, McpJson params)
{
    const QString name = trimmedText(params, "exercise_name");
    co_await shown(editor).untilLoaded();
    const int index = shownIndexOf(shown(editor), name);
    // Copied so that the fallback values and the row id stay the same across the write below.
    const db::RoutineExercise entry = shown(editor).shown().at(index);
    db::RoutineTargets targets;
    // With 3 sets, 10 reps and 90 seconds stored, a call with just "reps": 12 writes 3, 12 and 90.
    targets.sets = targetParam(params, "sets", entry.row.targetSets);
    targets.reps = targetParam(params, "reps", entry.row.targetReps);
    targets.restSeconds = targetParam(params, "rest_seconds", entry.row.restSeconds);
    QCoro::Task<void> writing = shown(editor).writeTargets(entry.row.id, targets);
    co_await std::move(writing);
    // Reports the merged targets, including those the call did not change.
    McpJson result = McpJson::object();
    result["exercise_name"] = toMcpJson(entry.exercise.name);
    result["sets"] = nullable(targets.sets);
    result["reps"] = nullable(targets.reps);
    result["rest_seconds"] = nullable(targets.restSeconds);
    co_return result;
}

// Runs the same save as leaving the page. A refused name or a routine deleted elsewhere throws out
// of the await, so the close below is not reached from here and the caller learns the reason.
QCoro::Task<McpJson> save(QPointer<RoutineEditorState> editor, McpJson)
{
    co_await shown(editor).untilLoaded();
    QCoro::Task<void> saving = shown(editor).saveOnExit();
    co_await std::move(saving);
    // A plain test instead of shown(): once the save is through, a page that has already gone is
    // no error.
    if (editor)
        editor->close();
    co_return McpJson();
}

// Closes without touching the draft. If the editor is already gone there is nothing left to
// discard, so this ends quietly. Removing an untouched new routine is left to the editor's
// destructor.
QCoro::Task<McpJson> discard(QPointer<RoutineEditorState> editor, McpJson)
{
    if (editor)
        editor->close();
    co_return McpJson();
}

} // namespace

// Builds the page's actions; the editor registers them when it starts. Each pairs a schema and
// description for the caller with a handler that runs one of the coroutines above.
QList<McpAction> buildRoutineFormActions(RoutineEditorState *editor)
{
    // Each handler captures this guarded pointer, so one called after the page is gone finds null
    // instead of a dangling address.
    QPointer<RoutineEditorState> self(editor);
    // Shared by remove, move and set_targets, which look in the routine. add_exercise has its own
    // text because it looks in the catalogue.
    const McpJson exerciseName =
        McpAction::param(QStringLiteral("string"), true,
                         QStringLiteral("Name of an exercise of this routine. Matched case-insensitively."));

    McpAction name;
    name.id = QStringLiteral("routine_form.set_name");
    name.description = QStringLiteral("Set the routine's name. Requires a \"name\" string (1–100 chars). Written by "
                                      "routine_form.save or when the user leaves with the back button.");
    name.paramsSchema["name"] =
        McpAction::param(QStringLiteral("string"), true, QStringLiteral("New routine name (1–100 characters)."));
    // The macro only marks the literal for extraction and yields it unchanged; label() does the
    // translating.
    name.label = label(QT_TRANSLATE_NOOP("RoutineEditor", "Set routine name"));
    name.handler =
        withParamChecks(name.paramsSchema,
                        {nonBlankParam("name", QStringLiteral("routine_form.set_name requires a non-empty \"name\"."))},
                        [self](McpJson params) { return setName(self, std::move(params)); });

    McpAction description;
    description.id = QStringLiteral("routine_form.set_description");
    description.description = QStringLiteral("Set the routine's description. Pass an empty string to clear.");
    description.paramsSchema["description"] =
        McpAction::param(QStringLiteral("string"), true, QStringLiteral("New description text. Pass \"\" to clear."));
    description.label = label(QT_TRANSLATE_NOOP("RoutineEditor", "Set description"));
    // requiredParam, not nonBlankParam: the empty string has to get through, as it clears the
    // description.
    description.handler = withParamChecks(
        description.paramsSchema,
        {requiredParam("description",
                       QStringLiteral("routine_form.set_description requires a \"description\" string."))},
        [self](McpJson params) { return setDescription(self, std::move(params)); });

    McpAction add;
    add.id = QStringLiteral("routine_form.add_exercise");
    add.description = QStringLiteral(
        "Append an exercise of the catalogue, looked up by case-insensitive name, to the end of the routine. Written "
        "at once. An exercise can be in a routine once.");
    add.paramsSchema["exercise_name"] = McpAction::param(
        QStringLiteral("string"), true, QStringLiteral("Name of a catalogue exercise. Matched case-insensitively."));
    add.label = label(QT_TRANSLATE_NOOP("RoutineEditor", "Add exercise"));
    add.handler = withParamChecks(
        add.paramsSchema,
        {nonBlankParam("exercise_name",
                       QStringLiteral("routine_form.add_exercise requires a non-empty \"exercise_name\"."))},
        [self](McpJson params) { return addExercise(self, std::move(params)); });

    McpAction remove;
    remove.id = QStringLiteral("routine_form.remove_exercise");
    remove.description = QStringLiteral("Remove an exercise from the routine. Written at once.");
    remove.paramsSchema["exercise_name"] = exerciseName;
    remove.label = label(QT_TRANSLATE_NOOP("RoutineEditor", "Remove exercise"));
    remove.handler = withParamChecks(
        remove.paramsSchema,
        {nonBlankParam("exercise_name",
                       QStringLiteral("routine_form.remove_exercise requires a non-empty \"exercise_name\"."))},
        [self](McpJson params) { return removeExercise(self, std::move(params)); });

    // One message for both checks, so a call that lacks either parameter is told about the two
    // together.
    const QString moveNeeds =
        QStringLiteral("routine_form.move_exercise requires a non-empty \"exercise_name\" and a \"to_position\" int.");
    McpAction move;
    move.id = QStringLiteral("routine_form.move_exercise");
    move.description = QStringLiteral(
        "Move an exercise of the routine to another 1-based position; the others shift. Written at once.");
    move.paramsSchema["exercise_name"] = exerciseName;
    move.paramsSchema["to_position"] =
        McpAction::param(QStringLiteral("int"), true, QStringLiteral("1-based target position."));
    move.label = label(QT_TRANSLATE_NOOP("RoutineEditor", "Move exercise"));
    move.handler = withParamChecks(move.paramsSchema,
                                   {nonBlankParam("exercise_name", moveNeeds), requiredParam("to_position", moveNeeds)},
                                   [self](McpJson params) { return moveExercise(self, std::move(params)); });

    McpAction targets;
    targets.id = QStringLiteral("routine_form.set_targets");
    targets.description = QStringLiteral(
        "Set an exercise's targets in this routine: \"sets\" (1–50), \"reps\" (1–1000), \"rest_seconds\" (0–3600). "
        "Pass only what should change; null clears a target, so a started workout takes it from the active phase. "
        "Written at once.");
    targets.paramsSchema["exercise_name"] = exerciseName;
    // Marked optional, as are the next two: a missing key means "leave as stored" in targetParam.
    targets.paramsSchema["sets"] =
        McpAction::param(QStringLiteral("int"), false, QStringLiteral("Target sets (1–50); null clears."));
    targets.paramsSchema["reps"] =
        McpAction::param(QStringLiteral("int"), false, QStringLiteral("Target reps per set (1–1000); null clears."));
    targets.paramsSchema["rest_seconds"] = McpAction::param(
        QStringLiteral("int"), false, QStringLiteral("Rest after each set in seconds (0–3600); null clears."));
    targets.label = label(QT_TRANSLATE_NOOP("RoutineEditor", "Set targets"));
    // Just the name is checked up front; the three numbers are judged one by one in targetParam,
    // which has to tell absent from null.
    targets.handler = withParamChecks(
        targets.paramsSchema,
        {nonBlankParam("exercise_name",
                       QStringLiteral("routine_form.set_targets requires a non-empty \"exercise_name\"."))},
        [self](McpJson params) { return setTargets(self, std::move(params)); });

    McpAction saveAction;
    saveAction.id = QStringLiteral("routine_form.save");
    saveAction.description =
        QStringLiteral("Save the routine's name and description and close the editor, returning to the routines list.");
    saveAction.label = label(QT_TRANSLATE_NOOP("RoutineEditor", "Save and close"));
    // Takes no parameters, so it has no schema and is not wrapped in withParamChecks.
    saveAction.handler = [self](McpJson params) { return save(self, std::move(params)); };

    McpAction discardAction;
    discardAction.id = QStringLiteral("routine_form.discard");
    discardAction.description = QStringLiteral(
        "Close the editor without saving name and description. Exercise and target changes are already written; a "
        "new routine left untouched is removed.");
    discardAction.label = label(QT_TRANSLATE_NOOP("RoutineEditor", "Discard changes"));
    discardAction.handler = [self](McpJson params) { return discard(self, std::move(params)); };

    return {name, description, add, remove, move, targets, saveAction, discardAction};
}

} // namespace liftora
