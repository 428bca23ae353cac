import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Liftora.core
import Liftora.features.settings
// The import of a history CSV: the preview (the format, the units a file leaves open, counts,
// new exercises, what is not kept, lines that cannot be read) with Cancel / Import, then the
// progress with Cancel. Enter imports, Escape cancels; the state
// (request.data.state) does the work and closes the dialog.
FocusScope {
    id: dialog
    objectName: "historyImportDialog"

    property var request: ({})
    readonly property var dialogState: request && request.data ? request.data.state : null
    readonly property bool importing: dialogState ? dialogState.importing : false

    width: Math.min(520, Window.width - 48)
    implicitHeight: card.implicitHeight
    height: implicitHeight
    focus: true

    Keys.onReturnPressed: if (dialogState && dialogState.canImport) dialogState.startImport()
    Keys.onEnterPressed: if (dialogState && dialogState.canImport) dialogState.startImport()
    // Escape during the import stops it rather than hiding it.
    Keys.onEscapePressed: event => { if (dialogState) dialogState.cancel(); event.accepted = true }

    AppCard {
        id: card
        width: parent.width
        enableHover: false
        padding: 24

        ColumnLayout {
            width: parent.width
            spacing: 0

            AppText {
                objectName: "historyImportTitle"
                Layout.fillWidth: true
                text: dialog.importing ? qsTr("Importing history…") : qsTr("Import history")
                role: "headlineSmall"
                wrapMode: Text.Wrap
            }
            AppText {
                Layout.fillWidth: true
                Layout.topMargin: 4
                text: dialog.dialogState ? dialog.dialogState.fileName : ""
                role: "bodySmall"
                color: Theme.textMuted
                elide: Text.ElideMiddle
            }
            AppText {
                objectName: "historyImportFormat"
                Layout.fillWidth: true
                Layout.topMargin: 4
                text: dialog.dialogState ? [dialog.dialogState.formatText, dialog.dialogState.dateRange]
                                           .filter(t => t !== "").join(" · ") : ""
                role: "bodyMedium"
                wrapMode: Text.Wrap
            }

            // ---- the preview ----
            ColumnLayout {
                Layout.fillWidth: true
                Layout.topMargin: 16
                visible: !dialog.importing
                spacing: 4

                // Strong's current export names no unit: the user says which.
                AppText {
                    Layout.fillWidth: true
                    visible: dialog.dialogState ? dialog.dialogState.asksWeightUnit : false
                    text: qsTr("Weights in this file are in:")
                    role: "titleSmall"
                    wrapMode: Text.Wrap
                }
                SegmentedSelector {
                    objectName: "historyImportWeightUnit"
                    name: qsTr("Weights in this file are in:")
                    // Its segments' natural width would widen the whole dialog past its card.
                    implicitWidth: 0
                    Layout.fillWidth: true
                    Layout.bottomMargin: 8
                    visible: dialog.dialogState ? dialog.dialogState.asksWeightUnit : false
                    labels: ["kg", "lbs"]
                    currentIndex: dialog.dialogState && dialog.dialogState.weightUnit === "lbs" ? 1 : 0
                    onChosen: index => { if (dialog.dialogState) dialog.dialogState.weightUnit = ["kg", "lbs"][index] }
                }
                AppText {
                    Layout.fillWidth: true
                    visible: dialog.dialogState ? dialog.dialogState.asksDistanceUnit : false
                    text: qsTr("Distances:")
                    role: "titleSmall"
                    wrapMode: Text.Wrap
                }
                SegmentedSelector {
                    objectName: "historyImportDistanceUnit"
                    name: qsTr("Distances:")
                    // Its segments' natural width would widen the whole dialog past its card.
                    implicitWidth: 0
                    Layout.fillWidth: true
                    Layout.bottomMargin: 12
                    visible: dialog.dialogState ? dialog.dialogState.asksDistanceUnit : false
                    labels: ["km", "mi", "m"]
                    currentIndex: dialog.dialogState ? Math.max(0, ["km", "mi", "m"].indexOf(dialog.dialogState.distanceUnit)) : 0
                    onChosen: index => { if (dialog.dialogState) dialog.dialogState.distanceUnit = ["km", "mi", "m"][index] }
                }

                Repeater {
                    model: dialog.dialogState ? dialog.dialogState.counts : []
                    delegate: RowLayout {
                        required property var modelData
                        Layout.fillWidth: true
                        AppText {
                            Layout.fillWidth: true
                            text: modelData.label
                            role: "bodyMedium"
                            wrapMode: Text.Wrap
                        }
                        AppText {
                            text: modelData.value
                            role: "titleSmall"
                        }
                    }
                }

                AppText {
                    Layout.fillWidth: true
                    Layout.topMargin: 12
                    visible: dialog.dialogState && dialog.dialogState.newExerciseCount > 0
                    text: qsTr("New exercises that will be created: %1")
                          .arg(dialog.dialogState ? dialog.dialogState.newExerciseCount : 0)
                    role: "titleSmall"
                    wrapMode: Text.Wrap
                }
                AppText {
                    objectName: "historyImportNewExercises"
                    Layout.fillWidth: true
                    visible: text !== ""
                    text: dialog.dialogState ? dialog.dialogState.newExercises.join(", ") : ""
                    role: "bodyMedium"
                    color: Theme.textMuted
                    wrapMode: Text.Wrap
                }

                AppText {
                    Layout.fillWidth: true
                    Layout.topMargin: 12
                    visible: notKeptList.count > 0
                    text: qsTr("Not kept from this file:")
                    role: "titleSmall"
                    wrapMode: Text.Wrap
                }
                Repeater {
                    id: notKeptList
                    objectName: "historyImportNotKept"
                    model: dialog.dialogState ? dialog.dialogState.notKept : []
                    delegate: AppText {
                        required property string modelData
                        Layout.fillWidth: true
                        text: modelData
                        role: "bodyMedium"
                        color: Theme.textMuted
                        wrapMode: Text.Wrap
                    }
                }

                AppText {
                    Layout.fillWidth: true
                    Layout.topMargin: 12
                    visible: dialog.dialogState && dialog.dialogState.problemCount > 0
                    text: qsTr("Lines that cannot be read: %1")
                          .arg(dialog.dialogState ? dialog.dialogState.problemCount : 0)
                    role: "titleSmall"
                    color: Theme.error
                    wrapMode: Text.Wrap
                }
                Flickable {
                    objectName: "historyImportProblems"
                    Layout.fillWidth: true
                    Layout.preferredHeight: Math.min(problemColumn.implicitHeight, 160)
                    visible: dialog.dialogState && dialog.dialogState.problemCount > 0
                    contentHeight: problemColumn.implicitHeight
                    clip: true
                    boundsBehavior: Flickable.StopAtBounds
                    ScrollBar.vertical: PageScrollBar {}
                    Column {
                        id: problemColumn
                        width: parent.width
                        Repeater {
                            model: dialog.dialogState ? dialog.dialogState.problems : []
                            delegate: AppText {
                                required property string modelData
                                width: problemColumn.width
                                text: modelData
                                role: "bodySmall"
                                wrapMode: Text.Wrap
                            }
                        }
                    }
                }
                AppText {
                    objectName: "historyImportHint"
                    Layout.fillWidth: true
                    Layout.topMargin: 8
                    visible: text !== ""
                    text: dialog.dialogState ? dialog.dialogState.hint : ""
                    role: "bodyMedium"
                    wrapMode: Text.Wrap
                }
            }

            // ---- the progress ----
            ColumnLayout {
                Layout.fillWidth: true
                Layout.topMargin: 20
                visible: dialog.importing
                spacing: 8

                Rectangle {
                    objectName: "historyImportProgress"
                    Layout.fillWidth: true
                    implicitHeight: 8
                    radius: 4
                    color: Theme.divider
                    Accessible.role: Accessible.ProgressBar
                    Accessible.name: qsTr("Import progress")
                    Rectangle {
                        width: parent.width * Math.max(0, Math.min(1, dialog.dialogState ? dialog.dialogState.progress : 0))
                        height: parent.height
                        radius: 4
                        color: Theme.primary
                    }
                }
                AppText {
                    objectName: "historyImportProgressText"
                    Layout.fillWidth: true
                    text: dialog.dialogState ? dialog.dialogState.progressText : ""
                    role: "bodyMedium"
                    color: Theme.textMuted
                }
            }

            RowLayout {
                Layout.alignment: Qt.AlignRight
                Layout.topMargin: 24
                spacing: 8
                AppButton {
                    objectName: "historyImportCancel"
                    label: qsTr("Cancel")
                    variant: "ghost"
                    size: "medium"
                    Accessible.name: label
                    onClicked: if (dialog.dialogState) dialog.dialogState.cancel()
                }
                AppButton {
                    objectName: "historyImportConfirm"
                    visible: !dialog.importing
                    label: dialog.dialogState ? dialog.dialogState.confirmLabel : qsTr("Import")
                    variant: "primary"
                    size: "medium"
                    actionEnabled: dialog.dialogState ? dialog.dialogState.canImport : false
                    Accessible.name: label
                    onClicked: if (dialog.dialogState) dialog.dialogState.startImport()
                }
            }
        }
    }
}
