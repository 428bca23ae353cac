import QtQuick
import QtQuick.Layouts
import Liftora.core
// A 3-pixel strip in the environment's colour across the window's bottom edge; nothing, and no
// space, in production builds.
Rectangle {
    id: strip
    objectName: "environmentIndicator"
    property int flavor: AppEnvironment.current

    visible: AppEnvironment.showIndicatorFor(flavor)
    color: AppEnvironment.indicatorColorFor(flavor)
    implicitHeight: visible ? 3 : 0
    Layout.fillWidth: true
    Layout.preferredHeight: implicitHeight
    Accessible.role: Accessible.Indicator
    Accessible.name: "Environment: " + AppEnvironment.flavorName
}
