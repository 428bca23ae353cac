list(APPEND LIFTORA_UI_SOURCES
  app/shell/app_shell_state.h app/shell/app_shell_state.cpp
)
list(APPEND LIFTORA_UI_QML
  app/shell/AppShell.qml
  app/shell/RoutePlaceholder.qml
  app/WindowOverlays.qml
  core/widgets/AppScaffold.qml
  core/widgets/NavEntry.qml
  core/widgets/LogoTile.qml
)
