#pragma once

#include "mcp_capture_service.h"

#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

#include <chrono>

namespace liftora {

// Puts the capture key on an item of the window: `McpCaptureBoundary { target: contentArea }`.
// The newest boundary with a target is the one captured.
class McpQuickCaptureBoundary : public McpCaptureBoundary {
    Q_OBJECT
    QML_NAMED_ELEMENT(McpCaptureBoundary)
    Q_PROPERTY(QQuickItem *target READ target WRITE setTarget NOTIFY targetChanged)

public:
    explicit McpQuickCaptureBoundary(QObject *parent = nullptr);

    QQuickItem *target() const { return m_target; }
    void setTarget(QQuickItem *target);

    // How long a render may take before the capture counts as failed.
    void setRenderTimeout(std::chrono::milliseconds timeout) { m_renderTimeout = timeout; }

    QCoro::Task<QImage> renderImage() override;

Q_SIGNALS:
    void targetChanged();

private:
    QPointer<QQuickItem> m_target;
    std::chrono::milliseconds m_renderTimeout{5000};
};

} // namespace liftora
