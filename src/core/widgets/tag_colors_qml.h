#pragma once

#include "core/constants/tag_color.h"

#include <QColor>
#include <QObject>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

namespace liftora {

// The ten tag and phase colours for QML, in their fixed order. Views pass a colour around as its
// index in that order (the TagColor member); the stored ARGB value is only needed at the store.
class TagColorsQml : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(TagColors)
    QML_SINGLETON
    Q_PROPERTY(int count READ count CONSTANT)
    // [{index, name, color}, ...] in order, red first.
    Q_PROPERTY(QVariantList all READ all CONSTANT)

public:
    using QObject::QObject;

    static int count() { return int(kTagColors.size()); }

    static QVariantList all()
    {
        QVariantList out;
        for (std::size_t i = 0; i < kTagColors.size(); ++i)
            out << QVariantMap{{QStringLiteral("index"), int(i)},
                               {QStringLiteral("name"), QString::fromLatin1(kTagColors[i].name)},
                               {QStringLiteral("color"), QColor::fromRgba(kTagColors[i].value)}};
        return out;
    }

    // Transparent for an index outside the ten.
    Q_INVOKABLE static QColor colorOf(int index)
    {
        return valid(index) ? QColor::fromRgba(kTagColors[std::size_t(index)].value) : QColor(Qt::transparent);
    }
    Q_INVOKABLE static QString nameOf(int index)
    {
        return valid(index) ? QString::fromLatin1(kTagColors[std::size_t(index)].name) : QString();
    }
    // The ARGB value as a number (it does not fit a QML int); 0 for an index outside the ten.
    Q_INVOKABLE static double valueOf(int index)
    {
        return valid(index) ? double(kTagColors[std::size_t(index)].value) : 0.0;
    }
    // The index of the first colour with that ARGB value, -1 for an unknown value.
    Q_INVOKABLE static int indexOfValue(double argb)
    {
        const auto found = tagColorFromValue(std::int64_t(argb));
        return found ? int(*found) : -1;
    }

private:
    static bool valid(int index) { return index >= 0 && index < count(); }
};

} // namespace liftora
