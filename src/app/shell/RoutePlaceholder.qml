import QtQuick
import Liftora

// Holds the place of a route whose screen is not part of this build yet.
Item {
    objectName: "routePlaceholder"
    property string routeTitle

    AppText {
        anchors.centerIn: parent
        text: parent.routeTitle
        role: "titleMedium"
        color: Theme.textMuted
    }
}
