# The backup of the whole store and its restore; the settings screen's data card and its actions.
liftora_add_unit_test(tst_backup)
liftora_add_unit_test(tst_data_card liftora_ui liftora_uiplugin Qt6::Quick)
