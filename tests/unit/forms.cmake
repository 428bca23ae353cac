# The name-and-description draft shared by the editing pages, headless.
liftora_add_unit_test(tst_form_draft)
# The keys every control shares and the cleaning of typed names, headless.
liftora_add_unit_test(tst_keyboard_keys)
