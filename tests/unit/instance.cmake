# One instance per user: the lock, the socket's request and answer, in one process.
liftora_add_unit_test(tst_single_instance)
