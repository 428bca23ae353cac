import QtQuick
import QtQuick.Dialogs

// The system's file-open dialog for one image file. Answers the picked file's path, or an empty
// text when the user cancels.
Item {
    id: picker
    objectName: "photoPicker"
    property var request
    signal answered(var value)

    FileDialog {
        id: dialog
        title: qsTr("Choose a photo")
        fileMode: FileDialog.OpenFile
        nameFilters: [qsTr("Images") + " (*.png *.jpg *.jpeg *.gif *.webp *.bmp *.heic *.heif *.tif *.tiff)"]
        onAccepted: picker.answered(selectedFile)
        onRejected: picker.answered("")
    }
    Component.onCompleted: dialog.open()
}
