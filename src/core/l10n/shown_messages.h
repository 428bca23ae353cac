#pragma once

#include <QString>

namespace liftora {

// The authentication and profile flows put the fixed wording of a failure code (failure_code.h)
// into their states (tests, logs and the assistant read it as it is). Where a person reads such a
// text it is shown in the window's language: a known wording, or one before ": " and a detail, is translated;
// anything else (a server's own message) is shown unchanged.
// The kind of an error's text form ("Exception: ") is left out, and a failure of the app's own
// HTTP client reads as what happened and what to do (the address and the system's text stay in
// the log).
QString shownMessage(const QString &message);

// A failure's text form as shownMessage gives it when the text is known; any other failure (a
// developer's text) is shown as `fallback`, a source text of the "ShownMessages" context.
QString shownFailure(const QString &textForm, const char *fallback);

} // namespace liftora
