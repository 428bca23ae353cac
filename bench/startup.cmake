# Cold starts of the real app until its bridge answers, and its resident memory. It drives the
# app with the end-to-end harness, so it is built where the tests are.
if(TARGET liftora_app_driver)
  liftora_add_benchmark(bench_startup liftora_app_driver)
endif()
