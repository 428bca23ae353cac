#pragma once

#include "core/mcp/mcp_actions.h"
#include "core/navigation/screen_state.h"
#include "core/navigation/sub_route_page.h"
#include "features/workout/progress_series.h"

#include <QCoroTask>
#include <QPointer>
#include <QVariantList>
#include <QVariantMap>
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
    // How many finished workouts the charts draw from.
    Q_PROPERTY(int workoutCount READ workoutCount NOTIFY changed)
    Q_PROPERTY(double maxOneRepMax READ maxOneRepMax NOTIFY changed)
    Q_PROPERTY(double maxVolume READ maxVolume NOTIFY changed)
    // The charts' time span: 0 the last three months, 1 the last year, 2 everything.
    Q_PROPERTY(int range READ range NOTIFY chartsChanged)
    // The pixel columns a chart draws in: its series is reduced to about one point per column.
    Q_PROPERTY(int chartColumns READ chartColumns WRITE setChartColumns NOTIFY chartColumnsChanged)
    // Each chart as drawn: {xs, ys (ms, value shown), readouts (per point), valueMarks,
    // timeMarks ([{position, label}]), top, from, to}; computed on a pool thread.
    Q_PROPERTY(QVariantMap oneRepMaxChart READ oneRepMaxChart NOTIFY chartsChanged)
    Q_PROPERTY(QVariantMap volumeChart READ volumeChart NOTIFY chartsChanged)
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
    int workoutCount() const { return m_workoutCount; }
    int range() const { return m_range; }
    Q_INVOKABLE void chooseRange(int range);
    int chartColumns() const { return m_chartColumns; }
    void setChartColumns(int columns);
    QVariantMap oneRepMaxChart() const { return m_oneRepMaxChart; }
    QVariantMap volumeChart() const { return m_volumeChart; }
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
    void chartsChanged();
    void chartColumnsChanged();

protected:
    void start() override;

private:
    friend struct ExerciseProgressActions;
    void reportSubRoute();
    QList<McpAction> buildActions();
    QCoro::Task<void> drawCharts();

    QString m_exerciseId;
    bool m_loading = true;
    QString m_name;
    QVariantList m_records;
    int m_workoutCount = 0;
    std::shared_ptr<const QList<workout::ProgressPoint>> m_progress;
    workout::ChartTexts m_chartTexts;
    int m_range = 2;
    int m_chartColumns = 600;
    quint64 m_chartGeneration = 0;
    QVariantMap m_oneRepMaxChart;
    QVariantMap m_volumeChart;
    double m_maxOneRepMax = 0;
    double m_maxVolume = 0;
    QString m_unitSuffix;
    QString m_bestOneRepMaxText;
    QString m_bestVolumeText;
    QPointer<AppScope> m_container;
    std::unique_ptr<McpActions> m_actions;
};

} // namespace liftora
