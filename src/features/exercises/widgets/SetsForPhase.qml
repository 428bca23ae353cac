pragma ComponentBehavior: Bound
import QtQuick
import Liftora.core
import Liftora.features.exercises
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
    readonly property bool showsList: !editorState.loading && editorState.sets.count > 0

    implicitWidth: 360
    implicitHeight: editorState.loading ? 48 : (showsList ? setList.height : emptyCard.height)

    SetsForPhaseState {
        id: editorState
        exerciseId: root.exerciseId
        phaseId: root.phaseId
        scrollFlickable: root.scrollFlickable
        deleteZone: setList.deleteZone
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

    ReorderableRows {
        id: setList
        visible: root.showsList
        width: root.width
        cardObjectName: "setsCard"
        drag: editorState.drag
        model: editorState.sets
        deleteText: qsTr("Delete")
        onDragStarted: index => editorState.startDrag(index)
        onPointerMoved: (x, y, windowHeight) => editorState.pointerMoved(x, y, windowHeight)
        onDropped: (x, y, dropIndex) => editorState.finishDrag(x, y, dropIndex)
        onDragCanceled: editorState.endDrag()
        onMoveRequested: (index, step) => {
            if (editorState.moveBy(index, step))
                focusRow(index + step)
        }
        onRemoveRequested: index => editorState.askDelete(index)

        delegate: ReorderableRow {
            id: slot
            required property string setId
            list: setList
            rowHeight: setRow.height
            handle: setRow.handle
            Accessible.name: qsTr("Set %1 of %2").arg(slot.index + 1).arg(setList.count)

            SetRow {
                id: setRow
                objectName: "setRow" + slot.index
                width: parent.width
                editor: editorState
                setId: slot.setId
                index: slot.index
                position: slot.Accessible.name
                exerciseType: root.exerciseType
                loadUnit: root.loadUnit
                roundTop: slot.index === 0
                roundBottom: slot.isLast
                lifted: slot.lifted
                overDeleteZone: slot.overDeleteZone
                opacity: overDeleteZone ? 0.4 : 1
                scale: overDeleteZone ? 0.7 : 1
                transform: slot.shift
                Behavior on opacity { NumberAnimation { duration: 150 } }
                Behavior on scale { NumberAnimation { duration: 150 } }

                onHandlePressed: (x, y) => slot.press(x, y)
                onHandleMoved: (x, y) => slot.move(x, y)
                onHandleReleased: (x, y) => slot.release(x, y)
                onHandleCanceled: slot.cancel()
            }
        }
    }
}
