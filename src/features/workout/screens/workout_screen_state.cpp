/*
 * Feeds the workout home page from one watched store read and turns its taps, and the matching
 * assistant actions, into new pages or workouts. start() opens the watch; when a read arrives, the
 * chosen exercises are pruned, dataChanged goes out and the picker gets the fresh catalogue. Until
 * then the getters answer with empty values. Search and tag filtering live in the picker, while
 * m_chosen keeps the order of choosing and is handed to the picker after a change. Gestures and
 * actions share startWith() and openSession(). Code that waits on the store holds the page through
 * a QPointer and tests it again before touching it.
 */
#include "workout_screen_state.h"

#include "core/common/exception.h"
#include "core/common/log_failure.h"
#include "core/constants/exercise_type.h"
#include "core/database/database.h"
#include "core/database/operations.h"
#include "core/database/routine_operations.h"
#include "core/database/workout_operations.h"
#include "core/diagnostics/startup_trace.h"
#include "core/l10n/language_controller.h"
#include "core/mcp/mcp_param_checks.h"
#include "core/navigation/navigator.h"
#include "core/providers/app_scope.h"
#include "core/providers/workout_settings.h"
#include "catalogue/name_lookup.h"
#include "core/l10n/long_date.h"
#include "catalogue/routine_logic.h"
#include "catalogue/exercise_filter.h"
#include "features/workout/workout_logic.h"
#include "exercise_progress_state.h"
#include "workout_detail_state.h"
#include "workout_history_state.h"
#include "workout_session_state.h"

#include <QCoreApplication>
#include <QLoggingCategory>

