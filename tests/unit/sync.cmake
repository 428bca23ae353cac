liftora_add_unit_test(tst_sync_store)
liftora_add_unit_test(tst_sync_manager)
if(TARGET liftora_devserver_process)
  liftora_add_unit_test(tst_sync_service liftora_devserver_process)
endif()
# The settings screen's sync card.
liftora_add_unit_test(tst_sync_card liftora_ui liftora_uiplugin Qt6::Quick)
