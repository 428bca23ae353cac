# The About page pushed from the settings route: version, build environment, links and the
# licences of the libraries (from the build's third-party list).
list(APPEND LIFTORA_UI_SOURCES
  features/about/screens/about_screen_state.h features/about/screens/about_screen_state.cpp
)
list(APPEND LIFTORA_UI_QML
  features/about/screens/AboutScreen.qml
)
