pragma ComponentBehavior: Bound
import QtQuick
import Liftora.core
// A card of rows reordered by dragging their handles, and the delete zone that opens below the
// card while a row is dragged. The maths of the drag (the lifted row's offset, the slot under
// it, how far the others move aside, the delete zone's hit test, auto-scroll) are the owner
// state's RowDrag; this view measures the rows when a handle is pressed and tells the owner the
// drag's start, every move, and the drop or the cancel: the owner decides what a drop does.
// The list never scrolls itself: it is as high as its rows.
//
// Each delegate is a ReorderableRow, which names this list.
Item {
    id: root

    required property RowDrag drag
    property alias model: repeater.model
    property alias delegate: repeater.delegate
    readonly property alias count: repeater.count
    // The delete zone's label, also its accessible name.
    property string deleteText
    readonly property alias deleteZone: zone
    property alias cardObjectName: card.objectName
    // Rows move aside with an animation only while a drag is under way, so a drop lands at once.
    property bool shiftAnimated: false

    // A handle was pressed and moved; every move after (window coordinates); the release with
    // the drop index (counted in the list before the row was lifted); a cancelled press.
    signal dragStarted(int index)
    signal pointerMoved(real sceneX, real sceneY, real windowHeight)
    signal dropped(real sceneX, real sceneY, int dropIndex)
    signal dragCanceled()
    // The keyboard on a focused row: Ctrl+Up/Down asks to move it by `step`, Delete to remove it
    // (the owner asks the house's question first).
    signal moveRequested(int index, int step)
    signal removeRequested(int index)

    // Puts the keyboard on row `index` (after an arrow key, or a move that kept the row).
    function focusRow(index) {
        const item = repeater.itemAt(index)
        if (item)
            (item.handle ? item.handle : item).forceActiveFocus(Qt.OtherFocusReason)
    }

    function focusAfterRemoval(index) {
        if (!Keyboard.keyboardLost(root))
            return
        if (repeater.count > 0)
            focusRow(Math.min(index, repeater.count - 1))
        else
            Keyboard.focusPageStart(root)
    }

    implicitWidth: 360
    implicitHeight: column.height

    function pressRow(index, sceneX, sceneY) {
        // The rows as laid out now: the drag's slots and shifts follow from them.
        const tops = []
        const heights = []
        for (let i = 0; i < repeater.count; ++i) {
            const item = repeater.itemAt(i)
            tops.push(item ? item.y : 0)
            heights.push(item ? item.rowHeight : 0)
        }
        drag.press(sceneY, tops, heights)
    }
    function moveRow(index, sceneX, sceneY) {
        if (!drag.isDragging) {
            shiftAnimated = true
            root.dragStarted(index)
        }
        root.pointerMoved(sceneX, sceneY, root.Window.height)
    }
    function releaseRow(sceneX, sceneY) {
        if (!drag.isDragging)
            return
        const drop = drag.dropIndexAt(sceneY)
        shiftAnimated = false
        root.dropped(sceneX, sceneY, drop)
    }
    function cancelRow() {
        shiftAnimated = false
        root.dragCanceled()
    }

    Column {
        id: column
        width: root.width

        Rectangle {
            id: card
            width: parent.width
            height: rows.height + 2
            radius: 12
            color: Theme.cardFill
            border.width: 1
            border.color: Theme.cardBorder
            // The dragged row is drawn above the delete zone.
            z: 1

            Column {
                id: rows
                x: 1
                y: 1
                width: parent.width - 2

                Repeater {
                    id: repeater
                    // A removed row that had the keyboard (deleted after the question) hands it
                    // to the row now in its place, else the one above, else the page's first
                    // control, never to nothing.
                    onItemRemoved: (index, item) => { if (item.keyboardOn) Qt.callLater(root.focusAfterRemoval, index) }
                }
            }
        }

        Item {
            id: zoneSlot
            width: parent.width
            height: root.drag.isDragging ? 52 : 0
            Behavior on height { NumberAnimation { duration: 200; easing.type: Easing.OutCubic } }

            BoxShadow {
                anchors.fill: zone
                radius: 8
                visible: zone.height > 0
                opacity: root.drag.deleteZoneHovered ? 1 : 0
                shadows: [{ color: Qt.rgba(Theme.error.r, Theme.error.g, Theme.error.b, 0.3), x: 0, y: 0, blur: 12, spread: 2 }]
                Behavior on opacity { NumberAnimation { duration: 200 } }
            }

            Rectangle {
                id: zone
                objectName: "deleteZone"
                readonly property color red: Theme.error
                y: Math.min(4, zoneSlot.height)
                width: parent.width
                height: Math.max(0, zoneSlot.height - 4)
                visible: height > 0
                radius: 8
                clip: true
                color: Qt.rgba(red.r, red.g, red.b, root.drag.deleteZoneHovered ? 0.3 : 0.12)
                border.width: root.drag.deleteZoneHovered ? 2 : 1.5
                border.color: Qt.rgba(red.r, red.g, red.b, root.drag.deleteZoneHovered ? 0.8 : 0.3)
                Behavior on color { ColorAnimation { duration: 200 } }
                Accessible.role: Accessible.Grouping
                Accessible.name: root.deleteText

                Row {
                    anchors.centerIn: parent
                    spacing: 8
                    visible: root.drag.isDragging
                    Icon {
                        anchors.verticalCenter: parent.verticalCenter
                        symbol: "delete_outline"
                        size: 20
                        color: zone.red
                    }
                    Text {
                        anchors.verticalCenter: parent.verticalCenter
                        text: root.deleteText
                        font.pixelSize: 14
                        font.weight: Font.DemiBold
                        color: zone.red
                    }
                }
            }
        }
    }
}
