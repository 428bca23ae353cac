/*
 * Keeps the list of actions an assistant can run and turns their descriptions into JSON. Screens
 * add and remove actions by id, and each change emits changed; the bridge looks an action up with
 * find to run it, and lists those for a route as descriptors, which carry no label or handler.
 */
#include "mcp_action.h"

#include <algorithm>

namespace liftora {

McpJson toMcpJson(const QString &text)
{
    return text.toStdString();
}

McpJson McpActionDescriptor::toJson() const
{
    McpJson json = McpJson::object();
    json["id"] = toMcpJson(id);
    json["description"] = toMcpJson(description);
    json["params_schema"] = paramsSchema;
    return json;
}

McpActionDescriptor McpAction::descriptor() const
{
    return {id, description, paramsSchema};
}

// The "enum" and "description" keys are left out when empty, while "type" and "required" are
// present in every schema.
McpJson McpAction::param(const QString &type, bool required, const QString &description, const QStringList &enumValues)
{
    McpJson schema = McpJson::object();
    schema["type"] = toMcpJson(type);
    schema["required"] = required;
    if (!enumValues.isEmpty()) {
        McpJson values = McpJson::array();
        for (const QString &value : enumValues)
            values.push_back(toMcpJson(value));
        schema["enum"] = std::move(values);
    }
    if (!description.isEmpty())
        schema["description"] = toMcpJson(description);
    return schema;
}

void McpActionRegistry::registerAction(McpAction action)
{
    // An existing id is overwritten in place, so registering a screen's newer handler does not
    // move its action in the list.
    auto it = std::find_if(m_actions.begin(), m_actions.end(), [&](const McpAction &a) { return a.id == action.id; });
    if (it != m_actions.end())
        *it = std::move(action);
    else
        m_actions.push_back(std::move(action));
    Q_EMIT changed();
}

void McpActionRegistry::remove(const QString &id)
{
    auto it = std::find_if(m_actions.begin(), m_actions.end(), [&](const McpAction &a) { return a.id == id; });
    if (it == m_actions.end())
        return;
    m_actions.erase(it);
    Q_EMIT changed();
}

// Returns a copy, so a caller can go on using the action and its handler after the id is removed
// or replaced.
std::optional<McpAction> McpActionRegistry::find(const QString &id) const
{
    for (const McpAction &action : m_actions) {
        if (action.id == id)
            return action;
    }
    return std::nullopt;
}

QList<McpActionDescriptor> McpActionRegistry::descriptorsForRoute(const QString &route) const
{
    const QString appPrefix = QStringLiteral("app.");
    // The dot makes the route match as a whole: "plan" gives "plan.", which takes "plan.open" but
    // not "plans.open".
    const QString routePrefix = route + QLatin1Char('.');
    QList<McpActionDescriptor> result;
    for (const McpAction &action : m_actions) {
        if (action.id.startsWith(appPrefix))
            result.append(action.descriptor());
    }
    for (const McpAction &action : m_actions) {
        // Without the second test, route "app" would list its actions twice.
        if (action.id.startsWith(routePrefix) && !action.id.startsWith(appPrefix))
            result.append(action.descriptor());
    }
    return result;
}

} // namespace liftora
