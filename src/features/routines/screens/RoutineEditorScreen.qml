pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import Liftora.core
import Liftora.catalogue
import Liftora.features.routines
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
        deleteZone: exerciseRows.deleteZone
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
        ScrollBar.vertical: PageScrollBar { }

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

            ReorderableRows {
                id: exerciseRows
                width: content.width
                visible: editor.rowCount > 0
                cardObjectName: "routineExercisesCard"
                drag: editor.drag
                model: editor.rows
                deleteText: qsTr("Remove from routine")
                onDragStarted: index => editor.startDrag(index)
                onPointerMoved: (x, y, windowHeight) => editor.pointerMoved(x, y, windowHeight)
                onDropped: (x, y, dropIndex) => editor.finishDrag(x, y, dropIndex)
                onDragCanceled: editor.endDrag()
                onMoveRequested: (index, step) => {
                    if (editor.moveBy(index, step))
                        focusRow(index + step)
                }
                onRemoveRequested: index => editor.askRemove(index)

                delegate: ReorderableRow {
                    id: slot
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
                    objectName: "routineRow" + index
                    list: exerciseRows
                    rowHeight: rowBox.height
                    handle: exerciseHandle
                    Accessible.name: qsTr("%1, exercise %2 of %3").arg(slot.name).arg(slot.index + 1).arg(exerciseRows.count)

                    Rectangle {
                        id: rowBox
                        width: parent.width
                        height: 120
                        radius: slot.lifted ? 12 : 0
                        color: slot.lifted ? Theme.surface : "transparent"
                        opacity: slot.overDeleteZone ? 0.4 : 1
                        scale: slot.overDeleteZone ? 0.7 : 1
                        Behavior on opacity { NumberAnimation { duration: 150 } }
                        Behavior on scale { NumberAnimation { duration: 150 } }
                        transform: slot.shift

                        Row {
                            id: head
                            x: 12
                            y: 10
                            width: parent.width - 12 - exerciseHandle.width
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
                                id: notesInput
                                objectName: "notesInput"
                                anchors.verticalCenter: parent.verticalCenter
                                width: Math.max(80, rowBox.width - inputs.x - 3 * 96 - exerciseHandle.width - 24)
                                placeholderText: qsTr("Notes")
                                text: slot.notes
                                color: Theme.textMain
                                placeholderTextColor: Theme.textMuted
                                font.pixelSize: 14
                                Accessible.name: qsTr("Notes")
                                onTextEdited: editor.setNotes(slot.index, text)
                                Keys.onEscapePressed: event => { event.accepted = Keyboard.leaveField(notesInput) }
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
                            width: parent.width - 24 - exerciseHandle.width
                            text: slot.hint
                            role: "bodySmall"
                            color: Theme.textMuted
                            elide: Text.ElideRight
                        }

                        Item {
                            id: exerciseHandle
                            objectName: "dragHandle"
                            anchors.right: parent.right
                            anchors.verticalCenter: parent.verticalCenter
                            width: 40
                            height: 56
                            Accessible.role: Accessible.Grip
                            Accessible.name: qsTr("Move exercise")
                            Accessible.description: slot.Accessible.name
                            Accessible.focusable: true
                            Accessible.focused: activeFocus
                            // The row's stop in the Tab order: Ctrl+Up/Down moves it, Delete
                            // removes it (its list handles the keys).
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
                            MouseArea {
                                objectName: "dragHandleArea"
                                anchors.fill: parent
                                preventStealing: true
                                cursorShape: pressed ? Qt.ClosedHandCursor : Qt.OpenHandCursor
                                onPressed: mouse => {
                                    const p = mapToItem(null, mouse.x, mouse.y)
                                    slot.press(p.x, p.y)
                                }
                                onPositionChanged: mouse => {
                                    const p = mapToItem(null, mouse.x, mouse.y)
                                    slot.move(p.x, p.y)
                                }
                                onReleased: mouse => {
                                    const p = mapToItem(null, mouse.x, mouse.y)
                                    slot.release(p.x, p.y)
                                }
                                onCanceled: slot.cancel()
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
