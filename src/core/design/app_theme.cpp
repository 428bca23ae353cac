/*
 * Holds the values of the dark and the light theme and hands each out as one shared, read-only
 * ThemeData. A theme is filled in on its first request: role by role from literals, then with the
 * colours common to both, then with the text styles derived from the role table. Later requests
 * return the same object. White and black are globals set up at program start, so no initialiser
 * of a global elsewhere may ask for a theme. The shadow sets and the column arithmetic stand apart
 * and keep no state.
 */
#include "app_theme.h"

#include <algorithm>

namespace liftora {

namespace {
// QColor's constructor from a QRgb drops the alpha and makes the colour opaque; fromRgba keeps it.
// With the constructor, 0x1A00D9FF would be solid cyan instead of a tint of 26/255, about 10 %.
QColor argb(unsigned int value)
{
    return QColor::fromRgba(value);
}
const QColor kWhite = argb(0xFFFFFFFF);
const QColor kBlack = argb(0xFF000000);

// A text style before its colour is known: `muted` picks one of two colours that differ per theme,
// so one table serves both.
struct RoleSpec {
    const char *name;
    int size;
    int weight;
    double letterSpacing;
    double lineHeight;
    bool muted;
};

// Indexed by the numeric value of TextRole, so the rows must keep the enum's order. With a row too
// few the table still compiles and ends in a null name and zero sizes; a row too many does not
// compile.
constexpr RoleSpec kRoles[kTextRoleCount] = {
    {"displayLarge", 48, 700, -1.5, 1.2, false},    {"displayMedium", 36, 600, -1.0, 1.2, false},
    {"displaySmall", 28, 600, -0.5, 1.3, false},    {"headlineLarge", 24, 600, -0.5, 1.3, false},
    {"headlineMedium", 20, 600, -0.25, 1.4, false}, {"headlineSmall", 18, 600, 0, 1.4, false},
    {"titleLarge", 18, 500, 0, 1.4, false},         {"titleMedium", 16, 500, 0.1, 1.5, false},
    {"titleSmall", 14, 500, 0.1, 1.5, false},       {"bodyLarge", 16, 400, 0.15, 1.5, false},
    {"bodyMedium", 14, 400, 0.25, 1.5, true},       {"bodySmall", 12, 400, 0.4, 1.5, true},
    {"labelLarge", 14, 500, 0.1, 1.4, false},       {"labelMedium", 12, 500, 0.5, 1.4, true},
    {"labelSmall", 10, 500, 0.5, 1.4, true},
};

// Replaces the alpha instead of multiplying it, so a translucent colour loses its former opacity.
// `opacity` runs from 0 to 1; the caller's colour is a copy and stays as it was.
QColor withOpacity(QColor c, double opacity)
{
    c.setAlphaF(float(opacity));
    return c;
}

// Both themes call this, which is what keeps these roles equal in them. A meaning colour added to
// ThemeData has to be copied here too, or it stays an invalid QColor in both.
void setMeaningColors(ThemeData &t)
{
    t.brand = argb(AppColors::brand);
    t.logoGradientStart = argb(AppColors::logoGradientStart);
    t.logoGradientEnd = argb(AppColors::logoGradientEnd);
    t.onAccent = argb(AppColors::onAccent);
    t.shadow = argb(AppColors::shadow);
    t.positive = argb(AppColors::positive);
    t.confirmed = argb(AppColors::confirmed);
    t.warning = argb(AppColors::warning);
    t.record = argb(AppColors::record);
    t.workingSet = argb(AppColors::workingSet);
    t.restSet = argb(AppColors::restSet);
    t.errorHovered = argb(AppColors::errorHovered);
    t.errorFilledHovered = argb(AppColors::errorFilledHovered);
    t.tagFallback = argb(AppColors::tagFallback);
}
} // namespace

// The index is not checked: `role` must be one of the declared enumerators.
QString textRoleName(TextRole role)
{
    return QString::fromLatin1(kRoles[std::size_t(role)].name);
}

// The inverse of textRoleName: "bodyMedium" matches row 10 and gives TextRole(10). The comparison
// is exact and case-sensitive; an unknown or empty name gives nullopt, and the caller picks the
// fallback.
std::optional<TextRole> textRoleFromName(const QString &name)
{
    for (int i = 0; i < kTextRoleCount; ++i)
        if (name == QLatin1String(kRoles[i].name))
            return TextRole(i);
    return std::nullopt;
}

namespace AppTheme {

std::array<TextStyle, kTextRoleCount> buildTextTheme(bool dark)
{
    // These two pairs repeat textMain and textMuted of the themes below; change them together, or
    // styled text and text coloured by role drift apart.
    const QColor main = dark ? kWhite : argb(0xFF1E293B);
    const QColor muted = dark ? argb(0xFF94A3B8) : argb(0xFF64748B);
    std::array<TextStyle, kTextRoleCount> styles{};
    for (int i = 0; i < kTextRoleCount; ++i) {
        const RoleSpec &r = kRoles[i];
        styles[std::size_t(i)] = {r.size, r.weight, r.letterSpacing, r.lineHeight, r.muted ? muted : main};
    }
    return styles;
}

// The static is initialised once, even if threads race for the first call, and the reference stays
// valid until the program's statics are destroyed.
const ThemeData &dark()
{
    static const ThemeData theme = [] {
        // The braces zero the numbers and the flag; a colour that is not assigned below stays an
        // invalid QColor.
        ThemeData t{};
        t.dark = true;
        t.primary = argb(0xFF00D9FF);
        t.onPrimary = argb(0xFF0A0E1A);
        t.secondary = argb(0xFF8B5CF6);
        t.onSecondary = kWhite;
        t.error = argb(0xFFEF4444);
        t.onError = kWhite;
        t.surface = argb(0xFF121825);
        t.onSurface = kWhite;
        t.background = argb(0xFF121212);
        t.onBackground = kWhite;
        t.pageBackground = argb(0xFF0A0E1A);
        t.appBarForeground = kWhite;
        t.cardFill = argb(0xFF162032);
        t.cardBorder = argb(0xFF2D3A4F);
        t.bottomNavFill = argb(0xFF121825);
        t.bottomNavSelected = argb(0xFF00D9FF);
        t.bottomNavUnselected = argb(0xFF64748B);
        t.railFill = argb(0xFF121825);
        t.railUnselected = argb(0xFF64748B);
        t.railSelected = argb(0xFF00D9FF);
        t.railIndicator = argb(0x1A00D9FF);
        t.drawerFill = argb(0xFF121825);
        t.inputFill = argb(0xFF1E293B);
        t.inputLabel = argb(0xFF94A3B8);
        t.inputHint = argb(0xFF64748B);
        t.inputBorder = argb(0xFF2D3A4F);
        t.inputFocusedBorder = argb(0xFF00D9FF);
        t.focusRing = argb(0xFF00D9FF);
        t.inputErrorBorder = argb(0xFFEF4444);
        t.raisedButtonFill = argb(0xFF00D9FF);
        t.raisedButtonText = argb(0xFF0A0E1A);
        t.outlinedButton = argb(0xFF00D9FF);
        t.textButton = argb(0xFF00D9FF);
        t.fabFill = argb(0xFF00D9FF);
        t.fabSymbol = argb(0xFF0A0E1A);
        t.divider = argb(0xFF2D3A4F);
        t.symbol = argb(0xFF94A3B8);
        t.textMain = kWhite;
        t.textMuted = argb(0xFF94A3B8);
        // The accent is too light for white text; a deeper cyan carries it.
        t.selectionFill = argb(0xFF0E7490);
        t.onSelection = kWhite;
        t.scrim = withOpacity(kBlack, 0.6);
        t.cardFillHovered = argb(0xFF1E2A3F);
        t.raisedFill = argb(0xFF1E293B);
        // The card border's colour at half strength.
        t.rowDivider = withOpacity(argb(0xFF2D3A4F), 0.5);
        t.outline = argb(0xFF475569);
        t.textFaint = argb(0xFF64748B);
        t.onErrorContainer = argb(0xFFFECACA);
        // Tooltips invert the theme: a light box at 0xE6, 230/255 or about 90 %, with dark text.
        t.toolTipFill = argb(0xE6FFFFFF);
        t.onToolTip = argb(0xFF0A0E1A);
        t.ghostHoverFill = argb(0xFF1E293B);
        setMeaningColors(t);
        t.textStyles = buildTextTheme(true);
        return t;
    }();
    return theme;
}

// Assigns the same roles as dark(); a new role needs a value in both functions.
const ThemeData &light()
{
    static const ThemeData theme = [] {
        ThemeData t{};
        t.dark = false;
        t.primary = argb(0xFF0EA5E9);
        t.onPrimary = kWhite;
        t.secondary = argb(0xFF8B5CF6);
        t.onSecondary = kWhite;
        t.error = argb(0xFFEF4444);
        t.onError = kWhite;
        t.surface = kWhite;
        t.onSurface = argb(0xFF1E293B);
        t.background = kWhite;
        t.onBackground = kBlack;
        t.pageBackground = argb(0xFFF8FAFC);
        t.appBarForeground = argb(0xFF1E293B);
        t.cardFill = kWhite;
        t.cardBorder = argb(0xFFE2E8F0);
        t.bottomNavFill = kWhite;
        t.bottomNavSelected = argb(0xFF0EA5E9);
        t.bottomNavUnselected = argb(0xFF94A3B8);
        t.railFill = kWhite;
        t.railUnselected = argb(0xFF94A3B8);
        t.railSelected = argb(0xFF0EA5E9);
        t.railIndicator = argb(0x1A0EA5E9);
        t.drawerFill = kWhite;
        t.inputFill = argb(0xFFF1F5F9);
        t.inputLabel = argb(0xFF64748B);
        t.inputHint = argb(0xFF94A3B8);
        t.inputBorder = argb(0xFFE2E8F0);
        t.inputFocusedBorder = argb(0xFF0EA5E9);
        // The field border's sky is 2.8:1 on white; the ring takes the deeper one.
        t.focusRing = argb(0xFF0369A1);
        t.inputErrorBorder = argb(0xFFEF4444);
        t.raisedButtonFill = argb(0xFF0EA5E9);
        t.raisedButtonText = kWhite;
        t.outlinedButton = argb(0xFF0EA5E9);
        t.textButton = argb(0xFF0EA5E9);
        t.fabFill = argb(0xFF0EA5E9);
        t.fabSymbol = kWhite;
        t.divider = argb(0xFFE2E8F0);
        t.symbol = argb(0xFF64748B);
        t.textMain = argb(0xFF1E293B);
        t.textMuted = argb(0xFF64748B);
        t.selectionFill = argb(0xFF0EA5E9);
        // Dark rather than white, because the same text also has to be readable on the faint tints
        // of selected rows.
        t.onSelection = argb(0xFF1E293B);
        t.scrim = withOpacity(kBlack, 0.4);
        // The same value as pageBackground, so a hovered card no longer differs from the page by
        // its fill.
        t.cardFillHovered = argb(0xFFF8FAFC);
        t.raisedFill = kWhite;
        t.rowDivider = argb(0xFFE2E8F0);
        t.outline = argb(0xFFCBD5E1);
        t.textFaint = argb(0xFF94A3B8);
        t.onErrorContainer = argb(0xFF991B1B);
        t.toolTipFill = argb(0xE6334155);
        t.onToolTip = kWhite;
        t.ghostHoverFill = argb(0xFFF1F5F9);
        setMeaningColors(t);
        t.textStyles = buildTextTheme(false);
        return t;
    }();
    return theme;
}

} // namespace AppTheme

namespace AppShadows {
// The accent of both button sets and both hover sets is the dark theme's, in either theme.
std::vector<Shadow> buttonPrimary()
{
    // The outer braces make the vector, the inner ones a Shadow: colour, x offset, y offset, blur.
    return {{withOpacity(argb(0xFF00D9FF), 0.4), 0, 4, 16}};
}
std::vector<Shadow> buttonSecondary()
{
    return {{withOpacity(argb(0xFF8B5CF6), 0.4), 0, 4, 16}};
}
std::vector<Shadow> cardDark()
{
    // Two layers, a wide soft one and a tight one close to the edge; callers receive them in this
    // order.
    return {{withOpacity(kBlack, 0.3), 0, 8, 20}, {withOpacity(kBlack, 0.2), 0, 2, 6}};
}
std::vector<Shadow> cardDarkHover()
{
    // Under the pointer the wide layer grows and the tight one gives way to a faint cyan glow.
    return {{withOpacity(kBlack, 0.4), 0, 12, 30}, {withOpacity(argb(0xFF00D9FF), 0.1), 0, 4, 20}};
}
std::vector<Shadow> cardLight()
{
    // A fifth of the dark card's opacities (0.06 for 0.3, 0.04 for 0.2).
    return {{withOpacity(kBlack, 0.06), 0, 4, 16}, {withOpacity(kBlack, 0.04), 0, 2, 6}};
}
std::vector<Shadow> cardLightHover()
{
    return {{withOpacity(kBlack, 0.1), 0, 8, 24}, {withOpacity(argb(0xFF00D9FF), 0.08), 0, 4, 16}};
}
} // namespace AppShadows

namespace AppLayout {
// Half of what exceeds the readable width, but never less than the minimum: 1400 gives (1400 -
// 960) / 2 = 220, while 800 gives -80 and so the minimum of 16. With that minimum the column
// reaches its full 960 at 992.
double contentMargin(double available, double minimumMargin)
{
    return std::max(minimumMargin, (available - readableWidth) / 2);
}

// What the two margins leave: 1400 - 2 × 220 = 960, and 800 - 2 × 16 = 768. Where the margins
// alone exceed the space, as with 20 - 32 = -12, the width is 0 and not negative.
double contentWidth(double available, double minimumMargin)
{
    return std::max(0.0, available - 2 * contentMargin(available, minimumMargin));
}
} // namespace AppLayout

} // namespace liftora
