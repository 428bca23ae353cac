import QtQuick
import Liftora

// No workout runs yet: a prompt and a start button that does nothing so far.
Item {
    objectName: "workoutScreen"

    Column {
        anchors.centerIn: parent
        spacing: 16

        Icon {
            anchors.horizontalCenter: parent.horizontalCenter
            symbol: "play_circle_outline"
            size: 80
            color: Theme.textMuted
        }
        AppText {
            anchors.horizontalCenter: parent.horizontalCenter
            text: qsTr("No workout active")
            role: "titleMedium"
        }
        AppButton {
            objectName: "startWorkoutButton"
            anchors.horizontalCenter: parent.horizontalCenter
            label: qsTr("Start Workout")
            icon: "play_arrow"
            variant: "primary"
            size: "medium"
            Accessible.name: label
        }
    }
}
