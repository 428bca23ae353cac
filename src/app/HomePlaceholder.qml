import QtQuick
import Liftora

// Stands in for the home screen until the navigation shell exists.
Item {
    objectName: "homePlaceholder"

    Column {
        anchors.centerIn: parent
        spacing: 12

        Icon {
            anchors.horizontalCenter: parent.horizontalCenter
            symbol: "fitness_center"
            size: 48
            color: Theme.primary
        }
        AppText {
            anchors.horizontalCenter: parent.horizontalCenter
            objectName: "homeTitle"
            role: "displaySmall"
            text: AppEnvironment.appName
        }
    }
}
