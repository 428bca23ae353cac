import QtQuick
import QtQuick.Controls.Basic
import Liftora.core
// An outlined text field with a floating label and an error line below it.
Column {
    id: field
    property string label
    property alias text: input.text
    property string errorText
    property int maximumLines: 1
    property alias input: input
    signal edited(string text)
    spacing: 4

    TextArea {
        id: input
        objectName: "fieldInput"
        width: parent.width
        wrapMode: field.maximumLines > 1 ? TextEdit.Wrap : TextEdit.NoWrap
        // One line, or up to the given number of lines; the text stays at the top.
        height: Math.max(52, Math.min(contentHeight, font.pixelSize * 1.5 * field.maximumLines) + topPadding + bottomPadding)
        verticalAlignment: TextEdit.AlignTop
        topPadding: 22
        bottomPadding: 8
        leftPadding: 16
        rightPadding: 16
        color: Theme.textMain
        selectionColor: Theme.primary
        selectedTextColor: Theme.onPrimary
        font.pixelSize: 16
        Accessible.name: field.label
        Keys.onReturnPressed: event => { if (field.maximumLines === 1) event.accepted = true; else event.accepted = false }
        Keys.onEnterPressed: event => { if (field.maximumLines === 1) event.accepted = true; else event.accepted = false }
        onTextChanged: if (activeFocus) field.edited(text)
        // Tab and Shift+Tab move on, as in every other field: a tab typed into a name would be
        // stored with it. Ctrl+Tab types nothing either.
        Keys.onTabPressed: event => { event.accepted = true; if (!(event.modifiers & Qt.ControlModifier)) Keyboard.moveFocus(input, true) }
        Keys.onBacktabPressed: event => { event.accepted = true; Keyboard.moveFocus(input, false) }
        // Escape leaves the field first; only a second one closes the page.
        Keys.onEscapePressed: event => { event.accepted = Keyboard.leaveField(input) }
        background: Rectangle {
            radius: 12
            color: Theme.inputFill
            border.width: input.activeFocus ? 2 : 1
            border.color: field.errorText !== "" ? Theme.inputErrorBorder
                        : input.activeFocus ? Theme.inputFocusedBorder : Theme.inputBorder
        }
        FocusRing {
            targetRadius: 12
            shown: input.activeFocus
        }
        AppText {
            x: 16
            y: 6
            text: field.label
            role: "bodySmall"
            color: field.errorText !== "" ? Theme.error : input.activeFocus ? Theme.inputFocusedBorder : Theme.inputLabel
        }
    }
    AppText {
        objectName: "fieldError"
        visible: field.errorText !== ""
        leftPadding: 16
        width: parent.width
        wrapMode: Text.Wrap
        text: field.errorText
        role: "bodySmall"
        color: Theme.error
    }
}
