# liftora-mcp driven by the official MCP TypeScript SDK client (mcp_client/e2e.mjs, installed by
# scripts/install-deps --test with npm ci) against the real app signed in to the stand-in.
if(TARGET liftora_devserver_process)
  liftora_add_e2e_test(tst_e2e_mcp_client SQLiteCpp liftora_devserver_process)
  target_compile_definitions(tst_e2e_mcp_client PRIVATE
    "LIFTORA_MCP_PATH=\"$<TARGET_FILE:liftora-mcp>\""
    "LIFTORA_MCP_CLIENT_DIR=\"${CMAKE_CURRENT_SOURCE_DIR}/mcp_client\"")
  add_dependencies(tst_e2e_mcp_client liftora-mcp)
endif()
