import QtQuick
import Liftora

// One wheel of the time picker: a caption over the numbers 0 to 59 (two digits when `padded`),
// each 40 high; the wheel snaps to whole items and the one in the middle is current.
Column {
    id: wheelColumn
    property string caption
    // The objectName of the list, for tests and tools.
    property string wheelName
    property bool padded: false
    property alias currentIndex: list.currentIndex
    topPadding: 8

    Text {
        anchors.horizontalCenter: parent.horizontalCenter
        text: wheelColumn.caption
        font.pixelSize: 12
        font.weight: Font.Medium
        color: Theme.textMuted
    }
    Item { width: 1; height: 4 }

    ListView {
        id: list
        objectName: wheelColumn.wheelName
        width: parent.width
        height: wheelColumn.height - wheelColumn.topPadding - 4 - 17
        clip: true
        model: 60
        highlightRangeMode: ListView.StrictlyEnforceRange
        preferredHighlightBegin: (height - 40) / 2
        preferredHighlightEnd: (height + 40) / 2
        highlightMoveDuration: 0
        snapMode: ListView.SnapToItem
        boundsBehavior: Flickable.StopAtBounds
        Accessible.role: Accessible.List
        Accessible.name: wheelColumn.caption

        highlight: Rectangle {
            width: list.width - 32
            x: 16
            height: 40
            radius: 8
            color: Qt.rgba(Theme.primary.r, Theme.primary.g, Theme.primary.b, 0.12)
        }

        delegate: Text {
            required property int index
            width: list.width
            height: 40
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            text: wheelColumn.padded && index < 10 ? "0" + index : String(index)
            font.pixelSize: 22
            color: Theme.textMain
            opacity: index === list.currentIndex ? 1 : 0.45
        }
    }
}
