# One running app per user: the per-user local socket, its lock, and the request that asks the
# running app to show its window (also used by liftora-mcp --launch).
list(APPEND LIFTORA_CORE_SOURCES
  core/instance/single_instance.h core/instance/single_instance.cpp
)
list(APPEND LIFTORA_CORE_LINK_LIBRARIES Qt6::Network)
