import QtQuick
import Liftora

// Dialogs and notices drawn inside the content area, so a capture shows them as the user does.
Item {
    id: overlays
    objectName: "windowOverlays"
    readonly property var dialogs: WindowHosts.dialogs
    readonly property var notices: WindowHosts.notices
    readonly property bool dialogOpen: dialogs ? dialogs.open : false

    // Modal scrim: a tap outside the dialog dismisses it, which counts as no.
    Rectangle {
        objectName: "dialogScrim"
        anchors.fill: parent
        visible: overlays.dialogOpen
        color: Qt.rgba(0, 0, 0, Theme.dark ? 0.6 : 0.4)
        MouseArea {
            anchors.fill: parent
            hoverEnabled: true
            onClicked: overlays.dialogs.dismiss()
            onWheel: wheel => wheel.accepted = true
        }
    }

    Loader {
        id: dialogLoader
        objectName: "dialogLoader"
        readonly property var request: overlays.dialogOpen ? overlays.dialogs.current : null
        active: request !== null
        focus: active
        anchors.horizontalCenter: parent.horizontalCenter
        y: request && request.sheet ? parent.height - height : (parent.height - height) / 2
        source: !request ? "" : request.kind === "confirm"
                                ? "qrc:/qt/qml/Liftora/app/ConfirmDialog.qml"
                                : (request.data && request.data.view ? request.data.view : "")
        onLoaded: {
            item.request = Qt.binding(() => dialogLoader.request)
            item.forceActiveFocus()
        }
        Connections {
            target: dialogLoader.item
            ignoreUnknownSignals: true
            function onAnswered(value) { overlays.dialogs.answer(value) }
        }
        Keys.onEscapePressed: overlays.dialogs.dismiss()

        // A press on the dialog's own background must not reach the scrim below and dismiss it.
        // Only while a dialog is shown: the unloaded loader keeps its last size, and would
        // swallow clicks on whatever lies where the dialog was.
        MouseArea {
            anchors.fill: parent
            z: -1
            enabled: dialogLoader.active
            onWheel: wheel => wheel.accepted = true
        }
    }

    AppSnackBar {
        id: snackBar
        objectName: "notice"
        visible: overlays.notices ? overlays.notices.visible : false
        kind: overlays.notices ? overlays.notices.kind : "success"
        message: overlays.notices ? overlays.notices.message : ""
        anchors.bottom: parent.bottom
        anchors.horizontalCenter: parent.horizontalCenter
        width: Math.min(560, parent.width)
        onDismissed: overlays.notices.dismiss()
    }
}
