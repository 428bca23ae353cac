# The settings screen: its actions, cards and the active-phase sheet.
liftora_add_unit_test(tst_settings_screen liftora_ui liftora_uiplugin Qt6::Quick)
