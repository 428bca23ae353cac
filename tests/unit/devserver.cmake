# liftora-devserver, the local stand-in for the backend and the identity server: its contracts
# over real HTTP, each suite against its own server on ports the system picks.
if(TARGET liftora_devserver_process)
  liftora_add_unit_test(tst_devserver_identity liftora_devserver_process)
  liftora_add_unit_test(tst_devserver_backend liftora_devserver_process)
  liftora_add_unit_test(tst_devserver_accounts liftora_devserver_process)
endif()
