# Routines: their store operations headless, then the list's and the editor's states and actions.
liftora_add_unit_test(tst_routine_store)
liftora_add_unit_test(tst_routine_screens liftora_ui liftora_uiplugin Qt6::Quick)
liftora_add_unit_test(tst_routine_editor_view liftora_ui liftora_uiplugin Qt6::Quick Qt6::Qml)
