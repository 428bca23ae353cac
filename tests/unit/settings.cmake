# The settings screen: its actions, cards and the active-phase sheet.
liftora_add_unit_test(tst_settings_screen liftora_ui liftora_uiplugin Qt6::Quick)
# The settings route and the pages it opens, in the real window (LIFTORA_CAPTURE_DIR: captures).
liftora_add_unit_test(tst_settings_views liftora_ui liftora_uiplugin Qt6::Quick)
