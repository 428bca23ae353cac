/*
 * Drives the list of exercise tags, its add and edit dialog and the delete question, and offers
 * create, update, delete and list as assistant actions. Both ways write to the same database, and
 * neither edits the shown list itself: start() opens a watch on the tags, and its updates reach
 * the view through tagsChanged. The work runs in coroutines, so the screen, the scope or the
 * database may disappear during a wait; they are held in QPointers for that reason. Name lookup,
 * colour parsing and the result format are shared through NameColorListState.
 */
#include "tags_screen_state.h"

#include "core/common/exception.h"
#include "core/common/log_failure.h"
#include "core/database/database.h"
#include "core/design/app_theme.h"
#include "core/mcp/mcp_param_checks.h"
#include "core/navigation/dialog_host.h"
#include "core/providers/app_scope.h"

#include <QCoreApplication>
#include <QLoggingCategory>

namespace liftora {

Q_LOGGING_CATEGORY(lcTags, "liftora.tags")

namespace {

// Must equal the context written in the QT_TRANSLATE_NOOP marks below, or the lookups find no
// translation.
constexpr const char *kContext = "TagsScreen";
const QString kDialogKind = QStringLiteral("tagDialog");

// In the window's language (the installed catalogue).
QString translated(const char *text)
{
    return QCoreApplication::translate(kContext, text);
}

// What the actions share with the phases screen's.
using Shared = NameColorListState;

// Returns a reference, not a copy; runUpdate() and runDelete() store the row by value, so what
// they use after the next wait does not depend on the list.
const db::ExerciseTag &findTag(const QList<db::ExerciseTag> &tags, const QString &wanted)
{
    return Shared::findNamed(tags, wanted, "tag");
}

McpJson tagResult(const QString &id, const QString &name)
{
    return Shared::rowResult("tag_id", id, name);
}

// An action can be called after its screen has gone, because the handlers hold only a QPointer to
// it. That case, and a screen without a scope, becomes an exception here instead of a null access.
// The database comes back as a QPointer too, so that its destruction during a later wait can be
// noticed.
QPointer<db::AppDatabase> databaseOf(const QPointer<TagsScreenState> &state)
{
    if (!state || !state->scope())
        throw Exception(QStringLiteral("The tags screen is no longer shown."));
    return state->scope()->databaseProvider();
}

// For use after a wait: a database that was there before a co_await may have been destroyed by the
// time the coroutine resumes.
void requireStore(const QPointer<db::AppDatabase> &database)
{
    if (!database)
        throw Exception(QStringLiteral("The store is not available."));
}

// ---- the actions ----

QCoro::Task<McpJson> runCreate(QPointer<TagsScreenState> self, McpJson params)
{
    // The name is stored and reported trimmed: " Push " becomes "Push". When parseColor() yields
    // no colour, cyan is used. The row is handed over with an empty id, and the id reported is the
    // one insertTag() returns.
    const QString name = Shared::givenName(params).trimmed();
    const TagColor color = Shared::parseColor(Shared::colorParam(params)).value_or(TagColor::cyan);
    QPointer<db::AppDatabase> database = databaseOf(self);
    // No test for an existing tag of the same name.
    const QString id = co_await database->insertTag(db::companions::tag(QString(), name, Shared::storedValue(color)));
    McpJson result = McpJson::object();
    result["tag_id"] = toMcpJson(id);
    result["name"] = toMcpJson(name);
    // Qualified because the local variable `name` hides the function of that name.
    result["color"] = toMcpJson(liftora::name(color));
    co_return result;
}

QCoro::Task<McpJson> runUpdate(QPointer<TagsScreenState> self, McpJson params)
{
    // Finds the tag by name in a freshly read list, then writes by id. The screen is needed only
    // to get the database, so the update can finish after the screen has closed.
    const QString wanted = Shared::givenName(params);
    QPointer<db::AppDatabase> database = databaseOf(self);
    const QList<db::ExerciseTag> tags = co_await database->getAllTags();
    const db::ExerciseTag tag = findTag(tags, wanted);
    // Name and colour are always written together, so the helper gets the present row as well as
    // the parameters.
    const auto [newName, colorValue] = Shared::updatedNameAndColor(tag, params);

    requireStore(database);
    QCoro::Task<bool> updating = database->updateTag(db::companions::tag(tag.id, newName, colorValue));
    const bool found = co_await std::move(updating);
    // The tag can vanish between reading the list and writing. Throwing keeps the assistant from
    // being told of a change that was not stored; the message uses the old name, the one the
    // caller knows.
    if (!found)
        throw Exception(QStringLiteral("Tag \"%1\" was deleted elsewhere; nothing was saved.").arg(tag.name));
    co_return tagResult(tag.id, newName);
}

QCoro::Task<McpJson> runDelete(QPointer<TagsScreenState> self, McpJson params)
{
    // Reads the list first because softDeleteTag() needs an id while the caller gives a name. The
    // answer carries the name as stored, not as it was asked for.
    const QString wanted = Shared::givenName(params);
    QPointer<db::AppDatabase> database = databaseOf(self);
    const QList<db::ExerciseTag> tags = co_await database->getAllTags();
    const db::ExerciseTag tag = findTag(tags, wanted);
    requireStore(database);
    co_await database->softDeleteTag(tag.id);
    co_return tagResult(tag.id, tag.name);
}

QCoro::Task<McpJson> runList(QPointer<TagsScreenState> self, McpJson)
{
    QPointer<db::AppDatabase> database = databaseOf(self);
    const QList<db::ExerciseTag> tags = co_await database->getAllTags();
    // Created as an array from the start, so with no tags the result still has "tags", holding an
    // empty array.
    McpJson list = McpJson::array();
    for (const db::ExerciseTag &tag : tags) {
        McpJson item = McpJson::object();
        item["id"] = toMcpJson(tag.id);
        item["name"] = toMcpJson(tag.name);
        item["color"] = toMcpJson(Shared::colorNameOrUnknown(tag.color));
        list.push_back(std::move(item));
    }
    McpJson result = McpJson::object();
    result["tags"] = std::move(list);
    co_return result;
}

// The lambda keeps only the pointer, so `text` must be a string literal or live as long as the
// action. The translation is made on each call with the catalogue passed in, so a label follows a
// change of language.
McpAction::Label label(const char *text)
{
    return [text](const AppLocalizations &l10n, const McpJson &) { return l10n.translate(kContext, text); };
}

} // namespace

// ---- the dialog ----

TagDialogState::TagDialogState(AppScope *scope, std::optional<db::ExerciseTag> tag, QObject *parent)
    : NameColorDialogState(scope, tag.has_value(), tag ? tag->name : QString(), tag ? tag->color : std::nullopt, "tag",
                           parent),
      m_tag(std::move(tag))
{}

QString TagDialogState::title() const
{
    return isEditing() ? translated(QT_TRANSLATE_NOOP("TagsScreen", "Edit"))
                       : translated(QT_TRANSLATE_NOOP("TagsScreen", "Add Tag"));
}

// Edits by id when the dialog was opened with a tag, otherwise inserts with an empty id. False can
// come only from updateTag(); an insert that completes gives true. The arguments are taken by
// value because the coroutine can outlive the caller's variables.
QCoro::Task<bool> TagDialogState::store(QString name, TagColor color)
{
    // Taken before the first wait: the dialog may close meanwhile.
    QPointer<db::AppDatabase> database = scope()->databaseProvider();
    // The copy lives in the coroutine's frame, whereas m_tag is destroyed with the dialog.
    const std::optional<db::ExerciseTag> tag = m_tag;
    if (tag) {
        QCoro::Task<bool> updating =
            database->updateTag(db::companions::tag(tag->id, name, Shared::storedValue(color)));
        co_return co_await std::move(updating);
    }
    co_await database->insertTag(db::companions::tag(QString(), name, Shared::storedValue(color)));
    co_return true;
}

QString TagDialogState::deletedElsewhereNotice() const
{
    return translated(QT_TRANSLATE_NOOP("TagsScreen", "This tag was deleted elsewhere"));
}

// ---- the screen ----

TagsScreenState::TagsScreenState(QObject *parent) : NameColorListState(kRoute, QStringLiteral("Tags"), parent) {}

TagsScreenState::~TagsScreenState() = default;

QColor TagsScreenState::tileColor(std::optional<qint64> stored)
{
    return tileColorOr(stored, AppColors::tagFallback);
}

// Needs scope() to be set, for the database. The watch must exist before the connection is made,
// and each of its updates then makes the view read the model again.
void TagsScreenState::start()
{
    startReporting();
    m_tags = scope()->databaseProvider()->watchAllTags();
    connect(m_tags.get(), &db::WatchBase::updated, this, &TagsScreenState::tagsChanged);
    registerActions(buildActions());
}

// True before start() as well as until the first list arrives. A list that arrived empty counts as
// loaded, which lets the view tell "no tags" from "not known yet".
bool TagsScreenState::loading() const
{
    return !m_tags || !m_tags->hasValue();
}

// Returning a reference requires a list that outlives the call, hence the static empty one. The
// loading() test also covers a null m_tags.
const QList<db::ExerciseTag> &TagsScreenState::tagList() const
{
    static const QList<db::ExerciseTag> none;
    return loading() ? none : m_tags->value();
}

// Built anew on each read, in the order of the watched list. The colour is resolved here, so QML
// gets a colour to paint and not the stored number.
QVariantList TagsScreenState::tagsModel() const
{
    QVariantList out;
    for (const db::ExerciseTag &tag : tagList())
        out << QVariantMap{{QStringLiteral("id"), tag.id},
                           {QStringLiteral("name"), tag.name},
                           {QStringLiteral("tileColor"), tileColor(tag.color)}};
    return out;
}

// An empty id means a new tag. An id that is no longer listed opens nothing, as when the tag was
// deleted after its tile was drawn. The row is copied into the dialog, because the watched list
// can change while the dialog is open.
void TagsScreenState::showTagDialog(const QString &tagId)
{
    if (tagId.isEmpty())
        openTagDialog(std::nullopt);
    else if (const db::ExerciseTag *tag = rowWithId(tagList(), tagId))
        openTagDialog(*tag);
}

// The dialog's state is a child of this screen state and is destroyed with it at the latest.
// Returns null without a scope.
TagDialogState *TagsScreenState::openTagDialog(std::optional<db::ExerciseTag> tag)
{
    if (!scope())
        return nullptr;
    auto *dialog = new TagDialogState(scope(), std::move(tag), this);
    showDialog(dialog, kDialogKind);
    return dialog;
}

// Destroying a QCoro task does not cancel its coroutine, so the question stays open and the
// deletion still follows after this returns.
void TagsScreenState::confirmDelete(const QString &tagId)
{
    auto task = askAndDelete(tagId);
    Q_UNUSED(task)
}

// The result tells whether the user confirmed, not whether the tag was deleted: true is returned
// once the deletion has been started, and a failure only reaches the log. The id is taken by value
// because it is used after the wait.
QCoro::Task<bool> TagsScreenState::askAndDelete(QString tagId)
{
    if (!scope())
        co_return false;
    // After the wait only this pointer and the coroutine's own copies are used, no member, since
    // the screen may be closed while the question is open.
    QPointer<AppScope> container = scope();
    DialogRequest request;
    request.title = translated(QT_TRANSLATE_NOOP("TagsScreen", "Delete"));
    request.message = translated(QT_TRANSLATE_NOOP("TagsScreen", "Really delete this tag?"));
    request.cancelLabel = translated(QT_TRANSLATE_NOOP("TagsScreen", "Cancel"));
    request.confirmLabel = translated(QT_TRANSLATE_NOOP("TagsScreen", "Delete"));
    request.destructive = true;
    const bool confirmed = co_await container->dialogHost()->confirm(request);
    if (!confirmed || !container)
        co_return false;
    // The dialog is already closed; the store answers later.
    auto task =
        logFailure(container->databaseProvider()->softDeleteTag(tagId), lcTags, QStringLiteral("tag not deleted:"));
    Q_UNUSED(task)
    co_return true;
}

// The handlers capture a QPointer instead of `this`, so a call that comes after the screen has
// closed ends in the exception from databaseOf().
QList<McpAction> TagsScreenState::buildActions()
{
    QPointer<TagsScreenState> self(this);
    // One list feeds both the description of tags.create and the values in the schemas, so they
    // cannot drift apart when a colour is added.
    const QStringList colors = colorNames();

    McpAction create;
    create.id = QStringLiteral("tags.create");
    create.description = QStringLiteral("Create a new exercise tag. Requires a \"name\" string. Optionally accepts a "
                                        "\"color\" string (one of: %1). Defaults to cyan.")
                             .arg(colors.join(QStringLiteral(", ")));
    create.paramsSchema["name"] =
        McpAction::param(QStringLiteral("string"), true, QStringLiteral("Tag name (1–50 chars)."));
    create.paramsSchema["color"] =
        McpAction::param(QStringLiteral("string"), false, QStringLiteral("Color name. Defaults to cyan."), colors);
    create.label = label(QT_TRANSLATE_NOOP("TagsScreen", "Create tag"));
    // Set after the schema entries, because the wrapper is given the schema as it stands at this
    // point. The same order holds for the update and delete actions.
    create.handler = withParamChecks(create.paramsSchema, {Shared::nameCheck("tags.create")},
                                     [self](McpJson params) { return runCreate(self, std::move(params)); });

    McpAction update;
    update.id = QStringLiteral("tags.update");
    update.description = QStringLiteral("Update an existing tag by case-insensitive name. Pass \"new_name\" "
                                        "and/or \"color\" to change.");
    // Only the present name is required; the new name and the colour are optional, so either can
    // be changed alone.
    update.paramsSchema["name"] =
        McpAction::param(QStringLiteral("string"), true, QStringLiteral("Current tag name (case-insensitive lookup)."));
    update.paramsSchema["new_name"] =
        McpAction::param(QStringLiteral("string"), false, QStringLiteral("New name for the tag."));
    update.paramsSchema["color"] = McpAction::param(QStringLiteral("string"), false, QString(), colors);
    update.label = label(QT_TRANSLATE_NOOP("TagsScreen", "Update tag"));
    update.handler = withParamChecks(update.paramsSchema, {Shared::nameCheck("tags.update")},
                                     [self](McpJson params) { return runUpdate(self, std::move(params)); });

    McpAction remove;
    remove.id = QStringLiteral("tags.delete");
    remove.description = QStringLiteral("Soft-delete a tag by case-insensitive name.");
    remove.paramsSchema["name"] =
        McpAction::param(QStringLiteral("string"), true, QStringLiteral("Tag name (case-insensitive)."));
    remove.label = label(QT_TRANSLATE_NOOP("TagsScreen", "Delete tag"));
    remove.handler = withParamChecks(remove.paramsSchema, {Shared::nameCheck("tags.delete")},
                                     [self](McpJson params) { return runDelete(self, std::move(params)); });

    McpAction list;
    list.id = QStringLiteral("tags.list");
    list.description = QStringLiteral("List all tags with their name and color.");
    list.label = label(QT_TRANSLATE_NOOP("TagsScreen", "List tags"));
    // Takes no parameters, so there is no schema to fill and the handler goes without the checking
    // wrapper.
    list.handler = [self](McpJson params) { return runList(self, std::move(params)); };

    return {create, update, remove, list};
}

} // namespace liftora
