/*
 * Renders a chosen Qt Quick item to an image for the capture service. Setting a target puts the
 * boundary in the process-wide slot and clearing it gives the slot up; a render then grabs that
 * item and answers each failed step with a null image.
 */
#include "mcp_quick_capture_boundary.h"

#include <QCoroSignal>
#include <QQuickItemGrabResult>
#include <QQuickWindow>

#include <cmath>

namespace liftora {

McpQuickCaptureBoundary::McpQuickCaptureBoundary(QObject *parent) : McpCaptureBoundary(parent) {}

void McpQuickCaptureBoundary::setTarget(QQuickItem *target)
{
    if (m_target == target)
        return;
    m_target = target;
    if (target)
        attach();
    else
        detach();
    Q_EMIT targetChanged();
}

QCoro::Task<QImage> McpQuickCaptureBoundary::renderImage()
{
    QPointer self(this);
    QPointer<QQuickItem> item = m_target;
    if (!item || !item->window() || !item->window()->isVisible() || !item->isVisible())
        co_return QImage();
    // Pixel ratio 1: one pixel per logical unit, a fractional side rounded up.
    const QSize size(int(std::ceil(item->width())), int(std::ceil(item->height())));
    if (size.isEmpty())
        co_return QImage();
    const QSharedPointer<QQuickItemGrabResult> grab = item->grabToImage(size);
    if (!grab)
        co_return QImage();
    const auto readySignal = &QQuickItemGrabResult::ready;
    const auto ready = co_await qCoro(grab.data(), readySignal, m_renderTimeout);
    // The boundary may be destroyed while the grab is awaited, so self is checked before going on;
    // an empty ready means the timeout passed first.
    if (!self || !ready)
        co_return QImage();
    QImage image = grab->image();
    if (image.isNull() || image.size() != size)
        co_return QImage();
    image.setDevicePixelRatio(1.0);
    co_return image;
}

} // namespace liftora
