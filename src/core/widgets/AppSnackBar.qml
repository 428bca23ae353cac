import QtQuick
import Liftora.core
// The view of one floating notice. It keeps no timer: whoever shows it decides when it goes
// away. A sideways swipe further than a quarter of its width or 120 pixels, whichever is less,
// slides it out and then emits dismissed(); a shorter one springs back.
Item {
    id: bar
    objectName: "appSnackBar"

    // "success" or "warning".
    property string kind: "success"
    property string message

    readonly property bool warning: kind === "warning"
    readonly property color accent: warning ? Theme.warning : Theme.positive
    readonly property string symbol: warning ? "warning_amber" : "check_circle_outline"

    signal dismissed()

    // Back in place, for a view that is shown again after a swipe.
    function reset() {
        settle.stop()
        slideOut.stop()
        slider.x = 0
    }

    onMessageChanged: reset()
    onKindChanged: reset()

    // Qt puts a line's extra height (line height 1.5) below the glyphs; the message repeats it
    // above the first line so that the text sits centred, and the box's inner spacing of 14
    // above and below gives back the half of it each side gained.
    readonly property real leading: (messageText.lineHeight - 1) * metrics.height
    readonly property real verticalPadding: 14 - leading / 2

    implicitWidth: 16 + 16 + 20 + 8 + messageText.implicitWidth + 16 + 16
    implicitHeight: 8 + Math.max(20, messageText.implicitHeight) + 2 * verticalPadding + 8

    FontMetrics {
        id: metrics
        font: messageText.font
    }

    Accessible.role: Accessible.AlertMessage
    Accessible.name: message

    Item {
        id: slider
        objectName: "appSnackBarSlider"
        width: bar.width
        height: bar.height
        opacity: 1 - Math.min(1, Math.abs(x) / Math.max(1, bar.width))

        Rectangle {
            id: box
            objectName: "appSnackBarBox"
            anchors.fill: parent
            anchors.leftMargin: 16
            anchors.rightMargin: 16
            anchors.topMargin: 8
            anchors.bottomMargin: 8
            radius: 12
            color: Theme.raisedFill
            border.width: 1
            border.color: Qt.rgba(bar.accent.r, bar.accent.g, bar.accent.b, 0.4)

            Icon {
                id: symbolItem
                objectName: "appSnackBarSymbol"
                anchors.left: parent.left
                anchors.leftMargin: 16
                anchors.verticalCenter: parent.verticalCenter
                width: 20
                height: 20
                symbol: bar.symbol
                size: 20
                color: bar.accent
            }

            AppText {
                id: messageText
                objectName: "appSnackBarMessage"
                anchors.left: symbolItem.right
                anchors.leftMargin: 8
                anchors.right: parent.right
                anchors.rightMargin: 16
                anchors.verticalCenter: parent.verticalCenter
                role: "bodyMedium"
                color: Theme.textMain
                text: bar.message
                wrapMode: Text.Wrap
                topPadding: bar.leading
            }
        }

        DragHandler {
            id: drag
            target: slider
            yAxis.enabled: false
            onActiveChanged: {
                if (active)
                    return
                if (Math.abs(slider.x) > Math.min(bar.width / 4, 120)) {
                    slideOut.to = slider.x < 0 ? -bar.width : bar.width
                    slideOut.start()
                } else {
                    settle.start()
                }
            }
        }
    }

    NumberAnimation {
        id: settle
        target: slider
        property: "x"
        to: 0
        duration: 150
        easing.type: Easing.OutCubic
    }

    NumberAnimation {
        id: slideOut
        target: slider
        property: "x"
        duration: 150
        easing.type: Easing.OutCubic
        onFinished: bar.dismissed()
    }
}
