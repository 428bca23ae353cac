# The assistant bridge: server, wire protocol, session file, action registry and state entries
# (core); screen capture and the banner (views).
list(APPEND LIFTORA_CORE_SOURCES
  core/mcp/mcp_log.h core/mcp/mcp_log.cpp
  core/mcp/mcp_action.h core/mcp/mcp_action.cpp
  core/mcp/mcp_actions.h core/mcp/mcp_actions.cpp
  core/mcp/mcp_param_checks.h core/mcp/mcp_param_checks.cpp
  core/mcp/mcp_app_state.h core/mcp/mcp_app_state.cpp
  core/mcp/mcp_session.h core/mcp/mcp_session.cpp
  core/mcp/mcp_capture_service.h core/mcp/mcp_capture_service.cpp
  core/mcp/mcp_request_head.h core/mcp/mcp_request_head.cpp
  core/mcp/mcp_bridge_service.h core/mcp/mcp_bridge_service.cpp
)
list(APPEND LIFTORA_CORE_LINK_LIBRARIES Qt6::Network Qt6::WebSockets)
list(APPEND LIFTORA_UI_SOURCES
  core/mcp/mcp_quick_capture_boundary.h core/mcp/mcp_quick_capture_boundary.cpp
  core/mcp/ai_control_banner_state.h core/mcp/ai_control_banner_state.cpp
)
list(APPEND LIFTORA_UI_QML core/mcp/AiControlBanner.qml)
