# Two installations of one user syncing through the local stand-in.
if(TARGET liftora_devserver_process)
  liftora_add_e2e_test(tst_e2e_sync SQLiteCpp liftora_devserver_process)
endif()
