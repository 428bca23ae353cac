pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Liftora

// The sheet that picks the active phase: one row per phase, the active one's radio button
// filled. A tap answers with that phase's id.
Item {
    id: sheet
    objectName: "phaseSelectorSheet"

    property var request: ({})
    readonly property var phases: request && request.data ? request.data.phases : []
    signal answered(var value)

    width: Math.min(640, Window.width)
    implicitHeight: column.implicitHeight + 32
    height: implicitHeight

    // Rounded at the top only: the lower rounding lies below the window's edge.
    Rectangle {
        width: parent.width
        height: parent.height + radius
        radius: 16
        color: Theme.surface
        border.width: 1
        border.color: Theme.cardBorder
    }

    ColumnLayout {
        id: column
        x: 16
        y: 16
        width: parent.width - 32
        spacing: 0

        AppText {
            Layout.fillWidth: true
            text: qsTr("Active Phase")
            role: "titleLarge"
        }
        Item {
            Layout.preferredHeight: 16
        }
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
        Item {
            Layout.preferredHeight: 16
        }
    }
}
