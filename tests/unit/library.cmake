# The built-in exercise library: its content, search, the name matcher and its reading.
liftora_add_unit_test(tst_exercise_library liftora_catalogue)
