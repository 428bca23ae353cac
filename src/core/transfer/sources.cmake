# The training history as CSV: export and import with preview (history_csv*).
list(APPEND LIFTORA_CORE_SOURCES
  core/transfer/history_csv.h core/transfer/history_csv.cpp
  core/transfer/history_csv_store.h core/transfer/history_csv_store.cpp
  core/transfer/history_csv_transfer.h core/transfer/history_csv_transfer.cpp
)
