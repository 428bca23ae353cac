# Guards against other users and outside input: owner-only files and folders, and the rules for
# paths and addresses that come from the server or the assistant.
list(APPEND LIFTORA_CORE_SOURCES
  core/security/owner_only.h core/security/owner_only.cpp
  core/security/outside_addresses.h core/security/outside_addresses.cpp
)
