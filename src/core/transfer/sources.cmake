# Data in the user's hands: the backup of the whole store and its restore (docs/backup-format.md).
list(APPEND LIFTORA_CORE_SOURCES
  core/transfer/backup.h core/transfer/backup.cpp
)
