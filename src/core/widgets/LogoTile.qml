import QtQuick
import Liftora.core
// The app's logo: a dumbbell on a diagonal cyan gradient.
Rectangle {
    property int symbolSize: 24
    width: 40
    height: 40
    radius: 8
    gradient: Gradient {
        orientation: Gradient.Vertical
        GradientStop { position: 0.0; color: Theme.logoGradientStart }
        GradientStop { position: 0.5; color: Theme.brand }
        GradientStop { position: 1.0; color: Theme.logoGradientEnd }
    }
    rotation: 0
    Icon {
        anchors.centerIn: parent
        symbol: "fitness_center"
        size: parent.symbolSize
        color: Theme.onAccent
    }
}
