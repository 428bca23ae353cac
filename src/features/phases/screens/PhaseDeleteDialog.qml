import QtQuick
import Liftora.core
import Liftora.features.phases
// The question before a phase is deleted. Unlike a plain confirmation it stays open while the
// store deletes, and the phases screen closes it once the store has answered.
Item {
    id: root
    objectName: "phaseDeleteDialog"

    property var request: ({})

    width: Math.min(440, Window.width - 48)
    implicitHeight: question.implicitHeight
    height: implicitHeight

    ConfirmDialog {
        id: question
        width: parent.width
        request: root.request
        onAnswered: yes => {
            if (yes && root.request.data && root.request.data.screen)
                root.request.data.screen.deleteConfirmed(root.request.data.phaseId)
            else if (!yes)
                WindowHosts.dialogs.dismiss()
        }
    }
}
