import QtQuick
import Liftora.core
import Liftora.features.exercises

// A library entry's muscles, equipment and how-to: on the library page and in the form of an
// exercise that came from it.
Column {
    id: facts
    property string primary
    property string secondary
    property string equipment
    property string howTo

    spacing: 8

    component Fact: Column {
        id: fact
        property string label
        property string value
        width: facts.width
        visible: value !== ""
        spacing: 2
        AppText {
            text: fact.label
            role: "bodySmall"
            color: Theme.textMuted
        }
        AppText {
            width: parent.width
            text: fact.value
            role: "bodyMedium"
            wrapMode: Text.Wrap
        }
    }

    Fact {
        objectName: "libraryPrimaryMuscles"
        label: qsTr("Primary muscles")
        value: facts.primary
    }
    Fact {
        objectName: "librarySecondaryMuscles"
        label: qsTr("Secondary muscles")
        value: facts.secondary
    }
    Fact {
        objectName: "libraryEquipment"
        label: qsTr("Equipment")
        value: facts.equipment
    }
    Fact {
        objectName: "libraryHowTo"
        label: qsTr("How to")
        value: facts.howTo
    }
}
