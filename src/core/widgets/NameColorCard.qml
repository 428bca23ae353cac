import QtQuick
import QtQuick.Layouts
import Liftora.core
// One row of a `NameColorListPage`: a card with the row's colour tile and symbol, tapped to edit
// the row; what follows the tile (name, buttons) is the screen's.
AppCard {
    id: card

    required property var row
    property string tileName
    property string symbol
    default property alias content: line.data

    // The page's content column (the view places rows only vertically).
    x: Theme.contentMargin(ListView.view.width)
    width: Theme.contentWidth(ListView.view.width)
    enableHover: true
    tappable: true
    bottomMargin: 8
    Accessible.name: row.name

    RowLayout {
        id: line
        width: parent.width
        spacing: 0

        Rectangle {
            objectName: card.tileName
            Layout.preferredWidth: 40
            Layout.preferredHeight: 40
            radius: 8
            color: card.row.tileColor

            Icon {
                anchors.centerIn: parent
                width: 20
                height: 20
                symbol: card.symbol
                size: 20
                color: Theme.onAccent
            }
        }
    }
}
