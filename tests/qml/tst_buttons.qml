import QtQuick
import QtTest
import Liftora
import "colors.js" as Colors

Item {
    id: root
    width: 400
    height: 300

    Component {
        id: buttonComponent
        AppButton {
            label: "Save changes"
        }
    }

    Component {
        id: iconButtonComponent
        AppIconButton {
            icon: "edit"
            tooltip: "Edit profile"
        }
    }

    Component {
        id: spyComponent
        SignalSpy {}
    }

    TestCase {
        name: "AppButton"
        when: windowShown

        function init() {
            failOnWarning(/.?/)
            // Away from where the controls appear, so none starts out hovered.
            mouseMove(root, root.width - 1, root.height - 1)
        }

        function setTheme(dark) {
            testTheme.setDark(dark)
            tryCompare(Theme, "dark", dark)
        }

        function tryColor(item, property, expected) {
            tryVerify(() => Colors.near(item[property], expected), 1000,
                      property + " should become " + expected)
        }

        function makeButton(properties) {
            const button = createTemporaryObject(buttonComponent, root, properties)
            verify(button)
            const spy = createTemporaryObject(spyComponent, root, { target: button, signalName: "clicked" })
            return { button: button, spy: spy }
        }

        function test_geometry_data() {
            return [
                { tag: "small", size: "small", height: 36, padding: 16, symbol: 16, font: 12 },
                { tag: "medium", size: "medium", height: 44, padding: 24, symbol: 20, font: 14 },
                { tag: "large by index", size: 2, height: 52, padding: 32, symbol: 24, font: 16 },
            ]
        }

        function test_geometry(data) {
            const b = makeButton({ size: data.size, icon: "save" }).button
            const content = findChild(b, "appButtonContent")
            compare(b.height, data.height)
            // Hugs its content, with the size's inner spacing on either side.
            compare(b.width, content.width + 2 * data.padding)
            compare(content.x, data.padding)
            compare(findChild(b, "appButtonIcon").size, data.symbol)
            const label = findChild(b, "appButtonLabel")
            compare(label.font.pixelSize, data.font)
            compare(label.font.weight, Font.DemiBold)
            compare(label.font.letterSpacing, 0.5)
            compare(findChild(b, "appButtonBox").radius, 12)
        }

        function test_fullWidthFillsItsParent() {
            const b = makeButton({ size: "large", fullWidth: true }).button
            compare(b.height, 52)
            compare(b.width, root.width)
            // The content stays centred in the stretched box.
            const content = findChild(b, "appButtonContent")
            fuzzyCompare(content.x + content.width / 2, root.width / 2, 1)
        }

        function test_tapRunsTheAction() {
            const made = makeButton({})
            mouseClick(made.button)
            compare(made.spy.count, 1)
            compare(findChild(made.button, "appButtonMouseArea").cursorShape, Qt.PointingHandCursor)
        }

        function test_withoutActionDimmedAndDeafButStillHovers() {
            setTheme(false)
            const made = makeButton({ variant: "primary", actionEnabled: false })
            const b = made.button
            tryCompare(b, "opacity", 0.5)
            compare(findChild(b, "appButtonMouseArea").cursorShape, Qt.ForbiddenCursor)
            mouseClick(b)
            compare(made.spy.count, 0)
            const shadow = findChild(b, "appButtonShadow")
            compare(shadow.opacity, 0)
            mouseMove(b, b.width / 2, b.height / 2)
            tryCompare(b, "hovered", true)
            tryCompare(shadow, "opacity", 1)
        }

        function test_loadingShowsTheRingAndIgnoresTaps() {
            const made = makeButton({ icon: "save", isLoading: true })
            const b = made.button
            compare(b.opacity, 1)
            verify(findChild(b, "appButtonRing").visible)
            verify(!findChild(b, "appButtonIcon").visible)
            compare(findChild(b, "appButtonMouseArea").cursorShape, Qt.PointingHandCursor)
            mouseClick(b)
            compare(made.spy.count, 0)
            b.isLoading = false
            verify(findChild(b, "appButtonIcon").visible)
            mouseClick(b)
            compare(made.spy.count, 1)
        }

        function test_colours_data() {
            return [
                { tag: "primary dark", dark: true, variant: "primary",
                  fill: "#00D9FF", fg: "#0A0E1A", hoverFill: "#00D9FF" },
                { tag: "primary light", dark: false, variant: 0,
                  fill: "#0EA5E9", fg: "#FFFFFF", hoverFill: "#0EA5E9" },
                { tag: "secondary", dark: true, variant: "secondary",
                  fill: "#8B5CF6", fg: "#FFFFFF", hoverFill: "#8B5CF6" },
                { tag: "outline light", dark: false, variant: "outline",
                  fill: "#000EA5E9", fg: "#0EA5E9", border: "#0EA5E9", hoverFill: "#000EA5E9" },
                { tag: "ghost dark", dark: true, variant: "ghost",
                  fill: "#001E293B", fg: "#FFFFFF", hoverFill: "#1E293B" },
                { tag: "ghost light", dark: false, variant: 3,
                  fill: "#00F1F5F9", fg: "#1E293B", hoverFill: "#F1F5F9" },
                { tag: "danger", dark: false, variant: "danger",
                  fill: "#EF4444", fg: "#FFFFFF", hoverFill: "#DC2626" },
                { tag: "dangerOutline", dark: true, variant: "dangerOutline",
                  fill: "#00EF4444", fg: "#EF4444", border: "#EF4444",
                  hoverFg: "#F87171", hoverBorder: "#F87171" },
            ]
        }

        function test_colours(data) {
            setTheme(data.dark)
            const b = makeButton({ variant: data.variant }).button
            const box = findChild(b, "appButtonBox")
            const label = findChild(b, "appButtonLabel")
            tryColor(box, "color", data.fill)
            tryColor(label, "color", data.fg)
            compare(box.border.width, data.border ? 1.5 : 0)
            if (data.border)
                tryVerify(() => Colors.near(box.border.color, data.border))
            mouseMove(b, 5, 5)
            tryCompare(b, "hovered", true)
            if (data.hoverFill)
                tryColor(box, "color", data.hoverFill)
            if (data.hoverFg)
                tryColor(label, "color", data.hoverFg)
            if (data.hoverBorder)
                tryVerify(() => Colors.near(box.border.color, data.hoverBorder))
        }
    }

    TestCase {
        name: "AppIconButton"
        when: windowShown

        function init() {
            failOnWarning(/.?/)
            // Away from where the controls appear, so none starts out hovered.
            mouseMove(root, root.width - 1, root.height - 1)
        }

        function test_size_data() {
            return [
                { tag: "small", size: "small", side: 32, symbol: 16 },
                { tag: "medium", size: 1, side: 40, symbol: 20 },
                { tag: "large", size: "large", side: 48, symbol: 24 },
            ]
        }

        function test_size(data) {
            const b = createTemporaryObject(iconButtonComponent, root, { size: data.size })
            compare(b.width, data.side)
            compare(b.height, data.side)
            compare(findChild(b, "appIconButtonSymbol").size, data.symbol)
            compare(findChild(b, "appIconButtonBox").radius, 8)
        }

        function test_hoverTapAndTooltip() {
            testTheme.setDark(true)
            tryCompare(Theme, "dark", true)
            const b = createTemporaryObject(iconButtonComponent, root, { variant: "ghost" })
            const spy = createTemporaryObject(spyComponent, root, { target: b, signalName: "clicked" })
            const symbol = findChild(b, "appIconButtonSymbol")
            tryVerify(() => Colors.near(symbol.color, "#94A3B8"))
            verify(!findChild(b, "appIconButtonTooltip").visible)
            mouseMove(b, b.width / 2, b.height / 2)
            // A hovered ghost turns to the accent and shows its tooltip.
            tryVerify(() => Colors.near(symbol.color, "#00D9FF"))
            tryVerify(() => Colors.near(findChild(b, "appIconButtonBox").color, "#1E293B"))
            tryCompare(findChild(b, "appIconButtonTooltip"), "visible", true)
            compare(findChild(b, "appIconButtonTooltip").text, "Edit profile")
            mouseClick(b)
            compare(spy.count, 1)
        }

        function test_withoutActionIgnoresTapsButStaysOpaque() {
            const b = createTemporaryObject(iconButtonComponent, root, { actionEnabled: false })
            const spy = createTemporaryObject(spyComponent, root, { target: b, signalName: "clicked" })
            mouseClick(b)
            compare(spy.count, 0)
            compare(b.opacity, 1)
            compare(findChild(b, "appIconButtonMouseArea").cursorShape, Qt.PointingHandCursor)
        }
    }
}
