#include "shadow_images_qml.h"

#include <QColor>
#include <QHash>
#include <QImage>
#include <QPainter>
#include <QQmlEngine>
#include <QQuickImageProvider>

#include <algorithm>
#include <cmath>
#include <mutex>
#include <vector>

namespace liftora {

namespace {

const QString kProvider = QStringLiteral("liftora-shadow");

// One of the faint rounded rectangles a shadow is made of, relative to its box.
struct Layer {
    QColor color;
    double x = 0;
    double y = 0;
    double grow = 0;
};

// Each shadow is a stack of layers whose sizes are spread like a Gaussian around the box's edge:
// a blur radius b is close to a Gaussian of deviation b / 2, the sizes follow the inverse of the
// normal distribution (in its logistic approximation), and each layer's alpha is chosen so that
// all layers together give the shadow's alpha.
std::vector<Layer> layersOf(const QVariantList &shadows)
{
    std::vector<Layer> out;
    for (const QVariant &value : shadows) {
        const QVariantMap s = value.toMap();
        const QColor color = s.value(QStringLiteral("color")).value<QColor>();
        const double blur = s.value(QStringLiteral("blur")).toDouble();
        const double spread = s.value(QStringLiteral("spread")).toDouble();
        const double sigma = blur / 2;
        const int steps = std::max(4, std::min(16, int(std::floor(blur + 0.5))));
        const double alpha = 1 - std::pow(1 - color.alphaF(), 1.0 / steps);
        for (int i = 0; i < steps; ++i) {
            const double p = (i + 0.5) / steps;
            const double z = std::log(p / (1 - p)) / 1.702;
            QColor c = color;
            c.setAlphaF(float(alpha));
            out.push_back({c, s.value(QStringLiteral("x")).toDouble(), s.value(QStringLiteral("y")).toDouble(),
                           spread + sigma * z});
        }
    }
    return out;
}

struct Patch {
    std::vector<Layer> layers;
    double radius = 0;
    int reach = 0; // beyond the box on each side
    int border = 0; // of the nine-patch, from the image's edge
};

// Looks shared by every engine of the process: the provider draws what ninePatch() described.
std::mutex g_lock;
QHash<QString, Patch> g_patches;

class ShadowImageProvider : public QQuickImageProvider {
public:
    ShadowImageProvider() : QQuickImageProvider(QQuickImageProvider::Image) {}

    QImage requestImage(const QString &id, QSize *size, const QSize &) override
    {
        Patch patch;
        {
            std::lock_guard lock(g_lock);
            const auto it = g_patches.constFind(id);
            if (it == g_patches.constEnd())
                return {};
            patch = *it;
        }
        // A box of side `inner` at (reach, reach): its straight middle is one pixel wide.
        const int side = 2 * patch.border + 1;
        const double inner = side - 2.0 * patch.reach;
        QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        for (const Layer &layer : patch.layers) {
            const double w = inner + 2 * layer.grow;
            if (w <= 0)
                continue;
            const double r = std::max(0.0, std::min({patch.radius + layer.grow, w / 2}));
            painter.setBrush(layer.color);
            painter.drawRoundedRect(
                QRectF(patch.reach + layer.x - layer.grow, patch.reach + layer.y - layer.grow, w, w), r, r);
        }
        painter.end();
        if (size)
            *size = image.size();
        return image;
    }
};

} // namespace

ShadowImagesQml *ShadowImagesQml::create(QQmlEngine *engine, QJSEngine *)
{
    if (!engine->imageProvider(kProvider))
        engine->addImageProvider(kProvider, new ShadowImageProvider);
    return new ShadowImagesQml;
}

QVariantMap ShadowImagesQml::ninePatch(const QVariantList &shadows, double radius)
{
    Patch patch;
    patch.layers = layersOf(shadows);
    if (patch.layers.empty())
        return {};
    patch.radius = std::max(0.0, radius);
    double reach = 0;
    double straight = 0; // the box's corners take this much of each side
    for (const Layer &layer : patch.layers) {
        const double offset = std::max(std::abs(layer.x), std::abs(layer.y));
        reach = std::max(reach, layer.grow + offset);
        straight = std::max(straight, offset + std::max(patch.radius, -layer.grow));
    }
    // One more pixel for the edge's smoothing on either side.
    patch.reach = int(std::ceil(std::max(0.0, reach))) + 1;
    patch.border = patch.reach + int(std::ceil(straight)) + 1;
    QString key = QString::number(patch.radius);
    for (const Layer &layer : patch.layers)
        key += QLatin1Char('_') + layer.color.name(QColor::HexArgb).mid(1) + QLatin1Char('_') + QString::number(layer.x)
               + QLatin1Char('_') + QString::number(layer.y) + QLatin1Char('_') + QString::number(layer.grow, 'g', 6);
    {
        std::lock_guard lock(g_lock);
        if (!g_patches.contains(key))
            g_patches.insert(key, patch);
    }
    const int minSide = 2 * (patch.border - patch.reach);
    return {{QStringLiteral("source"), QStringLiteral("image://%1/%2").arg(kProvider, key)},
            {QStringLiteral("reach"), patch.reach},
            {QStringLiteral("border"), patch.border},
            {QStringLiteral("minSide"), minSide}};
}

QVariantList ShadowImagesQml::layers(const QVariantList &shadows) const
{
    QVariantList out;
    for (const Layer &layer : layersOf(shadows))
        out << QVariantMap{{QStringLiteral("color"), layer.color},
                           {QStringLiteral("x"), layer.x},
                           {QStringLiteral("y"), layer.y},
                           {QStringLiteral("grow"), layer.grow}};
    return out;
}

} // namespace liftora
