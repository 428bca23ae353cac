import QtQuick
import Liftora

// The signed-in home: the frame with the six routes and the current route's screen as body.
Item {
    id: shell
    objectName: "appShell"
    property alias state: shellState

    AppShellState {
        id: shellState
    }

    // Symbols per route: outlined when not selected, filled when selected.
    readonly property var symbols: [
        ["play_circle_outline", "play_circle_filled"],
        ["fitness_center", "fitness_center"],
        ["repeat", "repeat_on"],
        ["calendar_today", "calendar_month"],
        ["person_outline", "person"],
        ["settings", "settings"]
    ]
    readonly property var screens: [
        "qrc:/qt/qml/Liftora/features/workout/screens/WorkoutScreen.qml",
        "qrc:/qt/qml/Liftora/features/exercises/screens/ExercisesScreen.qml",
        "qrc:/qt/qml/Liftora/features/routines/screens/RoutinesScreen.qml",
        "qrc:/qt/qml/Liftora/features/plans/screens/PlansScreen.qml",
        "qrc:/qt/qml/Liftora/features/profile/screens/ProfileScreen.qml",
        "qrc:/qt/qml/Liftora/features/settings/screens/SettingsScreen.qml"
    ]

    function itemsFor(first, last) {
        const items = []
        for (let i = first; i < last; ++i)
            items.push({label: shellState.titles[i] || "", icon: symbols[i][0], activeIcon: symbols[i][1]})
        return items
    }

    AppScaffold {
        id: scaffold
        anchors.fill: parent
        layout: shellState.layoutForWidth(shell.width)
        navItems: shell.itemsFor(0, shellState.mainEntryCount)
        bottomNavItems: shell.itemsFor(shellState.mainEntryCount, 6)
        currentIndex: shellState.currentIndex
        title: shellState.title
        onNavigate: index => shellState.navigate(index)

        Loader {
            id: routeScreen
            objectName: "routeScreen"
            anchors.fill: parent
            source: shell.screens[shellState.currentIndex]
            onLoaded: if (item.hasOwnProperty("routeTitle")) item.routeTitle = Qt.binding(() => shellState.title)
        }
    }
}
