# The workout log: its store operations and figures headless.
liftora_add_unit_test(tst_workout_store)
liftora_add_unit_test(tst_workout_logic)
