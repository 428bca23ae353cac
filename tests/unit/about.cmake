# The About page's state: version, build environment, links, licences, in the window's language.
liftora_add_unit_test(tst_about_screen liftora_ui)
target_compile_definitions(tst_about_screen PRIVATE "LIFTORA_EXPECTED_VERSION=\"${PROJECT_VERSION}\"")
