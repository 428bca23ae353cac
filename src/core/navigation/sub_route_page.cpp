#include "sub_route_page.h"

#include "core/mcp/mcp_app_state.h"
#include "core/providers/app_scope.h"

namespace liftora {

SubRoutePage::~SubRoutePage()
{
    if (!m_scope)
        return;
    // Only our own report is withdrawn: a page shown after this one may have replaced it.
    auto *subRoute = m_scope->mcpSubRouteProvider();
    if (subRoute->value() && subRoute->value()->route == m_route)
        subRoute->setValue(std::nullopt);
}

void SubRoutePage::showSubRoute(AppScope *scope, const QString &title)
{
    if (!scope)
        return;
    m_scope = scope;
    scope->mcpSubRouteProvider()->setValue(McpAppState{m_route, title});
}

} // namespace liftora
