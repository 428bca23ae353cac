import QtQuick
import QtQuick.Controls.Basic
import Liftora

// The window's home: splash while the stored session is restored, then the sign-in screen or
// the shell.
Item {
    id: gate
    objectName: "authGate"

    AuthGateState {
        id: gateState
    }

    Loader {
        anchors.fill: parent
        sourceComponent: gateState.view === "shell" ? shell : gateState.view === "login" ? login : splash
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
    Component {
        id: login
        LoginScreen { }
    }
    Component {
        id: shell
        AppShell { }
    }
}
