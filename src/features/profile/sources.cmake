# The profile: its record as the backend serves it, the entry that loads it, and
# the profile screen and editor with their assistant actions. Texts follow the window's language.
# The headless part is the library liftora_profile, linked only to the layers below.
list(APPEND LIFTORA_FEATURE_LIBRARIES profile)
list(APPEND LIFTORA_FEATURE_SOURCES_profile
  features/profile/models/user_profile.h features/profile/models/user_profile.cpp
  features/profile/providers/user_profile_provider.h features/profile/providers/user_profile_provider.cpp
)
list(APPEND LIFTORA_UI_SOURCES
  features/profile/screens/profile_screen_state.h features/profile/screens/profile_screen_state.cpp
  features/profile/screens/edit_profile_screen_state.h features/profile/screens/edit_profile_screen_state.cpp
  features/profile/screens/birth_date_calendar.h features/profile/screens/birth_date_calendar.cpp
)
list(APPEND LIFTORA_UI_QML
  features/profile/screens/ProfileScreen.qml
  features/profile/screens/ProfileInfoRow.qml
  features/profile/screens/ProfileTextField.qml
  features/profile/screens/EditProfileScreen.qml
  features/profile/screens/BirthDatePickerDialog.qml
)
