# Limits against hostile local programs and other users: the listeners under floods and unread
# answers, owner-only files, and the paths and addresses taken from outside.
liftora_add_unit_test(tst_resource_limits Qt6::WebSockets)
liftora_add_unit_test(tst_owner_only_files)
liftora_add_unit_test(tst_outside_addresses)
