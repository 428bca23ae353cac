#pragma once

#include "app_theme.h"

#include <QColor>
#include <QObject>
#include <QPointer>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

namespace liftora {

class ThemeNotifier;

// The current theme for QML: follows the stored theme mode (the system's mode while it loads
// or after it failed to load).
class ThemeQml : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(Theme)
    QML_SINGLETON

    Q_PROPERTY(bool dark READ dark NOTIFY changed)
    Q_PROPERTY(QString mode READ mode NOTIFY changed)
    Q_PROPERTY(int animationDuration READ animationDuration CONSTANT)
    Q_PROPERTY(QString iconFontFamily READ iconFontFamily CONSTANT)
#define LIFTORA_THEME_COLOR(name) Q_PROPERTY(QColor name READ name NOTIFY changed)
    LIFTORA_THEME_COLOR(primary)
    LIFTORA_THEME_COLOR(onPrimary)
    LIFTORA_THEME_COLOR(secondary)
    LIFTORA_THEME_COLOR(onSecondary)
    LIFTORA_THEME_COLOR(error)
    LIFTORA_THEME_COLOR(onError)
    LIFTORA_THEME_COLOR(surface)
    LIFTORA_THEME_COLOR(onSurface)
    LIFTORA_THEME_COLOR(background)
    LIFTORA_THEME_COLOR(onBackground)
    LIFTORA_THEME_COLOR(pageBackground)
    LIFTORA_THEME_COLOR(appBarForeground)
    LIFTORA_THEME_COLOR(cardFill)
    LIFTORA_THEME_COLOR(cardBorder)
    LIFTORA_THEME_COLOR(bottomNavFill)
    LIFTORA_THEME_COLOR(bottomNavSelected)
    LIFTORA_THEME_COLOR(bottomNavUnselected)
    LIFTORA_THEME_COLOR(railFill)
    LIFTORA_THEME_COLOR(railUnselected)
    LIFTORA_THEME_COLOR(railSelected)
    LIFTORA_THEME_COLOR(railIndicator)
    LIFTORA_THEME_COLOR(drawerFill)
    LIFTORA_THEME_COLOR(inputFill)
    LIFTORA_THEME_COLOR(inputLabel)
    LIFTORA_THEME_COLOR(inputHint)
    LIFTORA_THEME_COLOR(inputBorder)
    LIFTORA_THEME_COLOR(inputFocusedBorder)
    LIFTORA_THEME_COLOR(inputErrorBorder)
    LIFTORA_THEME_COLOR(focusRing)
    LIFTORA_THEME_COLOR(raisedButtonFill)
    LIFTORA_THEME_COLOR(raisedButtonText)
    LIFTORA_THEME_COLOR(outlinedButton)
    LIFTORA_THEME_COLOR(textButton)
    LIFTORA_THEME_COLOR(fabFill)
    LIFTORA_THEME_COLOR(fabSymbol)
    LIFTORA_THEME_COLOR(divider)
    LIFTORA_THEME_COLOR(symbol)
    LIFTORA_THEME_COLOR(textMain)
    LIFTORA_THEME_COLOR(textMuted)
    LIFTORA_THEME_COLOR(selectionFill)
    LIFTORA_THEME_COLOR(onSelection)
    LIFTORA_THEME_COLOR(scrim)
    LIFTORA_THEME_COLOR(cardFillHovered)
    LIFTORA_THEME_COLOR(raisedFill)
    LIFTORA_THEME_COLOR(rowDivider)
    LIFTORA_THEME_COLOR(outline)
    LIFTORA_THEME_COLOR(textFaint)
    LIFTORA_THEME_COLOR(onErrorContainer)
    LIFTORA_THEME_COLOR(toolTipFill)
    LIFTORA_THEME_COLOR(onToolTip)
    LIFTORA_THEME_COLOR(ghostHoverFill)
    LIFTORA_THEME_COLOR(brand)
    LIFTORA_THEME_COLOR(logoGradientStart)
    LIFTORA_THEME_COLOR(logoGradientEnd)
    LIFTORA_THEME_COLOR(onAccent)
    LIFTORA_THEME_COLOR(shadow)
    LIFTORA_THEME_COLOR(positive)
    LIFTORA_THEME_COLOR(confirmed)
    LIFTORA_THEME_COLOR(warning)
    LIFTORA_THEME_COLOR(record)
    LIFTORA_THEME_COLOR(workingSet)
    LIFTORA_THEME_COLOR(restSet)
    LIFTORA_THEME_COLOR(errorHovered)
    LIFTORA_THEME_COLOR(errorFilledHovered)
    LIFTORA_THEME_COLOR(tagFallback)
#undef LIFTORA_THEME_COLOR

public:
    // Not default-constructible, so QML creates it through create() with the engine's scope.
    explicit ThemeQml(ThemeNotifier *notifier, QObject *parent = nullptr);
    // Returns a parentless object handed to JavaScript ownership, so C++ code must not delete it.
    // The second argument is not used.
    static ThemeQml *create(QQmlEngine *qmlEngine, QJSEngine *jsEngine);

    const ThemeData &data() const
    {
        return dark() ? AppTheme::dark() : AppTheme::light();
    }
    bool dark() const;
    QString mode() const;
    int animationDuration() const
    {
        return 200;
    }
    static QString iconFontFamily();
    // Registers the embedded symbol font once per process.
    static void loadIconFont();

