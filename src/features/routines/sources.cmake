# Routines: the Routines route and the routine editor (their texts are in catalogue).
list(APPEND LIFTORA_UI_SOURCES
  features/routines/screens/routine_rows_model.h features/routines/screens/routine_rows_model.cpp
  features/routines/screens/routines_screen_state.h features/routines/screens/routines_screen_state.cpp
  features/routines/screens/routine_editor_state.h features/routines/screens/routine_editor_state.cpp
  features/routines/screens/routine_editor_actions.cpp
)
list(APPEND LIFTORA_UI_QML
  features/routines/screens/RoutinesScreen.qml
  features/routines/screens/RoutineEditorScreen.qml
)
