import QtQuick
import QtQuick.Controls.Basic
import Liftora.core
// The window's home: splash while the stored session is restored, then the sign-in screen or
// the shell.
Item {
    id: gate
    objectName: "authGate"

    AuthGateState {
        id: gateState
    }

    // The sign-in screen and the shell come from the route table by id, not as types: the gate
    // depends on neither, and only the one shown is loaded, so a signed-in start does not load
    // the sign-in screen's files and a signed-out one not the shell's.
    Loader {
        anchors.fill: parent
        source: gateState.viewUrl
    }
    Loader {
        anchors.fill: parent
        active: gateState.view === "splash"
        sourceComponent: splash
    }

    Component {
        id: splash
        Item {
            objectName: "splash"
            Column {
                anchors.centerIn: parent
                spacing: 24
                Icon {
                    anchors.horizontalCenter: parent.horizontalCenter
                    symbol: "fitness_center"
                    size: 64
                    color: Theme.primary
                }
                BusyIndicator {
                    anchors.horizontalCenter: parent.horizontalCenter
                    running: true
                }
            }
        }
    }
}
