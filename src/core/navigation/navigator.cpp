/*
 * Keeps the list of pages above the home page and announces each change through signals, so that
 * the view's stack can follow. The list is changed before the signals go out, so a receiver that
 * asks for the depth gets the new one.
 */
#include "navigator.h"

#include <QMetaObject>

namespace liftora {

void Navigator::push(const QString &name, const QUrl &view, const QVariantMap &properties)
{
    m_pages.append(Page{name, view, properties, {}});
    Q_EMIT pushed(name, view, properties);
    Q_EMIT depthChanged();
}

void Navigator::attachState(int depth, QObject *state)
{
    // Depth 2 is index 0, the first pushed page. Depth 1 gives -1 and is ignored.
    const int index = depth - 2; // depth 1 is the home page
    if (index >= 0 && index < m_pages.size())
        m_pages[index].state = state;
}

void Navigator::requestPop()
{
    if (m_pages.isEmpty())
        return;
    // A page without a state, or whose state is no ClosablePage, closes without being asked.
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
    // The page shown again learns it (a screen state's shownAgain(); this library knows no QML).
    if (QObject *below = m_pages.isEmpty() ? nullptr : m_pages.last().state.data())
        if (below->metaObject()->indexOfMethod("shownAgain()") >= 0)
            QMetaObject::invokeMethod(below, "shownAgain", Qt::DirectConnection);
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
