# Signing in against the local stand-in: the sign-in screens in this process, and the real app
# started with a session the stand-in issued.
if(TARGET liftora_devserver_process)
  liftora_add_e2e_test(tst_e2e_sign_in liftora_ui liftora_uiplugin liftora_test_support
                       liftora_devserver_process Qt6::Quick)
  # The browser sign-in listens on the one callback port.
  set_tests_properties(tst_e2e_sign_in PROPERTIES RESOURCE_LOCK liftora_port_8765)
endif()
# Signing out and deleting the account from the profile screen, against the local stand-in.
if(TARGET liftora_devserver_process)
  liftora_add_e2e_test(tst_e2e_sign_out liftora_ui liftora_uiplugin liftora_test_support
                       liftora_devserver_process Qt6::Quick)
endif()
