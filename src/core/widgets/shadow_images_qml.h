#pragma once

#include <QObject>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

namespace liftora {

// Box shadows as one stretched image: a shadow of stacked rounded rectangles (BoxShadow.qml) is
// drawn once per look into a small nine-patch, which a BorderImage stretches over any box at
// least `minSide` large. A list of cards then makes one item per shadow instead of one per
// layer, and a frame draws nine quads instead of every layer over the card's whole area.
class ShadowImagesQml : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(ShadowImages)
    QML_SINGLETON

public:
    static ShadowImagesQml *create(QQmlEngine *engine, QJSEngine *);

    // For `shadows` ([{color, x, y, blur, spread}, ...], spread may be left out) around a box
    // with corner `radius`: {source (an image URL), reach (how far the image reaches beyond the
    // box on each side), border (the nine-patch's border), minSide (the smallest box side it
    // fits)}. Empty for no shadows.
    Q_INVOKABLE QVariantMap ninePatch(const QVariantList &shadows, double radius);
    // The same shadows as layers to draw one by one: [{color, x, y, grow}, ...], each a rounded
    // rectangle grown by `grow` on every side and moved by x, y.
    Q_INVOKABLE QVariantList layers(const QVariantList &shadows) const;

private:
    explicit ShadowImagesQml(QObject *parent = nullptr) : QObject(parent) {}
};

} // namespace liftora
