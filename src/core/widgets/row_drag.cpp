#include "row_drag.h"

#include "sets_editor_logic.h"

#include <QQuickWindow>

namespace liftora {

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
    Q_EMIT dragChanged();
}

bool RowDrag::isOverDeleteZone(QPointF windowPos) const
{
    std::optional<QRectF> zone;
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
    const double maxY = originY + page->property("contentHeight").toDouble() +
                        page->property("bottomMargin").toDouble() - page->height();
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
    return !std::exchange(m_droppedOnDeleteZone, false);
}

void RowDrag::end()
{
    stopAutoScroll();
    setDeleteZoneHovered(false);
    const bool changed = m_isDragging || m_draggingIndex;
    m_isDragging = false;
    m_draggingIndex.reset();
    m_droppedOnDeleteZone = false;
    if (changed)
        Q_EMIT dragChanged();
}

} // namespace liftora
