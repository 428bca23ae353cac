# Fixed failure wordings of the auth and profile states by code, shown in the window's language.
list(APPEND LIFTORA_CORE_SOURCES core/l10n/failure_code.h core/l10n/shown_messages.h core/l10n/shown_messages.cpp)
