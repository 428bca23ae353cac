/*
 * Shows the finished workouts page by page and keeps the list in step with the database. start()
 * registers the assistant's action, sets the format and begins the first fetch(); later fetches
 * come from loadMore(), from a change to the sessions table and after a deletion. fetch() is the
 * one place that fills the model, and m_fetching lets a single read run at a time. The model holds
 * raw rows and formats them when a view asks, so a new language or unit needs no read. The
 * assistant's action looks its workout up in the database and not in the loaded rows.
 */
#include "workout_history_state.h"

#include "core/common/exception.h"
#include "core/common/log_failure.h"
#include "core/database/database.h"
#include "core/l10n/language_controller.h"
#include "core/mcp/mcp_app_state.h"
#include "core/navigation/dialog_host.h"
#include "core/navigation/navigator.h"
#include "core/providers/app_scope.h"
#include "core/providers/workout_settings.h"
#include "core/l10n/long_date.h"
#include "core/navigation/routes.h"
#include "features/workout/workout_logic.h"
#include "workout_detail_state.h"

#include <QCoreApplication>
#include <QLoggingCategory>

#include <limits>

namespace liftora {

Q_DECLARE_LOGGING_CATEGORY(lcWorkout)

namespace {
constexpr const char *kContext = "WorkoutHistory";
// Must name the same context as the QT_TRANSLATE_NOOP calls of this page, as translations are
// looked up by context and source text together.
QString translated(const char *text)
{
    return QCoreApplication::translate(kContext, text);
}

} // namespace

WorkoutHistoryState::WorkoutHistoryState(QObject *parent) : ScreenState(parent), SubRoutePage(kRoute) {}

WorkoutHistoryState::~WorkoutHistoryState()
{
    // Drops the actions while the model and the other members are still whole, since members are
    // destroyed only after this body.
    m_actions.reset();
}

QString WorkoutHistoryState::view()
{
    return routes::view(QString::fromLatin1(kRoute)).toString();
}

void WorkoutHistoryState::start()
{
    m_container = scope();
    // Created here and not in the constructor because the registry comes from the scope.
    m_actions = std::make_unique<McpActions>(scope()->mcpActionRegistryProvider());
    m_actions->setActions(buildActions());
    connect(scope()->languageController(), &LanguageController::languageChanged, this,
            &WorkoutHistoryState::updateFormat);
    connect(scope()->workoutSettingsProvider(), &WorkoutSettingsNotifier::valueChanged, this,
            &WorkoutHistoryState::updateFormat);
    // Runs before the first fetch, so the model already has its language and unit when rows
    // arrive.
    updateFormat();
    // A workout deleted on its detail page (or finished meanwhile) leaves or joins the list.
    connect(scope()->databaseProvider(), &db::AppDatabase::tablesChanged, this, [this](quint32 tables) {
        // The argument is a set of bits, one per table; changes that leave the sessions table
        // alone cause no read.
        if (tables & db::tableBit<db::WorkoutSession>()) {
            auto task = logFailure(fetch(true), lcWorkout, "history:");
            Q_UNUSED(task)
        }
    });
    QMetaObject::invokeMethod(this, &WorkoutHistoryState::reportSubRoute, Qt::QueuedConnection);
    auto task = logFailure(fetch(true), lcWorkout, "history:");
    Q_UNUSED(task)
}

void WorkoutHistoryState::updateFormat()
{
    if (!scope())
        return;
    const QString language = scope()->languageController()->language();
    // The distance unit keeps its default: the only measured value in an overview row is the
    // volume, a weight.
    workout::NumberFormat f;
    f.decimalPoint = decimalPointFor(language);
    f.weightUnit = scope()->workoutSettingsProvider()->settingsOrDefaults().weightUnit;
    m_model.setFormat(language, f);
}

void WorkoutHistoryState::reportSubRoute()
{
    showSubRoute(m_container, QStringLiteral("Workout history"));
}

QVariantMap workoutOverviewFields(const db::WorkoutOverview &o, const QString &language,
                                  const workout::NumberFormat &format)
{
    // A workout without a finish time counts as zero seconds, which elapsedText() then writes out.
    const qint64 seconds = o.finishedAt ? o.finishedAt->toSecsSinceEpoch() - o.startedAt.toSecsSinceEpoch() : 0;
    return {{QStringLiteral("id"), o.id},
            {QStringLiteral("name"), o.name},
            {QStringLiteral("date"), formatLongDate(o.startedAt.toLocalTime().date(), language)},
            {QStringLiteral("duration"), workout::elapsedText(seconds)},
            {QStringLiteral("exercises"), o.exerciseCount},
            {QStringLiteral("sets"), o.setsDone},
            {QStringLiteral("volume"), workout::loadText(o.volume, LoadUnit::weight, format)}};
}

// Rows are keyed by workout id and not by position, which shifts as soon as a newer workout joins
// at the top.
WorkoutHistoryModel::WorkoutHistoryModel(QObject *parent)
    : KeyedListModel([](const db::WorkoutOverview &row) -> const QString & { return row.id; }, parent)
{}

QVariant WorkoutHistoryModel::data(const QModelIndex &index, int role) const
{
    const db::WorkoutOverview *row = rowAt(index);
    if (!row || role != OverviewRole)
        return {};
    // Formatted on each call from the stored row, so the result follows the language and format
    // set last.
    return workoutOverviewFields(*row, m_language, m_format);
}

QHash<int, QByteArray> WorkoutHistoryModel::roleNames() const
{
    return {{OverviewRole, "overview"}};
}

void WorkoutHistoryModel::setFormat(const QString &language, const workout::NumberFormat &format)
{
    const bool same = language == m_language && format == m_format;
    // The new values are stored before the rows are announced as changed, because a view may call
    // data() from within that signal. An equal format announces nothing and spares the views a
    // redraw.
    m_language = language;
    m_format = format;
    if (!same)
        allRowsChanged({OverviewRole});
}

// Reads either the list again from its start or the next page after the rows shown. A call made
// while another read is under way returns at once, so the same page cannot be appended twice.
QCoro::Task<void> WorkoutHistoryState::fetch(bool fromStart)
{
    QPointer self(this);
    if (!scope() || m_fetching)
        co_return;
    m_fetching = true;
    // A refetch from the start reads as many rows as are shown, so the list keeps its length.
    const qsizetype shown = overviews().size();
    // With 120 rows shown, a read from the start uses limit 120 and offset 0, and the next page
    // limit 50 and offset 120. An empty list still asks for a full page.
    const int limit = fromStart ? int(std::max<qsizetype>(kPageSize, shown)) : kPageSize;
    const int offset = fromStart ? 0 : int(shown);
    // One row more than needed is requested, to learn whether others follow without a count query.
    // For a limit of 50, 51 rows back mean there are more, and the extra one is removed below; 50
    // or fewer mean the end.
    QList<db::WorkoutOverview> page = co_await scope()->databaseProvider()->getWorkoutHistory(limit + 1, offset);
    if (!self)
        co_return;
    m_fetching = false;
    m_hasMore = page.size() > limit;
    if (m_hasMore)
        page.removeLast();
    // A read from the start is compared with the present rows, while a further page goes behind
    // them untouched.
    if (fromStart)
        m_model.apply(page);
    else
        m_model.append(std::move(page));
    m_loading = false;
    // Sent after the model is filled, as empty() reads the model and must agree with loading and
    // hasMore.
    Q_EMIT itemsChanged();
}

void WorkoutHistoryState::loadMore()
{
    // A view can call this repeatedly while scrolling; calls at the end of the history or during a
    // read do nothing.
    if (!m_hasMore || m_fetching)
        return;
    auto task = logFailure(fetch(false), lcWorkout, "history:");
    Q_UNUSED(task)
}

void WorkoutHistoryState::openWorkout(const QString &workoutId)
{
    if (scope())
        WorkoutDetailState::open(scope()->navigator(), workoutId);
}

void WorkoutHistoryState::confirmDelete(const QString &workoutId)
{
    if (!scope())
        return;
    // The pointer and the id are parameters, so the coroutine's frame holds its own copies while
    // the dialog is open. Captures would be lost with the lambda object, and the caller's string
    // may be gone by then.
    auto run = [](QPointer<WorkoutHistoryState> self, QString id) -> QCoro::Task<void> {
        DialogRequest request;
        request.title = translated(QT_TRANSLATE_NOOP("WorkoutHistory", "Delete workout?"));
        request.message = translated(QT_TRANSLATE_NOOP("WorkoutHistory", "This workout and its sets will be deleted "
                                                                         "from this device."));
        request.cancelLabel = translated(QT_TRANSLATE_NOOP("WorkoutHistory", "Cancel"));
        request.confirmLabel = translated(QT_TRANSLATE_NOOP("WorkoutHistory", "Delete"));
        request.destructive = true;
        const bool yes = co_await self->scope()->dialogHost()->confirm(request);
        if (yes && self)
            co_await self->deleteWorkout(id);
    };
    auto task = logFailure(run(QPointer(this), workoutId), lcWorkout, "history:");
    Q_UNUSED(task)
}

// The id is taken by value because it must outlive the caller's string across the wait.
QCoro::Task<void> WorkoutHistoryState::deleteWorkout(QString workoutId)
{
    QPointer self(this);
    if (!scope())
        co_return;
    co_await scope()->databaseProvider()->softDeleteWorkout(workoutId);
    if (self)
        co_await self->fetch(true);
}

const QList<McpAction> &WorkoutHistoryState::actions() const
{
    // Returned by reference before start() has made the actions, so it has to be static.
    static const QList<McpAction> none;
    return m_actions ? m_actions->actions() : none;
}

struct WorkoutHistoryActions {
    static QCoro::Task<McpJson> open(QPointer<WorkoutHistoryState> self, McpJson params)
    {
        const auto it = params.find("position");
        if (it == params.end() || !it->is_number_integer())
            throw Exception(
                QStringLiteral("workout_history.open_workout requires a \"position\" int (1 is the newest)."));
        // Read as 64 bits so that a large number is not cut down before the range check below.
        const qint64 position = it->get<qint64>();
        if (!self || !self->scope())
            throw Exception(QStringLiteral("The workout history is no longer shown."));
        // Read from the store, so rows not yet scrolled to count too.
        QList<db::WorkoutOverview> found;
        // Position 3 becomes limit 1 at offset 2. Zero, negative numbers and those beyond an int
        // skip the query and end in the same error as a position past the end of the history.
        if (position >= 1 && position <= std::numeric_limits<int>::max())
            found = co_await self->scope()->databaseProvider()->getWorkoutHistory(1, int(position - 1));
        if (found.isEmpty())
            throw Exception(QStringLiteral("No finished workout at position %1.").arg(position));
        // Checked a second time because the page can close during the query; the caller then gets
        // an error and no page is opened.
        if (!self || !self->scope())
            throw Exception(QStringLiteral("The workout history is no longer shown."));
        const db::WorkoutOverview &chosen = found.first();
        McpJson result = McpJson::object();
        result["workout_id"] = toMcpJson(chosen.id);
        result["name"] = toMcpJson(chosen.name);
        self->openWorkout(chosen.id);
        co_return result;
    }
};

QList<McpAction> WorkoutHistoryState::buildActions()
{
    // The handler holds a weak pointer, so a call that comes after the page is gone gets an error
    // message and not a dangling pointer.
    QPointer<WorkoutHistoryState> self(this);
    McpAction open;
    open.id = QStringLiteral("workout_history.open_workout");
    open.description = QStringLiteral(
        "Open the detail page of a finished workout: its exercises with every set as done, duration, volume and "
        "notes. \"position\" counts the history from the newest (1).");
    open.paramsSchema["position"] = McpAction::param(
        QStringLiteral("int"), true, QStringLiteral("1 for the newest workout, 2 for the one before, ..."));
    // Translated when asked for, with the localizations passed in, so the label is not fixed to
    // the language in use at registration.
    open.label = [](const AppLocalizations &l10n, const McpJson &) {
        return l10n.translate(kContext, QT_TRANSLATE_NOOP("WorkoutHistory", "Open workout"));
    };
    // This lambda is no coroutine itself: it copies the pointer into open(), whose frame then no
    // longer depends on the handler.
    open.handler = [self](McpJson params) { return WorkoutHistoryActions::open(self, std::move(params)); };
    return {open};
}

} // namespace liftora
