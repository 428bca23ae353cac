import QtQuick
import QtQuick.Controls.Basic
import Liftora.core
import Liftora.features.auth
// Sign-in and registration, and the verification view while a new account waits for its
// e-mail confirmation. The fields keep their place: field messages have their line reserved,
// and the form is centred as if it had the registration fields and no message box.
Item {
    id: screen
    objectName: "loginScreen"
    property alias screenState: loginState

    LoginScreenState {
        id: loginState
    }

    function submit() {
        loginState.email = emailField.text
        loginState.password = passwordField.text
        loginState.confirmation = confirmationField.text
        loginState.submit()
    }

    Flickable {
        id: scroll
        objectName: "loginScroll"
        anchors.fill: parent
        contentWidth: width
        contentHeight: Math.max(height, (loginState.showVerification ? verification.y + verification.height
                                                                      : form.y + form.height) + 24)
        boundsBehavior: Flickable.StopAtBounds
        clip: true
        ScrollBar.vertical: PageScrollBar { }

        // At the top right, out of the form's column: choosing a language does not move the
        // fields. In a short window the form and the verification view begin below it.
        LanguageChoice {
            id: languageChoice
            x: screen.width - width - 16
            y: 16
            labels: loginState.languageLabels
            currentIndex: loginState.languageIndex
            onChosen: index => loginState.chooseLanguage(index)
        }
        readonly property real topFree: languageChoice.y + languageChoice.height + 16

        // ---- the sign-in form ----
        Column {
            id: form
            objectName: "loginForm"
            visible: !loginState.showVerification
            width: Math.min(420, screen.width) - 48
            x: (screen.width - width) / 2
            // What the mode and the message box add or take away does not move the fields.
            readonly property real stableHeight: height
                - (messageGap.visible ? messageGap.height + messageBox.height : 0)
                // (A hidden field has no height; the confirmation is as tall as the password field.)
                + (loginState.registerMode ? 0 : confirmationGap.height + passwordField.height - forgotRow.height)
            y: Math.max(scroll.topFree, (screen.height - stableHeight) / 2)
            spacing: 0

            Icon {
                anchors.horizontalCenter: parent.horizontalCenter
                symbol: "fitness_center"
                size: 64
                color: Theme.primary
            }
            Item { width: 1; height: 16 }
            AppText {
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                text: "Liftora"
                role: "headlineLarge"
            }
            Item { width: 1; height: 4 }
            AppText {
                objectName: "loginSubtitle"
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                text: loginState.registerMode ? qsTr("Create a new account") : qsTr("Please sign in")
                role: "bodyMedium"
            }
            Item { width: 1; height: 32 }
            LoginTextField {
                id: emailField
                objectName: "emailField"
                width: parent.width
                label: qsTr("Email")
                symbol: "mail_outline"
                errorText: loginState.emailError
                enabled: !loginState.busy
                text: loginState.email
                input.inputMethodHints: Qt.ImhEmailCharactersOnly | Qt.ImhNoAutoUppercase
                input.onTextEdited: loginState.email = input.text
                onAccepted: passwordField.input.forceActiveFocus()
            }
            LoginTextField {
                id: passwordField
                objectName: "passwordField"
                width: parent.width
                label: qsTr("Password")
                symbol: "lock_outline"
                secret: loginState.passwordsHidden
                trailingSymbol: loginState.passwordsHidden ? "visibility" : "visibility_off"
                errorText: loginState.passwordError
                enabled: !loginState.busy
                text: loginState.password
                input.onTextEdited: loginState.password = input.text
                onTrailingClicked: loginState.togglePasswordsHidden()
                onAccepted: if (!loginState.registerMode) screen.submit()
            }
            Item { id: confirmationGap; width: 1; height: 4; visible: loginState.registerMode }
            LoginTextField {
                id: confirmationField
                objectName: "confirmationField"
                visible: loginState.registerMode
                width: parent.width
                label: qsTr("Confirm password")
                symbol: "lock_outline"
                secret: loginState.passwordsHidden
                errorText: loginState.confirmationError
                enabled: !loginState.busy
                text: loginState.confirmation
                input.onTextEdited: loginState.confirmation = input.text
                onAccepted: screen.submit()
            }
            Item {
                id: forgotRow
                width: parent.width
                height: forgot.height
                visible: !loginState.registerMode
                AppButton {
                    id: forgot
                    objectName: "forgotPasswordButton"
                    anchors.right: parent.right
                    label: qsTr("Forgot password?")
                    variant: "ghost"
                    size: "small"
                    actionEnabled: !loginState.busy
                    onClicked: {
                        loginState.email = emailField.text
                        loginState.openForgotPassword()
                    }
                }
            }
            Item { id: messageGap; width: 1; height: 16; visible: loginState.message !== "" }
            Rectangle {
                id: messageBox
                objectName: "loginMessage"
                visible: loginState.message !== ""
                width: parent.width
                height: messageRow.height + 16
                radius: 8
                color: Qt.rgba(Theme.error.r, Theme.error.g, Theme.error.b, Theme.dark ? 0.25 : 0.12)
                Row {
                    id: messageRow
                    x: 8
                    y: 8
                    spacing: 8
                    Icon {
                        symbol: "error_outline"
                        size: 20
                        color: Theme.error
                    }
                    AppText {
                        width: parent.parent.width - 16 - 28
                        wrapMode: Text.Wrap
                        text: loginState.message
                        color: Theme.onErrorContainer
                    }
                }
            }
            Item { width: 1; height: 24 }
            AppButton {
                objectName: "submitButton"
                width: parent.width
                fullWidth: true
                variant: "primary"
                size: "large"
                label: loginState.registerMode ? qsTr("Register") : qsTr("Sign in")
                icon: loginState.registerMode ? "person_add" : "login"
                isLoading: loginState.busy
                onClicked: screen.submit()
            }
            Item { width: 1; height: 16 }
            AppButton {
                objectName: "switchModeButton"
                width: parent.width
                fullWidth: true
                variant: "ghost"
                size: "small"
                label: loginState.registerMode ? qsTr("Already have an account? Sign in") : qsTr("No account yet? Register")
                actionEnabled: !loginState.busy
                onClicked: {
                    confirmationField.text = ""
                    loginState.switchMode()
                }
            }
            Item { width: 1; height: 16 }
            Row {
                width: parent.width
                Rectangle { width: (parent.width - orText.width) / 2; height: 1; color: Theme.divider; anchors.verticalCenter: parent.verticalCenter }
                AppText {
                    id: orText
                    text: qsTr("or")
                    role: "bodySmall"
                    leftPadding: 16
                    rightPadding: 16
                }
                Rectangle { width: (parent.width - orText.width) / 2; height: 1; color: Theme.divider; anchors.verticalCenter: parent.verticalCenter }
            }
            Item { width: 1; height: 24 }
            AppButton {
                objectName: "googleButton"
                width: parent.width
                fullWidth: true
                variant: "outline"
                size: "medium"
                label: qsTr("Sign in with Google")
                icon: "g_translate"
                isLoading: loginState.busy
                onClicked: loginState.signInWithBrowser()
            }
            Item { width: 1; height: 8 }
            AppButton {
                id: appleButton
                objectName: "appleButton"
                width: parent.width
                fullWidth: true
                variant: "outline"
                size: "medium"
                label: qsTr("Sign in with Apple")
                icon: "phone_iphone"
                actionEnabled: false
                AppToolTip {
                    objectName: "appleHint"
                    shown: appleButton.hovered
                    text: qsTr("Coming soon — needs the Apple Developer Program")
                }
            }
        }

        // ---- the verification view ----
        Column {
            id: verification
            objectName: "verificationView"
            visible: loginState.showVerification
            width: Math.min(420, screen.width) - 48
            x: (screen.width - width) / 2
            y: Math.max(scroll.topFree, (screen.height - height) / 2)
            spacing: 0

            Icon {
                anchors.horizontalCenter: parent.horizontalCenter
                symbol: "mark_email_unread"
                size: 64
                color: Theme.primary
            }
            Item { width: 1; height: 16 }
            AppText { width: parent.width; horizontalAlignment: Text.AlignHCenter; text: qsTr("Confirm your email"); role: "headlineLarge"; wrapMode: Text.Wrap }
            Item { width: 1; height: 8 }
            AppText { width: parent.width; horizontalAlignment: Text.AlignHCenter; wrapMode: Text.Wrap; text: qsTr("We sent a confirmation link to"); role: "bodyMedium" }
            Item { width: 1; height: 4 }
            AppText {
                objectName: "verificationEmail"
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                text: loginState.awaitingEmail
                role: "titleMedium"
                font.weight: Font.Bold
                wrapMode: Text.WrapAnywhere
            }
            Item { width: 1; height: 4 }
            AppText { width: parent.width; horizontalAlignment: Text.AlignHCenter; wrapMode: Text.Wrap; text: qsTr("Click the link, then \"Check again\"."); role: "bodyMedium" }
            Item { width: 1; height: 16 }
            Rectangle {
                width: parent.width
                height: devRow.height + 16
                radius: 8
                color: Qt.rgba(Theme.secondary.r, Theme.secondary.g, Theme.secondary.b, 0.15)
                Row {
                    id: devRow
                    x: 8
                    y: 8
                    spacing: 8
                    Icon { symbol: "science"; size: 18; color: Theme.secondary }
                    AppText { text: qsTr("DEV: MailHog UI at %1").arg(loginState.mailhogUrl); role: "bodySmall" }
                }
            }
            Item { width: 1; height: 16 }
            // The outcome of the last check; its line is kept so the buttons do not move.
            AppText {
                objectName: "checkOutcome"
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                role: "bodyMedium"
                color: loginState.stillUnconfirmed && !loginState.checking ? Theme.error : Theme.textMuted
                text: loginState.checking ? qsTr("Checking…")
                      : loginState.stillUnconfirmed ? qsTr("Your email is not confirmed yet.") : " "
            }
            Item { width: 1; height: 8 }
            AppButton {
                objectName: "retryButton"
                width: parent.width
                fullWidth: true
                variant: "primary"
                size: "large"
                label: qsTr("Check again")
                icon: "refresh"
                // The check keeps this view; the button shows it runs.
                isLoading: loginState.checking
                onClicked: loginState.retryAfterVerification()
            }
            Item { width: 1; height: 8 }
            AppButton {
                objectName: "resendButton"
                width: parent.width
                fullWidth: true
                variant: "outline"
                size: "medium"
                label: loginState.resending ? qsTr("Sending…") : qsTr("Send confirmation email again")
                icon: "mail_outline"
                isLoading: loginState.resending
                onClicked: loginState.resendVerification()
            }
            Item { width: 1; height: 8 }
            AppButton {
                objectName: "backToLoginButton"
                width: parent.width
                fullWidth: true
                variant: "ghost"
                size: "small"
                label: qsTr("Back to sign-in")
                actionEnabled: !loginState.checking
                onClicked: loginState.backToLogin()
            }
        }
    }
}
