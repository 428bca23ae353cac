import QtQuick
import QtQuick.Controls.Basic
import Liftora.core
import Liftora.catalogue
import Liftora.features.workout
// The running workout: name, elapsed time, a card per exercise with its sets, notes, finish and
// discard; after finishing, the summary.
PageFrame {
    id: page
    objectName: "workoutSessionScreen"

    property string sessionId
    property alias screenState: sessionState

    title: sessionState.finished ? qsTr("Workout summary") : qsTr("Running workout")

    WorkoutSessionState {
        id: sessionState
        sessionId: page.sessionId
    }

    ProgressRing {
        anchors.centerIn: parent
        visible: sessionState.loading
        size: 36
        stroke: 3
        color: Theme.primary
    }

    // ---- the summary ----
    Flickable {
        objectName: "workoutSummary"
        anchors.fill: parent
        visible: sessionState.finished
        contentHeight: summary.height + 32
        boundsBehavior: Flickable.StopAtBounds
        clip: true
        ScrollBar.vertical: PageScrollBar { }

        AppCard {
            id: summary
            x: Theme.contentMargin(parent.width)
            y: 16
            width: Theme.contentWidth(parent.width)
            Column {
                width: parent.width
                spacing: 12
                Icon {
                    symbol: "emoji_events"
                    size: 48
                    color: Theme.primary
                }
                AppText {
                    text: sessionState.name
                    role: "headlineSmall"
                    width: parent.width
                    wrapMode: Text.Wrap
                }
                AppText {
                    objectName: "summaryFigures"
                    width: parent.width
                    wrapMode: Text.Wrap
                    text: qsTr("Duration: %1 · Sets done: %2 · Volume: %3").arg(sessionState.summaryDuration)
                          .arg(sessionState.summarySets).arg(sessionState.summaryVolume.replace(" ", "\u00a0"))
                    role: "bodyLarge"
                }
                AppText {
                    text: sessionState.summaryRecords.length > 0 ? qsTr("New personal records") : qsTr("No new personal records")
                    role: "titleMedium"
                }
                Repeater {
                    model: sessionState.summaryRecords
                    delegate: Row {
                        id: recordLine
                        required property string modelData
                        width: summary.width - 32
                        spacing: 8
                        Icon {
                            symbol: "star"
                            size: 18
                            color: Theme.record
                        }
                        AppText {
                            width: recordLine.width - 26
                            wrapMode: Text.Wrap
                            text: recordLine.modelData
                            role: "bodyMedium"
                        }
                    }
                }
                AppButton {
                    objectName: "summaryDoneButton"
                    label: qsTr("Done")
                    icon: "check"
                    Accessible.name: label
                    onClicked: sessionState.close()
                }
            }
        }
    }

    // ---- the running workout ----
    ListView {
        id: list
        objectName: "workoutSetList"
        anchors.fill: parent
        visible: !sessionState.loading && !sessionState.finished
        model: sessionState.rows
        boundsBehavior: Flickable.StopAtBounds
        clip: true
        topMargin: 8
        bottomMargin: 16
        ScrollBar.vertical: PageScrollBar { }
        readonly property real columnX: Theme.contentMargin(width)
        readonly property real columnWidth: Theme.contentWidth(width)
        // The rows are made after the header and footer and as they scroll in: the keyboard
        // meets them in reading order once they are put in it. The list's own arrow keys would
        // move its current row and take the keyboard out of a field.
        keyNavigationEnabled: false
        function orderForKeyboard() { Keyboard.orderChildrenByPosition(list.contentItem) }
        onCountChanged: Qt.callLater(orderForKeyboard)
        onContentHeightChanged: Qt.callLater(orderForKeyboard)
        onContentYChanged: Qt.callLater(orderForKeyboard)

        header: Column {
            x: list.columnX
            width: list.columnWidth
            spacing: 8
            bottomPadding: 8
            Row {
                width: parent.width
                spacing: 12
                LabeledTextField {
                    id: nameField
                    objectName: "workoutNameField"
                    width: parent.width - elapsed.width - 12
                    label: qsTr("Name")
                    text: sessionState.name
                    onAccepted: sessionState.rename(text)
                    onActiveFocusChanged: if (!activeFocus) sessionState.rename(text)
                }
                AppText {
                    id: elapsed
                    objectName: "elapsedTime"
                    anchors.verticalCenter: parent.verticalCenter
                    text: sessionState.elapsedText
                    role: "headlineSmall"
                    color: Theme.primary
                    Accessible.name: qsTr("Elapsed time %1").arg(text)
                }
            }
        }

        section.property: "exerciseId"
        section.delegate: Item {
            id: head
            required property string section
            x: list.columnX
            width: list.columnWidth
            height: 64
            // The card's head: the exercise's symbol, name and last time, and its add-set button.
            readonly property var info: sessionState.heads[head.section] || ({})
            Rectangle {
                anchors.fill: parent
                anchors.topMargin: 8
                radius: 12
                color: Theme.cardFill
                border.color: Theme.cardBorder
            }
            Row {
                x: 16
                y: 16
                spacing: 12
                width: parent.width - 32 - addSet.width
                Icon {
                    anchors.verticalCenter: parent.verticalCenter
                    symbol: head.info.symbol || "fitness_center"
                    size: 24
                    color: Theme.primary
                }
                Column {
                    width: parent.width - 36
                    AppText {
                        objectName: "exerciseTitle"
                        width: parent.width
                        text: head.info.name || ""
                        role: "titleMedium"
                        elide: Text.ElideRight
                    }
                    AppText {
                        objectName: "lastTimeLine"
                        width: parent.width
                        readonly property string last: head.info.lastTime || ""
                        text: last.length > 0 ? qsTr("Last time: %1").arg(last) : qsTr("First time")
                        role: "bodySmall"
                        color: Theme.textMuted
                        elide: Text.ElideRight
                    }
                }
            }
            AppIconButton {
                id: addSet
                objectName: "addWorkoutSetButton"
                anchors.right: parent.right
                anchors.rightMargin: 8
                y: 18
                icon: "add"
                tooltip: qsTr("Add set")
                onClicked: sessionState.addSet(head.section)
            }
        }

        delegate: Item {
            id: delegateRoot
            required property int index
            required property string setId
            required property string exerciseId
            required property string exerciseName
            required property string symbol
            required property string lastTime
            required property int setNumber
            required property string target
            required property bool isTime
            required property string primaryLabel
            required property string primaryText
            required property string primarySuffix
            required property bool primaryIsDecimal
            required property string primaryMessage
            required property bool showsLoad
            required property string loadLabel
            required property string loadText
            required property string loadSuffix
            required property string loadMessage
            required property var seconds
            required property bool completed
            required property bool lastOfExercise
            required property string setKindMark
            required property string setKindName
            required property bool showsRpe
            required property string rpeText
            required property string rpeMessage
            x: list.columnX
            width: list.columnWidth
            height: 56 + (lastOfExercise ? 12 : 0)

            Rectangle {
                anchors.fill: parent
                anchors.bottomMargin: delegateRoot.lastOfExercise ? 4 : 0
                color: Theme.cardFill
                border.color: Theme.cardBorder
                radius: delegateRoot.lastOfExercise ? 12 : 0
            }
            WorkoutSetRow {
                x: 8
                width: parent.width - 16
                session: sessionState
                index: delegateRoot.index
                setId: delegateRoot.setId
                setNumber: delegateRoot.setNumber
                target: delegateRoot.target
                isTime: delegateRoot.isTime
                primaryLabel: delegateRoot.primaryLabel
                primaryText: delegateRoot.primaryText
                primarySuffix: delegateRoot.primarySuffix
                primaryIsDecimal: delegateRoot.primaryIsDecimal
                primaryMessage: delegateRoot.primaryMessage
                showsLoad: delegateRoot.showsLoad
                loadLabel: delegateRoot.loadLabel
                loadText: delegateRoot.loadText
                loadSuffix: delegateRoot.loadSuffix
                loadMessage: delegateRoot.loadMessage
                seconds: delegateRoot.seconds
                completed: delegateRoot.completed
                setKindMark: delegateRoot.setKindMark
                setKindName: delegateRoot.setKindName
                showsRpe: delegateRoot.showsRpe
                rpeText: delegateRoot.rpeText
                rpeMessage: delegateRoot.rpeMessage
            }
        }

        footer: Column {
            x: list.columnX
            width: list.columnWidth
            spacing: 12
            topPadding: 8

            AppText {
                visible: list.count === 0
                text: qsTr("No exercises yet: add one below.")
                role: "bodyMedium"
                color: Theme.textMuted
            }
            Column {
                objectName: "addExerciseHint"
                width: parent.width
                spacing: 8
                visible: sessionState.pickerOpen && sessionState.addableHint.length > 0
                AppText {
                    width: parent.width
                    wrapMode: Text.Wrap
                    text: sessionState.addableHint === "catalogueEmpty"
                          ? qsTr("Your catalogue has no exercises yet. Create them under Exercises; this workout stays open.")
                          : qsTr("Every exercise of your catalogue is already in this workout.")
                    role: "bodyMedium"
                    color: Theme.textMuted
                }
                AppButton {
                    objectName: "goToExercisesButton"
                    visible: sessionState.addableHint === "catalogueEmpty"
                    label: qsTr("Go to Exercises")
                    icon: "fitness_center"
                    variant: "outline"
                    Accessible.name: label
                    onClicked: sessionState.openExercises()
                }
            }
            ExercisePicker {
                objectName: "addExerciseChoices"
                width: parent.width
                visible: sessionState.pickerOpen
                picker: sessionState.picker
                flickable: list
                // As the running workout always had it: no search or tags; a row adds its exercise and closes.
                filterable: false
                checkable: false
                listName: "addExerciseList"
                rowNamePrefix: "addExercise_"
                onPicked: exerciseId => {
                    sessionState.pickerOpen = false
                    sessionState.addExercise(exerciseId)
                }
            }
            AppButton {
                id: addExerciseButton
                objectName: "addExerciseButton"
                label: sessionState.pickerOpen ? qsTr("Close") : qsTr("Add exercise")
                icon: sessionState.pickerOpen ? "close" : "add"
                variant: "outline"
                Accessible.name: label
                onClicked: sessionState.pickerOpen = !sessionState.pickerOpen
            }
            LabeledTextField {
                objectName: "workoutNotesField"
                width: parent.width
                label: qsTr("Notes")
                // As long as the history's CSV import takes, so an export of this workout reads back.
                maximumLength: 10000
                text: sessionState.notes
                onActiveFocusChanged: if (!activeFocus) sessionState.setNotes(text)
                onAccepted: sessionState.setNotes(text)
            }
            Row {
                spacing: 12
                AppButton {
                    objectName: "finishWorkoutButton"
                    label: qsTr("Finish workout")
                    icon: "flag"
                    variant: "primary"
                    Accessible.name: label
                    onClicked: sessionState.finish()
                }
                AppButton {
                    objectName: "discardWorkoutButton"
                    label: qsTr("Discard")
                    icon: "delete_outline"
                    variant: "dangerOutline"
                    Accessible.name: label
                    onClicked: sessionState.confirmDiscard()
                }
            }
        }
    }
}
