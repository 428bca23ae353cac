# Fixed German failure texts of the auth and profile states, shown in the window's language.
list(APPEND LIFTORA_CORE_SOURCES core/l10n/shown_messages.h core/l10n/shown_messages.cpp)
