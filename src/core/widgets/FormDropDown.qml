import QtQuick
import QtQuick.Controls.Basic
import Liftora.core
// An outlined drop-down field with a label above the chosen value.
ComboBox {
    id: box
    property string label
    implicitHeight: 56
    leftPadding: 12
    rightPadding: 36
    topPadding: 8
    bottomPadding: 8
    Accessible.name: label

    contentItem: Column {
        anchors.verticalCenter: parent.verticalCenter
        spacing: 0
        AppText {
            text: box.label
            role: "bodySmall"
            color: box.activeFocus ? Theme.inputFocusedBorder : Theme.inputLabel
        }
        AppText {
            width: box.availableWidth
            text: box.displayText
            role: "bodyLarge"
            elide: Text.ElideRight
        }
    }
    indicator: Icon {
        x: box.width - width - 8
        anchors.verticalCenter: box.verticalCenter
        symbol: "arrow_drop_down"
        color: Theme.symbol
    }
    // The keyboard is shown by the shared ring: a focused border of the field's own colour
    // would stand out less than 3:1 against the page in the light theme.
    background: Rectangle {
        objectName: "formDropDownBorder"
        radius: 12
        color: "transparent"
        border.width: 1
        border.color: Theme.inputBorder
        FocusRing {
            targetRadius: 12
            shown: box.activeFocus
        }
    }
    delegate: ItemDelegate {
        required property int index
        required property string modelData
        width: box.width
        highlighted: box.highlightedIndex === index
        contentItem: AppText {
            text: modelData
            role: "bodyLarge"
        }
        background: Rectangle {
            color: highlighted ? Qt.rgba(Theme.primary.r, Theme.primary.g, Theme.primary.b, 0.15) : "transparent"
        }
    }
    popup.background: Rectangle {
        radius: 8
        color: Theme.cardFill
        border.color: Theme.cardBorder
    }
}
