# The workout log: its store operations and figures headless, then its screens' states.
liftora_add_unit_test(tst_workout_store liftora_workout)
liftora_add_unit_test(tst_workout_logic liftora_workout)
liftora_add_unit_test(tst_workout_screens liftora_ui liftora_uiplugin Qt6::Quick)
