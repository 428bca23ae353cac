pragma ComponentBehavior: Bound
import QtQuick
import Liftora.core
// The ten tag and phase colours as round swatches, wrapping onto further rows when the picker is
// narrower than one row. Colours are TagColor indices (see TagColors). The picker keeps no
// selection of its own: a tap emits colorChosen, the owner sets `selected`.
Flow {
    id: picker
    objectName: "colorPicker"

    // Index of the chosen colour, -1 for none.
    property int selected: -1

    // Emitted for every tap, the selected swatch included.
    signal colorChosen(int tagColor)

    spacing: 8
    // The owner names the group (its heading); each swatch is named after its colour.
    Accessible.role: Accessible.Grouping

    Repeater {
        id: swatches
        model: TagColors.all

        Item {
            id: swatch
            required property var modelData
            readonly property bool chosen: modelData.index === picker.selected

            objectName: "colorSwatch_" + modelData.name
            width: 36
            height: 36
            Accessible.role: Accessible.RadioButton
            Accessible.name: modelData.name
            Accessible.checkable: true
            Accessible.checked: chosen
            Accessible.onPressAction: picker.colorChosen(swatch.modelData.index)
            Accessible.focusable: true
            Accessible.focused: activeFocus
            // Reached with Tab, chosen with Enter or Space; the arrows step along the swatches.
            activeFocusOnTab: true
            Keys.onPressed: event => {
                if (Keyboard.activates(event.key, event.modifiers)) {
                    event.accepted = true
                    picker.colorChosen(swatch.modelData.index)
                    return
                }
                let to = Keyboard.listTarget(event.key, event.modifiers, swatch.modelData.index, swatches.count, 1, true)
                if (to < 0)
                    to = Keyboard.listTarget(event.key, event.modifiers, swatch.modelData.index, swatches.count, 1, false)
                if (to >= 0) {
                    event.accepted = true
                    swatches.itemAt(to).forceActiveFocus(Qt.TabFocusReason)
                }
            }

            FocusRing {
                targetRadius: width / 2
                shown: swatch.activeFocus
            }

            // The glow of the chosen swatch: its own colour at half opacity, blur 8, spread 2.
            BoxShadow {
                objectName: "colorSwatchGlow"
                anchors.fill: parent
                radius: width / 2
                shadows: [{ color: Qt.rgba(swatch.modelData.color.r, swatch.modelData.color.g,
                                           swatch.modelData.color.b, 0.5),
                            x: 0, y: 0, blur: 8, spread: 2 }]
                opacity: swatch.chosen ? 1 : 0
                Behavior on opacity {
                    NumberAnimation { duration: 150 }
                }
            }

            Rectangle {
                objectName: "colorSwatchCircle"
                anchors.fill: parent
                radius: width / 2
                color: swatch.modelData.color
                border.width: 3
                border.color: swatch.chosen ? Theme.onAccent : Qt.rgba(Theme.onAccent.r, Theme.onAccent.g, Theme.onAccent.b, 0)
                Behavior on border.color {
                    ColorAnimation { duration: 150 }
                }
            }

            Icon {
                objectName: "colorSwatchCheck"
                anchors.centerIn: parent
                width: 20
                height: 20
                symbol: "check"
                size: 20
                color: Theme.onAccent
                opacity: swatch.chosen ? 1 : 0
                Behavior on opacity {
                    NumberAnimation { duration: 150 }
                }
            }

            MouseArea {
                objectName: "colorSwatchMouseArea"
                anchors.fill: parent
                cursorShape: Qt.PointingHandCursor
                onClicked: picker.colorChosen(swatch.modelData.index)
                // The swatch itself is the accessible element.
                Accessible.name: swatch.modelData.name
                Accessible.ignored: true
            }
        }
    }
}
