pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import Liftora.core
// The page of a list of named, coloured rows (the phases, the tags): the loading ring, the hint
// shown without rows, and the list of the screen's cards (`NameColorCard`). The screen names the
// parts after its rows ("phases" gives phasesLoading, phasesEmpty, phasesList).
PageFrame {
    id: page

    // The screen's state: its `loading` and `count`.
    required property QtObject listState
    required property string listName
    // The rows, [{id, name, tileColor, …}], and the card that shows one.
    property var rows: []
    property Component rowCard
    // What the page shows without rows, centred.
    property alias emptyContent: emptyHint.data

    showAddButton: true

    ProgressRing {
        objectName: page.listName + "Loading"
        anchors.centerIn: parent
        visible: page.listState.loading
        size: 36
        stroke: 3
        color: Theme.primary
    }

    Column {
        id: emptyHint
        objectName: page.listName + "Empty"
        anchors.centerIn: parent
        visible: !page.listState.loading && page.listState.count === 0
        spacing: 16
    }

    ListView {
        objectName: page.listName + "List"
        anchors.fill: parent
        topMargin: 16
        bottomMargin: page.addButtonClearance
        visible: !page.listState.loading && page.listState.count > 0
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        // Wheel, touchpad and a scroll bar, like every scrolling page.
        ScrollBar.vertical: PageScrollBar { }
        model: page.rows
        delegate: page.rowCard
    }
}
