# The name-and-description draft shared by the editing pages, headless.
liftora_add_unit_test(tst_form_draft)
