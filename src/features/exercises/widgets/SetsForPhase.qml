import QtQuick
import Liftora

// Stand-in for the sets editor, which lands separately: it takes the editor's parameters.
Item {
    id: editor
    objectName: "setsForPhase"
    property string exerciseId
    property string phaseId
    property string exerciseType: "reps"
    property string loadUnit: "none"
    property Flickable scrollFlickable: null
    implicitHeight: 48
}
