pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import Liftora.core
import Liftora.features.workout
// One workout as it was done: date, duration, sets done and volume, notes, then per exercise its
// sets; deleting asks first.
PageFrame {
    id: page
    objectName: "workoutDetailScreen"

    property string workoutId
    property alias screenState: detail

    title: qsTr("Workout details")

    WorkoutDetailState {
        id: detail
        workoutId: page.workoutId
    }

    ProgressRing {
        anchors.centerIn: parent
        visible: detail.loading
        size: 36
        stroke: 3
        color: Theme.primary
    }

    AppText {
        objectName: "workoutMissing"
        anchors.centerIn: parent
        visible: detail.missing
        text: qsTr("This workout no longer exists.")
        role: "bodyLarge"
        color: Theme.textMuted
    }

    Flickable {
        id: flick
        objectName: "workoutDetailFlick"
        anchors.fill: parent
        visible: !detail.loading && !detail.missing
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
            spacing: 12

            AppCard {
                width: content.width
                Column {
                    width: parent.width
                    spacing: 6
                    AppText {
                        objectName: "workoutDetailName"
                        width: parent.width
                        text: detail.name
                        role: "headlineSmall"
                        wrapMode: Text.Wrap
                    }
                    AppText {
                        objectName: "workoutDetailDate"
                        visible: detail.date !== detail.name
                        width: parent.width
                        text: detail.date
                        role: "bodyMedium"
                        color: Theme.textMuted
                    }
                    AppText {
                        objectName: "workoutDetailFigures"
                        width: parent.width
                        wrapMode: Text.Wrap
                        text: qsTr("Duration: %1 · Sets done: %2 · Volume: %3").arg(detail.duration).arg(detail.setsDone)
                              .arg(detail.volume.replace(" ", "\u00a0"))
                        role: "bodyLarge"
                    }
                    AppText {
                        objectName: "workoutDetailNotes"
                        width: parent.width
                        visible: detail.notes.length > 0
                        wrapMode: Text.Wrap
                        text: qsTr("Notes: %1").arg(detail.notes)
                        role: "bodyMedium"
                    }
                }
            }

            Repeater {
                model: detail.exercises
                delegate: AppCard {
                    id: exerciseCard
                    required property var modelData
                    objectName: "workoutDetailExercise_" + modelData.name
                    width: content.width
                    Column {
                        width: parent.width
                        spacing: 4
                        Row {
                            width: parent.width
                            spacing: 12
                            Icon {
                                anchors.verticalCenter: parent.verticalCenter
                                symbol: exerciseCard.modelData.symbol
                                size: 22
                                color: Theme.primary
                            }
                            AppText {
                                anchors.verticalCenter: parent.verticalCenter
                                width: parent.width - 34 - (volumeText.visible ? volumeText.width + 12 : 0)
                                text: exerciseCard.modelData.name
                                role: "titleMedium"
                                elide: Text.ElideRight
                            }
                            AppText {
                                id: volumeText
                                objectName: "exerciseVolume"
                                anchors.verticalCenter: parent.verticalCenter
                                visible: exerciseCard.modelData.volume.length > 0
                                text: qsTr("Volume: %1").arg(exerciseCard.modelData.volume)
                                role: "bodyMedium"
                                color: Theme.textMuted
                            }
                        }
                        Repeater {
                            model: exerciseCard.modelData.sets
                            delegate: Row {
                                id: setRow
                                required property var modelData
                                x: 34
                                height: 32
                                spacing: 12
                                AppText {
                                    anchors.verticalCenter: parent.verticalCenter
                                    width: 28
                                    text: setRow.modelData.number
                                    role: "bodyMedium"
                                    color: Theme.textMuted
                                }
                                AppText {
                                    anchors.verticalCenter: parent.verticalCenter
                                    text: setRow.modelData.text
                                    role: "bodyLarge"
                                    color: setRow.modelData.done ? Theme.textMain : Theme.textMuted
                                }
                                Icon {
                                    anchors.verticalCenter: parent.verticalCenter
                                    symbol: setRow.modelData.done ? "check_circle" : "radio_button_unchecked"
                                    size: 18
                                    color: setRow.modelData.done ? Theme.primary : Theme.textMuted
                                    Accessible.name: setRow.modelData.done ? qsTr("Done") : qsTr("Not done")
                                }
                            }
                        }
                    }
                }
            }

            AppButton {
                objectName: "deleteWorkoutButton"
                label: qsTr("Delete workout")
                icon: "delete_outline"
                variant: "dangerOutline"
                Accessible.name: label
                onClicked: detail.confirmDelete()
            }
        }
    }
}
