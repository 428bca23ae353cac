# The training history as CSV: reading, preview, import and export against a real store, with
# hand-made files of other trackers in tests/data/csv.
liftora_add_unit_test(tst_history_csv)
target_compile_definitions(tst_history_csv PRIVATE LIFTORA_TEST_DATA_DIR="${PROJECT_SOURCE_DIR}/tests/data")
