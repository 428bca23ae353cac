pragma ComponentBehavior: Bound
import QtQuick
import Liftora

// The sets editor of one exercise in one phase, inside the exercise form's scrolling page. It
// looks up the exercise's configuration in the phase, shows its sets in one card (rows edit in
// place and are written at once), reorders them by dragging their handles, and deletes a set
// dropped on the zone that appears below the card while dragging. Dragging near the window's
// top or bottom edge scrolls `scrollFlickable`. The list never scrolls itself: it is as high as
// its rows.
Item {
    id: root
    objectName: "setsForPhase"

    property string exerciseId
    property string phaseId
    // The stored codes of the form's current (unsaved) type and load unit.
    property string exerciseType: "reps"
    property string loadUnit: "none"
    // The page the auto-scroll moves; null: no auto-scroll.
    property Flickable scrollFlickable: null

    readonly property alias editorState: editorState
    readonly property int rowPitch: 57 // a 56-high row and its divider
    readonly property bool showsList: !editorState.loading && editorState.sets.count > 0

    implicitWidth: 360
    implicitHeight: editorState.loading ? 48 : (showsList ? list.height : emptyCard.height)

    SetsForPhaseState {
        id: editorState
        exerciseId: root.exerciseId
        phaseId: root.phaseId
        scrollFlickable: root.scrollFlickable
        deleteZone: zone
    }

    // ---- the drag, as the view sees it ----
    property real pressSceneY: 0
    property real pointerSceneX: 0
    property real pointerSceneY: 0
    property real pressContentY: 0
    // Rows move aside with an animation only while a drag is under way, so a drop lands at once.
    property bool shiftAnimated: false
    readonly property real pageY: scrollFlickable ? scrollFlickable.contentY : 0
    readonly property real dragOffset: editorState.isDragging
        ? pointerSceneY - pressSceneY + (pageY - pressContentY) : 0
    readonly property int dragSlot: editorState.isDragging
        ? editorState.slotAt(editorState.draggingIndex * rowPitch + 28 + dragOffset, rowPitch, editorState.sets.count)
        : -1

    function shiftFor(i) {
        const from = editorState.draggingIndex
        if (!editorState.isDragging || i === from)
            return 0
        if (from < dragSlot && i > from && i <= dragSlot)
            return -rowPitch
        if (dragSlot < from && i >= dragSlot && i < from)
            return rowPitch
        return 0
    }

    function beginDrag(index, sceneX, sceneY) {
        pressSceneY = sceneY
        pointerSceneX = sceneX
        pointerSceneY = sceneY
        pressContentY = pageY
    }
    function moveDrag(index, sceneX, sceneY) {
        if (!editorState.isDragging) {
            shiftAnimated = true
            editorState.startDrag(index)
        }
        pointerSceneX = sceneX
        pointerSceneY = sceneY
        editorState.pointerMoved(sceneX, sceneY, root.Window.height)
    }
    function endDragAt(sceneX, sceneY) {
        if (!editorState.isDragging)
            return
        pointerSceneX = sceneX
        pointerSceneY = sceneY
        const drop = editorState.dropIndexForSlot(editorState.draggingIndex, dragSlot)
        shiftAnimated = false
        editorState.finishDrag(sceneX, sceneY, drop)
    }
    function cancelDrag() {
        shiftAnimated = false
        editorState.endDrag()
    }

    ProgressRing {
        objectName: "setsLoading"
        visible: editorState.loading
        anchors.horizontalCenter: parent.horizontalCenter
        y: 12
        size: 24
        stroke: 3
        color: Theme.primary
    }

    Rectangle {
        id: emptyCard
        objectName: "setsEmptyCard"
        visible: !editorState.loading && !root.showsList
        width: root.width
        height: emptyText.implicitHeight + 48
        radius: 12
        color: Theme.cardFill
        border.width: 1
        border.color: Theme.cardBorder

        AppText {
            id: emptyText
            anchors.centerIn: parent
            width: parent.width - 48
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            role: "bodyMedium"
            text: qsTr("No sets configured")
        }
    }

    Column {
        id: list
        visible: root.showsList
        width: root.width

        Rectangle {
            id: card
            objectName: "setsCard"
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
                    model: editorState.sets

                    delegate: Item {
                        id: slot
                        required property int index
                        required property string setId
                        readonly property bool isLast: index === editorState.sets.count - 1
                        readonly property bool lifted: editorState.isDragging && editorState.draggingIndex === index
                        width: rows.width
                        height: 56 + (isLast ? 0 : 1)
                        z: lifted ? 10 : 0

                        SetRow {
                            id: setRow
                            objectName: "setRow" + slot.index
                            width: parent.width
                            editor: editorState
                            setId: slot.setId
                            index: slot.index
                            exerciseType: root.exerciseType
                            loadUnit: root.loadUnit
                            roundTop: slot.index === 0
                            roundBottom: slot.isLast
                            lifted: slot.lifted
                            overDeleteZone: slot.lifted && editorState.deleteZoneHovered
                            opacity: overDeleteZone ? 0.4 : 1
                            scale: overDeleteZone ? 0.7 : 1
                            transform: Translate {
                                y: slot.lifted ? root.dragOffset : root.shiftFor(slot.index)
                                Behavior on y {
                                    enabled: root.shiftAnimated && !slot.lifted
                                    NumberAnimation { duration: 150; easing.type: Easing.OutCubic }
                                }
                            }
                            Behavior on opacity { NumberAnimation { duration: 150 } }
                            Behavior on scale { NumberAnimation { duration: 150 } }

                            onHandlePressed: (x, y) => root.beginDrag(slot.index, x, y)
                            onHandleMoved: (x, y) => root.moveDrag(slot.index, x, y)
                            onHandleReleased: (x, y) => root.endDragAt(x, y)
                            onHandleCanceled: root.cancelDrag()
                        }

                        Rectangle {
                            objectName: "setDivider"
                            visible: !slot.isLast
                            anchors.bottom: parent.bottom
                            width: parent.width
                            height: 1
                            color: Theme.rowDivider
                        }
                    }
                }
            }
        }

        // The delete zone: opens below the card while a row is dragged.
        Item {
            id: zoneSlot
            width: parent.width
            height: editorState.isDragging ? 52 : 0
            Behavior on height { NumberAnimation { duration: 200; easing.type: Easing.OutCubic } }

            BoxShadow {
                anchors.fill: zone
                radius: 8
                visible: zone.height > 0
                opacity: editorState.deleteZoneHovered ? 1 : 0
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
                color: Qt.rgba(red.r, red.g, red.b, editorState.deleteZoneHovered ? 0.3 : 0.12)
                border.width: editorState.deleteZoneHovered ? 2 : 1.5
                border.color: Qt.rgba(red.r, red.g, red.b, editorState.deleteZoneHovered ? 0.8 : 0.3)
                Behavior on color { ColorAnimation { duration: 200 } }
                Accessible.role: Accessible.Grouping
                Accessible.name: deleteText.text

                Row {
                    anchors.centerIn: parent
                    spacing: 8
                    visible: editorState.isDragging
                    Icon {
                        anchors.verticalCenter: parent.verticalCenter
                        symbol: "delete_outline"
                        size: 20
                        color: zone.red
                    }
                    Text {
                        id: deleteText
                        anchors.verticalCenter: parent.verticalCenter
                        text: qsTr("Delete")
                        font.pixelSize: 14
                        font.weight: Font.DemiBold
                        color: zone.red
                    }
                }
            }
        }
    }
}
