/*
 * Turns entries of the built-in exercise library into catalogue exercises and offers searching and
 * adding as two actions with JSON input and output. Each handler reads its parameters, loads the
 * library and compares it with the catalogue; bad input ends in an Exception before anything is
 * written. The link between the two sides is the library id, which exerciseRecord() stores with a
 * new exercise and addedByLibraryId() later uses to recognise it.
 */
#include "library_adding.h"

#include "catalogue/library/exercise_library_provider.h"
#include "core/common/exception.h"
#include "core/database/database.h"
#include "core/l10n/language_controller.h"
#include "core/providers/app_scope.h"

#include <QSet>

namespace liftora::library {

// Exercises without a library id are left out, and the first one wins when several share an id: A
// with id x, B without one and C with id x give just x -> A.
QHash<QString, db::Exercise> addedByLibraryId(const QList<db::Exercise> &exercises)
{
    QHash<QString, db::Exercise> added;
    for (const db::Exercise &exercise : exercises)
        if (exercise.libraryId && !exercise.libraryId->isEmpty() && !added.contains(*exercise.libraryId))
            added.insert(*exercise.libraryId, exercise);
    return added;
}

// The name is resolved to the language of `l10n` at this moment, and that text goes into the
// record.
db::ExercisesCompanion exerciseRecord(const LibraryExercise &entry, const AppLocalizations &l10n)
{
    db::ExercisesCompanion record;
    record.name = entry.name.in(l10n);
    record.type = code(entry.type);
    record.intensityUnit = code(entry.unit);
    record.libraryId = entry.id;
    return record;
}

// The entries are only borrowed. All records are built before the first suspension, so the
// pointers aren't needed while the database works. The whole list goes to the database in a single
// call.
QCoro::Task<QStringList> addToCatalogue(db::AppDatabase *db, QList<const LibraryExercise *> entries,
                                        AppLocalizations l10n)
{
    QList<db::ExercisesCompanion> records;
    records.reserve(entries.size());
    for (const LibraryExercise *entry : std::as_const(entries))
        records << exerciseRecord(*entry, l10n);
    co_return co_await db->insertExercisesWithConfigs(std::move(records));
}

namespace {

std::string text(const QString &value)
{
    return value.toStdString();
}

McpJson idList(const QStringList &ids)
{
    McpJson list = McpJson::array();
    for (const QString &id : ids)
        list.push_back(text(id));
    return list;
}

// A missing parameter, null and a text of spaces all come back empty, which the callers treat as
// "no filter". Any other JSON type, such as a number, throws and names the action and the
// parameter.
QString optionalText(const McpJson &params, const char *name, const char *actionId)
{
    const auto it = params.find(name);
    if (it == params.end() || it->is_null())
        return {};
    if (!it->is_string())
        throw Exception(
            QStringLiteral("%1: \"%2\" must be a string.").arg(QLatin1String(actionId), QLatin1String(name)));
    return QString::fromStdString(it->get<std::string>()).trimmed();
}

// Accepts an empty value as "no filter" and otherwise wants an exact, case-sensitive id. The error
// lists the known ids so that the caller can correct itself: "arm" against chest and back gives:
// Unknown muscle "arm". Known: chest, back.
void checkTerm(const QString &given, const QList<LibraryTerm> &terms, const char *what)
{
    if (given.isEmpty())
        return;
    QStringList known;
    for (const LibraryTerm &term : terms) {
        if (term.id == given)
            return;
        known << term.id;
    }
    throw Exception(QStringLiteral("Unknown %1 \"%2\". Known: %3.")
                        .arg(QLatin1String(what), given, known.join(QStringLiteral(", "))));
}

QCoro::Task<McpJson> runSearch(AppScope *scope, McpJson params)
{
    // The parameters are read before anything is loaded, so a wrong type fails without touching
    // the library or the database.
    const QString query = optionalText(params, "query", "exercises.library_search");
    const QString muscle = optionalText(params, "muscle", "exercises.library_search");
    const QString equipment = optionalText(params, "equipment", "exercises.library_search");
    db::AppDatabase *db = scope->databaseProvider();
    // Taken once before the first wait, so matching and the returned names use the same language
    // even if the window's changes meanwhile.
    const AppLocalizations l10n = scope->languageController()->localizations();
    // The shared pointer stays in the coroutine's frame and keeps the library alive while raw
    // entry pointers from it are in use.
    const std::shared_ptr<const ExerciseLibrary> library = co_await exerciseLibraryProvider(scope)->library();
    checkTerm(muscle, library->muscles(), "muscle");
    checkTerm(equipment, library->equipment(), "equipment");
    const QHash<QString, db::Exercise> added = addedByLibraryId(co_await db->getAllExercises());
    McpJson found = McpJson::array();
    for (const LibraryExercise *entry : library->search({query, muscle, equipment}, l10n)) {
        McpJson item = McpJson::object();
        item["library_id"] = text(entry->id);
        item["name"] = text(entry->name.in(l10n));
        item["primary_muscles"] = idList(entry->primaryMuscles);
        item["secondary_muscles"] = idList(entry->secondaryMuscles);
        item["equipment"] = idList(entry->equipment);
        item["type"] = text(code(entry->type));
        item["load_unit"] = text(code(entry->unit));
        const auto it = added.constFind(entry->id);
        // The key is present in every item: null for an entry not yet in the catalogue, otherwise
        // the id of the exercise made from it.
        item["added_as"] = it == added.cend() ? McpJson() : McpJson(text(it->id));
        found.push_back(std::move(item));
    }
    McpJson result = McpJson::object();
    result["exercises"] = std::move(found);
    co_return result;
}

// Accepts a JSON array of strings or one comma-separated string and returns trimmed, distinct ids
// in the order given. The string " a, b,,a" becomes a, b. An empty result throws, so runAdd() gets
// at least one id.
QStringList givenIds(const McpJson &params)
{
    const auto it = params.find("library_ids");
    QStringList ids;
    if (it != params.end() && it->is_array()) {
        for (const McpJson &item : *it) {
            // One item that isn't a string discards the whole list, so ["a", 5, "b"] ends in the
            // error below instead of adding just "a".
            if (!item.is_string())
                ids.clear();
            if (!item.is_string())
                break;
            ids << QString::fromStdString(item.get<std::string>()).trimmed();
        }
    } else if (it != params.end() && it->is_string()) {
        ids = QString::fromStdString(it->get<std::string>()).split(QLatin1Char(','));
        for (QString &id : ids)
            id = id.trimmed();
    }
    ids.removeAll(QString());
    // Needed because runAdd() compares the ids only with exercises already stored: an id given
    // twice would pass that test and be added twice.
    ids.removeDuplicates();
    if (ids.isEmpty())
        throw Exception(
            QStringLiteral("exercises.add_from_library requires a non-empty \"library_ids\" list of library ids."));
    return ids;
}

// Adds all the requested entries or throws before writing: both the unknown ids and those already
// in the catalogue are checked ahead of the insert.
QCoro::Task<McpJson> runAdd(AppScope *scope, McpJson params)
{
    const QStringList ids = givenIds(params);
    db::AppDatabase *db = scope->databaseProvider();
    const AppLocalizations l10n = scope->languageController()->localizations();
    const std::shared_ptr<const ExerciseLibrary> library = co_await exerciseLibraryProvider(scope)->library();
    QStringList unknown;
    QList<const LibraryExercise *> entries;
    // Collects every unknown id instead of stopping at the first, so one error names them all. The
    // entries keep the order of the ids.
    for (const QString &id : ids) {
        if (const LibraryExercise *entry = library->find(id))
            entries << entry;
        else
            unknown << id;
    }
    if (!unknown.isEmpty())
        throw Exception(QStringLiteral("Unknown library ids: %1. Use exercises.library_search to find ids.")
                            .arg(unknown.join(QStringLiteral(", "))));
    const QHash<QString, db::Exercise> added = addedByLibraryId(co_await db->getAllExercises());
    QStringList twice;
    // Names the existing exercise along with the id, since it may have a different name from the
    // library entry.
    for (const LibraryExercise *entry : std::as_const(entries))
        if (const auto it = added.constFind(entry->id); it != added.cend())
            twice << QStringLiteral("%1 as \"%2\"").arg(entry->id, it->name);
    if (!twice.isEmpty())
        throw Exception(
            QStringLiteral("Already in the catalogue: %1. Nothing was added.").arg(twice.join(QStringLiteral(", "))));
    // The new ids are matched to the entries by position below, so addToCatalogue() must keep the
    // order of its input.
    const QStringList newIds = co_await addToCatalogue(db, entries, l10n);
    McpJson list = McpJson::array();
    for (qsizetype i = 0; i < entries.size(); ++i) {
        McpJson item = McpJson::object();
        item["library_id"] = text(entries.at(i)->id);
        // value() gives an empty id instead of reading past the end if fewer ids than entries came
        // back.
        item["exercise_id"] = text(newIds.value(i));
        item["name"] = text(entries.at(i)->name.in(l10n));
        list.push_back(std::move(item));
    }
    McpJson result = McpJson::object();
    result["exercises"] = std::move(list);
    co_return result;
}

} // namespace

// Both handlers capture `scope` as a plain pointer, so it has to outlive the returned actions.
QList<McpAction> libraryActions(AppScope *scope)
{
    McpAction search;
    search.id = QStringLiteral("exercises.library_search");
    search.description = QStringLiteral(
        "Search the built-in exercise library by name (in the window's language and the names other "
        "trackers use), primary muscle and equipment. Returns each entry's library_id, name, muscles, "
        "equipment, type, load unit and, when it is in the catalogue already, added_as (the exercise id). "
        "All parameters are optional; without any, every entry is listed.");
    search.paramsSchema["query"] = McpAction::param(QStringLiteral("string"), false, QStringLiteral("Part of a name."));
    search.paramsSchema["muscle"] = McpAction::param(
        QStringLiteral("string"), false, QStringLiteral("A muscle id such as \"chest\" or \"quadriceps\"."));
    search.paramsSchema["equipment"] = McpAction::param(
        QStringLiteral("string"), false, QStringLiteral("An equipment id such as \"barbell\" or \"cable\"."));
    search.label = [](const AppLocalizations &l10n, const McpJson &) {
        return l10n.translate("ExerciseLibrary", QT_TRANSLATE_NOOP("ExerciseLibrary", "Search the exercise library"));
    };
    // The lambda is no coroutine itself; it passes its capture and the parameters by value to
    // runSearch(), whose frame then owns them. A coroutine lambda would read its capture through
    // the closure, which may be gone after a suspension.
    search.handler = [scope](McpJson params) { return runSearch(scope, std::move(params)); };

    McpAction add;
    add.id = QStringLiteral("exercises.add_from_library");
    add.description = QStringLiteral(
        "Add exercises from the built-in library to the catalogue, each with its name in the window's "
        "language, type, load unit and one empty configuration per phase. Requires \"library_ids\": a "
        "list of ids from exercises.library_search (a comma-separated string is taken too). Fails, adding "
        "nothing, when an id is unknown or already in the catalogue.");
    // Declared as a string, while givenIds() also takes an array; the description tells callers
    // about both forms.
    add.paramsSchema["library_ids"] = McpAction::param(
        QStringLiteral("string"), true, QStringLiteral("Library ids, as a list or separated by commas."));
    add.label = [](const AppLocalizations &l10n, const McpJson &) {
        return l10n.translate("ExerciseLibrary",
                              QT_TRANSLATE_NOOP("ExerciseLibrary", "Add exercises from the library"));
    };
    add.handler = [scope](McpJson params) { return runAdd(scope, std::move(params)); };
    return {search, add};
}

} // namespace liftora::library
