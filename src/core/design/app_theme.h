#pragma once

#include <QColor>
#include <QString>

#include <array>
#include <optional>
#include <vector>

namespace liftora {

// The fifteen text-style roles, in this order.
enum class TextRole {
    displayLarge,
    displayMedium,
    displaySmall,
    headlineLarge,
    headlineMedium,
    headlineSmall,
    titleLarge,
    titleMedium,
    titleSmall,
    bodyLarge,
    bodyMedium,
    bodySmall,
    labelLarge,
    labelMedium,
    labelSmall,
};
inline constexpr int kTextRoleCount = 15;
QString textRoleName(TextRole role); // "bodyMedium"
std::optional<TextRole> textRoleFromName(const QString &name);

struct TextStyle {
    int size;
    int weight; // 100..900
    double letterSpacing; // logical pixels
    double lineHeight; // multiple of the size
    QColor color;
};

struct Shadow {
    QColor color; // with its opacity in alpha
    double offsetX;
    double offsetY;
    double blur;
};

// Colours of meaning that are the same in both themes (ARGB). ThemeData carries each as a role; C++
// without a theme at hand (a state's colour of a set kind, the build's badge) reads them here.
namespace AppColors {
inline constexpr QRgb brand = 0xFF00D9FF; // the cyan of the logo
inline constexpr QRgb logoGradientStart = 0xFF67E8F9; // the logo's gradient: start, brand, end
inline constexpr QRgb logoGradientEnd = 0xFF0EA5E9;
inline constexpr QRgb onAccent = 0xFFFFFFFF; // text and symbols on a coloured fill
inline constexpr QRgb shadow = 0xFF000000; // shadows, drawn with their own opacity
inline constexpr QRgb positive = 0xFF10B981; // a done set, the active phase, a success notice
inline constexpr QRgb confirmed = 0xFF4CAF50; // a verified e-mail, a finished sync
inline constexpr QRgb warning = 0xFFF59E0B; // a warning notice
inline constexpr QRgb record = 0xFFF59E0B; // a personal record's trophy and star
inline constexpr QRgb workingSet = 0xFFF59E0B; // a working set's mark and add button
inline constexpr QRgb restSet = 0xFF3B82F6; // a rest set's mark and add button
inline constexpr QRgb errorHovered = 0xFFF87171; // a red outline or text under the pointer
inline constexpr QRgb errorFilledHovered = 0xFFDC2626; // a filled red button under the pointer
// What a tag or a phase without a known colour shows: the tags screen's tiles, tag chips and dots
// slate, the phases screen's tiles and the form's phase chips cyan (each as the screens define it).
inline constexpr QRgb tagFallback = 0xFF64748B;
inline constexpr QRgb phaseFallback = 0xFF00D9FF;
// The window badge of each non-shipped build.
inline constexpr QRgb flavorLocal = 0xFFEF4444;
inline constexpr QRgb flavorDev = 0xFF3B82F6;
inline constexpr QRgb flavorInt = 0xFF10B981;
} // namespace AppColors

// One complete visual theme. Colours are ARGB.
struct ThemeData {
    bool dark;
    QColor primary, onPrimary, secondary, onSecondary, error, onError;
    QColor surface, onSurface, background, onBackground, pageBackground;
    QColor appBarForeground;
    QColor cardFill, cardBorder;
    QColor bottomNavFill, bottomNavSelected, bottomNavUnselected;
    QColor railFill, railUnselected, railSelected, railIndicator;
    QColor drawerFill;
    QColor inputFill, inputLabel, inputHint, inputBorder, inputFocusedBorder, inputErrorBorder;
    QColor raisedButtonFill, raisedButtonText, outlinedButton, textButton;
    QColor fabFill, fabSymbol;
    QColor divider, symbol;
    QColor textMain, textMuted;
    // Where the toolkit's own views mark a choice (the rows of its file dialog and drop-down
    // lists, selected text): the full mark and the text on it, which also stays readable on the
    // faint tints those rows are drawn with.
    QColor selectionFill, onSelection;
    // The views' own surfaces and lines: the dim layer behind a modal, a hovered card, a raised
    // notice, the line under a set's or a routine row's inputs, outlines of segments and empty
    // inputs, faint labels, text on the error box, the tooltip, a hovered ghost button.
    QColor scrim, cardFillHovered, raisedFill, rowDivider, outline, textFaint, onErrorContainer;
    QColor toolTipFill, onToolTip, ghostHoverFill;
    // The ring around whatever has the keyboard focus: at least 3:1 against the page, a card and
    // a field of its theme.
    QColor focusRing;
    // The colours of meaning (AppColors), the same in both themes.
    QColor brand, logoGradientStart, logoGradientEnd, onAccent, shadow, positive, confirmed, warning, record;
    QColor workingSet, restSet, errorHovered, errorFilledHovered, tagFallback;
    // Indexed by the numeric value of TextRole; the colours are already resolved for this theme's
    // brightness.
    std::array<TextStyle, kTextRoleCount> textStyles;

    // Shared sizes of both themes.
    static constexpr double cornerRadius = 12;
    static constexpr double inputPaddingH = 16;
    static constexpr double inputPaddingV = 14;
    static constexpr double focusedBorderWidth = 2;
    static constexpr double borderWidth = 1;
    static constexpr int symbolSize = 24;
    static constexpr int appBarTitleSize = 20;
    static constexpr int appBarTitleWeight = 600;
    static constexpr int fabElevation = 4;

    // The reference points into this theme and lives as long as it does; the role is not
    // range-checked.
    const TextStyle &textStyle(TextRole role) const { return textStyles[std::size_t(role)]; }
};

namespace AppTheme {
const ThemeData &light();
const ThemeData &dark();
// The fifteen text styles of one brightness.
std::array<TextStyle, kTextRoleCount> buildTextTheme(bool dark);
} // namespace AppTheme

namespace AppShadows {
std::vector<Shadow> buttonPrimary();
std::vector<Shadow> buttonSecondary();
std::vector<Shadow> cardDark();
std::vector<Shadow> cardDarkHover();
std::vector<Shadow> cardLight();
std::vector<Shadow> cardLightHover();
} // namespace AppShadows

// The one rule for the width of a screen's content, every route and pushed page alike: a column
// of at most `readableWidth`, centred, with at least `pageMargin` (or a page's own larger
// margin) at either side. Lines stay readable and controls stay together on a wide window
// instead of stretching across it or clinging to its left edge.
namespace AppLayout {
inline constexpr double pageMargin = 16;
inline constexpr double readableWidth = 960;
// The space at either side of the column in `available` logical pixels.
double contentMargin(double available, double minimumMargin = pageMargin);
double contentWidth(double available, double minimumMargin = pageMargin);
} // namespace AppLayout

} // namespace liftora
