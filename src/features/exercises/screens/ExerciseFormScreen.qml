import QtQuick
import QtQuick.Controls.Basic
import Liftora.core
import Liftora.catalogue
import Liftora.features.exercises
// The exercise form, pushed above the list: fields, tags, phases, set buttons and the sets.
Item {
    id: page
    objectName: "exerciseFormScreen"
    // The exercise to edit, or undefined for a new one (given by the navigator).
    property var exercise
    property alias screenState: formState

    // Opaque, so the list below does not show through while the page slides in.
    Rectangle {
        anchors.fill: parent
        color: Theme.pageBackground
    }

    ExerciseFormState {
        id: formState
        exercise: page.exercise
        onScrollToSetsRequested: Qt.callLater(page.scrollToSets)
    }

    function scrollToSets() {
        scrollAnimation.to = Math.max(0, flick.contentHeight - flick.height)
        scrollAnimation.restart()
    }

    // Title bar with the back button.
    Item {
        id: titleBar
        objectName: "formTitleBar"
        anchors.left: parent.left
        anchors.right: parent.right
        height: 56

        AppIconButton {
            id: backButton
            objectName: "backButton"
            anchors.left: parent.left
            anchors.leftMargin: 8
            anchors.verticalCenter: parent.verticalCenter
            icon: "arrow_back"
            tooltip: qsTr("Back")
            onClicked: WindowHosts.navigator.requestPop()
        }
        AppText {
            objectName: "formTitle"
            anchors.left: backButton.right
            anchors.leftMargin: 16
            anchors.verticalCenter: parent.verticalCenter
            text: formState.isNew ? qsTr("New exercise") : qsTr("Edit")
            font.pixelSize: 20
            font.weight: Font.DemiBold
            color: Theme.appBarForeground
        }
        // A new exercise nobody changed, or one without a name, can be abandoned: nothing of it
        // is stored.
        AppButton {
            objectName: "discardButton"
            anchors.right: progressButton.visible ? progressButton.left : parent.right
            anchors.rightMargin: 8
            anchors.verticalCenter: parent.verticalCenter
            visible: formState.discardable
            label: qsTr("Discard")
            icon: "delete_outline"
            variant: "ghost"
            size: "small"
            onClicked: formState.discard()
        }
        AppIconButton {
            id: progressButton
            objectName: "progressButton"
            anchors.right: parent.right
            anchors.rightMargin: 8
            anchors.verticalCenter: parent.verticalCenter
            visible: formState.exerciseId !== ""
            icon: "show_chart"
            tooltip: qsTr("Records and progress")
            onClicked: formState.openProgress()
        }
    }

    Flickable {
        id: flick
        objectName: "formScroll"
        anchors.top: titleBar.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        contentWidth: width
        contentHeight: content.height + 32
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: PageScrollBar { }

        NumberAnimation {
            id: scrollAnimation
            target: flick
            property: "contentY"
            duration: 400
            easing.type: Easing.OutCubic
        }

        Column {
            id: content
            x: Theme.contentMargin(flick.width)
            y: 16
            width: Theme.contentWidth(flick.width)
            spacing: 0

            AppCard {
                width: parent.width

                Column {
                    width: parent.width
                    spacing: 16

                    Row {
                        width: parent.width
                        spacing: 16

                        // Photo box: the picture, or a placeholder that invites adding one.
                        Item {
                            id: photoBox
                            objectName: "photoBox"
                            width: 100
                            height: 100
                            Accessible.role: Accessible.Button
                            Accessible.name: qsTr("Photo")
                            Accessible.onPressAction: formState.selectPhoto()
                            Accessible.focusable: true
                            Accessible.focused: activeFocus
                            // Reached with Tab and pressed with Enter or Space, as a tap does.
                            activeFocusOnTab: visible && enabled
                            Keys.onPressed: event => {
                                if (Keyboard.activates(event.key, event.modifiers)) {
                                    event.accepted = true
                                    formState.selectPhoto()
                                }
                            }
                            FocusRing {
                                targetRadius: 8
                            }

                            Image {
                                id: photo
                                objectName: "photo"
                                anchors.fill: parent
                                source: PhotoImages.source(formState.imagePath)
                                fillMode: Image.PreserveAspectCrop
                                asynchronous: true
                                visible: false
                            }
                            // The picture clipped to corners of 12, cropped to fill the box.
                            Canvas {
                                id: photoCanvas
                                objectName: "photoCanvas"
                                anchors.fill: parent
                                visible: photo.status === Image.Ready
                                readonly property url url: PhotoImages.source(formState.imagePath)
                                onUrlChanged: if (url.toString() !== "") loadImage(url)
                                onImageLoaded: requestPaint()
                                onPaint: {
                                    const ctx = getContext("2d")
                                    ctx.reset()
                                    if (!isImageLoaded(url) || photo.implicitWidth <= 0 || photo.implicitHeight <= 0)
                                        return
                                    ctx.beginPath()
                                    ctx.roundedRect(0, 0, width, height, 12, 12)
                                    ctx.clip()
                                    const scale = Math.max(width / photo.implicitWidth, height / photo.implicitHeight)
                                    const w = photo.implicitWidth * scale
                                    const h = photo.implicitHeight * scale
                                    ctx.drawImage(url, (width - w) / 2, (height - h) / 2, w, h)
                                }
                                Connections {
                                    target: photo
                                    function onStatusChanged() { photoCanvas.requestPaint() }
                                }
                            }
                            Rectangle {
                                objectName: "photoPlaceholder"
                                anchors.fill: parent
                                visible: photo.status !== Image.Ready
                                radius: 12
                                color: Theme.inputFill
                                border.width: 1
                                border.color: Qt.rgba(Theme.textMuted.r, Theme.textMuted.g, Theme.textMuted.b, 0.3)
                                Icon {
                                    anchors.centerIn: parent
                                    symbol: "add_a_photo"
                                    size: 40
                                    color: Theme.textMuted
                                }
                            }
                            MouseArea {
                                anchors.fill: parent
                                cursorShape: Qt.PointingHandCursor
                                onClicked: formState.selectPhoto()
                            }
                        }

                        Column {
                            width: parent.width - photoBox.width - parent.spacing
                            spacing: 8

                            FormTextField {
                                id: nameField
                                objectName: "nameField"
                                width: parent.width
                                label: qsTr("Name")
                                text: formState.name
                                errorText: formState.nameError
                                onEdited: value => formState.name = value
                            }
                            FormTextField {
                                objectName: "descriptionField"
                                width: parent.width
                                label: qsTr("Description")
                                maximumLines: 2
                                text: formState.description
                                onEdited: value => formState.description = value
                            }
                        }
                    }

                    // Type and load side by side when there is room, else one above the other.
                    Grid {
                        id: selectors
                        readonly property bool wide: width >= 300
                        width: parent.width
                        columns: wide ? 2 : 1
                        columnSpacing: 16
                        rowSpacing: 8

                        FormDropDown {
                            objectName: "typeField"
                            width: selectors.wide ? (selectors.width - 16) / 2 : selectors.width
                            label: qsTr("Type")
                            model: formState.typeNames
                            currentIndex: formState.typeIndex
                            onActivated: index => formState.typeIndex = index
                        }
                        FormDropDown {
                            objectName: "loadField"
                            width: selectors.wide ? (selectors.width - 16) / 2 : selectors.width
                            label: qsTr("Load")
                            model: formState.loadUnitNames
                            currentIndex: formState.loadUnitIndex
                            onActivated: index => formState.loadUnitIndex = index
                        }
                    }

                    // An exercise from the library keeps its muscles, equipment and how-to beside
                    // whatever the user writes.
                    LibraryFactsState {
                        id: libraryFacts
                        libraryId: formState.libraryId
                    }
                    LibraryFacts {
                        objectName: "formLibraryFacts"
                        width: parent.width
                        visible: libraryFacts.shown
                        primary: libraryFacts.primary
                        secondary: libraryFacts.secondary
                        equipment: libraryFacts.equipment
                        howTo: libraryFacts.howTo
                    }

                    Column {
                        width: parent.width
                        spacing: 8
                        AppText {
                            text: qsTr("Tags")
                            role: "titleSmall"
                        }
                        AppText {
                            objectName: "noTags"
                            visible: formState.tags.length === 0
                            text: qsTr("No tags selected")
                            role: "bodyMedium"
                        }
                        Flow {
                            objectName: "tagChips"
                            width: parent.width
                            spacing: 8
                            Repeater {
                                id: tagRepeater
                                // The chips are made again when the tags change: the one toggled
                                // by the keyboard gets it back, instead of the focus going nowhere.
                                property int refocus: -1
                                model: formState.tags
                                onItemAdded: (index, item) => {
                                    if (index === refocus) {
                                        refocus = -1
                                        item.forceActiveFocus(Qt.TabFocusReason)
                                    }
                                }
                                TagChip {
                                    required property var modelData
                                    required property int index
                                    objectName: "tagChip"
                                    label: modelData.name
                                    tint: modelData.color
                                    selected: modelData.selected
                                    onTapped: {
                                        if (activeFocus)
                                            tagRepeater.refocus = index
                                        formState.toggleTag(modelData.id)
                                    }
                                }
                            }
                        }
                    }
                }
            }

            // The sets section, once the exercise row exists.
            Column {
                objectName: "setsSection"
                width: parent.width
                visible: formState.exerciseId !== ""
                spacing: 0

                Item { width: 1; height: 24 }
                AppText {
                    text: qsTr("Sets")
                    role: "titleMedium"
                }
                Item { width: 1; height: 8 }

                ListView {
                    objectName: "phaseChips"
                    width: parent.width
                    height: count > 0 ? 32 : 0
                    orientation: ListView.Horizontal
                    spacing: 8
                    clip: true
                    boundsBehavior: Flickable.StopAtBounds
                    model: formState.phases
                    delegate: TagChip {
                        required property var modelData
                        objectName: "phaseChip"
                        label: modelData.name
                        tint: modelData.color
                        showCheck: false
                        selected: modelData.id === formState.selectedPhaseId
                        onTapped: formState.selectPhase(modelData.id)
                    }
                }

                Item { width: 1; height: 16 }
                Item {
                    width: parent.width
                    height: 40
                    AppText {
                        id: newSetCaption
                        anchors.verticalCenter: parent.verticalCenter
                        text: qsTr("New Set")
                        role: "bodyMedium"
                    }
                    Row {
                        anchors.left: newSetCaption.right
                        anchors.leftMargin: 16
                        spacing: 4
                        AddSetButton {
                            objectName: "addWorkingSetButton"
                            icon: "fitness_center"
                            color: Theme.workingSet
                            label: qsTr("Working")
                            onTapped: formState.addSet("working")
                        }
                        AddSetButton {
                            objectName: "addRestSetButton"
                            icon: "pause_circle_outline"
                            color: Theme.restSet
                            label: qsTr("Rest")
                            onTapped: formState.addSet("rest")
                        }
                    }
                    Row {
                        anchors.right: parent.right
                        spacing: 4
                        AddSetButton {
                            objectName: "copySetsButton"
                            icon: "content_copy"
                            color: Theme.textMuted
                            label: qsTr("Copy sets")
                            enabled: formState.copyEnabled
                            onTapped: formState.copySets()
                        }
                        AddSetButton {
                            objectName: "pasteSetsButton"
                            icon: "content_paste"
                            color: Theme.brand
                            label: qsTr("Paste sets")
                            enabled: formState.pasteEnabled
                            onTapped: formState.pasteSets()
                        }
                    }
                }
                Item { width: 1; height: 16 }

                SetsForPhase {
                    objectName: "setsEditor"
                    width: parent.width
                    visible: formState.selectedPhaseId !== ""
                    exerciseId: formState.exerciseId
                    phaseId: formState.selectedPhaseId
                    exerciseType: formState.typeCode
                    loadUnit: formState.loadUnitCode
                    scrollFlickable: flick
                }
            }
        }
    }
}
