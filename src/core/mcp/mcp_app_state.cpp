/*
 * Builds the JSON the bridge sends for the app's state and for the focused context. The state
 * answer first settles which route to report and then lists the actions for exactly that route, so
 * both agree.
 */
#include "mcp_app_state.h"

namespace liftora {

McpJson McpFocusedContext::toJson() const
{
    McpJson json = McpJson::object();
    json["type"] = toMcpJson(type);
    json["id"] = toMcpJson(id);
    // Anything but an object, null included, is reported as {}, so readers can rely on the type.
    json["extra"] = extra.is_object() ? extra : McpJson::object();
    return json;
}

McpJson mcpAppStateJson(const McpActionRegistry &registry, bool connected, const std::optional<McpExecution> &executing,
                        const std::optional<McpAppState> &currentRoute, const std::optional<McpAppState> &subRoute)
{
    const McpAppState reported = subRoute       ? *subRoute
                                 : currentRoute ? *currentRoute
                                                : McpAppState{QStringLiteral("unknown"), QStringLiteral("Unknown")};

    McpJson actions = McpJson::array();
    // With the route "unknown" the "app." actions are still listed.
    for (const McpActionDescriptor &descriptor : registry.descriptorsForRoute(reported.route))
        actions.push_back(descriptor.toJson());

    McpJson json = McpJson::object();
    json["route"] = toMcpJson(reported.route);
    json["route_title"] = toMcpJson(reported.routeTitle);
    json["available_actions"] = std::move(actions);
    json["mcp_connected"] = connected;
    // The key is absent while nothing runs, rather than null.
    if (executing)
        json["executing_action"] = executing->action.descriptor().toJson();
    return json;
}

} // namespace liftora
