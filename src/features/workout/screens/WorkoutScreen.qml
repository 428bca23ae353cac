pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import Liftora.core
import Liftora.catalogue
import Liftora.features.workout
// The Workout route: continue the unfinished workout, start one from chosen exercises, and the
// recent workouts with the way to the whole history.
Item {
    id: screen
    objectName: "workoutScreen"

    property alias screenState: home

    WorkoutScreenState {
        id: home
    }

    Flickable {
        id: flick
        objectName: "workoutHomeFlick"
        anchors.fill: parent
        contentWidth: width
        contentHeight: content.height + 32
        boundsBehavior: Flickable.StopAtBounds
        clip: true
        ScrollBar.vertical: PageScrollBar { }

        Column {
            id: content
            x: Theme.contentMargin(flick.width)
            y: 16
            width: Theme.contentWidth(flick.width)
            spacing: 16

            AppCard {
                objectName: "continueWorkoutCard"
                width: content.width
                visible: home.hasUnfinished
                // The button goes below the text where the two do not fit side by side.
                Flow {
                    width: parent.width
                    spacing: 16
                    Row {
                        spacing: 16
                        width: Math.min(parent.width, Math.max(240, parent.width - continueButton.width - 16))
                        Icon {
                            anchors.verticalCenter: parent.verticalCenter
                            symbol: "play_circle_filled"
                            size: 40
                            color: Theme.primary
                        }
                        Column {
                            anchors.verticalCenter: parent.verticalCenter
                            width: parent.width - 40 - 16
                            AppText {
                                width: parent.width
                                text: qsTr("Workout in progress")
                                role: "titleMedium"
                                elide: Text.ElideRight
                            }
                            AppText {
                                width: parent.width
                                text: home.unfinishedName
                                role: "bodyMedium"
                                color: Theme.textMuted
                                elide: Text.ElideRight
                            }
                        }
                    }
                    AppButton {
                        id: continueButton
                        objectName: "continueWorkoutButton"
                        label: qsTr("Continue workout")
                        icon: "play_arrow"
                        Accessible.name: label
                        onClicked: home.continueWorkout()
                    }
                }
            }

            AppCard {
                id: startCard
                objectName: "startWorkoutCard"
                width: content.width
                visible: !home.hasUnfinished
                Column {
                    width: parent.width
                    spacing: 12
                    AppText {
                        text: qsTr("Start workout")
                        role: "titleLarge"
                    }
                    AppText {
                        visible: !home.catalogueEmpty
                        width: parent.width
                        wrapMode: Text.Wrap
                        text: qsTr("Choose exercises; their sets come from the active phase.")
                        role: "bodyMedium"
                        color: Theme.textMuted
                    }
                    // An empty catalogue: nothing to filter or choose, only the way to make one.
                    Column {
                        objectName: "emptyCatalogueHint"
                        width: parent.width
                        spacing: 8
                        visible: home.catalogueEmpty
                        AppText {
                            width: parent.width
                            wrapMode: Text.Wrap
                            text: qsTr("Your catalogue has no exercises yet. Create them under Exercises, then choose them here.")
                            role: "bodyMedium"
                        }
                        Flow {
                            width: parent.width
                            spacing: 12
                            AppButton {
                                objectName: "goToExercisesButton"
                                label: qsTr("Go to Exercises")
                                icon: "fitness_center"
                                variant: "outline"
                                Accessible.name: label
                                onClicked: home.openExercises()
                            }
                            AppButton {
                                objectName: "browseLibraryButton"
                                label: qsTr("Browse the library")
                                icon: "menu_book"
                                variant: "outline"
                                Accessible.name: label
                                onClicked: WindowHosts.navigator.pushRoute("exercise_library")
                            }
                        }
                    }
                    ExercisePicker {
                        objectName: "workoutExercisePicker"
                        visible: !home.catalogueEmpty
                        width: parent.width
                        picker: home.picker
                        flickable: flick
                        listName: "catalogueList"
                        rowNamePrefix: "catalogueExercise_"
                        onPicked: exerciseId => home.toggleExercise(exerciseId)
                    }
                    AppText {
                        objectName: "noMatchingExercises"
                        visible: home.noMatch
                        width: parent.width
                        wrapMode: Text.Wrap
                        text: qsTr("No exercise matches the search and the chosen tags.")
                        role: "bodyMedium"
                        color: Theme.textMuted
                    }
                    AppButton {
                        objectName: "startWorkoutButton"
                        label: home.chosenCount > 0 ? qsTr("Start workout (%1)").arg(home.chosenCount)
                                                   : qsTr("Start empty workout")
                        icon: "play_arrow"
                        variant: "primary"
                        Accessible.name: label
                        onClicked: home.startWorkout()
                    }

                    // Or in one step from a routine: its exercises in order, with its targets.
                    Column {
                        objectName: "startFromRoutine"
                        width: parent.width
                        spacing: 8
                        visible: home.routines.length > 0
                        AppText {
                            topPadding: 8
                            text: qsTr("Start from a routine")
                            role: "titleMedium"
                        }
                        Flow {
                            width: parent.width
                            spacing: 8
                            Repeater {
                                model: home.routines
                                delegate: AppButton {
                                    required property var modelData
                                    objectName: "startRoutine_" + modelData.name
                                    label: modelData.name + " · " + modelData.exercises
                                    icon: "repeat"
                                    variant: "outline"
                                    size: "small"
                                    Accessible.name: qsTr("Start from a routine: %1").arg(modelData.name)
                                    onClicked: home.startRoutine(modelData.id)
                                }
                            }
                        }
                    }
                }
            }

            Row {
                width: content.width
                AppText {
                    width: parent.width - historyButton.width
                    anchors.verticalCenter: parent.verticalCenter
                    text: qsTr("Recent workouts")
                    role: "titleMedium"
                }
                AppButton {
                    id: historyButton
                    objectName: "openHistoryButton"
                    label: qsTr("History")
                    icon: "history"
                    variant: "outline"
                    size: "small"
                    Accessible.name: label
                    onClicked: home.openHistory()
                }
            }

            AppText {
                objectName: "noRecentWorkouts"
                visible: !home.loading && home.recent.length === 0
                text: qsTr("No finished workouts yet")
                role: "bodyMedium"
                color: Theme.textMuted
            }

            Repeater {
                model: home.recent
                delegate: WorkoutOverviewCard {
                    required property var modelData
                    width: content.width
                    overview: modelData
                    onTapped: home.openWorkout(modelData.id)
                }
            }
        }
    }
}
