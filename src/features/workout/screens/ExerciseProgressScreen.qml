pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import Liftora.core
import Liftora.features.workout
// An exercise's personal records and two charts over its finished workouts: the best estimated
// one-rep max and the volume per workout.
PageFrame {
    id: page
    objectName: "exerciseProgressScreen"

    property string exerciseId
    property alias screenState: progress

    title: progress.exerciseName.length > 0 ? qsTr("Progress: %1").arg(progress.exerciseName) : qsTr("Progress")

    ExerciseProgressState {
        id: progress
        exerciseId: page.exerciseId
    }

    Flickable {
        id: flick
        anchors.fill: parent
        contentHeight: column.height + 32
        boundsBehavior: Flickable.StopAtBounds
        clip: true
        ScrollBar.vertical: PageScrollBar { }

        Column {
            id: column
            x: Theme.contentMargin(flick.width)
            y: 16
            width: Theme.contentWidth(flick.width)
            spacing: 16

            AppCard {
                objectName: "recordsCard"
                width: column.width
                Column {
                    width: parent.width
                    spacing: 8
                    AppText {
                        text: qsTr("Personal records")
                        role: "titleMedium"
                    }
                    AppText {
                        visible: !progress.loading && progress.records.length === 0
                        text: qsTr("No finished workout with this exercise yet")
                        role: "bodyMedium"
                        color: Theme.textMuted
                    }
                    Repeater {
                        model: progress.records
                        delegate: Row {
                            id: recordRow
                            required property var modelData
                            objectName: "record_" + modelData.label
                            width: column.width - 32
                            spacing: 8
                            Icon {
                                symbol: "emoji_events"
                                size: 18
                                color: Theme.record
                            }
                            AppText {
                                width: recordRow.width - 26
                                wrapMode: Text.Wrap
                                text: qsTr("%1: %2").arg(recordRow.modelData.label).arg(recordRow.modelData.value)
                                role: "bodyLarge"
                            }
                        }
                    }
                }
            }

            SegmentedSelector {
                objectName: "rangeSelector"
                width: column.width
                visible: progress.maxOneRepMax > 0 || progress.maxVolume > 0
                labels: [qsTr("3 months"), qsTr("1 year"), qsTr("All")]
                currentIndex: progress.range
                onChosen: index => progress.chooseRange(index)
            }

            AppCard {
                width: column.width
                visible: progress.maxOneRepMax > 0
                ProgressChart {
                    objectName: "oneRepMaxChart"
                    width: parent.width
                    height: 240
                    title: qsTr("Best estimated one-rep max")
                    series: progress.oneRepMaxChart
                    bestText: progress.bestOneRepMaxText
                    emptyText: qsTr("No finished workout in this period")
                    // Both charts are as wide: the state reduces both series to this many columns.
                    onPlotWidthChanged: progress.chartColumns = plotWidth
                    Component.onCompleted: progress.chartColumns = plotWidth
                }
            }

            AppCard {
                width: column.width
                visible: progress.maxVolume > 0
                ProgressChart {
                    objectName: "volumeChart"
                    width: parent.width
                    height: 240
                    title: qsTr("Volume per workout")
                    series: progress.volumeChart
                    bestText: progress.bestVolumeText
                    emptyText: qsTr("No finished workout in this period")
                    lineColor: Theme.secondary
                }
            }
        }
    }
}