namespace liftora {

// Declares the category without defining it. Since this stands inside the namespace, the
// definition has to be in liftora too, or the program doesn't link.
Q_DECLARE_LOGGING_CATEGORY(lcWorkout)

namespace {
// Must equal the context string given to QT_TRANSLATE_NOOP in buildActions(); with a different one
// the lookup misses the translations collected for these labels.
constexpr const char *kContext = "WorkoutScreen";

// Gathers the page's data in one pass and returns it by value. It works from the connection alone
// and touches no page state. A table newly read here also belongs in the mask in start(), so that
// its changes refresh the page.
WorkoutHomeData readHome(db::Connection &c)
{
    WorkoutHomeData data;
    data.exercises = db::ops::allExercises(c);
    data.tags = db::ops::allTags(c);
    data.tagIdsByExercise = workout::tagIdsByExercise(c.select<db::ExerciseTagAssignment>(""));
    data.unfinished = db::ops::unfinishedWorkout(c);
    data.recent = db::ops::workoutHistory(c, WorkoutScreenState::kRecentCount, 0);
    // Routines without exercises are dropped here, so the page doesn't offer one that would start
    // an empty workout: with counts 3, 0 and 5, two routines remain.
    for (const db::RoutineSummary &routine : db::ops::routineSummaries(c, QString()))
        if (routine.exerciseCount > 0)
            data.routines.append(routine);
    return data;
}

// The lambda keeps the bare pointer, so the text must live as long as the program, as a string
// literal does. Translation happens when the label is asked for, with the localizations passed in
// then, so it follows a change of language.
McpAction::Label label(const char *text)
{
    return [text](const AppLocalizations &l10n, const McpJson &) { return l10n.translate(kContext, text); };
}
} // namespace

WorkoutScreenState::WorkoutScreenState(QObject *parent) : ScreenState(parent)
{
    // This is where the page's filterChanged comes from. The tags, the search text and chosenCount
    // are all announced through it, so a change to m_chosen has to be passed on to the picker to
    // reach the view.
    connect(m_picker, &ExercisePickerState::changed, this, &WorkoutScreenState::filterChanged);
}

// Defined here because the header merely forward-declares db::Watch, and the unique_ptr that owns
// one needs the complete type to delete it.
WorkoutScreenState::~WorkoutScreenState()
{
    // Destroys the action holder while the rest of the page is still intact, before the members
    // and the base class are torn down.
    m_actions.reset();
}

void WorkoutScreenState::start()
{
    using db::tableBit;
    // Covers what readHome reads: the catalogue with its tags, the sessions and sets behind the
    // unfinished and recent workouts, and the plans behind the routines.
    const db::TableMask tables = tableBit<db::Exercise>() | tableBit<db::ExerciseTag>()
                                 | tableBit<db::ExerciseTagAssignment>() | tableBit<db::WorkoutSession>()
                                 | tableBit<db::WorkoutSet>() | tableBit<db::WorkoutPlan>()
                                 | tableBit<db::WorkoutPlanExercise>();
    startup::markOnce("workout route started");
    m_data = scope()->databaseProvider()->watch<WorkoutHomeData>(tables, &readHome);
    connect(m_data.get(), &db::WatchBase::updated, this, [this] {
        startup::markOnce("workout route: store read arrived");
        // Chosen exercises that left the catalogue are no longer chosen.
        QStringList kept;
        // Walking m_chosen on the outside keeps the order in which the exercises were chosen, and
        // that order is what startWorkout() passes on. If a, b and c were chosen and b was
        // deleted, a and c remain in that order.
        for (const QString &id : std::as_const(m_chosen))
            for (const db::Exercise &e : m_data->value().exercises)
                if (e.id == id)
                    kept << id;
        m_chosen = kept;
        Q_EMIT dataChanged();
        // The pruned choice goes in before the new catalogue, so the picker doesn't combine the
        // new rows with ids that have just been dropped.
        m_picker->setChosen(m_chosen);
        const WorkoutHomeData &home = m_data->value();
        m_picker->setCatalogue(home.exercises, home.tags, home.tagIdsByExercise);
        startup::markOnce("workout route: store read shown");
    });
    // Dates, numbers and exercise counts are formatted inside the getters, so a new language needs
    // no new store read, just a signal that makes the view read the properties again.
    connect(scope()->languageController(), &LanguageController::languageChanged, this,
            &WorkoutScreenState::dataChanged);
    // The weight unit is read while recent() builds its rows, so a changed setting is announced in
    // the same way.
    connect(scope()->workoutSettingsProvider(), &WorkoutSettingsNotifier::valueChanged, this,
            &WorkoutScreenState::dataChanged);
    m_actions = std::make_unique<McpActions>(scope()->mcpActionRegistryProvider());
    m_actions->setActions(buildActions());
}

const WorkoutHomeData *WorkoutScreenState::data() const
{
    // Null until the first read has arrived, which is also what loading() reports. The pointer
    // leads into the watch's current value: use it at once and don't keep it across an update or a
    // wait.
    return m_data && m_data->hasValue() ? &m_data->value() : nullptr;
}

const QList<McpAction> &WorkoutScreenState::actions() const
{
    // A function that returns a reference needs a list that outlives the call, so before start()
    // has made the holder this shared empty one stands in.
    static const QList<McpAction> none;
    return m_actions ? m_actions->actions() : none;
}

bool WorkoutScreenState::loading() const
{
    return data() == nullptr;
}

bool WorkoutScreenState::catalogueEmpty() const
{
    return m_picker->catalogueEmpty();
}

bool WorkoutScreenState::noMatch() const
{
    return m_picker->noMatch();
}

bool WorkoutScreenState::hasUnfinished() const
{
    return data() && data()->unfinished.has_value();
}

QString WorkoutScreenState::unfinishedName() const
{
    // An unfinished workout may have no name; it then gives an empty string, the same as when
    // there is no unfinished workout. Callers tell the two apart with hasUnfinished().
    return hasUnfinished() ? data()->unfinished->name.value_or(QString()) : QString();
}

QVariantList WorkoutScreenState::recent() const
{
    QVariantList out;
    if (!data() || !scope())
        return out;
    // The format is put together once per call from the current language and weight unit, then
    // used for the whole list, so the rows agree with one another.
    workout::NumberFormat f;
    f.decimalPoint = decimalPointFor(scope()->languageController()->language());
    f.weightUnit = scope()->workoutSettingsProvider()->settingsOrDefaults().weightUnit;
    const QString language = scope()->languageController()->language();
    for (const db::WorkoutOverview &o : data()->recent)
        out << workoutOverviewFields(o, language, f);
    return out;
}

void WorkoutScreenState::toggleTag(const QString &tagId)
{
    m_picker->toggleTag(tagId);
}

void WorkoutScreenState::toggleExercise(const QString &exerciseId)
{
    // removeOne() reports whether the id was there, so one call both tests and removes. An id that
    // was absent is appended, which keeps the list free of duplicates and puts an exercise that is
    // chosen again at the end.
    if (!m_chosen.removeOne(exerciseId))
        m_chosen.append(exerciseId);
    m_picker->setChosen(m_chosen);
}

QString WorkoutScreenState::defaultName() const
{
    // English is the fallback for a page without a scope, since the language comes from the
    // scope's controller.
    const QString language = scope() ? scope()->languageController()->language() : QStringLiteral("en");
    return formatLongDate(QDate::currentDate(), language);
}

// Takes the ids by value, because the coroutine outlives the call and its own clearing of m_chosen
// must not empty the list it was given. The throw for a lost page reaches whoever awaits the task:
// an action passes it on, startWorkout() logs it.
QCoro::Task<QString> WorkoutScreenState::startWith(QStringList exerciseIds)
{
    QPointer self(this);
    if (!scope())
        throw Exception(QStringLiteral("The Workout route is no longer shown."));
    QPointer<AppScope> container = scope();
    const QString active = container->workoutSettingsProvider()->settingsOrDefaults().activePhaseId;
    const QString id = co_await container->databaseProvider()->startWorkout(defaultName(), exerciseIds, active);
    // The page may have been closed while the store was writing. The workout exists by then, so
    // its id is still returned; just the clearing of the choice and the opening are skipped.
    if (self) {
        m_chosen.clear();
        m_picker->setChosen(m_chosen);
        openSession(id);
    }
    co_return id;
}

void WorkoutScreenState::startWorkout()
{
    // Nobody awaits a tap, so logFailure() wraps the task to keep an error from getting lost.
    // Letting go of the task object doesn't cancel the coroutine.
    auto task = logFailure(startWith(m_chosen), lcWorkout, "starting a workout failed:");
    Q_UNUSED(task)
}

QVariantList WorkoutScreenState::routines() const
{
    QVariantList out;
    if (!data() || !scope())
        return out;
    const AppLocalizations l10n = scope()->languageController()->localizations();
    for (const db::RoutineSummary &r : data()->routines)
        out << QVariantMap{{QStringLiteral("id"), r.plan.id},
                           {QStringLiteral("name"), r.plan.name},
                           {QStringLiteral("exercises"), routines::exerciseCountText(r.exerciseCount, l10n)}};
    return out;
}

// A free coroutine that gets the page as a QPointer argument, so the pointer lives in the
// coroutine's own frame. Unlike startWith(), it ends quietly with an empty id when the page is
// gone, and it leaves the exercises chosen in the picker alone.
static QCoro::Task<QString> startRoutineAndOpen(QPointer<WorkoutScreenState> self, QString planId)
{
    if (!self || !self->scope())
        co_return QString();
    QPointer<AppScope> container = self->scope();
    const QString active = container->workoutSettingsProvider()->settingsOrDefaults().activePhaseId;
    const QString id = co_await container->databaseProvider()->startRoutineWorkout(planId, active);
    // Both are tested again after the wait: the page, so that a closed one doesn't open a session,
    // and the scope, whose navigator is needed for the push.
    if (self && container)
        container->navigator()->push(QString::fromLatin1(WorkoutSessionState::kRoute),
                                     QUrl(WorkoutSessionState::view()), {{QStringLiteral("sessionId"), id}});
    co_return id;
}

void WorkoutScreenState::startRoutine(const QString &planId)
{
    auto task = logFailure(startRoutineAndOpen(QPointer<WorkoutScreenState>(this), planId), lcWorkout,
                           "starting a workout failed:");
    Q_UNUSED(task)
}

void WorkoutScreenState::continueWorkout()
{
    // Data can change between drawing the button and the tap, so the unfinished workout is looked
    // up again; without one the tap does nothing.
    if (hasUnfinished())
        openSession(data()->unfinished->id);
}

void WorkoutScreenState::openSession(const QString &sessionId)
{
    if (scope())
        scope()->navigator()->push(QString::fromLatin1(WorkoutSessionState::kRoute), QUrl(WorkoutSessionState::view()),
                                   {{QStringLiteral("sessionId"), sessionId}});
}

void WorkoutScreenState::openHistory()
{
    if (scope())
        scope()->navigator()->push(QString::fromLatin1(WorkoutHistoryState::kRoute), QUrl(WorkoutHistoryState::view()));
}

void showShellRoute(AppScope *scope, const QString &route)
{
    if (!scope)
        return;
    // Goes through the registered action instead of calling the shell directly, so both ways of
    // changing the route behave alike. If no such action is registered, nothing happens.
    const std::optional<McpAction> navigate = scope->mcpActionRegistryProvider()->find(QStringLiteral("app.navigate"));
    if (!navigate)
        return;
    McpJson params = McpJson::object();
    params["route"] = toMcpJson(route);
    // The lambda captures nothing and takes the running task as a parameter, which is moved into
    // the coroutine's frame. A capture would be lost once this temporary lambda is destroyed,
    // while the coroutine may still be waiting.
    auto task = [](QCoro::Task<McpJson> run) -> QCoro::Task<void> {
        try {
            co_await std::move(run);
        } catch (...) {
            qCWarning(lcWorkout).noquote() << "showing a route failed:" << describeException(std::current_exception());
        }
    }(navigate->handler(params));
    Q_UNUSED(task)
}

void WorkoutScreenState::openExercises()
{
    showShellRoute(scope(), QStringLiteral("exercises"));
}

void WorkoutScreenState::openWorkout(const QString &workoutId)
{
    if (scope())
        WorkoutDetailState::open(scope()->navigator(), workoutId);
}

// ---- the actions ----

struct WorkoutScreenActions {
    // Turns a page that has gone into an error the assistant can read. The reference holds only up
    // to the next co_await, so the actions call this again after a wait instead of keeping the
    // result.
    static WorkoutScreenState &shown(const QPointer<WorkoutScreenState> &self)
    {
        if (!self || !self->scope())
            throw Exception(QStringLiteral("The Workout route is no longer shown."));
        return *self;
    }

