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

    // The sign-in screen and the shell are named by address, not as types: only the one shown
    // is loaded, so a signed-in start does not load the sign-in screen's files and a signed-out
    // one not the shell's.
    Loader {
        anchors.fill: parent
        source: gateState.view === "shell" ? "qrc:/qt/qml/Liftora/app/shell/AppShell.qml"
              : gateState.view === "login" ? "qrc:/qt/qml/Liftora/features/auth/screens/LoginScreen.qml"
              : ""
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
