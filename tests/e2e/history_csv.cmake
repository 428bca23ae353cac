# The history as CSV through the bridge: import with and without dry_run, export, a failure.
liftora_add_e2e_test(tst_e2e_history_csv)
target_compile_definitions(tst_e2e_history_csv PRIVATE LIFTORA_TEST_DATA_DIR="${PROJECT_SOURCE_DIR}/tests/data")
