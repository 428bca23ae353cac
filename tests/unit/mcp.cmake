# The assistant bridge: server and protocol over loopback, registry and state, capture and banner.
liftora_add_unit_test(tst_mcp_bridge Qt6::WebSockets)
