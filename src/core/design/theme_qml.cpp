/*
 * Makes the themes readable from QML. The chosen mode comes from the ThemeNotifier, whose change
 * signal is passed on as this object's own; dark() turns that mode into a yes or no, asking the
 * system palette where the mode leaves it open. The lookups for text styles and colours take a
 * name and a theme flag and read the shared ThemeData, so they do not depend on the current mode.
 * Names that are not known produce a fallback or an empty value, not an error.
 */
#include "theme_qml.h"

#include "core/providers/app_scope.h"
#include "core/theme/theme_notifier.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QHash>
#include <QPalette>
#include <QQmlEngine>
#include <QStyleHints>

namespace liftora {

namespace {
// Qt 6.4 has no colour-scheme query; a dark window palette means a dark system.
bool systemIsDark()
{
    // Lightness runs from 0 to 255, so 128 is the middle: a window of #121212 has 18 and counts as
    // dark, one of #F8FAFC has 250 and counts as light.
    return QGuiApplication::palette().color(QPalette::Window).lightness() < 128;
}

// Turns each shadow into a map, since QML cannot read the plain struct. The keys are what QML code
// looks up, with offsetX and offsetY shortened to x and y; the order of the layers is kept.
QVariantList toList(const std::vector<Shadow> &shadows)
{
    QVariantList out;
    for (const Shadow &s : shadows)
        out << QVariantMap{{"color", s.color}, {"x", s.offsetX}, {"y", s.offsetY}, {"blur", s.blur}};
    return out;
}
} // namespace

// A null notifier is allowed: nothing is connected then, and mode() stays on the system setting.
// Otherwise signal is joined to signal, and Qt drops the connection when either object is
// destroyed.
ThemeQml::ThemeQml(ThemeNotifier *notifier, QObject *parent) : QObject(parent), m_notifier(notifier)
{
    if (m_notifier)
        connect(m_notifier, &ThemeNotifier::valueChanged, this, &ThemeQml::changed);
}

// The factory form Qt uses for a QML singleton. The object depends on the engine's AppScope for
// its notifier; without a scope it is still created and follows the system.
ThemeQml *ThemeQml::create(QQmlEngine *qmlEngine, QJSEngine *)
{
    AppScope *scope = AppScope::fromEngine(qmlEngine);
    auto *theme = new ThemeQml(scope ? scope->themeProvider() : nullptr);
    // The object has no parent, so ownership is given to the engine explicitly, which then deletes
    // it. C++ code must not delete it or keep it beyond the engine.
    QQmlEngine::setObjectOwnership(theme, QQmlEngine::JavaScriptOwnership);
    return theme;
}

// Falls back to the system mode while the notifier is absent or holds no data. That check has to
// come first, because the last line dereferences the value.
QString ThemeQml::mode() const
{
    if (!m_notifier || !m_notifier->value().hasData())
        return themeModeName(ThemeMode::system);
    return themeModeName(*m_notifier->value().value());
}

// Starts from mode() so that its fallback applies here too. An explicit dark or light mode decides
// alone; the palette is read only for the system mode, and anew on each call.
bool ThemeQml::dark() const
{
    const ThemeMode m = themeModeFromName(mode());
    return m == ThemeMode::dark || (m == ThemeMode::system && systemIsDark());
}

// Needs a running QGuiApplication, as the font database does. The static makes the registration
// happen once per process, however many times this is called.
void ThemeQml::loadIconFont()
{
    // The system's fonts are read first: a font registered later wins over one of the same family
    // and style, and registered before them it loses to a system copy (Debian's package also
    // installs a WOFF2 of this font, which FreeType decompresses on every start).
    static const int id = [] {
        // The returned list is dropped; the call is there only to make Qt load the system's fonts,
        // and must stay ahead of the registration.
        QFontDatabase::families();
        return QFontDatabase::addApplicationFont(QStringLiteral(":/fonts/MaterialIcons-Regular.ttf"));
    }();
    // addApplicationFont returns -1 on failure. The result is kept, so a later call does not try
    // again but repeats the warning.
    if (id < 0)
        qWarning("liftora.theme: the symbol font could not be loaded");
}

// Has to match the family name inside the registered font file. It is a constant, returned whether
// or not the font was loaded.
QString ThemeQml::iconFontFamily()
{
    return QStringLiteral("Material Icons");
}

// An unknown role gets the bodyMedium style, so the map always has its five keys. `darkTheme`
// decides the theme, not dark(), so either one can be read at any time.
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

// Maps a role's name to a pointer to the ThemeData member, so one table serves both themes:
// "focusRing" gives 0xFF0369A1 for light and 0xFF00D9FF for dark. A new colour role has to be
// added here by hand, spelled as QML asks for it.
QColor ThemeQml::roleColor(const QString &role, bool darkTheme) const
{
    // Every colour property above; the theme test checks that each one is listed.
    static const QHash<QString, QColor ThemeData::*> roles{
        {QStringLiteral("primary"), &ThemeData::primary},
        {QStringLiteral("onPrimary"), &ThemeData::onPrimary},
        {QStringLiteral("secondary"), &ThemeData::secondary},
        {QStringLiteral("onSecondary"), &ThemeData::onSecondary},
        {QStringLiteral("error"), &ThemeData::error},
        {QStringLiteral("onError"), &ThemeData::onError},
        {QStringLiteral("surface"), &ThemeData::surface},
        {QStringLiteral("onSurface"), &ThemeData::onSurface},
        {QStringLiteral("background"), &ThemeData::background},
        {QStringLiteral("onBackground"), &ThemeData::onBackground},
        {QStringLiteral("pageBackground"), &ThemeData::pageBackground},
        {QStringLiteral("appBarForeground"), &ThemeData::appBarForeground},
        {QStringLiteral("cardFill"), &ThemeData::cardFill},
        {QStringLiteral("cardBorder"), &ThemeData::cardBorder},
        {QStringLiteral("bottomNavFill"), &ThemeData::bottomNavFill},
        {QStringLiteral("bottomNavSelected"), &ThemeData::bottomNavSelected},
        {QStringLiteral("bottomNavUnselected"), &ThemeData::bottomNavUnselected},
        {QStringLiteral("railFill"), &ThemeData::railFill},
        {QStringLiteral("railUnselected"), &ThemeData::railUnselected},
        {QStringLiteral("railSelected"), &ThemeData::railSelected},
        {QStringLiteral("railIndicator"), &ThemeData::railIndicator},
        {QStringLiteral("drawerFill"), &ThemeData::drawerFill},
        {QStringLiteral("inputFill"), &ThemeData::inputFill},
        {QStringLiteral("inputLabel"), &ThemeData::inputLabel},
        {QStringLiteral("inputHint"), &ThemeData::inputHint},
        {QStringLiteral("inputBorder"), &ThemeData::inputBorder},
        {QStringLiteral("inputFocusedBorder"), &ThemeData::inputFocusedBorder},
        {QStringLiteral("inputErrorBorder"), &ThemeData::inputErrorBorder},
        {QStringLiteral("focusRing"), &ThemeData::focusRing},
        {QStringLiteral("raisedButtonFill"), &ThemeData::raisedButtonFill},
        {QStringLiteral("raisedButtonText"), &ThemeData::raisedButtonText},
        {QStringLiteral("outlinedButton"), &ThemeData::outlinedButton},
        {QStringLiteral("textButton"), &ThemeData::textButton},
        {QStringLiteral("fabFill"), &ThemeData::fabFill},
        {QStringLiteral("fabSymbol"), &ThemeData::fabSymbol},
        {QStringLiteral("divider"), &ThemeData::divider},
        {QStringLiteral("symbol"), &ThemeData::symbol},
        {QStringLiteral("textMain"), &ThemeData::textMain},
        {QStringLiteral("textMuted"), &ThemeData::textMuted},
        {QStringLiteral("selectionFill"), &ThemeData::selectionFill},
        {QStringLiteral("onSelection"), &ThemeData::onSelection},
        {QStringLiteral("scrim"), &ThemeData::scrim},
        {QStringLiteral("cardFillHovered"), &ThemeData::cardFillHovered},
        {QStringLiteral("raisedFill"), &ThemeData::raisedFill},
        {QStringLiteral("rowDivider"), &ThemeData::rowDivider},
        {QStringLiteral("outline"), &ThemeData::outline},
        {QStringLiteral("textFaint"), &ThemeData::textFaint},
        {QStringLiteral("onErrorContainer"), &ThemeData::onErrorContainer},
        {QStringLiteral("toolTipFill"), &ThemeData::toolTipFill},
        {QStringLiteral("onToolTip"), &ThemeData::onToolTip},
        {QStringLiteral("ghostHoverFill"), &ThemeData::ghostHoverFill},
        {QStringLiteral("brand"), &ThemeData::brand},
        {QStringLiteral("logoGradientStart"), &ThemeData::logoGradientStart},
        {QStringLiteral("logoGradientEnd"), &ThemeData::logoGradientEnd},
        {QStringLiteral("onAccent"), &ThemeData::onAccent},
        {QStringLiteral("shadow"), &ThemeData::shadow},
        {QStringLiteral("positive"), &ThemeData::positive},
        {QStringLiteral("confirmed"), &ThemeData::confirmed},
        {QStringLiteral("warning"), &ThemeData::warning},
        {QStringLiteral("record"), &ThemeData::record},
        {QStringLiteral("workingSet"), &ThemeData::workingSet},
        {QStringLiteral("restSet"), &ThemeData::restSet},
        {QStringLiteral("errorHovered"), &ThemeData::errorHovered},
        {QStringLiteral("errorFilledHovered"), &ThemeData::errorFilledHovered},
        {QStringLiteral("tagFallback"), &ThemeData::tagFallback},
    };
    // For a name not in the table, value() returns a default-constructed entry, here a null member
    // pointer. It must be tested before use; the caller then gets an invalid QColor.
    const auto member = roles.value(role);
    return member ? (darkTheme ? AppTheme::dark() : AppTheme::light()).*member : QColor();
}

// There is no theme flag here: the card sets carry the theme in their name, and the caller picks
// the right one. "cardLight", for example, gives two maps, the first with y 4 and blur 16.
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
    // An unknown name gives an empty list, the same as no shadow.
    return {};
}

} // namespace liftora
