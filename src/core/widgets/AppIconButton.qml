import QtQuick
import QtQuick.Controls.Basic
import Liftora.core
// A square symbol-only button with a tooltip. Unlike AppButton it never dims: without an action
// it merely ignores taps.
Item {
    id: button
    objectName: "appIconButton"

    // The Material symbol name.
    property string icon
    // "primary", "secondary", "outline", "ghost", "danger", "dangerOutline", or the index 0..5.
    property var variant: "ghost"
    // "small", "medium", "large", or the index 0..2.
    property var size: "medium"
    // Shown while the pointer rests on the button; "" shows none.
    property string tooltip
    // Whether the button has an action: false ignores taps.
    property bool actionEnabled: true

    readonly property bool hovered: mouse.containsMouse
    readonly property int sizeIndex: ButtonStyle.sizeIndex(size)
    readonly property int side: [32, 40, 48][sizeIndex]
    readonly property int symbolSize: [16, 20, 24][sizeIndex]

    signal clicked()

    implicitWidth: side
    implicitHeight: side

    Accessible.role: Accessible.Button
    Accessible.name: tooltip !== "" ? tooltip : icon
    Accessible.focusable: true
    Accessible.onPressAction: button.tap()

    function tap() {
        if (actionEnabled && enabled)
            clicked()
    }

    // Reached with Tab and pressed with Enter or Space; the tooltip shows under the keyboard too,
    // as it is the button's only label.
    activeFocusOnTab: actionEnabled && enabled && visible
    Accessible.focused: activeFocus
    Keys.onPressed: event => {
        if (Keyboard.activates(event.key, event.modifiers)) {
            event.accepted = true
            button.tap()
        }
    }

    FocusRing {
        objectName: "appIconButtonFocusRing"
        targetRadius: box.radius
        shown: button.activeFocus
    }

    Rectangle {
        id: box
        objectName: "appIconButtonBox"
        anchors.fill: parent
        radius: 8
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

    Icon {
        id: symbol
        objectName: "appIconButtonSymbol"
        anchors.centerIn: parent
        width: button.symbolSize
        height: button.symbolSize
        symbol: button.icon
        size: button.symbolSize
        color: ButtonStyle.iconForeground(button.variant, button.hovered, Theme.dark)

        Behavior on color {
            ColorAnimation { duration: 150 }
        }
    }

    MouseArea {
        id: mouse
        objectName: "appIconButtonMouseArea"
        anchors.fill: parent
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onClicked: button.tap()
        // The button itself is the accessible element.
        Accessible.name: button.Accessible.name
        Accessible.ignored: true
    }

    AppToolTip {
        id: tip
        objectName: "appIconButtonTooltip"
        shown: button.hovered || button.activeFocus
        text: button.tooltip
    }
}
