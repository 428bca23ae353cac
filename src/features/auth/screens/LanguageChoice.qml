import QtQuick
import Liftora.core
import Liftora.features.auth
// The window's language before anyone has signed in: EN, DE, FR by pointer, and by keyboard
// (Tab reaches it, the arrow keys, Home and End choose). It sets the same preference as the
// settings screen's language card.
Item {
    id: choice
    objectName: "loginLanguageChoice"
    property var labels: []
    property int currentIndex: -1
    signal chosen(int index)

    implicitWidth: row.implicitWidth
    implicitHeight: row.implicitHeight
    activeFocusOnTab: true
    Accessible.role: Accessible.PageTabList
    Accessible.name: qsTr("Language")

    function step(delta) {
        const next = Math.max(0, Math.min(labels.length - 1, currentIndex + delta))
        if (next !== currentIndex)
            chosen(next)
    }
    Keys.onLeftPressed: step(-1)
    Keys.onRightPressed: step(1)
    Keys.onUpPressed: step(-1)
    Keys.onDownPressed: step(1)
    Keys.onPressed: event => {
        if (event.key === Qt.Key_Home) {
            choice.chosen(0)
            event.accepted = true
        } else if (event.key === Qt.Key_End) {
            choice.chosen(choice.labels.length - 1)
            event.accepted = true
        }
    }

    Row {
        id: row
        spacing: 8
        Icon {
            anchors.verticalCenter: parent.verticalCenter
            symbol: "language"
            size: 20
            color: Theme.textMuted
        }
        SegmentedSelector {
            id: selector
            objectName: "loginLanguageSelector"
            anchors.verticalCenter: parent.verticalCenter
            width: 150
            height: 32
            labels: choice.labels
            // The choice around it takes the keyboard and draws the ring.
            takesFocus: false
            currentIndex: choice.currentIndex
            onChosen: index => choice.chosen(index)
        }
    }

    Rectangle {
        objectName: "loginLanguageFocusRing"
        x: selector.x - 3
        y: selector.y - 3
        width: selector.width + 6
        height: selector.height + 6
        radius: height / 2
        color: "transparent"
        border.width: 2
        border.color: Theme.inputFocusedBorder
        visible: choice.activeFocus
    }
}
