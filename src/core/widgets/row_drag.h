#pragma once

#include <QList>
#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QQuickItem>
#include <QTimer>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <optional>

namespace liftora {

namespace row_drag {

// A row as the list laid it out when its drag started: its top in the list and its height
// without the gap (the divider) below it.
struct RowSpan {
    double top = 0;
    double height = 0;
};

// The distance from a row's top to the next row's top. The last row has no gap below it, so it
// takes the gap of the row above (a list of one: its height).
double pitchOf(const QList<RowSpan> &rows, int index);
// The slot (0 to count - 1) under a height in the list: the row from whose top to the next
// row's top it lies; above the first row the first, below the last row the last.
int slotAt(const QList<RowSpan> &rows, double y);
// How far row `index` moves aside while the row lifted from `from` is held over `slot`: the
// rows between make room by the lifted row's pitch, the others stay.
double shiftOf(const QList<RowSpan> &rows, int from, int slot, int index);

} // namespace row_drag

// One drag of a row by its handle, in a list that lies in a scrolling page: which row is lifted,
// whether the pointer is over the delete zone shown below the list, and the auto-scroll of the
// page while the pointer is near the window's top or bottom edge. The list's state decides what
// a drop does (reorder, delete); the sets editor and the routine editor both drag with it.
// For the view (ReorderableRows) it also follows the lifted row: its offset from where it was
// pressed (pointer and page scroll), the slot under its centre and the shift of the other rows.
class RowDrag : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("a screen state's drag")
    Q_PROPERTY(bool isDragging READ isDragging NOTIFY dragChanged)
    Q_PROPERTY(int draggingIndex READ draggingIndexOrNone NOTIFY dragChanged)
    Q_PROPERTY(bool deleteZoneHovered READ deleteZoneHovered NOTIFY deleteZoneHoveredChanged)
    // The lifted row's offset from where it lay and the slot under its centre (-1 when no row
    // is lifted); both change with the pointer and the page.
    Q_PROPERTY(double offset READ offset NOTIFY geometryChanged)
    Q_PROPERTY(int slot READ slot NOTIFY geometryChanged)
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

    // A handle was pressed at window height sceneY, over rows laid out at `tops` with `heights`
    // (without their gaps): where the offset counts from.
    Q_INVOKABLE void press(double sceneY, const QList<qreal> &tops, const QList<qreal> &heights);
    double offset() const;
    int slot() const;
    // How far row `index` moves aside for the lifted row (0 when none is lifted).
    Q_INVOKABLE double shiftAt(int index) const;
    // The drop index the list reports for a release at window height sceneY (counted in the
    // list before the row was lifted); the lifted row follows the pointer there.
    Q_INVOKABLE int dropIndexAt(double sceneY);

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
    void geometryChanged();

private:
    int draggingIndexOrNone() const { return m_draggingIndex.value_or(-1); }
    double pageY() const;
    void followPointer(double sceneY);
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
    QList<row_drag::RowSpan> m_rows;
    double m_pressY = 0;
    double m_pressPageY = 0;
    double m_pointerY = 0;
    QMetaObject::Connection m_pageMoved;
};

} // namespace liftora
