import QtQuick
import Liftora.core
import Liftora.features.auth
// The password-reset dialog: asks for the address, then confirms that a link was sent.
Rectangle {
    id: dialog
    objectName: "forgotPasswordDialog"
    property var request
    signal answered(var value)

    width: Math.min(440, Window.width - 48)
    height: content.height + 48
    radius: 16
    color: Theme.cardFill
    border.color: Theme.cardBorder

    ForgotPasswordState {
        id: resetState
        Component.onCompleted: email = dialog.request && dialog.request.data ? dialog.request.data.email : ""
    }

    Column {
        id: content
        x: 24
        y: 24
        width: parent.width - 48
        spacing: 16

        AppText {
            text: resetState.sent ? qsTr("Email sent") : qsTr("Reset password")
            role: "headlineSmall"
        }
        AppText {
            width: parent.width
            wrapMode: Text.Wrap
            text: resetState.sent
                  ? qsTr("If an account with this email exists, we have sent instructions for resetting your password.\n\nClick the link in the email, set a new password, then sign in here again.")
                  : qsTr("Enter your email address. We will send you a link to set a new password.")
        }
        LoginTextField {
            id: emailField
            objectName: "resetEmailField"
            visible: !resetState.sent
            width: parent.width
            label: qsTr("Email")
            symbol: "mail_outline"
            text: resetState.email
            errorText: resetState.emailError
            enabled: !resetState.submitting
            input.onTextEdited: resetState.email = input.text
            onAccepted: resetState.submit()
            Component.onCompleted: input.forceActiveFocus()
        }
        Row {
            anchors.right: parent.right
            spacing: 8
            AppButton {
                objectName: "resetCancelButton"
                visible: !resetState.sent
                label: qsTr("Cancel")
                variant: "ghost"
                actionEnabled: !resetState.submitting
                onClicked: dialog.answered(false)
            }
            AppButton {
                objectName: "resetSubmitButton"
                visible: !resetState.sent
                label: qsTr("Request link")
                icon: "send"
                variant: "primary"
                size: "medium"
                isLoading: resetState.submitting
                onClicked: resetState.submit()
            }
            AppButton {
                objectName: "resetOkButton"
                visible: resetState.sent
                label: qsTr("OK")
                variant: "primary"
                onClicked: dialog.answered(true)
            }
        }
    }
}
