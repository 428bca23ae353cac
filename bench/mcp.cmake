# The assistant bridge: round-trip latency against a plain echo server, and screen capture.
liftora_add_benchmark(bench_mcp liftora_ui Qt6::Quick Qt6::WebSockets)
