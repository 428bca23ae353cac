import QtQuick
import Liftora.core
// One wheel of the time picker: a caption over the numbers 0 to 59 (two digits when `padded`),
// each 40 high. The current item always stands in the middle, under the highlight. One notch of
// the mouse wheel moves one item, a click selects the item clicked, the arrow keys step (Page
// Up/Down by ten, Home and End to the ends), and a drag turns the wheel and settles on the item
// nearest the middle.
Column {
    id: wheelColumn
    property string caption
    // The objectName of the wheel, for tests and tools.
    property string wheelName
    property bool padded: false
    // The wheel that has the keyboard first when the picker opens.
    property bool initialFocus: false
    // Left and Right move the keyboard to these wheels.
    property Item nextWheel: null
    property Item previousWheel: null
    property alias currentIndex: wheel.currentIndex
    readonly property alias wheelItem: wheel
    topPadding: 8

    function focusWheel() { wheel.forceActiveFocus() }

    Text {
        id: captionText
        anchors.horizontalCenter: parent.horizontalCenter
        text: wheelColumn.caption
        font.pixelSize: 12
        font.weight: Font.Medium
        color: Theme.textMuted
    }
    Item { width: 1; height: 4 }

    Item {
        id: wheel
        objectName: wheelColumn.wheelName
        width: parent.width
        height: wheelColumn.height - wheelColumn.topPadding - 4 - captionText.height
        clip: true
        focus: wheelColumn.initialFocus
        activeFocusOnTab: true

        readonly property int count: 60
        readonly property real itemHeight: 40
        property int currentIndex: 0
        // The item standing in the middle, in items (fractional while it turns); it follows
        // `currentIndex`, with a short turn once the user has touched the wheel.
        property real position: currentIndex
        property real dragOffset: 0
        property bool turning: false

        Behavior on position {
            enabled: wheel.turning
            NumberAnimation { duration: 120; easing.type: Easing.OutCubic }
        }

        function select(index) {
            turning = true
            currentIndex = Math.max(0, Math.min(count - 1, index))
        }

        Accessible.role: Accessible.SpinBox
        Accessible.name: wheelColumn.caption
        Accessible.description: String(currentIndex)

        Keys.onUpPressed: select(currentIndex - 1)
        Keys.onDownPressed: select(currentIndex + 1)
        Keys.onPressed: event => {
            if (event.key === Qt.Key_PageUp) select(currentIndex - 10)
            else if (event.key === Qt.Key_PageDown) select(currentIndex + 10)
            else if (event.key === Qt.Key_Home) select(0)
            else if (event.key === Qt.Key_End) select(count - 1)
            else if (event.key === Qt.Key_Right && wheelColumn.nextWheel) wheelColumn.nextWheel.focusWheel()
            else if (event.key === Qt.Key_Left && wheelColumn.previousWheel) wheelColumn.previousWheel.focusWheel()
            else return
            event.accepted = true
        }

        // The highlight, inside the wheel on both sides.
        Rectangle {
            objectName: wheelColumn.wheelName + "Highlight"
            x: 16
            width: wheel.width - 32
            y: (wheel.height - wheel.itemHeight) / 2
            height: wheel.itemHeight
            radius: 8
            color: Qt.rgba(Theme.primary.r, Theme.primary.g, Theme.primary.b, 0.12)
            border.width: wheel.activeFocus ? 1 : 0
            border.color: Theme.primary
        }

        Repeater {
            model: wheel.count
            delegate: Text {
                required property int index
                readonly property real offset: (index - wheel.position) * wheel.itemHeight + wheel.dragOffset
                width: wheel.width
                height: wheel.itemHeight
                y: (wheel.height - wheel.itemHeight) / 2 + offset
                visible: Math.abs(offset) < wheel.height / 2 + wheel.itemHeight
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
                text: wheelColumn.padded && index < 10 ? "0" + index : String(index)
                font.pixelSize: 22
                color: Theme.textMain
                opacity: index === wheel.currentIndex ? 1 : 0.45
            }
        }

        WheelNotches { id: notches }

        MouseArea {
            anchors.fill: parent
            preventStealing: true
            property real pressY: 0
            property bool dragged: false
            onPressed: mouse => {
                pressY = mouse.y
                dragged = false
                wheel.forceActiveFocus()
            }
            onPositionChanged: mouse => {
                if (!dragged && Math.abs(mouse.y - pressY) > 4)
                    dragged = true
                if (dragged)
                    wheel.dragOffset = mouse.y - pressY
            }
            onReleased: mouse => {
                if (!dragged) {
                    // A click selects the item under the pointer.
                    wheel.select(ValueInputs.wheelIndexAt(wheel.currentIndex, mouse.y - wheel.height / 2,
                                                          wheel.itemHeight, wheel.count))
                    return
                }
                // The wheel settles from where it was let go on the item nearest the middle.
                const index = ValueInputs.wheelIndexAt(wheel.currentIndex, -wheel.dragOffset,
                                                       wheel.itemHeight, wheel.count)
                wheel.turning = false
                wheel.position = wheel.currentIndex - wheel.dragOffset / wheel.itemHeight
                wheel.dragOffset = 0
                wheel.select(index)
                wheel.position = Qt.binding(() => wheel.currentIndex)
            }
            onCanceled: wheel.dragOffset = 0
            onWheel: event => {
                wheel.select(wheel.currentIndex + notches.add(event.angleDelta.y, event.pixelDelta.y, wheel.itemHeight))
                event.accepted = true
            }
        }
    }
}
