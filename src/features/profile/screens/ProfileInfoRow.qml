import QtQuick
import QtQuick.Layouts
import Liftora.core
import Liftora.features.profile
// One account row of the profile: symbol, label and value.
Item {
    id: row
    property string symbol
    property string label
    property string value
    implicitHeight: visible ? layout.implicitHeight + 16 : 0
    height: implicitHeight

    RowLayout {
        id: layout
        y: 8
        width: parent.width
        spacing: 16
        Icon {
            symbol: row.symbol
            size: 20
            color: Theme.textMuted
        }
        AppText {
            objectName: "infoLabel"
            Layout.fillWidth: true
            text: row.label
            role: "bodyMedium"
            elide: Text.ElideRight
        }
        AppText {
            objectName: "infoValue"
            text: row.value
            role: "bodyMedium"
            font.weight: Font.DemiBold
        }
    }
}
