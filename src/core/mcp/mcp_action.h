#pragma once

#include "core/l10n/app_localizations.h"

#include <QCoroTask>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <nlohmann/json.hpp>

#include <functional>
#include <optional>
#include <vector>

namespace liftora {

// JSON with its keys kept in insertion order: the bridge's answers and the action results have
// a fixed key order.
using McpJson = nlohmann::ordered_json;

McpJson toMcpJson(const QString &text);

// What the bridge reports about an action: no label, no handler.
struct McpActionDescriptor {
    QString id;
    QString description;
    McpJson paramsSchema = McpJson::object();

    // {"id", "description", "params_schema"} in this order.
    McpJson toJson() const;
};

// One thing an assistant may do on a screen, with exactly the effect of the matching gesture.
struct McpAction {
    // The banner's text while the action runs, in the window's language.
    using Label = std::function<QString(const AppLocalizations &, const McpJson &params)>;
    // Does the work; a null result means "no result". Failures are thrown (liftora::Exception).
    using Handler = std::function<QCoro::Task<McpJson>(McpJson params)>;

    QString id;
    QString description;
    // Parameter name -> schema object ({"type", "required", "enum"?, "description"?}).
    McpJson paramsSchema = McpJson::object();
    Label label;
    Handler handler;

    McpActionDescriptor descriptor() const;

    // A schema object for `paramsSchema`: type is "string", "int", "double" or "bool".
    static McpJson param(const QString &type, bool required, const QString &description = {},
                         const QStringList &enumValues = {});
};

// The action being run by the bridge and the parameters it runs with.
struct McpExecution {
    McpAction action;
    McpJson params = McpJson::object();
};

// Every action registered at the moment, by id, in the order the ids were first inserted.
class McpActionRegistry : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // Stores the action under its id; replacing an id keeps its place.
    void registerAction(McpAction action);
    // Removes whatever is registered under `id` now.
    void remove(const QString &id);

    std::optional<McpAction> find(const QString &id) const;
    const std::vector<McpAction> &actions() const { return m_actions; }

    // The "app." actions first, then those of `route`, each group in registry order.
    QList<McpActionDescriptor> descriptorsForRoute(const QString &route) const;

Q_SIGNALS:
    void changed();

private:
    std::vector<McpAction> m_actions;
};

} // namespace liftora
