# The sign-in screens: the auth gate, the sign-in form with registration and the verification
# view, and the password-reset dialog. Their texts follow the window's language.
list(APPEND LIFTORA_UI_SOURCES
  core/auth/auth_gate_state.h core/auth/auth_gate_state.cpp
  features/auth/screens/login_screen_state.h features/auth/screens/login_screen_state.cpp
)
list(APPEND LIFTORA_UI_QML
  core/auth/AuthGate.qml
  features/auth/screens/LoginScreen.qml
  features/auth/screens/ForgotPasswordDialog.qml
  features/auth/screens/LoginTextField.qml
  features/auth/screens/LanguageChoice.qml
)
