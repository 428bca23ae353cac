# The Debian package of this build tree: its desktop entry and metadata validated, the package
# made with CPack into a temporary folder, its contents and lintian's verdict checked, and the
# packaged binary started from the unpacked package. Skips with a message when a tool is missing.
string(REPLACE ";" " " icon_sizes "${LIFTORA_ICON_SIZES}")
qt_add_executable(tst_package tst_package.cpp)
target_link_libraries(tst_package PRIVATE liftora_e2e_support)
liftora_set_warnings(tst_package)
target_compile_definitions(tst_package PRIVATE
  "LIFTORA_BUILD_DIR=\"${CMAKE_BINARY_DIR}\""
  "LIFTORA_SOURCE_DIR=\"${PROJECT_SOURCE_DIR}\""
  "LIFTORA_EXPECTED_VERSION=\"${PROJECT_VERSION}\""
  "LIFTORA_EXPECTED_PACKAGE=\"${LIFTORA_PACKAGE_NAME}\""
  "LIFTORA_EXPECTED_MAINTAINER=\"${LIFTORA_MAINTAINER}\""
  "LIFTORA_EXPECTED_APP_ID=\"${LIFTORA_APP_ID}\""
  "LIFTORA_EXPECTED_ICON_SIZES=\"${icon_sizes}\""
  "LIFTORA_PACKAGE_HAS_MCP=$<TARGET_EXISTS:liftora-mcp>")
add_test(NAME tst_package COMMAND tst_package)
set_tests_properties(tst_package PROPERTIES TIMEOUT 900 LABELS package
  ENVIRONMENT_MODIFICATION "LIFTORA_BACKEND_URL=unset:;LIFTORA_AUTH_URL=unset:")
