import QtQuick
import Liftora.core
import Liftora.features.workout
// One figure over time as a line with dots: `points` [{at, <key>}], scaled to `maxValue`; a
// point whose value is null is left out. Drawn on a canvas (no chart module needed).
Item {
    id: chart

    property string title
    property var points: []
    property string key
    property real maxValue: 0
    // The best value as the heading shows it, formatted by the owner ("49,6 kg").
    property string bestText
    property color lineColor: Theme.primary

    implicitHeight: 200
    Accessible.role: Accessible.Chart
    Accessible.name: title
    // What the line shows, as a screen reader reads it: the canvas itself has no text.
    readonly property int shownPoints: {
        let n = 0
        for (let i = 0; points && i < points.length; ++i)
            if (points[i][key] !== null && points[i][key] !== undefined)
                ++n
        return n
    }
    readonly property string readout: shownPoints === 0 ? qsTr("No values yet.")
                                      : bestText !== "" ? qsTr("Workouts: %1. Best: %2.").arg(shownPoints).arg(bestText)
                                                        : qsTr("Workouts: %1.").arg(shownPoints)
    Accessible.description: readout

    AppText {
        id: heading
        // The title (an exercise's name) goes in last, so a "%" in it stays as typed.
        text: chart.bestText !== "" ? qsTr("%2  ·  best %1").arg(chart.bestText).arg(chart.title) : chart.title
        role: "titleSmall"
    }

    Canvas {
        id: canvas
        objectName: "progressCanvas"
        anchors.top: heading.bottom
        anchors.topMargin: 8
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        renderStrategy: Canvas.Cooperative
        onWidthChanged: requestPaint()
        onHeightChanged: requestPaint()
        Connections {
            target: chart
            function onPointsChanged() { canvas.requestPaint() }
            function onLineColorChanged() { canvas.requestPaint() }
        }
        onPaint: {
            const ctx = getContext("2d")
            ctx.reset()
            const pts = chart.points
            const pad = 8
            const w = width - 2 * pad
            const h = height - 2 * pad
            ctx.strokeStyle = Theme.divider
            ctx.lineWidth = 1
            ctx.beginPath()
            ctx.moveTo(pad, pad + h)
            ctx.lineTo(pad + w, pad + h)
            ctx.stroke()
            if (!pts || pts.length === 0 || chart.maxValue <= 0)
                return
            const first = pts[0].at
            const span = Math.max(1, pts[pts.length - 1].at - first)
            const xOf = p => pts.length === 1 ? pad + w / 2 : pad + w * (p.at - first) / span
            const yOf = v => pad + h - h * v / chart.maxValue
            ctx.strokeStyle = chart.lineColor
            ctx.lineWidth = 2
            ctx.beginPath()
            let started = false
            for (let i = 0; i < pts.length; ++i) {
                const v = pts[i][chart.key]
                if (v === null || v === undefined)
                    continue
                if (!started) { ctx.moveTo(xOf(pts[i]), yOf(v)); started = true }
                else ctx.lineTo(xOf(pts[i]), yOf(v))
            }
            ctx.stroke()
            // Dots only while they stay apart.
            if (pts.length <= 60) {
                ctx.fillStyle = chart.lineColor
                for (let i = 0; i < pts.length; ++i) {
                    const v = pts[i][chart.key]
                    if (v === null || v === undefined)
                        continue
                    ctx.beginPath()
                    ctx.arc(xOf(pts[i]), yOf(v), 3, 0, 2 * Math.PI)
                    ctx.fill()
                }
            }
        }
    }
}
