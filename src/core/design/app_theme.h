#pragma once

#include <QColor>
#include <QString>

#include <array>
#include <optional>
#include <vector>

namespace liftora {

// The fifteen text-style roles, in this order.
enum class TextRole {
    displayLarge, displayMedium, displaySmall,
    headlineLarge, headlineMedium, headlineSmall,
    titleLarge, titleMedium, titleSmall,
    bodyLarge, bodyMedium, bodySmall,
    labelLarge, labelMedium, labelSmall,
};
inline constexpr int kTextRoleCount = 15;
QString textRoleName(TextRole role);                 // "bodyMedium"
std::optional<TextRole> textRoleFromName(const QString &name);

struct TextStyle {
    int size;
    int weight;           // 100..900
    double letterSpacing; // logical pixels
    double lineHeight;    // multiple of the size
    QColor color;
};

struct Shadow {
    QColor color; // with its opacity in alpha
    double offsetX;
    double offsetY;
    double blur;
};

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
