import QtQuick
import QtQuick.Controls.Basic
import Liftora.core
import Liftora.features.exercises

// The built-in exercise library: search, muscle and equipment filters, the chosen entry's
// muscles, equipment and how-to, and adding one or many entries to the catalogue.
PageFrame {
    id: page
    objectName: "libraryScreen"
    property alias screenState: libraryState

    title: qsTr("Exercise library")

    LibraryScreenState {
        id: libraryState
    }

    // Side by side when there is room; otherwise the detail takes the list's place.
    readonly property bool wide: width >= 880
    readonly property bool detailShown: libraryState.detail.id !== undefined

    BusyIndicator {
        objectName: "libraryLoading"
        anchors.centerIn: parent
        running: libraryState.status === "loading"
        visible: running
    }

    AppText {
        objectName: "libraryError"
        anchors.centerIn: parent
        width: Math.min(implicitWidth, parent.width - 32)
        wrapMode: Text.Wrap
        horizontalAlignment: Text.AlignHCenter
        visible: libraryState.status === "error"
        text: qsTr("The exercise library could not be read. Your own exercises work as before.")
    }

    Item {
        id: content
        anchors.fill: parent
        visible: libraryState.status === "ready"

        Item {
            id: listPane
            anchors.left: parent.left
            anchors.top: parent.top
            anchors.bottom: addBar.top
            width: page.wide && page.detailShown ? parent.width * 0.55 : parent.width
            visible: page.wide || !page.detailShown

            ListView {
                id: list
                objectName: "libraryList"
                anchors.fill: parent
                model: libraryState.model
                topMargin: 16
                bottomMargin: 16
                clip: true
                boundsBehavior: Flickable.StopAtBounds
                currentIndex: -1
                ScrollBar.vertical: ScrollBar { }

                // Until the user scrolls, the list stays at its top while the header grows and
                // while a search changes the rows, so the search field stays in sight.
                property bool userScrolled: false
                onMovementStarted: userScrolled = true
                onCountChanged: if (!userScrolled) positionViewAtBeginning()

                header: Column {
                    onHeightChanged: if (!list.userScrolled) list.positionViewAtBeginning()
                    x: Theme.contentMargin(list.width)
                    width: Theme.contentWidth(list.width)
                    bottomPadding: 12
                    spacing: 12
                    LabeledTextField {
                        objectName: "librarySearchField"
                        width: parent.width
                        label: qsTr("Search the library")
                        text: libraryState.searchText
                        onEdited: text => libraryState.searchText = text
                    }
                    Row {
                        width: parent.width
                        spacing: 12
                        FormDropDown {
                            objectName: "muscleFilter"
                            width: (parent.width - 12) / 2
                            label: qsTr("Muscle")
                            model: libraryState.muscleOptions.map(option => option.name)
                            currentIndex: Math.max(0, libraryState.muscleOptions.findIndex(option => option.id === libraryState.muscle))
                            onActivated: index => libraryState.muscle = libraryState.muscleOptions[index].id
                        }
                        FormDropDown {
                            objectName: "equipmentFilter"
                            width: (parent.width - 12) / 2
                            label: qsTr("Equipment")
                            model: libraryState.equipmentOptions.map(option => option.name)
                            currentIndex: Math.max(0, libraryState.equipmentOptions.findIndex(option => option.id === libraryState.equipment))
                            onActivated: index => libraryState.equipment = libraryState.equipmentOptions[index].id
                        }
                    }
                    AppText {
                        objectName: "libraryNoMatch"
                        visible: list.count === 0
                        text: qsTr("No library exercise matches")
                        role: "bodyMedium"
                        color: Theme.textMuted
                    }
                }

                delegate: LibraryRowCard {
                    x: Theme.contentMargin(ListView.view.width)
                    width: Theme.contentWidth(ListView.view.width)
                    onOpen: libraryState.showDetail(libraryId)
                    onToggle: libraryState.toggleSelected(libraryId)
                }
            }
        }

        Flickable {
            id: detailPane
            objectName: "libraryDetail"
            anchors.right: parent.right
            anchors.top: parent.top
            anchors.bottom: addBar.top
            width: page.wide ? parent.width - listPane.width : parent.width
            visible: page.detailShown
            contentHeight: detailColumn.height + 32
            boundsBehavior: Flickable.StopAtBounds
            clip: true
            ScrollBar.vertical: ScrollBar { }

            Column {
                id: detailColumn
                x: 16
                y: 16
                width: detailPane.width - 32
                spacing: 12

                AppCard {
                    width: parent.width
                    Column {
                        width: parent.width
                        spacing: 12
                        Row {
                            width: parent.width
                            spacing: 8
                            Icon {
                                anchors.verticalCenter: parent.verticalCenter
                                symbol: libraryState.detail.typeSymbol || "fitness_center"
                                color: Theme.primary
                            }
                            AppText {
                                objectName: "libraryDetailName"
                                width: parent.width - 24 - 8 - closeDetail.width - 8
                                anchors.verticalCenter: parent.verticalCenter
                                text: libraryState.detail.name || ""
                                role: "titleLarge"
                                wrapMode: Text.Wrap
                            }
                            AppIconButton {
                                id: closeDetail
                                objectName: "libraryDetailClose"
                                icon: "close"
                                tooltip: qsTr("Close")
                                onClicked: libraryState.showDetail("")
                            }
                        }
                        LibraryFacts {
                            width: parent.width
                            primary: libraryState.detail.primary || ""
                            secondary: libraryState.detail.secondary || ""
                            equipment: libraryState.detail.equipment || ""
                            howTo: libraryState.detail.howTo || ""
                        }
                        AppText {
                            objectName: "libraryDetailAddedAs"
                            visible: (libraryState.detail.addedAs || "") !== ""
                            width: parent.width
                            wrapMode: Text.Wrap
                            text: qsTr("In your exercises as \"%1\".").arg(libraryState.detail.addedAs || "")
                            role: "bodyMedium"
                            color: Theme.positive
                        }
                        AppButton {
                            objectName: "libraryAddOneButton"
                            label: qsTr("Add to my exercises")
                            icon: "add"
                            variant: (libraryState.detail.addedAs || "") !== "" ? "outline" : "primary"
                            isLoading: libraryState.busy
                            Accessible.name: label
                            onClicked: libraryState.addOne(libraryState.detail.id)
                        }
                    }
                }
            }
        }

        // The chosen entries go in together.
        Rectangle {
            id: addBar
            objectName: "libraryAddBar"
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            height: libraryState.selectedCount > 0 ? 68 : 0
            visible: height > 0
            color: Theme.surface
            Rectangle {
                anchors.top: parent.top
                width: parent.width
                height: 1
                color: Theme.divider
            }
            Row {
                anchors.verticalCenter: parent.verticalCenter
                anchors.right: parent.right
                anchors.rightMargin: 16
                spacing: 12
                AppButton {
                    objectName: "libraryClearSelection"
                    label: qsTr("Clear selection")
                    variant: "ghost"
                    Accessible.name: label
                    onClicked: libraryState.clearSelection()
                }
                AppButton {
                    objectName: "libraryAddSelectedButton"
                    label: qsTr("Add %1 to my exercises").arg(libraryState.selectedCount)
                    icon: "playlist_add"
                    isLoading: libraryState.busy
                    Accessible.name: label
                    onClicked: libraryState.addSelected()
                }
            }
        }
    }
}
