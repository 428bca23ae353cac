/*
 * Starts a screen's state once, from attach() or from componentComplete() when no scope was
 * attached before; a null scope leaves it unstarted.
 */
#include "screen_state.h"

#include "core/providers/app_scope.h"

#include <QQmlEngine>

namespace liftora {

ScreenState::ScreenState(QObject *parent) : QObject(parent) {}

void ScreenState::attach(AppScope *scope)
{
    if (m_started || !scope)
        return;
    m_scope = scope;
    m_started = true;
    start();
}

void ScreenState::componentComplete()
{
    if (!m_started)
        attach(AppScope::fromEngine(qmlEngine(this)));
}

} // namespace liftora
