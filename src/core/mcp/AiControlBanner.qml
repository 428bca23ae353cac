import QtQuick
import QtQuick.Layouts
import Liftora.core
// The strip above the content telling the user that an assistant is connected and, while it
// runs an action, which one. It takes no space while no assistant is connected.
Item {
    id: banner
    objectName: "aiControlBanner"

    property AiControlBannerState bannerState: AiControlBannerState {}
    property bool dark: false
    // Keeps the strip clear of a system bar at the window's top edge.
    property real topInset: 0

    readonly property bool connected: bannerState !== null && bannerState.connected
    readonly property bool running: connected && bannerState.running
    readonly property color accent: Theme.roleColor("primary", dark)
    // A running action shows as a stronger band.
    readonly property real backgroundOpacity: running ? (dark ? 0.35 : 0.18) : (dark ? 0.18 : 0.10)
    readonly property string text: running
        ? qsTr("AI is running: %1").arg(bannerState.actionLabel)
        : qsTr("AI assistant is connected and can read this screen")

    implicitHeight: connected ? topInset + row.implicitHeight + 16 : 0
    Layout.fillWidth: true
    Layout.preferredHeight: implicitHeight
    visible: height > 0
    clip: true

    Behavior on implicitHeight {
        NumberAnimation { duration: 180; easing.type: Easing.OutCubic }
    }

    // Announced when it appears or its text changes, as the notices are.
    Accessible.role: Accessible.AlertMessage
    Accessible.name: text

    Rectangle {
        objectName: "aiControlBannerBackground"
        anchors.fill: parent
        color: Qt.rgba(banner.accent.r, banner.accent.g, banner.accent.b, banner.backgroundOpacity)

        Behavior on color {
            ColorAnimation { duration: 200 }
        }
    }

    RowLayout {
        id: row
        anchors {
            left: parent.left
            right: parent.right
            top: parent.top
            leftMargin: 16
            rightMargin: 16
            topMargin: banner.topInset + 8
        }
        spacing: 0

        RobotSymbol {
            objectName: "aiControlBannerSymbol"
            filled: banner.running
            color: banner.accent
            eyeColor: Theme.roleColor("onPrimary", banner.dark)
        }

        Text {
            objectName: "aiControlBannerText"
            Layout.fillWidth: true
            Layout.leftMargin: 8
            text: banner.text
            color: banner.accent
            font.pixelSize: 13
            font.weight: Font.DemiBold
            elide: Text.ElideRight
            maximumLineCount: 1
            wrapMode: Text.NoWrap
        }

        Rectangle {
            objectName: "aiControlBannerDot"
            visible: !banner.running
            implicitWidth: 8
            implicitHeight: 8
            radius: 4
            color: banner.accent
        }

        ProgressRing {
            objectName: "aiControlBannerRing"
            visible: banner.running
            Layout.leftMargin: 8
            color: banner.accent
        }
    }

    // A robot face, 18 across: outlined while idle, filled while an action runs.
    component RobotSymbol: Item {
        id: symbol
        property bool filled: false
        property color color
        property color eyeColor
        implicitWidth: 18
        implicitHeight: 18

        Rectangle { x: 8; y: 0; width: 2; height: 3; color: symbol.color }
        Rectangle { x: 0; y: 8; width: 2; height: 4; radius: 1; color: symbol.color }
        Rectangle { x: 16; y: 8; width: 2; height: 4; radius: 1; color: symbol.color }
        Rectangle {
            x: 2; y: 3; width: 14; height: 14; radius: 3
            color: symbol.filled ? symbol.color : "transparent"
            border.width: symbol.filled ? 0 : 1.5
            border.color: symbol.color
        }
        Rectangle {
            x: 5; y: 7; width: 3; height: 3; radius: 1.5
            color: symbol.filled ? symbol.eyeColor : symbol.color
        }
        Rectangle {
            x: 10; y: 7; width: 3; height: 3; radius: 1.5
            color: symbol.filled ? symbol.eyeColor : symbol.color
        }
        Rectangle {
            x: 6; y: 12; width: 6; height: 1.5; radius: 0.75
            color: symbol.filled ? symbol.eyeColor : symbol.color
        }
    }

    // A spinning ring, 14 across with a stroke of 2.
    component ProgressRing: Canvas {
        id: ring
        property color color
        implicitWidth: 14
        implicitHeight: 14
        onColorChanged: requestPaint()
        onPaint: {
            const ctx = getContext("2d")
            ctx.reset()
            ctx.lineWidth = 2
            ctx.lineCap = "round"
            ctx.strokeStyle = ring.color
            ctx.beginPath()
            ctx.arc(7, 7, 6, 0, Math.PI * 1.5)
            ctx.stroke()
        }

        RotationAnimator on rotation {
            from: 0
            to: 360
            duration: 1000
            loops: Animation.Infinite
            running: ring.visible
        }
    }
}
