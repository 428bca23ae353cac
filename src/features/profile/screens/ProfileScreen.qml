pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Shapes
import QtQuick.Controls.Basic
import Liftora.core
import Liftora.features.profile
// The profile route: avatar, name and e-mail, the account rows and the danger zone.
Item {
    id: screen
    objectName: "profileScreen"
    property alias screenState: profileState

    ProfileScreenState {
        id: profileState
    }

    readonly property color mutedText: Theme.textMuted

    ProgressRing {
        objectName: "profileLoading"
        anchors.centerIn: parent
        visible: profileState.loading
        size: 36
        stroke: 3
        color: Theme.primary
    }

    // The error view.
    Column {
        objectName: "profileError"
        visible: profileState.hasError
        anchors.centerIn: parent
        width: Math.min(parent.width - 48, 480)
        spacing: 0

        Icon {
            anchors.horizontalCenter: parent.horizontalCenter
            symbol: "error_outline"
            size: 48
            color: Theme.error
        }
        Item { width: 1; height: 16 }
        AppText {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: qsTr("Could not load the profile")
            role: "titleMedium"
            wrapMode: Text.Wrap
        }
        Item { width: 1; height: 4 }
        AppText {
            objectName: "profileErrorText"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: profileState.shownErrorText
            role: "bodySmall"
            color: Theme.onSurface
            wrapMode: Text.Wrap
        }
        Item { width: 1; height: 24 }
        AppButton {
            objectName: "retryButton"
            anchors.horizontalCenter: parent.horizontalCenter
            label: qsTr("Try again")
            icon: "refresh"
            variant: "primary"
            size: "medium"
            onClicked: profileState.retry()
        }
        // Signing out needs nothing from the server (unsent changes are warned about); the
        // deletion does, and says so.
        Item { width: 1; height: 32 }
        Row {
            anchors.horizontalCenter: parent.horizontalCenter
            spacing: 8
            AppButton {
                objectName: "errorSignOutButton"
                label: qsTr("Sign out")
                icon: "logout"
                variant: "dangerOutline"
                size: "medium"
                onClicked: profileState.signOut()
            }
            AppButton {
                objectName: "errorDeleteAccountButton"
                label: qsTr("Delete account")
                icon: "delete_forever"
                variant: "dangerOutline"
                size: "medium"
                onClicked: profileState.deleteAccount()
            }
        }
        Item { width: 1; height: 8 }
        AppText {
            objectName: "deletionNeedsServer"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: qsTr("Deleting the account needs a connection to the server.")
            role: "bodySmall"
            color: screen.mutedText
            wrapMode: Text.Wrap
        }
    }

    Flickable {
        id: flick
        objectName: "profileContent"
        anchors.fill: parent
        visible: profileState.hasProfile
        contentWidth: width
        contentHeight: content.height + 32
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: PageScrollBar {}

        Column {
            id: content
            x: Theme.contentMargin(flick.width)
            y: 16
            width: Theme.contentWidth(flick.width)
            spacing: 0

            Row {
                anchors.right: parent.right
                spacing: 8
                AppIconButton {
                    objectName: "editProfileButton"
                    icon: "edit"
                    variant: "outline"
                    size: "medium"
                    tooltip: qsTr("Edit profile")
                    onClicked: profileState.openEdit()
                }
                AppIconButton {
                    objectName: "signOutButton"
                    icon: "logout"
                    variant: "dangerOutline"
                    size: "medium"
                    tooltip: qsTr("Sign out")
                    onClicked: profileState.signOut()
                }
            }
            Item { width: 1; height: 16 }

            // The avatar: the picture, or the initials on the gradient.
            Item {
                objectName: "avatar"
                anchors.horizontalCenter: parent.horizontalCenter
                width: 100
                height: 100

                // The circle filled with the gradient from the top left corner to the bottom
                // right one; multisampled for a smooth edge.
                Shape {
                    objectName: "avatarGradient"
                    anchors.fill: parent
                    visible: profileState.avatarUrl === ""
                    layer.enabled: true
                    layer.samples: 4
                    ShapePath {
                        strokeColor: "transparent"
                        fillGradient: LinearGradient {
                            x1: 0
                            y1: 0
                            x2: 100
                            y2: 100
                            GradientStop { position: 0.0; color: Theme.logoGradientStart }
                            GradientStop { position: 0.5; color: Theme.brand }
                            GradientStop { position: 1.0; color: Theme.logoGradientEnd }
                        }
                        PathAngleArc {
                            centerX: 50
                            centerY: 50
                            radiusX: 50
                            radiusY: 50
                            startAngle: 0
                            sweepAngle: 360
                        }
                    }
                }
                AppText {
                    objectName: "avatarInitials"
                    anchors.centerIn: parent
                    visible: profileState.avatarUrl === ""
                    text: profileState.initials
                    font.pixelSize: 36
                    font.weight: Font.Bold
                    color: Theme.onAccent
                }
                Image {
                    id: picture
                    objectName: "avatarPicture"
                    anchors.fill: parent
                    visible: false
                    source: profileState.avatarUrl
                    fillMode: Image.PreserveAspectCrop
                    asynchronous: true
                    sourceSize.width: 200
                    sourceSize.height: 200
                }
                // The picture clipped to the circle, cropped to cover it (no shader effects needed).
                Canvas {
                    id: pictureCanvas
                    objectName: "avatarCanvas"
                    anchors.fill: parent
                    visible: profileState.avatarUrl !== "" && picture.status === Image.Ready
                    onPaint: {
                        const ctx = getContext("2d")
                        ctx.reset()
                        if (picture.status !== Image.Ready || picture.implicitWidth <= 0 || picture.implicitHeight <= 0)
                            return
                        ctx.beginPath()
                        ctx.arc(width / 2, height / 2, width / 2, 0, 2 * Math.PI)
                        ctx.clip()
                        const scale = Math.max(width / picture.implicitWidth, height / picture.implicitHeight)
                        const w = picture.implicitWidth * scale
                        const h = picture.implicitHeight * scale
                        ctx.drawImage(picture, (width - w) / 2, (height - h) / 2, w, h)
                    }
                    Connections {
                        target: picture
                        function onStatusChanged() { pictureCanvas.requestPaint() }
                    }
                }
            }
            Item { width: 1; height: 16 }
            AppText {
                objectName: "shownName"
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                text: profileState.shownName
                role: "headlineSmall"
                font.weight: Font.Bold
                elide: Text.ElideRight
            }
            Item { width: 1; height: 4 }
            Row {
                objectName: "emailRow"
                visible: profileState.hasEmail
                anchors.horizontalCenter: parent.horizontalCenter
                spacing: 4
                AppText {
                    objectName: "emailText"
                    anchors.verticalCenter: parent.verticalCenter
                    text: profileState.email
                    role: "bodyMedium"
                    color: screen.mutedText
                }
                Icon {
                    objectName: "emailMark"
                    anchors.verticalCenter: parent.verticalCenter
                    symbol: profileState.emailVerified ? "verified" : "error_outline"
                    size: 16
                    color: profileState.emailVerified ? Theme.confirmed : Theme.error
                    Accessible.name: profileState.emailVerified ? qsTr("Email verified") : qsTr("Email not verified")
                }
            }

            Item { width: 1; height: 32 }
            AppText {
                text: qsTr("Account")
                role: "titleMedium"
                font.weight: Font.Bold
            }
            Item { width: 1; height: 8 }
            ProfileInfoRow {
                objectName: "memberSinceRow"
                width: parent.width
                symbol: "calendar_today"
                label: qsTr("Member since")
                value: profileState.memberSince
            }
            ProfileInfoRow {
                objectName: "birthdayRow"
                width: parent.width
                visible: profileState.birthday !== ""
                symbol: "cake"
                label: qsTr("Birthday")
                value: profileState.birthday
            }
            ProfileInfoRow {
                objectName: "bodyWeightRow"
                width: parent.width
                visible: profileState.bodyWeight !== ""
                symbol: "monitor_weight"
                label: qsTr("Body weight")
                value: profileState.bodyWeight
            }
            ProfileInfoRow {
                objectName: "localeRow"
                width: parent.width
                visible: profileState.locale !== ""
                symbol: "language"
                label: qsTr("Language")
                value: profileState.locale
            }

            Item { width: 1; height: 48 }
            AppText {
                text: qsTr("Danger zone")
                role: "titleMedium"
                font.weight: Font.Bold
                color: Theme.error
            }
            Item { width: 1; height: 8 }
            AppText {
                width: parent.width
                text: qsTr("Deleting your account is permanent and cannot be undone. All your data will be removed.")
                role: "bodySmall"
                color: screen.mutedText
                wrapMode: Text.Wrap
            }
            Item { width: 1; height: 16 }
            AppButton {
                objectName: "deleteAccountButton"
                label: qsTr("Delete account")
                icon: "delete_forever"
                variant: "dangerOutline"
                size: "medium"
                onClicked: profileState.deleteAccount()
            }
        }
    }
}
