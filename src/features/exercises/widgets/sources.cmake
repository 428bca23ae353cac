# The sets editor of the exercise form: its states and its views (its logic is shared, in core/widgets).
list(APPEND LIFTORA_UI_SOURCES
  features/exercises/widgets/sets_for_phase_state.h features/exercises/widgets/sets_for_phase_state.cpp
  features/exercises/widgets/set_row_state.h features/exercises/widgets/set_row_state.cpp
)
list(APPEND LIFTORA_UI_QML
  features/exercises/widgets/SetsForPhase.qml
  features/exercises/widgets/SetRow.qml
)
