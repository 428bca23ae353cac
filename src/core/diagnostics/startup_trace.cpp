/*
 * Logs how far startup has come, in wall-clock and CPU time. All marks measure from one shared
 * clock, which begin() starts; markOnce() filters repeated texts and then hands over to mark().
 */
#include "startup_trace.h"

#include <QElapsedTimer>
#include <QMutex>
#include <QSet>

Q_LOGGING_CATEGORY(lcStartup, "liftora.startup", QtWarningMsg)

#if defined(Q_OS_UNIX)
#include <time.h>
#endif

namespace liftora::startup {

namespace {
QElapsedTimer &clock()
{
    static QElapsedTimer timer;
    return timer;
}

// CPU time in ms, which a loaded machine stretches far less than the wall clock; -1 where unknown.
double cpuMs([[maybe_unused]] int which)
{
#if defined(Q_OS_UNIX)
    timespec t{};
    // 2 s and 500000000 ns give 2000 + 500 = 2500 ms.
    if (clock_gettime(which, &t) == 0)
        return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
#endif
    return -1;
}
} // namespace

void begin()
{
    // A second call must not restart the clock, or later marks would lose their common origin.
    if (!clock().isValid())
        clock().start();
}

void mark(const char *what)
{
    if (!lcStartup().isInfoEnabled())
        return;
    // Covers a mark made before anyone called begin(); the clock then starts here.
    begin();
#if defined(Q_OS_UNIX)
    const double thread = cpuMs(CLOCK_THREAD_CPUTIME_ID);
    const double process = cpuMs(CLOCK_PROCESS_CPUTIME_ID);
#else
    const double thread = -1;
    const double process = -1;
#endif
    qCInfo(lcStartup, "%.1f ms (cpu: thread %.1f, process %.1f): %s", double(clock().nsecsElapsed()) / 1e6, thread,
           process, what);
}

void markOnce(const char *what)
{
    // Checked before the set is touched, so a text passed while logging is off does not count as
    // seen.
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
