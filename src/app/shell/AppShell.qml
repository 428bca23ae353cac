import QtQuick
import Liftora

// The signed-in home: the frame with the top-level routes (symbols and views from the route
// table) and the current route's screen as body.
Item {
    id: shell
    objectName: "appShell"
    property alias state: shellState

    AppShellState {
        id: shellState
    }

    function itemsFor(first, last) {
        const items = []
        for (let i = first; i < last; ++i)
            items.push({label: shellState.titles[i] || "", icon: shellState.entries[i].symbol,
                        activeIcon: shellState.entries[i].activeSymbol})
        return items
    }

    AppScaffold {
        id: scaffold
        anchors.fill: parent
        layout: shellState.layoutForWidth(shell.width)
        navItems: shell.itemsFor(0, shellState.mainEntryCount)
        bottomNavItems: shell.itemsFor(shellState.mainEntryCount, shellState.routeIds.length)
        currentIndex: shellState.currentIndex
        title: shellState.title
        onNavigate: index => shellState.navigate(index)

        Loader {
            id: routeScreen
            objectName: "routeScreen"
            anchors.fill: parent
            source: shellState.entries[shellState.currentIndex].view
            onLoaded: if (item.hasOwnProperty("routeTitle")) item.routeTitle = Qt.binding(() => shellState.title)
        }
    }
}
