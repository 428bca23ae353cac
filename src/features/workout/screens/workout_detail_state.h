#pragma once

#include "core/database/workout_records.h"
#include "core/navigation/screen_state.h"
#include "core/navigation/sub_route_page.h"

#include <QCoroTask>
#include <QPointer>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace liftora {

class Navigator;

// One workout as it was done, a page above the shell (sub-route "workout_detail") opened from
// the history and the recent workouts: date, name, duration, notes, per exercise its sets in the
// preferred units with their volume; deleting it after a question closes the page.
class WorkoutDetailState : public ScreenState, public SubRoutePage {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString workoutId READ workoutId WRITE setWorkoutId NOTIFY workoutIdChanged)
    Q_PROPERTY(bool loading READ loading NOTIFY changed)
    // The workout is gone (deleted elsewhere, or never was).
    Q_PROPERTY(bool missing READ missing NOTIFY changed)
    Q_PROPERTY(QString name READ name NOTIFY changed)
    Q_PROPERTY(QString date READ date NOTIFY changed)
    Q_PROPERTY(QString duration READ duration NOTIFY changed)
    Q_PROPERTY(QString notes READ notes NOTIFY changed)
    Q_PROPERTY(int setsDone READ setsDone NOTIFY changed)
    Q_PROPERTY(QString volume READ volume NOTIFY changed)
    // [{id, name, symbol, volume (text, empty when the exercise lifts no weight),
    //   sets: [{number, text, done}]}]
    Q_PROPERTY(QVariantList exercises READ exercises NOTIFY changed)

public:
    explicit WorkoutDetailState(QObject *parent = nullptr);
    ~WorkoutDetailState() override;

    static constexpr const char *kRoute = "workout_detail";
    static QString view();
    // Pushes the page of a workout.
    static void open(Navigator *navigator, const QString &workoutId);

    QString workoutId() const { return m_workoutId; }
    void setWorkoutId(const QString &id);
    bool loading() const { return m_loading; }
    bool missing() const { return !m_loading && !m_detail; }
    QString name() const;
    QString date() const;
    QString duration() const;
    QString notes() const;
    int setsDone() const;
    QString volume() const;
    QVariantList exercises() const;

    // Asks, then deletes the workout with its sets and closes the page.
    Q_INVOKABLE void confirmDelete();

    QCoro::Task<void> load();
    QCoro::Task<void> deleteWorkout();

Q_SIGNALS:
    void workoutIdChanged();
    void changed();

protected:
    void start() override;

private:
    void reportSubRoute();

    QString m_workoutId;
    bool m_loading = true;
    std::optional<db::WorkoutDetail> m_detail;
    QPointer<AppScope> m_container;
};

} // namespace liftora
