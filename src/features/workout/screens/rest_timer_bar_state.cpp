/*
 * Holds no time of its own: start() fetches the rest timer from the scope, and until then the
 * getters show nothing running, zero time and zero progress.
 */
#include "rest_timer_bar_state.h"

#include "core/providers/app_scope.h"
#include "core/widgets/value_input_logic.h"
#include "features/workout/rest_timer.h"

namespace liftora {

RestTimerBarState::RestTimerBarState(QObject *parent) : ScreenState(parent) {}

void RestTimerBarState::start()
{
    m_timer = restTimerProvider(scope());
    connect(m_timer, &RestTimer::changed, this, &RestTimerBarState::changed);
    // Values read before the timer was known are stale, so they are announced once by hand.
    Q_EMIT changed();
}

bool RestTimerBarState::running() const
{
    return m_timer && m_timer->running();
}

QString RestTimerBarState::remainingText() const
{
    return formatTime(m_timer ? qint64(m_timer->remaining()) : 0);
}

double RestTimerBarState::progress() const
{
    if (!running() || m_timer->total() <= 0)
        return 0;
    // With a total of 90 and 30 remaining this gives 1 - 30/90, about 0.67.
    return 1.0 - double(m_timer->remaining()) / double(m_timer->total());
}

void RestTimerBarState::shorten()
{
    if (m_timer)
        m_timer->adjust(-RestTimer::kStepSeconds);
}

void RestTimerBarState::lengthen()
{
    if (m_timer)
        m_timer->adjust(RestTimer::kStepSeconds);
}

void RestTimerBarState::skip()
{
    if (m_timer)
        m_timer->skip();
}

} // namespace liftora
