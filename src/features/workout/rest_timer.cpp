/*
 * Counts a rest down against a fixed deadline. start() and adjust() set the deadline, and the
 * ticker calls tick(), which compares it with the clock, reports a changed second and ends the
 * countdown. The end goes through stop() whether it is reached or skipped, but only tick() emits
 * elapsed(), which the scope's shared timer answers with a notice and the sound.
 */
#include "rest_timer.h"

#include "core/navigation/notice_host.h"
#include "core/providers/app_scope.h"
#include "features/workout/rest_sound.h"

#include <QCoreApplication>

#include <QElapsedTimer>

#include <algorithm>

namespace liftora {

RestTimer::RestTimer(QObject *parent, Clock clock, int tickMs) : QObject(parent), m_clock(std::move(clock))
{
    if (!m_clock) {
        // Shared, because std::function needs a copyable callable and its copies must read the
        // same start time.
        auto elapsed = std::make_shared<QElapsedTimer>();
        elapsed->start();
        m_clock = [elapsed] { return elapsed->elapsed(); };
    }
    m_ticker.setInterval(tickMs);
    connect(&m_ticker, &QTimer::timeout, this, &RestTimer::tick);
}

int RestTimer::remaining() const
{
    if (!m_running)
        return 0;
    const qint64 left = m_deadline - m_clock();
    // Rounded up: 89001 ms left shows 90, 89000 shows 89, and 0 appears only at the deadline.
    return left <= 0 ? 0 : int((left + 999) / 1000);
}

void RestTimer::start(int seconds)
{
    seconds = std::max(1, seconds);
    m_total = seconds;
    m_deadline = m_clock() + qint64(seconds) * 1000;
    m_running = true;
    m_lastShown = seconds;
    m_ticker.start();
    Q_EMIT changed();
}

void RestTimer::adjust(int deltaSeconds)
{
    if (!m_running)
        return;
    m_deadline += qint64(deltaSeconds) * 1000;
    m_total = std::max(1, m_total + deltaSeconds);
    // May end the countdown: with 10 s left, a change of -15 puts the deadline in the past.
    tick();
    if (m_running)
        Q_EMIT changed();
}

void RestTimer::skip()
{
    if (m_running)
        stop();
}

void RestTimer::tick()
{
    if (!m_running)
        return;
    const int left = remaining();
    if (left <= 0) {
        stop();
        Q_EMIT elapsed();
        return;
    }
    if (left != m_lastShown) {
        m_lastShown = left;
        Q_EMIT changed();
    }
}

void RestTimer::stop()
{
    m_ticker.stop();
    m_running = false;
    m_lastShown = -1;
    Q_EMIT changed();
}

RestTimer *restTimerProvider(AppScope *scope)
{
    return scope->featureObject<RestTimer>("workout.restTimer", [scope] {
        auto timer = std::make_unique<RestTimer>();
        QObject::connect(timer.get(), &RestTimer::elapsed, scope, [scope] {
            scope->noticeHost()->success(
                QCoreApplication::translate("RestTimer", QT_TRANSLATE_NOOP("RestTimer", "Rest is over")));
            workout::playRestSound();
        });
        return timer;
    });
}

} // namespace liftora
