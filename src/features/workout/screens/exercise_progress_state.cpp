/*
 * Backs the progress page of one exercise: its personal records as text and two charts over a
 * chosen range. load() reads the exercise and its sessions from the database, publishes the
 * records and keeps the progress points; drawCharts() then turns those points into chart maps on a
 * pool thread. A change of exercise, language or workout settings goes through load() again, while
 * a new range or width only redraws. Both are coroutines, so they check that the page still exists
 * after each wait before touching its members.
 */
#include "exercise_progress_state.h"

#include "core/common/exception.h"
#include "core/common/log_failure.h"
#include "core/database/database.h"
#include "core/l10n/language_controller.h"
#include "core/mcp/mcp_app_state.h"
#include "core/navigation/navigator.h"
#include "core/providers/app_scope.h"
#include "core/providers/workout_settings.h"
#include "core/navigation/routes.h"
#include "features/workout/exercise_figures.h"
#include "features/workout/workout_logic.h"

#include <QCoreApplication>
#include <QCoroFuture>
#include <QDateTime>
#include <QLoggingCategory>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>

namespace liftora {

Q_DECLARE_LOGGING_CATEGORY(lcWorkout)

namespace {
constexpr const char *kContext = "ExerciseProgress";
// Looks a text up in this page's context. Literals passed here are marked with QT_TRANSLATE_NOOP
// under the same context name, which is how the translation tools find them.
QString translated(const char *text)
{
    return QCoreApplication::translate(kContext, text);
}

} // namespace

ExerciseProgressState::ExerciseProgressState(QObject *parent) : ScreenState(parent), SubRoutePage(kRoute) {}

ExerciseProgressState::~ExerciseProgressState()
{
    // Drops the actions first, while the rest of the page is still intact.
    m_actions.reset();
}

QString ExerciseProgressState::view()
{
    return routes::view(QString::fromLatin1(kRoute)).toString();
}

void ExerciseProgressState::open(Navigator *navigator, const QString &exerciseId)
{
    // Without a navigator or an exercise id nothing is opened.
    if (navigator && !exerciseId.isEmpty())
        navigator->push(QString::fromLatin1(kRoute), QUrl(view()), {{QStringLiteral("exerciseId"), exerciseId}});
}

void ExerciseProgressState::start()
{
    // Kept for reportSubRoute(), which runs later.
    m_container = scope();
    m_actions = std::make_unique<McpActions>(scope()->mcpActionRegistryProvider());
    m_actions->setActions(buildActions());
    const auto reload = [this] {
        auto task = logFailure(load(), lcWorkout, "progress:");
        Q_UNUSED(task)
    };
    // Labels, number format and units are baked into the stored texts, so a new language or
    // setting needs a full reload, not just a signal.
    connect(scope()->languageController(), &LanguageController::languageChanged, this, reload);
    connect(scope()->workoutSettingsProvider(), &WorkoutSettingsNotifier::valueChanged, this, reload);
    // Queued, so it runs from the event loop after start() has returned, and not at all if the
    // page is destroyed before that.
    QMetaObject::invokeMethod(this, &ExerciseProgressState::reportSubRoute, Qt::QueuedConnection);
    reload();
}

void ExerciseProgressState::setExerciseId(const QString &id)
{
    if (id == m_exerciseId)
        return;
    m_exerciseId = id;
    Q_EMIT exerciseIdChanged();
    // Without a scope there is no database to ask yet; start() then does the first load with the
    // id stored here.
    if (scope()) {
        auto task = logFailure(load(), lcWorkout, "progress:");
        Q_UNUSED(task)
    }
}

void ExerciseProgressState::reportSubRoute()
{
    showSubRoute(m_container, QStringLiteral("Exercise progress"));
}

QCoro::Task<void> ExerciseProgressState::load()
{
    QPointer self(this);
    if (!scope() || m_exerciseId.isEmpty())
        co_return;
    QPointer<db::AppDatabase> database = scope()->databaseProvider();
    const std::optional<db::Exercise> exercise = co_await database->getExerciseById(m_exerciseId);
    // An exercise that isn't found leaves m_loading as it was. After a first load it is therefore
    // still true, which the read action takes as the sign that the exercise doesn't exist.
    if (!self || !database || !exercise)
        co_return;
    const QList<db::ExerciseSessionFigures> sessions =
        co_await workout::loadExerciseFigures(database.data(), m_exerciseId);
    if (!self || !scope())
        co_return;
    workout::NumberFormat f;
    f.decimalPoint = decimalPointFor(scope()->languageController()->language());
    const WorkoutSettings settings = scope()->workoutSettingsProvider()->settingsOrDefaults();
    f.weightUnit = settings.weightUnit;
    f.distanceUnit = settings.distanceUnit;
    const LoadUnit unit = loadUnitFromCode(exercise->intensityUnit);
    const workout::ExerciseRecords best = workout::records(*exercise, sessions);
    QVariantList records;
    // Adds one row of the records list. Rows appear in the order of the calls below, and a record
    // the exercise doesn't have gets no row.
    const auto add = [&](const char *label, const QString &value) {
        records << QVariantMap{{QStringLiteral("label"), translated(label)}, {QStringLiteral("value"), value}};
    };
    if (best.heaviest)
        add(QT_TRANSLATE_NOOP("ExerciseProgress", "Heaviest load"), workout::loadText(*best.heaviest, unit, f));
    if (best.bestOneRepMax)
        add(QT_TRANSLATE_NOOP("ExerciseProgress", "Best estimated one-rep max"),
            workout::loadText(*best.bestOneRepMax, unit, f));
    if (best.mostReps)
        add(QT_TRANSLATE_NOOP("ExerciseProgress", "Most reps"), QString::number(*best.mostReps));
    if (best.longestSeconds)
        add(QT_TRANSLATE_NOOP("ExerciseProgress", "Longest time"), formatTime(best.longestSeconds));
    if (best.longestDistance)
        add(QT_TRANSLATE_NOOP("ExerciseProgress", "Longest distance"),
            workout::distanceText(double(*best.longestDistance), f));
    // The charts show values in the preferred unit; their series is drawn on a pool thread.
    const ShownUnit shown = sets_editor::loadUnitShown(unit, f);
    // Shared and const, because a drawing on the pool thread may still be reading this list when a
    // later load puts another in m_progress.
    auto progress = std::make_shared<const QList<workout::ProgressPoint>>(workout::progress(*exercise, sessions));
    double maxOneRepMax = 0;
    double maxVolume = 0;
    double bestOneRepMax = 0; // as stored
    double bestVolume = 0;
    // The maxima are tracked twice: in the shown unit for the numeric members, and as stored for
    // the texts, since loadText() does its own conversion from the stored value.
    for (const workout::ProgressPoint &p : *progress) {
        if (p.bestOneRepMax) {
            maxOneRepMax = std::max(maxOneRepMax, toShown(*p.bestOneRepMax, shown));
            bestOneRepMax = std::max(bestOneRepMax, *p.bestOneRepMax);
        }
        maxVolume = std::max(maxVolume, toShown(p.volume, shown));
        bestVolume = std::max(bestVolume, p.volume);
    }
    // From here on there is no further wait, so the members change together and whoever handles
    // changed() sees figures of a single load.
    m_progress = progress;
    m_workoutCount = int(progress->size());
    m_chartTexts = {QLocale(scope()->languageController()->language()), f, unit,
                    translated(QT_TRANSLATE_NOOP("ExerciseProgress", "%1: %2"))};
    m_name = exercise->name;
    m_records = records;
    m_maxOneRepMax = maxOneRepMax;
    m_maxVolume = maxVolume;
    m_unitSuffix = sets_editor::loadSuffix(unit, f);
    // A best of zero gives an empty text rather than a zero with a unit.
    m_bestOneRepMaxText = bestOneRepMax > 0 ? workout::loadText(bestOneRepMax, unit, f) : QString();
    m_bestVolumeText = bestVolume > 0 ? workout::loadText(bestVolume, unit, f) : QString();
    m_loading = false;
    Q_EMIT changed();
    // The chart maps still hold the previous drawing at this point; drawCharts() replaces them and
    // emits chartsChanged() when it is done.
    auto charts = drawCharts();
    Q_UNUSED(charts)
}

void ExerciseProgressState::chooseRange(int range)
{
    // 0 to 2 are the values of ChartRange. drawCharts() casts m_range without checking it, so
    // nothing else may get through here.
    if (range < 0 || range > 2 || range == m_range)
        return;
    m_range = range;
    // Announces the choice at once; the signal comes a second time when the redrawn charts are in
    // place.
    Q_EMIT chartsChanged();
    auto charts = drawCharts();
    Q_UNUSED(charts)
}

void ExerciseProgressState::setChartColumns(int columns)
{
    // Before the first load the width is only remembered: drawCharts() returns without progress
    // points, and load() draws with the width stored here.
    columns = std::clamp(columns, 1, 4096);
    if (columns == m_chartColumns)
        return;
    m_chartColumns = columns;
    Q_EMIT chartColumnsChanged();
    auto charts = drawCharts();
    Q_UNUSED(charts)
}

namespace {

// Flattens a series into the map that the page reads. Entry i of xs, ys and readouts describes the
// same point, so the three lists must stay equally long and in the same order.
QVariantMap chartMap(const workout::ChartSeries &series)
{
    QList<double> xs;
    QList<double> ys;
    xs.reserve(series.points.size());
    ys.reserve(series.points.size());
    for (const workout::SeriesPoint &p : series.points) {
        // Milliseconds since the epoch are far below 2^53, so a double holds them exactly.
        xs << double(p.at);
        ys << p.value;
    }
    const auto marks = [](const QList<workout::AxisMark> &list) {
        QVariantList out;
        for (const workout::AxisMark &m : list)
            out << QVariantMap{{QStringLiteral("position"), m.position}, {QStringLiteral("label"), m.label}};
        return out;
    };
    return {{QStringLiteral("xs"), QVariant::fromValue(xs)},
            {QStringLiteral("ys"), QVariant::fromValue(ys)},
            {QStringLiteral("readouts"), series.readouts},
            {QStringLiteral("valueMarks"), marks(series.valueMarks)},
            {QStringLiteral("timeMarks"), marks(series.timeMarks)},
            {QStringLiteral("top"), series.top},
            {QStringLiteral("from"), double(series.from)},
            {QStringLiteral("to"), double(series.to)},
            {QStringLiteral("workouts"), series.workouts}};
}

// Both charts' finished maps, built on the pool thread so that the UI thread only has to assign
// them.
struct ChartMaps {
    QVariantMap oneRepMax;
    QVariantMap volume;
};

} // namespace

QCoro::Task<void> ExerciseProgressState::drawCharts()
{
    QPointer self(this);
    if (!m_progress)
        co_return;
    // A lifetime of workouts is reduced and its marks and read-outs written off the UI thread; a
    // newer request (another range, another width) makes this one's result moot.
    const quint64 generation = ++m_chartGeneration;
    // The job gets copies and a shared pointer, nothing that belongs to the page, so the page can
    // change or be destroyed while it runs.
    const auto progress = m_progress;
    const workout::ChartTexts texts = m_chartTexts;
    const auto range = workout::ChartRange(m_range);
    const int columns = m_chartColumns;
    // Read once, so both charts end at the same moment.
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    // Named first: g++ 12 destroys a lambda's captures twice when it is made inside a co_await.
    QFuture<ChartMaps> drawing = QtConcurrent::run([progress, texts, range, columns, now] {
        // The lowest and highest point of each pair of pixel columns: about one point a pixel.
        const workout::ProgressCharts charts =
            workout::progressCharts(*progress, range, now, std::max(1, columns / 2), texts);
        return ChartMaps{chartMap(charts.oneRepMax), chartMap(charts.volume)};
    });
    const ChartMaps maps = co_await drawing;
    // If the range is changed twice quickly, the drawings get generations 5 and 6, say. When 5
    // finishes, the counter already stands at 6 and its result is dropped, whichever of the two
    // ends first.
    if (!self || generation != m_chartGeneration)
        co_return;
    m_oneRepMaxChart = maps.oneRepMax;
    m_volumeChart = maps.volume;
    Q_EMIT chartsChanged();
}

const QList<McpAction> &ExerciseProgressState::actions() const
{
    // The function returns a reference, so the empty list has to outlive the call; it stands in
    // until start() has created the actions.
    static const QList<McpAction> none;
    return m_actions ? m_actions->actions() : none;
}

// The page's one action reads what it shows, so an assistant can tell the user.
struct ExerciseProgressActions {
    // Answers with the texts already prepared by load(), so the assistant reads the same wording
    // and units as the user. The page is held through a QPointer because it can be closed while
    // the call waits.
    static QCoro::Task<McpJson> read(QPointer<ExerciseProgressState> self, McpJson)
    {
        if (!self || !self->scope())
            throw Exception(QStringLiteral("The progress page is no longer shown."));
        // Right after the page opened: its first load.
        if (self->m_loading)
            co_await self->load();
        // The page may have been closed during the wait above.
        if (!self || !self->scope())
            throw Exception(QStringLiteral("The progress page is no longer shown."));
        // A load that ran to its end has cleared the flag, so if it is still set, load() gave up
        // early.
        if (self->m_loading)
            throw Exception(QStringLiteral("This exercise no longer exists."));
        McpJson records = McpJson::array();
        for (const QVariant &r : std::as_const(self->m_records)) {
            McpJson entry = McpJson::object();
            entry["label"] = toMcpJson(r.toMap().value(QStringLiteral("label")).toString());
            entry["value"] = toMcpJson(r.toMap().value(QStringLiteral("value")).toString());
            records.push_back(std::move(entry));
        }
        McpJson result = McpJson::object();
        result["exercise"] = toMcpJson(self->m_name);
        result["records"] = std::move(records);
        result["workouts"] = self->m_workoutCount;
        co_return result;
    }
};

QList<McpAction> ExerciseProgressState::buildActions()
{
    QPointer<ExerciseProgressState> self(this);
    McpAction read;
    read.id = QStringLiteral("exercise_progress.read");
    read.description = QStringLiteral(
        "Read what the progress page shows: the exercise, its personal records as label and value in the user's "
        "language and units (\"records\"), and how many finished workouts the charts draw (\"workouts\").");
    read.label = [](const AppLocalizations &l10n, const McpJson &) {
        return l10n.translate(kContext, QT_TRANSLATE_NOOP("ExerciseProgress", "Read records"));
    };
    // Captures the QPointer instead of `this`: a call that arrives after the page is gone then
    // fails with read()'s message rather than reaching a destroyed object.
    read.handler = [self](McpJson params) { return ExerciseProgressActions::read(self, std::move(params)); };
    return {read};
}

} // namespace liftora
