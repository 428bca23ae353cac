import QtQuick
import Liftora.core
// A time shown as m:ss under its label in capital letters; a tap opens the minute and second
// wheels in a sheet at the bottom of the window, and "OK" there reports the picked time.
Item {
    id: root
    objectName: "timeWheelInput"

    property string label
    // The stored seconds, or null.
    property var seconds: null

    signal picked(int seconds)

    readonly property color labelColor: Theme.textFaint
    readonly property bool hasTime: seconds !== null && seconds !== undefined && seconds >= 1

    implicitWidth: column.implicitWidth + 16
    implicitHeight: column.implicitHeight + 8

    Accessible.role: Accessible.Button
    Accessible.name: label
    Accessible.onPressAction: root.open()
    Accessible.focusable: true
    Accessible.focused: activeFocus
    FocusRing {
        targetRadius: 8
    }

    // In the Tab order with the number fields; Space or Enter opens the picker.
    activeFocusOnTab: true
    Keys.onSpacePressed: root.open()
    Keys.onReturnPressed: root.open()
    Keys.onEnterPressed: root.open()

    function open() { picker.showPicker(root.label, root.seconds) }

    TimePickerState {
        id: picker
        onPicked: seconds => root.picked(seconds)
    }

    Column {
        id: column
        anchors.centerIn: parent
        spacing: 2

        Text {
            objectName: "timeWheelLabel"
            anchors.horizontalCenter: parent.horizontalCenter
            text: root.label.toUpperCase()
            font.pixelSize: 10
            font.weight: Font.Medium
            font.letterSpacing: 0.8
            color: root.labelColor
        }

        Item {
            width: 80
            height: 28
            anchors.horizontalCenter: parent.horizontalCenter

            Text {
                objectName: "timeWheelValue"
                anchors.fill: parent
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
                text: ValueInputs.formatTime(root.seconds)
                font.pixelSize: 20
                font.bold: true
                color: root.hasTime ? Theme.textMain
                                    : Theme.outline
            }

            Rectangle {
                objectName: "timeWheelUnderline"
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.bottom: parent.bottom
                height: root.activeFocus ? 2 : 1
                color: root.activeFocus ? Theme.primary
                                        : Theme.rowDivider
            }
        }
    }

    MouseArea {
        objectName: "timeWheelTapArea"
        anchors.fill: parent
        cursorShape: Qt.PointingHandCursor
        onClicked: root.open()
    }
}
