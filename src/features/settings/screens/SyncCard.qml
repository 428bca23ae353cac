import QtQuick
import QtQuick.Layouts
import Liftora.core
import Liftora.features.settings
// The settings screen's last card: how the last synchronisation went and a button for one now.
SettingsCard {
    id: card
    objectName: "syncCard"

    property alias cardState: syncState

    icon: "sync"
    title: qsTr("Synchronization")

    SyncCardState {
        id: syncState
    }

    ColumnLayout {
        width: parent.width
        spacing: 0

        RowLayout {
            Layout.fillWidth: true
            spacing: 8
            Icon {
                objectName: "syncStatusIcon"
                Layout.preferredWidth: 20
                Layout.preferredHeight: 20
                symbol: syncState.symbol
                size: 20
                // Idle: the theme has no on-surface-variant colour, so on-surface.
                color: syncState.state === "syncing" ? Theme.primary
                     : syncState.state === "success" ? Theme.confirmed
                     : syncState.state === "error" ? Theme.error
                     : Theme.onSurface
            }
            AppText {
                objectName: "syncStatusLine"
                Layout.fillWidth: true
                text: syncState.statusLine
                role: "bodyMedium"
                elide: Text.ElideRight
            }
        }
        AppText {
            objectName: "syncErrorText"
            Layout.fillWidth: true
            Layout.topMargin: 8
            visible: syncState.errorText !== ""
            text: syncState.errorText
            role: "bodySmall"
            color: Theme.error
            wrapMode: Text.Wrap
            maximumLineCount: 3
            elide: Text.ElideRight
        }
        AppButton {
            objectName: "syncButton"
            Layout.fillWidth: true
            Layout.topMargin: 16
            variant: "primary"
            size: "medium"
            icon: "sync"
            label: syncState.buttonLabel
            actionEnabled: !syncState.syncing
            onClicked: syncState.syncNow()
        }
    }
}
