import QtQuick
import QtQuick.Controls.Basic
import Liftora.core
import Liftora.features.exercises
// A small coloured symbol button of the form's set row; its label is the tooltip. Without an
// action (`enabled` false) it is dimmed and ignores taps.
Item {
    id: button
    objectName: "addSetButton"
    property string icon
    property color color: Theme.primary
    property string label
    signal tapped()

    implicitWidth: 40
    implicitHeight: 40
    opacity: enabled ? 1 : 0.38
    Accessible.role: Accessible.Button
    Accessible.name: label
    Accessible.onPressAction: if (button.enabled) button.tapped()
    Accessible.focusable: true
    Accessible.focused: activeFocus
    // Reached with Tab and pressed with Enter or Space, as a tap does.
    activeFocusOnTab: visible && enabled
    Keys.onPressed: event => {
        if (Keyboard.activates(event.key, event.modifiers)) {
            event.accepted = true
            if (button.enabled) button.tapped()
        }
    }
    FocusRing {
        targetRadius: 10
    }

    Rectangle {
        anchors.fill: parent
        radius: 10
        color: Qt.rgba(button.color.r, button.color.g, button.color.b, mouse.containsMouse && button.enabled ? 0.22 : 0.12)
        border.width: 1
        border.color: Qt.rgba(button.color.r, button.color.g, button.color.b, 0.4)
    }
    Icon {
        anchors.centerIn: parent
        symbol: button.icon
        size: 20
        color: button.color
    }
    MouseArea {
        id: mouse
        anchors.fill: parent
        hoverEnabled: true
        cursorShape: button.enabled ? Qt.PointingHandCursor : Qt.ArrowCursor
        onClicked: if (button.enabled) button.tapped()
    }
    AppToolTip {
        shown: mouse.containsMouse
        text: button.label
    }
}
