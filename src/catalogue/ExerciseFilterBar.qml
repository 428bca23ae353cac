pragma ComponentBehavior: Bound
import QtQuick
import Liftora.core
import Liftora.catalogue
// Finding exercises: a search field over the names and the tags as chips that filter by tag.
// The owner keeps the text and the chosen tags (`tags`: [{id, name, color, selected}]).
Column {
    id: bar
    objectName: "exerciseFilterBar"

    property alias searchText: search.text
    property var tags: []

    signal searchEdited(string text)
    signal tagToggled(string tagId)

    spacing: 8

    LabeledTextField {
        id: search
        objectName: "exerciseSearchField"
        width: bar.width
        label: qsTr("Search exercises")
        onEdited: text => bar.searchEdited(text)
    }

    Flow {
        objectName: "exerciseTagChips"
        width: bar.width
        spacing: 8
        visible: bar.tags.length > 0

        Repeater {
            model: bar.tags
            delegate: TagChip {
                required property var modelData
                objectName: "filterTag_" + modelData.name
                label: modelData.name
                tint: modelData.color
                selected: modelData.selected
                onTapped: bar.tagToggled(modelData.id)
            }
        }
    }
}
