#include "startup_trace.h"

#include <QElapsedTimer>
#include <QMutex>
#include <QSet>

Q_LOGGING_CATEGORY(lcStartup, "liftora.startup", QtWarningMsg)

namespace liftora::startup {

namespace {
QElapsedTimer &clock()
{
    static QElapsedTimer timer;
    return timer;
}
} // namespace

void begin()
{
    if (!clock().isValid())
        clock().start();
}

void mark(const char *what)
{
    if (!lcStartup().isInfoEnabled())
        return;
    begin();
    qCInfo(lcStartup, "%.1f ms: %s", double(clock().nsecsElapsed()) / 1e6, what);
}

void markOnce(const char *what)
{
    if (!lcStartup().isInfoEnabled())
        return;
    static QMutex mutex;
    static QSet<QByteArray> seen;
    {
        QMutexLocker lock(&mutex);
        if (seen.contains(QByteArray(what)))
            return;
        seen.insert(QByteArray(what));
    }
    mark(what);
}

} // namespace liftora::startup
