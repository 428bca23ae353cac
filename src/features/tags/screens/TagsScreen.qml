pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Liftora.core
import Liftora.features.tags
// The exercise tags by name; add, edit and delete.
NameColorListPage {
    id: page
    objectName: "tagsScreen"

    property alias screenState: tagsState

    // The same in every language.
    title: qsTr("Tags")
    addLabel: qsTr("Add Tag")
    onAddClicked: tagsState.showTagDialog("")
    listState: tagsState
    listName: "tags"
    rows: tagsState.tags

    TagsScreenState {
        id: tagsState
    }

    emptyContent: [
        Icon {
            anchors.horizontalCenter: parent.horizontalCenter
            symbol: "label_outline"
            size: 64
            color: Theme.primary
            opacity: 0.5
        },
        AppText {
            anchors.horizontalCenter: parent.horizontalCenter
            text: qsTr("No tags yet")
            role: "bodyLarge"
        },
        AppButton {
            objectName: "emptyAddTagButton"
            anchors.horizontalCenter: parent.horizontalCenter
            label: qsTr("Add Tag")
            icon: "add"
            variant: "primary"
            size: "medium"
            onClicked: tagsState.showTagDialog("")
        }
    ]

    rowCard: NameColorCard {
        id: card
        required property var modelData
        required property int index

        objectName: "tagCard_" + index
        row: modelData
        tileName: "tagTile"
        symbol: "label"
        onTapped: tagsState.showTagDialog(modelData.id)

        AppText {
            objectName: "tagName"
            Layout.fillWidth: true
            Layout.leftMargin: 16
            text: card.modelData.name
            role: "titleMedium"
            elide: Text.ElideRight
        }
        AppIconButton {
            objectName: "deleteTagButton"
            icon: "delete_outline"
            tooltip: qsTr("Delete")
            onClicked: tagsState.confirmDelete(card.modelData.id)
        }
    }
}
