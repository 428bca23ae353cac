#pragma once

#include "core/config/app_environment.h"

#include <QColor>
#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace liftora {

// The build environment as QML sees it (title, strip). The per-flavour functions let the
// strip be checked for every environment in one build.
class EnvironmentInfo : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(AppEnvironment)
    QML_SINGLETON
    Q_PROPERTY(QString appName READ appName CONSTANT)
    Q_PROPERTY(int current READ current CONSTANT)
    Q_PROPERTY(QString flavorName READ flavorName CONSTANT)

public:
    using QObject::QObject;

    QString appName() const { return AppEnvironment::appName(); }
    int current() const { return int(AppEnvironment::current()); }
    QString flavorName() const { return AppEnvironment::flavorName(AppEnvironment::current()); }

    Q_INVOKABLE bool showIndicatorFor(int flavor) const { return AppEnvironment::showIndicator(AppFlavor(flavor)); }
    Q_INVOKABLE QColor indicatorColorFor(int flavor) const
    {
        return AppEnvironment::indicatorColor(AppFlavor(flavor)).value_or(QColor(Qt::transparent));
    }
};

} // namespace liftora
