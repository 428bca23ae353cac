pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import Liftora

// The routine editor, pushed above the Routines route: name and description (saved when leaving
// by the back button), the routine's exercises in order with their targets and notes (written at
// once; dragged by their handles to reorder, dropped on the zone below to remove), and the
// catalogue to add exercises from.
Item {
    id: page
    objectName: "routineEditorScreen"

    // Given by the navigator.
    property string planId
    property bool isNew: false
    property alias screenState: editor

    Rectangle {
        anchors.fill: parent
        color: Theme.pageBackground
    }

    RoutineEditorState {
        id: editor
        planId: page.planId
        isNew: page.isNew
        scrollFlickable: flick
        deleteZone: zone
    }

    Item {
        id: titleBar
        objectName: "routineEditorTitleBar"
        anchors.left: parent.left
        anchors.right: parent.right
        height: 56
        AppIconButton {
            id: backButton
            objectName: "backButton"
            anchors.left: parent.left
            anchors.leftMargin: 8
            anchors.verticalCenter: parent.verticalCenter
            icon: "arrow_back"
            tooltip: qsTr("Back")
            onClicked: WindowHosts.navigator.requestPop()
        }
        AppText {
            objectName: "routineEditorTitle"
            anchors.left: backButton.right
            anchors.leftMargin: 16
            anchors.verticalCenter: parent.verticalCenter
            text: editor.isNew ? qsTr("New routine") : qsTr("Edit routine")
            font.pixelSize: 20
            font.weight: Font.DemiBold
            color: Theme.appBarForeground
        }
    }

    // ---- the drag, as the view sees it (as in the sets editor) ----
    readonly property int rowPitch: 121 // a 120-high row and its divider
    property real pressSceneY: 0
    property real pointerSceneY: 0
    property real pressContentY: 0
    property bool shiftAnimated: false
    readonly property real dragOffset: editor.isDragging ? pointerSceneY - pressSceneY + (flick.contentY - pressContentY) : 0
    readonly property int dragSlot: editor.isDragging
        ? editor.slotAt(editor.draggingIndex * rowPitch + 60 + dragOffset, rowPitch, editor.rowCount) : -1

    function shiftFor(i) {
        const from = editor.draggingIndex
        if (!editor.isDragging || i === from)
            return 0
        if (from < dragSlot && i > from && i <= dragSlot)
            return -rowPitch
        if (dragSlot < from && i >= dragSlot && i < from)
            return rowPitch
        return 0
    }

    Flickable {
        id: flick
        objectName: "routineEditorScroll"
        anchors.top: titleBar.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        contentWidth: width
        contentHeight: content.height + 32
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar { }

        Column {
            id: content
            x: Theme.contentMargin(flick.width)
            y: 16
            width: Theme.contentWidth(flick.width)
            spacing: 16

            AppCard {
                width: content.width
                Column {
                    width: parent.width
                    spacing: 8
                    FormTextField {
                        objectName: "routineNameField"
                        width: parent.width
                        label: qsTr("Name")
                        text: editor.name
                        errorText: editor.nameError
                        onEdited: text => editor.name = text
                    }
                    FormTextField {
                        objectName: "routineDescriptionField"
                        width: parent.width
                        label: qsTr("Description")
                        maximumLines: 2
                        text: editor.description
                        onEdited: text => editor.description = text
                    }
                }
            }

            AppText {
                text: qsTr("Exercises")
                role: "titleMedium"
            }

            Rectangle {
                objectName: "routineNoExercises"
                visible: !editor.loading && editor.rowCount === 0
                width: content.width
                height: noExercises.implicitHeight + 48
                radius: 12
                color: Theme.cardFill
                border.width: 1
                border.color: Theme.cardBorder
                AppText {
                    id: noExercises
                    anchors.centerIn: parent
                    width: parent.width - 48
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.Wrap
                    role: "bodyMedium"
                    color: Theme.textMuted
                    text: qsTr("No exercises yet. Add them from your catalogue below.")
                }
            }

            Column {
                width: content.width
                visible: editor.rowCount > 0

                Rectangle {
                    objectName: "routineExercisesCard"
                    width: parent.width
                    height: rows.height + 2
                    radius: 12
                    color: Theme.cardFill
                    border.width: 1
                    border.color: Theme.cardBorder
                    z: 1

                    Column {
                        id: rows
                        x: 1
                        y: 1
                        width: parent.width - 2
                        Repeater {
                            model: editor.rows
                            delegate: Item {
                                id: slot
                                required property int index
                                required property string rowId
                                required property string name
                                required property string symbol
                                required property string setsText
                                required property string repsText
                                required property string setsMessage
                                required property string repsMessage
                                required property var restSeconds
                                required property string notes
                                required property string hint
                                readonly property bool isLast: index === editor.rowCount - 1
                                readonly property bool lifted: editor.isDragging && editor.draggingIndex === index
                                objectName: "routineRow" + index
                                width: rows.width
                                height: 120 + (isLast ? 0 : 1)
                                z: lifted ? 10 : 0

                                Rectangle {
                                    id: rowBox
                                    width: parent.width
                                    height: 120
                                    radius: slot.lifted ? 12 : 0
                                    color: slot.lifted ? Theme.surface : "transparent"
                                    readonly property bool overZone: slot.lifted && editor.deleteZoneHovered
                                    opacity: overZone ? 0.4 : 1
                                    scale: overZone ? 0.7 : 1
                                    Behavior on opacity { NumberAnimation { duration: 150 } }
                                    Behavior on scale { NumberAnimation { duration: 150 } }
                                    transform: Translate {
                                        y: slot.lifted ? page.dragOffset : page.shiftFor(slot.index)
                                        Behavior on y {
                                            enabled: page.shiftAnimated && !slot.lifted
                                            NumberAnimation { duration: 150; easing.type: Easing.OutCubic }
                                        }
                                    }

                                    Row {
                                        id: head
                                        x: 12
                                        y: 10
                                        width: parent.width - 12 - handle.width
                                        spacing: 10
                                        Icon {
                                            anchors.verticalCenter: parent.verticalCenter
                                            symbol: slot.symbol
                                            size: 20
                                            color: Theme.primary
                                        }
                                        AppText {
                                            anchors.verticalCenter: parent.verticalCenter
                                            width: parent.width - 20 - 10 - removeButton.width - 10
                                            text: slot.name
                                            role: "titleSmall"
                                            elide: Text.ElideRight
                                        }
                                        AppIconButton {
                                            id: removeButton
                                            objectName: "removeExerciseButton"
                                            anchors.verticalCenter: parent.verticalCenter
                                            icon: "close"
                                            size: "small"
                                            tooltip: qsTr("Remove from routine")
                                            Accessible.name: qsTr("Remove %1 from routine").arg(slot.name)
                                            onClicked: editor.removeExercise(slot.index)
                                        }
                                    }

                                    Row {
                                        id: inputs
                                        x: 4
                                        anchors.top: head.bottom
                                        anchors.topMargin: 2
                                        spacing: 4
                                        InlineValueInput {
                                            objectName: "targetSetsInput"
                                            label: qsTr("Sets")
                                            text: slot.setsText
                                            message: slot.setsMessage
                                            onEdited: text => editor.setSetsText(slot.index, text)
                                        }
                                        InlineValueInput {
                                            objectName: "targetRepsInput"
                                            label: qsTr("Reps")
                                            text: slot.repsText
                                            message: slot.repsMessage
                                            onEdited: text => editor.setRepsText(slot.index, text)
                                        }
                                        TimeWheelInput {
                                            objectName: "restInput"
                                            label: qsTr("Rest")
                                            seconds: slot.restSeconds === undefined ? null : slot.restSeconds
                                            onPicked: seconds => editor.pickRest(slot.index, seconds)
                                        }
                                        TextField {
                                            objectName: "notesInput"
                                            anchors.verticalCenter: parent.verticalCenter
                                            width: Math.max(80, rowBox.width - inputs.x - 3 * 96 - handle.width - 24)
                                            placeholderText: qsTr("Notes")
                                            text: slot.notes
                                            color: Theme.textMain
                                            placeholderTextColor: Theme.textMuted
                                            font.pixelSize: 14
                                            Accessible.name: qsTr("Notes")
                                            onTextEdited: editor.setNotes(slot.index, text)
                                            background: Rectangle {
                                                radius: 8
                                                color: Theme.inputFill
                                                border.width: 1
                                                border.color: Theme.inputBorder
                                            }
                                        }
                                    }
                                    AppText {
                                        x: 12
                                        anchors.top: inputs.bottom
                                        width: parent.width - 24 - handle.width
                                        text: slot.hint
                                        role: "bodySmall"
                                        color: Theme.textMuted
                                        elide: Text.ElideRight
                                    }

                                    Item {
                                        id: handle
                                        objectName: "dragHandle"
                                        anchors.right: parent.right
                                        anchors.verticalCenter: parent.verticalCenter
                                        width: 40
                                        height: 56
                                        Accessible.role: Accessible.Grip
                                        Accessible.name: qsTr("Move exercise")
                                        Icon {
                                            anchors.centerIn: parent
                                            symbol: "drag_indicator"
                                            size: 24
                                            color: Theme.textFaint
                                        }
                                        MouseArea {
                                            objectName: "dragHandleArea"
                                            anchors.fill: parent
                                            preventStealing: true
                                            cursorShape: pressed ? Qt.ClosedHandCursor : Qt.OpenHandCursor
                                            onPressed: mouse => {
                                                const p = mapToItem(null, mouse.x, mouse.y)
                                                page.pressSceneY = p.y
                                                page.pointerSceneY = p.y
                                                page.pressContentY = flick.contentY
                                            }
                                            onPositionChanged: mouse => {
                                                const p = mapToItem(null, mouse.x, mouse.y)
                                                if (!editor.isDragging) {
                                                    page.shiftAnimated = true
                                                    editor.startDrag(slot.index)
                                                }
                                                page.pointerSceneY = p.y
                                                editor.pointerMoved(p.x, p.y, page.Window.height)
                                            }
                                            onReleased: mouse => {
                                                if (!editor.isDragging)
                                                    return
                                                const p = mapToItem(null, mouse.x, mouse.y)
                                                page.pointerSceneY = p.y
                                                const drop = editor.dropIndexForSlot(editor.draggingIndex, page.dragSlot)
                                                page.shiftAnimated = false
                                                editor.finishDrag(p.x, p.y, drop)
                                            }
                                            onCanceled: {
                                                page.shiftAnimated = false
                                                editor.endDrag()
                                            }
                                        }
                                    }
                                }

                                Rectangle {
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

                // The delete zone: opens below the card while an exercise is dragged.
                Item {
                    id: zoneSlot
                    width: parent.width
                    height: editor.isDragging ? 52 : 0
                    Behavior on height { NumberAnimation { duration: 200; easing.type: Easing.OutCubic } }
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
                        color: Qt.rgba(red.r, red.g, red.b, editor.deleteZoneHovered ? 0.3 : 0.12)
                        border.width: editor.deleteZoneHovered ? 2 : 1.5
                        border.color: Qt.rgba(red.r, red.g, red.b, editor.deleteZoneHovered ? 0.8 : 0.3)
                        Accessible.role: Accessible.Grouping
                        Accessible.name: removeText.text
                        Row {
                            anchors.centerIn: parent
                            spacing: 8
                            visible: editor.isDragging
                            Icon {
                                anchors.verticalCenter: parent.verticalCenter
                                symbol: "delete_outline"
                                size: 20
                                color: zone.red
                            }
                            Text {
                                id: removeText
                                anchors.verticalCenter: parent.verticalCenter
                                text: qsTr("Remove from routine")
                                font.pixelSize: 14
                                font.weight: Font.DemiBold
                                color: zone.red
                            }
                        }
                    }
                }
            }

            AppCard {
                objectName: "routineCatalogueCard"
                width: content.width
                Column {
                    width: parent.width
                    spacing: 12
                    AppText {
                        text: qsTr("Add exercises")
                        role: "titleMedium"
                    }
                    AppText {
                        objectName: "routineCatalogueEmpty"
                        visible: editor.catalogueEmpty
                        width: parent.width
                        wrapMode: Text.Wrap
                        text: qsTr("Your catalogue has no exercises yet. Add some on the Exercises route first.")
                        role: "bodyMedium"
                        color: Theme.textMuted
                    }
                    ExercisePicker {
                        objectName: "routineExercisePicker"
                        visible: !editor.catalogueEmpty
                        width: parent.width
                        picker: editor.picker
                        flickable: flick
                        checkable: false
                        listName: "routineCatalogueList"
                        rowNamePrefix: "addableExercise_"
                        onPicked: exerciseId => editor.addExercise(exerciseId)
                    }
                }
            }
        }
    }
}
