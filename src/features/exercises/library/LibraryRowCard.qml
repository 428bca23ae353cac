import QtQuick
import Liftora.core
import Liftora.features.exercises

// One entry of the library page: its selection box, name, primary muscles and equipment, and
// whether it is in the catalogue already.
AppCard {
    id: card
    required property string libraryId
    required property string name
    required property string muscles
    required property string equipment
    required property bool added
    required property bool selected

    signal open()
    signal toggle()

    objectName: "libraryRow_" + libraryId
    bottomMargin: 8
    tappable: true
    onTapped: card.open()
    Accessible.name: name

    Row {
        width: parent.width
        spacing: 12
        AppIconButton {
            objectName: "librarySelect_" + card.libraryId
            anchors.verticalCenter: parent.verticalCenter
            icon: card.selected ? "check_box" : "check_box_outline_blank"
            tooltip: card.selected ? qsTr("Deselect") : qsTr("Select")
            onClicked: card.toggle()
        }
        Column {
            width: parent.width - 48 - 12 - (addedMark.visible ? addedMark.width + 12 : 0)
            anchors.verticalCenter: parent.verticalCenter
            spacing: 4
            AppText {
                width: parent.width
                text: card.name
                role: "titleMedium"
                elide: Text.ElideRight
            }
            AppText {
                width: parent.width
                text: [card.muscles, card.equipment].join(" · ")
                role: "bodySmall"
                color: Theme.textMuted
                elide: Text.ElideRight
            }
        }
        Row {
            id: addedMark
            objectName: "libraryAdded_" + card.libraryId
            visible: card.added
            anchors.verticalCenter: parent.verticalCenter
            spacing: 4
            Icon {
                symbol: "check_circle"
                size: 18
                color: Theme.positive
            }
            AppText {
                text: qsTr("Added")
                role: "bodySmall"
                color: Theme.positive
            }
        }
    }
}
