import QtQuick
import QtQuick.Controls.Basic
import Liftora.core
import Liftora.features.profile
// The profile editor, pushed above the profile: four fields, the error box and "Save".
Item {
    id: page
    objectName: "editProfileScreen"
    // The profile to edit (given by the navigator).
    property var profile
    property alias screenState: editState

    EditProfileScreenState {
        id: editState
        profile: page.profile
    }

    Rectangle {
        anchors.fill: parent
        color: Theme.pageBackground
    }

    Item {
        id: appBar
        objectName: "editAppBar"
        anchors.left: parent.left
        anchors.right: parent.right
        height: 64

        AppIconButton {
            id: closeButton
            objectName: "closeButton"
            anchors.left: parent.left
            anchors.leftMargin: 8
            anchors.verticalCenter: parent.verticalCenter
            icon: "close"
            tooltip: qsTr("Close")
            actionEnabled: !editState.saving
            onClicked: editState.cancel()
        }
        AppText {
            objectName: "editProfileTitle"
            anchors.left: closeButton.right
            anchors.leftMargin: 16
            anchors.right: saveTextButton.left
            anchors.verticalCenter: parent.verticalCenter
            text: qsTr("Edit profile")
            role: "titleLarge"
            font.pixelSize: 20
            font.weight: Font.DemiBold
            color: Theme.appBarForeground
            elide: Text.ElideRight
        }
        TextActionButton {
            id: saveTextButton
            objectName: "appBarSaveButton"
            anchors.right: parent.right
            anchors.rightMargin: 8
            anchors.verticalCenter: parent.verticalCenter
            label: qsTr("Save")
            enabled: !editState.saving
            opacity: enabled ? 1 : 0.4
            onClicked: editState.save()
        }
    }

    Flickable {
        id: flick
        objectName: "editProfileBody"
        anchors.top: appBar.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        contentWidth: width
        contentHeight: form.height + 48
        clip: true
        // While saving the whole form ignores input.
        interactive: !editState.saving
        enabled: !editState.saving
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: PageScrollBar {}

        Column {
            id: form
            x: Theme.contentMargin(flick.width, 24)
            y: 24
            width: Theme.contentWidth(flick.width, 24)
            spacing: 0

            ProfileTextField {
                objectName: "displayNameField"
                width: parent.width
                label: qsTr("Display name")
                symbol: "person"
                maximumLength: 100
                showCounter: true
                text: editState.displayName
                errorText: editState.displayNameError
                input.onTextEdited: editState.displayName = input.text
            }
            Item { width: 1; height: 16 }

            // The birth date box: a tap opens the calendar.
            Rectangle {
                objectName: "birthDateBox"
                width: parent.width
                height: 56
                radius: 12
                color: Theme.inputFill
                border.width: 1
                border.color: Theme.inputBorder
                Accessible.role: Accessible.Button
                Accessible.name: qsTr("Birth date")
                Accessible.onPressAction: editState.pickBirthDate()
                Accessible.focusable: true
                Accessible.focused: activeFocus
                // Reached with Tab and pressed with Enter or Space, as a tap does.
                activeFocusOnTab: visible && enabled
                Keys.onPressed: event => {
                    if (Keyboard.activates(event.key, event.modifiers)) {
                        event.accepted = true
                        editState.pickBirthDate()
                    }
                }
                FocusRing {
                    targetRadius: 12
                }

                MouseArea {
                    anchors.fill: parent
                    cursorShape: Qt.PointingHandCursor
                    onClicked: editState.pickBirthDate()
                }
                Icon {
                    x: 14
                    anchors.verticalCenter: parent.verticalCenter
                    symbol: "cake"
                    size: 20
                    color: Theme.symbol
                }
                AppText {
                    x: 48
                    y: 6
                    text: qsTr("Birth date")
                    role: "bodySmall"
                    color: Theme.inputLabel
                }
                AppText {
                    objectName: "birthDateText"
                    x: 48
                    y: 24
                    text: editState.birthDateText
                    role: "bodyLarge"
                }
                AppIconButton {
                    objectName: "clearBirthDateButton"
                    visible: editState.hasBirthDate
                    anchors.right: parent.right
                    anchors.rightMargin: 8
                    anchors.verticalCenter: parent.verticalCenter
                    icon: "close"
                    size: "small"
                    tooltip: qsTr("Remove birth date")
                    onClicked: editState.clearBirthDate()
                }
            }
            Item { width: 1; height: 16 }

            ProfileTextField {
                objectName: "bodyWeightField"
                width: parent.width
                label: qsTr("Body weight")
                symbol: "monitor_weight"
                suffix: editState.bodyWeightSuffix
                text: editState.bodyWeight
                errorText: editState.bodyWeightError
                input.inputMethodHints: Qt.ImhFormattedNumbersOnly
                input.validator: RegularExpressionValidator { regularExpression: /[0-9.,]*/ }
                input.onTextEdited: editState.bodyWeight = input.text
            }
            Item { width: 1; height: 16 }

            // The languages the app speaks; the profile keeps the tag ("de") as before.
            FormDropDown {
                objectName: "localeField"
                width: parent.width
                label: qsTr("Language")
                model: editState.localeChoices.map(choice => choice.name)
                currentIndex: editState.localeIndex
                onActivated: index => editState.chooseLocale(index)
                // Filled, with its symbol at the start, like the fields above.
                leftPadding: 48
                background: Rectangle {
                    radius: 12
                    color: Theme.inputFill
                    border.width: parent.activeFocus ? 2 : 1
                    border.color: parent.activeFocus ? Theme.inputFocusedBorder : Theme.inputBorder
                }
                Icon {
                    x: 14
                    anchors.verticalCenter: parent.verticalCenter
                    symbol: "language"
                    size: 20
                    color: Theme.symbol
                }
            }

            Item { width: 1; height: 16; visible: editState.errorText !== "" }
            Rectangle {
                objectName: "saveErrorBox"
                visible: editState.errorText !== ""
                width: parent.width
                height: errorRow.implicitHeight + 16
                radius: 8
                color: Theme.error
                Row {
                    id: errorRow
                    x: 8
                    y: 8
                    width: parent.width - 16
                    spacing: 8
                    Icon {
                        symbol: "error_outline"
                        size: 20
                        color: Theme.onError
                    }
                    AppText {
                        objectName: "saveErrorText"
                        width: parent.width - 28
                        text: editState.shownErrorText
                        role: "bodyMedium"
                        color: Theme.onError
                        wrapMode: Text.Wrap
                    }
                }
            }

            Item { width: 1; height: 32 }
            AppButton {
                objectName: "saveButton"
                width: parent.width
                fullWidth: true
                label: qsTr("Save")
                icon: "check"
                variant: "primary"
                size: "large"
                isLoading: editState.saving
                onClicked: editState.save()
            }
        }
    }
}
