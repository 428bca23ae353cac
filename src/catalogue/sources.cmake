# The exercise catalogue as several features show it: the search-and-tags filter, the name
# look-up, the exercise-type symbols, the routines' texts, the tag chip, the filter bar and the
# exercise picker. Its headless C++ is the library liftora_catalogue, linked only to liftora_core;
# the picker's C++ is a QML type, so it is built with the views.
list(APPEND LIFTORA_CATALOGUE_SOURCES
  catalogue/exercise_filter.h catalogue/exercise_filter.cpp
  catalogue/name_lookup.h
  catalogue/exercise_type_symbols.h catalogue/exercise_type_symbols.cpp
  catalogue/routine_logic.h catalogue/routine_logic.cpp
)
list(APPEND LIFTORA_UI_SOURCES
  catalogue/exercise_picker.h catalogue/exercise_picker.cpp
)
list(APPEND LIFTORA_UI_QML
  catalogue/TagChip.qml
  catalogue/ExerciseFilterBar.qml
  catalogue/ExercisePicker.qml
)
# The built-in exercise library: its JSON (a resource of liftora_catalogue), reading, search and
# the name matcher for imports.
list(APPEND LIFTORA_CATALOGUE_SOURCES
  catalogue/library/exercise_library.h catalogue/library/exercise_library.cpp
  catalogue/library/library_name_matcher.h catalogue/library/library_name_matcher.cpp
  catalogue/library/exercise_library_provider.h catalogue/library/exercise_library_provider.cpp
)
