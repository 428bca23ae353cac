#pragma once

#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QQuickItem>
#include <QTimer>

#include <memory>
#include <optional>

namespace liftora {

// One drag of a row by its handle, in a list that lies in a scrolling page: which row is lifted,
// whether the pointer is over the delete zone shown below the list, and the auto-scroll of the
// page while the pointer is near the window's top or bottom edge. The list's state decides what
// a drop does (reorder, delete); the sets editor and the routine editor both drag with it.
class RowDrag : public QObject {
    Q_OBJECT
public:
    explicit RowDrag(QObject *parent = nullptr);
    ~RowDrag() override;

    // The zone whose rectangle in the window is the delete target (none: nothing is deleted),
    // and the page auto-scroll moves (a Flickable; none: no auto-scroll).
    QQuickItem *deleteZone() const { return m_deleteZone; }
    void setDeleteZone(QQuickItem *zone) { m_deleteZone = zone; }
    QQuickItem *scrollFlickable() const { return m_scrollFlickable; }
    void setScrollFlickable(QQuickItem *flickable) { m_scrollFlickable = flickable; }

    bool isDragging() const { return m_isDragging; }
    std::optional<int> draggingIndex() const { return m_draggingIndex; }
    bool deleteZoneHovered() const { return m_deleteZoneHovered; }
    // The step of the running auto-scroll, 0 when it is stopped.
    int autoScrollStep() const { return m_timer ? m_step : 0; }
    bool isOverDeleteZone(QPointF windowPos) const;

    // A row's handle was pressed and moved.
    void start(int index);
    // Every pointer move during a drag, in window coordinates.
    void pointerMoved(double x, double y, double windowHeight);
    // The release, before the list reports the drop: true when the lifted row was dropped on the
    // delete zone (the owner deletes it; the reorder the list reports next is then ignored).
    bool release(double x, double y);
    // Whether the list's drop report is a reorder (false right after a drop on the delete zone).
    bool takeReorder();
    // After every drop.
    void end();

Q_SIGNALS:
    void dragChanged();
    void deleteZoneHoveredChanged();
    void autoScrollChanged();

private:
    void setDeleteZoneHovered(bool hovered);
    void startAutoScroll(int step);
    void stopAutoScroll();
    void autoScrollTick();

    QPointer<QQuickItem> m_deleteZone;
    QPointer<QQuickItem> m_scrollFlickable;
    bool m_isDragging = false;
    std::optional<int> m_draggingIndex;
    bool m_droppedOnDeleteZone = false;
    bool m_deleteZoneHovered = false;
    std::unique_ptr<QTimer> m_timer;
    int m_step = 0;
};

} // namespace liftora
