liftora_add_unit_test(tst_app_shell liftora_ui liftora_uiplugin Qt6::Quick)
liftora_add_unit_test(tst_keyboard_tour liftora_ui liftora_uiplugin Qt6::Quick)