    // Resolves the whole list before starting, so one unknown name means that no workout is
    // created. Without names the list stays empty and an empty workout starts.
    static QCoro::Task<McpJson> start(QPointer<WorkoutScreenState> self, McpJson params)
    {
        QStringList names;
        const auto it = params.find("exercise_names");
        if (it != params.end() && !it->is_null()) {
            if (!it->is_string())
                throw Exception(QStringLiteral(
                    "workout.start takes \"exercise_names\" as one string of names separated by commas."));
            // Blank pieces are skipped, so "Bench press, , Squat," gives two names.
            for (const QString &name : QString::fromStdString(it->get<std::string>()).split(QLatin1Char(',')))
                if (!name.trimmed().isEmpty())
                    names << name.trimmed();
        }
        QPointer<AppScope> scope = shown(self).scope();
        const QList<db::Exercise> catalogue = co_await scope->databaseProvider()->getAllExercises();
        QStringList ids;
        McpJson chosen = McpJson::array();
        for (const QString &name : std::as_const(names)) {
            const auto found = findByName(catalogue, name);
            // The two-argument arg() fills both places in one pass, so a name that happens to
            // contain "%2" isn't replaced itself.
            if (!found)
                throw Exception(QStringLiteral("No exercise named \"%1\". Available: %2.")
                                    .arg(name, availableNames(catalogue, name)));
            // Compared by id after the lookup, so "Squat, squat" adds the exercise once although
            // the texts differ.
            if (ids.contains(found->id))
                continue;
            ids << found->id;
            chosen.push_back(toMcpJson(found->name));
        }
        const QString id = co_await shown(self).startWith(ids);
        McpJson result = McpJson::object();
        result["workout_id"] = toMcpJson(id);
        result["exercises"] = std::move(chosen);
        co_return result;
    }

