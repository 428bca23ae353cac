# The built-in exercise library: its content, search, the name matcher and its reading.
liftora_add_unit_test(tst_exercise_library liftora_catalogue)
# The library page, adding to the catalogue, the form's library facts and the assistant actions.
liftora_add_unit_test(tst_library_screen liftora_ui)
