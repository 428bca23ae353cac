/*
 * Backs the routines list: it watches the routine summaries for the active phase, turns them into
 * rows of display text, and carries out adding, editing, starting and deleting. Row gestures and
 * assistant actions share the coroutines that create or start a routine and then open the matching
 * page. Gestures wrap these so that a failure becomes a log line and a notice, while the actions
 * let the exception reach their caller. Since the screen can go away during any database wait, the
 * coroutines hold it by QPointer and look again before they navigate. start() has to run before
 * there are summaries or actions.
 */
#include "routines_screen_state.h"

#include "routine_editor_state.h"

#include "core/common/exception.h"
#include "core/l10n/shown_messages.h"
#include "core/database/database.h"
#include "core/database/routine_operations.h"
#include "core/l10n/language_controller.h"
#include "core/mcp/mcp_param_checks.h"
#include "core/navigation/dialog_host.h"
#include "core/navigation/navigator.h"
#include "core/navigation/notice_host.h"
#include "core/providers/app_scope.h"
#include "core/providers/workout_settings.h"
#include "catalogue/name_lookup.h"
#include "catalogue/routine_logic.h"

#include <QLoggingCategory>
#include <QUrl>

namespace liftora {

namespace {

// The "name" parameter of an action, checked first: text that is not blank.
std::pair<std::string, McpParamCheck> nameCheck(const char *actionId)
{
    // The message carries the action's id, so for routines.edit_by_name it reads:
    // routines.edit_by_name requires a non-empty "name" string parameter.
    return nonBlankParam(
        "name", QStringLiteral("%1 requires a non-empty \"name\" string parameter.").arg(QLatin1String(actionId)));
}

Q_LOGGING_CATEGORY(lcRoutines, "liftora.routines")

constexpr const char *kContext = "RoutinesScreen";

// Falls back to default-constructed localizations when the screen is null or has no scope, so
// callers that run after a wait need no check of their own.
AppLocalizations localizationsOf(const RoutinesScreenState *screen)
{
    return screen && screen->scope() ? screen->scope()->languageController()->localizations() : AppLocalizations();
}

// A gesture's task: nobody awaits it, so a failure is told here (and logged).
QCoro::Task<void> told(QPointer<RoutinesScreenState> screen, QCoro::Task<QString> task)
{
    // Stays empty on success, and the emptiness test below relies on that. The exception is turned
    // into text inside the handler, where std::current_exception() still refers to it.
    QString failure;
    try {
        co_await std::move(task);
    } catch (...) {
        failure = describeException(std::current_exception());
    }
    if (failure.isEmpty())
        co_return;
    qCWarning(lcRoutines).noquote() << failure;
    // The wait may have outlived the screen or its scope; then the log line above is the only
    // trace of the failure.
    if (screen && screen->scope())
        screen->scope()->noticeHost()->warning(shownMessage(failure));
}

// Asks first, then soft-deletes. The caller must pass a live screen with a scope, because both are
// used before the first wait. Id and name are taken by value so that they live in the coroutine's
// frame while the dialog is open.
QCoro::Task<void> askAndDelete(QPointer<RoutinesScreenState> screen, QString planId, QString name)
{
    AppScope *scope = screen->scope();
    const AppLocalizations l10n = localizationsOf(screen);
    DialogRequest request;
    // QT_TRANSLATE_NOOP only marks the text for extraction, and its context has to be a literal.
    // It must stay equal to kContext, or the lookup at run time misses the translation.
    request.title = l10n.translate(kContext, QT_TRANSLATE_NOOP("RoutinesScreen", "Delete routine"));
    request.message =
        l10n.translate(kContext, QT_TRANSLATE_NOOP("RoutinesScreen", "Really delete the routine \"%1\"? Workouts "
                                                                     "you logged with it stay in the history."))
            .arg(name);
    request.cancelLabel = l10n.translate(kContext, QT_TRANSLATE_NOOP("RoutinesScreen", "Cancel"));
    request.confirmLabel = l10n.translate(kContext, QT_TRANSLATE_NOOP("RoutinesScreen", "Delete"));
    request.destructive = true;
    // Fetched before the dialog opens, since the screen and its scope may be gone when the answer
    // comes. The QPointer then tells whether the database still exists, so a confirmed delete goes
    // through even if the user has left the screen.
    QPointer<db::AppDatabase> db = scope->databaseProvider();
    const bool yes = co_await scope->dialogHost()->confirm(request);
    if (!yes || !db)
        co_return;
    try {
        co_await db->softDeleteRoutine(planId);
    } catch (...) {
        // A failed delete is logged without a notice, unlike the gestures that go through told().
        qCWarning(lcRoutines).noquote() << "deleting a routine failed:" << describeException(std::current_exception());
    }
}
} // namespace

RoutinesScreenState::RoutinesScreenState(QObject *parent) : ScreenState(parent) {}

// The destructor's body runs before the members are destroyed, so the actions are dropped while
// the rest of the state is still whole.
RoutinesScreenState::~RoutinesScreenState()
{
    m_actions.reset();
}

// The first watch comes before the connections because it records the phase id that the settings
// handler compares against.
void RoutinesScreenState::start()
{
    watchRoutines();
    // The estimates count the active phase's sets: a change of phase reads them again.
    connect(scope()->workoutSettingsProvider(), &WorkoutSettingsNotifier::valueChanged, this, [this] {
        // The signal also fires for settings that do not matter here. Only a different phase id
        // replaces the watch; a change that leaves the id alone keeps the current summaries.
        if (scope()->workoutSettingsProvider()->settingsOrDefaults().activePhaseId != m_watchedPhaseId)
            watchRoutines();
    });
    // The rows contain translated counts and durations, so a new language is announced with the
    // same signal as new data, without another database read.
    connect(scope()->languageController(), &LanguageController::languageChanged, this,
            &RoutinesScreenState::routinesChanged);
    m_actions = std::make_unique<McpActions>(scope()->mcpActionRegistryProvider());
    // buildActions() captures this object through a QPointer, so a handler called after the screen
    // is gone fails with a message instead of touching a dead object.
    m_actions->setActions(buildActions());
}

// Starts a watch over the summaries for the current phase, replacing an earlier one. Until the new
// watch has its first value, summaries() is null and loading() is true.
void RoutinesScreenState::watchRoutines()
{
    using db::tableBit;
    const db::TableMask tables = tableBit<db::WorkoutPlan>() | tableBit<db::WorkoutPlanExercise>()
                                 | tableBit<db::Exercise>() | tableBit<db::Phase>()
                                 | tableBit<db::ExercisePhaseConfig>() | tableBit<db::ExercisePhaseSet>();
    m_watchedPhaseId = scope()->workoutSettingsProvider()->settingsOrDefaults().activePhaseId;
    // The query gets its own copy of the id, so it does not read a member of this object whenever
    // it runs.
    const QString phaseId = m_watchedPhaseId;
    m_routines = scope()->databaseProvider()->watch<QList<db::RoutineSummary>>(
        tables, [phaseId](db::Connection &c) { return db::ops::routineSummaries(c, phaseId); });
    // The connection belongs to this particular watch and ends with it, so it has to be made again
    // after each replacement.
    connect(m_routines.get(), &db::WatchBase::updated, this, &RoutinesScreenState::routinesChanged);
}

// Null means "not read yet", which differs from a pointer to an empty list, meaning there are no
// routines. The pointer leads into the watch's value, so do not keep it across a co_await or a
// call to watchRoutines().
const QList<db::RoutineSummary> *RoutinesScreenState::summaries() const
{
    return m_routines && m_routines->hasValue() ? &m_routines->value() : nullptr;
}

bool RoutinesScreenState::loading() const
{
    return summaries() == nullptr;
}

QVariantList RoutinesScreenState::routines() const
{
    // An empty result stands both for "still loading" and for "no routines"; loading() tells them
    // apart.
    QVariantList out;
    if (!summaries())
        return out;
    const AppLocalizations l10n = localizationsOf(this);
    // A missing description becomes an empty string, and a routine with 0 exercises is listed but
    // marked as not startable.
    for (const db::RoutineSummary &s : *summaries())
        out << QVariantMap{{QStringLiteral("id"), s.plan.id},
                           {QStringLiteral("name"), s.plan.name},
                           {QStringLiteral("description"), s.plan.description.value_or(QString())},
                           {QStringLiteral("exercises"), routines::exerciseCountText(s.exerciseCount, l10n)},
                           {QStringLiteral("duration"), routines::durationText(s.estimatedSeconds, l10n)},
                           {QStringLiteral("startable"), s.exerciseCount > 0}};
    return out;
}

const QList<McpAction> &RoutinesScreenState::actions() const
{
    // The function returns a reference, so it needs a list that outlives the call for the time
    // when no actions exist, such as before start().
    static const QList<McpAction> none;
    return m_actions ? m_actions->actions() : none;
}

QString RoutinesScreenState::defaultName() const
{
    return localizationsOf(this).translate(kContext, QT_TRANSLATE_NOOP("RoutinesScreen", "New routine"));
}

// An empty name asks for the default one. The thrown exception is stored in the task and surfaces
// where the task is awaited, not at the call.
QCoro::Task<QString> RoutinesScreenState::createAndOpen(QString name, std::optional<QString> description)
{
    QPointer self(this);
    if (!scope())
        throw Exception(QStringLiteral("The Routines route is no longer shown."));
    // Remembered before the name is filled in, because the editor is told that the routine is new
    // only when it carries the default name. Creating "Push" opens it with isNew false, creating
    // "" opens it with isNew true.
    const bool isDefault = name.isEmpty();
    if (isDefault)
        name = defaultName();
    const QString id = co_await scope()->databaseProvider()->insertRoutine(name, description);
    // The routine is stored by now, so a vanished screen only skips opening the editor; the id is
    // still returned.
    if (self)
        self->openEditor(id, isDefault);
    co_return id;
}

QCoro::Task<QString> RoutinesScreenState::startAndOpen(QString planId)
{
    QPointer self(this);
    if (!scope())
        throw Exception(QStringLiteral("The Routines route is no longer shown."));
    // Read before the wait, while the scope is known to exist.
    const QString active = scope()->workoutSettingsProvider()->settingsOrDefaults().activePhaseId;
    const QString id = co_await scope()->databaseProvider()->startRoutineWorkout(planId, active);
    // The workout exists even if the screen has gone meanwhile; then just the navigation is left
    // out.
    if (self && self->scope())
        self->scope()->navigator()->pushRoute(QStringLiteral("workout_session"), {{QStringLiteral("sessionId"), id}});
    co_return id;
}

void RoutinesScreenState::openEditor(const QString &planId, bool isNew)
{
    if (scope())
        scope()->navigator()->push(QString::fromLatin1(RoutineEditorState::kRoute), QUrl(RoutineEditorState::view()),
                                   {{QStringLiteral("planId"), planId}, {QStringLiteral("isNew"), isNew}});
}

void RoutinesScreenState::addRoutine()
{
    // A QCoro task starts running at the call and goes on after its Task object is destroyed, so
    // the local can be dropped at once. told() catches whatever it throws.
    auto task = told(QPointer<RoutinesScreenState>(this), createAndOpen(QString(), std::nullopt));
    Q_UNUSED(task)
}

void RoutinesScreenState::editRoutine(const QString &planId)
{
    openEditor(planId, false);
}

void RoutinesScreenState::confirmDelete(const QString &planId)
{
    // The scope check meets askAndDelete()'s precondition. An id that is not among the loaded
    // summaries does nothing.
    if (!summaries() || !scope())
        return;
    for (const db::RoutineSummary &s : *summaries())
        if (s.plan.id == planId) {
            auto task = askAndDelete(QPointer<RoutinesScreenState>(this), planId, s.plan.name);
            Q_UNUSED(task)
            return;
        }
}

void RoutinesScreenState::startRoutine(const QString &planId)
{
    auto task = told(QPointer<RoutinesScreenState>(this), startAndOpen(planId));
    Q_UNUSED(task)
}

// ---- the actions ----

struct RoutinesScreenActions {
    // Gives the live screen or throws. Handlers call it again after a wait, because the screen may
    // have closed in between and an earlier reference would dangle.
    static RoutinesScreenState &shown(const QPointer<RoutinesScreenState> &self)
    {
        if (!self || !self->scope())
            throw Exception(QStringLiteral("The Routines route is no longer shown."));
        return *self;
    }

