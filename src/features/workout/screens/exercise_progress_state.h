#pragma once

#include "core/mcp/mcp_actions.h"
#include "core/navigation/screen_state.h"
#include "core/navigation/sub_route_page.h"

#include <QCoroTask>
#include <QPointer>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <memory>

namespace liftora {

class Navigator;

// An exercise's personal records and its progress over time (best estimated one-rep max and
// volume per finished workout), a page pushed from the exercise form (sub-route
// "exercise_progress").
class ExerciseProgressState : public ScreenState, public SubRoutePage {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString exerciseId READ exerciseId WRITE setExerciseId NOTIFY exerciseIdChanged)
    Q_PROPERTY(bool loading READ loading NOTIFY changed)
    Q_PROPERTY(QString exerciseName READ exerciseName NOTIFY changed)
    // [{label, value}] in the window's language and the preferred units.
    Q_PROPERTY(QVariantList records READ records NOTIFY changed)
    // One point per finished workout, oldest first: [{at (ms since the epoch), oneRepMax, volume}];
    // oneRepMax is null for a workout without a weight set.
    Q_PROPERTY(QVariantList points READ points NOTIFY changed)
    Q_PROPERTY(double maxOneRepMax READ maxOneRepMax NOTIFY changed)
    Q_PROPERTY(double maxVolume READ maxVolume NOTIFY changed)
    Q_PROPERTY(QString unitSuffix READ unitSuffix NOTIFY changed)
    // The charts' best values as their headings show them: rounded for the preferred unit, in
    // the window's decimal point, with the unit ("49,6 kg").
    Q_PROPERTY(QString bestOneRepMaxText READ bestOneRepMaxText NOTIFY changed)
    Q_PROPERTY(QString bestVolumeText READ bestVolumeText NOTIFY changed)

public:
    explicit ExerciseProgressState(QObject *parent = nullptr);
    ~ExerciseProgressState() override;

    static constexpr const char *kRoute = "exercise_progress";
    static QString view();
    // Pushes the page of an exercise.
    static void open(Navigator *navigator, const QString &exerciseId);

    QString exerciseId() const { return m_exerciseId; }
    void setExerciseId(const QString &id);
    bool loading() const { return m_loading; }
    QString exerciseName() const { return m_name; }
    QVariantList records() const { return m_records; }
    QVariantList points() const { return m_points; }
    double maxOneRepMax() const { return m_maxOneRepMax; }
    double maxVolume() const { return m_maxVolume; }
    QString unitSuffix() const { return m_unitSuffix; }
    QString bestOneRepMaxText() const { return m_bestOneRepMaxText; }
    QString bestVolumeText() const { return m_bestVolumeText; }

    QCoro::Task<void> load();
    const QList<McpAction> &actions() const;

Q_SIGNALS:
    void exerciseIdChanged();
    void changed();

protected:
    void start() override;

private:
    friend struct ExerciseProgressActions;
    void reportSubRoute();
    QList<McpAction> buildActions();

    QString m_exerciseId;
    bool m_loading = true;
    QString m_name;
    QVariantList m_records;
    QVariantList m_points;
    double m_maxOneRepMax = 0;
    double m_maxVolume = 0;
    QString m_unitSuffix;
    QString m_bestOneRepMaxText;
    QString m_bestVolumeText;
    QPointer<AppScope> m_container;
    std::unique_ptr<McpActions> m_actions;
};

} // namespace liftora
