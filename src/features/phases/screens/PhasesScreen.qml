pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Liftora.core
import Liftora.features.phases
// The training phases in their order, the active one marked; add, edit, activate and delete.
NameColorListPage {
    id: page
    objectName: "phasesScreen"

    property alias screenState: phasesState

    title: qsTr("Phases")
    addLabel: qsTr("Add Phase")
    onAddClicked: phasesState.showPhaseDialog("")
    listState: phasesState
    listName: "phases"
    rows: phasesState.phases

    PhasesScreenState {
        id: phasesState
    }

    emptyContent: [
        Icon {
            anchors.horizontalCenter: parent.horizontalCenter
            symbol: "trending_up"
            size: 64
            color: Theme.primary
            opacity: 0.5
        },
        AppText {
            anchors.horizontalCenter: parent.horizontalCenter
            // The default phase's name, the same in every language.
            text: "Standard"
            role: "bodyLarge"
        }
    ]

    rowCard: NameColorCard {
        id: card
        required property var modelData
        required property int index

        objectName: "phaseCard_" + index
        row: modelData
        tileName: "phaseTile"
        symbol: modelData.active ? "check" : "trending_up"
        onTapped: phasesState.showPhaseDialog(modelData.id)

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
