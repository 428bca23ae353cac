# The settings screen: its actions, cards and the active-phase sheet.
liftora_add_unit_test(tst_settings_screen liftora_ui liftora_uiplugin Qt6::Quick)
# The settings route and the pages it opens, in the real window (LIFTORA_CAPTURE_DIR: captures).
# The history CSV import among them reads a hand-made file from tests/data.
liftora_add_unit_test(tst_settings_views liftora_ui liftora_uiplugin Qt6::Quick)
target_compile_definitions(tst_settings_views PRIVATE LIFTORA_TEST_DATA_DIR="${PROJECT_SOURCE_DIR}/tests/data")
