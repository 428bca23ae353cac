import QtQuick
import Liftora.core
// A page pushed above the shell: an app bar with a back button and the title, the body below,
// and optionally a round add button floating at the lower right.
Item {
    id: page

    property string title
    property bool showAddButton: false
    // The add button's accessible name.
    property string addLabel
    default property alias body: bodyArea.data
    // What a list in the body keeps free below its last row, so that row (with its delete
    // button at the right) scrolls clear of the floating add button.
    readonly property real addButtonClearance: showAddButton ? addButton.height + 2 * addButton.anchors.margins + 8 : 16

    signal addClicked()

    // Opaque: the shell lies beneath a pushed page.
    Rectangle {
        anchors.fill: parent
        color: Theme.pageBackground
    }

    Item {
        id: appBar
        objectName: "pageAppBar"
        anchors.left: parent.left
        anchors.right: parent.right
        height: 64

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
            objectName: "pageTitle"
            anchors.left: backButton.right
            anchors.leftMargin: 16
            anchors.right: parent.right
            anchors.rightMargin: 16
            anchors.verticalCenter: parent.verticalCenter
            text: page.title
            role: "titleLarge"
            font.pixelSize: 20
            font.weight: Font.DemiBold
            color: Theme.appBarForeground
            elide: Text.ElideRight
        }
    }

    Item {
        id: bodyArea
        objectName: "pageBody"
        anchors.top: appBar.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        clip: true
    }

    Item {
        id: addButton
        objectName: "addButton"
        visible: page.showAddButton
        width: 56
        height: 56
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: 16
        Accessible.role: Accessible.Button
        Accessible.name: page.addLabel
        Accessible.onPressAction: page.addClicked()
        Accessible.focusable: true
        Accessible.focused: activeFocus
        // Reached with Tab and pressed with Enter or Space, as a tap does.
        activeFocusOnTab: visible && enabled
        Keys.onPressed: event => {
            if (Keyboard.activates(event.key, event.modifiers)) {
                event.accepted = true
                page.addClicked()
            }
        }
        FocusRing {
            targetRadius: 8
        }

        BoxShadow {
            anchors.fill: parent
            radius: width / 2
            shadows: [{ color: Qt.rgba(Theme.shadow.r, Theme.shadow.g, Theme.shadow.b, 0.3), x: 0, y: 4, blur: 8 },
                      { color: Qt.rgba(Theme.shadow.r, Theme.shadow.g, Theme.shadow.b, 0.15), x: 0, y: 1, blur: 3 }]
        }
        Rectangle {
            anchors.fill: parent
            radius: width / 2
            color: addMouse.containsMouse ? Qt.lighter(Theme.fabFill, 1.1) : Theme.fabFill
            Behavior on color {
                ColorAnimation { duration: 150 }
            }
        }
        Icon {
            anchors.centerIn: parent
            width: 24
            height: 24
            symbol: "add"
            size: 24
            color: Theme.fabSymbol
        }
        MouseArea {
            id: addMouse
            anchors.fill: parent
            hoverEnabled: true
            cursorShape: Qt.PointingHandCursor
            onClicked: page.addClicked()
            Accessible.ignored: true
        }
    }
}
