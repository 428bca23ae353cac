import QtQuick
import Liftora

Item {
    objectName: "routinesScreen"
    AppText {
        anchors.centerIn: parent
        text: qsTr("No routines yet")
        role: "titleMedium"
    }
}
