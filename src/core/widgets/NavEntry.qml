import QtQuick
import Liftora.core
// One navigation entry of the sidebar or drawer: symbol, and the label unless collapsed.
Rectangle {
    id: entry
    property string label
    property string icon
    property string activeIcon
    property bool selected: false
    property bool showLabel: true
    signal activated()

    readonly property color accent: Theme.primary
    readonly property color muted: Theme.textMuted

    implicitHeight: 48
    radius: 8
    color: selected ? Qt.rgba(accent.r, accent.g, accent.b, 0.10) : "transparent"
    border.width: selected ? 1 : 0
    border.color: Qt.rgba(accent.r, accent.g, accent.b, 0.30)
    Accessible.role: Accessible.PageTab
    Accessible.name: label
    Accessible.selected: selected
    Accessible.onPressAction: activated()
    Accessible.focusable: true
    Accessible.focused: activeFocus

    // The entries are reached with Tab; Enter or Space opens one, the arrows step to the next.
    activeFocusOnTab: visible
    Keys.onPressed: event => {
        if (Keyboard.activates(event.key, event.modifiers)) {
            event.accepted = true
            entry.activated()
        } else if (event.modifiers === Qt.NoModifier && (event.key === Qt.Key_Down || event.key === Qt.Key_Up)) {
            event.accepted = true
            Keyboard.moveFocus(entry, event.key === Qt.Key_Down)
        }
    }

    FocusRing {
        targetRadius: entry.radius
        gap: 1
    }

    Behavior on color { ColorAnimation { duration: 150 } }

    Row {
        anchors.verticalCenter: parent.verticalCenter
        anchors.left: entry.showLabel ? parent.left : undefined
        anchors.leftMargin: 12
        anchors.horizontalCenter: entry.showLabel ? undefined : parent.horizontalCenter
        spacing: 8

        Icon {
            symbol: entry.selected ? entry.activeIcon : entry.icon
            size: 22
            color: entry.selected ? entry.accent : entry.muted
            Behavior on color { ColorAnimation { duration: 150 } }
        }
        AppText {
            visible: entry.showLabel
            anchors.verticalCenter: parent.verticalCenter
            text: entry.label
            role: "labelLarge"
            font.weight: entry.selected ? Font.DemiBold : Font.Medium
            color: entry.selected ? entry.accent : entry.muted
            elide: Text.ElideRight
        }
    }

    MouseArea {
        anchors.fill: parent
        cursorShape: Qt.PointingHandCursor
        onClicked: entry.activated()
    }
}
