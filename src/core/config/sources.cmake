# What the build knows about itself (version, compiler, the libraries and their licences), made
# from the top-level identity list when the build is configured.
set(LIFTORA_THIRD_PARTY_ENTRIES "")
foreach(record IN LISTS LIFTORA_THIRD_PARTY)
  string(REPLACE "|" ";" fields "${record}")
  list(GET fields 0 tp_name)
  list(GET fields 1 tp_version)
  list(GET fields 2 tp_licence)
  list(GET fields 3 tp_url)
  list(GET fields 4 tp_use)
  string(APPEND LIFTORA_THIRD_PARTY_ENTRIES
    "    {\"${tp_name}\", \"${tp_version}\", \"${tp_licence}\", \"${tp_url}\", \"${tp_use}\"}, \\\n")
endforeach()
configure_file(${CMAKE_CURRENT_LIST_DIR}/build_info_values.h.in
               ${CMAKE_CURRENT_BINARY_DIR}/generated/build_info_values.h @ONLY)
list(APPEND LIFTORA_CORE_SOURCES
  core/config/build_info.h core/config/build_info.cpp
)
