import QtQuick
import QtQuick.Controls.Basic
import Liftora.core
import Liftora.catalogue
import Liftora.features.exercises
// The exercises route: a live, virtualised list of cards with a floating add button.
Item {
    id: screen
    objectName: "exercisesScreen"
    property alias screenState: exercisesState

    ExercisesScreenState {
        id: exercisesState
    }

    BusyIndicator {
        objectName: "exercisesLoading"
        anchors.centerIn: parent
        running: exercisesState.status === "loading"
        visible: running
    }

    AppText {
        objectName: "exercisesError"
        anchors.centerIn: parent
        width: Math.min(implicitWidth, parent.width - 32)
        wrapMode: Text.Wrap
        horizontalAlignment: Text.AlignHCenter
        visible: exercisesState.status === "error"
        text: qsTr("Error: %1").arg(exercisesState.errorText)
    }

    Column {
        objectName: "exercisesEmpty"
        anchors.centerIn: parent
        spacing: 16
        visible: exercisesState.status === "empty"

        Icon {
            anchors.horizontalCenter: parent.horizontalCenter
            symbol: "fitness_center"
            size: 64
            color: Qt.rgba(Theme.primary.r, Theme.primary.g, Theme.primary.b, 0.5)
        }
        AppText {
            anchors.horizontalCenter: parent.horizontalCenter
            text: qsTr("No exercises yet")
            role: "bodyLarge"
        }
        // Nothing is added without the user's choice: the library is offered beside an own one.
        Row {
            anchors.horizontalCenter: parent.horizontalCenter
            spacing: 12
            AppButton {
                objectName: "emptyAddButton"
                label: qsTr("Add Exercise")
                icon: "add"
                variant: "primary"
                size: "medium"
                onClicked: exercisesState.openExerciseForm(-1)
            }
            AppButton {
                objectName: "emptyLibraryButton"
                label: qsTr("Browse the library")
                icon: "menu_book"
                variant: "outline"
                size: "medium"
                Accessible.name: label
                onClicked: exercisesState.openLibrary()
            }
        }
    }

    ListView {
        id: list
        objectName: "exercisesList"
        anchors.fill: parent
        visible: exercisesState.status === "list"
        model: exercisesState.model
        topMargin: 16
        bottomMargin: 16 + 56 + 16 // the last card clears the add button
        spacing: 0
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        reuseItems: false
        // No current card: the view would hand the keyboard to a new current card whenever the
        // rows change, taking it from the search field while the user types.
        currentIndex: -1
        ScrollBar.vertical: PageScrollBar { }

        // Finding an exercise among hundreds: search and tag chips, scrolling with the list.
        // Until the user scrolls, the list stays at its top while the header grows (the tag
        // chips arrive after the first rows): otherwise the view keeps its first card in place
        // and pushes the search field half out of sight.
        property bool userScrolled: false
        onMovementStarted: userScrolled = true
        header: Column {
            x: Theme.contentMargin(list.width)
            width: Theme.contentWidth(list.width)
            onHeightChanged: if (!list.userScrolled) list.positionViewAtBeginning()
            bottomPadding: 12
            spacing: 12
            AppButton {
                objectName: "libraryButton"
                label: qsTr("Browse the library")
                icon: "menu_book"
                variant: "outline"
                size: "small"
                Accessible.name: label
                onClicked: exercisesState.openLibrary()
            }
            ExerciseFilterBar {
                width: parent.width
                searchText: exercisesState.searchText
                tags: exercisesState.tags
                onSearchEdited: text => exercisesState.searchText = text
                onTagToggled: tagId => exercisesState.toggleTag(tagId)
            }
            AppText {
                objectName: "exercisesNoMatch"
                visible: exercisesState.noMatch
                text: qsTr("No exercise matches")
                role: "bodyMedium"
                color: Theme.textMuted
            }
        }

        delegate: ExerciseCard {
            required property int index
            required property string exerciseId
            required property string name
            required property string typeName
            required property string typeSymbol
            // The model's photo path goes straight into the card's own property.
            required photoPath
            // The page's content column (the view places rows only vertically).
            x: Theme.contentMargin(ListView.view.width)
            width: Theme.contentWidth(ListView.view.width)
            cardExerciseId: exerciseId
            title: name
            subtitle: typeName
            symbol: typeSymbol
            onOpen: exercisesState.openExerciseForm(index)
            onDeleteRequested: exercisesState.confirmDelete(index)
        }
    }

    // Round floating add button at the lower right.
    Rectangle {
        id: fab
        objectName: "addExerciseButton"
        width: 56
        height: 56
        radius: 28
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: 16
        color: fabMouse.containsMouse ? Qt.lighter(Theme.fabFill, 1.08) : Theme.fabFill
        Accessible.role: Accessible.Button
        Accessible.name: qsTr("Add Exercise")
        Accessible.onPressAction: exercisesState.openExerciseForm(-1)
        Accessible.focusable: true
        Accessible.focused: activeFocus
        // While the empty list shows its own "Add Exercise" button, the keyboard and a screen
        // reader meet that one only: the same action twice under one name reads as a fault.
        Accessible.ignored: exercisesState.status === "empty"
        // Reached with Tab and pressed with Enter or Space, as a tap does.
        activeFocusOnTab: visible && enabled && exercisesState.status !== "empty"
        Keys.onPressed: event => {
            if (Keyboard.activates(event.key, event.modifiers)) {
                event.accepted = true
                exercisesState.openExerciseForm(-1)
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
            onClicked: exercisesState.openExerciseForm(-1)
        }
    }
}
