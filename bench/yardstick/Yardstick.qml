import QtQuick

// One window of the app's size with one text: what any Qt Quick program shows first.
Window {
    width: 1280
    height: 800
    visible: true
    title: "Yardstick"

    Text {
        anchors.centerIn: parent
        text: "Liftora"
    }
}
