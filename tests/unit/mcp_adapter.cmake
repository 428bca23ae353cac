# liftora-mcp, the MCP server over the bridge: its protocol against a scripted bridge in the test,
# and the real program over stdio.
liftora_add_unit_test(tst_mcp_adapter liftora_mcp_adapter Qt6::WebSockets Qt6::Gui)
target_compile_definitions(tst_mcp_adapter PRIVATE "LIFTORA_MCP_PATH=\"$<TARGET_FILE:liftora-mcp>\"")
add_dependencies(tst_mcp_adapter liftora-mcp)
