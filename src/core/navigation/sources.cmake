# The window's page stack, its dialogs and notices, and the route table (route id to view,
# title and symbols) that features navigate by.
list(APPEND LIFTORA_CORE_SOURCES
  core/navigation/navigator.h core/navigation/navigator.cpp
  core/navigation/routes.h core/navigation/routes.cpp
  core/navigation/dialog_host.h core/navigation/dialog_host.cpp
  core/navigation/notice_host.h core/navigation/notice_host.cpp
  core/navigation/sub_route_page.h core/navigation/sub_route_page.cpp
)
# Screen states are created by QML views.
list(APPEND LIFTORA_UI_SOURCES
  core/navigation/screen_state.h core/navigation/screen_state.cpp
  core/navigation/window_hosts_qml.h core/navigation/window_hosts_qml.cpp
)