    // {size, weight, letterSpacing, lineHeight, color} of a text-style role such as "bodyMedium"
    // in the dark or light theme. QML passes Theme.dark, so bindings follow a theme change.
    Q_INVOKABLE QVariantMap textStyle(const QString &role, bool dark) const;
    // The colour role `role` ("primary") of the dark or light theme, for a view drawn in a
    // brightness of its own; an unknown role gives an invalid colour.
    Q_INVOKABLE QColor roleColor(const QString &role, bool dark) const;
    // [{color, x, y, blur}, ...] of a shadow set such as "cardDark".
    Q_INVOKABLE QVariantList shadows(const QString &set) const;
    // The content column of a screen `available` wide (AppLayout): its side margin and width.
    // Views place their content with these, never with widths of their own.
    Q_INVOKABLE qreal contentMargin(qreal available, qreal minimumMargin = AppLayout::pageMargin) const
    {
        return AppLayout::contentMargin(available, minimumMargin);
    }
    Q_INVOKABLE qreal contentWidth(qreal available, qreal minimumMargin = AppLayout::pageMargin) const
    {
        return AppLayout::contentWidth(available, minimumMargin);
    }

#define LIFTORA_THEME_GETTER(name) \
    QColor name() const \
    { \
        return data().name; \
    }
    LIFTORA_THEME_GETTER(primary)
    LIFTORA_THEME_GETTER(onPrimary)
    LIFTORA_THEME_GETTER(secondary)
    LIFTORA_THEME_GETTER(onSecondary)
    LIFTORA_THEME_GETTER(error)
    LIFTORA_THEME_GETTER(onError)
    LIFTORA_THEME_GETTER(surface)
    LIFTORA_THEME_GETTER(onSurface)
    LIFTORA_THEME_GETTER(background)
    LIFTORA_THEME_GETTER(onBackground)
    LIFTORA_THEME_GETTER(pageBackground)
    LIFTORA_THEME_GETTER(appBarForeground)
    LIFTORA_THEME_GETTER(cardFill)
    LIFTORA_THEME_GETTER(cardBorder)
    LIFTORA_THEME_GETTER(bottomNavFill)
    LIFTORA_THEME_GETTER(bottomNavSelected)
    LIFTORA_THEME_GETTER(bottomNavUnselected)
    LIFTORA_THEME_GETTER(railFill)
    LIFTORA_THEME_GETTER(railUnselected)
    LIFTORA_THEME_GETTER(railSelected)
    LIFTORA_THEME_GETTER(railIndicator)
    LIFTORA_THEME_GETTER(drawerFill)
    LIFTORA_THEME_GETTER(inputFill)
    LIFTORA_THEME_GETTER(inputLabel)
    LIFTORA_THEME_GETTER(inputHint)
    LIFTORA_THEME_GETTER(inputBorder)
    LIFTORA_THEME_GETTER(inputFocusedBorder)
    LIFTORA_THEME_GETTER(inputErrorBorder)
    LIFTORA_THEME_GETTER(focusRing)
    LIFTORA_THEME_GETTER(raisedButtonFill)
    LIFTORA_THEME_GETTER(raisedButtonText)
    LIFTORA_THEME_GETTER(outlinedButton)
    LIFTORA_THEME_GETTER(textButton)
    LIFTORA_THEME_GETTER(fabFill)
    LIFTORA_THEME_GETTER(fabSymbol)
    LIFTORA_THEME_GETTER(divider)
    LIFTORA_THEME_GETTER(symbol)
    LIFTORA_THEME_GETTER(textMain)
    LIFTORA_THEME_GETTER(textMuted)
    LIFTORA_THEME_GETTER(selectionFill)
    LIFTORA_THEME_GETTER(onSelection)
    LIFTORA_THEME_GETTER(scrim)
    LIFTORA_THEME_GETTER(cardFillHovered)
    LIFTORA_THEME_GETTER(raisedFill)
    LIFTORA_THEME_GETTER(rowDivider)
    LIFTORA_THEME_GETTER(outline)
    LIFTORA_THEME_GETTER(textFaint)
    LIFTORA_THEME_GETTER(onErrorContainer)
    LIFTORA_THEME_GETTER(toolTipFill)
    LIFTORA_THEME_GETTER(onToolTip)
    LIFTORA_THEME_GETTER(ghostHoverFill)
    LIFTORA_THEME_GETTER(brand)
    LIFTORA_THEME_GETTER(logoGradientStart)
    LIFTORA_THEME_GETTER(logoGradientEnd)
    LIFTORA_THEME_GETTER(onAccent)
    LIFTORA_THEME_GETTER(shadow)
    LIFTORA_THEME_GETTER(positive)
    LIFTORA_THEME_GETTER(confirmed)
    LIFTORA_THEME_GETTER(warning)
    LIFTORA_THEME_GETTER(record)
    LIFTORA_THEME_GETTER(workingSet)
    LIFTORA_THEME_GETTER(restSet)
    LIFTORA_THEME_GETTER(errorHovered)
    LIFTORA_THEME_GETTER(errorFilledHovered)
    LIFTORA_THEME_GETTER(tagFallback)
#undef LIFTORA_THEME_GETTER

Q_SIGNALS:
    // Carries no value; it follows each valueChanged of the notifier, even if the resulting
    // colours are the same.
    void changed();

private:
    // Not owned. The pointer turns null when the notifier is destroyed, after which mode() reports
    // the system mode instead of reading freed memory.
    QPointer<ThemeNotifier> m_notifier;
};

} // namespace liftora
