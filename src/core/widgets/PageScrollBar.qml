import QtQuick
import QtQuick.Controls.Basic

// The vertical bar of every scrolling page. The toolkit's bar has no name, and a screen reader
// would announce a nameless control.
ScrollBar {
    Accessible.name: qsTr("Scroll position")
}
