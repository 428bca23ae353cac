pragma ComponentBehavior: Bound
import QtQuick
import Liftora

// The time picker's sheet at the bottom of the window: the label and "OK" on top, then a wheel of
// minutes and one of seconds. Turning a wheel only records its value; "OK" answers with
// minutes * 60 + seconds. The window's dialog host shows it and counts any other way of closing
// it as no answer. The wheels open on the given time, centred; the minute wheel has the keyboard
// (Left and Right, or Tab, go to the other wheel; Enter confirms).
FocusScope {
    id: sheet
    objectName: "timeWheelSheet"

    // {title, data: {minutes, seconds, okLabel}} from the dialog host.
    property var request: ({})
    signal answered(var value)

    readonly property var options: request && request.data ? request.data : ({})
    readonly property int minutes: minuteWheel.currentIndex
    readonly property int seconds: secondWheel.currentIndex

    // As wide as the window's content area, at most 640, like a sheet on a large screen.
    width: Math.min(640, parent && parent.parent ? parent.parent.width : 640)
    height: 300

    Keys.onReturnPressed: sheet.confirm()
    Keys.onEnterPressed: sheet.confirm()

    function confirm() { sheet.answered(minuteWheel.currentIndex * 60 + secondWheel.currentIndex) }

    onRequestChanged: {
        const o = sheet.request && sheet.request.data ? sheet.request.data : null
        if (o && o.minutes !== undefined)
            minuteWheel.currentIndex = o.minutes
        if (o && o.seconds !== undefined)
            secondWheel.currentIndex = o.seconds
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
            height: 48

            AppText {
                objectName: "timeWheelSheetTitle"
                anchors.left: parent.left
                anchors.leftMargin: 16
                anchors.verticalCenter: parent.verticalCenter
                role: "titleMedium"
                text: sheet.request && sheet.request.title ? sheet.request.title : ""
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
            height: parent.height - 48 - 1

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
