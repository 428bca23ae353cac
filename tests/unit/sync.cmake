liftora_add_unit_test(tst_sync_store)
if(TARGET liftora_devserver_process)
  liftora_add_unit_test(tst_sync_service liftora_devserver_process)
endif()
