pragma ComponentBehavior: Bound
import QtQuick
import Liftora.core
// The time picker's sheet at the bottom of the window: the label and "OK" on top, then a wheel of
// minutes and one of seconds. Turning a wheel only records its value; "OK" answers with
// minutes * 60 + seconds. The window's dialog host shows it and counts any other way of closing
// it as no answer. The wheels open on the given time, centred; the minute wheel has the keyboard
// (Left and Right, or Tab, go to the other wheel; Enter confirms). Typed digits fill the time
// from the right (TimeDigits: 4 5 is 0:45), Backspace takes the last one back. In a short window
// the sheet shrinks to fit, the wheels showing fewer items.
FocusScope {
    id: sheet
    objectName: "timeWheelSheet"

    // {title, data: {minutes, seconds, okLabel}} from the dialog host.
    property var request: ({})
    signal answered(var value)

    readonly property var options: request && request.data ? request.data : ({})
    readonly property int minutes: minuteWheel.currentIndex
    readonly property int seconds: secondWheel.currentIndex

    // As wide as the window's content area, at most 640, like a sheet on a large screen; as
    // high as 300 where there is room, leaving a strip of the screen above it.
    readonly property Item area: parent && parent.parent ? parent.parent : null
    width: Math.min(640, area ? area.width : 640)
    height: Math.max(160, Math.min(300, area ? area.height - 48 : 300))

    Keys.onReturnPressed: sheet.confirm()
    Keys.onEnterPressed: sheet.confirm()
    Keys.onPressed: event => {
        if (digits.key(event.key, event.text))
            event.accepted = true
    }

    function confirm() { sheet.answered(minuteWheel.currentIndex * 60 + secondWheel.currentIndex) }

    onRequestChanged: {
        const o = sheet.request && sheet.request.data ? sheet.request.data : null
        if (o && o.minutes !== undefined)
            minuteWheel.currentIndex = o.minutes
        if (o && o.seconds !== undefined)
            secondWheel.currentIndex = o.seconds
        digits.clear()
    }

    // The typed time turns the wheels; turning a wheel by other means starts the typing afresh.
    property bool typing: false
    TimeDigits {
        id: digits
        onChanged: {
            if (digits.digits === "")
                return
            sheet.typing = true
            minuteWheel.currentIndex = digits.minutes
            secondWheel.currentIndex = digits.seconds
            sheet.typing = false
        }
    }
    Connections {
        target: minuteWheel
        function onCurrentIndexChanged() { if (!sheet.typing) digits.clear() }
    }
    Connections {
        target: secondWheel
        function onCurrentIndexChanged() { if (!sheet.typing) digits.clear() }
    }

    // Taps on the sheet stay on it.
    MouseArea {
        anchors.fill: parent
        onWheel: wheel => wheel.accepted = true
    }

    // Rounded on top only.
    Rectangle {
        anchors.fill: parent
        radius: 16
        color: Theme.surface
    }
    Rectangle {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        height: 16
        color: Theme.surface
    }

    Column {
        anchors.fill: parent
        anchors.topMargin: 8

        Item {
            width: parent.width
            height: 56

            Column {
                anchors.left: parent.left
                anchors.leftMargin: 16
                anchors.right: okButton.left
                anchors.rightMargin: 8
                anchors.verticalCenter: parent.verticalCenter
                AppText {
                    objectName: "timeWheelSheetTitle"
                    width: parent.width
                    role: "titleMedium"
                    elide: Text.ElideRight
                    text: sheet.request && sheet.request.title ? sheet.request.title : ""
                }
                AppText {
                    objectName: "timeWheelSheetHint"
                    width: parent.width
                    role: "bodySmall"
                    color: Theme.textMuted
                    elide: Text.ElideRight
                    text: qsTr("Or type it: 4 5 gives 45 s")
                }
            }

            Rectangle {
                id: okButton
                objectName: "timeWheelOk"
                anchors.right: parent.right
                anchors.rightMargin: 16
                anchors.verticalCenter: parent.verticalCenter
                width: okText.implicitWidth + 32
                height: 40
                radius: 20
                color: okArea.containsMouse ? Qt.rgba(Theme.textButton.r, Theme.textButton.g, Theme.textButton.b, 0.08)
                                            : "transparent"
                Accessible.role: Accessible.Button
                Accessible.name: okText.text
                Accessible.onPressAction: sheet.confirm()
                Accessible.focusable: true
                Accessible.focused: activeFocus
                // Reached with Tab and pressed with Enter or Space, as a tap does.
                activeFocusOnTab: visible && enabled
                Keys.onPressed: event => {
                    if (Keyboard.activates(event.key, event.modifiers)) {
                        event.accepted = true
                        sheet.confirm()
                    }
                }
                FocusRing {
                    targetRadius: 20
                }

                Text {
                    id: okText
                    anchors.centerIn: parent
                    text: sheet.options.okLabel || "OK"
                    font.pixelSize: 14
                    font.weight: Font.DemiBold
                    font.letterSpacing: 0.5
                    color: Theme.textButton
                }
                MouseArea {
                    id: okArea
                    anchors.fill: parent
                    hoverEnabled: true
                    cursorShape: Qt.PointingHandCursor
                    onClicked: sheet.confirm()
                }
            }
        }

        Rectangle {
            width: parent.width
            height: 1
            color: Theme.divider
        }

        Row {
            id: wheels
            width: parent.width
            height: parent.height - 56 - 1

            TimeWheel {
                id: minuteWheel
                width: (wheels.width - colon.width) / 2
                height: wheels.height
                caption: "min"
                wheelName: "minuteWheel"
                initialFocus: true
                nextWheel: secondWheel
            }

            Text {
                id: colon
                width: 24
                height: wheels.height
                topPadding: 8 + 17 + 4
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
                text: ":"
                font.pixelSize: 28
                font.bold: true
                color: Theme.textMain
            }

            TimeWheel {
                id: secondWheel
                width: (wheels.width - colon.width) / 2
                height: wheels.height
                caption: "sec"
                wheelName: "secondWheel"
                padded: true
                previousWheel: minuteWheel
            }
        }
    }
}
