# Who is signed in: the state, the tokens and their protected storage, the identity-server flows.
list(APPEND LIFTORA_CORE_SOURCES
  core/auth/auth_state.h core/auth/auth_state.cpp
  core/auth/jwt_utils.h core/auth/jwt_utils.cpp
  core/auth/token_storage.h core/auth/token_storage.cpp
  core/auth/pkce.h core/auth/pkce.cpp
  core/auth/browser_launcher.h core/auth/browser_launcher.cpp
  core/auth/loopback_callback_listener.h core/auth/loopback_callback_listener.cpp
  core/auth/auth_service.h core/auth/auth_service.cpp
  core/auth/logout_flow.h core/auth/logout_flow.cpp
  core/auth/delete_account_flow.h core/auth/delete_account_flow.cpp
  core/auth/account_switch_dialog.h core/auth/account_switch_dialog.cpp
  core/net/http_client.h core/net/http_client.cpp
  core/sync/sync_config.h
  core/sync/api_client.h core/sync/api_client.cpp
)
list(APPEND LIFTORA_CORE_LINK_LIBRARIES Qt6Keychain::Qt6Keychain QCoro6::Network Qt6::Network)
