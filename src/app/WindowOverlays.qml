import QtQuick
import Liftora

// Dialogs and notices drawn inside the content area, so a capture shows them as the user does.
Item {
    id: overlays
    objectName: "windowOverlays"
    readonly property var dialogs: WindowHosts.dialogs
    readonly property var notices: WindowHosts.notices
    readonly property bool dialogOpen: dialogs ? dialogs.open : false
    // Where the keyboard goes when no earlier owner can take it back (the page stack).
    property Item fallbackFocus: null
    // The item that had the keyboard before the first dialog opened; it gets it back once the
    // last one has closed. A destroyed item reads as null.
    property Item focusBeforeDialog: null

    onDialogOpenChanged: {
        if (dialogOpen) {
            const window = overlays.Window.window
            focusBeforeDialog = window ? window.activeFocusItem : null
        } else {
            // Later: the closing dialog's view gives up the focus while it is unloaded.
            Qt.callLater(overlays.restoreFocus)
        }
    }

    function restoreFocus() {
        if (dialogOpen)
            return
        const previous = focusBeforeDialog
        focusBeforeDialog = null
        if (previous && previous.visible && previous.enabled)
            previous.forceActiveFocus()
        else if (fallbackFocus)
            fallbackFocus.forceActiveFocus()
        // What had it has gone or is hidden, and the fallback handed it to nothing shown: the
        // page's first control takes it, so Tab goes on from something the user sees.
        if (Keyboard.keyboardLost(overlays) || overlays.Window.activeFocusItem === fallbackFocus)
            Keyboard.focusPageStart(fallbackFocus && fallbackFocus.currentItem ? fallbackFocus.currentItem : overlays.parent)
    }

    // A dialog whose view cannot be made (a missing QML module, a broken file) closes as dismissed
    // with a notice; the screen below keeps everything it holds.
    function failToShow(reason) {
        console.warn("a dialog could not be shown:", reason)
        overlays.notices.warning(qsTr("The dialog could not be opened."))
        overlays.dialogs.dismiss()
    }

    // Modal scrim: a tap outside the dialog dismisses it, which counts as no.
    Rectangle {
        objectName: "dialogScrim"
        anchors.fill: parent
        visible: overlays.dialogOpen
        color: Theme.scrim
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
        // Nothing of a closed dialog takes input: the loader keeps the size of its last view.
        visible: active
        enabled: active
        focus: active
        anchors.horizontalCenter: parent.horizontalCenter
        y: request && request.sheet ? parent.height - height : (parent.height - height) / 2
        source: !request ? "" : request.kind === "confirm"
                                ? "qrc:/qt/qml/Liftora/core/widgets/ConfirmDialog.qml"
                                : (request.data && request.data.view ? request.data.view : "")
        onLoaded: {
            item.request = Qt.binding(() => dialogLoader.request)
            item.forceActiveFocus()
        }
        onStatusChanged: {
            // Later: the request must not close while the loader is still taking it up.
            if (status === Loader.Error)
                Qt.callLater(overlays.failToShow, source.toString())
        }
        Connections {
            target: dialogLoader.item
            ignoreUnknownSignals: true
            function onAnswered(value) { overlays.dialogs.answer(value) }
            function onFailed(reason) { Qt.callLater(overlays.failToShow, reason) }
        }
        Keys.onEscapePressed: overlays.dialogs.dismiss()
        // Escape in a field leaves it for the dialog first (see Keyboard.leaveField).
        readonly property bool keyboardHomesBelow: true
        // Tab and Shift+Tab go round the open dialog's own controls: the window's chain would
        // hand the keyboard to the page below the scrim. Shortcuts, since a focused control
        // moves the focus on Tab itself before its parents see the key.
        Shortcut {
            sequence: "Tab"
            enabled: dialogLoader.active
            onActivated: dialogLoader.moveFocus(true)
        }
        Shortcut {
            sequences: ["Shift+Tab", "Backtab"]
            enabled: dialogLoader.active
            onActivated: dialogLoader.moveFocus(false)
        }
        function inDialog(candidate) {
            for (let i = candidate; i; i = i.parent)
                if (i === dialogLoader.item)
                    return i !== candidate
            return false
        }
        function moveFocus(forward) {
            const window = overlays.Window.window
            let next = window && window.activeFocusItem ? window.activeFocusItem : dialogLoader.item
            for (let step = 0; step < 500; ++step) {
                next = next ? next.nextItemInFocusChain(forward) : null
                if (!next)
                    return
                if (inDialog(next)) {
                    next.forceActiveFocus(forward ? Qt.TabFocusReason : Qt.BacktabFocusReason)
                    return
                }
            }
        }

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

    // The dialog itself has the keyboard once Escape has left one of its fields.
    FocusRing {
        anchors.fill: dialogLoader
        targetRadius: 12
        shown: dialogLoader.item !== null && overlays.Window.activeFocusItem === dialogLoader.item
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
