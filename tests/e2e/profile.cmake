# The profile route and its editor against the local stand-in, driven through the bridge.
if(TARGET liftora_devserver_process)
  liftora_add_e2e_test(tst_e2e_profile liftora_devserver_process)
endif()
