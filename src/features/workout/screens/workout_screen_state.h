#pragma once

#include "catalogue/exercise_picker.h"
#include "catalogue/exercise_type_symbols.h"
#include "core/database/routine_records.h"
#include "core/database/workout_records.h"
#include "core/mcp/mcp_actions.h"
#include "core/models/keyed_list_model.h"
#include "core/navigation/screen_state.h"

#include <QCoroTask>
#include <QHash>
#include <QPointer>
#include <QSet>
#include <QStringList>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <memory>

namespace liftora {

namespace db {
template <typename T>
class Watch;
}

// What the Workout route reads from the store: the catalogue with its tags, the unfinished
// workout and the most recent finished ones.
struct WorkoutHomeData {
    QList<db::Exercise> exercises;
    QList<db::ExerciseTag> tags;
    QHash<QString, QSet<QString>> tagIdsByExercise;
    std::optional<db::WorkoutSession> unfinished;
    QList<db::WorkoutOverview> recent;
    // Routines that can start a workout (those with exercises).
    QList<db::RoutineSummary> routines;
};

// The Workout route's rows of exercises to choose from are the picker's.
using WorkoutCatalogueModel = ExercisePickerModel;

// The Workout route: "Start workout" with exercises chosen from the catalogue (search and tag
// chips), "Continue workout" while one is unfinished, the recent workouts and the way to the
// history. Its assistant actions are the `workout.*` ones.
class WorkoutScreenState : public ScreenState {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool loading READ loading NOTIFY dataChanged)
    Q_PROPERTY(QString searchText READ searchText WRITE setSearchText NOTIFY filterChanged)
    // [{id, name, color, selected}]
    Q_PROPERTY(QVariantList tags READ tags NOTIFY filterChanged)
    // The exercises the filter leaves, as a list model (roles exerciseId, name, symbol, chosen).
    Q_PROPERTY(QAbstractItemModel *catalogue READ catalogue CONSTANT)
    // Search, tag chips and the rows above, for the view.
    Q_PROPERTY(ExercisePickerState *picker READ picker CONSTANT)
    Q_PROPERTY(int chosenCount READ chosenCount NOTIFY filterChanged)
    // The catalogue has no exercise at all (the start card points to the Exercises route).
    Q_PROPERTY(bool catalogueEmpty READ catalogueEmpty NOTIFY filterChanged)
    // The catalogue has exercises but the search and tag chips leave none.
    Q_PROPERTY(bool noMatch READ noMatch NOTIFY filterChanged)
    Q_PROPERTY(bool hasUnfinished READ hasUnfinished NOTIFY dataChanged)
    Q_PROPERTY(QString unfinishedName READ unfinishedName NOTIFY dataChanged)
    // [{id, name, date, duration, exercises, sets, volume}]
    Q_PROPERTY(QVariantList recent READ recent NOTIFY dataChanged)
    // Routines to start from: [{id, name, exercises}]
    Q_PROPERTY(QVariantList routines READ routines NOTIFY dataChanged)

public:
    explicit WorkoutScreenState(QObject *parent = nullptr);
    ~WorkoutScreenState() override;

    bool loading() const;
    QString searchText() const { return m_picker->searchText(); }
    void setSearchText(const QString &text) { m_picker->setSearchText(text); }
    QVariantList tags() const { return m_picker->tags(); }
    QAbstractItemModel *catalogue() const { return m_picker->rows(); }
    ExercisePickerState *picker() const { return m_picker; }
    int chosenCount() const { return int(m_chosen.size()); }
    bool catalogueEmpty() const;
    bool noMatch() const;
    bool hasUnfinished() const;
    QString unfinishedName() const;
    QVariantList recent() const;
    QVariantList routines() const;

    Q_INVOKABLE void toggleTag(const QString &tagId);
    Q_INVOKABLE void toggleExercise(const QString &exerciseId);
    // Starts a workout of the chosen exercises (in the order chosen) and opens it.
    Q_INVOKABLE void startWorkout();
    Q_INVOKABLE void continueWorkout();
    // Starts a workout from a routine and opens it.
    Q_INVOKABLE void startRoutine(const QString &planId);
    Q_INVOKABLE void openHistory();
    // Shows the Exercises route, where the catalogue is made.
    Q_INVOKABLE void openExercises();
    // Opens a recent workout's detail page.
    Q_INVOKABLE void openWorkout(const QString &workoutId);

    // The workout's default name: today's date in the long form of the window's language.
    QString defaultName() const;
    // Starts a workout and opens it; the new workout's id.
    QCoro::Task<QString> startWith(QStringList exerciseIds);
    const WorkoutHomeData *data() const;
    const QList<McpAction> &actions() const;

    // Recent workouts shown on the home.
    static constexpr int kRecentCount = 5;

Q_SIGNALS:
    void dataChanged();
    void filterChanged();

protected:
    void start() override;

private:
    friend struct WorkoutScreenActions;
    QList<McpAction> buildActions();
    void openSession(const QString &sessionId);

    std::unique_ptr<db::Watch<WorkoutHomeData>> m_data;
    QStringList m_chosen;
    ExercisePickerState *m_picker = new ExercisePickerState(this);
    std::unique_ptr<McpActions> m_actions;
};

// Shows a top-level route the way the shell's `app.navigate` does (pages above the shell close,
// an unfinished workout stays); nothing without a shell.
void showShellRoute(AppScope *scope, const QString &route);

} // namespace liftora
