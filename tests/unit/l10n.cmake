liftora_add_unit_test(tst_preferences)
liftora_add_unit_test(tst_localization)
# The catalogue check compares the committed catalogues with what lupdate finds in the sources.
target_compile_definitions(tst_localization PRIVATE
  LIFTORA_LUPDATE="$<TARGET_FILE:Qt6::lupdate>"
  LIFTORA_SOURCE_DIR="${PROJECT_SOURCE_DIR}/src"
  LIFTORA_I18N_DIR="${PROJECT_SOURCE_DIR}/i18n")
liftora_add_unit_test(tst_theme liftora_ui liftora_uiplugin Qt6::Quick)
