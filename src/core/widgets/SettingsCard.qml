import QtQuick
import QtQuick.Layouts
import Liftora.core
// A card with a symbol and a title above its content; it lifts on hover but has no tap action.
// Children go below the title, at the card's content width.
AppCard {
    id: card
    objectName: "settingsCard"

    property string icon
    property string title
    default property alias body: slot.data

    enableHover: true
    tappable: false
    Accessible.name: title

    // Given by name: the new default property above takes the children of users of this card.
    content: ColumnLayout {
        width: parent ? parent.width : implicitWidth
        spacing: 8

        RowLayout {
            Layout.fillWidth: true
            spacing: 8

            Icon {
                objectName: "settingsCardIcon"
                Layout.preferredWidth: 24
                Layout.preferredHeight: 24
                symbol: card.icon
                size: 24
            }
            AppText {
                objectName: "settingsCardTitle"
                Layout.fillWidth: true
                role: "titleMedium"
                text: card.title
                elide: Text.ElideRight
                maximumLineCount: 1
                // One line at the style's full line height, the glyphs centred in it (Qt would
                // put the extra height below them).
                lineHeight: 1
                Layout.preferredHeight: style.size * style.lineHeight
                verticalAlignment: Text.AlignVCenter
            }
        }

        Item {
            id: slot
            objectName: "settingsCardContent"
            Layout.fillWidth: true
            implicitWidth: children.length === 1 ? children[0].implicitWidth : childrenRect.width
            implicitHeight: children.length === 1 ? children[0].implicitHeight : childrenRect.height
        }
    }
}
