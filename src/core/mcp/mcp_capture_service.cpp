#include "mcp_capture_service.h"

#include "mcp_log.h"

#include <QBuffer>
#include <QImageWriter>
#include <QPointer>

namespace liftora {

namespace {
QPointer<McpCaptureBoundary> &currentBoundary()
{
    static QPointer<McpCaptureBoundary> boundary;
    return boundary;
}
} // namespace

McpCaptureBoundary::McpCaptureBoundary(QObject *parent) : QObject(parent)
{
    setObjectName(QStringLiteral("McpCaptureBoundary"));
}

McpCaptureBoundary::~McpCaptureBoundary()
{
    detach();
}

McpCaptureBoundary *McpCaptureBoundary::current()
{
    return currentBoundary().data();
}

void McpCaptureBoundary::attach()
{
    currentBoundary() = this;
}

void McpCaptureBoundary::detach()
{
    if (currentBoundary() == this)
        currentBoundary() = nullptr;
}

QCoro::Task<std::optional<QByteArray>> McpCaptureService::captureAsPng()
{
    QPointer<McpCaptureBoundary> boundary = McpCaptureBoundary::current();
    if (!boundary)
        co_return std::nullopt;
    QImage image = co_await boundary->renderImage();
    if (image.isNull()) {
        qCWarning(lcMcp) << "McpCaptureService: toImage failed: the content area gave no image";
        co_return std::nullopt;
    }
    std::optional<QByteArray> png = encodePng(image);
    image = QImage(); // released before the bytes travel on
    if (!png)
        qCWarning(lcMcp) << "McpCaptureService: toImage failed: PNG encoding gave no data";
    co_return png;
}

std::optional<QByteArray> McpCaptureService::encodePng(const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "png");
    // Quality 80 is zlib level 1: a capture is sent once and read at once, so encoding speed
    // matters more than a few per cent of size.
    writer.setQuality(80);
    if (!writer.write(image) || bytes.isEmpty())
        return std::nullopt;
    return bytes;
}

} // namespace liftora
