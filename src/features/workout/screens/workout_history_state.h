#pragma once

#include "core/database/workout_records.h"
#include "core/mcp/mcp_actions.h"
#include "core/models/keyed_list_model.h"
#include "core/navigation/navigator.h"
#include "core/navigation/screen_state.h"
#include "core/navigation/sub_route_page.h"
#include "features/workout/workout_logic.h"

#include <QCoroTask>
#include <QPointer>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <memory>

namespace liftora {

// A finished workout as the cards show it: {id, name, date, duration, exercises, sets, volume},
// in `language` with numbers as `format` writes them.
QVariantMap workoutOverviewFields(const db::WorkoutOverview &o, const QString &language,
                                  const workout::NumberFormat &format);

// The history's rows for a list view: appended as pages arrive, so the rows already shown are
// kept, a read from the start applied as differences, and formatted only when a row is shown.
// Role: overview (the fields above).
class WorkoutHistoryModel : public KeyedListModel<db::WorkoutOverview> {
    Q_OBJECT
public:
    enum Role { OverviewRole = Qt::UserRole + 1 };
    explicit WorkoutHistoryModel(QObject *parent = nullptr);

    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // A new language or weight unit formats the rows anew.
    void setFormat(const QString &language, const workout::NumberFormat &format);

private:
    QString m_language;
    workout::NumberFormat m_format;
};

// The history of finished workouts, newest first, a page above the shell (sub-route
// "workout_history"). It reads a page of rows at a time, so thousands of workouts open at once.
class WorkoutHistoryState : public ScreenState, public SubRoutePage, public RevisitedPage {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool loading READ loading NOTIFY itemsChanged)
    // The workouts read so far, as a list model (role overview).
    Q_PROPERTY(QAbstractItemModel *rows READ rows CONSTANT)
    Q_PROPERTY(bool hasMore READ hasMore NOTIFY itemsChanged)
    Q_PROPERTY(bool empty READ empty NOTIFY itemsChanged)

public:
    explicit WorkoutHistoryState(QObject *parent = nullptr);
    ~WorkoutHistoryState() override;

    static constexpr const char *kRoute = "workout_history";
    static constexpr int kPageSize = 50;
    static QString view();

    bool loading() const { return m_loading; }
    QAbstractItemModel *rows() { return &m_model; }
    bool hasMore() const { return m_hasMore; }
    bool empty() const { return overviews().isEmpty(); }
    const QList<db::WorkoutOverview> &overviews() const { return m_model.rows(); }

    // The next page, when the list nears its end.
    Q_INVOKABLE void loadMore();
    // Asks, then deletes the workout (soft-deleted with its sets).
    Q_INVOKABLE void confirmDelete(const QString &workoutId);
    // Opens a workout's detail page.
    Q_INVOKABLE void openWorkout(const QString &workoutId);

    QCoro::Task<void> fetch(bool fromStart);
    QCoro::Task<void> deleteWorkout(QString workoutId);
    const QList<McpAction> &actions() const;
    // Back from a workout's detail page: the assistant sees the history again.
    void shownAgain() override { reportSubRoute(); }

Q_SIGNALS:
    void itemsChanged();

protected:
    void start() override;

private:
    friend struct WorkoutHistoryActions;
    void reportSubRoute();
    void updateFormat();
    QList<McpAction> buildActions();

    WorkoutHistoryModel m_model;
    bool m_loading = true;
    bool m_fetching = false;
    bool m_hasMore = false;
    QPointer<AppScope> m_container;
    std::unique_ptr<McpActions> m_actions;
};

} // namespace liftora
