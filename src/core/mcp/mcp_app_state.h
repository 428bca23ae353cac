#pragma once

#include "mcp_action.h"

#include <QObject>
#include <QString>

#include <concepts>
#include <optional>

namespace liftora {

// A route as the assistant sees it: its id and its title in the window's language.
struct McpAppState {
    QString route;
    QString routeTitle;

    bool operator==(const McpAppState &) const = default;
};

// What has the focus. Nothing in the app sets it; it stays empty.
struct McpFocusedContext {
    QString type;
    QString id;
    McpJson extra = McpJson::object();

    // {"type", "id", "extra"} in this order.
    McpJson toJson() const;
};

// The change signal of an entry (moc cannot handle templates).
class McpEntryBase : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

Q_SIGNALS:
    void changed();
};

// One of the bridge's state entries: a value and its change signal. Setting an equal value
// emits nothing; values without equality always count as a change.
template <typename T>
class McpEntry : public McpEntryBase {
public:
    explicit McpEntry(T initial = T{}, QObject *parent = nullptr) : McpEntryBase(parent), m_value(std::move(initial)) {}

    const T &value() const { return m_value; }
    void setValue(T value)
    {
        if constexpr (std::equality_comparable<T>) {
            if (value == m_value)
                return;
        }
        m_value = std::move(value);
        Q_EMIT changed();
    }

private:
    T m_value;
};

using McpConnectedEntry = McpEntry<bool>;
using McpExecutingActionEntry = McpEntry<std::optional<McpExecution>>;
using McpRouteEntry = McpEntry<std::optional<McpAppState>>;
using McpFocusedContextEntry = McpEntry<McpFocusedContext>;

// The result of "get_app_state": the sub-route if a pushed screen reports one, else the
// shell's route, else "unknown"; the actions listed for it; the connected flag; and the
// descriptor of the running action while one runs (its parameters are not reported).
McpJson mcpAppStateJson(const McpActionRegistry &registry, bool connected, const std::optional<McpExecution> &executing,
                        const std::optional<McpAppState> &currentRoute, const std::optional<McpAppState> &subRoute);

} // namespace liftora
