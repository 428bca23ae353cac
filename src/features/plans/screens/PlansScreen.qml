import QtQuick
import Liftora

Item {
    objectName: "plansScreen"
    AppText {
        anchors.centerIn: parent
        text: qsTr("No plans yet")
        role: "titleMedium"
    }
}
