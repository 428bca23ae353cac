# The workout log: its figures and texts (headless), the rest timer of the application scope,
# the Workout route with the running workout, the history and the exercise progress pages.
# The headless part is the library liftora_workout, linked only to the layers below.
list(APPEND LIFTORA_FEATURE_LIBRARIES workout)
list(APPEND LIFTORA_FEATURE_SOURCES_workout
  features/workout/workout_logic.h features/workout/workout_logic.cpp
  features/workout/rest_timer.h features/workout/rest_timer.cpp
  features/workout/rest_sound.h features/workout/rest_sound.cpp
  features/workout/exercise_figures.h features/workout/exercise_figures.cpp
  features/workout/progress_series.h features/workout/progress_series.cpp
)
list(APPEND LIFTORA_UI_SOURCES
  features/workout/screens/workout_rows_model.h features/workout/screens/workout_rows_model.cpp
  features/workout/screens/workout_session_state.h features/workout/screens/workout_session_state.cpp
  features/workout/screens/workout_session_actions.cpp
  features/workout/screens/workout_screen_state.h features/workout/screens/workout_screen_state.cpp
  features/workout/screens/workout_history_state.h features/workout/screens/workout_history_state.cpp
  features/workout/screens/workout_detail_state.h features/workout/screens/workout_detail_state.cpp
  features/workout/screens/rest_timer_bar_state.h features/workout/screens/rest_timer_bar_state.cpp
  features/workout/screens/exercise_progress_state.h features/workout/screens/exercise_progress_state.cpp
)
list(APPEND LIFTORA_UI_QML
  features/workout/screens/WorkoutScreen.qml
  features/workout/screens/WorkoutSessionScreen.qml
  features/workout/screens/WorkoutSetRow.qml
  features/workout/screens/WorkoutHistoryScreen.qml
  features/workout/screens/WorkoutDetailScreen.qml
  features/workout/screens/RestTimerBar.qml
  features/workout/screens/WorkoutOverviewCard.qml
  features/workout/screens/ExerciseProgressScreen.qml
  features/workout/screens/ProgressChart.qml
)
