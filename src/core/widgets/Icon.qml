import QtQuick
import Liftora.core
// A Material symbol by its ligature name, e.g. "fitness_center".
Text {
    property string symbol
    property int size: 24

    text: symbol
    font.family: Theme.iconFontFamily
    font.pixelSize: size
    color: Theme.symbol
    renderType: Text.QtRendering
    horizontalAlignment: Text.AlignHCenter
    verticalAlignment: Text.AlignVCenter
    Accessible.ignored: true
}
