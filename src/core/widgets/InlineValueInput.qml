import QtQuick
import Liftora.core
// A number edited in place: the label in capital letters above a small field, an optional
// suffix beside it. Every change of the text, typed or swiped, is reported through edited();
// the owner stores the text and saves. A quick vertical swipe over the control steps the value
// up or down (by 0.5 in decimal fields, else 1), never below 0. The field widens for a longer
// value and, where the room given (`availableWidth`) is too small, writes it smaller, so a value
// is never cut. Text the owner refuses (`invalid`: not a number, outside the limits) is drawn
// in red, and its `message` takes the label's place (in full in the tooltip and for screen
// readers).
Item {
    id: root
    objectName: "inlineValueInput"

    property string label
    // The field's text; the owner keeps it (it is not reset by typing).
    property string text
    property string suffix
    property bool isDecimal: false
    // The window language's decimal point, for the swipe steps.
    property string decimalPoint: "."
    // Why the owner refuses the text; setting it marks the field invalid.
    property string message
    property bool invalid: message.length > 0
    // The width the control may take; negative: as wide as its content.
    property real availableWidth: -1
    readonly property alias field: field

    signal edited(string text)

    readonly property color labelColor: Theme.textFaint
    readonly property color strongColor: Theme.textMain
    readonly property color hintColor: Theme.outline
    readonly property color lineColor: Theme.rowDivider
    readonly property color errorColor: Theme.error

    // The field is 60 wide, wider for a longer value (its padding and the cursor included), and
    // never wider than the room left beside the suffix; what still does not fit is drawn smaller.
    readonly property real valueWidth: valueMetrics.advanceWidth + 8 + 2
    readonly property real suffixRoom: suffix.length > 0 ? 4 + suffixText.implicitWidth : 0
    readonly property real fieldRoom: availableWidth < 0 ? Infinity : Math.max(24, availableWidth - 16 - suffixRoom)
    readonly property real fieldWidth: Math.min(Math.max(60, valueWidth), fieldRoom)
    readonly property real fontSize: valueWidth <= fieldWidth ? 20
        : Math.max(8, Math.floor(20 * (fieldWidth - 10) / (valueWidth - 10)))

    TextMetrics {
        id: valueMetrics
        font.pixelSize: 20
        font.bold: true
        text: field.text.length > 0 ? field.text : "0"
    }

    implicitWidth: content.implicitWidth + 16
    implicitHeight: content.implicitHeight + 8

    Accessible.role: Accessible.EditableText
    Accessible.name: label
    Accessible.description: message.length > 0 ? message : invalid ? qsTr("Not a number") : ""

    Row {
        id: content
        anchors.centerIn: parent
        spacing: 4

        Column {
            id: labelAndField
            spacing: 2

            Text {
                objectName: "inlineValueLabel"
                anchors.horizontalCenter: parent.horizontalCenter
                readonly property bool showsMessage: root.message.length > 0
                text: showsMessage ? root.message : root.label.toUpperCase()
                // The message keeps to the room the field may take (elided, in full in the tooltip).
                width: showsMessage ? Math.min(implicitWidth, root.availableWidth >= 0 ? root.fieldRoom
                                                                                        : root.fieldWidth + 24)
                                    : implicitWidth
                elide: Text.ElideRight
                font.pixelSize: 10
                font.weight: Font.Medium
                font.letterSpacing: showsMessage ? 0 : 0.8
                color: showsMessage ? root.errorColor : root.labelColor
            }

            Item {
                id: box
                width: root.fieldWidth
                height: 28
                anchors.horizontalCenter: parent.horizontalCenter

                TextInput {
                    id: field
                    objectName: "inlineValueField"
                    anchors.fill: parent
                    leftPadding: 4
                    rightPadding: 4
                    topPadding: 2
                    bottomPadding: 2
                    horizontalAlignment: TextInput.AlignHCenter
                    verticalAlignment: TextInput.AlignVCenter
                    font.pixelSize: root.fontSize
                    font.bold: true
                    color: root.invalid ? root.errorColor : root.strongColor
                    selectionColor: Theme.primary
                    selectedTextColor: Theme.onPrimary
                    clip: true
                    // A hint for on-screen keyboards; typing is not filtered.
                    inputMethodHints: root.isDecimal ? Qt.ImhFormattedNumbersOnly : Qt.ImhDigitsOnly
                    text: root.text
                    // Tab moves from field to field in reading order; a field reached from the
                    // keyboard has its value selected, so typing replaces it.
                    activeFocusOnTab: true
                    onActiveFocusChanged: if (activeFocus) selectAll()
                    onTextEdited: root.edited(text)
                    Keys.onEscapePressed: event => { event.accepted = Keyboard.leaveField(field) }
                    Accessible.name: root.label
                    Accessible.description: root.Accessible.description
                }

                Text {
                    objectName: "inlineValueHint"
                    anchors.fill: parent
                    visible: field.text.length === 0
                    text: "0"
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                    font.pixelSize: 20
                    font.bold: true
                    color: root.hintColor
                }

                Rectangle {
                    objectName: "inlineValueUnderline"
                    anchors.left: parent.left
                    anchors.right: parent.right
                    anchors.bottom: parent.bottom
                    height: field.activeFocus || root.invalid ? 2 : 1
                    color: root.invalid ? root.errorColor : field.activeFocus ? Theme.primary : root.lineColor
                }
            }
        }

        Text {
            id: suffixText
            objectName: "inlineValueSuffix"
            visible: root.suffix.length > 0
            // Bottom-aligned with the field, 4 above its bottom.
            y: labelAndField.height - height - 4
            text: root.suffix
            font.pixelSize: 12
            font.weight: Font.Medium
            color: root.labelColor
        }
    }

    // Vertical swipes change the value; a click focuses the field where it was clicked. The page
    // around does not take the drag over.
    MouseArea {
        id: gestures
        objectName: "inlineValueGestures"
        anchors.fill: parent
        preventStealing: true
        cursorShape: Qt.IBeamCursor
        property real pressY: 0
        property bool swiping: false
        // The release that ends a double click keeps the selection it made.
        property bool selectedAll: false

        SwipeTracker { id: tracker }

        hoverEnabled: root.message.length > 0
        AppToolTip {
            shown: gestures.containsMouse
            text: root.message
        }

        onPressed: mouse => {
            pressY = mouse.y
            swiping = false
            tracker.press(mouse.y)
        }
        onPositionChanged: mouse => {
            tracker.move(mouse.y)
            if (!swiping && Math.abs(mouse.y - pressY) > 2)
                swiping = true
        }
        onReleased: mouse => {
            const velocity = tracker.release(mouse.y)
            if (swiping) {
                const next = ValueInputs.swiped(field.text, velocity, root.isDecimal, root.decimalPoint)
                if (next !== undefined)
                    root.edited(next)
                return
            }
            if (selectedAll) {
                selectedAll = false
                return
            }
            field.forceActiveFocus()
            const at = mapToItem(field, mouse.x, mouse.y)
            field.cursorPosition = field.positionAt(at.x, at.y)
            field.deselect()
        }
        onDoubleClicked: {
            field.forceActiveFocus()
            field.selectAll()
            selectedAll = true
        }
    }
}
