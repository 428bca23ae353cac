pragma ComponentBehavior: Bound
import QtQuick
import Liftora.core
// Shadows behind a rounded box, drawn without shader effects (Qt 6.4 has no MultiEffect and the
// software renderer draws none): each shadow is a stack of faint rounded rectangles of growing
// size. The sizes are spread like a Gaussian around the box's edge, so the number of layers over
// a point, and with it the shadow's strength, falls off as a blurred edge does. Fill the box with
// it and put it below the box.
// The stack is drawn once per look into a nine-patch image that is stretched over the box; a box
// too small for the image's corners gets the layers one by one.
Item {
    id: root
    // [{color, x, y, blur, spread}, ...] as Theme.shadows() gives them; spread may be left out.
    property var shadows: []
    property real radius: 0
    // Draws the layers one by one whatever the box's size (to compare the two ways).
    property bool layerByLayer: false

    readonly property var patch: ShadowImages.ninePatch(shadows, radius)
    readonly property int reach: patch.reach !== undefined ? patch.reach : 0
    readonly property int border: patch.border !== undefined ? patch.border : 0
    readonly property bool sized: width > 0 && height > 0
    readonly property bool fits: !layerByLayer && patch.source !== undefined && width >= patch.minSide && height >= patch.minSide

    BorderImage {
        objectName: "boxShadowImage"
        // Nothing is loaded while the shadow is faded out.
        visible: root.fits && root.opacity > 0
        source: visible ? root.patch.source : ""
        x: -root.reach
        y: -root.reach
        width: root.width + 2 * root.reach
        height: root.height + 2 * root.reach
        border.left: root.border
        border.right: root.border
        border.top: root.border
        border.bottom: root.border
    }

    // While the box is being made its size passes through small values (a card before its
    // content is in): layers are only made for a box that is still too small once complete.
    property bool complete: false
    Component.onCompleted: complete = true

    // Only for a box too small for the image.
    readonly property var layers: root.complete && root.sized && !root.fits ? ShadowImages.layers(root.shadows) : []

    Repeater {
        // Nothing is created while the shadow is faded out.
        model: root.opacity > 0 ? root.layers : []

        Rectangle {
            required property var modelData
            x: modelData.x - modelData.grow
            y: modelData.y - modelData.grow
            width: Math.max(0, root.width + 2 * modelData.grow)
            height: Math.max(0, root.height + 2 * modelData.grow)
            radius: Math.max(0, Math.min(root.radius + modelData.grow, width / 2, height / 2))
            color: modelData.color
        }
    }
}
