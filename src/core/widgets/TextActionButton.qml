import QtQuick
import Liftora.core
// A flat button of accent-coloured text, tinted while hovered.
Item {
    id: button

    property string label
    signal clicked()

    implicitWidth: labelText.implicitWidth + 32
    implicitHeight: 36
    Accessible.role: Accessible.Button
    Accessible.name: label
    Accessible.focusable: true
    Accessible.onPressAction: button.clicked()
    Accessible.focused: activeFocus
    activeFocusOnTab: visible && enabled
    Keys.onPressed: event => {
        if (Keyboard.activates(event.key, event.modifiers)) {
            event.accepted = true
            button.clicked()
        }
    }

    FocusRing {
        targetRadius: height / 2
        shown: button.activeFocus
    }

    Rectangle {
        anchors.fill: parent
        radius: height / 2
        color: mouse.containsMouse ? Qt.rgba(Theme.textButton.r, Theme.textButton.g, Theme.textButton.b, 0.08)
                                   : "transparent"
        Behavior on color {
            ColorAnimation { duration: 150 }
        }
    }
    Text {
        id: labelText
        anchors.centerIn: parent
        text: button.label
        color: Theme.textButton
        font.pixelSize: 14
        font.weight: Font.DemiBold
        font.letterSpacing: 0.5
    }
    MouseArea {
        id: mouse
        anchors.fill: parent
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onClicked: button.clicked()
        Accessible.ignored: true
    }
}
