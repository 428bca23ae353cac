import QtQuick
import QtQuick.Layouts
import Liftora.core
// A yes/no question: title, message, the cancel button first, then the confirm button. A
// question may offer a way out besides yes and no (data.alternativeLabel, e.g. "Export backup
// first"): its button answers "alternative" (DialogHost::ask). A dialog that waits for work to end
// (data.busy) shows a progress ring and only its cancel button.
AppCard {
    id: dialog
    objectName: "confirmDialog"
    property var request: ({})
    readonly property var blocks: request.data && request.data.blocks ? request.data.blocks : []
    readonly property bool busy: request.data && request.data.busy ? true : false
    readonly property string alternativeLabel: request.data && request.data.alternativeLabel
                                               ? request.data.alternativeLabel : ""
    signal answered(var value)

    // From the window, not the parent: the loader that shows a dialog takes its size from it.
    width: Math.min(440, Window.width - 48)
    enableHover: false
    padding: 24

    ColumnLayout {
        width: parent.width
        spacing: 16

        AppText {
            objectName: "confirmDialogTitle"
            Layout.fillWidth: true
            text: dialog.request.title || ""
            role: "headlineSmall"
            wrapMode: Text.Wrap
        }
        RowLayout {
            Layout.fillWidth: true
            visible: (dialog.request.message || "").length > 0 && dialog.blocks.length === 0
            spacing: 16
            ProgressRing {
                objectName: "confirmDialogProgress"
                visible: dialog.busy
                size: 28
                stroke: 3
                color: Theme.primary
            }
            AppText {
                id: confirmMessage
                objectName: "confirmDialogMessage"
                Layout.fillWidth: true
                text: dialog.request.message || ""
                role: "bodyMedium"
                wrapMode: Text.Wrap
            }
        }
        // A message with emphasis and set gaps comes as blocks (data.blocks: text, bold, gap
        // above); the message then holds the same text in one piece.
        Column {
            objectName: "confirmDialogBlocks"
            Layout.fillWidth: true
            visible: dialog.blocks.length > 0
            Repeater {
                model: dialog.blocks
                delegate: Item {
                    required property var modelData
                    width: parent.width
                    height: blockText.implicitHeight + modelData.gap
                    AppText {
                        id: blockText
                        y: modelData.gap
                        width: parent.width
                        text: modelData.text
                        font.weight: modelData.bold ? Font.Bold : Font.Normal
                        role: "bodyMedium"
                        wrapMode: Text.Wrap
                    }
                }
            }
        }
        AppButton {
            objectName: "confirmDialogAlternative"
            Layout.alignment: Qt.AlignRight
            visible: dialog.alternativeLabel !== ""
            label: dialog.alternativeLabel
            variant: "outline"
            size: "medium"
            icon: dialog.request.data && dialog.request.data.alternativeIcon ? dialog.request.data.alternativeIcon : ""
            Accessible.name: label
            onClicked: dialog.answered("alternative")
        }
        RowLayout {
            Layout.alignment: Qt.AlignRight
            spacing: 8
            AppButton {
                objectName: "confirmDialogCancel"
                // A notice with one button has no cancel label.
                visible: label !== ""
                label: dialog.request.cancelLabel || ""
                variant: "ghost"
                size: "medium"
                Accessible.name: label
                onClicked: dialog.answered(false)
            }
            AppButton {
                objectName: "confirmDialogConfirm"
                visible: !dialog.busy
                label: dialog.request.confirmLabel || ""
                variant: dialog.request.destructive ? "danger" : "primary"
                size: "medium"
                Accessible.name: label
                onClicked: dialog.answered(true)
            }
        }
    }
}
