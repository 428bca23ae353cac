/*
 * Runs the page of one workout: it loads the session into m_detail, turns its sets into display
 * rows and writes edits back to the database. m_detail is the working copy and m_rows is derived
 * from it. An edit of a set finds that set through its row, changes both, then starts a write that
 * reads the new value from m_detail. Adding or removing a set, or adding an exercise, goes to the
 * database first and is followed by a full load(). Finishing stores the end of the workout, works
 * out a summary with the records beaten and stops the clocks. Database work runs in coroutines
 * that may outlive the page, so they check a QPointer to it after waiting.
 */
#include "workout_session_state.h"

#include "catalogue/exercise_type_symbols.h"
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
#include "core/navigation/routes.h"
#include "features/workout/exercise_figures.h"
#include "features/workout/rest_timer.h"
#include "workout_screen_state.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QLoggingCategory>

#include <cmath>

namespace liftora {

Q_LOGGING_CATEGORY(lcWorkout, "liftora.workout")

namespace {

// Must stay equal to the context given to each QT_TRANSLATE_NOOP below. The macro only marks the
// text for extraction; the lookup happens here under this context, and a mismatch would show the
// source text.
constexpr const char *kContext = "WorkoutSession";
// Looks the text up at the time of the call, so a string already stored in a row keeps its old
// language until rebuildRows() makes the row again.
QString translated(const char *text)
{
    return QCoreApplication::translate(kContext, text);
}

// The set's kind as its number cell shows it: the number of a working set, W, D or F otherwise
// (the marks other trackers use), and its name for the screen reader.
void markKind(WorkoutRow &row, const db::WorkoutSet &set)
{
    row.setKind = set.setType;
    if (set.setType == QLatin1String("warmup")) {
        row.setKindMark = QStringLiteral("W");
        row.setKindName = translated(QT_TRANSLATE_NOOP("WorkoutSession", "Warm-up set"));
    } else if (set.setType == QLatin1String("drop")) {
        row.setKindMark = QStringLiteral("D");
        row.setKindName = translated(QT_TRANSLATE_NOOP("WorkoutSession", "Drop set"));
    } else if (set.setType == QLatin1String("failure")) {
        row.setKindMark = QStringLiteral("F");
        row.setKindName = translated(QT_TRANSLATE_NOOP("WorkoutSession", "Set to failure"));
    } else {
        // Any other type code lands here too: it is numbered and named like a working set, while
        // row.setKind keeps the code as stored.
        row.setKindMark = QString::number(set.setNumber);
        row.setKindName = translated(QT_TRANSLATE_NOOP("WorkoutSession", "Working set"));
    }
}

// Asks with SetType::working whatever the set's own type is, so a warm-up or drop set gets the
// same input fields as the other sets of its exercise.
sets_editor::RowKind kindOf(const db::Exercise &exercise)
{
    return sets_editor::rowKind(SetType::working, exerciseTypeFromCode(exercise.type));
}

} // namespace

// The clock ticks once a second and only announces elapsedChanged; elapsedText() computes the time
// from timestamps when read, so a late or lost tick causes no drift.
WorkoutSessionState::WorkoutSessionState(QObject *parent) : ScreenState(parent), SubRoutePage(kRoute)
{
    m_clock.setInterval(1000);
    connect(&m_clock, &QTimer::timeout, this, &WorkoutSessionState::elapsedChanged);
}

// Releases the actions in the body, while the other members still exist, instead of leaving them
// to the member destruction order.
WorkoutSessionState::~WorkoutSessionState()
{
    m_actions.reset();
}

QString WorkoutSessionState::view()
{
    return routes::view(QString::fromLatin1(kRoute)).toString();
}

// Needs scope() to be available. An id that was set before there was a scope is loaded here; one
// that comes later is loaded by setSessionId(). The workout and the exercise catalogue load
// independently and may finish in either order.
void WorkoutSessionState::start()
{
    // Kept as a member because reportSubRoute() runs later from the event loop and uses this
    // container.
    m_container = scope();
    // Numbers, units and translated names are baked into the rows as text, so a change of language
    // or settings has to rebuild them before formatChanged is sent.
    const auto refreshFormat = [this] {
        rebuildRows();
        Q_EMIT formatChanged();
    };
    connect(scope()->languageController(), &LanguageController::languageChanged, this, refreshFormat);
    connect(scope()->languageController(), &LanguageController::languageChanged, this,
            &WorkoutSessionState::scheduleSubRouteReport);
    connect(scope()->workoutSettingsProvider(), &WorkoutSettingsNotifier::valueChanged, this, refreshFormat);
    m_clock.start();
    m_actions = std::make_unique<McpActions>(scope()->mcpActionRegistryProvider());
    m_actions->setActions(buildActions());
    scheduleSubRouteReport();
    if (!m_sessionId.isEmpty()) {
        // The task is not awaited: a QCoro coroutine starts when it is called and goes on by
        // itself, with failures logged under lcWorkout.
        auto task = logFailure(load(), lcWorkout, "loading the workout failed:");
        Q_UNUSED(task)
    }
    auto catalogue = logFailure(reloadCatalogue(), lcWorkout, "loading the exercises failed:");
    Q_UNUSED(catalogue)
}

// Setting the same id again does nothing, so this is no way to force a reload. Without a scope the
// id is only remembered, and start() loads it.
void WorkoutSessionState::setSessionId(const QString &id)
{
    if (id == m_sessionId)
        return;
    m_sessionId = id;
    Q_EMIT sessionIdChanged();
    if (scope()) {
        auto task = logFailure(load(), lcWorkout, "loading the workout failed:");
        Q_UNUSED(task)
    }
}

const QList<McpAction> &WorkoutSessionState::actions() const
{
    // The function returns a reference, so the empty case needs a list that outlives the call.
    static const QList<McpAction> none;
    return m_actions ? m_actions->actions() : none;
}

// Read afresh on each call, so callers get the current language and units. Without a scope the
// defaults of NumberFormat apply.
workout::NumberFormat WorkoutSessionState::format() const
{
    workout::NumberFormat f;
    if (scope()) {
        f.decimalPoint = decimalPointFor(scope()->languageController()->language());
        const WorkoutSettings settings = scope()->workoutSettingsProvider()->settingsOrDefaults();
        f.weightUnit = settings.weightUnit;
        f.distanceUnit = settings.distanceUnit;
    }
    return f;
}

AppLocalizations WorkoutSessionState::localizations() const
{
    return scope() ? scope()->languageController()->localizations() : AppLocalizations();
}

QString WorkoutSessionState::name() const
{
    return m_detail ? m_detail->session.name.value_or(QString()) : QString();
}

QString WorkoutSessionState::notes() const
{
    return m_detail ? m_detail->session.notes.value_or(QString()) : QString();
}

// A finished workout is measured to its finish, a running one to now. Started at 10:00:00 and read
// at 10:42:05, it passes 2525 seconds to the formatter. Before the load it shows zero.
QString WorkoutSessionState::elapsedText() const
{
    if (!m_detail)
        return workout::elapsedText(0);
    const qint64 end = m_detail->session.finishedAt ? m_detail->session.finishedAt->toSecsSinceEpoch()
                                                    : QDateTime::currentSecsSinceEpoch();
    return workout::elapsedText(end - m_detail->session.startedAt.toSecsSinceEpoch());
}

// Returns a code for the page to act on, not a text to show. Empty means no hint: either the
// catalogue has not arrived yet or there are exercises left to add.
QString WorkoutSessionState::addableHint() const
{
    if (!m_picker.loaded())
        return {};
    if (m_picker.catalogueEmpty())
        return QStringLiteral("catalogueEmpty");
    // This picker has no search or tags, so no rows means every exercise is in the workout.
    return m_picker.count() == 0 ? QStringLiteral("allAdded") : QString();
}

void WorkoutSessionState::setPickerOpen(bool open)
{
    if (open == m_pickerOpen)
        return;
    m_pickerOpen = open;
    Q_EMIT pickerOpenChanged();
}

// Returns whether the page may close. With the picker open, the first call closes the picker and
// answers false; the next one answers true.
bool WorkoutSessionState::requestClose()
{
    // The picker lies over the page like a sheet: back closes it, not the workout.
    if (!m_pickerOpen)
        return true;
    setPickerOpen(false);
    return false;
}

void WorkoutSessionState::openExercises()
{
    showShellRoute(scope(), QStringLiteral("exercises"));
}

// Supplies the picker's catalogue, while load() supplies the ids already in the workout. Both send
// addableChanged, because what can be added depends on the two together.
QCoro::Task<void> WorkoutSessionState::reloadCatalogue()
{
    QPointer self(this);
    if (!scope())
        co_return;
    QList<db::Exercise> all = co_await scope()->databaseProvider()->getAllExercises();
    // The page may have been destroyed during the await, so members must not be touched before
    // this check.
    if (!self)
        co_return;
    m_picker.setCatalogue(std::move(all), {}, {});
    Q_EMIT addableChanged();
}

// Replaces m_detail as a whole, which invalidates pointers obtained from setAt() or exerciseAt().
// Rows are rebuilt before the signals go out, so a listener that reads them sees the new state.
QCoro::Task<void> WorkoutSessionState::load()
{
    QPointer self(this);
    if (!scope() || m_sessionId.isEmpty())
        co_return;
    const QString active = scope()->workoutSettingsProvider()->settingsOrDefaults().activePhaseId;
    std::optional<db::WorkoutDetail> loaded =
        co_await scope()->databaseProvider()->getWorkoutDetail(m_sessionId, active);
    if (!self)
        co_return;
    // Has to be read before m_detail is replaced; afterwards a first load could not be told from a
    // reload.
    const bool wasLoading = !m_detail;
    m_detail = std::move(loaded);
    rebuildRows();
    if (wasLoading)
        Q_EMIT loadedChanged();
    Q_EMIT nameChanged();
    Q_EMIT notesChanged();
    Q_EMIT elapsedChanged();
    // Stays empty when no workout was found, which also clears ids held from an earlier load.
    QSet<QString> held;
    if (m_detail)
        for (const db::WorkoutExercise &entry : m_detail->exercises)
            held.insert(entry.exercise.id);
    m_picker.setHeld(std::move(held));
    Q_EMIT addableChanged();
}

// Builds one display row from the set at index, which must be valid for entry.sets. It reads
// stored values only, so refused text and its message, which never reach m_detail, are not carried
// over.
WorkoutRow WorkoutSessionState::makeRow(const db::WorkoutExercise &entry, qsizetype index) const
{
    const workout::NumberFormat f = format();
    const AppLocalizations l10n = localizations();
    const db::WorkoutSet &set = entry.sets[index];
    const sets_editor::RowKind kind = kindOf(entry.exercise);
    const LoadUnit unit = loadUnitFromCode(entry.exercise.intensityUnit);
    WorkoutRow row;
    row.setId = set.id;
    row.exerciseId = entry.exercise.id;
    row.exerciseName = entry.exercise.name;
    row.symbol = exerciseTypeSymbol(entry.exercise.type);
    // Only the first row of an exercise carries the last-time text.
    row.lastTime = index == 0 ? workout::lastTimeText(entry.exercise, entry.lastTime, f) : QString();
    row.setNumber = int(set.setNumber);
    // Plans are matched by set number, not by position in the list: set 1 takes plan[0]. Set 3 of
    // an exercise with two planned sets gives index 2, which is out of range, so it has no planned
    // set.
    const qsizetype planIndex = set.setNumber - 1;
    const db::PlannedSet *planned = planIndex >= 0 && planIndex < entry.plan.size() ? &entry.plan[planIndex] : nullptr;
    row.target = workout::targetText(entry.exercise, planned, f);
    row.isTime = sets_editor::isTimeRow(kind);
    row.primaryLabel = sets_editor::primaryLabel(kind, l10n);
    // Other kinds leave primaryText empty; a time is carried in row.seconds instead. A missing
    // value becomes an empty text, not a zero.
    if (kind == sets_editor::RowKind::workingReps)
        row.primaryText = set.reps ? QString::number(*set.reps) : QString();
    else if (kind == sets_editor::RowKind::workingDistance)
        row.primaryText = set.distanceMeters
                              ? formatShown(*set.distanceMeters, sets_editor::primaryUnit(kind, f), f.decimalPoint)
                              : QString();
    row.primarySuffix = sets_editor::primarySuffix(kind, f);
    row.primaryIsDecimal = sets_editor::primaryIsDecimal(kind);
    row.showsLoad = sets_editor::showsLoad(SetType::working, unit);
    row.loadLabel = sets_editor::loadLabel(unit, l10n);
    row.loadSuffix = sets_editor::loadSuffix(unit, f);
    row.loadText =
        set.weight ? formatShown(*set.weight, sets_editor::loadUnitShown(unit, f), f.decimalPoint) : QString();
    // An invalid QVariant stands for no time entered, which keeps it distinct from zero seconds.
    row.seconds = set.durationSeconds ? QVariant(*set.durationSeconds) : QVariant();
    row.completed = set.completedAt.has_value();
    markKind(row, set);
    row.showsRpe = scope() && scope()->workoutSettingsProvider()->settingsOrDefaults().trackEffort;
    row.rpeText = set.rpe ? formatShown(*set.rpe, ShownUnit{QString(), 1.0, -1}, f.decimalPoint) : QString();
    row.firstOfExercise = index == 0;
    row.lastOfExercise = index == entry.sets.size() - 1;
    return row;
}

// Derives all rows and headings from m_detail; with no detail both end up empty.
void WorkoutSessionState::rebuildRows()
{
    QList<WorkoutRow> rows;
    QVariantMap heads;
    if (m_detail)
        for (const db::WorkoutExercise &entry : m_detail->exercises) {
            for (qsizetype i = 0; i < entry.sets.size(); ++i)
                rows.append(makeRow(entry, i));
            // Headings are kept apart from the rows, so an exercise whose sets have all been
            // removed still has its name, symbol and last-time text, although it has no row.
            heads.insert(entry.exercise.id,
                         QVariantMap{{QStringLiteral("name"), entry.exercise.name},
                                     {QStringLiteral("symbol"), exerciseTypeSymbol(entry.exercise.type)},
                                     {QStringLiteral("lastTime"),
                                      workout::lastTimeText(entry.exercise, entry.lastTime, format())}});
        }
    m_rows.apply(rows);
    // Compared first, so that a rebuild which leaves the headings alone does not make their
    // listeners refresh.
    if (heads != m_heads) {
        m_heads = heads;
        Q_EMIT headsChanged();
    }
}

// Goes from row number to set id to the set in m_detail, and returns null for a row out of range
// or an id no longer there. The pointer leads into m_detail, so it must not be used after a
// co_await, during which load() may replace the detail.
db::WorkoutSet *WorkoutSessionState::setAt(int row)
{
    if (!m_detail || row < 0 || row >= m_rows.rows().size())
        return nullptr;
    const QString &id = m_rows.rows().at(row).setId;
    for (db::WorkoutExercise &entry : m_detail->exercises)
        for (db::WorkoutSet &set : entry.sets)
            if (set.id == id)
                return &set;
    return nullptr;
}

// Finds the exercise a row belongs to by its id. The pointer has the same short life as the one
// from setAt().
const db::WorkoutExercise *WorkoutSessionState::exerciseAt(int row) const
{
    if (!m_detail || row < 0 || row >= m_rows.rows().size())
        return nullptr;
    const QString &id = m_rows.rows().at(row).exerciseId;
    for (const db::WorkoutExercise &entry : m_detail->exercises)
        if (entry.exercise.id == id)
            return &entry;
    return nullptr;
}

// Looks up a row by the stored set number, which need not match the position within the exercise.
// Returns -1 when there is none.
int WorkoutSessionState::rowOf(const QString &exerciseId, int number) const
{
    const auto &rows = m_rows.rows();
    for (qsizetype i = 0; i < rows.size(); ++i)
        if (rows[i].exerciseId == exerciseId && rows[i].setNumber == number)
            return int(i);
    return -1;
}

// Uses the planned rest of the set with the same number, and the default when there is no such
// planned set or its rest is missing or not above zero. After set 2, a plan[1] with a rest of 90
// gives 90.
int WorkoutSessionState::restSecondsAfter(int row) const
{
    const db::WorkoutExercise *entry = exerciseAt(row);
    if (!entry)
        return RestTimer::kDefaultSeconds;
    const qsizetype planIndex = m_rows.rows().at(row).setNumber - 1;
    if (planIndex >= 0 && planIndex < entry->plan.size() && entry->plan[planIndex].restAfter
        && *entry->plan[planIndex].restAfter > 0)
        return int(*entry->plan[planIndex].restAfter);
    return RestTimer::kDefaultSeconds;
}

// Keeps the typed text in the row even if it is refused, so the user can correct it, while
// m_detail takes accepted values only. Accepted input without a value clears the stored one.
void WorkoutSessionState::setPrimaryText(int row, const QString &text)
{
    db::WorkoutSet *set = setAt(row);
    const db::WorkoutExercise *entry = exerciseAt(row);
    if (!set || !entry)
        return;
    WorkoutRow shown = m_rows.rows().at(row);
    shown.primaryText = text;
    const sets_editor::RowKind kind = kindOf(entry->exercise);
    // Text that is no number, or a value outside the limits, is refused with a message and
    // writes nothing.
    const sets_editor::FieldCheck check = sets_editor::checkPrimary(kind, text, format(), localizations());
    shown.primaryMessage = check.message;
    shown.primaryInvalid = !check.accepted();
    if (check.accepted() && kind == sets_editor::RowKind::workingDistance)
        set->distanceMeters = check.value;
    else if (check.accepted())
        set->reps = check.value ? std::optional<qint64>(qint64(std::llround(*check.value))) : std::nullopt;
    m_rows.setRow(row, shown);
    // The write comes last because writeValues() takes its values from m_detail, not from the
    // text.
    if (check.accepted()) {
        auto task = logFailure(writeValues(row), lcWorkout, "saving a set failed:");
        Q_UNUSED(task)
    }
}

// Works like setPrimaryText(), but the check depends on the exercise's intensity unit rather than
// on the kind of row.
void WorkoutSessionState::setLoadText(int row, const QString &text)
{
    db::WorkoutSet *set = setAt(row);
    const db::WorkoutExercise *entry = exerciseAt(row);
    if (!set || !entry)
        return;
    WorkoutRow shown = m_rows.rows().at(row);
    shown.loadText = text;
    const sets_editor::FieldCheck check =
        sets_editor::checkIntensity(loadUnitFromCode(entry->exercise.intensityUnit), text, format(), localizations());
    shown.loadMessage = check.message;
    shown.loadInvalid = !check.accepted();
    if (check.accepted())
        set->weight = check.value;
    m_rows.setRow(row, shown);
    if (check.accepted()) {
        auto task = logFailure(writeValues(row), lcWorkout, "saving a set failed:");
        Q_UNUSED(task)
    }
}

void WorkoutSessionState::pickSeconds(int row, int seconds)
{
    db::WorkoutSet *set = setAt(row);
    // A time outside the limits is dropped without a message, and the row keeps its former value.
    if (!set || limits::check(limits::Quantity::seconds, seconds) != limits::Fault::none)
        return;
    set->durationSeconds = seconds;
    WorkoutRow shown = m_rows.rows().at(row);
    shown.seconds = qint64(seconds);
    m_rows.setRow(row, shown);
    auto task = logFailure(writeValues(row), lcWorkout, "saving a set failed:");
    Q_UNUSED(task)
}

// Sends all four measured values together, so changing one field writes the others again as
// m_detail holds them.
QCoro::Task<void> WorkoutSessionState::writeValues(int row)
{
    db::WorkoutSet *set = setAt(row);
    if (!set || !scope())
        co_return;
    co_await scope()->databaseProvider()->updateWorkoutSetValues(set->id, set->reps, set->weight, set->durationSeconds,
                                                                 set->distanceMeters);
}

void WorkoutSessionState::cycleSetKind(int row)
{
    db::WorkoutSet *set = setAt(row);
    if (!set)
        return;
    static const QStringList order{QStringLiteral("working"), QStringLiteral("warmup"), QStringLiteral("drop"),
                                   QStringLiteral("failure")};
    // The order wraps round: failure is at 3, and (3 + 1) % 4 is 0, working. An unknown type gives
    // -1 from indexOf and so also moves to working.
    set->setType = order.at((order.indexOf(set->setType) + 1) % order.size());
    WorkoutRow shown = m_rows.rows().at(row);
    // Renews mark and spoken name together; going from warm-up to drop turns W into D.
    markKind(shown, *set);
    m_rows.setRow(row, shown);
    auto task = logFailure(writeKind(row), lcWorkout, "saving a set failed:");
    Q_UNUSED(task)
}

// Accepts an empty text, which clears the effort, or a number from 1 to 10. The row keeps the text
// as typed, even where the stored value is rounded.
void WorkoutSessionState::setRpeText(int row, const QString &text)
{
    db::WorkoutSet *set = setAt(row);
    if (!set)
        return;
    WorkoutRow shown = m_rows.rows().at(row);
    shown.rpeText = text;
    QString given = text.trimmed();
    given.replace(format().decimalPoint, QStringLiteral("."));
    bool ok = given.isEmpty();
    const double value = ok ? 0 : given.toDouble(&ok);
    ok = ok && (given.isEmpty() || (value >= 1 && value <= 10));
    shown.rpeMessage =
        ok ? QString() : translated(QT_TRANSLATE_NOOP("WorkoutSession", "An RPE from 1 to 10, in halves."));
    // Rounds to the nearest half: 7.3 doubles to 14.6, rounds to 15 and is stored as 7.5. The
    // range is checked before rounding, so 0.9 is refused although it would round to 1.
    if (ok)
        set->rpe = given.isEmpty() ? std::nullopt : std::optional<double>(std::round(value * 2) / 2);
    m_rows.setRow(row, shown);
    if (ok) {
        auto task = logFailure(writeKind(row), lcWorkout, "saving a set failed:");
        Q_UNUSED(task)
    }
}

// Stores type and effort together; both cycleSetKind() and setRpeText() end here.
QCoro::Task<void> WorkoutSessionState::writeKind(int row)
{
    db::WorkoutSet *set = setAt(row);
    if (!set || !scope())
        co_return;
    co_await scope()->databaseProvider()->updateWorkoutSetKind(set->id, set->setType, set->rpe);
}

// Checks the range itself because it reads the row directly, before setCompleted() gets to
// validate it through setAt().
void WorkoutSessionState::toggleCompleted(int row)
{
    if (row < 0 || row >= m_rows.rows().size())
        return;
    auto task = logFailure(setCompleted(row, !m_rows.rows().at(row).completed), lcWorkout, "checking a set failed:");
    Q_UNUSED(task)
}

// Returns false for a row without a set or when there is no scope, and otherwise what the database
// reports.
QCoro::Task<bool> WorkoutSessionState::setCompleted(int row, bool completed)
{
    db::WorkoutSet *set = setAt(row);
    if (!set || !scope())
        co_return false;
    // Shown at once; the store follows.
    set->completedAt = completed ? std::optional<QDateTime>(QDateTime::currentDateTimeUtc()) : std::nullopt;
    WorkoutRow shown = m_rows.rows().at(row);
    shown.completed = completed;
    m_rows.setRow(row, shown);
    // Only checking a set starts the rest timer; unchecking leaves a running one as it is.
    if (completed)
        restTimerProvider(scope())->start(restSecondsAfter(row));
    // Copied out because a load that finishes during the await may replace m_detail and the set
    // with it.
    const QString id = set->id;
    co_return co_await scope()->databaseProvider()->setWorkoutSetCompleted(id, completed);
}

void WorkoutSessionState::addSet(const QString &exerciseId)
{
    if (!scope())
        return;
    QPointer self(this);
    // The lambda captures nothing and takes its data as parameters. Parameters are copied into the
    // coroutine frame, while captures would live in the lambda object, which is gone once addSet()
    // returns.
    auto run = [](QPointer<WorkoutSessionState> self, QString sessionId, QString exerciseId) -> QCoro::Task<void> {
        co_await self->scope()->databaseProvider()->addWorkoutSet(sessionId, exerciseId);
        // Reloads instead of patching the rows, so the numbers, plan and last-time texts come from
        // the store. If the page has gone, the set is still stored and only the reload is skipped.
        if (self)
            co_await self->load();
    };
    auto task = logFailure(run(self, m_sessionId, exerciseId), lcWorkout, "adding a set failed:");
    Q_UNUSED(task)
}

// Takes the set's id rather than a row number, so the removal does not depend on how the rows are
// ordered by then.
void WorkoutSessionState::removeSet(const QString &setId)
{
    if (!scope())
        return;
    QPointer self(this);
    auto run = [](QPointer<WorkoutSessionState> self, QString setId) -> QCoro::Task<void> {
        co_await self->scope()->databaseProvider()->removeWorkoutSet(setId);
        if (self)
            co_await self->load();
    };
    auto task = logFailure(run(self, setId), lcWorkout, "removing a set failed:");
    Q_UNUSED(task)
}

void WorkoutSessionState::addExercise(const QString &exerciseId)
{
    if (!scope())
        return;
    QPointer self(this);
    auto run = [](QPointer<WorkoutSessionState> self, QString sessionId, QString exerciseId) -> QCoro::Task<void> {
        // The active phase is read when the exercise is added, and is the same setting that load()
        // uses to fetch the detail.
        const QString active = self->scope()->workoutSettingsProvider()->settingsOrDefaults().activePhaseId;
        co_await self->scope()->databaseProvider()->addExerciseToWorkout(sessionId, exerciseId, active);
        if (self)
            co_await self->load();
    };
    auto task = logFailure(run(self, m_sessionId, exerciseId), lcWorkout, "adding an exercise failed:");
    Q_UNUSED(task)
}

// Surrounding spaces are cut before comparing, so " Legs " over a stored "Legs" writes nothing. A
// refused or unchanged name still sends nameChanged, to make the input field read the stored one
// again.
void WorkoutSessionState::rename(const QString &name)
{
    const QString trimmed = name.trimmed();
    if (!m_detail || !scope() || trimmed.isEmpty() || trimmed == this->name()) {
        Q_EMIT nameChanged(); // an empty name shows the stored one again
        return;
    }
    m_detail->session.name = trimmed;
    Q_EMIT nameChanged();
    auto task =
        logFailure(scope()->databaseProvider()->renameWorkout(m_sessionId, trimmed), lcWorkout, "renaming failed:");
    Q_UNUSED(task)
}

// Notes are kept as typed, without trimming. Empty notes count the same as none, both in the
// comparison and in m_detail.
void WorkoutSessionState::setNotes(const QString &notes)
{
    if (!m_detail || !scope() || notes == this->notes())
        return;
    m_detail->session.notes = notes.isEmpty() ? std::optional<QString>() : std::optional<QString>(notes);
    Q_EMIT notesChanged();
    auto task =
        logFailure(scope()->databaseProvider()->setWorkoutNotes(m_sessionId, notes), lcWorkout, "saving notes failed:");
    Q_UNUSED(task)
}

void WorkoutSessionState::finish()
{
    auto task = logFailure(finishWorkout(), lcWorkout, "finishing the workout failed:");
    Q_UNUSED(task)
}

// Stores the finish first, then gathers the figures for the summary. If the store fails, the
// exception leaves before any page state changes, so the workout still counts as running here.
QCoro::Task<void> WorkoutSessionState::finishWorkout()
{
    QPointer self(this);
    if (!scope() || !m_detail || m_finished)
        co_return;
    QPointer<db::AppDatabase> database = scope()->databaseProvider();
    const QString id = m_sessionId;
    co_await database->finishWorkout(id);
    if (!self)
        co_return;
    const workout::NumberFormat f = format();
    // Records beaten: each exercise against its finished workouts before this one.
    QStringList records;
    // The loop suspends between exercises, and a load in the meantime could replace m_detail, so
    // it runs over a copy.
    const QList<db::WorkoutExercise> exercises = m_detail->exercises;
    int done = 0;
    double volume = 0;
    for (const db::WorkoutExercise &entry : exercises) {
        for (const db::WorkoutSet &set : entry.sets)
            done += set.completedAt ? 1 : 0;
        volume += workout::volume(entry.exercise, entry.sets);
        // The id of this workout is passed along so that its own sets do not count as the earlier
        // best they are measured against.
        const QList<db::ExerciseSessionFigures> before =
            co_await workout::loadExerciseFigures(database, entry.exercise.id, id);
        if (!self)
            co_return;
        const workout::ExerciseRecords beaten =
            workout::improved(workout::records(entry.exercise, before), workout::records(entry.exercise, entry.sets));
        const LoadUnit unit = loadUnitFromCode(entry.exercise.intensityUnit);
        const QString &name = entry.exercise.name;
        // Each kind of record is tested by itself, so one exercise can add several lines, or none.
        if (beaten.heaviest)
            records << translated(QT_TRANSLATE_NOOP("WorkoutSession", "%1: heaviest load %2"))
                           .arg(name, workout::loadText(*beaten.heaviest, unit, f));
        if (beaten.bestOneRepMax)
            records << translated(QT_TRANSLATE_NOOP("WorkoutSession", "%1: best estimated one-rep max %2"))
                           .arg(name, workout::loadText(*beaten.bestOneRepMax, unit, f));
        if (beaten.mostReps)
            records << translated(QT_TRANSLATE_NOOP("WorkoutSession", "%1: most reps %2"))
                           .arg(name, QString::number(*beaten.mostReps));
        if (beaten.longestSeconds)
            records << translated(QT_TRANSLATE_NOOP("WorkoutSession", "%1: longest time %2"))
                           .arg(name, formatTime(beaten.longestSeconds));
        if (beaten.longestDistance)
            records << translated(QT_TRANSLATE_NOOP("WorkoutSession", "%1: longest distance %2"))
                           .arg(name, workout::distanceText(double(*beaten.longestDistance), f));
    }
    // Has to be set before elapsedText() is called below, which otherwise would measure to the
    // current time instead of the finish.
    m_detail->session.finishedAt = QDateTime::currentDateTimeUtc();
    m_finished = true;
    m_summaryDuration = elapsedText();
    m_summarySets = done;
    m_summaryVolume = workout::loadText(volume, LoadUnit::weight, f);
    m_summaryRecords = records;
    m_clock.stop();
    // Ends a rest still counting down from the last checked set; the scope is tested again because
    // of the awaits above.
    if (scope())
        restTimerProvider(scope())->skip();
    Q_EMIT summaryChanged();
    Q_EMIT elapsedChanged();
}

// The dialog can stay open for long, so the page is checked again after the answer. Nothing is
// deleted unless the user confirms.
void WorkoutSessionState::confirmDiscard()
{
    if (!scope())
        return;
    auto run = [](QPointer<WorkoutSessionState> self) -> QCoro::Task<void> {
        DialogRequest request;
        request.title = translated(QT_TRANSLATE_NOOP("WorkoutSession", "Discard workout?"));
        request.message = translated(QT_TRANSLATE_NOOP("WorkoutSession", "This workout and every set logged in it "
                                                                         "will be deleted."));
        request.cancelLabel = translated(QT_TRANSLATE_NOOP("WorkoutSession", "Cancel"));
        request.confirmLabel = translated(QT_TRANSLATE_NOOP("WorkoutSession", "Discard"));
        request.destructive = true;
        const bool yes = co_await self->scope()->dialogHost()->confirm(request);
        if (yes && self)
            co_await self->discardWorkout();
    };
    auto task = logFailure(run(QPointer(this)), lcWorkout, "discarding failed:");
    Q_UNUSED(task)
}

QCoro::Task<void> WorkoutSessionState::discardWorkout()
{
    QPointer self(this);
    if (!scope())
        co_return;
    // Watched separately from the page: if the page goes away during the deletion, the rest timer
    // must still be stopped, and that needs only the container.
    QPointer<AppScope> container = scope();
    co_await container->databaseProvider()->softDeleteWorkout(m_sessionId);
    if (!container)
        co_return;
    restTimerProvider(container)->skip();
    if (self)
        close();
}

// Pops only when this page is on top. Otherwise the pop would take away a page that was opened
// over it.
void WorkoutSessionState::close()
{
    if (!scope())
        return;
    Navigator *navigator = scope()->navigator();
    if (navigator->hasPushedPages() && navigator->pushedPages().last().state == this)
        navigator->pop();
}

// Merges several requests into one report. start() and a language change may both ask before the
// event loop runs again, and the flag lets only the first one queue a call.
void WorkoutSessionState::scheduleSubRouteReport()
{
    if (m_reportQueued)
        return;
    m_reportQueued = true;
    QMetaObject::invokeMethod(this, &WorkoutSessionState::reportSubRoute, Qt::QueuedConnection);
}

void WorkoutSessionState::reportSubRoute()
{
    // Cleared before reporting, so a request made while showSubRoute() runs is queued again and
    // not lost.
    m_reportQueued = false;
    showSubRoute(m_container, QStringLiteral("Running workout"));
}

} // namespace liftora
