liftora_add_unit_test(tst_auth)
liftora_add_unit_test(tst_login_screen liftora_ui liftora_uiplugin Qt6::Quick)
# The browser sign-in binds the fixed callback port 8765: never two such suites at once.
if(TARGET liftora_devserver_process)
  liftora_add_unit_test(tst_browser_sign_in liftora_devserver_process)
  set_tests_properties(tst_browser_sign_in PROPERTIES RESOURCE_LOCK liftora_port_8765)
endif()
