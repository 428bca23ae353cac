# The backup of the whole store and its restore.
liftora_add_unit_test(tst_backup)
