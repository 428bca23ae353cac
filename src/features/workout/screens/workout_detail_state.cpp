/*
 * Reads one workout from the database and turns it into display text on request. open() pushes the
 * page with the workout's id, setWorkoutId() and start() each begin a load(), and load() keeps the
 * result in m_detail, from which the getters build their values on every read. A change of
 * language or units therefore needs only the changed signal, not another read. confirmDelete()
 * asks first, then hands over to deleteWorkout(), which closes the page. After each wait on the
 * database or the dialog, the page's own pointer is checked before its members are used.
 */
#include "workout_detail_state.h"

#include "core/common/exception.h"
#include "core/common/log_failure.h"
#include "core/constants/exercise_type.h"
#include "core/database/database.h"
#include "core/l10n/language_controller.h"
#include "core/mcp/mcp_app_state.h"
#include "core/navigation/dialog_host.h"
#include "core/navigation/navigator.h"
#include "core/providers/app_scope.h"
#include "core/providers/workout_settings.h"
#include "core/widgets/value_input_logic.h"
#include "core/l10n/long_date.h"
#include "core/navigation/routes.h"
#include "features/workout/workout_logic.h"
#include "workout_screen_state.h"

#include <QCoreApplication>
#include <QLoggingCategory>

namespace liftora {

Q_DECLARE_LOGGING_CATEGORY(lcWorkout)

namespace {
constexpr const char *kContext = "WorkoutDetail";
// The context must equal the one in the QT_TRANSLATE_NOOP calls below; otherwise the lookup finds
// no entry and returns the English source text.
QString translated(const char *text)
{
    return QCoreApplication::translate(kContext, text);
}

} // namespace

WorkoutDetailState::WorkoutDetailState(QObject *parent) : ScreenState(parent), SubRoutePage(kRoute) {}

WorkoutDetailState::~WorkoutDetailState() = default;

QString WorkoutDetailState::view()
{
    return routes::view(QString::fromLatin1(kRoute)).toString();
}

void WorkoutDetailState::open(Navigator *navigator, const QString &workoutId)
{
    if (navigator && !workoutId.isEmpty())
        navigator->push(QString::fromLatin1(kRoute), QUrl(view()), {{QStringLiteral("workoutId"), workoutId}});
}

void WorkoutDetailState::start()
{
    m_container = scope();
    // The getters format m_detail anew on each call, so emitting changed is enough here and for
    // the settings below.
    connect(scope()->languageController(), &LanguageController::languageChanged, this, &WorkoutDetailState::changed);
    connect(scope()->workoutSettingsProvider(), &WorkoutSettingsNotifier::valueChanged, this,
            &WorkoutDetailState::changed);
    // Queued, so it runs from the event loop after start() has returned; Qt drops the call if the
    // page is destroyed first.
    QMetaObject::invokeMethod(this, &WorkoutDetailState::reportSubRoute, Qt::QueuedConnection);
    // A QCoro coroutine starts at once and runs on when its Task is dropped, so start() does not
    // wait for the read.
    auto task = logFailure(load(), lcWorkout, "workout detail:");
    Q_UNUSED(task)
}

void WorkoutDetailState::setWorkoutId(const QString &id)
{
    if (id == m_workoutId)
        return;
    m_workoutId = id;
    Q_EMIT workoutIdChanged();
    // Without a scope the id is only stored, and start() loads it later. With one, the page
    // switches to the new workout at once.
    if (scope()) {
        auto task = logFailure(load(), lcWorkout, "workout detail:");
        Q_UNUSED(task)
    }
}

void WorkoutDetailState::reportSubRoute()
{
    showSubRoute(m_container, QStringLiteral("Workout details"));
}

QCoro::Task<void> WorkoutDetailState::load()
{
    // The page can be destroyed while the database answers. The weak pointer then turns null, and
    // the coroutine ends without touching members.
    QPointer self(this);
    // With no id nothing is read and loading keeps its value, so a page still waiting for its id
    // does not count as missing.
    if (!scope() || m_workoutId.isEmpty())
        co_return;
    // The plan is not shown here, so no phase is asked for.
    std::optional<db::WorkoutDetail> detail = co_await scope()->databaseProvider()->getWorkoutDetail(m_workoutId, {});
    if (!self)
        co_return;
    // Both members are set before the single signal because missing() combines them: loading over
    // and no detail means the workout was not found.
    m_detail = std::move(detail);
    m_loading = false;
    Q_EMIT changed();
}

QString WorkoutDetailState::name() const
{
    return m_detail ? m_detail->session.name.value_or(QString()) : QString();
}

QString WorkoutDetailState::date() const
{
    if (!m_detail || !scope())
        return {};
    // The day is taken after the change to local time: a start at 23:30 UTC belongs to the next
    // day in a UTC+2 zone.
    return formatLongDate(m_detail->session.startedAt.toLocalTime().date(), scope()->languageController()->language());
}

QString WorkoutDetailState::duration() const
{
    // A workout without a finish time has no duration and gives an empty text, not a zero.
    if (!m_detail || !m_detail->session.finishedAt)
        return {};
    return workout::elapsedText(m_detail->session.finishedAt->toSecsSinceEpoch()
                                - m_detail->session.startedAt.toSecsSinceEpoch());
}

QString WorkoutDetailState::notes() const
{
    return m_detail ? m_detail->session.notes.value_or(QString()).trimmed() : QString();
}

// Counts the sets that have a completion time, over all exercises. Sets without one still appear
// in exercises(), with done as false.
int WorkoutDetailState::setsDone() const
{
    int done = 0;
    if (m_detail)
        for (const db::WorkoutExercise &entry : m_detail->exercises)
            for (const db::WorkoutSet &set : entry.sets)
                done += set.completedAt ? 1 : 0;
    return done;
}

namespace {
// Gathers the decimal point of the current language and the preferred units. The scope must not be
// null, so callers check it first; since nothing is cached, each call sees the latest settings.
workout::NumberFormat formatOf(AppScope *scope)
{
    workout::NumberFormat f;
    f.decimalPoint = decimalPointFor(scope->languageController()->language());
    const WorkoutSettings settings = scope->workoutSettingsProvider()->settingsOrDefaults();
    f.weightUnit = settings.weightUnit;
    f.distanceUnit = settings.distanceUnit;
    return f;
}
} // namespace

QString WorkoutDetailState::volume() const
{
    if (!m_detail || !scope())
        return {};
    // The exercises' volumes are added as plain numbers and written as text once, at the end, so
    // the unit is applied to the sum only.
    double total = 0;
    for (const db::WorkoutExercise &entry : m_detail->exercises)
        total += workout::volume(entry.exercise, entry.sets);
    return workout::loadText(total, LoadUnit::weight, formatOf(scope()));
}

// Builds the whole nested list anew on each read, with the format fetched once for all rows.
// Before the workout is loaded the list is empty.
QVariantList WorkoutDetailState::exercises() const
{
    QVariantList out;
    if (!m_detail || !scope())
        return out;
    const workout::NumberFormat f = formatOf(scope());
    for (const db::WorkoutExercise &entry : m_detail->exercises) {
        QVariantList sets;
        for (const db::WorkoutSet &set : entry.sets) {
            QString text =
                workout::setText(entry.exercise, set.reps, set.weight, set.durationSeconds, set.distanceMeters, f);
            // The RPE is joined to the set's text, with a dash in place of an empty text. Passing
            // both values to one arg() call replaces %1 and %2 in a single pass, so a percent sign
            // inside the first value cannot be taken for a placeholder.
            if (set.rpe)
                text = translated(QT_TRANSLATE_NOOP("WorkoutDetail", "%1 at RPE %2"))
                           .arg(text.isEmpty() ? QStringLiteral("—") : text,
                                formatShown(*set.rpe, ShownUnit{QString(), 1.0, -1}, f.decimalPoint));
            // The number of a working set, W, D or F otherwise, as the running workout marks it.
            const QString mark = set.setType == QLatin1String("warmup")    ? QStringLiteral("W")
                                 : set.setType == QLatin1String("drop")    ? QStringLiteral("D")
                                 : set.setType == QLatin1String("failure") ? QStringLiteral("F")
                                                                           : QString::number(set.setNumber);
            sets << QVariantMap{{QStringLiteral("number"), mark},
                                {QStringLiteral("text"), text.isEmpty() ? QStringLiteral("—") : text},
                                {QStringLiteral("done"), set.completedAt.has_value()}};
        }
        const QString volume = workout::liftsWeight(entry.exercise)
                                   ? workout::loadText(workout::volume(entry.exercise, entry.sets), LoadUnit::weight, f)
                                   : QString();
        out << QVariantMap{{QStringLiteral("id"), entry.exercise.id},
                           {QStringLiteral("name"), entry.exercise.name},
                           {QStringLiteral("symbol"), exerciseTypeSymbol(entry.exercise.type)},
                           {QStringLiteral("volume"), volume},
                           {QStringLiteral("sets"), sets}};
    }
    return out;
}

void WorkoutDetailState::confirmDelete()
{
    if (!scope() || !m_detail)
        return;
    // The pointer is a parameter and not a capture: parameters are copied into the coroutine's
    // frame, while captures would live in the lambda object, which is gone once confirmDelete()
    // returns and the dialog is still open.
    auto run = [](QPointer<WorkoutDetailState> self) -> QCoro::Task<void> {
        DialogRequest request;
        request.title = translated(QT_TRANSLATE_NOOP("WorkoutDetail", "Delete workout?"));
        request.message = translated(
            QT_TRANSLATE_NOOP("WorkoutDetail", "This workout and its sets will be deleted from this device."));
        request.cancelLabel = translated(QT_TRANSLATE_NOOP("WorkoutDetail", "Cancel"));
        request.confirmLabel = translated(QT_TRANSLATE_NOOP("WorkoutDetail", "Delete"));
        request.destructive = true;
        const bool yes = co_await self->scope()->dialogHost()->confirm(request);
        // The page may have been closed while the question was open, so a yes alone is not enough.
        if (yes && self)
            co_await self->deleteWorkout();
    };
    auto task = logFailure(run(QPointer(this)), lcWorkout, "workout detail:");
    Q_UNUSED(task)
}

// Closes the page only if the topmost pushed page has this route, so that a different page opened
// over it during the deletion is not popped in its place.
QCoro::Task<void> WorkoutDetailState::deleteWorkout()
{
    QPointer self(this);
    if (!scope())
        co_return;
    // Kept separately because the scope is needed again after the wait, when it can no longer be
    // taken for granted that it exists.
    QPointer<AppScope> container = scope();
    co_await container->databaseProvider()->softDeleteWorkout(m_workoutId);
    // The page shows nothing once its workout is gone.
    if (self && container && container->navigator()->hasPushedPages()
        && container->navigator()->pushedPages().last().name == QLatin1String(kRoute))
        container->navigator()->pop();
}

} // namespace liftora
