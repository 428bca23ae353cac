import QtQuick
import Liftora.core
import Liftora.features.exercises
// One exercise in the list: photo (or type tile), name, type and up to three tag dots, and a
// delete button.
AppCard {
    id: card
    objectName: "exerciseCard"
    property string cardExerciseId
    property string title
    property string subtitle
    property string symbol: "fitness_center"
    // The exercise's photo; the type tile stays until it has loaded (or when there is none).
    property string photoPath
    signal open()
    signal deleteRequested()

    bottomMargin: 8
    enableHover: true
    tappable: true
    onTapped: card.open()
    Accessible.name: title

    Row {
        width: parent.width
        spacing: 16

        Rectangle {
            id: tile
            width: 48
            height: 48
            radius: 8
            anchors.verticalCenter: parent.verticalCenter
            // A tint of the primary colour, so the symbol in the primary colour stands out.
            color: Qt.rgba(Theme.primary.r, Theme.primary.g, Theme.primary.b, 0.15)
            Icon {
                anchors.centerIn: parent
                symbol: card.symbol
                color: Theme.primary
                visible: thumbnail.status !== Image.Ready
            }
            // Decoded off the UI thread at the tile's size, so a long list of large photos
            // scrolls without stalls.
            Image {
                id: thumbnail
                objectName: "exercisePhoto"
                anchors.fill: parent
                source: card.photoPath ? PhotoImages.source(card.photoPath) : ""
                sourceSize: Qt.size(96, 96)
                fillMode: Image.PreserveAspectCrop
                asynchronous: true
                cache: false
                visible: status === Image.Ready
            }
        }

        Column {
            width: parent.width - tile.width - deleteButton.width - 2 * parent.spacing
            anchors.verticalCenter: parent.verticalCenter
            spacing: 4

            AppText {
                objectName: "exerciseName"
                width: parent.width
                text: card.title
                role: "titleMedium"
                elide: Text.ElideRight
            }
            Row {
                spacing: 8
                AppText {
                    objectName: "exerciseType"
                    text: card.subtitle
                    role: "bodySmall"
                    anchors.verticalCenter: parent.verticalCenter
                }
                Row {
                    objectName: "tagDots"
                    anchors.verticalCenter: parent.verticalCenter
                    ExerciseTagDotsState {
                        id: dots
                        exerciseId: card.cardExerciseId
                    }
                    Repeater {
                        model: dots.colors
                        Item {
                            required property color modelData
                            width: 16
                            height: 12
                            Rectangle {
                                objectName: "tagDot"
                                width: 12
                                height: 12
                                radius: 6
                                color: parent.modelData
                            }
                        }
                    }
                }
            }
        }

        AppIconButton {
            id: deleteButton
            objectName: "deleteExerciseButton"
            anchors.verticalCenter: parent.verticalCenter
            icon: "delete_outline"
            tooltip: qsTr("Delete")
            onClicked: card.deleteRequested()
        }
    }
}
