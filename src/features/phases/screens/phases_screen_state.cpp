/*
 * Keeps a watched list of phases for the screen and offers changes to it two ways: through dialogs
 * and tiles for the user, and through assistant actions that find a phase by name. start() opens
 * the store's watch and registers the actions; news from the watch or from the workout settings
 * then comes out as phasesChanged, on which the properties are read again. Writes go to the store
 * and do not touch the list held here. Dialog and action both add a phase through
 * insertPhaseAtEnd. The store calls are coroutines, and screen, scope or store may disappear while
 * one waits, so QPointers are checked again before they are used after a wait.
 */
#include "phases_screen_state.h"

#include "core/common/exception.h"
#include "core/common/log_failure.h"
#include "core/database/active_phase.h"
#include "core/database/database.h"
#include "core/mcp/mcp_param_checks.h"
#include "core/navigation/dialog_host.h"
#include "core/navigation/notice_host.h"
#include "core/providers/app_scope.h"
#include "core/providers/workout_settings.h"

#include <QCoreApplication>
#include <QLoggingCategory>

namespace liftora {

Q_LOGGING_CATEGORY(lcPhases, "liftora.phases")

namespace {

// Must equal the context written in each QT_TRANSLATE_NOOP here. The macro only marks the text for
// extraction; the lookup at run time uses this constant, and with a different context it would
// find no translation and return the source text.
constexpr const char *kContext = "PhasesScreen";
const QString kDialogKind = QStringLiteral("phaseDialog");
// Written into the delete confirmation's request and compared again in deleteDialogShown(), which
// is how the screen recognises its own dialog.
const QString kDeleteKind = QStringLiteral("phaseDelete");
const QString kDeleteView = QStringLiteral("qrc:/qt/qml/Liftora/features/phases/screens/PhaseDeleteDialog.qml");

// In the window's language (the installed catalogue).
QString translated(const char *text)
{
    return QCoreApplication::translate(kContext, text);
}

// Shared by the check before the confirmation opens and by a delete that fails after it, so both
// show the same words.
QString lastPhaseText()
{
    return translated(QT_TRANSLATE_NOOP("PhasesScreen", "Cannot delete the last phase"));
}

// What the actions share with the tags screen's.
using Shared = NameColorListState;

// Returns a reference, so the actions copy the phase into a local of their own before they wait
// again.
const db::Phase &findPhase(const QList<db::Phase> &phases, const QString &wanted)
{
    return Shared::findNamed(phases, wanted, "phase");
}

// A new phase goes to the end: one above the last live phase, 0 for the first.
qint64 nextOrderIndex(const QList<db::Phase> &phases)
{
    // Reads only the last element, so the list must come sorted by orderIndex. Gaps are not
    // filled: with 0, 1 and 5 the new phase gets 6, not 3.
    return phases.isEmpty() ? 0 : phases.last().orderIndex + 1;
}

McpJson phaseResult(const QString &id, const QString &name)
{
    return Shared::rowResult("phase_id", id, name);
}

// Inserts a phase at the end and gives every exercise a configuration for it. The store outlives
// any screen, so the second step runs even when the screen closed meanwhile.
QCoro::Task<QString> insertPhaseAtEnd(QPointer<db::AppDatabase> database, QString name, TagColor color)
{
    // The pointer may already be null on entry, and it can become null during each wait below,
    // hence the same check before every use of the store.
    if (!database)
        throw Exception(QStringLiteral("The store is not available."));
    const QList<db::Phase> phases = co_await database->getAllPhases();
    if (!database)
        throw Exception(QStringLiteral("The store is not available."));
    // The id that counts from here on is the one insertPhase returns; the configurations in the
    // next step are created for it.
    const QString id = co_await database->insertPhase(
        db::companions::phase(QString(), name, Shared::storedValue(color), nextOrderIndex(phases)));
    if (!database)
        throw Exception(QStringLiteral("The store is not available."));
    co_await database->createPhaseConfigsForPhase(id);
    co_return id;
}

// The raw pointer is good only until the caller's next wait. Callers take what they need from it
// at once and keep that in QPointers. The exception covers both a destroyed screen and one that
// has no scope.
AppScope *scopeOf(const QPointer<PhasesScreenState> &state)
{
    if (!state || !state->scope())
        throw Exception(QStringLiteral("The phases screen is no longer shown."));
    return state->scope();
}

// ---- the actions ----

QCoro::Task<McpJson> runCreate(QPointer<PhasesScreenState> self, McpJson params)
{
    // The action coroutines take their parameters by value: the copies live in the coroutine,
    // while a reference could dangle after the first wait.
    const QString name = Shared::givenName(params).trimmed();
    // When no colour can be parsed from the parameters, the phase becomes cyan, as the action's
    // description promises.
    const TagColor color = Shared::parseColor(Shared::colorParam(params)).value_or(TagColor::cyan);
    // Once the store is taken here the screen is no longer needed, so the phase is still created
    // if the screen closes during the insert.
    QPointer<db::AppDatabase> database = scopeOf(self)->databaseProvider();
    const QString id = co_await insertPhaseAtEnd(database, name, color);
    McpJson result = McpJson::object();
    result["phase_id"] = toMcpJson(id);
    result["name"] = toMcpJson(name);
    // Qualified because the local variable `name` hides the function of that name.
    result["color"] = toMcpJson(liftora::name(color));
    co_return result;
}

QCoro::Task<McpJson> runUpdate(QPointer<PhasesScreenState> self, McpJson params)
{
    const QString wanted = Shared::givenName(params);
    QPointer<db::AppDatabase> database = scopeOf(self)->databaseProvider();
    const QList<db::Phase> phases = co_await database->getAllPhases();
    const db::Phase phase = findPhase(phases, wanted);
    const auto [newName, colorValue] = Shared::updatedNameAndColor(phase, params);

    if (!database)
        throw Exception(QStringLiteral("The store is not available."));
    // orderIndex is passed on as it was read, so an edit never moves the phase in the list.
    QCoro::Task<bool> updating =
        database->updatePhase(db::companions::phase(phase.id, newName, colorValue, phase.orderIndex));
    const bool found = co_await std::move(updating);
    // The phase was in the list read above, but it can be deleted before the update reaches it.
    // The message carries the old name, the one the caller knows.
    if (!found)
        throw Exception(QStringLiteral("Phase \"%1\" was deleted elsewhere; nothing was saved.").arg(phase.name));
    co_return phaseResult(phase.id, newName);
}

QCoro::Task<McpJson> runDelete(QPointer<PhasesScreenState> self, McpJson params)
{
    const QString wanted = Shared::givenName(params);
    QPointer<db::AppDatabase> database = scopeOf(self)->databaseProvider();
    // Fewer than two phases means a refusal, so an empty list gives the same message as a single
    // phase.
    const QList<db::Phase> phases = co_await database->getAllPhases();
    // Refused before the name is even looked up.
    if (phases.size() < 2)
        throw Exception(QStringLiteral("Cannot delete the last phase. At least one must remain."));
    const db::Phase phase = findPhase(phases, wanted);
    if (!database)
        throw Exception(QStringLiteral("The store is not available."));
    co_await database->softDeletePhase(phase.id);
    co_return phaseResult(phase.id, phase.name);
}

QCoro::Task<McpJson> runSetActive(QPointer<PhasesScreenState> self, McpJson params)
{
    const QString wanted = Shared::givenName(params);
    AppScope *scope = scopeOf(self);
    // Settings and store are both fetched before the wait; afterwards only the QPointer is used,
    // never `scope`.
    QPointer<WorkoutSettingsNotifier> settings = scope->workoutSettingsProvider();
    const QList<db::Phase> phases = co_await scope->databaseProvider()->getAllPhases();
    const db::Phase phase = findPhase(phases, wanted);
    if (!settings)
        throw Exception(QStringLiteral("The workout settings are not available."));
    // Only the id is stored as the choice; the name served to find the phase.
    co_await settings->setActivePhaseId(phase.id);
    co_return phaseResult(phase.id, phase.name);
}

QCoro::Task<McpJson> runList(QPointer<PhasesScreenState> self, McpJson)
{
    AppScope *scope = scopeOf(self);
    QPointer<WorkoutSettingsNotifier> settings = scope->workoutSettingsProvider();
    const QList<db::Phase> phases = co_await scope->databaseProvider()->getAllPhases();
    // If the settings went away during the wait, an empty choice is passed in. activePhaseId()
    // resolves the choice with the same helper, so this list and the tiles agree on which phase is
    // active.
    const QString activeId =
        db::activePhaseIdIn(phases, settings ? settings->settingsOrDefaults().activePhaseId : QString());
    McpJson list = McpJson::array();
    for (const db::Phase &phase : phases) {
        McpJson item = McpJson::object();
        item["id"] = toMcpJson(phase.id);
        item["name"] = toMcpJson(phase.name);
        item["color"] = toMcpJson(Shared::colorNameOrUnknown(phase.color));
        item["is_active"] = phase.id == activeId;
        list.push_back(std::move(item));
    }
    McpJson result = McpJson::object();
    result["phases"] = std::move(list);
    co_return result;
}

// The lambda keeps the bare pointer, so `text` must outlive the action, as a string literal does.
// The text is translated each time the label is asked for, with the localizations handed in, and
// not when the action is built.
McpAction::Label label(const char *text)
{
    return [text](const AppLocalizations &l10n, const McpJson &) { return l10n.translate(kContext, text); };
}

} // namespace

// ---- the dialog ----

PhaseDialogState::PhaseDialogState(AppScope *scope, std::optional<db::Phase> phase, QObject *parent)
    : NameColorDialogState(scope, phase.has_value(), phase ? phase->name : QString(),
                           phase ? phase->color : std::nullopt, "phase", parent),
      m_phase(std::move(phase))
{}

// isEditing() follows from whether the constructor was given a phase.
QString PhaseDialogState::title() const
{
    return isEditing() ? translated(QT_TRANSLATE_NOOP("PhasesScreen", "Edit"))
                       : translated(QT_TRANSLATE_NOOP("PhasesScreen", "Add Phase"));
}

QCoro::Task<bool> PhaseDialogState::store(QString name, TagColor color)
{
    // Taken before the first wait: the dialog may close meanwhile.
    QPointer<db::AppDatabase> database = scope()->databaseProvider();
    // A copy inside the coroutine, so that nothing after the wait depends on a member of a dialog
    // that may be gone.
    const std::optional<db::Phase> phase = m_phase;
    if (phase) {
        // Keeps the phase's id and position and replaces name and colour. The store's bool is
        // handed on as the result: false means that no phase was updated.
        QCoro::Task<bool> updating = database->updatePhase(
            db::companions::phase(phase->id, name, Shared::storedValue(color), phase->orderIndex));
        co_return co_await std::move(updating);
    }
    // An insert has no existing row that could be missing, so this path either returns true or
    // throws.
    co_await insertPhaseAtEnd(database, name, color);
    co_return true;
}

QString PhaseDialogState::deletedElsewhereNotice() const
{
    return translated(QT_TRANSLATE_NOOP("PhasesScreen", "This phase was deleted elsewhere"));
}

// ---- the screen ----

PhasesScreenState::PhasesScreenState(QObject *parent) : NameColorListState(kRoute, QStringLiteral("Phases"), parent) {}

// Defined here and not in the header, where db::Watch is only forward-declared: destroying the
// unique_ptr needs the complete type.
PhasesScreenState::~PhasesScreenState() = default;

QColor PhasesScreenState::tileColor(std::optional<qint64> stored)
{
    return tileColorOr(stored, value(TagColor::cyan));
}

void PhasesScreenState::start()
{
    startReporting();
    // Until this assignment m_phases is null, and until the first result it has no value;
    // loading() is true in both cases.
    m_phases = scope()->databaseProvider()->watchAllPhases();
    connect(m_phases.get(), &db::WatchBase::updated, this, &PhasesScreenState::phasesChanged);
    // The active mark in the model depends on the settings too, so a change there has to refresh
    // the list even though no phase row changed.
    connect(scope()->workoutSettingsProvider(), &WorkoutSettingsNotifier::valueChanged, this,
            &PhasesScreenState::phasesChanged);
    registerActions(buildActions());
}

bool PhasesScreenState::loading() const
{
    return !m_phases || !m_phases->hasValue();
}

const QList<db::Phase> &PhasesScreenState::phaseList() const
{
    // The function returns a reference, so the empty case needs a list that outlives the call; a
    // local one would dangle.
    static const QList<db::Phase> none;
    return loading() ? none : m_phases->value();
}

QString PhasesScreenState::activePhaseId() const
{
    if (!scope())
        return {};
    return db::activePhaseIdIn(phaseList(), scope()->workoutSettingsProvider()->settingsOrDefaults().activePhaseId);
}

QVariantList PhasesScreenState::phasesModel() const
{
    // Resolved once for the whole list and compared with each row. The model is built anew on each
    // read, so nothing here has to be kept in step with the watch.
    const QString activeId = activePhaseId();
    QVariantList out;
    for (const db::Phase &phase : phaseList())
        out << QVariantMap{{QStringLiteral("id"), phase.id},
                           {QStringLiteral("name"), phase.name},
                           {QStringLiteral("tileColor"), tileColor(phase.color)},
                           {QStringLiteral("active"), phase.id == activeId}};
    return out;
}

void PhasesScreenState::showPhaseDialog(const QString &phaseId)
{
    // An id that is no longer in the list opens nothing, for example when the phase was deleted
    // just before the click.
    if (phaseId.isEmpty())
        openPhaseDialog(std::nullopt);
    else if (const db::Phase *phase = rowWithId(phaseList(), phaseId))
        openPhaseDialog(*phase);
}

PhaseDialogState *PhasesScreenState::openPhaseDialog(std::optional<db::Phase> phase)
{
    if (!scope())
        return nullptr;
    // The screen is the parent, so the dialog state cannot outlive it.
    auto *dialog = new PhaseDialogState(scope(), std::move(phase), this);
    showDialog(dialog, kDialogKind);
    return dialog;
}

void PhasesScreenState::confirmDelete(const QString &phaseId)
{
    if (!scope())
        return;
    // The count is 0 while the list is still loading, so that refuses as well. The list can also
    // shrink while the confirmation is open, which is why deletePhaseFromDialog() handles a
    // refusal by the store too.
    if (count() <= 1) {
        scope()->noticeHost()->warning(lastPhaseText());
        return;
    }
    DialogRequest request;
    request.kind = kDeleteKind;
    request.title = translated(QT_TRANSLATE_NOOP("PhasesScreen", "Delete"));
    request.message = translated(QT_TRANSLATE_NOOP("PhasesScreen", "Really delete this phase?"));
    request.cancelLabel = translated(QT_TRANSLATE_NOOP("PhasesScreen", "Cancel"));
    request.confirmLabel = translated(QT_TRANSLATE_NOOP("PhasesScreen", "Delete"));
    request.destructive = true;
    // deleteDialogShown() reads "phaseId" back from this map, so the key must be the same in both
    // places.
    request.data = {{QStringLiteral("view"), kDeleteView},
                    {QStringLiteral("phaseId"), phaseId},
                    {QStringLiteral("screen"), QVariant::fromValue<QObject *>(this)}};
    // The confirmation's own delete button closes it once the store has answered.
    auto answer = scope()->dialogHost()->show(std::move(request));
    Q_UNUSED(answer)
}

// Guards against answering the wrong dialog. If the delete of phase A finishes while the
// confirmation for phase B is open, the kind matches but the id does not, and B's dialog stays
// open.
bool PhasesScreenState::deleteDialogShown(const QString &phaseId) const
{
    if (!container() || !container()->dialogHost()->isOpen())
        return false;
    const QVariantMap current = container()->dialogHost()->current();
    return current.value(QStringLiteral("kind")) == kDeleteKind
           && current.value(QStringLiteral("data")).toMap().value(QStringLiteral("phaseId")) == phaseId;
}

void PhasesScreenState::deleteConfirmed(const QString &phaseId)
{
    // QCoro starts the task at once and lets it run on when the handle is dropped, so the click
    // returns without waiting.
    auto task = deletePhaseFromDialog(phaseId);
    Q_UNUSED(task)
}

QCoro::Task<void> PhasesScreenState::deletePhaseFromDialog(QString phaseId)
{
    // A second press while the first delete is waiting does nothing.
    if (m_deleting || !scope())
        co_return;
    QPointer self(this);
    QPointer<AppScope> container = scope();
    m_deleting = true;
    // Carries the outcome past the check below, so that dialog and notice are touched only if
    // screen and scope still exist.
    bool refused = false;
    try {
        co_await container->databaseProvider()->softDeletePhase(phaseId);
    } catch (...) {
        refused = true;
        qCInfo(lcPhases).noquote() << "phase not deleted:" << describeException(std::current_exception());
    }
    // Must come before m_deleting is reset: that is a member, and the screen may have been
    // destroyed during the wait.
    if (!self || !container)
        co_return;
    m_deleting = false;
    // The confirmation closes after a refusal as well; the warning then follows as a notice.
    if (deleteDialogShown(phaseId))
        container->dialogHost()->answer(true);
    if (refused)
        container->noticeHost()->warning(lastPhaseText());
}

void PhasesScreenState::setActivePhase(const QString &phaseId)
{
    if (!scope())
        return;
    // A failure is only logged. On success the new mark reaches the tiles through the settings'
    // valueChanged, connected in start().
    auto task = logFailure(scope()->workoutSettingsProvider()->setActivePhaseId(phaseId), lcPhases,
                           QStringLiteral("active phase not stored:"));
    Q_UNUSED(task)
}

QList<McpAction> PhasesScreenState::buildActions()
{
    // The handlers hold the screen weakly: an action called after it is gone ends in scopeOf()'s
    // exception instead of using a dangling pointer.
    QPointer<PhasesScreenState> self(this);
    // Used in the description and in both colour parameters, so the names offered agree
    // everywhere.
    const QStringList colors = colorNames();

    McpAction create;
    create.id = QStringLiteral("phases.create");
    create.description = QStringLiteral("Create a new workout phase. Requires a \"name\" string. Optionally accepts a "
                                        "\"color\" string (one of: %1). Defaults to cyan.")
                             .arg(colors.join(QStringLiteral(", ")));
    create.paramsSchema["name"] =
        McpAction::param(QStringLiteral("string"), true, QStringLiteral("Phase name (1–50 chars)."));
    create.paramsSchema["color"] =
        McpAction::param(QStringLiteral("string"), false, QStringLiteral("Color name. Defaults to cyan."), colors);
    create.label = label(QT_TRANSLATE_NOOP("PhasesScreen", "Create phase"));
    // The schema is handed to the checks here, so its parameters must be filled in before this
    // line.
    create.handler = withParamChecks(create.paramsSchema, {Shared::nameCheck("phases.create")},
                                     [self](McpJson params) { return runCreate(self, std::move(params)); });

    McpAction update;
    update.id = QStringLiteral("phases.update");
    update.description = QStringLiteral("Update an existing phase by case-insensitive name. Pass \"new_name\" "
                                        "and/or \"color\" to change.");
    update.paramsSchema["name"] = McpAction::param(QStringLiteral("string"), true,
                                                   QStringLiteral("Current phase name (case-insensitive lookup)."));
    // Optional, like the colour.
    update.paramsSchema["new_name"] =
        McpAction::param(QStringLiteral("string"), false, QStringLiteral("New name for the phase."));
    update.paramsSchema["color"] = McpAction::param(QStringLiteral("string"), false, QString(), colors);
    update.label = label(QT_TRANSLATE_NOOP("PhasesScreen", "Update phase"));
    update.handler = withParamChecks(update.paramsSchema, {Shared::nameCheck("phases.update")},
                                     [self](McpJson params) { return runUpdate(self, std::move(params)); });

    // Built once by a lambda that is called on the spot, then copied into the delete and
    // set-active actions, which both take just a name.
    const McpJson byName = [] {
        McpJson schema = McpJson::object();
        schema["name"] =
            McpAction::param(QStringLiteral("string"), true, QStringLiteral("Phase name (case-insensitive)."));
        return schema;
    }();

    McpAction remove;
    remove.id = QStringLiteral("phases.delete");
    remove.description = QStringLiteral("Soft-delete a phase by name. At least one phase must remain.");
    remove.paramsSchema = byName;
    remove.label = label(QT_TRANSLATE_NOOP("PhasesScreen", "Delete phase"));
    remove.handler = withParamChecks(remove.paramsSchema, {Shared::nameCheck("phases.delete")},
                                     [self](McpJson params) { return runDelete(self, std::move(params)); });

    McpAction setActive;
    setActive.id = QStringLiteral("phases.set_active");
    setActive.description = QStringLiteral("Set a phase as the active workout phase by name.");
    setActive.paramsSchema = byName;
    setActive.label = label(QT_TRANSLATE_NOOP("PhasesScreen", "Set active phase"));
    setActive.handler = withParamChecks(setActive.paramsSchema, {Shared::nameCheck("phases.set_active")},
                                        [self](McpJson params) { return runSetActive(self, std::move(params)); });

    McpAction list;
    list.id = QStringLiteral("phases.list");
    list.description = QStringLiteral("List all phases with their name, color, and active status.");
    list.label = label(QT_TRANSLATE_NOOP("PhasesScreen", "List phases"));
    // Takes no parameters, so it has neither a schema nor checks around its handler.
    list.handler = [self](McpJson params) { return runList(self, std::move(params)); };

    return {create, update, remove, setActive, list};
}

} // namespace liftora
