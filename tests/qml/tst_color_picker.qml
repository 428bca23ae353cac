import QtQuick
import QtTest
import Liftora
import "colors.js" as Colors

Item {
    id: root
    width: 500
    height: 300

    Component {
        id: pickerComponent
        ColorPicker {}
    }

    Component {
        id: spyComponent
        SignalSpy {}
    }

    TestCase {
        name: "ColorPicker"
        when: windowShown

        readonly property var order: ["red", "orange", "yellow", "green", "teal",
                                      "cyan", "blue", "purple", "pink", "gray"]

        function init() {
            failOnWarning(/.?/)
        }

        function swatch(picker, name) {
            const found = findChild(picker, "colorSwatch_" + name)
            verify(found, name)
            return found
        }

        function test_tenSwatchesInOrderOnOneRow() {
            const picker = createTemporaryObject(pickerComponent, root, { selected: 5 })
            for (let i = 0; i < order.length; ++i) {
                const s = swatch(picker, order[i])
                compare(s.x, i * (36 + 8), order[i])
                compare(s.y, 0)
                compare(s.width, 36)
                compare(s.height, 36)
            }
            verify(Colors.near(findChild(swatch(picker, "cyan"), "colorSwatchCircle").color, "#00D9FF"))
            verify(Colors.near(findChild(swatch(picker, "gray"), "colorSwatchCircle").color, "#64748B"))
        }

        function test_wrapsWhenNarrow() {
            // Four swatches fit in 180: 4 * 36 + 3 * 8 = 168.
            const picker = createTemporaryObject(pickerComponent, root, { width: 180 })
            compare(swatch(picker, "green").y, 0)
            compare(swatch(picker, "teal").x, 0)
            compare(swatch(picker, "teal").y, 36 + 8)
            compare(picker.height, 3 * 36 + 2 * 8)
        }

        function test_selectedSwatchIsMarked() {
            const picker = createTemporaryObject(pickerComponent, root, { selected: 0 })
            const red = swatch(picker, "red")
            const blue = swatch(picker, "blue")
            tryCompare(findChild(red, "colorSwatchCheck"), "opacity", 1)
            tryCompare(findChild(red, "colorSwatchGlow"), "opacity", 1)
            compare(findChild(red, "colorSwatchCheck").size, 20)
            compare(findChild(red, "colorSwatchCircle").border.width, 3)
            verify(Colors.near(findChild(red, "colorSwatchCircle").border.color, "#FFFFFF"))
            compare(findChild(blue, "colorSwatchCheck").opacity, 0)
            compare(findChild(blue, "colorSwatchGlow").opacity, 0)
            verify(findChild(blue, "colorSwatchCircle").border.color.a === 0)

            picker.selected = 6
            tryCompare(findChild(blue, "colorSwatchCheck"), "opacity", 1)
            tryCompare(findChild(red, "colorSwatchCheck"), "opacity", 0)
            tryVerify(() => findChild(red, "colorSwatchCircle").border.color.a === 0)
        }

        function test_tapsReportTheColourWithoutSelectingIt() {
            const picker = createTemporaryObject(pickerComponent, root, { selected: 7 })
            const spy = createTemporaryObject(spyComponent, root, { target: picker, signalName: "colorChosen" })
            mouseClick(swatch(picker, "purple"))
            compare(spy.count, 1)
            compare(spy.signalArguments[0][0], 7)
            mouseClick(swatch(picker, "purple"))
            compare(spy.count, 2)
            compare(spy.signalArguments[1][0], 7)
            mouseClick(swatch(picker, "orange"))
            compare(spy.signalArguments[2][0], 1)
            // The owner decides: the picker still shows what it was given.
            compare(picker.selected, 7)
        }

        function test_indexAndStoredValue() {
            compare(TagColors.count, 10)
            compare(TagColors.valueOf(0), 0xFFEF4444)
            compare(TagColors.indexOfValue(0xFF8B5CF6), 7)
            compare(TagColors.indexOfValue(0xFF123456), -1)
            compare(TagColors.nameOf(9), "gray")
            compare(TagColors.colorOf(10).a, 0)
        }
    }
}
