import QtQuick
import Liftora.core
// A card that lifts while the pointer is over it. Children go into the padded content area; a
// single child sets the card's implicit size, so a layout child normally anchors to fill it or
// binds its width to its parent.
//
// A card that is neither tappable nor has enableHover set is a plain box: it never changes on
// hover and leaves the cursor alone.
Item {
    id: card
    objectName: "appCard"

    default property alias content: body.data
    // Inner spacing between the border and the content.
    property real padding: 16
    property real leftPadding: padding
    property real rightPadding: padding
    property real topPadding: padding
    property real bottomPadding: padding
    // Outer spacing around the box.
    property real margin: 0
    property real leftMargin: margin
    property real rightMargin: margin
    property real topMargin: margin
    property real bottomMargin: margin
    property bool enableHover: false
    // Whether the card has a tap action: taps then emit tapped() and the cursor is a hand.
    property bool tappable: false

    readonly property bool tracksHover: tappable || enableHover
    readonly property bool hovered: tracksHover && hover.hovered
    // The box inside the margins (for callers that need its geometry).
    readonly property alias box: box

    signal tapped()

    // Escape in a field inside the card gives the keyboard to the card (see Keyboard.leaveField).
    readonly property bool keyboardHome: true

    implicitWidth: leftMargin + leftPadding + body.implicitWidth + rightPadding + rightMargin
    implicitHeight: topMargin + topPadding + body.implicitHeight + bottomPadding + bottomMargin

    Accessible.role: tappable ? Accessible.Button : Accessible.Grouping
    Accessible.onPressAction: if (card.tappable) card.tapped()
    Accessible.focusable: tappable
    Accessible.focused: activeFocus

    // A card that opens something is reached with Tab and opened with Enter or Space.
    activeFocusOnTab: tappable && visible
    Keys.onPressed: event => {
        if (card.tappable && Keyboard.activates(event.key, event.modifiers)) {
            event.accepted = true
            card.tapped()
        }
    }

    Item {
        id: box
        objectName: "appCardBox"
        anchors.fill: parent
        anchors.leftMargin: card.leftMargin
        anchors.rightMargin: card.rightMargin
        anchors.topMargin: card.topMargin
        anchors.bottomMargin: card.bottomMargin

        // Resting and lifted shadows cross-fade, so the lift animates like the colours.
        BoxShadow {
            objectName: "appCardShadow"
            anchors.fill: parent
            radius: 12
            shadows: Theme.shadows(Theme.dark ? "cardDark" : "cardLight")
            opacity: card.hovered ? 0 : 1
            Behavior on opacity {
                NumberAnimation { duration: 200; easing.type: Easing.OutCubic }
            }
        }
        BoxShadow {
            objectName: "appCardHoverShadow"
            anchors.fill: parent
            radius: 12
            shadows: Theme.shadows(Theme.dark ? "cardDarkHover" : "cardLightHover")
            opacity: card.hovered ? 1 : 0
            Behavior on opacity {
                NumberAnimation { duration: 200; easing.type: Easing.OutCubic }
            }
        }

        Rectangle {
            id: fill
            objectName: "appCardFill"
            anchors.fill: parent
            radius: 12
            color: card.hovered ? Theme.cardFillHovered : Theme.cardFill
            border.width: 1
            border.color: card.hovered ? Qt.rgba(Theme.primary.r, Theme.primary.g, Theme.primary.b, 0.3)
                                       : Theme.cardBorder

            Behavior on color {
                ColorAnimation { duration: 200; easing.type: Easing.OutCubic }
            }
            Behavior on border.color {
                ColorAnimation { duration: 200; easing.type: Easing.OutCubic }
            }
        }

        FocusRing {
            targetRadius: 12
            shown: card.activeFocus
        }

        HoverHandler {
            id: hover
            // Tracks the pointer over the children too, buttons inside the card included.
            enabled: card.tracksHover
        }

        // Below the content, so buttons inside the card take their own taps.
        MouseArea {
            objectName: "appCardMouseArea"
            anchors.fill: parent
            enabled: card.tappable
            cursorShape: Qt.PointingHandCursor
            onClicked: card.tapped()
            // The card itself is the accessible element.
            Accessible.name: card.Accessible.name
            Accessible.ignored: true
        }

        Item {
            id: body
            objectName: "appCardContent"
            anchors.fill: parent
            anchors.leftMargin: card.leftPadding
            anchors.rightMargin: card.rightPadding
            anchors.topMargin: card.topPadding
            anchors.bottomMargin: card.bottomPadding
            implicitWidth: children.length === 1 ? children[0].implicitWidth : childrenRect.width
            implicitHeight: children.length === 1 ? children[0].implicitHeight : childrenRect.height
        }
    }
}
