import QtQuick
import Liftora.core
import Liftora.catalogue
// A selectable chip in a colour: tinted fill and a check mark when selected.
Rectangle {
    id: chip
    property string label
    property color tint: Theme.tagFallback
    property bool selected: false
    property bool showCheck: true
    signal tapped()

    implicitWidth: row.implicitWidth + 24
    implicitHeight: 32
    radius: 8
    color: selected ? Qt.rgba(tint.r, tint.g, tint.b, 0.3) : "transparent"
    border.width: 1
    border.color: selected ? tint : Qt.rgba(tint.r, tint.g, tint.b, 0.4)
    Accessible.role: Accessible.CheckBox
    Accessible.checkable: true
    Accessible.checked: selected
    Accessible.name: label
    Accessible.onPressAction: chip.tapped()
    Accessible.focusable: true
    Accessible.focused: activeFocus
    // Reached with Tab and toggled with Enter or Space.
    activeFocusOnTab: visible
    Keys.onPressed: event => {
        if (Keyboard.activates(event.key, event.modifiers)) {
            event.accepted = true
            chip.tapped()
        }
    }

    FocusRing {
        targetRadius: chip.radius
        shown: chip.activeFocus
    }

    Row {
        id: row
        anchors.centerIn: parent
        spacing: 6
        Icon {
            visible: chip.selected && chip.showCheck
            symbol: "check"
            size: 18
            color: chip.tint
            anchors.verticalCenter: parent.verticalCenter
        }
        AppText {
            text: chip.label
            role: "labelLarge"
            anchors.verticalCenter: parent.verticalCenter
        }
    }
    MouseArea {
        anchors.fill: parent
        cursorShape: Qt.PointingHandCursor
        onClicked: chip.tapped()
    }
}
