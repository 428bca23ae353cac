import QtQuick
import QtTest
import Liftora
import "colors.js" as Colors

Item {
    id: root
    width: 400
    height: 300

    Component {
        id: cardComponent
        AppCard {
            Rectangle {
                objectName: "child"
                implicitWidth: 100
                implicitHeight: 40
                color: "gray"
            }
        }
    }

    Component {
        id: cardWithButton
        AppCard {
            width: 300
            tappable: true
            AppIconButton {
                objectName: "innerButton"
                x: 200
                icon: "delete"
                tooltip: "Delete"
            }
        }
    }

    Component {
        id: settingsComponent
        SettingsCard {
            width: 300
            icon: "palette"
            title: "Theme"
            Rectangle {
                objectName: "settingsChild"
                width: parent.width
                implicitHeight: 30
            }
        }
    }

    Component {
        id: spyComponent
        SignalSpy {}
    }

    TestCase {
        name: "AppCard"
        when: windowShown

        function init() {
            failOnWarning(/.?/)
            mouseMove(root, root.width - 1, root.height - 1)
        }

        function setTheme(dark) {
            testTheme.setDark(dark)
            tryCompare(Theme, "dark", dark)
        }

        function test_paddingAndMargin() {
            const card = createTemporaryObject(cardComponent, root, { bottomMargin: 8 })
            compare(card.width, 100 + 2 * 16)
            compare(card.height, 40 + 2 * 16 + 8)
            const box = findChild(card, "appCardBox")
            compare(box.height, 40 + 2 * 16)
            const child = findChild(card, "child")
            const at = child.mapToItem(card, 0, 0)
            compare(at.x, 16)
            compare(at.y, 16)

            const roomy = createTemporaryObject(cardComponent, root, { padding: 4, margin: 10 })
            compare(roomy.width, 100 + 2 * 4 + 2 * 10)
        }

        // enableHover, tappable, whether it lifts on hover, whether a tap reports, the cursor.
        function test_hoverAndTap_data() {
            return [
                { tag: "plain box", enableHover: false, tappable: false, lifts: false, taps: 0 },
                { tag: "hover only", enableHover: true, tappable: false, lifts: true, taps: 0 },
                { tag: "tap without enableHover", enableHover: false, tappable: true, lifts: true, taps: 1 },
                { tag: "hover and tap", enableHover: true, tappable: true, lifts: true, taps: 1 },
            ]
        }

        function test_hoverAndTap(data) {
            setTheme(true)
            const card = createTemporaryObject(cardComponent, root,
                                               { enableHover: data.enableHover, tappable: data.tappable })
            const spy = createTemporaryObject(spyComponent, root, { target: card, signalName: "tapped" })
            const fill = findChild(card, "appCardFill")
            const restShadow = findChild(card, "appCardShadow")
            const hoverShadow = findChild(card, "appCardHoverShadow")
            tryVerify(() => Colors.near(fill.color, "#162032"))
            verify(Colors.near(fill.border.color, "#2D3A4F"))
            compare(restShadow.opacity, 1)

            // The pointer's arrival is delivered at once, so the hover flag is checked directly.
            mouseMove(card, card.width / 2, card.height / 2)
            compare(card.hovered, data.lifts)
            if (data.lifts) {
                tryVerify(() => Colors.near(fill.color, "#1E2A3F"))
                tryVerify(() => Colors.near(fill.border.color, Qt.rgba(0, 0xD9 / 255, 1, 0.3)))
                tryCompare(hoverShadow, "opacity", 1)
                tryCompare(restShadow, "opacity", 0)
            } else {
                compare(hoverShadow.opacity, 0)
                verify(Colors.near(fill.color, "#162032"))
            }
            mouseClick(card)
            compare(spy.count, data.taps)
            compare(findChild(card, "appCardMouseArea").enabled, data.tappable)
        }

        function test_lightThemeColours() {
            setTheme(false)
            const card = createTemporaryObject(cardComponent, root, { enableHover: true })
            const fill = findChild(card, "appCardFill")
            tryVerify(() => Colors.near(fill.color, "#FFFFFF"))
            verify(Colors.near(fill.border.color, "#E2E8F0"))
            mouseMove(card, 10, 10)
            tryVerify(() => Colors.near(fill.color, "#F8FAFC"))
            tryVerify(() => Colors.near(fill.border.color, Qt.rgba(0x0E / 255, 0xA5 / 255, 0xE9 / 255, 0.3)))
        }

        function test_buttonInsideTakesItsOwnTap() {
            const card = createTemporaryObject(cardWithButton, root)
            const button = findChild(card, "innerButton")
            const cardTaps = createTemporaryObject(spyComponent, root, { target: card, signalName: "tapped" })
            const buttonTaps = createTemporaryObject(spyComponent, root, { target: button, signalName: "clicked" })
            mouseMove(button, button.width / 2, button.height / 2)
            tryCompare(button, "hovered", true)
            // The card stays lifted while the pointer is over a control inside it.
            tryCompare(card, "hovered", true)
            mouseClick(button)
            compare(buttonTaps.count, 1)
            compare(cardTaps.count, 0)
            mouseClick(card, 20, card.height / 2)
            compare(cardTaps.count, 1)
        }
    }

    TestCase {
        name: "SettingsCard"
        when: windowShown

        function init() {
            failOnWarning(/.?/)
            mouseMove(root, root.width - 1, root.height - 1)
        }

        function test_titleAboveContent() {
            const card = createTemporaryObject(settingsComponent, root)
            const title = findChild(card, "settingsCardTitle")
            const icon = findChild(card, "settingsCardIcon")
            const child = findChild(card, "settingsChild")
            compare(title.text, "Theme")
            compare(title.role, "titleMedium")
            compare(icon.symbol, "palette")
            const iconAt = icon.mapToItem(card, 0, 0)
            const titleAt = title.mapToItem(card, 0, 0)
            const childAt = child.mapToItem(card, 0, 0)
            compare(iconAt.x, 16)
            compare(titleAt.x, 16 + icon.width + 8)
            compare(childAt.x, 16)
            compare(childAt.y, 16 + Math.max(icon.height, title.height) + 8)
            // The content spans the card's inner width; the card hugs it in height.
            compare(child.width, 300 - 2 * 16)
            compare(card.height, childAt.y + child.height + 16)
        }

        function test_liftsButHasNoTap() {
            const card = createTemporaryObject(settingsComponent, root)
            const spy = createTemporaryObject(spyComponent, root, { target: card, signalName: "tapped" })
            mouseMove(card, card.width / 2, card.height / 2)
            tryCompare(card, "hovered", true)
            mouseClick(card)
            compare(spy.count, 0)
        }
    }

    Component {
        id: shadowComponent
        // A box's shadow on white, with room around it for the shadow's reach.
        Rectangle {
            property alias shadows: shadow.shadows
            property alias layerByLayer: shadow.layerByLayer
            property alias shadow: shadow
            width: 240 + 2 * 40
            height: 140 + 2 * 40
            color: "white"
            BoxShadow {
                id: shadow
                x: 40
                y: 40
                width: 240
                height: 140
                radius: 12
            }
        }
    }

    TestCase {
        name: "BoxShadow"
        when: windowShown

        function test_imageLooksLikeTheLayers_data() {
            return [
                { tag: "card, light", shadows: Theme.shadows("cardLight") },
                { tag: "card, dark", shadows: Theme.shadows("cardDark") },
                { tag: "lifted card", shadows: Theme.shadows("cardDarkHover") },
                { tag: "spread, no offset", shadows: [{ color: Qt.rgba(0.94, 0.27, 0.27, 0.3), x: 0, y: 0, blur: 12, spread: 2 }] },
            ]
        }

        // The stretched image draws what the layers drawn one by one draw, up to the edges'
        // smoothing.
        function test_imageLooksLikeTheLayers(data) {
            const image = createTemporaryObject(shadowComponent, root, { shadows: data.shadows })
            const layers = createTemporaryObject(shadowComponent, root, { shadows: data.shadows, layerByLayer: true })
            verify(findChild(image.shadow, "boxShadowImage").visible)
            verify(!findChild(layers.shadow, "boxShadowImage").visible)
            tryCompare(findChild(image.shadow, "boxShadowImage"), "status", Image.Ready)
            waitForRendering(image)
            const a = grabImage(image)
            const b = grabImage(layers)
            // There is a shadow to compare: just outside the box's lower edge, not white.
            const below = b.pixel(40 + 120, 40 + 140 + 2)
            verify(below.r < 1 || below.g < 1 || below.b < 1, "no shadow below the box")
            let largest = 0
            let total = 0
            for (let y = 0; y < a.height; ++y) {
                for (let x = 0; x < a.width; ++x) {
                    const p = a.pixel(x, y)
                    const q = b.pixel(x, y)
                    const d = Math.max(Math.abs(p.r - q.r), Math.abs(p.g - q.g), Math.abs(p.b - q.b)) * 255
                    largest = Math.max(largest, d)
                    total += d
                }
            }
            const mean = total / (a.width * a.height)
            verify(largest <= 6, "largest difference " + largest)
            verify(mean <= 0.5, "mean difference " + mean)
        }

        // A box smaller than the image's corners still gets its shadow, layer by layer.
        function test_smallBoxDrawsTheLayers() {
            const small = createTemporaryObject(shadowComponent, root, { shadows: Theme.shadows("cardLight") })
            small.shadow.width = 30
            small.shadow.height = 20
            verify(!findChild(small.shadow, "boxShadowImage").visible)
            verify(small.shadow.layers.length > 0)
        }
    }
}
