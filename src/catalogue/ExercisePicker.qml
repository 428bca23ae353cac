pragma ComponentBehavior: Bound
import QtQuick
import Liftora.core
import Liftora.catalogue
// Choosing exercises from the catalogue: the search field and tag chips, then the exercises they
// leave. The catalogue may hold thousands, so only the rows inside the page's viewport are made:
// the list takes the space of all its rows on the page but is itself at most one viewport high
// and moves with the page (`flickable`, the page's Flickable or ListView) across that space.
Column {
    id: root

    // The screen state's picker.
    property ExercisePickerState picker
    property Flickable flickable
    // With the search field and the tag chips.
    property bool filterable: true
    // Rows carry a check box (chosen or not); otherwise a row adds its exercise.
    property bool checkable: true
    // Object names of the row list and of each row (the prefix and the exercise's name).
    property string listName: "exercisePickerList"
    property string rowNamePrefix: "pickerExercise_"
    readonly property real rowHeight: 44

    signal picked(string exerciseId)

    // A row picked from the keyboard leaves the list once its exercise is in the routine or the
    // workout, and its delegate with it: the keyboard goes to the row now in its place, else to
    // the one above, else (no row left, or the picker closed) to the page's first control.
    property int refocusRow: -1
    function pickFromKeyboard(index, exerciseId) {
        refocusRow = index
        picked(exerciseId)
    }
    function refocus() {
        const at = refocusRow
        // Still on a shown control (the add failed, or the user moved on): nothing to mend.
        if (at < 0 || !Keyboard.keyboardLost(rows))
            return
        refocusRow = -1
        if (!root.visible || rows.count === 0) {
            Keyboard.focusPageStart(root)
            return
        }
        const to = Math.min(at, rows.count - 1)
        // Rows are made only inside the viewport: bring the target into it first.
        const top = list.pageY + to * root.rowHeight
        if (top < root.flickable.contentY || top + root.rowHeight > root.flickable.contentY + root.flickable.height)
            root.flickable.contentY = Math.max(0, top + root.rowHeight - root.flickable.height / 2)
        Qt.callLater(root.focusRow, to)
    }
    function focusRow(index) {
        const row = rows.itemAtIndex(index)
        if (row)
            row.forceActiveFocus(Qt.TabFocusReason)
        else
            Keyboard.focusPageStart(root)
    }
    onVisibleChanged: if (!visible && refocusRow >= 0) Qt.callLater(root.refocus)

    spacing: 12

    ExerciseFilterBar {
        visible: root.filterable && !root.picker.catalogueEmpty
        width: root.width
        searchText: root.picker.searchText
        tags: root.picker.tags
        onSearchEdited: text => root.picker.searchText = text
        onTagToggled: tagId => root.picker.toggleTag(tagId)
    }

    Item {
        id: list
        objectName: root.listName
        width: root.width
        height: rows.count * root.rowHeight
        // The list's top in the page's content, read again whenever the page scrolls or
        // anything above the list changes size.
        readonly property real pageY: {
            root.flickable.contentY; root.flickable.contentHeight; root.y; list.y
            return list.mapToItem(root.flickable.contentItem, 0, 0).y
        }

        ListView {
            id: rows
            width: parent.width
            height: Math.min(parent.height, root.flickable.height)
            y: Math.max(0, Math.min(root.flickable.contentY - list.pageY, parent.height - height))
            contentY: y
            interactive: false
            // No current row: the view would keep its delegate alive out of view (and hand it
            // the keyboard) once rows are inserted rather than reset.
            currentIndex: -1
            // A hidden picker makes no rows.
            model: root.visible ? root.picker.rows : null
            onCountChanged: if (root.refocusRow >= 0) Qt.callLater(root.refocus)
            delegate: Rectangle {
                id: entry
                required property string exerciseId
                required property string name
                required property string symbol
                required property bool chosen
                required property int index
                objectName: root.rowNamePrefix + name
                width: rows.width
                height: root.rowHeight
                radius: 8
                color: entry.chosen ? Qt.rgba(Theme.primary.r, Theme.primary.g, Theme.primary.b, 0.12)
                     : entryMouse.containsMouse ? Qt.rgba(Theme.primary.r, Theme.primary.g, Theme.primary.b, 0.08)
                     : "transparent"
                Accessible.role: root.checkable ? Accessible.CheckBox : Accessible.Button
                Accessible.name: root.checkable ? name : qsTr("Add %1").arg(name)
                Accessible.checkable: root.checkable
                Accessible.checked: chosen
                Accessible.onPressAction: root.picked(entry.exerciseId)
                Accessible.focusable: true
                Accessible.focused: activeFocus
                // Reached with Tab and pressed with Enter or Space, as a tap does.
                activeFocusOnTab: visible && enabled
                Keys.onPressed: event => {
                    if (Keyboard.activates(event.key, event.modifiers)) {
                        event.accepted = true
                        if (root.checkable)
                            root.picked(entry.exerciseId)
                        else
                            root.pickFromKeyboard(entry.index, entry.exerciseId)
                    }
                }
                FocusRing {
                    targetRadius: 8
                }
                Row {
                    anchors.verticalCenter: parent.verticalCenter
                    x: 12
                    spacing: 12
                    Icon {
                        symbol: !root.checkable ? "add_circle_outline"
                              : entry.chosen ? "check_box" : "check_box_outline_blank"
                        size: 22
                        color: !root.checkable || entry.chosen ? Theme.primary : Theme.textMuted
                    }
                    Icon {
                        symbol: entry.symbol
                        size: 20
                        color: Theme.textMuted
                    }
                    AppText {
                        text: entry.name
                        role: "bodyLarge"
                    }
                }
                MouseArea {
                    id: entryMouse
                    anchors.fill: parent
                    hoverEnabled: true
                    cursorShape: Qt.PointingHandCursor
                    onClicked: root.picked(entry.exerciseId)
                }
            }
        }
    }
}
