# The built-in exercise library: its content, search, the name matcher and its reading.
liftora_add_unit_test(tst_exercise_library liftora_catalogue)
# The library page, adding to the catalogue, the form's library facts and the assistant actions.
liftora_add_unit_test(tst_library_screen liftora_ui)
# The library page in the real window, by pointer (LIFTORA_CAPTURE_DIR: captures in de/en/fr,
# light and dark, at 800x600 and 1280x800).
liftora_add_unit_test(tst_library_views liftora_ui liftora_uiplugin Qt6::Quick)
