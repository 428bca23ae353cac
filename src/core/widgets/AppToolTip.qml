import QtQuick
import QtQuick.Controls.Basic
import Liftora.core
// The one tooltip style of the app: a small dark label below its owner, centred, shown after
// the pointer rests on the owner. Put it inside the owner and bind `shown` to its hover state.
ToolTip {
    id: tip
    objectName: "appToolTip"

    // Whether the owner wants the hint now (usually: hovered and the text is not empty).
    property bool shown: false
    readonly property Item owner: parent

    visible: shown && text !== ""
    delay: 300
    x: owner ? (owner.width - width) / 2 : 0
    y: owner ? owner.height + 4 : 0
    padding: 0
    leftPadding: 8
    rightPadding: 8
    topPadding: 4
    bottomPadding: 4
    contentItem: Text {
        objectName: "appToolTipText"
        text: tip.text
        font.pixelSize: 12
        color: Theme.onToolTip
    }
    background: Rectangle {
        radius: 4
        color: Theme.toolTipFill
    }
}
