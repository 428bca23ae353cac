# Services the screens use beside the store: exercise photos.
list(APPEND LIFTORA_CORE_SOURCES
  core/services/photo_service.h core/services/photo_service.cpp
)
list(APPEND LIFTORA_CORE_LINK_LIBRARIES Qt6::Concurrent)
