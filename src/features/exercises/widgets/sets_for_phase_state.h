#pragma once

#include "core/database/records.h"
#include "core/models/keyed_list_model.h"
#include "core/navigation/screen_state.h"
#include "core/widgets/row_drag.h"

#include <QPointer>
#include <QQuickItem>
#include <QTimer>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <optional>

namespace liftora {

namespace db {
class AppDatabase;
template <typename T>
class Watch;
} // namespace db

// The sets a sets editor shows, one row per set, in order. Rows keep their identity (and their
// views) across edits, moves, insertions and removals.
class SetListModel : public KeyedListModel<db::ExercisePhaseSet> {
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    enum Role { SetIdRole = Qt::UserRole + 1, SetTypeRole };
    explicit SetListModel(QObject *parent = nullptr);

    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    int count() const { return int(rows().size()); }
    const QList<db::ExercisePhaseSet> &sets() const { return rows(); }
    void setSets(const QList<db::ExercisePhaseSet> &sets);

Q_SIGNALS:
    void countChanged();
};

// The state of the sets editor of one exercise in one phase: the configuration lookup, the
// observed sets, the order of the last drag until the store shows it, and the dragging of rows
// (reorder, delete zone, auto-scroll of the form's page).
class SetsForPhaseState : public ScreenState {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString exerciseId READ exerciseId WRITE setExerciseId NOTIFY exerciseIdChanged)
    Q_PROPERTY(QString phaseId READ phaseId WRITE setPhaseId NOTIFY phaseIdChanged)
    // The delete zone (its rectangle in the window is the hit-test area) and the page that
    // auto-scroll moves (a Flickable; none means no auto-scroll).
    Q_PROPERTY(QQuickItem *deleteZone READ deleteZone WRITE setDeleteZone NOTIFY deleteZoneChanged)
    Q_PROPERTY(QQuickItem *scrollFlickable READ scrollFlickable WRITE setScrollFlickable NOTIFY scrollFlickableChanged)
    Q_PROPERTY(bool loading READ loading NOTIFY configChanged)
    Q_PROPERTY(bool hasConfig READ hasConfig NOTIFY configChanged)
    Q_PROPERTY(QString configId READ configId NOTIFY configChanged)
    Q_PROPERTY(SetListModel *sets READ sets CONSTANT)
    Q_PROPERTY(bool isDragging READ isDragging NOTIFY dragChanged)
    Q_PROPERTY(int draggingIndex READ draggingIndex NOTIFY dragChanged)
    Q_PROPERTY(bool deleteZoneHovered READ deleteZoneHovered NOTIFY deleteZoneHoveredChanged)
    Q_PROPERTY(int autoScrollStep READ autoScrollStep NOTIFY autoScrollChanged)
    // The drag as its rows follow it (ReorderableRows).
    Q_PROPERTY(RowDrag *drag READ drag CONSTANT)

public:
    explicit SetsForPhaseState(QObject *parent = nullptr);
    ~SetsForPhaseState() override;

    QString exerciseId() const { return m_exerciseId; }
    void setExerciseId(const QString &id);
    QString phaseId() const { return m_phaseId; }
    void setPhaseId(const QString &id);
    QQuickItem *deleteZone() const { return m_drag.deleteZone(); }
    void setDeleteZone(QQuickItem *zone);
    QQuickItem *scrollFlickable() const { return m_drag.scrollFlickable(); }
    void setScrollFlickable(QQuickItem *flickable);

    bool loading() const { return m_loading; }
    bool hasConfig() const { return m_config.has_value(); }
    QString configId() const { return m_config ? m_config->id : QString(); }
    SetListModel *sets() { return &m_model; }
    // The list the rows show: the order of the last drag while it is set, else the store's.
    const QList<db::ExercisePhaseSet> &shown() const { return m_model.sets(); }
    std::optional<db::ExercisePhaseSet> setById(const QString &id) const;
    db::AppDatabase *database() const;

    bool isDragging() const { return m_drag.isDragging(); }
    int draggingIndex() const { return m_drag.draggingIndex().value_or(-1); }
    bool deleteZoneHovered() const { return m_drag.deleteZoneHovered(); }
    RowDrag *drag() { return &m_drag; }
    // The step of the running auto-scroll, 0 when it is stopped.
    int autoScrollStep() const { return m_drag.autoScrollStep(); }

    // A row's handle was pressed and moved.
    Q_INVOKABLE void startDrag(int index);
    // Every pointer move during a drag, in window coordinates.
    Q_INVOKABLE void pointerMoved(double x, double y, double windowHeight);
    // The release, before the list reports the drop: a drop on the delete zone soft-deletes the
    // dragged set.
    Q_INVOKABLE void pointerReleased(double x, double y);
    // The list's report of a drop: the row's old index and the drop index (counted in the list
    // before the row was lifted).
    Q_INVOKABLE void reorder(int oldIndex, int dropIndex);
    // After every drop.
    Q_INVOKABLE void endDrag();
    // Release, drop and drag end in their order, for a drop at a window position.
    Q_INVOKABLE void finishDrag(double x, double y, int dropIndex);
    // The keyboard's reorder and delete of a focused row: Ctrl+Up/Down moves it by `step` (false
    // at either end, where nothing moves), Delete asks first and then deletes the set.
    Q_INVOKABLE bool moveBy(int index, int step);
    Q_INVOKABLE void askDelete(int index);

    bool isOverDeleteZone(QPointF windowPos) const { return m_drag.isOverDeleteZone(windowPos); }

Q_SIGNALS:
    void exerciseIdChanged();
    void phaseIdChanged();
    void deleteZoneChanged();
    void scrollFlickableChanged();
    void configChanged();
    void shownChanged();
    void dragChanged();
    void deleteZoneHoveredChanged();
    void autoScrollChanged();

protected:
    void start() override;

private:
    friend struct SetsForPhaseRun;
    void lookUpConfig();
    void recheckConfig();
    void applyConfig(std::optional<db::ExercisePhaseConfig> config);
    void onSetsEmitted();
    void updateShown();

    QString m_exerciseId;
    QString m_phaseId;

    int m_lookup = 0;
    bool m_loading = false;
    std::optional<db::ExercisePhaseConfig> m_config;
    std::unique_ptr<db::Watch<QList<db::ExercisePhaseSet>>> m_watch;
    QList<db::ExercisePhaseSet> m_emitted;
    std::optional<QList<db::ExercisePhaseSet>> m_localOrder;
    SetListModel m_model;

    // The drag of a row: lifted row, delete zone, auto-scroll.
    RowDrag m_drag;
};

} // namespace liftora
