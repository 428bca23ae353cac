#include "mcp_capture_service.h"

#include "mcp_log.h"

#include <QPointer>
#include <QtEndian>

#include <array>

namespace liftora {

namespace {

QPointer<McpCaptureBoundary> &currentBoundary()
{
    static QPointer<McpCaptureBoundary> boundary;
    return boundary;
}

// CRC-32 as PNG chunks use it (polynomial 0xEDB88320).
quint32 pngCrc(const char *data, qsizetype size, quint32 crc = 0xFFFFFFFFu)
{
    static const std::array<quint32, 256> table = [] {
        std::array<quint32, 256> t{};
        for (quint32 n = 0; n < 256; ++n) {
            quint32 c = n;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    for (qsizetype i = 0; i < size; ++i)
        crc = table[(crc ^ quint8(data[i])) & 0xFFu] ^ (crc >> 8);
    return crc;
}

void appendPngChunk(QByteArray &png, const char type[4], const QByteArray &data)
{
    char length[4];
    qToBigEndian<quint32>(quint32(data.size()), length);
    png.append(length, 4);
    const qsizetype start = png.size();
    png.append(type, 4);
    png.append(data);
    char crc[4];
    qToBigEndian<quint32>(pngCrc(png.constData() + start, png.size() - start) ^ 0xFFFFFFFFu, crc);
    png.append(crc, 4);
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
    if (image.isNull())
        return std::nullopt;
    // A plain encoder instead of the image plugin's: its adaptive row filtering takes most of a
    // capture's time. Rows are stored unfiltered and deflated at the fastest level; flat
    // screen content compresses well that way.
    const bool alpha = image.hasAlphaChannel();
    const QImage pixels = image.convertToFormat(alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    const int width = pixels.width();
    const int height = pixels.height();
    const qsizetype rowBytes = qsizetype(width) * (alpha ? 4 : 3);

    // One pass from 32-bit pixels to the PNG rows, each behind its filter byte (0: none).
    QByteArray rows(qsizetype(height) * (rowBytes + 1), Qt::Uninitialized);
    auto *out = reinterpret_cast<uchar *>(rows.data());
    for (int y = 0; y < height; ++y) {
        *out++ = 0;
        const auto *in = reinterpret_cast<const QRgb *>(pixels.constScanLine(y));
        for (int x = 0; x < width; ++x) {
            const QRgb pixel = in[x];
            *out++ = uchar(qRed(pixel));
            *out++ = uchar(qGreen(pixel));
            *out++ = uchar(qBlue(pixel));
            if (alpha)
                *out++ = uchar(qAlpha(pixel));
        }
    }
    // qCompress gives a zlib stream behind a 4-byte length: the zlib stream is the IDAT data.
    QByteArray compressed = qCompress(rows, 1);
    if (compressed.size() <= 4)
        return std::nullopt;
    compressed.remove(0, 4);

    QByteArray header(13, '\0');
    qToBigEndian<quint32>(quint32(width), header.data());
    qToBigEndian<quint32>(quint32(height), header.data() + 4);
    header[8] = 8; // bits per channel
    header[9] = char(alpha ? 6 : 2); // RGBA or RGB; compression, filter and interlace stay 0

    QByteArray png = QByteArrayLiteral("\x89PNG\r\n\x1a\n");
    png.reserve(compressed.size() + 64);
    appendPngChunk(png, "IHDR", header);
    appendPngChunk(png, "IDAT", compressed);
    appendPngChunk(png, "IEND", QByteArray());
    return png;
}

} // namespace liftora
