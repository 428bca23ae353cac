pragma Singleton
import QtQuick
import Liftora.core
// The variants and sizes shared by AppButton and AppIconButton, and their colours. Callers pass
// a variant or size by name ("outline", "large") or by its index in the order below.
QtObject {
    readonly property var variants: ["primary", "secondary", "outline", "ghost", "danger", "dangerOutline"]
    readonly property var sizes: ["small", "medium", "large"]

    readonly property color violet: Theme.secondary
    readonly property color red: Theme.error
    readonly property color redHovered: Theme.errorHovered
    // A filled red button darkens under the pointer: white on the lighter red reads as a
    // disabled button (2.8:1), and the question's confirm button is often right under it.
    readonly property color redFilledHovered: Theme.errorFilledHovered

    // An unknown name or index falls back to primary, so a typo still draws a button.
    function variantName(variant) {
        if (typeof variant === "number")
            return variants[variant] !== undefined ? variants[variant] : "primary"
        return variants.indexOf(variant) >= 0 ? variant : "primary"
    }

    // An unknown size falls back to medium.
    function sizeIndex(size) {
        if (typeof size === "number")
            return size >= 0 && size < sizes.length ? size : 1
        const i = sizes.indexOf(size)
        return i >= 0 ? i : 1
    }

    // The same colour, fully transparent: fading to or from it never passes through black.
    function clear(c) {
        const rgb = Qt.color(c)
        return Qt.rgba(rgb.r, rgb.g, rgb.b, 0)
    }

    // The colours are Theme's roles, which a binding calling these follows by itself; `dark`
    // stays in the signatures the buttons call.
    function ghostTint(dark) {
        return Theme.ghostHoverFill
    }

    function fill(variant, hovered, dark) {
        switch (variantName(variant)) {
        case "primary": return Theme.primary
        case "secondary": return violet
        case "outline": return clear(Theme.primary)
        case "ghost": return hovered ? ghostTint(dark) : clear(ghostTint(dark))
        case "danger": return hovered ? redFilledHovered : red
        default: return clear(hovered ? redHovered : red)
        }
    }

    // Label and symbol of AppButton.
    function foreground(variant, hovered, dark) {
        switch (variantName(variant)) {
        case "primary": return Theme.onPrimary
        case "outline": return Theme.primary
        case "ghost": return Theme.textMain
        case "dangerOutline": return hovered ? redHovered : red
        default: return Theme.onAccent
        }
    }

    // The symbol of AppIconButton: as the button's foreground, but a muted ghost that turns to the
    // accent on hover.
    function iconForeground(variant, hovered, dark) {
        if (variantName(variant) === "ghost")
            return hovered ? Theme.primary : Theme.textMuted
        return foreground(variant, hovered, dark)
    }

    function hasBorder(variant) {
        const name = variantName(variant)
        return name === "outline" || name === "dangerOutline"
    }

    function border(variant, hovered, dark) {
        return hasBorder(variant) ? foreground(variant, hovered, dark) : clear(foreground(variant, hovered, dark))
    }

    // Name of the hover shadow set of AppButton, or "" for none.
    function hoverShadow(variant) {
        switch (variantName(variant)) {
        case "primary": return "buttonPrimary"
        case "secondary": return "buttonSecondary"
        default: return ""
        }
    }
}
