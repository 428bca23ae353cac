#pragma once

#include <QByteArray>
#include <QCoroTask>
#include <QImage>
#include <QObject>

#include <optional>

namespace liftora {

// The area a screen capture shows: the window's content, without the banner and the strip.
// One process-wide slot holds the boundary that is attached now (the newest attachment wins);
// the window's view provides the rendering.
class McpCaptureBoundary : public QObject {
    Q_OBJECT
public:
    explicit McpCaptureBoundary(QObject *parent = nullptr);
    ~McpCaptureBoundary() override;

    // The boundary that carries the process-wide capture key, or none.
    static McpCaptureBoundary *current();

    // Its current picture at a pixel ratio of 1, each side of its logical size rounded up to a
    // whole pixel; a null image when it cannot be rendered (not shown, no size, failure).
    virtual QCoro::Task<QImage> renderImage() = 0;

protected:
    void attach();
    void detach();
};

// Renders the content area to PNG for the bridge's "capture_screen".
class McpCaptureService : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // The PNG bytes of the content area, or none when there is no content area yet or
    // rendering or encoding failed.
    QCoro::Task<std::optional<QByteArray>> captureAsPng();

    // The PNG of an image: 8-bit RGB, or RGBA when the image has an alpha channel; rows
    // unfiltered and deflated at the fastest level, for speed over size.
    static std::optional<QByteArray> encodePng(const QImage &image);
};

} // namespace liftora