    static QCoro::Task<McpJson> resume(QPointer<WorkoutScreenState> self, McpJson)
    {
        QPointer<AppScope> scope = shown(self).scope();
        // Asks the store instead of data(), so the action also works before the page's first read
        // has arrived.
        const auto unfinished = co_await scope->databaseProvider()->getUnfinishedWorkout();
        if (!unfinished)
            throw Exception(QStringLiteral("No unfinished workout to continue."));
        shown(self).openSession(unfinished->id);
        McpJson result = McpJson::object();
        result["workout_id"] = toMcpJson(unfinished->id);
        result["name"] = toMcpJson(unfinished->name.value_or(QString()));
        co_return result;
    }

    static QCoro::Task<McpJson> history(QPointer<WorkoutScreenState> self, McpJson)
    {
        shown(self).openHistory();
        co_return McpJson();
    }

    static QCoro::Task<McpJson> progress(QPointer<WorkoutScreenState> self, McpJson params)
    {
        // at() throws on a missing key; the non-blank check attached in buildActions() runs first
        // and answers with a clearer message.
        const QString name = QString::fromStdString(params.at("exercise_name").get<std::string>()).trimmed();
        QPointer<AppScope> scope = shown(self).scope();
        const std::optional<db::Exercise> found = co_await scope->databaseProvider()->findExerciseByName(name);
        if (!found) {
            // Only a miss reads the catalogue, for the names closest to the one given.
            const QList<db::Exercise> catalogue = co_await shown(self).scope()->databaseProvider()->getAllExercises();
            throw Exception(
                QStringLiteral("No exercise named \"%1\". Available: %2.").arg(name, availableNames(catalogue, name)));
        }
        ExerciseProgressState::open(shown(self).scope()->navigator(), found->id);
        McpJson result = McpJson::object();
        result["exercise"] = toMcpJson(found->name);
        co_return result;
    }
};

QList<McpAction> WorkoutScreenState::buildActions()
{
    // Handlers may be called after the page has closed. A QPointer turns null then, and shown()
    // reports it, where a captured this would dangle.
    QPointer<WorkoutScreenState> self(this);

    McpAction start;
    start.id = QStringLiteral("workout.start");
    start.description = QStringLiteral(
        "Start a workout and open it. \"exercise_names\" lists exercises of the catalogue, separated by commas and "
        "matched case-insensitively; their sets come from the active phase. Without it the workout starts empty. "
        "Fails while another workout is unfinished (use workout.continue).");
    start.paramsSchema["exercise_names"] =
        McpAction::param(QStringLiteral("string"), false,
                         QStringLiteral("Comma-separated exercise names, e.g. \"Bench press, Squat\"."));
    start.label = label(QT_TRANSLATE_NOOP("WorkoutScreen", "Start workout"));
    // The lambda isn't a coroutine itself: it passes its captured pointer as an argument, which is
    // copied into the coroutine's frame and so survives the handler. No checks are attached, as
    // the one parameter is optional and start() tests its type.
    start.handler = [self](McpJson params) { return WorkoutScreenActions::start(self, std::move(params)); };

    McpAction resume;
    resume.id = QStringLiteral("workout.continue");
    resume.description = QStringLiteral("Open the unfinished workout to go on logging it.");
    resume.label = label(QT_TRANSLATE_NOOP("WorkoutScreen", "Continue workout"));
    resume.handler = [self](McpJson params) { return WorkoutScreenActions::resume(self, std::move(params)); };

    McpAction history;
    history.id = QStringLiteral("workout.open_history");
    history.description = QStringLiteral("Open the history of finished workouts, newest first.");
    history.label = label(QT_TRANSLATE_NOOP("WorkoutScreen", "Open history"));
    history.handler = [self](McpJson params) { return WorkoutScreenActions::history(self, std::move(params)); };

    McpAction progress;
    progress.id = QStringLiteral("workout.open_progress");
    progress.description = QStringLiteral(
        "Open an exercise's personal records and progress charts (best estimated one-rep max and volume per "
        "finished workout). \"exercise_name\" is matched case-insensitively; then exercise_progress.read tells "
        "what the page shows.");
    progress.paramsSchema["exercise_name"] =
        McpAction::param(QStringLiteral("string"), true, QStringLiteral("The exercise's name, e.g. \"Bench press\"."));
    progress.label = label(QT_TRANSLATE_NOOP("WorkoutScreen", "Open progress"));
    progress.handler = withParamChecks(
        progress.paramsSchema,
        {nonBlankParam("exercise_name",
                       QStringLiteral("workout.open_progress requires a non-empty \"exercise_name\"."))},
        [self](McpJson params) { return WorkoutScreenActions::progress(self, std::move(params)); });

    return {start, resume, history, progress};
}

} // namespace liftora
