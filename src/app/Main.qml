import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Liftora

// The root window: every route is framed by the assistant banner on top, the content (the
// area a screen capture shows) and the environment strip at the bottom.
ApplicationWindow {
    id: window
    objectName: "rootWindow"
    width: 1280
    height: 800
    minimumWidth: 360
    minimumHeight: 480
    visible: true
    title: AppEnvironment.appName
    color: Theme.pageBackground
    // The toolkit's own views (its file dialog where the desktop has none, pop-up lists) take
    // their colours from the window: they follow the theme too.
    palette.window: Theme.surface
    palette.windowText: Theme.textMain
    palette.base: Theme.cardFill
    palette.alternateBase: Theme.inputFill
    palette.text: Theme.textMain
    palette.button: Theme.inputFill
    palette.buttonText: Theme.textMain
    // Their rows mark a choice with a faint tint of the highlight and the highlighted text on
    // it: a dark text in the light theme, a deep fill under white text in the dark one.
    palette.highlight: Theme.selectionFill
    palette.highlightedText: Theme.onSelection
    palette.placeholderText: Theme.textMuted
    palette.mid: Theme.divider
    palette.light: Theme.inputFill
    palette.midlight: Theme.inputFill
    palette.dark: Theme.divider

    Behavior on color {
        ColorAnimation { duration: Theme.animationDuration }
    }

    // On a screen no taller than the window (1280×800) the frame would push the window's bottom,
    // and the sheets standing on it, off the screen: the window starts within the free area.
    Component.onCompleted: {
        if (Qt.platform.pluginName === "offscreen" || Qt.platform.pluginName === "minimal")
            return
        const room = Screen.desktopAvailableHeight - 48
        if (room > 0 && height > room)
            height = Math.max(minimumHeight, room)
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        Item {
            id: bannerSlot
            objectName: "bannerSlot"
            Layout.fillWidth: true
            Layout.preferredHeight: childrenRect.height

            AiControlBanner {
                anchors.left: parent.left
                anchors.right: parent.right
                dark: Theme.dark
            }
        }

        Item {
            id: contentArea
            objectName: "contentArea"
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true

            // The page colour belongs to the content, so a capture shows what the user sees.
            Rectangle {
                anchors.fill: parent
                color: Theme.pageBackground
            }

            StackView {
                id: stack
                objectName: "pageStack"
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.top: parent.top
                anchors.bottom: restTimerBar.top
                focus: true
                initialItem: AuthGate { }

                // What had the keyboard when each page above the first was pushed: it gets it back
                // when that page closes. A destroyed item reads as null.
                property var focusBeforePush: []

                function inside(item, page) {
                    for (let i = item; i; i = i.parent)
                        if (i === page)
                            return true
                    return false
                }
                // A new page takes the keyboard on its first control (its back button or first
                // field), unless it put it somewhere of its own already.
                // While a page slides in, the one below is still shown and would take the Tab.
                property Item pageToFocus: null
                onBusyChanged: if (!busy && pageToFocus) focusPage(pageToFocus)
                function focusPage(page) {
                    if (stack.busy) {
                        pageToFocus = page
                        return
                    }
                    pageToFocus = null
                    const window = stack.Window.window
                    if (!page || !window || inside(window.activeFocusItem, page))
                        return
                    const first = page.nextItemInFocusChain(true)
                    if (first && inside(first, page))
                        first.forceActiveFocus(Qt.TabFocusReason)
                    else
                        page.forceActiveFocus()
                }
                function restoreFocus() {
                    const previous = focusBeforePush.pop()
                    if (previous && previous.visible && previous.enabled)
                        previous.forceActiveFocus()
                    else if (stack.currentItem)
                        focusPage(stack.currentItem)
                }

                // Mirrors the navigator's page stack.
                Connections {
                    target: WindowHosts.navigator
                    function onPushed(name, view, properties) {
                        const window = stack.Window.window
                        stack.focusBeforePush.push(window ? window.activeFocusItem : null)
                        const page = stack.push(view, properties)
                        if (page && page.screenState)
                            WindowHosts.navigator.attachState(stack.depth, page.screenState)
                        Qt.callLater(stack.focusPage, page)
                    }
                    function onPopped(count) {
                        for (let i = 0; i < count && stack.depth > 1; ++i) {
                            stack.pop(count > 1 ? StackView.Immediate : StackView.PopTransition)
                            if (i < count - 1)
                                stack.focusBeforePush.pop()
                        }
                        Qt.callLater(stack.restoreFocus)
                    }
                }
                Keys.onEscapePressed: WindowHosts.navigator.requestPop()
                // Escape in a field leaves it for its page first (see Keyboard.leaveField).
                readonly property bool keyboardHomesBelow: true
                Keys.onBackPressed: WindowHosts.navigator.requestPop()
            }

            // The page itself has the keyboard once Escape has left one of its fields.
            FocusRing {
                anchors.fill: stack
                gap: -3
                targetRadius: 0
                shown: stack.currentItem !== null && stack.Window.activeFocusItem === stack.currentItem
            }

            // The rest between sets, below every page while it runs.
            RestTimerBar {
                id: restTimerBar
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.bottom: parent.bottom
                height: implicitHeight
            }

            WindowOverlays {
                anchors.fill: parent
                z: 10
                fallbackFocus: stack
            }
        }

        EnvironmentIndicator {
            Layout.fillWidth: true
        }
    }

    // A screen capture shows the content area only: neither the banner nor the strip.
    McpCaptureBoundary {
        target: contentArea
    }
}
