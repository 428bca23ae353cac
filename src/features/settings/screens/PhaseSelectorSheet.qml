pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Liftora.core
import Liftora.features.settings
// The sheet that picks the active phase: one row per phase, the active one's radio button
// filled. A tap answers with that phase's id. It is never taller than the window leaves room
// for: the rows scroll under the title, and open scrolled to the active one.
Item {
    id: sheet
    objectName: "phaseSelectorSheet"

    property var request: ({})
    readonly property var phases: request && request.data ? request.data.phases : []
    signal answered(var value)

    // The window's content area (the dialog layer), whose bottom the sheet stands on.
    readonly property Item area: parent && parent.parent ? parent.parent : null
    width: Math.min(640, area ? area.width : Window.width)
    implicitHeight: title.implicitHeight + 16 + 16 + rowsFlick.contentHeight + 32
    // A strip of the screen stays above it, as above every sheet.
    height: Math.min(implicitHeight, Math.max(title.implicitHeight + 64 + 48, (area ? area.height : implicitHeight + 48) - 48))

    function activeIndex() {
        for (let i = 0; i < phases.length; ++i) {
            if (phases[i].selected)
                return i
        }
        return -1
    }
    // Once the rows are laid out, the active one is brought into the middle (once: later the
    // user scrolls).
    property bool scrolledToActive: false
    function scrollToActive() {
        const i = activeIndex()
        if (scrolledToActive || i < 0 || rowsFlick.height <= 0 || rowsFlick.contentHeight < (i + 1) * 48)
            return
        scrolledToActive = true
        rowsFlick.contentY = Math.max(0, Math.min(i * 48 - (rowsFlick.height - 48) / 2,
                                                  rowsFlick.contentHeight - rowsFlick.height))
    }

    // Rounded at the top only: the lower rounding lies below the window's edge.
    Rectangle {
        width: parent.width
        height: parent.height + radius
        radius: 16
        color: Theme.surface
        border.width: 1
        border.color: Theme.cardBorder
    }

    AppText {
        id: title
        x: 16
        y: 16
        width: parent.width - 32
        text: qsTr("Active Phase")
        role: "titleLarge"
    }

    Flickable {
        id: rowsFlick
        objectName: "phaseOptions"
        x: 16
        y: title.y + title.height + 16
        width: parent.width - 32
        height: sheet.height - y - 32
        contentHeight: column.implicitHeight
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: PageScrollBar { }
        onContentHeightChanged: sheet.scrollToActive()
        onHeightChanged: sheet.scrollToActive()

        ColumnLayout {
            id: column
            width: rowsFlick.width
            spacing: 0

            Repeater {
                model: sheet.phases

                Item {
                    id: row
                    required property var modelData
                    required property int index

                    objectName: "phaseOption_" + index
                    Layout.fillWidth: true
                    Layout.preferredHeight: 48
                    Accessible.role: Accessible.RadioButton
                    Accessible.name: modelData.name
                    Accessible.checkable: true
                    Accessible.checked: modelData.selected
                    Accessible.onPressAction: sheet.answered(row.modelData.id)
                    Accessible.focusable: true
                    Accessible.focused: activeFocus
                    // Reached with Tab and pressed with Enter or Space, as a tap does.
                    activeFocusOnTab: visible && enabled
                    Keys.onPressed: event => {
                        if (Keyboard.activates(event.key, event.modifiers)) {
                            event.accepted = true
                            sheet.answered(row.modelData.id)
                        }
                    }
                    FocusRing {
                        targetRadius: 8
                    }

                    Rectangle {
                        anchors.fill: parent
                        radius: 8
                        color: rowMouse.containsMouse ? Qt.rgba(Theme.primary.r, Theme.primary.g, Theme.primary.b, 0.08)
                                                      : "transparent"
                    }
                    Row {
                        anchors.verticalCenter: parent.verticalCenter
                        x: 8
                        spacing: 16
                        Icon {
                            anchors.verticalCenter: parent.verticalCenter
                            width: 24
                            height: 24
                            symbol: row.modelData.selected ? "radio_button_checked" : "radio_button_unchecked"
                            size: 24
                            color: row.modelData.selected ? Theme.primary : Theme.symbol
                        }
                        AppText {
                            anchors.verticalCenter: parent.verticalCenter
                            text: row.modelData.name
                            role: "bodyLarge"
                        }
                    }
                    MouseArea {
                        id: rowMouse
                        anchors.fill: parent
                        hoverEnabled: true
                        cursorShape: Qt.PointingHandCursor
                        onClicked: sheet.answered(row.modelData.id)
                        Accessible.ignored: true
                    }
                }
            }
        }
    }
}
