pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Liftora

// The calendar of the profile editor: a month at a time between the first and the last pickable
// day, a year list, "Abbrechen" and "OK". Any other way of closing it picks nothing.
Rectangle {
    id: dialog
    objectName: "birthDatePicker"

    // {data: {first, last, initial}} from the dialog host.
    property var request: ({})
    signal answered(var value)

    readonly property var options: request && request.data ? request.data : ({})
    readonly property date first: options.first ? options.first : new Date(1900, 0, 1)
    readonly property date last: options.last ? options.last : new Date()
    property date selected: options.initial ? options.initial : new Date()
    property int shownYear: selected.getFullYear()
    property int shownMonth: selected.getMonth()

    width: Math.min(360, Window.width - 48)
    height: column.implicitHeight + 32
    radius: 16
    color: Theme.surface

    function inRange(day) {
        const d = new Date(day.getFullYear(), day.getMonth(), day.getDate())
        const a = new Date(first.getFullYear(), first.getMonth(), first.getDate())
        const b = new Date(last.getFullYear(), last.getMonth(), last.getDate())
        return d >= a && d <= b
    }
    function stepMonth(delta) {
        let m = shownMonth + delta
        let y = shownYear
        if (m < 0) { m = 11; y -= 1 }
        if (m > 11) { m = 0; y += 1 }
        if (y < first.getFullYear() || y > last.getFullYear())
            return
        shownYear = y
        shownMonth = m
    }
    function isoText(day) {
        const pad = n => (n < 10 ? "0" : "") + n
        return day.getFullYear() + "-" + pad(day.getMonth() + 1) + "-" + pad(day.getDate())
    }

    ColumnLayout {
        id: column
        x: 16
        y: 16
        width: parent.width - 32
        spacing: 8

        AppText {
            text: "Geburtsdatum"
            role: "titleMedium"
            font.weight: Font.Bold
        }
        RowLayout {
            Layout.fillWidth: true
            AppIconButton {
                objectName: "previousMonth"
                icon: "chevron_left"
                tooltip: "Vorheriger Monat"
                onClicked: dialog.stepMonth(-1)
            }
            AppText {
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignHCenter
                text: Qt.locale("de").standaloneMonthName(dialog.shownMonth, Locale.LongFormat)
                role: "titleSmall"
            }
            ComboBox {
                id: yearBox
                objectName: "yearBox"
                Layout.preferredWidth: 96
                model: {
                    const years = []
                    for (let y = dialog.last.getFullYear(); y >= dialog.first.getFullYear(); --y)
                        years.push(y)
                    return years
                }
                currentIndex: dialog.last.getFullYear() - dialog.shownYear
                onActivated: index => dialog.shownYear = dialog.last.getFullYear() - index
                Accessible.name: "Jahr"
            }
            AppIconButton {
                objectName: "nextMonth"
                icon: "chevron_right"
                tooltip: "Nächster Monat"
                onClicked: dialog.stepMonth(1)
            }
        }
        DayOfWeekRow {
            Layout.fillWidth: true
            locale: Qt.locale("de")
            delegate: AppText {
                required property string shortName
                text: shortName
                horizontalAlignment: Text.AlignHCenter
                role: "bodySmall"
                color: Theme.textMuted
            }
        }
        MonthGrid {
            id: grid
            objectName: "monthGrid"
            Layout.fillWidth: true
            month: dialog.shownMonth
            year: dialog.shownYear
            locale: Qt.locale("de")
            delegate: Rectangle {
                id: cell
                required property var model
                readonly property bool pickable: model.month === grid.month && dialog.inRange(model.date)
                readonly property bool chosen: model.date.getFullYear() === dialog.selected.getFullYear()
                                               && model.date.getMonth() === dialog.selected.getMonth()
                                               && model.date.getDate() === dialog.selected.getDate()
                implicitHeight: 36
                radius: 18
                color: chosen && pickable ? Theme.primary : "transparent"
                AppText {
                    anchors.centerIn: parent
                    text: cell.model.day
                    role: "bodyMedium"
                    color: cell.chosen && cell.pickable ? Theme.onPrimary : Theme.textMain
                    opacity: cell.pickable ? 1 : 0.3
                }
                MouseArea {
                    anchors.fill: parent
                    enabled: cell.pickable
                    onClicked: dialog.selected = cell.model.date
                }
            }
        }
        RowLayout {
            Layout.fillWidth: true
            Item { Layout.fillWidth: true }
            TextActionButton {
                objectName: "pickerCancel"
                label: "Abbrechen"
                onClicked: WindowHosts.dialogs.dismiss()
            }
            TextActionButton {
                objectName: "pickerOk"
                label: "OK"
                onClicked: dialog.answered(dialog.isoText(dialog.selected))
            }
        }
    }
}
