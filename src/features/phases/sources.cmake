# The phases screen: its state with the add-or-edit dialog and the `phases.*` actions, its view
# and the delete confirmation that waits for the store.
list(APPEND LIFTORA_UI_SOURCES
  features/phases/screens/phases_screen_state.h features/phases/screens/phases_screen_state.cpp
)
list(APPEND LIFTORA_UI_QML
  features/phases/screens/PhasesScreen.qml
  features/phases/screens/PhaseDeleteDialog.qml
)
