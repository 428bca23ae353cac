# The assistant bridge: server and protocol over loopback, registry and state, capture and banner.
liftora_add_unit_test(tst_mcp_bridge Qt6::WebSockets)
liftora_add_unit_test(tst_mcp_registry)
liftora_add_unit_test(tst_mcp_capture liftora_ui liftora_uiplugin Qt6::Quick Qt6::WebSockets)
liftora_add_unit_test(tst_mcp_window liftora_ui liftora_uiplugin Qt6::Quick Qt6::WebSockets)
