import QtQuick
import Liftora

// Text in one of the theme's fifteen text-style roles.
Text {
    property string role: "bodyMedium"
    readonly property var style: Theme.textStyle(role, Theme.dark)

    font.pixelSize: style.size
    font.weight: style.weight
    font.letterSpacing: style.letterSpacing
    lineHeightMode: Text.ProportionalHeight
    lineHeight: style.lineHeight
    color: style.color

    Behavior on color {
        ColorAnimation { duration: Theme.animationDuration }
    }
}
