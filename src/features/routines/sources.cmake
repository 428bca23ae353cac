# Routines: their texts and target reading (headless), the Routines route and the routine editor.
list(APPEND LIFTORA_CORE_SOURCES
  features/routines/routine_logic.h features/routines/routine_logic.cpp
)
list(APPEND LIFTORA_UI_SOURCES
  features/routines/screens/routine_rows_model.h features/routines/screens/routine_rows_model.cpp
  features/routines/screens/routines_screen_state.h features/routines/screens/routines_screen_state.cpp
  features/routines/screens/routine_editor_state.h features/routines/screens/routine_editor_state.cpp
  features/routines/screens/routine_editor_actions.cpp
)
list(APPEND LIFTORA_UI_QML
  features/routines/screens/RoutineEditorScreen.qml
)
list(APPEND LIFTORA_UI_INCLUDE_DIRS features/routines/screens)
