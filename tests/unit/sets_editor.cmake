# The sets editor: its decisions headless, then its views driven with the mouse.
liftora_add_unit_test(tst_sets_editor liftora_ui liftora_uiplugin Qt6::Quick Qt6::Qml)
liftora_add_unit_test(tst_sets_editor_view liftora_ui liftora_uiplugin Qt6::Quick Qt6::Qml)