    // The "name" parameter, which the checks have found to be text that is not blank.
    static QString givenName(const McpJson &params)
    {
        return QString::fromStdString(params.at("name").get<std::string>());
    }

    // Looks the routine up in a fresh read of the database rather than in the watched summaries,
    // so it also works while the list is loading. The result is a copy that stays valid through
    // later waits.
    static QCoro::Task<db::WorkoutPlan> find(QPointer<RoutinesScreenState> self, QString name)
    {
        db::AppDatabase *db = shown(self).scope()->databaseProvider();
        const QList<db::WorkoutPlan> all = co_await db->getAllRoutines();
        const auto match = findByName(all, name);
        // With no routines at all the message ends in "Available: none."
        if (!match)
            throw Exception(QStringLiteral("No routine named \"%1\". Available: %2.")
                                .arg(name, all.isEmpty() ? QStringLiteral("none") : availableNames(all, name)));
        co_return *match;
    }

    static McpJson routineResult(const QString &id, const QString &name)
    {
        McpJson result = McpJson::object();
        result["routine_id"] = toMcpJson(id);
        result["name"] = toMcpJson(name);
        return result;
    }

    // Checks its own parameters, as both are optional: absent and null count as not given, while
    // any other non-string value fails. An empty description is also treated as not given.
    static QCoro::Task<McpJson> create(QPointer<RoutinesScreenState> self, McpJson params)
    {
        QString name;
        std::optional<QString> description;
        const auto n = params.find("name");
        if (n != params.end() && !n->is_null()) {
            if (!n->is_string())
                throw Exception(QStringLiteral("routines.create takes \"name\" as a string."));
            // Trimming makes a blank name count as missing: "  Push " is stored as "Push", and "
            // " becomes "", which createAndOpen() replaces with the default name.
            name = QString::fromStdString(n->get<std::string>()).trimmed();
        }
        const auto d = params.find("description");
        if (d != params.end() && !d->is_null()) {
            if (!d->is_string())
                throw Exception(QStringLiteral("routines.create takes \"description\" as a string."));
            const QString text = QString::fromStdString(d->get<std::string>());
            if (!text.isEmpty())
                description = text;
        }
        QCoro::Task<QString> creating = shown(self).createAndOpen(name, description);
        const QString id = co_await std::move(creating);
        // createAndOpen() filled in the default on its own copy of the name, so an empty name is
        // resolved again here for the reply.
        co_return routineResult(id, name.isEmpty() && self ? self->defaultName() : name);
    }

