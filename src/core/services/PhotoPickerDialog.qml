import QtQuick
import QtQuick.Dialogs
import Liftora

// The file-open dialog for one image file: the desktop's own where the platform offers one,
// otherwise the toolkit's dialog, opened in the pictures folder. Answers the picked file's path,
// or an empty text when the user cancels; fails (the window shows a notice) when no dialog can be
// built, so the screen below keeps its unsaved edits.
Item {
    id: picker
    objectName: "photoPicker"
    property var request
    signal answered(var value)
    signal failed(string reason)

    readonly property var options: request && request.data ? request.data : ({})
    // The modules the toolkit's own dialog imports, checked before it is opened: QtQuick.Dialogs
    // 6.4 crashes instead of failing when that view cannot be built. The request may name another
    // source (tests name a missing module).
    readonly property string fallbackCheck: options.fallbackCheck
        || "import QtQml\nimport QtQuick.Dialogs.quickimpl\nimport Qt.labs.folderlistmodel\nQtObject { }\n"

    Component {
        id: dialogComponent
        FileDialog {
            title: qsTr("Choose a photo")
            fileMode: FileDialog.OpenFile
            currentFolder: picker.options.folder ? picker.options.folder : ""
            nameFilters: [qsTr("Images") + " (*.png *.jpg *.jpeg *.gif *.webp *.bmp *.heic *.heif *.tif *.tiff)"]
            onAccepted: picker.answered(selectedFile)
            onRejected: picker.answered("")
        }
    }

    function fallbackProblem() {
        try {
            Qt.createQmlObject(fallbackCheck, picker, "fileDialogCheck").destroy()
            return ""
        } catch (error) {
            const details = error.qmlErrors ? error.qmlErrors.map(e => e.message).join("; ") : String(error)
            return details || String(error)
        }
    }

    // Started once the window has handed over the request and listens to the answer.
    function start() {
        const problem = fallbackProblem()
        if (problem !== "") {
            picker.failed("no file dialog can be built: " + problem)
            return
        }
        const dialog = dialogComponent.createObject(picker)
        if (!dialog) {
            picker.failed(dialogComponent.errorString())
            return
        }
        dialog.open()
    }
    Component.onCompleted: Qt.callLater(picker.start)
}
