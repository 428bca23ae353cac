import QtQuick
import Liftora

// Stands in for the home screen until the navigation shell exists.
Rectangle {
    objectName: "homePlaceholder"
    color: "#F8FAFC"

    Column {
        anchors.centerIn: parent
        spacing: 8

        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: AppEnvironment.appName
            font.pixelSize: 28
            font.weight: Font.DemiBold
            color: "#1E293B"
        }
        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: "Training planner"
            font.pixelSize: 14
            color: "#64748B"
        }
    }
}
