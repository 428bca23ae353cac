import QtQuick
import QtQuick.Layouts
import Liftora.core
import Liftora.features.settings
// The settings screen's "Data" card: a backup of everything in one file and its restore, and
// the training history as CSV. While work runs, a line says what and how far, and the buttons
// wait for it.
SettingsCard {
    id: card
    objectName: "dataCard"

    property alias cardState: dataState

    icon: "storage"
    title: qsTr("Data")

    DataCardState {
        id: dataState
    }

    ColumnLayout {
        width: parent.width
        spacing: 0

        AppText {
            objectName: "dataCardHint"
            Layout.fillWidth: true
            text: qsTr("A backup holds your exercises, phases, tags, workouts and routines in one file. Photos are not included.")
            role: "bodySmall"
            color: Theme.textMuted
            wrapMode: Text.Wrap
        }

        // Every button prefers the same width, so both columns are equal whatever their labels.
        GridLayout {
            Layout.fillWidth: true
            Layout.topMargin: 16
            columns: card.width >= 520 ? 2 : 1
            columnSpacing: 8
            rowSpacing: 8

            AppButton {
                objectName: "exportBackupButton"
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                variant: "outline"
                size: "medium"
                icon: "backup"
                label: qsTr("Export backup")
                actionEnabled: !dataState.busy
                onClicked: dataState.exportBackup()
            }
            AppButton {
                objectName: "restoreBackupButton"
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                variant: "outline"
                size: "medium"
                icon: "restore"
                label: qsTr("Restore backup")
                actionEnabled: !dataState.busy
                onClicked: dataState.restoreBackup()
            }
            AppButton {
                objectName: "exportHistoryCsvButton"
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                variant: "outline"
                size: "medium"
                icon: "file_download"
                label: qsTr("Export history (CSV)")
                actionEnabled: dataState.historyCsvAvailable && !dataState.busy
                onClicked: dataState.exportHistoryCsv()
            }
            AppButton {
                objectName: "importHistoryCsvButton"
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                variant: "outline"
                size: "medium"
                icon: "file_upload"
                label: qsTr("Import history (CSV)")
                actionEnabled: dataState.historyCsvAvailable && !dataState.busy
                onClicked: dataState.importHistoryCsv()
            }
        }

        // What runs and how far it is: a bar when the share is known, a ring otherwise.
        ColumnLayout {
            objectName: "dataCardProgress"
            Layout.fillWidth: true
            Layout.topMargin: 16
            visible: dataState.busy
            spacing: 8

            RowLayout {
                Layout.fillWidth: true
                spacing: 8
                ProgressRing {
                    visible: dataState.progress < 0
                    size: 16
                    color: Theme.primary
                    Layout.preferredWidth: 16
                    Layout.preferredHeight: 16
                    RotationAnimator on rotation {
                        running: dataState.busy && dataState.progress < 0
                        from: 0; to: 360; duration: 900; loops: Animation.Infinite
                    }
                }
                AppText {
                    objectName: "dataCardBusyText"
                    Layout.fillWidth: true
                    text: dataState.busyText
                    role: "bodyMedium"
                    elide: Text.ElideRight
                }
                TextActionButton {
                    objectName: "dataCardCancelButton"
                    visible: dataState.cancellable
                    label: qsTr("Cancel")
                    onClicked: dataState.cancel()
                }
            }
            Rectangle {
                objectName: "dataCardProgressBar"
                Layout.fillWidth: true
                Layout.preferredHeight: 4
                visible: dataState.progress >= 0
                radius: 2
                color: Theme.divider
                Accessible.role: Accessible.ProgressBar
                Accessible.name: dataState.busyText
                Rectangle {
                    width: parent.width * Math.max(0, Math.min(1, dataState.progress))
                    height: parent.height
                    radius: 2
                    color: Theme.primary
                }
            }
        }
    }
}
