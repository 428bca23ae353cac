#pragma once

#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcStartup)

namespace liftora::startup {

// Starts the trace's clock; main() calls it first.
void begin();
// Logs "<ms since begin()> ms (cpu: thread <ms>, process <ms>): <what>" under liftora.startup,
// with the CPU time the calling thread and the process have used since they started. The
// category is info and off unless enabled (QT_LOGGING_RULES="liftora.startup.info=true"); off,
// a mark costs one check. Thread-safe. markOnce logs only the first mark of a text (for code
// that runs again later).
void mark(const char *what);
void markOnce(const char *what);

} // namespace liftora::startup
