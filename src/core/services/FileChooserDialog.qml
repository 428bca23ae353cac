import QtQuick
import QtQuick.Dialogs
import Liftora.core
// The system's file dialog, to open a file or to choose where one is saved: the desktop's own
// where the platform offers one, otherwise the toolkit's dialog. Answers the chosen file, or an
// empty text when the user cancels; fails (the window shows a notice) when no dialog can be
// built, so the screen below keeps what it holds. The request's data says what is asked
// (FileChooser::request): mode "open" or "save", title, nameFilters, folder, selectedFile,
// acceptLabel.
Item {
    id: chooser
    objectName: "fileChooser"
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
            title: chooser.options.title || ""
            fileMode: chooser.options.mode === "save" ? FileDialog.SaveFile : FileDialog.OpenFile
            currentFolder: chooser.options.folder ? chooser.options.folder : ""
            nameFilters: chooser.options.nameFilters && chooser.options.nameFilters.length > 0
                         ? chooser.options.nameFilters : []
            onAccepted: chooser.answered(selectedFile)
            onRejected: chooser.answered("")
            Component.onCompleted: {
                if (chooser.options.selectedFile)
                    selectedFile = chooser.options.selectedFile
                if (chooser.options.acceptLabel)
                    acceptLabel = chooser.options.acceptLabel
            }
        }
    }

    function fallbackProblem() {
        try {
            Qt.createQmlObject(fallbackCheck, chooser, "fileDialogCheck").destroy()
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
            chooser.failed("no file dialog can be built: " + problem)
            return
        }
        const dialog = dialogComponent.createObject(chooser)
        if (!dialog) {
            chooser.failed(dialogComponent.errorString())
            return
        }
        dialog.open()
        pathBarFix.tries = 0
        pathBarFix.start()
    }
    Component.onCompleted: Qt.callLater(chooser.start)

    // The toolkit's own dialog draws its folder path on a plain white bar whatever the palette,
    // under the palette's button text: white on white in the dark theme. The bar takes the
    // palette's base colour instead, once the dialog's view exists (a frame or two after open).
    function pathBarIn(item) {
        if (!item)
            return null
        if (item.upButton !== undefined && item.textField !== undefined && item.background)
            return item
        for (let i = 0; i < item.children.length; ++i) {
            const found = pathBarIn(item.children[i])
            if (found)
                return found
        }
        return null
    }
    Timer {
        id: pathBarFix
        property int tries: 0
        interval: 20
        repeat: true
        onTriggered: {
            // From the window's root item: the dialog lies in its overlay, beside the content.
            let root = chooser
            while (root.parent)
                root = root.parent
            const bar = chooser.pathBarIn(root)
            if (bar) {
                bar.background.color = Qt.binding(() => bar.palette.base)
                stop()
            } else if (++tries > 50) {
                stop()
            }
        }
    }
}
