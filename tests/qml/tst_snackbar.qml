import QtQuick
import QtTest
import Liftora
import "colors.js" as Colors

Item {
    id: root
    width: 400
    height: 300

    Component {
        id: barComponent
        AppSnackBar {
            width: root.width
            message: "Saved"
        }
    }

    Component {
        id: spyComponent
        SignalSpy {}
    }

    TestCase {
        name: "AppSnackBar"
        when: windowShown

        function init() {
            failOnWarning(/.?/)
        }

        function test_look_data() {
            return [
                { tag: "success dark", kind: "success", dark: true, accent: "#10B981",
                  symbol: "check_circle_outline", background: "#1E293B", text: "#FFFFFF" },
                { tag: "warning light", kind: "warning", dark: false, accent: "#F59E0B",
                  symbol: "warning_amber", background: "#FFFFFF", text: "#1E293B" },
            ]
        }

        function test_look(data) {
            testTheme.setDark(data.dark)
            tryCompare(Theme, "dark", data.dark)
            const bar = createTemporaryObject(barComponent, root, { kind: data.kind })
            const box = findChild(bar, "appSnackBarBox")
            const symbol = findChild(bar, "appSnackBarSymbol")
            const text = findChild(bar, "appSnackBarMessage")
            compare(symbol.symbol, data.symbol)
            compare(symbol.size, 20)
            verify(Colors.near(symbol.color, data.accent))
            verify(Colors.near(box.color, data.background))
            const accent = Qt.color(data.accent)
            verify(Colors.near(box.border.color, Qt.rgba(accent.r, accent.g, accent.b, 0.4)))
            compare(box.border.width, 1)
            compare(box.radius, 12)
            tryVerify(() => Colors.near(text.color, data.text))
            compare(text.role, "bodyMedium")
            compare(text.text, "Saved")
            // 16 beside the box, 8 above and below it; the message 8 after the symbol.
            compare(box.x, 16)
            compare(box.width, root.width - 32)
            compare(box.y, 8)
            compare(bar.height, box.height + 16)
            compare(text.x - (symbol.x + symbol.width), 8)
        }

        function test_longMessageWraps() {
            const bar = createTemporaryObject(barComponent, root)
            const oneLine = bar.height
            bar.message = "A much longer notice that cannot fit on one line of a window that is only four hundred wide"
            verify(bar.height > oneLine)
            const text = findChild(bar, "appSnackBarMessage")
            verify(text.x + text.width <= findChild(bar, "appSnackBarBox").width)
        }

        function test_swipe_data() {
            return [
                { tag: "left", dx: -150, dismissed: true },
                { tag: "right", dx: 150, dismissed: true },
                { tag: "short drag springs back", dx: 60, dismissed: false },
                { tag: "upwards is no swipe", dx: 0, dy: -60, dismissed: false },
            ]
        }

        function test_swipe(data) {
            const bar = createTemporaryObject(barComponent, root, { y: 100 })
            const spy = createTemporaryObject(spyComponent, root, { target: bar, signalName: "dismissed" })
            const slider = findChild(bar, "appSnackBarSlider")
            const dy = data.dy || 0
            const x = bar.width / 2
            const y = bar.height / 2
            mousePress(bar, x, y)
            for (let step = 1; step <= 6; ++step)
                mouseMove(bar, x + data.dx * step / 6, y + dy * step / 6)
            // It follows the pointer sideways only.
            compare(slider.y, 0)
            verify(data.dx === 0 ? slider.x === 0 : Math.sign(slider.x) === Math.sign(data.dx))
            mouseRelease(bar, x + data.dx, y + dy)
            if (data.dismissed) {
                spy.wait(1000)
                compare(spy.count, 1)
                compare(Math.abs(slider.x), bar.width)
            } else {
                tryCompare(slider, "x", 0)
                compare(spy.count, 0)
            }
        }
    }
}
