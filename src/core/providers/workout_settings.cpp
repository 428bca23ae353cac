/*
 * Keeps the workout preferences in memory as a loading, data or error value, in step with the
 * preferences store. Construction and reload() queue a read, and load() publishes its outcome.
 * Setters write to the store first and publish second, so a failed write leaves the held value as
 * it was.
 */
#include "workout_settings.h"

#include "preferences_store.h"

#include "../common/exception.h"

namespace liftora {

WorkoutSettings WorkoutSettings::copyWith(std::optional<WeightUnit> weight, std::optional<DistanceUnit> distance,
                                          std::optional<QString> phaseId) const
{
    WorkoutSettings next = *this;
    if (weight)
        next.weightUnit = *weight;
    if (distance)
        next.distanceUnit = *distance;
    // An empty string counts as given and clears the phase; only an unset optional keeps it.
    if (phaseId)
        next.activePhaseId = *phaseId;
    return next;
}

WorkoutSettingsNotifier::WorkoutSettingsNotifier(PreferencesStore *store, QObject *parent)
    : QObject(parent), m_store(store)
{
    reload();
}

void WorkoutSettingsNotifier::reload()
{
    // Two reloads in a row queue callbacks numbered 1 and 2; the first finds m_generation at 2 and
    // skips, so the store is read once.
    const int generation = ++m_generation;
    if (!m_value.isLoading())
        publish(Value::loading());
    QMetaObject::invokeMethod(
        this,
        [this, generation] {
            if (generation == m_generation)
                load();
        },
        Qt::QueuedConnection);
}

void WorkoutSettingsNotifier::load()
{
    try {
        WorkoutSettings s;
        if (auto weight = m_store->get(prefkeys::preferredWeightUnit))
            s.weightUnit = weightUnitFromCode(*weight);
        if (auto distance = m_store->get(prefkeys::preferredDistanceUnit))
            s.distanceUnit = distanceUnitFromCode(*distance);
        s.activePhaseId = m_store->get(prefkeys::activePhaseId).value_or(QString());
        // An absent key or any other text means false.
        s.trackEffort = m_store->get(prefkeys::trackEffort) == QStringLiteral("true");
        publish(Value::data(s));
    } catch (...) {
        publish(Value::error(describeException(std::current_exception())));
    }
}

QCoro::Task<void> WorkoutSettingsNotifier::setWeightUnit(WeightUnit unit)
{
    // Throws on failure, which reaches whoever awaits the task. Before the first load has run, the
    // queued read still follows and fills in the other fields.
    m_store->set(prefkeys::preferredWeightUnit, code(unit));
    publish(Value::data(settingsOrDefaults().copyWith(unit)));
    co_return;
}

QCoro::Task<void> WorkoutSettingsNotifier::setDistanceUnit(DistanceUnit unit)
{
    m_store->set(prefkeys::preferredDistanceUnit, code(unit));
    publish(Value::data(settingsOrDefaults().copyWith({}, unit)));
    co_return;
}

QCoro::Task<void> WorkoutSettingsNotifier::setTrackEffort(bool track)
{
    m_store->set(prefkeys::trackEffort, track ? QStringLiteral("true") : QStringLiteral("false"));
    WorkoutSettings next = settingsOrDefaults();
    next.trackEffort = track;
    publish(Value::data(next));
    co_return;
}

QCoro::Task<void> WorkoutSettingsNotifier::setActivePhaseId(QString id)
{
    m_store->set(prefkeys::activePhaseId, id);
    publish(Value::data(settingsOrDefaults().copyWith({}, {}, id)));
    co_return;
}

void WorkoutSettingsNotifier::publish(Value next)
{
    m_value = std::move(next);
    Q_EMIT valueChanged();
}

} // namespace liftora
