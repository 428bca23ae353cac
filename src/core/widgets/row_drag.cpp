/*
 * Turns raw pointer and page movement into the geometry of one lifted row. press() snapshots the
 * laid-out rows and the pointer and page positions, start() marks the row as lifted, and
 * pointerMoved() then feeds the offset, the delete-zone hover and the auto-scroll. offset(),
 * slot() and shiftAt() are computed on demand from that snapshot, so geometryChanged has to follow
 * a change to any of their inputs. At the drop, release() comes first, takeReorder() consumes its
 * result, and end() clears the drag.
 */
#include "row_drag.h"

#include "sets_editor_logic.h"

#include <QQuickWindow>

#include <algorithm>

namespace liftora {

namespace row_drag {

double pitchOf(const QList<RowSpan> &rows, int index)
{
    if (index < 0 || index >= rows.size())
        return 0;
    if (index + 1 < rows.size())
        return rows[index + 1].top - rows[index].top;
    if (index == 0)
        return rows[index].height;
    // With rows at 0, 58 and 116, heights 50, 50 and 70, the last row's gap is 116 - 58 - 50 = 8
    // and its pitch 78.
    const double gapAbove = rows[index].top - rows[index - 1].top - rows[index - 1].height;
    return rows[index].height + gapAbove;
}

int slotAt(const QList<RowSpan> &rows, double y)
{
    int slot = 0;
    // The last top at or above y wins, so the tops must ascend. Starting at 1 leaves slot 0 for an
    // empty list or a y above the first row.
    for (int i = 1; i < rows.size(); ++i) {
        if (y >= rows[i].top)
            slot = i;
    }
    return slot;
}

double shiftOf(const QList<RowSpan> &rows, int from, int slot, int index)
{
    // The lifted row gets no shift here; its own movement is offset().
    if (from < 0 || from >= rows.size() || index == from)
        return 0;
    if (from < slot && index > from && index <= slot)
        return -pitchOf(rows, from);
    if (slot < from && index >= slot && index < from)
        return pitchOf(rows, from);
    return 0;
}

} // namespace row_drag

RowDrag::RowDrag(QObject *parent) : QObject(parent) {}

RowDrag::~RowDrag()
{
    // Going away stops auto-scroll; nothing is told any more.
    m_timer.reset();
}

void RowDrag::start(int index)
{
    m_isDragging = true;
    m_draggingIndex = index;
    // The lifted row follows the page while it scrolls under a still pointer.
    QObject::disconnect(m_pageMoved);
    // Connected by signal name because the page is held as a plain QQuickItem, which does not
    // declare contentYChanged.
    if (m_scrollFlickable)
        m_pageMoved = connect(m_scrollFlickable, SIGNAL(contentYChanged()), this, SIGNAL(geometryChanged()));
    Q_EMIT dragChanged();
    Q_EMIT geometryChanged();
}

void RowDrag::press(double sceneY, const QList<qreal> &tops, const QList<qreal> &heights)
{
    m_rows.clear();
    for (qsizetype i = 0; i < tops.size() && i < heights.size(); ++i)
        m_rows.append({tops[i], heights[i]});
    m_pressY = sceneY;
    m_pointerY = sceneY;
    m_pressPageY = pageY();
    Q_EMIT geometryChanged();
}

double RowDrag::pageY() const
{
    return m_scrollFlickable ? m_scrollFlickable->property("contentY").toDouble() : 0;
}

double RowDrag::offset() const
{
    if (!m_isDragging)
        return 0;
    // A pointer moved from 300 to 340 while the page scrolled from 100 to 124 gives 40 + 24 = 64.
    return m_pointerY - m_pressY + (pageY() - m_pressPageY);
}

int RowDrag::slot() const
{
    if (!m_isDragging || !m_draggingIndex || *m_draggingIndex >= m_rows.size())
        return -1;
    const row_drag::RowSpan &lifted = m_rows[*m_draggingIndex];
    return row_drag::slotAt(m_rows, lifted.top + lifted.height / 2 + offset());
}

double RowDrag::shiftAt(int index) const
{
    const int over = slot();
    if (over < 0)
        return 0;
    return row_drag::shiftOf(m_rows, *m_draggingIndex, over, index);
}

void RowDrag::followPointer(double sceneY)
{
    if (sceneY == m_pointerY)
        return;
    m_pointerY = sceneY;
    Q_EMIT geometryChanged();
}

int RowDrag::dropIndexAt(double sceneY)
{
    // The pointer is updated first, so slot() below is worked out for the release position.
    followPointer(sceneY);
    const int over = slot();
    // Without a slot the row's own index is returned, which afterDrop() treats as no move.
    if (over < 0)
        return m_draggingIndex.value_or(0);
    return sets_editor::dropIndexForSlot(*m_draggingIndex, over);
}

bool RowDrag::isOverDeleteZone(QPointF windowPos) const
{
    std::optional<QRectF> zone;
    // A zone that is not in a window leaves the rectangle empty, which isOverZone() counts as a
    // miss.
    if (m_deleteZone && m_deleteZone->window())
        zone = m_deleteZone->mapRectToScene(QRectF(0, 0, m_deleteZone->width(), m_deleteZone->height()));
    return sets_editor::isOverZone(zone, windowPos);
}

void RowDrag::setDeleteZoneHovered(bool hovered)
{
    if (hovered == m_deleteZoneHovered)
        return;
    m_deleteZoneHovered = hovered;
    Q_EMIT deleteZoneHoveredChanged();
}

void RowDrag::pointerMoved(double x, double y, double windowHeight)
{
    if (!m_isDragging)
        return;
    followPointer(y);
    setDeleteZoneHovered(isOverDeleteZone(QPointF(x, y)));
    const int step = sets_editor::autoScrollStep(y, windowHeight);
    if (step == 0)
        stopAutoScroll();
    else
        startAutoScroll(step);
}

void RowDrag::startAutoScroll(int step)
{
    if (m_timer)
        return; // the running step is kept
    m_step = step;
    m_timer = std::make_unique<QTimer>();
    m_timer->setInterval(sets_editor::kAutoScrollIntervalMs);
    connect(m_timer.get(), &QTimer::timeout, this, &RowDrag::autoScrollTick);
    m_timer->start();
    Q_EMIT autoScrollChanged();
}

void RowDrag::stopAutoScroll()
{
    if (!m_timer)
        return;
    m_timer.reset();
    m_step = 0;
    Q_EMIT autoScrollChanged();
}

void RowDrag::autoScrollTick()
{
    QQuickItem *page = m_scrollFlickable;
    if (!page)
        return;
    const double contentY = page->property("contentY").toDouble();
    const double originY = page->property("originY").toDouble();
    const double minY = originY - page->property("topMargin").toDouble();
    const double maxY = originY + page->property("contentHeight").toDouble() + page->property("bottomMargin").toDouble()
                        - page->height();
    // For content 1000 high in a page of 600, without margins and with origin 0, maxY is 400, so a
    // step of 8 from 396 stops at 400.
    const double next = sets_editor::scrolledContentY(contentY, m_step, minY, maxY);
    if (next != contentY)
        page->setProperty("contentY", next);
}

bool RowDrag::release(double x, double y)
{
    stopAutoScroll();
    if (m_isDragging && m_draggingIndex && isOverDeleteZone(QPointF(x, y)))
        m_droppedOnDeleteZone = true;
    return m_droppedOnDeleteZone;
}

bool RowDrag::takeReorder()
{
    // The exchange clears the flag, so one delete drop suppresses one reorder report.
    return !std::exchange(m_droppedOnDeleteZone, false);
}

void RowDrag::end()
{
    stopAutoScroll();
    setDeleteZoneHovered(false);
    // Read before the fields are cleared, so that ending an idle drag emits neither signal.
    const bool changed = m_isDragging || m_draggingIndex;
    m_isDragging = false;
    m_draggingIndex.reset();
    m_droppedOnDeleteZone = false;
    QObject::disconnect(m_pageMoved);
    if (changed) {
        Q_EMIT dragChanged();
        Q_EMIT geometryChanged();
    }
}

} // namespace liftora
