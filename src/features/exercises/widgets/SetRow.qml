import QtQuick
import Liftora.core
import Liftora.features.exercises
// One configured set: a bar and a tile in the set type's colour, the primary input (a time, the
// repetitions or the distance), the load input for working sets of exercises with a load unit,
// and the drag handle. Pressing the handle and moving drags the row; the editor around it
// decides what the drop does.
Item {
    id: row

    required property SetsForPhaseState editor
    required property string setId
    required property int index
    property string exerciseType: "reps"
    property string loadUnit: "none"
    // Which corners of the row lie on the card's rounded corners (the bar follows them).
    property bool roundTop: false
    property bool roundBottom: false
    // This row is being dragged, and is over the delete zone.
    property bool lifted: false
    property bool overDeleteZone: false
    // The set's place in its list ("Set 2 of 4"), for a screen reader on the handle.
    property string position
    readonly property alias handle: handle

    readonly property alias rowState: rowState

    // The handle's pointer, in window coordinates.
    signal handlePressed(real sceneX, real sceneY)
    signal handleMoved(real sceneX, real sceneY)
    signal handleReleased(real sceneX, real sceneY)
    signal handleCanceled()

    implicitHeight: 56
    height: 56

    readonly property real inputsWidth: Math.max(0, width - 4 - 8 - 32 - 16 - handle.width)
    readonly property real primaryWidth: rowState.showsLoad ? (inputsWidth - 1) / 2 : inputsWidth

    SetRowState {
        id: rowState
        editor: row.editor
        setId: row.setId
        exerciseType: row.exerciseType
        loadUnit: row.loadUnit
    }

    // The lifted row's surface; its shadow drops as the row goes over the delete zone.
    BoxShadow {
        anchors.fill: surface
        radius: 12
        visible: row.lifted
        opacity: row.overDeleteZone ? 0 : 1
        shadows: [
            { color: Qt.rgba(Theme.shadow.r, Theme.shadow.g, Theme.shadow.b, 0.2), x: 0, y: 2, blur: 4, spread: -1 },
            { color: Qt.rgba(Theme.shadow.r, Theme.shadow.g, Theme.shadow.b, 0.14), x: 0, y: 4, blur: 5 },
            { color: Qt.rgba(Theme.shadow.r, Theme.shadow.g, Theme.shadow.b, 0.12), x: 0, y: 1, blur: 10 }
        ]
        Behavior on opacity { NumberAnimation { duration: 200 } }
    }
    BoxShadow {
        anchors.fill: surface
        radius: 12
        visible: row.lifted
        opacity: row.overDeleteZone ? 1 : 0
        shadows: [
            { color: Qt.rgba(Theme.shadow.r, Theme.shadow.g, Theme.shadow.b, 0.2), x: 0, y: 2, blur: 1, spread: -1 },
            { color: Qt.rgba(Theme.shadow.r, Theme.shadow.g, Theme.shadow.b, 0.14), x: 0, y: 1, blur: 1 },
            { color: Qt.rgba(Theme.shadow.r, Theme.shadow.g, Theme.shadow.b, 0.12), x: 0, y: 1, blur: 3 }
        ]
        Behavior on opacity { NumberAnimation { duration: 200 } }
    }
    Rectangle {
        id: surface
        objectName: "setRowSurface"
        anchors.fill: parent
        visible: row.lifted
        radius: 12
        color: Theme.surface
    }

    // The type bar, rounded where it meets a rounded corner.
    Item {
        id: bar
        objectName: "setTypeBar"
        width: 4
        height: parent.height
        clip: true
        readonly property bool roundsTop: row.roundTop || row.lifted
        readonly property bool roundsBottom: row.roundBottom || row.lifted
        readonly property real cornerRadius: row.lifted ? 12 : 11
        Rectangle {
            width: 4 + 2 * bar.cornerRadius
            y: bar.roundsTop ? 0 : -2 * bar.cornerRadius
            height: bar.height + (bar.roundsTop ? 0 : 2 * bar.cornerRadius) + (bar.roundsBottom ? 0 : 2 * bar.cornerRadius)
            radius: bar.cornerRadius
            color: rowState.typeColor
        }
    }

    Rectangle {
        id: tile
        objectName: "setTypeTile"
        x: 4 + 8
        anchors.verticalCenter: parent.verticalCenter
        width: 32
        height: 32
        radius: 8
        color: Qt.rgba(rowState.typeColor.r, rowState.typeColor.g, rowState.typeColor.b, 0.12)
        Icon {
            anchors.centerIn: parent
            symbol: rowState.isRest ? "pause" : "fitness_center"
            size: 16
            color: rowState.typeColor
        }
    }

    Item {
        id: primary
        x: tile.x + tile.width + 16
        width: row.primaryWidth
        height: parent.height

        TimeWheelInput {
            objectName: "setTimeInput"
            anchors.centerIn: parent
            visible: rowState.isTimeRow
            label: rowState.primaryLabel
            seconds: rowState.targetSeconds
            onPicked: seconds => rowState.saveTimeValue(seconds)
        }

        InlineValueInput {
            objectName: "setPrimaryInput"
            anchors.centerIn: parent
            availableWidth: parent.width
            visible: !rowState.isTimeRow
            label: rowState.primaryLabel
            text: rowState.primaryText
            suffix: rowState.primarySuffix
            isDecimal: rowState.primaryIsDecimal
            decimalPoint: rowState.decimalPoint
            message: rowState.primaryMessage
            onEdited: text => {
                rowState.primaryText = text
                rowState.saveSet()
            }
        }
    }

    Rectangle {
        objectName: "setLoadDivider"
        visible: rowState.showsLoad
        x: primary.x + primary.width
        anchors.verticalCenter: parent.verticalCenter
        width: 1
        height: 28
        color: Theme.rowDivider
    }

    Item {
        x: primary.x + primary.width + 1
        width: row.primaryWidth
        height: parent.height
        visible: rowState.showsLoad

        InlineValueInput {
            objectName: "setLoadInput"
            anchors.centerIn: parent
            availableWidth: parent.width
            label: rowState.loadLabel
            text: rowState.intensityText
            suffix: rowState.loadSuffix
            isDecimal: true
            decimalPoint: rowState.decimalPoint
            message: rowState.intensityMessage
            onEdited: text => {
                rowState.intensityText = text
                rowState.saveSet()
            }
        }
    }

    Item {
        id: handle
        objectName: "dragHandle"
        anchors.right: parent.right
        width: 24 + 16
        height: 24 + 32
        anchors.verticalCenter: parent.verticalCenter
        Accessible.role: Accessible.Grip
        Accessible.name: qsTr("Move set")
        Accessible.description: row.position
        Accessible.focusable: true
        Accessible.focused: activeFocus
        // The set's stop in the Tab order: Ctrl+Up/Down moves it, Delete deletes it (its list
        // handles the keys).
        activeFocusOnTab: true

        FocusRing {
            anchors.margins: 4
            targetRadius: 8
        }

        Icon {
            anchors.centerIn: parent
            symbol: "drag_indicator"
            size: 24
            color: Theme.textFaint
        }

        // No long press: pressing and moving starts the drag at once.
        MouseArea {
            objectName: "dragHandleArea"
            anchors.fill: parent
            preventStealing: true
            cursorShape: pressed ? Qt.ClosedHandCursor : Qt.OpenHandCursor
            property bool moved: false
            onPressed: mouse => {
                moved = false
                const p = mapToItem(null, mouse.x, mouse.y)
                row.handlePressed(p.x, p.y)
            }
            onPositionChanged: mouse => {
                moved = true
                const p = mapToItem(null, mouse.x, mouse.y)
                row.handleMoved(p.x, p.y)
            }
            onReleased: mouse => {
                const p = mapToItem(null, mouse.x, mouse.y)
                row.handleReleased(p.x, p.y)
            }
            onCanceled: row.handleCanceled()
        }
    }
}
