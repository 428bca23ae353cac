# The workout log's store operations (the tables workout_sessions and workout_sets).
list(APPEND LIFTORA_CORE_SOURCES
  core/database/workout_records.h
  core/database/workout_operations.h core/database/workout_operations.cpp
  core/database/workout_api.cpp
)
