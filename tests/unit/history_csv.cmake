# The training history as CSV: reading, preview, import and export against a real store, with
# hand-made files of other trackers in tests/data/csv.
liftora_add_unit_test(tst_history_csv)
target_compile_definitions(tst_history_csv PRIVATE LIFTORA_TEST_DATA_DIR="${PROJECT_SOURCE_DIR}/tests/data")
# The assistant's two history actions on the settings screen.
liftora_add_unit_test(tst_history_csv_actions liftora_ui liftora_uiplugin Qt6::Quick)
target_compile_definitions(tst_history_csv_actions PRIVATE LIFTORA_TEST_DATA_DIR="${PROJECT_SOURCE_DIR}/tests/data")
# Other trackers' exports (Strong, Hevy, FitNotes) as hand-made files: what each quirk stores,
# units the file leaves open, imports across formats and the round trip of every column.
liftora_add_unit_test(tst_history_formats)
target_compile_definitions(tst_history_formats PRIVATE LIFTORA_TEST_DATA_DIR="${PROJECT_SOURCE_DIR}/tests/data")
