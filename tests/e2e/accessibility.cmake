# The accessibility tree through the real AT-SPI bus: the app on a virtual X display and a private
# session bus whose only service is the AT-SPI registry, walked by pyatspi (scripts/install-deps
# --test installs at-spi2-core and python3-pyatspi).
find_file(LIFTORA_A11Y_BUS_SERVICE org.a11y.Bus.service PATHS /usr/share/dbus-1/services NO_DEFAULT_PATH)
# pyatspi is Debian's package, so Debian's interpreter, whatever python3 comes first on PATH.
find_program(LIFTORA_SYSTEM_PYTHON python3 PATHS /usr/bin NO_DEFAULT_PATH)
set(LIFTORA_A11Y_SERVICE_DIR ${CMAKE_CURRENT_BINARY_DIR}/accessibility-services)
if(LIFTORA_A11Y_BUS_SERVICE)
  file(COPY ${LIFTORA_A11Y_BUS_SERVICE} DESTINATION ${LIFTORA_A11Y_SERVICE_DIR})
endif()
configure_file(accessibility-bus.conf.in ${CMAKE_CURRENT_BINARY_DIR}/accessibility-bus.conf @ONLY)

qt_add_executable(tst_e2e_accessibility tst_e2e_accessibility.cpp)
target_link_libraries(tst_e2e_accessibility PRIVATE liftora_e2e_support)
target_compile_definitions(tst_e2e_accessibility PRIVATE
  "LIFTORA_TREE_WALKER=\"${CMAKE_CURRENT_SOURCE_DIR}/accessibility_tree.py\""
  "LIFTORA_SYSTEM_PYTHON=\"${LIFTORA_SYSTEM_PYTHON}\"")
liftora_set_warnings(tst_e2e_accessibility)
add_test(NAME tst_e2e_accessibility
         COMMAND xvfb-run -a -s "-screen 0 1280x800x24"
                 dbus-run-session --config-file=${CMAKE_CURRENT_BINARY_DIR}/accessibility-bus.conf --
                 $<TARGET_FILE:tst_e2e_accessibility>)
set_tests_properties(tst_e2e_accessibility PROPERTIES TIMEOUT 600 LABELS "e2e;accessibility")
set_tests_properties(tst_e2e_accessibility PROPERTIES ENVIRONMENT_MODIFICATION
  "LIFTORA_BACKEND_URL=unset:;LIFTORA_AUTH_URL=unset:")
