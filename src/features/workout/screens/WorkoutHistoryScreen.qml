import QtQuick
import QtQuick.Controls.Basic
import Liftora.core
import Liftora.features.workout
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
        visible: !history.loading && history.empty
        text: qsTr("No finished workouts yet")
        role: "bodyLarge"
        color: Theme.textMuted
    }

    // Made once the first rows are read, and in slices between frames: its first cards come
    // with it, so opening a long history never holds up a frame.
    Loader {
        anchors.fill: parent
        active: !history.loading
        asynchronous: true
        sourceComponent: ListView {
            id: list
            objectName: "historyList"
            // Sized while it is made, so its first cards are made with it.
            width: parent ? parent.width : 0
            height: parent ? parent.height : 0
            topMargin: 16
            bottomMargin: 16
            spacing: 12
            boundsBehavior: Flickable.StopAtBounds
            clip: true
            model: history.rows
            ScrollBar.vertical: PageScrollBar { }
            // Not while the first cards are being laid out (the view starts at its end while empty).
            onAtYEndChanged: if (atYEnd && contentHeight > height) history.loadMore()

            delegate: WorkoutOverviewCard {
                required overview
                x: Theme.contentMargin(list.width)
                width: Theme.contentWidth(list.width)
                deletable: true
                onDeleteClicked: history.confirmDelete(overview.id)
                onTapped: history.openWorkout(overview.id)
            }
        }
    }
}
