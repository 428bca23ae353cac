/*
 * Shows queued notices in order of arrival: show() starts one only while none is visible, and
 * dismiss(), reached from the timer or from a swipe, moves on to the next or hides the last.
 */
#include "notice_host.h"

namespace liftora {

NoticeHost::NoticeHost(int durationMs, QObject *parent) : QObject(parent)
{
    m_timer.setSingleShot(true);
    m_timer.setInterval(durationMs);
    connect(&m_timer, &QTimer::timeout, this, &NoticeHost::dismiss);
}

void NoticeHost::show(const QString &kind, const QString &message)
{
    m_queue.enqueue({kind, message});
    if (!m_visible)
        showNext();
}

void NoticeHost::dismiss()
{
    m_timer.stop();
    m_visible = false;
    if (!m_queue.isEmpty())
        showNext();
    else
        Q_EMIT changed();
}

void NoticeHost::showNext()
{
    m_current = m_queue.dequeue();
    m_visible = true;
    m_timer.start();
    Q_EMIT changed();
}

} // namespace liftora
