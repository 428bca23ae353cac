import QtQuick
import QtQuick.Controls.Basic
import Liftora.core
import Liftora.features.auth
// An outlined field of the sign-in screens: a symbol in front, a floating label, an optional
// button at the end, and the validation message below (its line reserved).
Column {
    id: field
    property string label
    property string symbol
    property alias text: input.text
    property alias input: input
    property string errorText
    property bool secret: false
    property string trailingSymbol
    signal trailingClicked()
    signal accepted()
    spacing: 4

    TextField {
        id: input
        objectName: "fieldInput"
        width: parent.width
        height: 56
        leftPadding: 48
        rightPadding: field.trailingSymbol !== "" ? 48 : 16
        topPadding: 22
        bottomPadding: 8
        color: Theme.textMain
        font.pixelSize: 16
        echoMode: field.secret ? TextInput.Password : TextInput.Normal
        selectionColor: Theme.primary
        selectedTextColor: Theme.onPrimary
        Accessible.name: field.label
        onAccepted: field.accepted()
        Keys.onEscapePressed: event => { event.accepted = Keyboard.leaveField(input) }
        background: Rectangle {
            radius: 12
            FocusRing {
                targetRadius: 12
                shown: input.activeFocus
            }
            color: Theme.inputFill
            border.width: input.activeFocus ? 2 : 1
            border.color: field.errorText !== "" ? Theme.inputErrorBorder
                        : input.activeFocus ? Theme.inputFocusedBorder : Theme.inputBorder
        }
        Icon {
            x: 14
            anchors.verticalCenter: parent.verticalCenter
            symbol: field.symbol
            size: 20
            color: Theme.symbol
        }
        AppText {
            x: 48
            y: 6
            text: field.label
            role: "bodySmall"
            color: field.errorText !== "" ? Theme.error : input.activeFocus ? Theme.inputFocusedBorder : Theme.inputLabel
        }
        AppIconButton {
            objectName: "trailingButton"
            visible: field.trailingSymbol !== ""
            anchors.right: parent.right
            anchors.rightMargin: 8
            anchors.verticalCenter: parent.verticalCenter
            icon: field.trailingSymbol
            size: "small"
            onClicked: field.trailingClicked()
        }
    }
    // The message's line is always there, so a message coming or going moves nothing below.
    AppText {
        objectName: "fieldError"
        width: parent.width
        leftPadding: 16
        text: field.errorText !== "" ? field.errorText : " "
        role: "bodySmall"
        color: Theme.error
        elide: Text.ElideRight
    }
}
