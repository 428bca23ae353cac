pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import Liftora.core
import Liftora.features.routines
// The Routines route: a card per routine (name, description, exercise count, estimated length)
// with start, edit and delete; the add button opens the editor on a new routine. Without any
// routine it explains what a routine is.
Item {
    id: screen
    objectName: "routinesScreen"

    property alias screenState: routinesState

    RoutinesScreenState {
        id: routinesState
    }

    Column {
        objectName: "routinesEmpty"
        anchors.centerIn: parent
        width: Math.min(parent.width - 48, 420)
        spacing: 16
        visible: !routinesState.loading && routinesState.routines.length === 0

        Icon {
            anchors.horizontalCenter: parent.horizontalCenter
            symbol: "repeat"
            size: 64
            color: Qt.rgba(Theme.primary.r, Theme.primary.g, Theme.primary.b, 0.5)
        }
        AppText {
            anchors.horizontalCenter: parent.horizontalCenter
            text: qsTr("No routines yet")
            role: "titleMedium"
        }
        AppText {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: qsTr("A routine is a workout you repeat, such as \"Push day\" or \"Legs\": exercises from your catalogue in order, with target sets, reps and rest. Start it in one step.")
            role: "bodyMedium"
            color: Theme.textMuted
        }
        AppButton {
            objectName: "emptyAddRoutineButton"
            anchors.horizontalCenter: parent.horizontalCenter
            label: qsTr("Create routine")
            icon: "add"
            variant: "primary"
            Accessible.name: label
            onClicked: routinesState.addRoutine()
        }
    }

    ListView {
        id: list
        objectName: "routinesList"
        anchors.fill: parent
        visible: routinesState.routines.length > 0
        model: routinesState.routines
        topMargin: 16
        bottomMargin: 16 + 56 + 16 // the last card clears the add button
        spacing: 12
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: PageScrollBar { }

        delegate: AppCard {
            id: card
            required property var modelData
            required property int index
            objectName: "routineCard_" + modelData.name
            // The page's content column (the view places rows only vertically).
            x: Theme.contentMargin(ListView.view.width)
            width: Theme.contentWidth(ListView.view.width)
            tappable: true
            onTapped: routinesState.editRoutine(card.modelData.id)
            Accessible.role: Accessible.Button
            Accessible.name: card.modelData.name

            Row {
                width: parent.width
                spacing: 12
                Rectangle {
                    anchors.verticalCenter: parent.verticalCenter
                    width: 44
                    height: 44
                    radius: 12
                    color: Qt.rgba(Theme.primary.r, Theme.primary.g, Theme.primary.b, 0.12)
                    Icon {
                        anchors.centerIn: parent
                        symbol: "repeat"
                        size: 22
                        color: Theme.primary
                    }
                }
                Column {
                    anchors.verticalCenter: parent.verticalCenter
                    width: parent.width - 44 - 12 - actions.width - 12
                    spacing: 2
                    AppText {
                        width: parent.width
                        text: card.modelData.name
                        role: "titleMedium"
                        elide: Text.ElideRight
                    }
                    AppText {
                        width: parent.width
                        visible: card.modelData.description !== ""
                        text: card.modelData.description
                        role: "bodyMedium"
                        color: Theme.textMuted
                        elide: Text.ElideRight
                        maximumLineCount: 2
                        wrapMode: Text.Wrap
                    }
                    AppText {
                        objectName: "routineFacts"
                        width: parent.width
                        text: card.modelData.duration !== ""
                              ? card.modelData.exercises + " · " + card.modelData.duration
                              : card.modelData.exercises
                        role: "bodySmall"
                        color: Theme.textMuted
                    }
                }
                Row {
                    id: actions
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 4
                    AppButton {
                        objectName: "startRoutineButton"
                        anchors.verticalCenter: parent.verticalCenter
                        label: qsTr("Start")
                        icon: "play_arrow"
                        size: "small"
                        variant: "primary"
                        actionEnabled: card.modelData.startable
                        Accessible.name: qsTr("Start %1").arg(card.modelData.name)
                        onClicked: routinesState.startRoutine(card.modelData.id)
                    }
                    AppIconButton {
                        objectName: "deleteRoutineButton"
                        anchors.verticalCenter: parent.verticalCenter
                        icon: "delete_outline"
                        tooltip: qsTr("Delete")
                        Accessible.name: qsTr("Delete %1").arg(card.modelData.name)
                        onClicked: routinesState.confirmDelete(card.modelData.id)
                    }
                }
            }
        }
    }

    Rectangle {
        id: fab
        objectName: "addRoutineButton"
        visible: routinesState.routines.length > 0
        width: 56
        height: 56
        radius: 28
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: 16
        color: fabMouse.containsMouse ? Qt.lighter(Theme.fabFill, 1.08) : Theme.fabFill
        Accessible.role: Accessible.Button
        Accessible.name: qsTr("Create routine")
        Accessible.onPressAction: routinesState.addRoutine()
        Accessible.focusable: true
        Accessible.focused: activeFocus
        // Reached with Tab and pressed with Enter or Space, as a tap does.
        activeFocusOnTab: visible && enabled
        Keys.onPressed: event => {
            if (Keyboard.activates(event.key, event.modifiers)) {
                event.accepted = true
                routinesState.addRoutine()
            }
        }
        FocusRing {
            targetRadius: 28
        }

        BoxShadow {
            anchors.fill: parent
            radius: 28
            z: -1
            shadows: [{color: Qt.rgba(Theme.shadow.r, Theme.shadow.g, Theme.shadow.b, 0.3), x: 0, y: 4, blur: 8}]
        }
        Icon {
            anchors.centerIn: parent
            symbol: "add"
            color: Theme.fabSymbol
        }
        MouseArea {
            id: fabMouse
            anchors.fill: parent
            hoverEnabled: true
            cursorShape: Qt.PointingHandCursor
            onClicked: routinesState.addRoutine()
        }
    }
}
