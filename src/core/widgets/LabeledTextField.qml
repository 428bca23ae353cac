import QtQuick
import Liftora.core
// A filled, single-line text field whose label sits inside it and floats to the top while the
// field has the focus or holds text.
FocusScope {
    id: field

    property string label
    property alias text: input.text
    property alias maximumLength: input.maximumLength
    readonly property bool floated: input.activeFocus || input.text.length > 0

    signal edited(string text)
    signal accepted()

    implicitWidth: 280
    implicitHeight: 56
    activeFocusOnTab: true
    Accessible.role: Accessible.EditableText
    Accessible.name: label

    Rectangle {
        anchors.fill: parent
        radius: 12
        color: Theme.inputFill
        border.width: input.activeFocus ? 2 : 1
        border.color: input.activeFocus ? Theme.inputFocusedBorder : Theme.inputBorder
    }

    FocusRing {
        targetRadius: 12
        shown: input.activeFocus
    }

    Text {
        objectName: "textFieldLabel"
        x: 16
        y: field.floated ? 7 : (field.height - height) / 2
        text: field.label
        color: input.activeFocus ? Theme.inputFocusedBorder : Theme.inputLabel
        font.pixelSize: field.floated ? 12 : 16
        Behavior on y {
            NumberAnimation { duration: 150 }
        }
        Behavior on font.pixelSize {
            NumberAnimation { duration: 150 }
        }
    }

    // Below the text: taps on the padding put the focus into it.
    MouseArea {
        anchors.fill: parent
        cursorShape: Qt.IBeamCursor
        onClicked: input.forceActiveFocus()
    }

    TextInput {
        id: input
        objectName: "textFieldInput"
        x: 16
        y: 27
        width: field.width - 32
        focus: true
        clip: true
        color: Theme.textMain
        selectionColor: Theme.primary
        selectedTextColor: Theme.onPrimary
        font.pixelSize: 16
        selectByMouse: true
        onTextEdited: field.edited(text)
        Keys.onReturnPressed: field.accepted()
        Keys.onEnterPressed: field.accepted()
        // The scope leaves, the input keeps its focus inside it for the next Tab.
        Keys.onEscapePressed: event => { event.accepted = Keyboard.leaveField(field) }
        Accessible.name: field.label
    }
}
