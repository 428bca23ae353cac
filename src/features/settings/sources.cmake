# The settings route with its `settings.*` actions, the active-phase sheet, the sync card and
# the data card (backup, restore, history as CSV).
list(APPEND LIFTORA_UI_SOURCES
  features/settings/screens/settings_screen_state.h features/settings/screens/settings_screen_state.cpp
  features/settings/screens/sync_card_state.h features/settings/screens/sync_card_state.cpp
  features/settings/screens/data_card_state.h features/settings/screens/data_card_state.cpp
  features/settings/screens/data_card_actions.cpp
)
list(APPEND LIFTORA_UI_QML
  features/settings/screens/SettingsScreen.qml
  features/settings/screens/PhaseSelectorSheet.qml
  features/settings/screens/SyncCard.qml
  features/settings/screens/DataCard.qml
)
# The history as CSV: the assistant's export and import actions, the file flows of the Data card's
# two CSV buttons and the import dialog.
list(APPEND LIFTORA_UI_SOURCES
  features/settings/screens/history_csv_actions.h features/settings/screens/history_csv_actions.cpp
  features/settings/screens/history_csv_flow.h features/settings/screens/history_csv_flow.cpp
  features/settings/screens/history_import_dialog_state.h features/settings/screens/history_import_dialog_state.cpp
)
list(APPEND LIFTORA_UI_QML
  features/settings/screens/HistoryImportDialog.qml
)
