import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Liftora.core
import Liftora.features.profile
// The calendar of the profile editor: a month at a time between the first and the last pickable
// day, with the toolkit's month and weekday names in the window's language. Days are picked with
// the pointer or the keyboard (arrows move, Page Up/Down turn the month, Enter takes the day);
// the year box takes the pointer, its arrows and typed digits, and while it has the keyboard the
// days do not; "OK" answers the chosen day, Cancel or any other way of closing picks nothing.
Rectangle {
    id: dialog
    objectName: "birthDatePicker"

    // {data: {first, last, initial}} (ISO days) from the dialog host.
    property var request: ({})
    signal answered(var value)

    width: Math.min(360, Window.width - 48)
    height: column.implicitHeight + 32
    radius: 16
    color: Theme.cardFill
    border.color: Theme.cardBorder
    focus: true
    Accessible.role: Accessible.Dialog
    Accessible.name: calendar.monthTitle

    BirthDateCalendar {
        id: calendar
        language: Localization.language
    }
    // The window hands the request over once the view exists; it is taken up once per request.
    property var shownRequestId
    onRequestChanged: {
        if (!request || request.id === undefined || request.id === shownRequestId)
            return
        shownRequestId = request.id
        const data = request.data || {}
        calendar.setRange(data.first || "", data.last || "", data.initial || "")
    }

    Keys.onPressed: event => {
        // Keys the year box left alone (Left, Right, Space) must not move or pick a day behind it.
        if (yearBox.activeFocus || yearBox.popup.visible) {
            event.accepted = event.key !== Qt.Key_Escape && event.key !== Qt.Key_Tab
            return
        }
        switch (event.key) {
        case Qt.Key_Left: calendar.moveFocus(-1); break
        case Qt.Key_Right: calendar.moveFocus(1); break
        case Qt.Key_Up: calendar.moveFocus(-7); break
        case Qt.Key_Down: calendar.moveFocus(7); break
        case Qt.Key_PageUp: calendar.showMonth(event.modifiers & Qt.ShiftModifier ? -12 : -1); break
        case Qt.Key_PageDown: calendar.showMonth(event.modifiers & Qt.ShiftModifier ? 12 : 1); break
        case Qt.Key_Space: calendar.chooseFocused(); break
        case Qt.Key_Return:
        case Qt.Key_Enter:
            if (calendar.chooseFocused())
                dialog.answered(calendar.chosenIso)
            break
        default:
            return
        }
        event.accepted = true
    }

    ColumnLayout {
        id: column
        x: 16
        y: 16
        width: parent.width - 32
        spacing: 8

        AppText {
            objectName: "pickerHeading"
            Layout.fillWidth: true
            text: calendar.chosenText
            role: "titleMedium"
            font.weight: Font.Bold
            elide: Text.ElideRight
        }
        RowLayout {
            Layout.fillWidth: true
            AppIconButton {
                objectName: "previousMonth"
                icon: "chevron_left"
                tooltip: qsTr("Previous month")
                enabled: calendar.canShowPrevious
                opacity: enabled ? 1 : 0.3
                onClicked: calendar.showMonth(-1)
            }
            AppText {
                objectName: "monthTitle"
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignHCenter
                text: calendar.monthTitle
                role: "titleSmall"
            }
            // The keyboard reaches it with Tab or a click: Up and Down step through the years,
            // typed digits name one ("1992"), Enter hands the keyboard back to the days.
            ComboBox {
                id: yearBox
                objectName: "yearBox"
                Layout.preferredWidth: 96
                focusPolicy: Qt.StrongFocus
                model: {
                    const years = []
                    for (let y = calendar.lastYear; y >= calendar.firstYear; --y)
                        years.push(y)
                    return years
                }
                currentIndex: calendar.lastYear - calendar.shownYear
                // The digits typed so far, shown until they name a year.
                property string typed: ""
                displayText: typed !== "" ? typed : currentText
                onActivated: index => calendar.showYear(calendar.lastYear - index)
                onActiveFocusChanged: if (!activeFocus) typed = ""
                Timer {
                    id: typingPause
                    interval: 1500
                    onTriggered: yearBox.typed = ""
                }
                Keys.onPressed: event => {
                    if (event.key >= Qt.Key_0 && event.key <= Qt.Key_9) {
                        typed = (typed.length >= 4 ? "" : typed) + (event.key - Qt.Key_0)
                        typingPause.restart()
                        if (typed.length === 4) {
                            const year = parseInt(typed)
                            typed = ""
                            if (year >= calendar.firstYear && year <= calendar.lastYear) {
                                calendar.showYear(year)
                                popup.close()
                            }
                        }
                        event.accepted = true
                    } else if ((event.key === Qt.Key_Return || event.key === Qt.Key_Enter) && !popup.visible) {
                        typed = ""
                        dialog.forceActiveFocus()
                        event.accepted = true
                    }
                }
                Accessible.name: qsTr("Year")
            }
            AppIconButton {
                objectName: "nextMonth"
                icon: "chevron_right"
                tooltip: qsTr("Next month")
                enabled: calendar.canShowNext
                opacity: enabled ? 1 : 0.3
                onClicked: calendar.showMonth(1)
            }
        }
        Grid {
            id: grid
            objectName: "monthGrid"
            Layout.fillWidth: true
            columns: 7
            readonly property real cellWidth: width / 7

            Repeater {
                model: calendar.weekdayNames
                delegate: AppText {
                    required property string modelData
                    width: grid.cellWidth
                    height: 28
                    text: modelData
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                    role: "bodySmall"
                    color: Theme.textMuted
                }
            }
            Repeater {
                model: calendar.days
                delegate: Item {
                    id: cell
                    required property var modelData
                    required property int index
                    objectName: modelData.inMonth ? "day_" + modelData.day : "outsideDay_" + index
                    width: grid.cellWidth
                    height: 40
                    Accessible.role: Accessible.Button
                    Accessible.name: modelData.name
                    Accessible.selected: modelData.chosen
                    Accessible.onPressAction: calendar.choose(modelData.iso)

                    Rectangle {
                        anchors.centerIn: parent
                        width: 36
                        height: 36
                        radius: 18
                        visible: cell.modelData.inMonth
                        color: cell.modelData.chosen ? Theme.primary : "transparent"
                        border.width: cell.modelData.focused && dialog.activeFocus ? 2
                                      : (cell.modelData.today && !cell.modelData.chosen ? 1 : 0)
                        border.color: cell.modelData.chosen ? Theme.textMain : Theme.primary
                        AppText {
                            anchors.centerIn: parent
                            text: cell.modelData.day
                            role: "bodyMedium"
                            color: cell.modelData.chosen ? Theme.onPrimary : Theme.textMain
                            opacity: cell.modelData.pickable ? 1 : 0.3
                        }
                    }
                    MouseArea {
                        anchors.fill: parent
                        enabled: cell.modelData.pickable
                        cursorShape: Qt.PointingHandCursor
                        // The focus first: choosing a day rebuilds the cells, this one included.
                        onClicked: {
                            dialog.forceActiveFocus()
                            calendar.choose(cell.modelData.iso)
                        }
                    }
                }
            }
        }
        RowLayout {
            Layout.fillWidth: true
            Item { Layout.fillWidth: true }
            TextActionButton {
                objectName: "pickerCancel"
                label: calendar.cancelLabel
                onClicked: WindowHosts.dialogs.dismiss()
            }
            TextActionButton {
                objectName: "pickerOk"
                label: calendar.okLabel
                onClicked: dialog.answered(calendar.chosenIso)
            }
        }
    }
}
