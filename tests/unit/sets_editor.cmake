# The sets editor: its decisions headless, then its views driven with the mouse.
liftora_add_unit_test(tst_sets_editor liftora_ui liftora_uiplugin Qt6::Quick Qt6::Qml)
liftora_add_unit_test(tst_sets_editor_view liftora_ui liftora_uiplugin Qt6::Quick Qt6::Qml)
# The drag of rows the sets editor and the routine editor share: slots and shifts from measured rows.
liftora_add_unit_test(tst_row_drag liftora_ui Qt6::Quick)
