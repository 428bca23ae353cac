/*
 * Turns the flavour name compiled into the program into the addresses, app name and marker colour
 * that go with it. The overloads that take a flavour are plain tables, and the ones without an
 * argument apply them to current(). The backend and auth addresses take one more step:
 * localOrigin() lets an environment variable replace the built-in address, but only in a local
 * build and only when loopbackOrigin() accepts the value.
 */
#include "app_environment.h"

#include "build_settings.h"

#include "core/design/app_theme.h"

#include <QHostAddress>
#include <QLoggingCategory>
#include <QUrl>

namespace liftora {

AppFlavor AppEnvironment::current()
{
    // Parsed on the first call and kept for the rest of the run. The match is exact, so a build
    // configured with "Dev" instead of "dev" runs as int_.
    static const AppFlavor flavor = flavorFromName(QStringLiteral(LIFTORA_FLAVOR_NAME)).value_or(AppFlavor::int_);
    return flavor;
}

namespace {
Q_LOGGING_CATEGORY(lcEnvironment, "liftora.environment")

QString localOrigin(const char *variable, const QString &built)
{
    if (AppEnvironment::current() != AppFlavor::local || !qEnvironmentVariableIsSet(variable))
        return built;
    const QString value = qEnvironmentVariable(variable);
    const QString origin = AppEnvironment::loopbackOrigin(value, built);
    // loopbackOrigin() hands an accepted value back unchanged, so a difference means it was
    // refused. A refused value that equals `built` logs nothing, as the address in use is the
    // same.
    if (origin != value)
        qCWarning(lcEnvironment, "%s is not an http address on this machine; using %s", variable, qPrintable(built));
    return origin;
}
} // namespace

QString AppEnvironment::backendUrl()
{
    return localOrigin("LIFTORA_BACKEND_URL", backendUrl(current()));
}

QString AppEnvironment::fusionAuthUrl()
{
    return localOrigin("LIFTORA_AUTH_URL", fusionAuthUrl(current()));
}

QString AppEnvironment::loopbackOrigin(const QString &value, const QString &fallback)
{
    const QUrl url(value, QUrl::StrictMode);
    if (!url.isValid() || url.scheme() != QLatin1String("http") || url.port() <= 0 || !url.userInfo().isEmpty()
        || (url.path() != QString() && url.path() != QLatin1String("/")) || url.hasQuery() || url.hasFragment())
        return fallback;
    // Tested by name because QHostAddress parses numeric addresses only and looks nothing up;
    // "localhost" would give a null address below.
    if (url.host() == QLatin1String("localhost"))
        return value;
    const QHostAddress host(url.host());
    return !host.isNull() && host.isLoopback() ? value : fallback;
}

QString AppEnvironment::authApplicationId()
{
    return QStringLiteral(LIFTORA_AUTH_APPLICATION_ID);
}

QString AppEnvironment::appName(AppFlavor flavor)
{
    switch (flavor) {
    case AppFlavor::dev:
        return QStringLiteral("Liftora Dev");
    case AppFlavor::int_:
        return QStringLiteral("Liftora Int");
    case AppFlavor::local:
    case AppFlavor::prod:
        break;
    }
    return QStringLiteral("Liftora");
}

QString AppEnvironment::backendUrl(AppFlavor flavor)
{
    switch (flavor) {
    case AppFlavor::local:
        return QStringLiteral(LIFTORA_LOCAL_BACKEND_URL);
    case AppFlavor::dev:
        return QStringLiteral(LIFTORA_DEV_BACKEND_URL);
    case AppFlavor::int_:
        return QStringLiteral(LIFTORA_INT_BACKEND_URL);
    case AppFlavor::prod:
        return QStringLiteral(LIFTORA_PROD_BACKEND_URL);
    }
    // Reached only by a value outside the enum. The switch has no default label, so a compiler can
    // warn when a new flavour has no address.
    return {};
}

QString AppEnvironment::fusionAuthUrl(AppFlavor flavor)
{
    switch (flavor) {
    case AppFlavor::local:
        return QStringLiteral(LIFTORA_LOCAL_AUTH_URL);
    case AppFlavor::dev:
        return QStringLiteral(LIFTORA_DEV_AUTH_URL);
    case AppFlavor::int_:
        return QStringLiteral(LIFTORA_INT_AUTH_URL);
    case AppFlavor::prod:
        return QStringLiteral(LIFTORA_PROD_AUTH_URL);
    }
    return {};
}

bool AppEnvironment::showIndicator(AppFlavor flavor)
{
    return flavor != AppFlavor::prod;
}

std::optional<QColor> AppEnvironment::indicatorColor(AppFlavor flavor)
{
    switch (flavor) {
    case AppFlavor::local:
        return QColor::fromRgba(AppColors::flavorLocal);
    case AppFlavor::dev:
        return QColor::fromRgba(AppColors::flavorDev);
    case AppFlavor::int_:
        return QColor::fromRgba(AppColors::flavorInt);
    case AppFlavor::prod:
        // prod has no colour, in step with showIndicator(), which is false for it alone.
        break;
    }
    return std::nullopt;
}

QString AppEnvironment::flavorName(AppFlavor flavor)
{
    switch (flavor) {
    case AppFlavor::local:
        return QStringLiteral("local");
    case AppFlavor::dev:
        return QStringLiteral("dev");
    case AppFlavor::int_:
        return QStringLiteral("int");
    case AppFlavor::prod:
        return QStringLiteral("prod");
    }
    return {};
}

std::optional<AppFlavor> AppEnvironment::flavorFromName(const QString &name)
{
    // Compares with flavorName(), so each spelling exists once. A new flavour must also join this
    // list, or its name is not recognised and current() falls back to int_.
    for (AppFlavor f : {AppFlavor::local, AppFlavor::dev, AppFlavor::int_, AppFlavor::prod})
        if (flavorName(f) == name)
            return f;
    return std::nullopt;
}

} // namespace liftora
