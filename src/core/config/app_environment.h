#pragma once

#include "app_flavor.h"

#include <QColor>
#include <QString>

#include <optional>

namespace liftora {

// The build's environment: fixed when the program is built, never switched at run time.
class AppEnvironment {
public:
    static AppFlavor current();

    static QString appName() { return appName(current()); }
    // A `local` build talks to a stand-in on this machine; LIFTORA_BACKEND_URL and
    // LIFTORA_AUTH_URL may move it to other loopback ports (tests run one per suite). Other
    // flavours ignore them.
    static QString backendUrl();
    static QString fusionAuthUrl();
    static bool showIndicator() { return showIndicator(current()); }
    static std::optional<QColor> indicatorColor() { return indicatorColor(current()); }
    static QString authApplicationId();

    // The same values for any flavour, so every row of the table can be checked in one build.
    static QString appName(AppFlavor flavor);
    static QString backendUrl(AppFlavor flavor);
    static QString fusionAuthUrl(AppFlavor flavor);
    static bool showIndicator(AppFlavor flavor);
    static std::optional<QColor> indicatorColor(AppFlavor flavor);

    static QString flavorName(AppFlavor flavor);
    static std::optional<AppFlavor> flavorFromName(const QString &name);

    // `value` when it is an http origin on the loopback interface, else `fallback`.
    static QString loopbackOrigin(const QString &value, const QString &fallback);
};

} // namespace liftora
