# Guards against other users and outside input: owner-only files and folders, the rules for
# paths and addresses that come from the server or the assistant, and reading only plain files.
list(APPEND LIFTORA_CORE_SOURCES
  core/security/owner_only.h core/security/owner_only.cpp
  core/security/outside_addresses.h core/security/outside_addresses.cpp
  core/security/regular_files.h core/security/regular_files.cpp
)
