#include "theme_qml.h"

#include "core/providers/app_scope.h"
#include "core/theme/theme_notifier.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QPalette>
#include <QQmlEngine>
#include <QStyleHints>

namespace liftora {

namespace {
// Qt 6.4 has no colour-scheme query; a dark window palette means a dark system.
bool systemIsDark()
{
    return QGuiApplication::palette().color(QPalette::Window).lightness() < 128;
}

QVariantList toList(const std::vector<Shadow> &shadows)
{
    QVariantList out;
    for (const Shadow &s : shadows)
        out << QVariantMap{{"color", s.color}, {"x", s.offsetX}, {"y", s.offsetY}, {"blur", s.blur}};
    return out;
}
} // namespace

ThemeQml::ThemeQml(ThemeNotifier *notifier, QObject *parent) : QObject(parent), m_notifier(notifier)
{
    if (m_notifier)
        connect(m_notifier, &ThemeNotifier::valueChanged, this, &ThemeQml::changed);
}

ThemeQml *ThemeQml::create(QQmlEngine *qmlEngine, QJSEngine *)
{
    AppScope *scope = AppScope::fromEngine(qmlEngine);
    auto *theme = new ThemeQml(scope ? scope->themeProvider() : nullptr);
    QQmlEngine::setObjectOwnership(theme, QQmlEngine::JavaScriptOwnership);
    return theme;
}

QString ThemeQml::mode() const
{
    if (!m_notifier || !m_notifier->value().hasData())
        return themeModeName(ThemeMode::system);
    return themeModeName(*m_notifier->value().value());
}

bool ThemeQml::dark() const
{
    const ThemeMode m = themeModeFromName(mode());
    return m == ThemeMode::dark || (m == ThemeMode::system && systemIsDark());
}

void ThemeQml::loadIconFont()
{
    // The system's fonts are read first: a font registered later wins over one of the same family
    // and style, and registered before them it loses to a system copy (Debian's package also
    // installs a WOFF2 of this font, which FreeType decompresses on every start).
    static const int id = [] {
        QFontDatabase::families();
        return QFontDatabase::addApplicationFont(QStringLiteral(":/fonts/MaterialIcons-Regular.ttf"));
    }();
    if (id < 0)
        qWarning("liftora.theme: the symbol font could not be loaded");
}

QString ThemeQml::iconFontFamily() { return QStringLiteral("Material Icons"); }

QVariantMap ThemeQml::textStyle(const QString &role, bool darkTheme) const
{
    const ThemeData &theme = darkTheme ? AppTheme::dark() : AppTheme::light();
    const TextStyle &s = theme.textStyle(textRoleFromName(role).value_or(TextRole::bodyMedium));
    return {{"size", s.size},
            {"weight", s.weight},
            {"letterSpacing", s.letterSpacing},
            {"lineHeight", s.lineHeight},
            {"color", s.color}};
}

QVariantList ThemeQml::shadows(const QString &set) const
{
    if (set == QLatin1String("buttonPrimary"))
        return toList(AppShadows::buttonPrimary());
    if (set == QLatin1String("buttonSecondary"))
        return toList(AppShadows::buttonSecondary());
    if (set == QLatin1String("cardDark"))
        return toList(AppShadows::cardDark());
    if (set == QLatin1String("cardDarkHover"))
        return toList(AppShadows::cardDarkHover());
    if (set == QLatin1String("cardLight"))
        return toList(AppShadows::cardLight());
    if (set == QLatin1String("cardLightHover"))
        return toList(AppShadows::cardLightHover());
    return {};
}

} // namespace liftora
