#include "exercise_progress_state.h"

#include "core/common/exception.h"
#include "core/database/database.h"
#include "core/l10n/language_controller.h"
#include "core/mcp/mcp_app_state.h"
#include "core/providers/app_scope.h"
#include "core/providers/workout_settings.h"
#include "features/workout/exercise_figures.h"
#include "features/workout/workout_logic.h"

#include <QCoreApplication>
#include <QLoggingCategory>

namespace liftora {

Q_DECLARE_LOGGING_CATEGORY(lcWorkout)

namespace {
constexpr const char *kContext = "ExerciseProgress";
QString translated(const char *text) { return QCoreApplication::translate(kContext, text); }

QCoro::Task<void> logged(QCoro::Task<void> task)
{
    try {
        co_await std::move(task);
    } catch (...) {
        qCWarning(lcWorkout).noquote() << "progress:" << describeException(std::current_exception());
    }
}
} // namespace

ExerciseProgressState::ExerciseProgressState(QObject *parent) : ScreenState(parent) {}

ExerciseProgressState::~ExerciseProgressState()
{
    if (m_container) {
        auto *subRoute = m_container->mcpSubRouteProvider();
        if (subRoute->value() && subRoute->value()->route == QLatin1String(kRoute))
            subRoute->setValue(std::nullopt);
    }
}

QString ExerciseProgressState::view()
{
    return QStringLiteral("qrc:/qt/qml/Liftora/features/workout/screens/ExerciseProgressScreen.qml");
}

void ExerciseProgressState::start()
{
    m_container = scope();
    const auto reload = [this] {
        auto task = logged(load());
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
        auto task = logged(load());
        Q_UNUSED(task)
    }
}

void ExerciseProgressState::reportSubRoute()
{
    if (m_container)
        m_container->mcpSubRouteProvider()->setValue(
            McpAppState{QString::fromLatin1(kRoute), QStringLiteral("Exercise progress")});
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
    for (const workout::ProgressPoint &p : workout::progress(*exercise, sessions)) {
        QVariant oneRepMax;
        if (p.bestOneRepMax) {
            oneRepMax = toShown(*p.bestOneRepMax, shown);
            maxOneRepMax = std::max(maxOneRepMax, oneRepMax.toDouble());
        }
        const double volume = toShown(p.volume, shown);
        maxVolume = std::max(maxVolume, volume);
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
    m_loading = false;
    Q_EMIT changed();
}

} // namespace liftora
