# Exercises: the list, the exercise form with its assistant actions, and the set buttons.
list(APPEND LIFTORA_UI_SOURCES
  features/exercises/screens/exercise_list_model.h features/exercises/screens/exercise_list_model.cpp
  features/exercises/screens/exercises_screen_state.h features/exercises/screens/exercises_screen_state.cpp
  features/exercises/screens/exercise_tag_dots_state.h features/exercises/screens/exercise_tag_dots_state.cpp
  features/exercises/screens/exercise_form_state.h features/exercises/screens/exercise_form_state.cpp
  features/exercises/screens/exercise_form_actions.cpp
)
list(APPEND LIFTORA_UI_QML
  features/exercises/screens/ExercisesScreen.qml
  features/exercises/screens/ExerciseCard.qml
  features/exercises/screens/ExerciseFormScreen.qml
  features/exercises/widgets/AddSetButton.qml
)
# The built-in library's page (pushed from the exercises route), its adding and its actions.
list(APPEND LIFTORA_UI_SOURCES
  features/exercises/library/library_adding.h features/exercises/library/library_adding.cpp
  features/exercises/library/library_screen_state.h features/exercises/library/library_screen_state.cpp
  features/exercises/library/library_facts_state.h features/exercises/library/library_facts_state.cpp
)
list(APPEND LIFTORA_UI_QML
  features/exercises/library/LibraryScreen.qml
  features/exercises/library/LibraryFacts.qml
  features/exercises/library/LibraryRowCard.qml
)
