pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import QtQuick.Controls.Basic
import Liftora

// The exercise tags by name; add, edit and delete.
PageFrame {
    id: page
    objectName: "tagsScreen"

    property alias screenState: tagsState

    // The same in every language.
    title: qsTr("Tags")
    showAddButton: true
    addLabel: qsTr("Add Tag")
    onAddClicked: tagsState.showTagDialog("")

    TagsScreenState {
        id: tagsState
    }

    ProgressRing {
        objectName: "tagsLoading"
        anchors.centerIn: parent
        visible: tagsState.loading
        size: 36
        stroke: 3
        color: Theme.primary
    }

    Column {
        objectName: "tagsEmpty"
        anchors.centerIn: parent
        visible: !tagsState.loading && tagsState.count === 0
        spacing: 16

        Icon {
            anchors.horizontalCenter: parent.horizontalCenter
            symbol: "label_outline"
            size: 64
            color: Theme.primary
            opacity: 0.5
        }
        AppText {
            anchors.horizontalCenter: parent.horizontalCenter
            text: qsTr("No tags yet")
            role: "bodyLarge"
        }
        AppButton {
            objectName: "emptyAddTagButton"
            anchors.horizontalCenter: parent.horizontalCenter
            label: qsTr("Add Tag")
            icon: "add"
            variant: "primary"
            size: "medium"
            onClicked: tagsState.showTagDialog("")
        }
    }

    ListView {
        objectName: "tagsList"
        anchors.fill: parent
        topMargin: 16
        bottomMargin: page.addButtonClearance
        visible: !tagsState.loading && tagsState.count > 0
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        // Wheel, touchpad and a scroll bar, like every scrolling page.
        ScrollBar.vertical: ScrollBar { }
        model: tagsState.tags

        delegate: AppCard {
            id: card
            required property var modelData
            required property int index

            objectName: "tagCard_" + index
            // The page's content column (the view places rows only vertically).
            x: Theme.contentMargin(ListView.view.width)
            width: Theme.contentWidth(ListView.view.width)
            enableHover: true
            tappable: true
            bottomMargin: 8
            Accessible.name: modelData.name
            onTapped: tagsState.showTagDialog(modelData.id)

            RowLayout {
                width: parent.width
                spacing: 0

                Rectangle {
                    objectName: "tagTile"
                    Layout.preferredWidth: 40
                    Layout.preferredHeight: 40
                    radius: 8
                    color: card.modelData.tileColor

                    Icon {
                        anchors.centerIn: parent
                        width: 20
                        height: 20
                        symbol: "label"
                        size: 20
                        color: Theme.onAccent
                    }
                }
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
    }
}
