import QtQuick
import Liftora.core

// Where the keyboard is: a ring just outside the item it fills (its parent unless anchored
// otherwise), in the theme's focus colour, which keeps 3:1 against the pages, cards and fields
// of both themes. Every focusable control draws this one, so focus looks the same everywhere.
Rectangle {
    objectName: "focusRing"
    // Usually the control's activeFocus.
    property bool shown: parent ? parent.activeFocus : false
    // The radius of what it surrounds; the ring's own follows it at the gap.
    property real targetRadius: 8
    property real gap: 3

    anchors.fill: parent
    anchors.margins: -gap
    radius: targetRadius + gap
    color: "transparent"
    border.width: 2
    border.color: Theme.focusRing
    visible: shown
    z: 100
    Accessible.ignored: true

    // The page scrolls the focused control into view: Tab must never leave the keyboard on
    // something the user cannot see.
    onShownChanged: if (shown) Qt.callLater(reveal)
    function reveal() {
        const target = parent
        if (!shown || !target)
            return
        for (let f = target.parent; f; f = f.parent) {
            if (f.contentItem === undefined || f.contentY === undefined || f.originY === undefined)
                continue
            if (f.contentHeight <= f.height)
                return
            const top = target.mapToItem(f.contentItem, 0, 0).y - 16
            const bottom = top + target.height + 32
            const lowest = f.originY + f.contentHeight - f.height
            if (top < f.contentY)
                f.contentY = Math.max(f.originY, top)
            else if (bottom > f.contentY + f.height)
                f.contentY = Math.min(lowest, bottom - f.height)
            return
        }
    }
}
