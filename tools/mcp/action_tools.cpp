/*
 * Translates the app's JSON description of its actions into tool entries and into a plain-text
 * summary of the app state. listedActions() picks the descriptors out of the state, and
 * actionTool() builds one tool from a descriptor with the name, schema and annotation helpers.
 * appStateSummaryText() reads the state by itself and writes one line per action. The functions
 * keep no state between calls.
 */
#include "action_tools.h"

#include <QStringList>

namespace liftora::adapter {

// Not reversible: "set.add" becomes "set__add", and so does an id already written that way. The
// original id cannot be worked out from the name; actionTool() puts it in the title.
QString actionToolName(const QString &actionId)
{
    QString name;
    // Each dot grows the name by one character, so the spare two cover an id with up to two dots
    // without a second allocation.
    name.reserve(actionId.size() + 2);
    for (const QChar c : actionId) {
        // The ranges are plain ASCII on purpose of the result: a letter such as "é" falls through
        // to a single underscore.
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

// Anything but an object gives a schema with no properties, the same as an action without
// parameters.
Json inputSchemaFor(const Json &paramsSchema)
{
    Json properties = Json::object();
    Json required = Json::array();
    if (paramsSchema.is_object()) {
        for (const auto &[name, param] : paramsSchema.items()) {
            Json property = Json::object();
            if (param.is_object()) {
                const std::string type = param.value("type", std::string());
                // A type outside these four adds no "type" key, which leaves the parameter listed
                // but its type unrestricted.
                if (type == "int")
                    property["type"] = "integer";
                else if (type == "double")
                    property["type"] = "number";
                else if (type == "string")
                    property["type"] = "string";
                else if (type == "bool")
                    property["type"] = "boolean";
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
    // Left out when nothing is required, rather than sent as an empty array.
    if (!required.empty())
        schema["required"] = std::move(required);
    return schema;
}

Json actionAnnotations(const QString &actionId)
{
    // The verb is the part after the last dot, or the whole id if it has none. "list" must match
    // exactly while the destructive verbs match as prefixes: "plan.listAll" is not marked
    // read-only, but "plan.deleteAll" is marked destructive.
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
    // Both values go into one arg() call, so a "%2" inside the id stays as it is and is not
    // replaced by the description.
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
    // Entries without a text id are dropped, as the tool name is built from it.
    // appStateSummaryText() asks only that an id is present, so it may list more entries than this
    // returns.
    for (const Json &action : *it)
        if (action.is_object() && action.contains("id") && action["id"].is_string())
            actions.push_back(action);
    return actions;
}

namespace {
// Built as UTF-8 bytes: this runs on every get_app_state, and QString formatting costs more than
// the bridge's whole answer.
void appendText(std::string &out, const Json &value)
{
    // Strings are added without the quotes and escapes dump() would give them; null adds nothing.
    if (value.is_string())
        out += value.get_ref<const std::string &>();
    else if (!value.is_null())
        out += value.dump();
}

// A required int "reps" described as "per set" reads "reps: int (per set)"; an optional string
// "unit" with two choices reads "unit: string, optional, one of kg|lb". A parameter that is not an
// object gives just its name.
void appendParam(std::string &out, const std::string &name, const Json &param)
{
    out += name;
    if (!param.is_object())
        return;
    out += ": ";
    const auto type = param.find("type");
    if (type != param.end())
        appendText(out, *type);
    else
        out += "any";
    const auto required = param.find("required");
    if (required == param.end() || *required != true)
        out += ", optional";
    if (const auto e = param.find("enum"); e != param.end() && e->is_array()) {
        out += ", one of ";
        bool first = true;
        for (const Json &v : *e) {
            if (!first)
                out += '|';
            first = false;
            appendText(out, v);
        }
    }
    if (const auto d = param.find("description"); d != param.end() && d->is_string()) {
        out += " (";
        appendText(out, *d);
        out += ')';
    }
}
} // namespace

std::string appStateSummaryText(const Json &appState)
{
    if (!appState.is_object())
        return "The app reported no state.";
    std::string out;
    out.reserve(1024);
    out += "Route: ";
    if (const auto route = appState.find("route"); route != appState.end())
        appendText(out, *route);
    out += " (";
    if (const auto title = appState.find("route_title"); title != appState.end())
        appendText(out, *title);
    out += ')';
    if (const auto running = appState.find("executing_action"); running != appState.end() && running->is_object()) {
        out += "\nRunning now: ";
        appendText(out, running->value("id", Json()));
    }
    const auto actions = appState.find("available_actions");
    // When this is false, the text ends after "Available actions (0):", and that early return also
    // keeps the loop below from dereferencing an end iterator.
    const bool listed = actions != appState.end() && actions->is_array();
    size_t count = 0;
    if (listed)
        for (const Json &action : *actions)
            count += action.is_object() && action.contains("id");
    out += "\nAvailable actions (" + std::to_string(count) + "):";
    if (!listed)
        return out;
    for (const Json &action : *actions) {
        if (!action.is_object() || !action.contains("id"))
            continue;
        out += "\n- ";
        appendText(out, action["id"]);
        out += '(';
        if (const auto schema = action.find("params_schema"); schema != action.end() && schema->is_object()) {
            bool first = true;
            for (const auto &[name, param] : schema->items()) {
                // Parameters are parted by semicolons because appendParam() already uses commas
                // within one.
                if (!first)
                    out += "; ";
                first = false;
                appendParam(out, name, param);
            }
        }
        out += "): ";
        if (const auto description = action.find("description"); description != action.end())
            appendText(out, *description);
    }
    return out;
}

QString appStateSummary(const Json &appState)
{
    return QString::fromStdString(appStateSummaryText(appState));
}

} // namespace liftora::adapter
