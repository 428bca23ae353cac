#pragma once

#include "mcp_action.h"

#include <QList>
#include <QPointer>

namespace liftora {

// A screen state's assistant actions, registered while the screen is shown. The state owns it:
// `setActions` registers (again, with the newest handlers, after removing the previous ids),
// `clear` and the destructor remove the ids. Removal is by id, so it removes whatever is
// registered under that id at that moment.
class McpActions {
public:
    explicit McpActions(McpActionRegistry *registry);
    ~McpActions();

    McpActions(const McpActions &) = delete;
    McpActions &operator=(const McpActions &) = delete;

    void setActions(QList<McpAction> actions);
    void clear();

    const QList<McpAction> &actions() const { return m_actions; }

private:
    QPointer<McpActionRegistry> m_registry;
    QList<McpAction> m_actions;
};

} // namespace liftora
