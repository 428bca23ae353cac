# The phases and tags screens: their states, actions and dialogs against a real store.
liftora_add_unit_test(tst_phases_screen liftora_ui liftora_uiplugin Qt6::Quick)
liftora_add_unit_test(tst_tags_screen liftora_ui liftora_uiplugin Qt6::Quick)
