# Cold starts of the real app until its bridge answers, and its resident memory, against the
# yardstick (a one-text Qt Quick window until its first frame) started alternately in the same
# run. It drives the app with the end-to-end harness, so it is built where the tests are.
if(TARGET liftora_app_driver)
  # Built like the app: a compiled QML module linked into a plain Qt Quick executable.
  qt_add_executable(startup_yardstick yardstick/startup_yardstick.cpp)
  qt_add_qml_module(startup_yardstick
    URI LiftoraYardstick
    VERSION 1.0
    RESOURCE_PREFIX /qt/qml
    QML_FILES yardstick/Yardstick.qml)
  target_link_libraries(startup_yardstick PRIVATE Qt6::Quick)
  liftora_set_warnings(startup_yardstick)

  liftora_add_benchmark(bench_startup liftora_app_driver)
  add_dependencies(bench_startup startup_yardstick liftora)
  target_compile_definitions(bench_startup PRIVATE
    LIFTORA_YARDSTICK_PATH="$<TARGET_FILE:startup_yardstick>")
endif()
