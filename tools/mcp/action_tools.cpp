#include "action_tools.h"

#include <QStringList>

namespace liftora::adapter {

QString actionToolName(const QString &actionId)
{
    QString name;
    name.reserve(actionId.size() + 2);
    for (const QChar c : actionId) {
        if (c == QLatin1Char('.'))
            name += QStringLiteral("__");
        else if ((c >= QLatin1Char('a') && c <= QLatin1Char('z')) || (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
                 || (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('_') || c == QLatin1Char('-'))
            name += c;
        else
            name += QLatin1Char('_');
    }
    return name;
}

Json inputSchemaFor(const Json &paramsSchema)
{
    Json properties = Json::object();
    Json required = Json::array();
    if (paramsSchema.is_object()) {
        for (const auto &[name, param] : paramsSchema.items()) {
            Json property = Json::object();
            if (param.is_object()) {
                const std::string type = param.value("type", std::string());
                if (type == "int")
                    property["type"] = "integer";
                else if (type == "double")
                    property["type"] = "number";
                else if (type == "string")
                    property["type"] = "string";
                if (const auto e = param.find("enum"); e != param.end() && e->is_array())
                    property["enum"] = *e;
                if (const auto d = param.find("description"); d != param.end() && d->is_string())
                    property["description"] = *d;
                if (param.value("required", false) == true)
                    required.push_back(name);
            }
            properties[name] = std::move(property);
        }
    }
    Json schema = Json::object();
    schema["type"] = "object";
    schema["properties"] = std::move(properties);
    if (!required.empty())
        schema["required"] = std::move(required);
    return schema;
}

Json actionAnnotations(const QString &actionId)
{
    const QString verb = actionId.section(QLatin1Char('.'), -1);
    const bool readOnly = verb == QLatin1String("list");
    const bool destructive = verb.startsWith(QLatin1String("delete")) || verb.startsWith(QLatin1String("discard"))
                             || verb.startsWith(QLatin1String("remove"));
    Json annotations = Json::object();
    annotations["readOnlyHint"] = readOnly;
    annotations["destructiveHint"] = destructive;
    annotations["idempotentHint"] = readOnly;
    annotations["openWorldHint"] = false;
    return annotations;
}

Json actionTool(const Json &descriptor)
{
    const QString id = toQString(descriptor.value("id", Json()));
    Json tool = Json::object();
    tool["name"] = toJson(actionToolName(id));
    tool["title"] = toJson(id);
    const QString description = toQString(descriptor.value("description", Json()));
    tool["description"] = toJson(QStringLiteral("Liftora action %1: %2").arg(id, description));
    tool["inputSchema"] = inputSchemaFor(descriptor.value("params_schema", Json::object()));
    tool["annotations"] = actionAnnotations(id);
    return tool;
}

Json listedActions(const Json &appState)
{
    if (!appState.is_object())
        return Json::array();
    const auto it = appState.find("available_actions");
    if (it == appState.end() || !it->is_array())
        return Json::array();
    Json actions = Json::array();
    for (const Json &action : *it)
        if (action.is_object() && action.contains("id") && action["id"].is_string())
            actions.push_back(action);
    return actions;
}

namespace {
QString paramText(const std::string &name, const Json &param)
{
    QString text = QString::fromStdString(name);
    if (!param.is_object())
        return text;
    text += QStringLiteral(": ") + QString::fromStdString(param.value("type", std::string("any")));
    if (param.value("required", false) != true)
        text += QStringLiteral(", optional");
    if (const auto e = param.find("enum"); e != param.end() && e->is_array()) {
        QStringList values;
        for (const Json &v : *e)
            values << (v.is_string() ? toQString(v) : QString::fromStdString(v.dump()));
        text += QStringLiteral(", one of ") + values.join(QStringLiteral("|"));
    }
    if (const auto d = param.find("description"); d != param.end() && d->is_string())
        text += QStringLiteral(" (") + toQString(*d) + QStringLiteral(")");
    return text;
}
} // namespace

QString appStateSummary(const Json &appState)
{
    if (!appState.is_object())
        return QStringLiteral("The app reported no state.");
    QStringList lines;
    lines << QStringLiteral("Route: %1 (%2)")
                 .arg(toQString(appState.value("route", Json())), toQString(appState.value("route_title", Json())));
    if (const auto running = appState.find("executing_action"); running != appState.end() && running->is_object())
        lines << QStringLiteral("Running now: %1").arg(toQString(running->value("id", Json())));
    const Json actions = listedActions(appState);
    lines << QStringLiteral("Available actions (%1):").arg(actions.size());
    for (const Json &action : actions) {
        QStringList params;
        if (const auto schema = action.find("params_schema"); schema != action.end() && schema->is_object())
            for (const auto &[name, param] : schema->items())
                params << paramText(name, param);
        lines << QStringLiteral("- %1(%2): %3")
                     .arg(toQString(action["id"]), params.join(QStringLiteral("; ")),
                          toQString(action.value("description", Json())));
    }
    return lines.join(QLatin1Char('\n'));
}

} // namespace liftora::adapter
