import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Liftora.core
// The shell's frame: sidebar (collapsed or expanded) or drawer plus bottom bar by width, an app
// bar with the current entry's symbol and title, and the body.
Item {
    id: scaffold
    objectName: "appScaffold"

    // [{label, icon, activeIcon}] of the main entries, then of the foot entries.
    property var navItems: []
    property var bottomNavItems: []
    property int currentIndex: 0
    property string title
    // "narrow", "collapsed" or "expanded"
    property string layout: "expanded"
    default property alias body: bodyArea.data
    signal navigate(int index)

    readonly property var allNavItems: navItems.concat(bottomNavItems)
    readonly property var currentItem: allNavItems[currentIndex] || ({label: "", icon: "", activeIcon: ""})
    readonly property bool narrow: layout === "narrow"
    readonly property color barFill: Theme.surface
    readonly property color separator: Theme.divider

    function openDrawer() { drawer.open() }

    RowLayout {
        anchors.fill: parent
        spacing: 0

        Rectangle {
            id: sidebar
            objectName: "sidebar"
            visible: !scaffold.narrow
            Layout.fillHeight: true
            Layout.preferredWidth: scaffold.layout === "expanded" ? 280 : 72
            color: scaffold.barFill
            clip: true
            Behavior on Layout.preferredWidth { NumberAnimation { duration: 200; easing.type: Easing.InOutQuad } }

            Rectangle {
                anchors.right: parent.right
                width: 1
                height: parent.height
                color: scaffold.separator
            }

            ColumnLayout {
                anchors.fill: parent
                anchors.rightMargin: 1
                spacing: 0

                Item {
                    Layout.fillWidth: true
                    Layout.preferredHeight: 64
                    Row {
                        anchors.verticalCenter: parent.verticalCenter
                        x: scaffold.layout === "expanded" ? 16 : (parent.width - width) / 2
                        spacing: 12
                        LogoTile { }
                        AppText {
                            objectName: "brandText"
                            visible: scaffold.layout === "expanded"
                            anchors.verticalCenter: parent.verticalCenter
                            text: "Liftora"
                            role: "titleLarge"
                            font.weight: Font.Bold
                        }
                    }
                }

                ListView {
                    Layout.fillWidth: true
                    Layout.fillHeight: true
                    Layout.topMargin: 16
                    clip: true
                    spacing: 4
                    model: scaffold.navItems
                    delegate: NavEntry {
                        required property var modelData
                        required property int index
                        objectName: "navEntry_" + index
                        x: 12
                        width: ListView.view.width - 24
                        label: modelData.label
                        icon: modelData.icon
                        activeIcon: modelData.activeIcon
                        selected: scaffold.currentIndex === index
                        showLabel: scaffold.layout === "expanded"
                        onActivated: scaffold.navigate(index)
                    }
                }

                Rectangle {
                    visible: scaffold.bottomNavItems.length > 0
                    Layout.fillWidth: true
                    Layout.preferredHeight: 1
                    color: scaffold.separator
                }

                Column {
                    Layout.fillWidth: true
                    Layout.topMargin: 8
                    Layout.bottomMargin: 12
                    spacing: 4
                    Repeater {
                        model: scaffold.bottomNavItems
                        delegate: NavEntry {
                            required property var modelData
                            required property int index
                            readonly property int entryIndex: scaffold.navItems.length + index
                            objectName: "navEntry_" + entryIndex
                            x: 12
                            width: sidebar.width - 25
                            label: modelData.label
                            icon: modelData.icon
                            activeIcon: modelData.activeIcon
                            selected: scaffold.currentIndex === entryIndex
                            showLabel: scaffold.layout === "expanded"
                            onActivated: scaffold.navigate(entryIndex)
                        }
                    }
                }
            }
        }

        ColumnLayout {
            Layout.fillWidth: true
            Layout.fillHeight: true
            spacing: 0

            Item {
                id: appBar
                objectName: "appBar"
                Layout.fillWidth: true
                Layout.preferredHeight: 64

                AppIconButton {
                    objectName: "menuButton"
                    visible: scaffold.narrow
                    anchors.left: parent.left
                    anchors.leftMargin: 16
                    anchors.verticalCenter: parent.verticalCenter
                    icon: "menu"
                    tooltip: qsTr("Menu")
                    Accessible.name: qsTr("Menu")
                    onClicked: scaffold.openDrawer()
                }

                Row {
                    objectName: "appBarTitleRow"
                    anchors.verticalCenter: parent.verticalCenter
                    anchors.left: scaffold.narrow ? undefined : parent.left
                    anchors.right: scaffold.narrow ? parent.right : undefined
                    anchors.leftMargin: 16
                    anchors.rightMargin: 16
                    spacing: 8
                    Icon {
                        symbol: scaffold.currentItem.icon
                        size: 22
                        color: Theme.appBarForeground
                    }
                    AppText {
                        objectName: "appBarTitle"
                        anchors.verticalCenter: parent.verticalCenter
                        text: scaffold.title
                        role: "headlineSmall"
                        color: Theme.appBarForeground
                    }
                }
            }

            Item {
                id: bodyArea
                objectName: "body"
                Layout.fillWidth: true
                Layout.fillHeight: true
                clip: true
            }

            Rectangle {
                id: bottomBar
                objectName: "bottomBar"
                visible: scaffold.narrow
                Layout.fillWidth: true
                Layout.preferredHeight: 56
                color: scaffold.barFill
                Rectangle {
                    anchors.top: parent.top
                    width: parent.width
                    height: 1
                    color: scaffold.separator
                }
                Row {
                    anchors.fill: parent
                    anchors.topMargin: 1
                    Repeater {
                        model: scaffold.allNavItems
                        delegate: Item {
                            required property var modelData
                            required property int index
                            objectName: "bottomNavCell_" + index
                            width: bottomBar.width / Math.max(1, scaffold.allNavItems.length)
                            height: bottomBar.height - 1
                            Accessible.role: Accessible.PageTab
                            Accessible.name: modelData.label
                            Accessible.selected: scaffold.currentIndex === index
                            Accessible.focusable: true
                            Accessible.onPressAction: scaffold.navigate(index)
                            activeFocusOnTab: bottomBar.visible
                            Keys.onPressed: event => {
                                if (Keyboard.activates(event.key, event.modifiers)) {
                                    event.accepted = true
                                    scaffold.navigate(index)
                                }
                            }
                            FocusRing {
                                anchors.margins: 4
                            }
                            Icon {
                                anchors.centerIn: parent
                                symbol: scaffold.currentIndex === index ? modelData.activeIcon : modelData.icon
                                size: 26
                                color: scaffold.currentIndex === index
                                       ? Theme.bottomNavSelected : Theme.bottomNavUnselected
                            }
                            MouseArea {
                                anchors.fill: parent
                                cursorShape: Qt.PointingHandCursor
                                onClicked: scaffold.navigate(index)
                            }
                        }
                    }
                }
            }
        }
    }

    Drawer {
        id: drawer
        objectName: "drawer"
        width: 280
        height: scaffold.height
        interactive: scaffold.narrow
        // Takes the keyboard while open, and hands it back to the menu button when it closes.
        focus: true
        background: Rectangle { color: scaffold.barFill }

        ColumnLayout {
            anchors.fill: parent
            spacing: 0
            Row {
                Layout.margins: 16
                spacing: 12
                LogoTile { width: 48; height: 48; radius: 12; symbolSize: 28 }
                AppText {
                    anchors.verticalCenter: parent.verticalCenter
                    text: "Liftora"
                    role: "headlineMedium"
                    font.weight: Font.Bold
                }
            }
            Rectangle { Layout.fillWidth: true; Layout.preferredHeight: 1; color: scaffold.separator }
            ListView {
                Layout.fillWidth: true
                Layout.fillHeight: true
                Layout.topMargin: 8
                clip: true
                spacing: 4
                model: scaffold.navItems
                delegate: NavEntry {
                    required property var modelData
                    required property int index
                    objectName: "drawerEntry_" + index
                    x: 12
                    width: ListView.view.width - 24
                    label: modelData.label
                    icon: modelData.icon
                    activeIcon: modelData.activeIcon
                    selected: scaffold.currentIndex === index
                    onActivated: scaffold.navigate(index)
                }
            }
            Rectangle {
                visible: scaffold.bottomNavItems.length > 0
                Layout.fillWidth: true
                Layout.preferredHeight: 1
                color: scaffold.separator
            }
            Column {
                Layout.fillWidth: true
                Layout.topMargin: 8
                Layout.bottomMargin: 12
                spacing: 4
                Repeater {
                    model: scaffold.bottomNavItems
                    delegate: NavEntry {
                        required property var modelData
                        required property int index
                        readonly property int entryIndex: scaffold.navItems.length + index
                        objectName: "drawerEntry_" + entryIndex
                        x: 12
                        width: drawer.width - 24
                        label: modelData.label
                        icon: modelData.icon
                        activeIcon: modelData.activeIcon
                        selected: scaffold.currentIndex === entryIndex
                        onActivated: scaffold.navigate(entryIndex)
                    }
                }
            }
        }
    }
}
