list(APPEND LIFTORA_CORE_SOURCES
  core/navigation/navigator.h core/navigation/navigator.cpp
  core/navigation/dialog_host.h core/navigation/dialog_host.cpp
  core/navigation/notice_host.h core/navigation/notice_host.cpp
)
