/*
 * Keeps the pages pushed above the home page in a list and announces changes by signal. The home
 * page has no entry, so an empty list means depth 1. Pushing and popping change the list first and
 * emit afterwards, so slots already see the new depth.
 */
#include "navigator.h"

#include "routes.h"

namespace liftora {

void Navigator::push(const QString &name, const QUrl &view, const QVariantMap &properties)
{
    m_pages.append(Page{name, view, properties, {}});
    Q_EMIT pushed(name, view, properties);
    Q_EMIT depthChanged();
}

void Navigator::pushRoute(const QString &routeId, const QVariantMap &properties)
{
    const QUrl view = routes::view(routeId);
    if (view.isEmpty()) {
        qWarning("Navigator: no route \"%s\"", qPrintable(routeId));
        return;
    }
    push(routeId, view, properties);
}

void Navigator::attachState(int depth, QObject *state)
{
    // With two pages pushed, depth 3 gives index 1; depth 1 gives -1 and is ignored, as is a depth
    // already popped.
    const int index = depth - 2; // depth 1 is the home page
    if (index >= 0 && index < m_pages.size())
        m_pages[index].state = state;
}

void Navigator::requestPop()
{
    if (m_pages.isEmpty())
        return;
    if (auto *closable = dynamic_cast<ClosablePage *>(m_pages.last().state.data()))
        if (!closable->requestClose())
            return;
    pop();
}

void Navigator::pop()
{
    if (m_pages.isEmpty())
        return;
    m_pages.removeLast();
    Q_EMIT popped(1);
    Q_EMIT depthChanged();
    // Checked again because a slot run by the signals may have changed the list.
    if (!m_pages.isEmpty())
        if (auto *revisited = dynamic_cast<RevisitedPage *>(m_pages.last().state.data()))
            revisited->shownAgain();
}

void Navigator::popIfTop(const QObject *state)
{
    if (!m_pages.isEmpty() && m_pages.last().state == state)
        pop();
}

void Navigator::popToFirst()
{
    const int count = int(m_pages.size());
    if (count == 0)
        return;
    m_pages.clear();
    Q_EMIT popped(count);
    Q_EMIT depthChanged();
}

} // namespace liftora
