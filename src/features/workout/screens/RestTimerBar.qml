import QtQuick
import Liftora.core
import Liftora.features.workout
// The rest between sets at the bottom of the window, on every route: the time left, a bar that
// fills as the rest passes, −15 s, +15 s and skip. Takes no room while no rest runs.
Item {
    id: bar
    objectName: "restTimerBar"

    RestTimerBarState {
        id: timer
    }

    // A narrow window keeps every control in view: closer together, the word "Rest" left to the icon.
    readonly property bool narrow: width < 480

    visible: timer.running
    implicitHeight: timer.running ? 56 : 0
    Accessible.role: Accessible.Pane
    Accessible.name: qsTr("Rest timer")

    Rectangle {
        anchors.fill: parent
        color: Theme.surface
        Rectangle {
            anchors.top: parent.top
            width: parent.width
            height: 1
            color: Theme.divider
        }
        Rectangle {
            objectName: "restProgress"
            anchors.top: parent.top
            height: 3
            width: parent.width * timer.progress
            color: Theme.primary
        }
    }

    Row {
        anchors.centerIn: parent
        spacing: bar.narrow ? 4 : 16

        Icon {
            anchors.verticalCenter: parent.verticalCenter
            symbol: "timer"
            size: 22
            color: Theme.primary
        }
        AppText {
            anchors.verticalCenter: parent.verticalCenter
            visible: !bar.narrow
            text: qsTr("Rest")
            role: "titleMedium"
        }
        AppText {
            objectName: "restRemaining"
            anchors.verticalCenter: parent.verticalCenter
            text: timer.remainingText
            role: "headlineSmall"
            font.bold: true
            color: Theme.primary
        }
        AppButton {
            objectName: "restMinus"
            anchors.verticalCenter: parent.verticalCenter
            label: qsTr("−15 s")
            variant: "ghost"
            size: "small"
            Accessible.name: qsTr("15 seconds less")
            onClicked: timer.shorten()
        }
        AppButton {
            objectName: "restPlus"
            anchors.verticalCenter: parent.verticalCenter
            label: qsTr("+15 s")
            variant: "ghost"
            size: "small"
            Accessible.name: qsTr("15 seconds more")
            onClicked: timer.lengthen()
        }
        AppButton {
            objectName: "restSkip"
            anchors.verticalCenter: parent.verticalCenter
            label: qsTr("Skip")
            icon: "skip_next"
            variant: "outline"
            size: "small"
            Accessible.name: label
            onClicked: timer.skip()
        }
    }
}
