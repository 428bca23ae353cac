import QtQuick

// A spinning three-quarter ring: the progress indicator of buttons and loading views.
Canvas {
    id: ring
    property int size: 20
    property real stroke: 2
    property color color: Theme.brand

    implicitWidth: size
    implicitHeight: size
    Accessible.role: Accessible.ProgressBar

    onColorChanged: requestPaint()
    onStrokeChanged: requestPaint()
    onWidthChanged: requestPaint()
    onHeightChanged: requestPaint()
    onPaint: {
        const ctx = getContext("2d")
        ctx.reset()
        const r = (Math.min(width, height) - stroke) / 2
        if (r <= 0)
            return
        ctx.lineWidth = stroke
        ctx.lineCap = "round"
        ctx.strokeStyle = ring.color
        ctx.beginPath()
        ctx.arc(width / 2, height / 2, r, 0, Math.PI * 1.5)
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
