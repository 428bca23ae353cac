pragma ComponentBehavior: Bound
import QtQuick
import Liftora.core
import Liftora.features.workout
// One figure over time as the page's state computes it (`series`: {xs, ys, readouts, valueMarks,
// timeMarks, top, from, to}), already reduced to about two points per pixel column, so a
// lifetime of workouts draws as fast as a month. Labelled values and dates on the axes; the
// pointer over the chart shows the nearest workout's date and value. Drawn on a canvas (no chart
// module needed).
Item {
    id: chart

    property string title
    property var series: ({})
    // The best value as the heading shows it, formatted by the owner ("49,6 kg").
    property string bestText
    property string emptyText
    property color lineColor: Theme.primary
    // The pixel columns the line is drawn in, for the owner's reduction of the series.
    readonly property int plotWidth: Math.max(1, Math.round(plot.width))
    // The point under the pointer, -1 for none.
    property int hovered: -1

    readonly property var xs: series.xs || []
    readonly property var ys: series.ys || []
    readonly property real ceiling: series.top || 0
    readonly property real from: series.from || 0
    readonly property real to: series.to || 1

    implicitHeight: 240
    Accessible.role: Accessible.Chart
    Accessible.name: title
    // What the line shows, as a screen reader reads it: the canvas itself has no text.
    readonly property int shownPoints: series.workouts || 0
    readonly property string spokenReadout: shownPoints === 0 ? qsTr("No values yet.")
                                      : bestText !== "" ? qsTr("Workouts: %1. Best: %2.").arg(shownPoints).arg(bestText)
                                                        : qsTr("Workouts: %1.").arg(shownPoints)
    Accessible.description: spokenReadout

    function xOf(at) { return xs.length === 1 ? plot.width / 2 : plot.width * (at - from) / Math.max(1, to - from) }
    function yOf(value) { return ceiling > 0 ? plot.height - plot.height * value / ceiling : plot.height }
    // The point nearest to `x` in time (the points are in time order).
    function nearest(x) {
        if (xs.length === 0)
            return -1
        const at = from + (to - from) * x / Math.max(1, plot.width)
        let lo = 0
        let hi = xs.length - 1
        while (lo < hi) {
            const mid = (lo + hi) >> 1
            if (xs[mid] < at)
                lo = mid + 1
            else
                hi = mid
        }
        return lo > 0 && Math.abs(xs[lo - 1] - at) < Math.abs(xs[lo] - at) ? lo - 1 : lo
    }

    onSeriesChanged: { hovered = -1; canvas.requestPaint() }
    onLineColorChanged: canvas.requestPaint()
    onHoveredChanged: canvas.requestPaint()

    AppText {
        id: heading
        width: parent.width
        elide: Text.ElideRight
        // The title (an exercise's name) goes in last, so a "%" in it stays as typed.
        text: chart.bestText !== "" ? qsTr("%2  ·  best %1").arg(chart.bestText).arg(chart.title) : chart.title
        role: "titleSmall"
    }

    AppText {
        id: readout
        objectName: "chartReadout"
        anchors.top: heading.bottom
        anchors.topMargin: 2
        width: parent.width
        text: chart.hovered >= 0 && chart.series.readouts ? chart.series.readouts[chart.hovered] : " "
        role: "bodySmall"
        color: Theme.textMuted
    }

    Item {
        id: plot
        objectName: "progressPlot"
        anchors.top: readout.bottom
        anchors.topMargin: 10
        anchors.left: parent.left
        anchors.leftMargin: 64
        anchors.right: parent.right
        anchors.rightMargin: 8
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 22

        Canvas {
            id: canvas
            objectName: "progressCanvas"
            anchors.fill: parent
            renderStrategy: Canvas.Cooperative
            onWidthChanged: requestPaint()
            onHeightChanged: requestPaint()
            onPaint: {
                const ctx = getContext("2d")
                ctx.reset()
                ctx.strokeStyle = Theme.divider
                ctx.lineWidth = 1
                const marks = chart.series.valueMarks || []
                for (let i = 0; i < marks.length; ++i) {
                    const y = Math.round(chart.yOf(marks[i].position)) + 0.5
                    ctx.beginPath()
                    ctx.moveTo(0, y)
                    ctx.lineTo(width, y)
                    ctx.stroke()
                }
                const xs = chart.xs
                const ys = chart.ys
                if (xs.length === 0 || chart.ceiling <= 0)
                    return
                ctx.strokeStyle = chart.lineColor
                ctx.lineWidth = 2
                ctx.beginPath()
                ctx.moveTo(chart.xOf(xs[0]), chart.yOf(ys[0]))
                for (let i = 1; i < xs.length; ++i)
                    ctx.lineTo(chart.xOf(xs[i]), chart.yOf(ys[i]))
                ctx.stroke()
                ctx.fillStyle = chart.lineColor
                // Dots only while they stay apart; the one under the pointer always.
                for (let i = 0; i < xs.length; ++i) {
                    if (xs.length > 60 && i !== chart.hovered)
                        continue
                    ctx.beginPath()
                    ctx.arc(chart.xOf(xs[i]), chart.yOf(ys[i]), i === chart.hovered ? 5 : 3, 0, 2 * Math.PI)
                    ctx.fill()
                }
            }
        }

        Repeater {
            model: chart.series.valueMarks || []
            delegate: AppText {
                required property var modelData
                x: -width - 8
                y: chart.yOf(modelData.position) - height / 2
                text: modelData.label
                role: "labelSmall"
                color: Theme.textMuted
            }
        }

        Repeater {
            model: chart.series.timeMarks || []
            delegate: AppText {
                required property var modelData
                x: Math.max(0, Math.min(plot.width - width, chart.xOf(modelData.position) - width / 2))
                y: plot.height + 6
                text: modelData.label
                role: "labelSmall"
                color: Theme.textMuted
            }
        }

        AppText {
            anchors.centerIn: parent
            visible: chart.xs.length === 0 && chart.emptyText !== ""
            text: chart.emptyText
            role: "bodyMedium"
            color: Theme.textMuted
        }

        MouseArea {
            anchors.fill: parent
            hoverEnabled: true
            acceptedButtons: Qt.NoButton
            onPositionChanged: mouse => chart.hovered = chart.nearest(mouse.x)
            onExited: chart.hovered = -1
        }
    }
}
