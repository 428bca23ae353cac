# The tags screen: its state with the add-or-edit dialog and the `tags.*` actions, and its view.
list(APPEND LIFTORA_UI_SOURCES
  features/tags/screens/tags_screen_state.h features/tags/screens/tags_screen_state.cpp
)
list(APPEND LIFTORA_UI_QML
  features/tags/screens/TagsScreen.qml
)