    static QCoro::Task<McpJson> edit(QPointer<RoutinesScreenState> self, McpJson params)
    {
        const QString name = givenName(params);
        QCoro::Task<db::WorkoutPlan> finding = find(self, name);
        const db::WorkoutPlan plan = co_await std::move(finding);
        // The lookup waited on the database, so the screen is checked again before it navigates.
        shown(self).openEditor(plan.id, false);
        co_return routineResult(plan.id, plan.name);
    }

    // Deletes without the confirmation dialog that the row gesture shows, and a failed delete
    // reaches the caller as an exception.
    static QCoro::Task<McpJson> remove(QPointer<RoutinesScreenState> self, McpJson params)
    {
        const QString name = givenName(params);
        QCoro::Task<db::WorkoutPlan> finding = find(self, name);
        const db::WorkoutPlan plan = co_await std::move(finding);
        co_await shown(self).scope()->databaseProvider()->softDeleteRoutine(plan.id);
        co_return routineResult(plan.id, plan.name);
    }

    static QCoro::Task<McpJson> start(QPointer<RoutinesScreenState> self, McpJson params)
    {
        const QString name = givenName(params);
        QCoro::Task<db::WorkoutPlan> finding = find(self, name);
        const db::WorkoutPlan plan = co_await std::move(finding);
        QCoro::Task<QString> starting = shown(self).startAndOpen(plan.id);
        const QString id = co_await std::move(starting);
        McpJson result = routineResult(plan.id, plan.name);
        // The reply holds both ids: routine_id is the plan, workout_id the session just started
        // from it.
        result["workout_id"] = toMcpJson(id);
        co_return result;
    }
};

namespace {
// The lambda keeps only the pointer, so the text must be a string literal or live as long as the
// label. Translation happens at each call with the localizations passed in, so the label follows
// the language.
McpAction::Label label(const char *text)
{
    return [text](const AppLocalizations &l10n, const McpJson &) { return l10n.translate(kContext, text); };
}
} // namespace

QList<McpAction> RoutinesScreenState::buildActions()
{
    // The handlers below are plain lambdas that pass this pointer and the parameters by value into
    // a coroutine. The coroutine's frame then owns both, and nothing depends on the lambda's
    // captures after a wait.
    QPointer<RoutinesScreenState> self(this);
    const McpJson nameSchema = McpAction::param(
        QStringLiteral("string"), true, QStringLiteral("Name of an existing routine. Matched case-insensitively."));

    McpAction create;
    create.id = QStringLiteral("routines.create");
    create.description = QStringLiteral(
        "Create a routine and open its editor (sub-route \"routine_form\"), so `routine_form.*` actions can fill it "
        "at once. \"name\" (1–100 characters) defaults to \"New routine\" in the window's language; \"description\" "
        "is optional. Returns \"routine_id\" and \"name\".");
    create.paramsSchema["name"] = McpAction::param(QStringLiteral("string"), false,
                                                   QStringLiteral("Name of the new routine (1–100 characters)."));
    create.paramsSchema["description"] =
        McpAction::param(QStringLiteral("string"), false, QStringLiteral("Optional description."));
    create.label = label(QT_TRANSLATE_NOOP("RoutinesScreen", "Create routine"));
    // Not wrapped in withParamChecks(), unlike the three actions below, since create() checks the
    // types itself and accepts a missing name.
    create.handler = [self](McpJson params) { return RoutinesScreenActions::create(self, std::move(params)); };

    McpAction edit;
    edit.id = QStringLiteral("routines.edit_by_name");
    edit.description = QStringLiteral(
        "Open the editor of an existing routine, looked up by case-insensitive name. Requires a \"name\" string. "
        "Fails with the available names when none matches.");
    edit.paramsSchema["name"] = nameSchema;
    edit.label = label(QT_TRANSLATE_NOOP("RoutinesScreen", "Edit routine"));
    // The schema is an argument here, so its "name" entry has to be set beforehand. The check runs
    // ahead of the handler, which lets givenName() read the parameter without testing it.
    edit.handler = withParamChecks(edit.paramsSchema, {nameCheck("routines.edit_by_name")}, [self](McpJson params) {
        return RoutinesScreenActions::edit(self, std::move(params));
    });

    McpAction remove;
    remove.id = QStringLiteral("routines.delete_by_name");
    remove.description = QStringLiteral(
        "Delete a routine (soft delete), looked up by case-insensitive name. Requires a \"name\" string. Workouts "
        "logged with it stay in the history.");
    remove.paramsSchema["name"] = nameSchema;
    remove.label = label(QT_TRANSLATE_NOOP("RoutinesScreen", "Delete routine"));
    remove.handler =
        withParamChecks(remove.paramsSchema, {nameCheck("routines.delete_by_name")},
                        [self](McpJson params) { return RoutinesScreenActions::remove(self, std::move(params)); });

    McpAction start;
    start.id = QStringLiteral("routines.start_by_name");
    start.description = QStringLiteral(
        "Start a workout from a routine, looked up by case-insensitive name, and open it (sub-route "
        "\"workout_session\"). Its exercises come in the routine's order; each gets the routine's target sets × "
        "reps, else the active phase's planned sets; the routine's rest drives the rest timer. Fails while another "
        "workout is unfinished (use workout.continue) or when the routine has no exercises.");
    start.paramsSchema["name"] = nameSchema;
    start.label = label(QT_TRANSLATE_NOOP("RoutinesScreen", "Start routine"));
    start.handler = withParamChecks(start.paramsSchema, {nameCheck("routines.start_by_name")}, [self](McpJson params) {
        return RoutinesScreenActions::start(self, std::move(params));
    });

    return {create, edit, remove, start};
}

} // namespace liftora
