list(APPEND LIFTORA_CORE_SOURCES
  core/models/keyed_list_model.h
)
