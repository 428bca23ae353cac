#pragma once

#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcStartup)

namespace liftora::startup {

// Starts the trace's clock; main() calls it first.
void begin();
// Logs "<ms since begin()> ms: <what>" under liftora.startup, an info category that is off
// unless enabled (QT_LOGGING_RULES="liftora.startup.info=true"), and then costs one check.
// Thread-safe. `once`: only the first mark of that text is logged (code that runs again later).
void mark(const char *what);
void markOnce(const char *what);

} // namespace liftora::startup
