pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import QtQuick.Controls.Basic
import Liftora.core
import Liftora.features.settings
// The settings route: preferences as cards, each changed at once, and the way to the tags and
// phases screens.
Item {
    id: screen
    objectName: "settingsScreen"

    property alias screenState: settingsState

    SettingsScreenState {
        id: settingsState
        dataCard: dataCardView.cardState
    }

    Flickable {
        id: flick
        objectName: "settingsList"
        anchors.fill: parent
        contentWidth: width
        contentHeight: cards.implicitHeight + 32
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: PageScrollBar { objectName: "settingsScrollBar" }

        ColumnLayout {
            id: cards
            x: Theme.contentMargin(flick.width)
            y: 16
            width: Theme.contentWidth(flick.width)
            spacing: 0

            SettingsCard {
                objectName: "themeCard"
                Layout.fillWidth: true
                icon: "palette"
                title: qsTr("Theme")
                SegmentedSelector {
                    objectName: "themeSelector"
                    name: qsTr("Theme")
                    width: parent.width
                    labels: [qsTr("System"), qsTr("Light"), qsTr("Dark")]
                    currentIndex: settingsState.themeIndex
                    onChosen: index => settingsState.chooseTheme(index)
                }
            }
            SettingsCard {
                objectName: "languageCard"
                Layout.fillWidth: true
                Layout.topMargin: 16
                icon: "language"
                title: qsTr("Language")
                SegmentedSelector {
                    objectName: "languageSelector"
                    name: qsTr("Language")
                    width: parent.width
                    // Language codes, the same in every language.
                    labels: ["EN", "DE", "FR"]
                    currentIndex: settingsState.languageIndex
                    onChosen: index => settingsState.chooseLanguage(index)
                }
            }

            AppText {
                Layout.fillWidth: true
                Layout.topMargin: 24
                text: qsTr("Workout Settings")
                role: "titleLarge"
            }
            SettingsCard {
                objectName: "weightUnitCard"
                Layout.fillWidth: true
                Layout.topMargin: 16
                icon: "fitness_center"
                title: qsTr("Weight Unit")
                SegmentedSelector {
                    objectName: "weightUnitSelector"
                    name: qsTr("Weight Unit")
                    width: parent.width
                    labels: ["kg", "lbs"]
                    currentIndex: settingsState.weightUnitIndex
                    onChosen: index => settingsState.chooseWeightUnit(index)
                }
            }
            SettingsCard {
                objectName: "distanceUnitCard"
                Layout.fillWidth: true
                Layout.topMargin: 16
                icon: "straighten"
                title: qsTr("Distance Unit")
                SegmentedSelector {
                    objectName: "distanceUnitSelector"
                    name: qsTr("Distance Unit")
                    width: parent.width
                    labels: ["km", "m", "mi", "ft"]
                    currentIndex: settingsState.distanceUnitIndex
                    onChosen: index => settingsState.chooseDistanceUnit(index)
                }
            }
            SettingsCard {
                objectName: "trackEffortCard"
                Layout.fillWidth: true
                Layout.topMargin: 16
                icon: "speed"
                title: qsTr("Track effort (RPE)")
                SegmentedSelector {
                    objectName: "trackEffortSelector"
                    name: qsTr("Track effort (RPE)")
                    width: parent.width
                    labels: [qsTr("Off"), qsTr("On")]
                    currentIndex: settingsState.trackEffortIndex
                    onChosen: index => settingsState.chooseTrackEffort(index)
                }
            }
            SettingsCard {
                objectName: "activePhaseCard"
                Layout.fillWidth: true
                Layout.topMargin: 16
                icon: "trending_up"
                title: qsTr("Active Phase")
                RowLayout {
                    width: parent.width
                    spacing: 8
                    AppText {
                        objectName: "activePhaseName"
                        Layout.fillWidth: true
                        text: settingsState.activePhaseName
                        role: "bodyLarge"
                        elide: Text.ElideRight
                    }
                    TextActionButton {
                        objectName: "editActivePhaseButton"
                        visible: settingsState.hasPhases
                        label: qsTr("Edit")
                        onClicked: settingsState.showPhaseSelector()
                    }
                }
            }

            // No "Settings" heading here: the route's title already says it.
            AppCard {
                objectName: "tagsCard"
                Layout.fillWidth: true
                Layout.topMargin: 24
                enableHover: true
                tappable: true
                Accessible.name: tagsLabel.text
                onTapped: settingsState.openTags()
                RowLayout {
                    width: parent.width
                    spacing: 16
                    Icon { symbol: "label"; size: 24; Layout.preferredWidth: 24; Layout.preferredHeight: 24 }
                    AppText { id: tagsLabel; Layout.fillWidth: true; text: qsTr("Tags"); role: "bodyLarge" }
                    Icon { symbol: "chevron_right"; size: 24; Layout.preferredWidth: 24; Layout.preferredHeight: 24 }
                }
            }
            AppCard {
                objectName: "phasesCard"
                Layout.fillWidth: true
                Layout.topMargin: 8
                enableHover: true
                tappable: true
                Accessible.name: phasesLabel.text
                onTapped: settingsState.openPhases()
                RowLayout {
                    width: parent.width
                    spacing: 16
                    Icon { symbol: "trending_up"; size: 24; Layout.preferredWidth: 24; Layout.preferredHeight: 24 }
                    AppText { id: phasesLabel; Layout.fillWidth: true; text: qsTr("Phases"); role: "bodyLarge" }
                    Icon { symbol: "chevron_right"; size: 24; Layout.preferredWidth: 24; Layout.preferredHeight: 24 }
                }
            }

            AppText {
                Layout.fillWidth: true
                Layout.topMargin: 24
                text: qsTr("Sync")
                role: "titleLarge"
            }
            SyncCard {
                id: syncCard
                Layout.fillWidth: true
                Layout.topMargin: 16
            }

            DataCard {
                id: dataCardView
                Layout.fillWidth: true
                Layout.topMargin: 24
            }

            AppCard {
                objectName: "aboutCard"
                Layout.fillWidth: true
                Layout.topMargin: 24
                enableHover: true
                tappable: true
                Accessible.name: aboutLabel.text
                onTapped: settingsState.openAbout()
                RowLayout {
                    width: parent.width
                    spacing: 16
                    Icon { symbol: "info_outline"; size: 24; Layout.preferredWidth: 24; Layout.preferredHeight: 24 }
                    AppText { id: aboutLabel; Layout.fillWidth: true; text: qsTr("About Liftora"); role: "bodyLarge" }
                    Icon { symbol: "chevron_right"; size: 24; Layout.preferredWidth: 24; Layout.preferredHeight: 24 }
                }
            }
        }
    }
}
