#pragma once

#include "async_value.h"

#include "../constants/distance_unit.h"
#include "../constants/weight_unit.h"

#include <QCoroTask>
#include <QObject>

namespace liftora {

class PreferencesStore;

// The user's units and active phase.
struct WorkoutSettings {
    WeightUnit weightUnit = WeightUnit::kg;
    DistanceUnit distanceUnit = DistanceUnit::km;
    QString activePhaseId; // empty: no phase chosen
    bool trackEffort = false; // the running workout shows an RPE field per set

    // Each given argument replaces its field; nothing can be cleared this way.
    WorkoutSettings copyWith(std::optional<WeightUnit> weightUnit = {}, std::optional<DistanceUnit> distanceUnit = {},
                             std::optional<QString> activePhaseId = {}) const;
    bool operator==(const WorkoutSettings &) const = default;
};

class WorkoutSettingsNotifier : public QObject {
    Q_OBJECT
public:
    using Value = AsyncValue<WorkoutSettings>;

    explicit WorkoutSettingsNotifier(PreferencesStore *store, QObject *parent = nullptr);

    const Value &value() const { return m_value; }
    // The loaded settings, or the defaults while loading or after a failed read.
    WorkoutSettings settingsOrDefaults() const { return m_value.valueOr(WorkoutSettings{}); }

    QCoro::Task<void> setWeightUnit(WeightUnit unit);
    QCoro::Task<void> setDistanceUnit(DistanceUnit unit);
    QCoro::Task<void> setTrackEffort(bool track);
    // The id is not checked against the phases; readers resolve stale ids.
    QCoro::Task<void> setActivePhaseId(QString id);

    // Drops the value and reads the store again (used when the user signs out).
    void reload();

Q_SIGNALS:
    void valueChanged();

private:
    void load();
    void publish(Value next);

    PreferencesStore *m_store;
    Value m_value;
    int m_generation = 0;
};

} // namespace liftora
