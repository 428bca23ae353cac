# Synchronisation: the store operations it needs, the wire format, the service and the manager.
list(APPEND LIFTORA_CORE_SOURCES
  core/database/sync_rows.h
  core/database/sync_operations.cpp
  core/sync/sync_wire.h core/sync/sync_wire.cpp
  core/sync/sync_service.h core/sync/sync_service.cpp
)
list(APPEND LIFTORA_CORE_LINK_LIBRARIES Qt6::Concurrent)
list(APPEND LIFTORA_CORE_SOURCES
  core/sync/models/sync_status.h
  core/sync/sync_manager.h core/sync/sync_manager.cpp
)
list(APPEND LIFTORA_CORE_SOURCES core/sync/sync_listener.h core/sync/sync_listener.cpp)
