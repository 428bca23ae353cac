import QtQuick
import Liftora

// The app's logo: a dumbbell on a diagonal cyan gradient.
Rectangle {
    property int symbolSize: 24
    width: 40
    height: 40
    radius: 8
    gradient: Gradient {
        orientation: Gradient.Vertical
        GradientStop { position: 0.0; color: "#67E8F9" }
        GradientStop { position: 0.5; color: "#00D9FF" }
        GradientStop { position: 1.0; color: "#0EA5E9" }
    }
    rotation: 0
    Icon {
        anchors.centerIn: parent
        symbol: "fitness_center"
        size: parent.symbolSize
        color: "white"
    }
}
