# Data in the user's hands: the backup of the whole store and its restore (docs/backup-format.md).
list(APPEND LIFTORA_CORE_SOURCES
  core/transfer/backup.h core/transfer/backup.cpp
)
# A value quoted in a message: bounded, one line.
list(APPEND LIFTORA_CORE_SOURCES
  core/transfer/shown_value.h core/transfer/shown_value.cpp
)
# As the user and the assistant run them: file dialogs, the question before replacing a file,
# the notices with the counts.
list(APPEND LIFTORA_CORE_SOURCES
  core/transfer/backup_flow.h core/transfer/backup_flow.cpp
)
# The training history as CSV: export and import with preview (history_csv*, docs/history-csv.md).
list(APPEND LIFTORA_CORE_SOURCES
  core/transfer/history_csv.h core/transfer/history_csv.cpp
  core/transfer/history_csv_store.h core/transfer/history_csv_store.cpp
  core/transfer/exercise_matching.h core/transfer/exercise_matching.cpp
  core/transfer/history_csv_transfer.h core/transfer/history_csv_transfer.cpp
)
