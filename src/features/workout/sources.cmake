# The workout log: its figures and texts (headless), the rest timer of the application scope,
# the Workout route with the running workout, the history and the exercise progress pages.
list(APPEND LIFTORA_CORE_SOURCES
  features/workout/workout_logic.h features/workout/workout_logic.cpp
  features/workout/rest_timer.h features/workout/rest_timer.cpp
  features/workout/exercise_filter.h features/workout/exercise_filter.cpp
)
