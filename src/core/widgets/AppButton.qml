import QtQuick
import QtQuick.Layouts
import Liftora.core
// The labelled button of every screen.
//
// A button without an action is dimmed and shows the forbidden cursor; set `actionEnabled` for
// that rather than `enabled`, since a disabled item would no longer see the pointer and the
// button still reacts to hovering then.
Item {
    id: button
    objectName: "appButton"

    property string label
    // "primary", "secondary", "outline", "ghost", "danger", "dangerOutline", or the index 0..5.
    property var variant: "primary"
    // "small", "medium", "large", or the index 0..2.
    property var size: "medium"
    // A Material symbol name shown before the label, or "" for none.
    property string icon
    // While true a progress ring stands in for the symbol and taps are ignored.
    property bool isLoading: false
    // Stretches the button to the width of its parent (or of its layout cell).
    property bool fullWidth: false
    // Whether the button has an action: false dims it and ignores taps.
    property bool actionEnabled: true

    readonly property bool hovered: mouse.containsMouse
    // Taps reach the action: it is set, the item is enabled and nothing is loading.
    readonly property bool canTap: actionEnabled && enabled && !isLoading

    signal clicked()

    readonly property int sizeIndex: ButtonStyle.sizeIndex(size)
    readonly property int boxHeight: [36, 44, 52][sizeIndex]
    readonly property int horizontalPadding: [16, 24, 32][sizeIndex]
    readonly property int symbolSize: [16, 20, 24][sizeIndex]
    readonly property int labelSize: [12, 14, 16][sizeIndex]
    readonly property color foreground: ButtonStyle.foreground(variant, hovered, Theme.dark)
    readonly property bool showsLeading: isLoading || icon !== ""

    implicitHeight: boxHeight
    // Computed from the parts' own widths, so a squeezed label never feeds back into it.
    implicitWidth: 2 * horizontalPadding + (showsLeading ? symbolSize + 8 : 0) + labelText.implicitWidth
    width: fullWidth && parent ? parent.width : implicitWidth
    Layout.fillWidth: fullWidth
    Layout.preferredHeight: boxHeight

    opacity: actionEnabled && enabled ? 1 : 0.5
    Behavior on opacity {
        NumberAnimation { duration: 150 }
    }

    Accessible.role: Accessible.Button
    Accessible.name: label
    Accessible.focusable: true
    Accessible.focused: activeFocus
    Accessible.onPressAction: button.tap()

    function tap() {
        if (canTap)
            clicked()
    }

    // Reached with Tab and pressed with Enter or Space, as a pointer taps it.
    activeFocusOnTab: canTap
    Keys.onPressed: event => {
        if (Keyboard.activates(event.key, event.modifiers)) {
            event.accepted = true
            button.tap()
        }
    }

    BoxShadow {
        objectName: "appButtonShadow"
        anchors.fill: box
        radius: box.radius
        shadows: {
            const set = ButtonStyle.hoverShadow(button.variant)
            return set === "" ? [] : Theme.shadows(set)
        }
        opacity: button.hovered ? 1 : 0
        Behavior on opacity {
            NumberAnimation { duration: 150 }
        }
    }

    Rectangle {
        id: box
        objectName: "appButtonBox"
        anchors.fill: parent
        radius: 12
        color: ButtonStyle.fill(button.variant, button.hovered, Theme.dark)
        border.width: ButtonStyle.hasBorder(button.variant) ? 1.5 : 0
        border.color: ButtonStyle.border(button.variant, button.hovered, Theme.dark)

        Behavior on color {
            ColorAnimation { duration: 150 }
        }
        Behavior on border.color {
            ColorAnimation { duration: 150 }
        }
    }

    FocusRing {
        objectName: "appButtonFocusRing"
        anchors.fill: box
        targetRadius: box.radius
        shown: button.activeFocus
    }

    Row {
        id: content
        objectName: "appButtonContent"
        anchors.centerIn: parent
        spacing: 8

        ProgressRing {
            objectName: "appButtonRing"
            anchors.verticalCenter: parent.verticalCenter
            visible: button.isLoading
            size: button.symbolSize
            stroke: 2
            color: button.foreground
        }

        Icon {
            objectName: "appButtonIcon"
            anchors.verticalCenter: parent.verticalCenter
            visible: !button.isLoading && button.icon !== ""
            symbol: button.icon
            size: button.symbolSize
            width: button.symbolSize
            height: button.symbolSize
            color: button.foreground
        }

        Text {
            id: labelText
            objectName: "appButtonLabel"
            anchors.verticalCenter: parent.verticalCenter
            width: Math.min(implicitWidth, Math.max(0, button.width - 2 * button.horizontalPadding
                                                    - (button.showsLeading ? button.symbolSize + 8 : 0)))
            text: button.label
            color: button.foreground
            font.pixelSize: button.labelSize
            font.weight: Font.DemiBold
            font.letterSpacing: 0.5
            elide: Text.ElideRight
            maximumLineCount: 1
        }
    }

    MouseArea {
        id: mouse
        objectName: "appButtonMouseArea"
        anchors.fill: parent
        // Hover is tracked with or without an action; only the cursor tells them apart.
        hoverEnabled: true
        cursorShape: button.actionEnabled && button.enabled ? Qt.PointingHandCursor : Qt.ForbiddenCursor
        onClicked: button.tap()
        // The button itself is the accessible element.
        Accessible.name: button.label
        Accessible.ignored: true
    }
}
