import QtQuick
import Liftora.core
import Liftora.features.plans
Item {
    objectName: "plansScreen"
    AppText {
        anchors.centerIn: parent
        text: qsTr("No plans yet")
        role: "titleMedium"
    }
}
