#pragma once

#include "core/database/workout_records.h"
#include "core/mcp/mcp_actions.h"
#include "core/navigation/screen_state.h"

#include <QCoroTask>
#include <QPointer>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <memory>

namespace liftora {

// The history of finished workouts, newest first, a page above the shell (sub-route
// "workout_history"). It reads a page of rows at a time, so thousands of workouts open at once.
class WorkoutHistoryState : public ScreenState {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool loading READ loading NOTIFY itemsChanged)
    // [{id, name, date, duration, exercises, sets, volume}]
    Q_PROPERTY(QVariantList items READ items NOTIFY itemsChanged)
    Q_PROPERTY(bool hasMore READ hasMore NOTIFY itemsChanged)

public:
    explicit WorkoutHistoryState(QObject *parent = nullptr);
    ~WorkoutHistoryState() override;

    static constexpr const char *kRoute = "workout_history";
    static constexpr int kPageSize = 50;
    static QString view();

    bool loading() const { return m_loading; }
    QVariantList items() const;
    bool hasMore() const { return m_hasMore; }
    const QList<db::WorkoutOverview> &overviews() const { return m_rows; }

    // The next page, when the list nears its end.
    Q_INVOKABLE void loadMore();
    // Asks, then deletes the workout (soft-deleted with its sets).
    Q_INVOKABLE void confirmDelete(const QString &workoutId);
    // Opens a workout's detail page.
    Q_INVOKABLE void openWorkout(const QString &workoutId);

    QCoro::Task<void> fetch(bool fromStart);
    QCoro::Task<void> deleteWorkout(QString workoutId);
    const QList<McpAction> &actions() const;

Q_SIGNALS:
    void itemsChanged();

protected:
    void start() override;

private:
    friend struct WorkoutHistoryActions;
    void reportSubRoute();
    QList<McpAction> buildActions();

    QList<db::WorkoutOverview> m_rows;
    bool m_loading = true;
    bool m_fetching = false;
    bool m_hasMore = false;
    QPointer<AppScope> m_container;
    std::unique_ptr<McpActions> m_actions;
};

} // namespace liftora
