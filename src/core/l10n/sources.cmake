# Fixed failure wordings of the auth and profile states by code, shown in the window's language.
list(APPEND LIFTORA_CORE_SOURCES core/l10n/failure_code.h core/l10n/shown_messages.h core/l10n/shown_messages.cpp)
# Long dates in the window's language (ICU).
list(APPEND LIFTORA_CORE_SOURCES core/l10n/long_date.h core/l10n/long_date.cpp)
# libicu-dev installs them in the system folders (imported targets would be local to src/).
list(APPEND LIFTORA_CORE_LINK_LIBRARIES icui18n icuuc)
