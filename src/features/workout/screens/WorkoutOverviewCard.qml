import QtQuick
import Liftora.core
import Liftora.features.workout
// One finished workout: name and date, then duration, exercises, sets done and volume. A tap
// opens its detail page.
AppCard {
    id: card
    objectName: "workoutOverview_" + (overview ? overview.name : "")
    tappable: true
    Accessible.role: Accessible.Button
    Accessible.name: overview ? overview.name : ""

    // {id, name, date, duration, exercises, sets, volume}
    property var overview
    property bool deletable: false
    signal deleteClicked()

    Item {
        width: parent.width
        implicitHeight: column.implicitHeight
        Column {
            id: column
            width: parent.width - (card.deletable ? 48 : 0)
            spacing: 4
            AppText {
                width: parent.width
                text: card.overview.name
                role: "titleMedium"
                elide: Text.ElideRight
            }
            // A workout keeps its date as name until renamed: the date once is enough.
            AppText {
                visible: card.overview.date !== card.overview.name
                text: card.overview.date
                role: "bodySmall"
                color: Theme.textMuted
            }
            AppText {
                objectName: "workoutOverviewFigures"
                width: parent.width
                wrapMode: Text.Wrap
                text: qsTr("%1 · Exercises: %2 · Sets done: %3 · Volume: %4").arg(card.overview.duration)
                      .arg(card.overview.exercises).arg(card.overview.sets)
                      .arg(card.overview.volume.replace(" ", "\u00a0"))
                role: "bodyMedium"
            }
        }
        AppIconButton {
            objectName: "deleteWorkoutButton"
            visible: card.deletable
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            icon: "delete_outline"
            tooltip: qsTr("Delete workout")
            onClicked: card.deleteClicked()
        }
    }
}
