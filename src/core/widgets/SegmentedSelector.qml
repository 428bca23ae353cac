pragma ComponentBehavior: Bound
import QtQuick
import Liftora.core
// A row of equal segments of which exactly one is chosen (none for an index of -1). The chosen
// segment is tinted in the accent colour, without a check mark; labels shrink to fit their
// segment.
Item {
    id: selector

    property var labels: []
    property int currentIndex: -1
    signal chosen(int index)

    readonly property real segmentWidth: labels.length > 0 ? width / labels.length : width
    readonly property color outline: Theme.outline

    // What a screen reader calls the whole choice (its card's title).
    property string name
    // One stop in the Tab order for the whole choice, as a group of radio buttons: the arrow keys,
    // Home and End choose. An owner that takes the keyboard itself turns it off.
    property bool takesFocus: true

    implicitWidth: 320
    implicitHeight: 40
    Accessible.role: Accessible.PageTabList
    Accessible.name: name
    Accessible.description: currentIndex >= 0 && currentIndex < labels.length ? labels[currentIndex] : ""
    Accessible.focusable: takesFocus
    Accessible.focused: activeFocus
    activeFocusOnTab: takesFocus && visible
    Keys.onPressed: event => {
        let to = Keyboard.listTarget(event.key, event.modifiers, selector.currentIndex, selector.labels.length, 1, true)
        if (to < 0 && event.key !== Qt.Key_Home && event.key !== Qt.Key_End)
            to = Keyboard.listTarget(event.key, event.modifiers, selector.currentIndex, selector.labels.length, 1, false)
        if (to >= 0) {
            event.accepted = true
            if (to !== selector.currentIndex)
                selector.chosen(to)
        }
    }

    FocusRing {
        targetRadius: selector.height / 2
        shown: selector.activeFocus
    }

    Row {
        anchors.fill: parent

        Repeater {
            model: selector.labels

            Item {
                id: segment
                required property string modelData
                required property int index
                readonly property bool selected: index === selector.currentIndex
                readonly property bool first: index === 0
                readonly property bool last: index === selector.labels.length - 1

                objectName: "segment_" + modelData
                width: selector.segmentWidth
                height: selector.height
                clip: true
                Accessible.role: Accessible.PageTab
                Accessible.name: modelData
                Accessible.checkable: true
                Accessible.checked: selected
                Accessible.onPressAction: selector.chosen(segment.index)
                Accessible.description: qsTr("%1 of %2").arg(index + 1).arg(selector.labels.length)

                // Rounded on the outer ends only: the rounding of the inner ends lies outside
                // the clipped segment.
                Rectangle {
                    x: segment.first ? 0 : -radius
                    width: segment.width + (segment.first ? 0 : radius) + (segment.last ? 0 : radius)
                    height: parent.height
                    radius: height / 2
                    color: segment.selected
                           ? Qt.rgba(Theme.primary.r, Theme.primary.g, Theme.primary.b, hover.containsMouse ? 0.22 : 0.16)
                           : (hover.containsMouse ? Qt.rgba(Theme.primary.r, Theme.primary.g, Theme.primary.b, 0.06)
                                                  : "transparent")
                    Behavior on color {
                        ColorAnimation { duration: 150 }
                    }
                }

                Text {
                    anchors.centerIn: parent
                    width: parent.width - 16
                    height: parent.height
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                    text: segment.modelData
                    color: segment.selected ? Theme.primary : Theme.textMain
                    font.pixelSize: 14
                    font.weight: segment.selected ? Font.DemiBold : Font.Medium
                    fontSizeMode: Text.HorizontalFit
                    minimumPixelSize: 8
                }

                // The line between this segment and the next.
                Rectangle {
                    visible: !segment.last
                    anchors.right: parent.right
                    width: 1
                    height: parent.height
                    color: selector.outline
                }

                MouseArea {
                    id: hover
                    anchors.fill: parent
                    hoverEnabled: true
                    cursorShape: Qt.PointingHandCursor
                    onClicked: selector.chosen(segment.index)
                    Accessible.ignored: true
                }
            }
        }
    }

    Rectangle {
        anchors.fill: parent
        radius: height / 2
        color: "transparent"
        border.width: 1
        border.color: selector.outline
    }
}
