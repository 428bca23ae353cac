import QtQuick
import Liftora.core
// A delegate of ReorderableRows: it names its list and the height of its content, puts `shift`
// on the content that moves and `lifted`/`overDeleteZone` into its looks, and hands its
// handle's pointer (window coordinates) to press/move/release/cancel. The row draws the
// divider below it (not on the last) and lies above the others while it is dragged.
Item {
    id: row
    required property int index
    required property ReorderableRows list
    // The content's height, without the divider.
    property real rowHeight: 56
    readonly property RowDrag drag: list.drag
    readonly property bool isLast: index === list.count - 1
    readonly property bool lifted: drag.isDragging && drag.draggingIndex === index
    readonly property bool overDeleteZone: lifted && drag.deleteZoneHovered
    // The moving content's transform: the lifted row follows the pointer, the rows between its
    // old place and the slot under it make room.
    readonly property Translate shift: Translate {
        y: row.lifted ? row.drag.offset : (row.drag.slot >= 0 ? row.drag.shiftAt(row.index) : 0)
        Behavior on y {
            enabled: row.list.shiftAnimated && !row.lifted
            NumberAnimation { duration: 150; easing.type: Easing.OutCubic }
        }
    }

    function press(sceneX: real, sceneY: real) { list.pressRow(index, sceneX, sceneY) }
    function move(sceneX: real, sceneY: real) { list.moveRow(index, sceneX, sceneY) }
    function release(sceneX: real, sceneY: real) { list.releaseRow(sceneX, sceneY) }
    function cancel() { list.cancelRow() }

    // The row's drag handle, which takes the keyboard for it; without one the row itself does.
    property Item handle: null
    // Escape in one of the row's fields leaves it for the row's own stop.
    readonly property Item keyboardHome: handle !== null ? handle : row
    readonly property bool keyboardOn: activeFocus || (handle !== null && handle.activeFocus)

    // The delegate names the row with its place ("Set 2 of 4"). On the handle the arrows,
    // Home/End and Page keys step through the rows and Delete removes the row; Ctrl+Up/Down moves
    // it from anywhere inside it, since no field there uses them. Other keys pass on, so a field
    // in the row keeps its own.
    activeFocusOnTab: handle === null
    Accessible.role: Accessible.ListItem
    Keys.onPressed: event => {
        const step = Keyboard.reorderStep(event.key, event.modifiers)
        if (step !== 0) {
            event.accepted = true
            if (!row.drag.isDragging)
                row.list.moveRequested(row.index, step)
            return
        }
        if (!row.keyboardOn)
            return
        if (Keyboard.removes(event.key, event.modifiers)) {
            event.accepted = true
            row.list.removeRequested(row.index)
            return
        }
        const to = Keyboard.listTarget(event.key, event.modifiers, row.index, row.list.count, 5)
        if (to >= 0) {
            event.accepted = true
            row.list.focusRow(to)
        }
    }

    width: parent ? parent.width : 0
    height: rowHeight + (isLast ? 0 : 1)
    z: lifted ? 10 : 0

    FocusRing {
        anchors.bottomMargin: row.isLast ? 2 : 3
        gap: -2
        targetRadius: 10
        shown: row.activeFocus
    }

    Rectangle {
        visible: !row.isLast
        anchors.bottom: parent.bottom
        width: parent.width
        height: 1
        z: 1
        color: Theme.rowDivider
    }
}
