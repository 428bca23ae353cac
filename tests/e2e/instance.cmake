# One instance per user, and the command line that answers without a window.
liftora_add_e2e_test(tst_e2e_instance)
target_compile_definitions(tst_e2e_instance PRIVATE "LIFTORA_EXPECTED_VERSION=\"${PROJECT_VERSION}\"")
