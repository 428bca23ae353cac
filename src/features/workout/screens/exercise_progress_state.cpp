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
#include <QLoggingCategory>

namespace liftora {

Q_DECLARE_LOGGING_CATEGORY(lcWorkout)

namespace {
constexpr const char *kContext = "ExerciseProgress";
QString translated(const char *text) { return QCoreApplication::translate(kContext, text); }

} // namespace

ExerciseProgressState::ExerciseProgressState(QObject *parent) : ScreenState(parent), SubRoutePage(kRoute) {}

ExerciseProgressState::~ExerciseProgressState()
{
    m_actions.reset();
}

QString ExerciseProgressState::view()
{
    return routes::view(QString::fromLatin1(kRoute)).toString();
}

void ExerciseProgressState::open(Navigator *navigator, const QString &exerciseId)
{
    if (navigator && !exerciseId.isEmpty())
        navigator->push(QString::fromLatin1(kRoute), QUrl(view()), {{QStringLiteral("exerciseId"), exerciseId}});
}

void ExerciseProgressState::start()
{
    m_container = scope();
    m_actions = std::make_unique<McpActions>(scope()->mcpActionRegistryProvider());
    m_actions->setActions(buildActions());
    const auto reload = [this] {
        auto task = logFailure(load(), lcWorkout, "progress:");
        Q_UNUSED(task)
    };
    connect(scope()->languageController(), &LanguageController::languageChanged, this, reload);
    connect(scope()->workoutSettingsProvider(), &WorkoutSettingsNotifier::valueChanged, this, reload);
    QMetaObject::invokeMethod(this, &ExerciseProgressState::reportSubRoute, Qt::QueuedConnection);
    reload();
}

void ExerciseProgressState::setExerciseId(const QString &id)
{
    if (id == m_exerciseId)
        return;
    m_exerciseId = id;
    Q_EMIT exerciseIdChanged();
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
    // The chart shows values in the preferred unit.
    const ShownUnit shown = sets_editor::loadUnitShown(unit, f);
    QVariantList points;
    double maxOneRepMax = 0;
    double maxVolume = 0;
    double bestOneRepMax = 0; // as stored
    double bestVolume = 0;
    for (const workout::ProgressPoint &p : workout::progress(*exercise, sessions)) {
        QVariant oneRepMax;
        if (p.bestOneRepMax) {
            oneRepMax = toShown(*p.bestOneRepMax, shown);
            maxOneRepMax = std::max(maxOneRepMax, oneRepMax.toDouble());
            bestOneRepMax = std::max(bestOneRepMax, *p.bestOneRepMax);
        }
        const double volume = toShown(p.volume, shown);
        maxVolume = std::max(maxVolume, volume);
        bestVolume = std::max(bestVolume, p.volume);
        points << QVariantMap{{QStringLiteral("at"), p.at.toMSecsSinceEpoch()},
                              {QStringLiteral("oneRepMax"), oneRepMax},
                              {QStringLiteral("volume"), volume}};
    }
    m_name = exercise->name;
    m_records = records;
    m_points = points;
    m_maxOneRepMax = maxOneRepMax;
    m_maxVolume = maxVolume;
    m_unitSuffix = sets_editor::loadSuffix(unit, f);
    m_bestOneRepMaxText = bestOneRepMax > 0 ? workout::loadText(bestOneRepMax, unit, f) : QString();
    m_bestVolumeText = bestVolume > 0 ? workout::loadText(bestVolume, unit, f) : QString();
    m_loading = false;
    Q_EMIT changed();
}

const QList<McpAction> &ExerciseProgressState::actions() const
{
    static const QList<McpAction> none;
    return m_actions ? m_actions->actions() : none;
}

// The page's one action reads what it shows, so an assistant can tell the user.
struct ExerciseProgressActions {
    static QCoro::Task<McpJson> read(QPointer<ExerciseProgressState> self, McpJson)
    {
        if (!self || !self->scope())
            throw Exception(QStringLiteral("The progress page is no longer shown."));
        // Right after the page opened: its first load.
        if (self->m_loading)
            co_await self->load();
        if (!self || !self->scope())
            throw Exception(QStringLiteral("The progress page is no longer shown."));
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
        result["workouts"] = self->m_points.size();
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
    read.handler = [self](McpJson params) { return ExerciseProgressActions::read(self, std::move(params)); };
    return {read};
}

} // namespace liftora
