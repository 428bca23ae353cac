pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import QtQuick.Controls.Basic
import Liftora

// The training phases in their order, the active one marked; add, edit, activate and delete.
PageFrame {
    id: page
    objectName: "phasesScreen"

    property alias screenState: phasesState

    title: qsTr("Phases")
    showAddButton: true
    addLabel: qsTr("Add Phase")
    onAddClicked: phasesState.showPhaseDialog("")

    PhasesScreenState {
        id: phasesState
    }

    ProgressRing {
        objectName: "phasesLoading"
        anchors.centerIn: parent
        visible: phasesState.loading
        size: 36
        stroke: 3
        color: Theme.primary
    }

    Column {
        objectName: "phasesEmpty"
        anchors.centerIn: parent
        visible: !phasesState.loading && phasesState.count === 0
        spacing: 16

        Icon {
            anchors.horizontalCenter: parent.horizontalCenter
            symbol: "trending_up"
            size: 64
            color: Theme.primary
            opacity: 0.5
        }
        AppText {
            anchors.horizontalCenter: parent.horizontalCenter
            // The default phase's name, the same in every language.
            text: "Standard"
            role: "bodyLarge"
        }
    }

    ListView {
        id: list
        objectName: "phasesList"
        anchors.fill: parent
        topMargin: 16
        bottomMargin: page.addButtonClearance
        visible: !phasesState.loading && phasesState.count > 0
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        // Wheel, touchpad and a scroll bar, like every scrolling page.
        ScrollBar.vertical: ScrollBar { }
        model: phasesState.phases

        delegate: AppCard {
            id: card
            required property var modelData
            required property int index

            objectName: "phaseCard_" + index
            // The page's content column (the view places rows only vertically).
            x: Theme.contentMargin(ListView.view.width)
            width: Theme.contentWidth(ListView.view.width)
            enableHover: true
            tappable: true
            bottomMargin: 8
            Accessible.name: modelData.name
            onTapped: phasesState.showPhaseDialog(modelData.id)

            RowLayout {
                width: parent.width
                spacing: 0

                Rectangle {
                    objectName: "phaseTile"
                    Layout.preferredWidth: 40
                    Layout.preferredHeight: 40
                    radius: 8
                    color: card.modelData.tileColor

                    Icon {
                        anchors.centerIn: parent
                        width: 20
                        height: 20
                        symbol: card.modelData.active ? "check" : "trending_up"
                        size: 20
                        color: Theme.onAccent
                    }
                }
                ColumnLayout {
                    Layout.fillWidth: true
                    Layout.leftMargin: 16
                    spacing: 0

                    AppText {
                        objectName: "phaseName"
                        Layout.fillWidth: true
                        text: card.modelData.name
                        role: "titleMedium"
                        elide: Text.ElideRight
                    }
                    AppText {
                        objectName: "activeMark"
                        visible: card.modelData.active
                        text: qsTr("Active")
                        role: "bodySmall"
                        color: Theme.positive
                    }
                }
                TextActionButton {
                    objectName: "setActiveButton"
                    visible: !card.modelData.active
                    label: qsTr("Set as active")
                    onClicked: phasesState.setActivePhase(card.modelData.id)
                }
                AppIconButton {
                    objectName: "deletePhaseButton"
                    visible: phasesState.count > 1
                    icon: "delete_outline"
                    tooltip: qsTr("Delete")
                    onClicked: phasesState.confirmDelete(card.modelData.id)
                }
            }
        }
    }
}
