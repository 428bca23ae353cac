liftora_add_unit_test(tst_profile liftora_ui liftora_uiplugin Qt6::Quick)
target_include_directories(tst_profile PRIVATE ${PROJECT_SOURCE_DIR}/src/features/profile/screens)
liftora_add_unit_test(tst_profile_views liftora_ui liftora_uiplugin Qt6::Quick)
liftora_add_unit_test(tst_sign_out)
