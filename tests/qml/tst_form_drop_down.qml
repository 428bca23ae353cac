import QtQuick
import QtTest
import Liftora
import "colors.js" as Colors

Item {
    id: root
    width: 400
    height: 200

    Component {
        id: dropDownComponent
        FormDropDown {
            x: 20
            y: 20
            width: 300
            label: "Equipment"
            model: ["Barbell", "Dumbbell"]
        }
    }

    TestCase {
        name: "FormDropDown"
        when: windowShown

        function init() { failOnWarning(/.?/) }

        function test_keyboardShowsTheSharedRing_data() {
            return [{ tag: "light", dark: false }, { tag: "dark", dark: true }]
        }

        // The drop-down shows where the keyboard is as every control does, with the ring in the
        // theme's focus colour, and its own border stays as it is without the keyboard.
        function test_keyboardShowsTheSharedRing(data) {
            testTheme.setDark(data.dark)
            tryCompare(Theme, "dark", data.dark)
            const box = createTemporaryObject(dropDownComponent, root)
            verify(box)
            const ring = findChild(box, "focusRing")
            verify(ring)
            verify(!ring.visible)
            const border = findChild(box, "formDropDownBorder")
            const resting = { color: border.border.color, width: border.border.width }
            box.forceActiveFocus(Qt.TabFocusReason)
            tryVerify(() => ring.visible)
            verify(Colors.near(ring.border.color, Theme.focusRing))
            verify(ring.width > box.width && ring.height > box.height)
            verify(Colors.near(border.border.color, resting.color))
            compare(border.border.width, resting.width)
            box.focus = false
            tryVerify(() => !ring.visible)
        }
    }
}
