import QtQuick
import QtQuick.Controls.Basic
import Liftora.core
import Liftora.features.workout
// One set of the running workout: its number (or W, D, F for a warm-up, drop or failure set; a
// tap changes the kind), the target greyed, what was done (the sets editor's inline value and
// time wheel inputs), the effort when it is tracked, and the check button. The page's state keeps the
// texts and writes them.
Item {
    id: row

    required property WorkoutSessionState session
    required property int index
    required property string setId
    required property int setNumber
    required property string target
    required property bool isTime
    required property string primaryLabel
    required property string primaryText
    required property string primarySuffix
    required property bool primaryIsDecimal
    required property string primaryMessage
    required property bool showsLoad
    required property string loadLabel
    required property string loadText
    required property string loadSuffix
    required property string loadMessage
    required property var seconds
    required property bool completed
    required property string setKindMark
    required property string setKindName
    required property bool showsRpe
    required property string rpeText
    required property string rpeMessage
    property bool editable: true

    objectName: "workoutSetRow_" + setNumber
    height: 56

    readonly property color doneColor: Theme.positive
    readonly property real rpeWidth: showsRpe ? 64 : 0
    readonly property real inputsWidth: Math.max(0, width - 40 - 96 - 8 - 96 - rpeWidth)
    readonly property real inputWidth: showsLoad ? inputsWidth / 2 : inputsWidth

    Rectangle {
        anchors.fill: parent
        radius: 8
        color: row.completed ? Qt.rgba(doneColor.r, doneColor.g, doneColor.b, Theme.dark ? 0.14 : 0.10) : "transparent"
    }

    AbstractButton {
        id: number
        objectName: "setKindButton"
        x: 8
        width: 32
        height: 32
        anchors.verticalCenter: parent.verticalCenter
        enabled: row.editable
        focusPolicy: Qt.StrongFocus
        Accessible.role: Accessible.Button
        Accessible.name: qsTr("Set %1, %2. Change the kind of set").arg(row.setNumber).arg(row.setKindName)
        onClicked: row.session.cycleSetKind(row.index)
        background: Rectangle {
            radius: 8
            color: number.hovered || number.visualFocus ? Theme.divider : "transparent"
            border.width: row.setKindMark !== String(row.setNumber) ? 1 : 0
            border.color: Theme.primary
        }
        contentItem: AppText {
            objectName: "setNumber"
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            text: row.setKindMark
            role: "titleMedium"
            color: row.completed ? row.doneColor
                                 : row.setKindMark !== String(row.setNumber) ? Theme.primary : Theme.textMain
        }
        AppToolTip {
            shown: number.hovered
            text: row.setKindName
        }
        FocusRing {
            shown: number.activeFocus
            targetRadius: 8
        }
    }

    AppText {
        id: target
        objectName: "setTarget"
        x: number.x + number.width + 4
        width: 96
        anchors.verticalCenter: parent.verticalCenter
        text: row.target
        role: "bodySmall"
        color: Theme.textMuted
        opacity: 0.8
        elide: Text.ElideRight
        Accessible.name: qsTr("Target %1").arg(row.target)
    }

    Item {
        id: primary
        x: target.x + target.width + 4
        width: row.inputWidth
        height: parent.height

        TimeWheelInput {
            objectName: "workoutTimeInput"
            anchors.centerIn: parent
            visible: row.isTime
            enabled: row.editable
            label: row.primaryLabel
            seconds: row.seconds === undefined ? null : row.seconds
            onPicked: seconds => row.session.pickSeconds(row.index, seconds)
        }
        InlineValueInput {
            objectName: "workoutPrimaryInput"
            anchors.centerIn: parent
            visible: !row.isTime
            enabled: row.editable
            availableWidth: parent.width
            label: row.primaryLabel
            text: row.primaryText
            suffix: row.primarySuffix
            isDecimal: row.primaryIsDecimal
            decimalPoint: row.session.decimalPoint
            message: row.primaryMessage
            onEdited: text => row.session.setPrimaryText(row.index, text)
        }
    }

    Item {
        x: primary.x + primary.width
        width: row.inputWidth
        height: parent.height
        visible: row.showsLoad

        InlineValueInput {
            objectName: "workoutLoadInput"
            anchors.centerIn: parent
            enabled: row.editable
            availableWidth: parent.width
            label: row.loadLabel
            text: row.loadText
            suffix: row.loadSuffix
            isDecimal: true
            decimalPoint: row.session.decimalPoint
            message: row.loadMessage
            onEdited: text => row.session.setLoadText(row.index, text)
        }
    }

    Item {
        x: primary.x + row.inputWidth * (row.showsLoad ? 2 : 1)
        width: row.rpeWidth
        height: parent.height
        visible: row.showsRpe

        InlineValueInput {
            objectName: "workoutRpeInput"
            anchors.centerIn: parent
            enabled: row.editable
            availableWidth: parent.width
            label: qsTr("RPE")
            text: row.rpeText
            isDecimal: true
            decimalPoint: row.session.decimalPoint
            message: row.rpeMessage
            onEdited: text => row.session.setRpeText(row.index, text)
        }
    }

    Row {
        anchors.right: parent.right
        anchors.rightMargin: 4
        anchors.verticalCenter: parent.verticalCenter
        spacing: 4
        visible: row.editable

        AppIconButton {
            objectName: "removeSetButton"
            icon: "remove_circle_outline"
            tooltip: qsTr("Remove set")
            onClicked: row.session.removeSet(row.setId)
        }
        AppIconButton {
            objectName: "completeSetButton"
            icon: row.completed ? "check_circle" : "radio_button_unchecked"
            variant: row.completed ? "primary" : "ghost"
            tooltip: row.completed ? qsTr("Mark as not done") : qsTr("Mark as done")
            Accessible.checked: row.completed
            onClicked: row.session.toggleCompleted(row.index)
        }
    }
}
