/*
 * Ties a list of actions to one owner's lifetime by registering them and removing their ids again.
 */
#include "mcp_actions.h"

namespace liftora {

McpActions::McpActions(McpActionRegistry *registry) : m_registry(registry) {}

McpActions::~McpActions()
{
    clear();
}

void McpActions::setActions(QList<McpAction> actions)
{
    clear();
    m_actions = std::move(actions);
    // The registry may already be destroyed; the list is kept even then.
    if (!m_registry)
        return;
    for (const McpAction &action : std::as_const(m_actions))
        m_registry->registerAction(action);
}

void McpActions::clear()
{
    if (m_registry) {
        for (const McpAction &action : std::as_const(m_actions))
            m_registry->remove(action.id);
    }
    m_actions.clear();
}

} // namespace liftora
