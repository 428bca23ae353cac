import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Liftora

// The root window: every route is framed by the assistant banner on top, the content (the
// area a screen capture shows) and the environment strip at the bottom.
ApplicationWindow {
    id: window
    objectName: "rootWindow"
    width: 1280
    height: 800
    minimumWidth: 360
    minimumHeight: 480
    visible: true
    title: AppEnvironment.appName
    color: Theme.pageBackground

    Behavior on color {
        ColorAnimation { duration: Theme.animationDuration }
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        Item {
            id: bannerSlot
            objectName: "bannerSlot"
            Layout.fillWidth: true
            Layout.preferredHeight: childrenRect.height
        }

        Item {
            id: contentArea
            objectName: "contentArea"
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true

            HomePlaceholder {
                anchors.fill: parent
            }
        }

        EnvironmentIndicator {
            Layout.fillWidth: true
        }
    }
}
