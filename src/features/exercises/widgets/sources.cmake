# The sets editor of the exercise form: its logic (headless), its states and its views.
list(APPEND LIFTORA_CORE_SOURCES
  features/exercises/widgets/sets_editor_logic.h features/exercises/widgets/sets_editor_logic.cpp
)
list(APPEND LIFTORA_UI_SOURCES
  features/exercises/widgets/sets_for_phase_state.h features/exercises/widgets/sets_for_phase_state.cpp
  features/exercises/widgets/set_row_state.h features/exercises/widgets/set_row_state.cpp
  features/exercises/widgets/row_drag.h features/exercises/widgets/row_drag.cpp
)
list(APPEND LIFTORA_UI_QML
  features/exercises/widgets/SetsForPhase.qml
  features/exercises/widgets/SetRow.qml
)
list(APPEND LIFTORA_UI_INCLUDE_DIRS features/exercises/widgets)
