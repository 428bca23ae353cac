pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import QtQuick.Controls.Basic
import Liftora.core
import Liftora.features.about
// About Liftora: the version, the build environment, the project's links and the licences of
// the libraries it is built with.
PageFrame {
    id: page
    objectName: "aboutScreen"

    property alias screenState: aboutState

    title: aboutState.title

    AboutScreenState {
        id: aboutState
    }

    Flickable {
        id: flick
        objectName: "aboutList"
        anchors.fill: parent
        contentWidth: width
        contentHeight: column.implicitHeight + 32
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: PageScrollBar { objectName: "aboutScrollBar" }

        ColumnLayout {
            id: column
            width: Theme.contentWidth(flick.width)
            x: Theme.contentMargin(flick.width)
            y: 16
            spacing: 16

            // The app's icon, name, version and what it is for.
            RowLayout {
                Layout.fillWidth: true
                spacing: 16
                Image {
                    objectName: "aboutIcon"
                    Layout.preferredWidth: 64
                    Layout.preferredHeight: 64
                    source: "qrc:/icons/liftora-64.png"
                    sourceSize: Qt.size(64, 64)
                    Accessible.ignored: true
                }
                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 2
                    AppText {
                        text: "Liftora"
                        role: "headlineSmall"
                        font.weight: Font.Bold
                    }
                    AppText {
                        objectName: "aboutVersion"
                        text: aboutState.versionText
                        role: "bodyLarge"
                    }
                }
            }
            AppText {
                objectName: "aboutSummary"
                Layout.fillWidth: true
                text: aboutState.summary
                role: "bodyMedium"
                wrapMode: Text.WordWrap
            }

            SettingsCard {
                objectName: "aboutBuildCard"
                Layout.fillWidth: true
                icon: "build"
                title: qsTr("Build environment")
                GridLayout {
                    width: parent.width
                    columns: 2
                    columnSpacing: 16
                    rowSpacing: 4
                    Repeater {
                        model: aboutState.buildRows
                        delegate: AppText {
                            required property var modelData
                            required property int index
                            objectName: "buildLabel_" + index
                            Layout.row: index
                            Layout.column: 0
                            text: modelData.label
                            role: "bodyMedium"
                            color: Theme.textMuted
                        }
                    }
                    Repeater {
                        model: aboutState.buildRows
                        delegate: AppText {
                            required property var modelData
                            required property int index
                            objectName: "buildValue_" + index
                            Layout.row: index
                            Layout.column: 1
                            Layout.fillWidth: true
                            text: modelData.value
                            role: "bodyMedium"
                            elide: Text.ElideRight
                        }
                    }
                }
            }

            SettingsCard {
                objectName: "aboutLinksCard"
                Layout.fillWidth: true
                icon: "link"
                title: qsTr("Links")
                Flow {
                    width: parent.width
                    spacing: 8
                    Repeater {
                        model: aboutState.links
                        delegate: TextActionButton {
                            required property var modelData
                            required property int index
                            objectName: "aboutLink_" + index
                            label: modelData.label
                            onClicked: aboutState.openLink(modelData.url)
                        }
                    }
                }
            }

            SettingsCard {
                objectName: "aboutLicencesCard"
                Layout.fillWidth: true
                icon: "gavel"
                title: qsTr("Licences")
                ColumnLayout {
                    width: parent.width
                    spacing: 4
                    AppText {
                        objectName: "aboutOwnLicence"
                        Layout.fillWidth: true
                        text: aboutState.licenceText + "\n" + aboutState.copyrightText
                        role: "bodyMedium"
                        wrapMode: Text.WordWrap
                    }
                    AppText {
                        Layout.fillWidth: true
                        Layout.topMargin: 8
                        text: qsTr("Liftora is built with these libraries:")
                        role: "bodyMedium"
                        color: Theme.textMuted
                        wrapMode: Text.WordWrap
                    }
                    Repeater {
                        model: aboutState.licences
                        delegate: RowLayout {
                            id: licenceRow
                            required property var modelData
                            required property int index
                            objectName: "licence_" + index
                            Layout.fillWidth: true
                            spacing: 8
                            ColumnLayout {
                                Layout.fillWidth: true
                                spacing: 0
                                AppText {
                                    Layout.fillWidth: true
                                    text: licenceRow.modelData.name
                                    role: "bodyLarge"
                                    elide: Text.ElideRight
                                }
                                AppText {
                                    Layout.fillWidth: true
                                    text: licenceRow.modelData.detail
                                    role: "bodySmall"
                                    color: Theme.textMuted
                                    elide: Text.ElideRight
                                }
                            }
                            AppIconButton {
                                objectName: "licenceLink_" + licenceRow.index
                                icon: "open_in_new"
                                size: "small"
                                tooltip: qsTr("Open the project's page")
                                onClicked: aboutState.openLink(licenceRow.modelData.url)
                            }
                        }
                    }
                }
            }
        }
    }
}
