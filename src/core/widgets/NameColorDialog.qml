import QtQuick
import QtQuick.Layouts
import Liftora.core
// The add-or-edit dialog of a phase or a tag: a name field that takes the focus at once, the
// colour picker, and Cancel / Save. Its state (request.data.state) decides whether saving
// closes it.
FocusScope {
    id: dialog
    objectName: "nameColorDialog"

    property var request: ({})
    readonly property var dialogState: request && request.data ? request.data.state : null

    width: Math.min(440, Window.width - 48)
    implicitHeight: card.implicitHeight
    height: implicitHeight

    AppCard {
        id: card
        width: parent.width
        enableHover: false
        padding: 24

        ColumnLayout {
            width: parent.width
            spacing: 0

            AppText {
                objectName: "dialogTitle"
                Layout.fillWidth: true
                text: dialog.dialogState ? dialog.dialogState.title : ""
                role: "headlineSmall"
                wrapMode: Text.Wrap
            }
            LabeledTextField {
                id: nameField
                objectName: "nameField"
                Layout.fillWidth: true
                Layout.topMargin: 16
                focus: true
                label: qsTr("Name")
                text: dialog.dialogState ? dialog.dialogState.name : ""
                onEdited: value => { if (dialog.dialogState) dialog.dialogState.name = value }
                onAccepted: if (dialog.dialogState) dialog.dialogState.save()
            }
            AppText {
                Layout.fillWidth: true
                Layout.topMargin: 16
                text: qsTr("Color")
                role: "titleSmall"
            }
            ColorPicker {
                objectName: "dialogColorPicker"
                Layout.fillWidth: true
                Layout.topMargin: 8
                selected: dialog.dialogState ? dialog.dialogState.colorIndex : -1
                Accessible.name: qsTr("Color")
                onColorChosen: index => { if (dialog.dialogState) dialog.dialogState.colorIndex = index }
            }
            RowLayout {
                Layout.alignment: Qt.AlignRight
                Layout.topMargin: 24
                spacing: 8
                AppButton {
                    objectName: "dialogCancel"
                    label: qsTr("Cancel")
                    variant: "ghost"
                    size: "medium"
                    onClicked: WindowHosts.dialogs.dismiss()
                }
                AppButton {
                    objectName: "dialogSave"
                    label: qsTr("Save")
                    variant: "primary"
                    size: "medium"
                    onClicked: if (dialog.dialogState) dialog.dialogState.save()
                }
            }
        }
    }
}
