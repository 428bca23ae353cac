pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import Liftora

// Every finished workout, newest first; more are read as the list nears its end.
PageFrame {
    id: page
    objectName: "workoutHistoryScreen"

    property alias screenState: history

    title: qsTr("Workout history")

    WorkoutHistoryState {
        id: history
    }

    AppText {
        objectName: "historyEmpty"
        anchors.centerIn: parent
        visible: !history.loading && history.items.length === 0
        text: qsTr("No finished workouts yet")
        role: "bodyLarge"
        color: Theme.textMuted
    }

    ListView {
        id: list
        objectName: "historyList"
        anchors.fill: parent
        topMargin: 16
        bottomMargin: 16
        spacing: 12
        boundsBehavior: Flickable.StopAtBounds
        clip: true
        model: history.items
        ScrollBar.vertical: ScrollBar { }
        onAtYEndChanged: if (atYEnd) history.loadMore()

        delegate: WorkoutOverviewCard {
            required property var modelData
            x: 16
            width: Math.min(list.width - 32, 900)
            overview: modelData
            deletable: true
            onDeleteClicked: history.confirmDelete(modelData.id)
            onTapped: history.openWorkout(modelData.id)
        }
    }
}
