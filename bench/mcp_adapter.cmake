# liftora-mcp: get_app_state through the adapter (one MCP tools/call over stdio) against the same
# call straight to the bridge, on the real app, in one run. Built where the tests are (it drives
# the app with the end-to-end harness).
if(TARGET liftora_app_driver)
  liftora_add_benchmark(bench_mcp_adapter liftora_app_driver Qt6::WebSockets)
  target_compile_definitions(bench_mcp_adapter PRIVATE "LIFTORA_MCP_PATH=\"$<TARGET_FILE:liftora-mcp>\"")
  add_dependencies(bench_mcp_adapter liftora-mcp)
endif()
