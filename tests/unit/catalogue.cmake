# The catalogue's shared pieces as the screens that use them show them.
liftora_add_unit_test(tst_exercise_picker_view liftora_ui liftora_uiplugin Qt6::Quick Qt6::Qml)
