import QtQuick
import Liftora.core
// Text in one of the theme's fifteen text-style roles.
Text {
    property string role: "bodyMedium"
    readonly property var style: Theme.textStyle(role, Theme.dark)

    font.pixelSize: style.size
    font.weight: style.weight
    font.letterSpacing: style.letterSpacing
    lineHeightMode: Text.ProportionalHeight
    lineHeight: style.lineHeight
    // Qt adds a line's extra height below the glyphs; split it above and below instead, so text
    // sits centred in its line box as designed.
    readonly property real halfLeading: Math.round(font.pixelSize * (style.lineHeight - 1) / 2)
    topPadding: halfLeading
    bottomPadding: -halfLeading
    color: style.color

    Behavior on color {
        ColorAnimation { duration: Theme.animationDuration }
    }
}
