import QtQuick
import QtQuick.Controls.Basic
import Liftora.core
import Liftora.features.profile
// An outlined field of the profile editor: a symbol in front, a floating label, an optional hint,
// suffix and character counter, and the validation message below.
Column {
    id: field
    property string label
    property string symbol
    property string hint
    property string suffix
    property int maximumLength: 32767
    property bool showCounter: false
    property alias text: input.text
    property alias input: input
    property string errorText
    spacing: 4

    TextField {
        id: input
        objectName: "fieldInput"
        width: parent.width
        height: 56
        leftPadding: 48
        rightPadding: field.suffix !== "" ? 48 : 16
        topPadding: 22
        bottomPadding: 8
        color: Theme.textMain
        font.pixelSize: 16
        maximumLength: field.maximumLength
        placeholderText: activeFocus ? field.hint : ""
        placeholderTextColor: Theme.inputLabel
        selectionColor: Theme.primary
        selectedTextColor: Theme.onPrimary
        Accessible.name: field.label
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
        AppText {
            visible: field.suffix !== ""
            anchors.right: parent.right
            anchors.rightMargin: 16
            anchors.verticalCenter: parent.verticalCenter
            text: field.suffix
            role: "bodyLarge"
            color: Theme.textMuted
        }
    }
    Item {
        width: parent.width
        // From the conditions, not the children's visibility (which follows this item's own).
        height: Math.max(field.errorText !== "" ? errorLine.implicitHeight : 0,
                         field.showCounter ? counter.implicitHeight : 0)
        visible: height > 0
        AppText {
            id: errorLine
            objectName: "fieldError"
            visible: field.errorText !== ""
            leftPadding: 16
            text: field.errorText
            role: "bodySmall"
            color: Theme.error
        }
        AppText {
            id: counter
            objectName: "fieldCounter"
            visible: field.showCounter
            anchors.right: parent.right
            rightPadding: 16
            text: input.length + "/" + field.maximumLength
            role: "bodySmall"
            color: Theme.textMuted
        }
    }
}
