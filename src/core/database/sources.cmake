# The workout log's store operations (the tables workout_sessions and workout_sets).
list(APPEND LIFTORA_CORE_SOURCES
  core/database/workout_records.h
  core/database/workout_operations.h core/database/workout_operations.cpp
  core/database/workout_api.cpp
)
# Routines (the tables workout_plans and workout_plan_exercises), kept on this device like workouts.
list(APPEND LIFTORA_CORE_SOURCES
  core/database/routine_records.h
  core/database/routine_operations.h core/database/routine_operations.cpp
  core/database/routine_api.cpp
)
# The limits of the numbers a set holds (fields, actions, records).
list(APPEND LIFTORA_CORE_SOURCES core/database/value_limits.h core/database/value_limits.cpp)
# Adding exercises from the built-in library.
list(APPEND LIFTORA_CORE_SOURCES core/database/library_api.cpp)
