/*
 * Answers JSON-RPC messages by turning tool calls into bridge calls and the replies into tool
 * results. handleLine() parses, process() checks each message and enters an accepted request's id
 * in m_inFlight; the request then ends in respond(), respondError() or deliverText(), which take
 * the id out and send the answer or add it to its batch. Replies from the bridge and the launcher
 * come in later turns, so several requests can be open at once. m_initialized gates the tools,
 * m_protocolVersion shapes the results, and m_actions and m_actionOfTool remember the app's
 * actions when these are offered as tools.
 */
#include "mcp_server.h"

#include "action_tools.h"
#include "app_launcher.h"
#include "bridge_client.h"

#include "core/common/json_depth.h"

#include <QLoggingCategory>
#include <QPointer>
#include <QSize>
#include <QTimer>

Q_LOGGING_CATEGORY(lcAdapter, "liftora.mcp.adapter")

namespace liftora::adapter {

namespace {

// This name and the next two are also the bridge's method names, so changing one changes what is
// sent to the app. launch_app goes to the launcher instead.
const QString kGetAppState = QStringLiteral("get_app_state");
const QString kRunAction = QStringLiteral("run_action");
const QString kCaptureScreen = QStringLiteral("capture_screen");
const QString kLaunchApp = QStringLiteral("launch_app");

QString idKey(const Json &id)
{
    // The JSON text keeps the type apart: the number 1 gives 1 and the string "1" gives "1" with
    // its quotes, so the two are different requests.
    return QString::fromStdString(id.dump());
}

Json annotations(const char *title, bool readOnly, bool destructive, bool idempotent)
{
    Json a = Json::object();
    a["title"] = title;
    a["readOnlyHint"] = readOnly;
    a["destructiveHint"] = destructive;
    a["idempotentHint"] = idempotent;
    a["openWorldHint"] = false;
    return a;
}

// Tells the client that no arguments are accepted; callTool() itself ignores any that come with
// these tools.
Json noArguments()
{
    Json schema = Json::object();
    schema["type"] = "object";
    schema["properties"] = Json::object();
    schema["additionalProperties"] = false;
    return schema;
}

Json tool(const QString &name, const char *title, const QString &description, Json inputSchema, Json hints)
{
    Json t = Json::object();
    t["name"] = toJson(name);
    t["title"] = title;
    t["description"] = toJson(description);
    t["inputSchema"] = std::move(inputSchema);
    t["annotations"] = std::move(hints);
    return t;
}

// Width and height from a Base64 PNG's header, without decoding the rest.
std::optional<QSize> pngSize(const std::string &base64)
{
    // 44 Base64 characters make 33 bytes: the 8-byte signature and the whole 25-byte IHDR chunk.
    // Width and height are the big-endian numbers at bytes 16 and 20.
    const QByteArray head = QByteArray::fromBase64(QByteArray::fromStdString(base64.substr(0, 44)));
    static const QByteArray signature("\x89PNG\r\n\x1a\n", 8);
    // The length check also keeps the reads below inside the buffer.
    if (head.size() < 24 || !head.startsWith(signature) || head.mid(12, 4) != "IHDR")
        return std::nullopt;
    const auto be32 = [&](int at) {
        // Each byte goes through quint8 because char may be signed, and 0x80 would then fill the
        // upper bits with ones. The bytes 00 00 07 80 give 7 * 256 + 128 = 1920.
        return (quint32(quint8(head[at])) << 24) | (quint32(quint8(head[at + 1])) << 16)
               | (quint32(quint8(head[at + 2])) << 8) | quint32(quint8(head[at + 3]));
    };
    return QSize(int(be32(16)), int(be32(20)));
}

} // namespace

// The answers to one JSON array of messages, sent together as one array when the last is in. Each
// open request of the batch shares it through its entry in m_inFlight.
struct McpServer::Batch {
    Json answers = Json::array();
    // Starts at one on behalf of handleLine(). Without that, a "ping" answered at once would bring
    // the count to 0 and send the array before the next element was looked at.
    int outstanding = 1; // held by process() until every element is dispatched
};

// Both pointers are used without a null check and have to stay valid as long as requests are
// handled.
McpServer::McpServer(BridgeClient *bridge, AppLauncher *launcher, Options options, QObject *parent)
    : QObject(parent), m_bridge(bridge), m_launcher(launcher), m_options(std::move(options))
{}

McpServer::~McpServer() = default;

// The order matters: initialize() falls back to the first entry. The versions are dates written
// year first, so comparing them as strings, as the result code does, compares their age.
const QStringList &McpServer::supportedProtocolVersions()
{
    // Every revision the official TypeScript SDK's client offers (1.32), newest first.
    static const QStringList versions{QStringLiteral("2025-11-25"), QStringLiteral("2025-06-18"),
                                      QStringLiteral("2025-03-26"), QStringLiteral("2024-11-05"),
                                      QStringLiteral("2024-10-07")};
    return versions;
}

QString McpServer::notRunningText()
{
    return QStringLiteral(
        "Liftora is not running. Ask the user to start the Liftora app (or call the launch_app tool; "
        "started as \"liftora-mcp --launch\" the adapter starts it by itself), then call get_app_state.");
}

void McpServer::handleLine(const QByteArray &line)
{
    const std::optional<Json> message = parseOutsideJson(std::string_view(line.constData(), size_t(line.size())));
    if (!message) {
        // The parser returns nothing for broken and for too deeply nested text alike, so the line
        // is scanned again to choose the error. The id is null because none could be read.
        const bool deep = jsonNestsDeeperThan(std::string_view(line.constData(), size_t(line.size())));
        respondError(Json(), deep ? kInvalidRequest : kParseError,
                     deep ? QStringLiteral("Message nests too deeply") : QStringLiteral("Parse error"));
        return;
    }
    if (message->is_array()) {
        if (message->empty()) {
            // An empty batch gets a single error object, not an array.
            respondError(Json(), kInvalidRequest, QStringLiteral("Invalid Request: empty batch"));
            return;
        }
        // Shared, because requests that wait for the app outlive this function.
        auto batch = std::make_shared<Batch>();
        for (const Json &element : *message)
            process(element, batch);
        // Gives up the function's own count. If requests are still open, deliver() sends the array
        // after the last one; a batch of notifications alone gets no answer.
        if (--batch->outstanding == 0 && !batch->answers.empty())
            sendNow(batch->answers);
        return;
    }
    process(*message, nullptr);
}

void McpServer::handleTooLong()
{
    // The number is only text for the client; nothing here enforces it.
    respondError(Json(), kInvalidRequest,
                 QStringLiteral("Message too large (more than %1 bytes)").arg(16 * 1024 * 1024));
}

void McpServer::process(const Json &message, const std::shared_ptr<Batch> &batch)
{
    // These errors bypass deliver() on purpose: the message was never entered in m_inFlight, and
    // for a duplicate id deliver() would remove the entry of the request still in progress.
    const auto error = [&](const Json &id, int code, const QString &text) {
        Json e = Json::object();
        e["jsonrpc"] = "2.0";
        e["id"] = id;
        e["error"] = {{"code", code}, {"message", text.toStdString()}};
        if (batch)
            batch->answers.push_back(std::move(e));
        else
            sendNow(e);
    };
    if (!message.is_object()) {
        error(Json(), kInvalidRequest, QStringLiteral("Invalid Request: not an object"));
        return;
    }
    const auto idIt = message.find("id");
    const bool hasId = idIt != message.end();
    // Null, fractions, booleans and structures are no valid ids; errors about such a message carry
    // a null id.
    const bool validId = hasId && (idIt->is_string() || idIt->is_number_integer());
    const Json id = validId ? *idIt : Json();
    const auto methodIt = message.find("method");
    // Fetched as Json, so a "jsonrpc" of another type compares unequal instead of throwing.
    if (message.value("jsonrpc", Json()) != "2.0") {
        error(id, kInvalidRequest, QStringLiteral("Invalid Request: \"jsonrpc\" must be \"2.0\""));
        return;
    }
    if (methodIt == message.end()) {
        // A response to a request of ours; we send none, so there is nothing to match.
        if (message.contains("result") || message.contains("error"))
            return;
        error(id, kInvalidRequest, QStringLiteral("Invalid Request: no \"method\""));
        return;
    }
    if (!methodIt->is_string()) {
        error(id, kInvalidRequest, QStringLiteral("Invalid Request: \"method\" must be a string"));
        return;
    }
    const auto paramsIt = message.find("params");
    const Json params = paramsIt == message.end() ? Json::object() : *paramsIt;
    const std::string method = methodIt->get<std::string>();
    // Without an "id" member the message is a notification and gets no answer from here on. One
    // with "id": null does have the member, so it gets the error below.
    if (!hasId) {
        handleNotification(method, params);
        return;
    }
    if (!validId) {
        error(Json(), kInvalidRequest, QStringLiteral("Invalid Request: \"id\" must be a string or an integer"));
        return;
    }
    // An id is free again once its request is answered: a second 7 is refused while the first is
    // open and accepted afterwards.
    if (m_inFlight.contains(idKey(id))) {
        error(id, kInvalidRequest, QStringLiteral("Invalid Request: id already in use by a request in progress"));
        return;
    }
    if (!params.is_object()) {
        error(id, kInvalidParams, QStringLiteral("Invalid params: \"params\" must be an object"));
        return;
    }
    // Entered before the request is handled, because some are answered at once and deliver() has
    // to find the entry and its batch by then.
    m_inFlight.insert(idKey(id), batch);
    if (batch)
        ++batch->outstanding;
    handleRequest(id, method, params);
}

void McpServer::handleNotification(const std::string &method, const Json &params)
{
    if (method == "notifications/cancelled") {
        // Notifications are handled before process() checks that "params" is an object, so that is
        // checked here.
        const auto requestId = params.is_object() ? params.find("requestId") : params.end();
        if (params.is_object() && requestId != params.end()) {
            // Only an open request is marked. A mark for a finished or unknown id would stay
            // behind and swallow the answer to a later request with the same id.
            const QString key = idKey(*requestId);
            // A call the client gave up on still runs in the app; only its answer is dropped.
            if (m_inFlight.contains(key))
                m_cancelled.insert(key);
        }
    }
    // notifications/initialized and anything else need no answer.
}

void McpServer::handleRequest(const Json &id, const std::string &method, const Json &params)
{
    // This and "ping" are answered before initialization; everything after the check below is not.
    if (method == "initialize") {
        initialize(id, params);
        return;
    }
    if (method == "ping") {
        respond(id, Json::object());
        return;
    }
    if (!m_initialized) {
        respondError(id, kInvalidRequest, QStringLiteral("Server not initialized: send \"initialize\" first"));
        return;
    }
    if (method == "tools/list")
        listTools(id);
    else if (method == "tools/call")
        callTool(id, params);
    else
        respondError(id, kMethodNotFound, QStringLiteral("Method not found: %1").arg(QString::fromStdString(method)));
}

void McpServer::initialize(const Json &id, const Json &params)
{
    const auto version = params.find("protocolVersion");
    if (version == params.end() || !version->is_string()) {
        respondError(id, kInvalidParams, QStringLiteral("Invalid params: \"protocolVersion\" must be a string"));
        return;
    }
    // A second "initialize" is refused, so the version agreed on cannot change while requests are
    // open.
    if (m_initialized) {
        respondError(id, kInvalidRequest, QStringLiteral("Invalid Request: already initialized"));
        return;
    }
    const QString asked = toQString(*version);
    // An unknown version is no error: a client asking for "2023-01-01" is offered "2025-11-25" and
    // decides for itself whether to go on.
    m_protocolVersion = supportedProtocolVersions().contains(asked) ? asked : supportedProtocolVersions().first();
    // The tools open up here; the client's notifications/initialized is not waited for.
    m_initialized = true;

    QString instructions = QStringLiteral(
        "Liftora is a desktop training planner (exercises with sets per training phase, tags, phases, "
        "settings, workouts). You drive its window exactly as its user would. Work like this:\n"
        "1. Call get_app_state first: it names the screen shown (route) and lists the actions it offers, "
        "with their parameters.\n"
        "2. Run one action at a time with run_action (action_id and params as listed) and wait for its "
        "result before the next one.\n"
        "3. After navigating (app.navigate, or an action that opens or closes a page), call get_app_state "
        "again and check the route before using the new screen's actions; a page may take a moment to open.\n"
        "4. Call capture_screen to see the screen as the user sees it.\n"
        "A failed action comes back as a tool error with the app's message: read it and correct the call. "
        "Actions that delete or discard change the user's data: ask the user first. "
        "If Liftora is not running, ask the user to start it or call launch_app.");
    if (m_options.actionTools)
        instructions += QStringLiteral(
            "\nEach action listed for the current screen is also a tool of its own, named after its id with "
            "\"__\" for the dot (exercise_form.add_set is exercise_form__add_set); the list of tools changes "
            "with the screen.");

    Json result = Json::object();
    result["protocolVersion"] = toJson(m_protocolVersion);
    // Announced in either mode; updateActions() sends the notification only when action tools are
    // on.
    result["capabilities"] = {{"tools", {{"listChanged", true}}}};
    Json info = Json::object();
    info["name"] = "liftora-mcp";
    info["title"] = "Liftora";
    info["version"] = toJson(m_options.version);
    result["serverInfo"] = std::move(info);
    result["instructions"] = toJson(instructions);
    qCInfo(lcAdapter).noquote() << "initialized with protocol" << m_protocolVersion;
    respond(id, std::move(result));
}

// The names here have to match the ones callTool() compares with.
Json McpServer::fixedTools() const
{
    Json tools = Json::array();
    tools.push_back(tool(kGetAppState, "Read app state",
                         QStringLiteral("Reads what the Liftora window shows: the route (screen), its title and the "
                                        "actions available there with their parameters. Call it first, and again "
                                        "after every navigation."),
                         noArguments(), annotations("Read app state", true, false, true)));

    Json runSchema = Json::object();
    runSchema["type"] = "object";
    Json properties = Json::object();
    // Nlohmann's braces make an object when every element is a pair starting with a string, and an
    // array otherwise; hence the explicit Json::array for "required" below.
    properties["action_id"] = {{"type", "string"},
                               {"description", "The id of an action listed by get_app_state, e.g. \"app.navigate\"."}};
    properties["params"] = {{"type", "object"},
                            {"description", "The action's parameters as its params_schema lists them; omit for none."},
                            {"additionalProperties", true}};
    runSchema["properties"] = std::move(properties);
    runSchema["required"] = Json::array({"action_id"});
    // One tool stands for creating, editing and deleting alike, so its hints follow the worst
    // case: destructive, and not to be repeated freely.
    tools.push_back(tool(kRunAction, "Run action",
                         QStringLiteral("Runs one action of the current screen exactly as the matching gesture of "
                                        "the user would (create, edit, delete, navigate). Its result, or the app's "
                                        "error message, comes back."),
                         std::move(runSchema), annotations("Run action", false, true, false)));

    tools.push_back(tool(kCaptureScreen, "Capture screen",
                         QStringLiteral("Captures the window's content area as a PNG image, as the user sees it."),
                         noArguments(), annotations("Capture screen", true, false, true)));

    // The 15 s in the text are the default timeout in AppLauncher::Options, which main() leaves
    // unchanged; the two have to change together.
    tools.push_back(tool(kLaunchApp, "Start Liftora",
                         QStringLiteral("Starts the Liftora app on this computer if it is not running and waits "
                                        "until it can be driven (up to 15 s)."),
                         noArguments(), annotations("Start Liftora", false, false, true)));
    return tools;
}

void McpServer::listTools(const Json &id)
{
    if (!m_options.actionTools) {
        respond(id, {{"tools", fixedTools()}});
        return;
    }
    // The bridge is called directly, not through callBridge(), so listing the tools never starts
    // the app. The QPointer covers a reply that comes after the server is gone.
    QPointer<McpServer> self(this);
    // The app's actions at this moment; without the app, the fixed tools alone.
    m_bridge->call(kGetAppState, Json::object(), [self, id](BridgeReply reply) {
        if (!self)
            return;
        // No notification here, as the client gets the new list in this very answer. A failed
        // reply counts as no actions.
        self->updateActions(reply.ok() ? reply.result() : Json::object(), false);
        Json tools = self->fixedTools();
        for (const Json &action : self->m_actions)
            tools.push_back(actionTool(action));
        self->respond(id, {{"tools", std::move(tools)}});
    });
}

// A malformed call is a protocol error, while bad arguments to run_action come back as a tool
// error, whose text the assistant can read and act on.
void McpServer::callTool(const Json &id, const Json &params)
{
    const auto nameIt = params.find("name");
    if (nameIt == params.end() || !nameIt->is_string()) {
        respondError(id, kInvalidParams, QStringLiteral("Invalid params: \"name\" must be a string"));
        return;
    }
    const auto argsIt = params.find("arguments");
    if (argsIt != params.end() && !argsIt->is_object() && !argsIt->is_null()) {
        respondError(id, kInvalidParams, QStringLiteral("Invalid params: \"arguments\" must be an object"));
        return;
    }
    // Arguments that are missing or null both become an empty object.
    const Json arguments = argsIt == params.end() || argsIt->is_null() ? Json::object() : *argsIt;
    const QString name = toQString(*nameIt);

    // The fixed names are compared first, so an action whose tool name equals one of them cannot
    // take its place.
    if (name == kGetAppState) {
        getAppState(id);
    } else if (name == kCaptureScreen) {
        captureScreen(id);
    } else if (name == kLaunchApp) {
        launchApp(id);
    } else if (name == kRunAction) {
        const auto actionId = arguments.find("action_id");
        if (actionId == arguments.end() || !actionId->is_string() || actionId->get<std::string>().empty()) {
            respond(id, toolError(QStringLiteral("run_action requires a non-empty \"action_id\" string.")));
            return;
        }
        const auto inner = arguments.find("params");
        if (inner != arguments.end() && !inner->is_object() && !inner->is_null()) {
            respond(id, toolError(QStringLiteral("run_action \"params\" must be an object or omitted.")));
            return;
        }
        runAction(id, toQString(*actionId), inner == arguments.end() || inner->is_null() ? Json::object() : *inner);
    } else if (m_options.actionTools && m_actionOfTool.contains(name)) {
        // Here the whole arguments object is the action's parameters, where run_action nests them
        // under "params". The name may come from an earlier screen; the app then decides what
        // becomes of the action.
        runAction(id, m_actionOfTool.value(name), arguments);
    } else {
        respondError(id, kInvalidParams, QStringLiteral("Unknown tool: %1").arg(name));
    }
}

void McpServer::getAppState(const Json &id)
{
    QPointer<McpServer> self(this);
    callBridge(kGetAppState, Json::object(), [self, id](BridgeReply reply) {
        if (!self)
            return;
        if (!reply.ok()) {
            // A failure empties the list of actions, since the current screen is no longer known.
            // As the update runs before respond(), a list-changed notification goes out ahead of
            // the answer.
            self->updateActions(Json::object(), true);
            self->respond(id, self->toolFailure(reply));
            return;
        }
        const Json &state = reply.result();
        self->updateActions(state, true);
        const QByteArray raw = reply.rawResult();
        // The slower path builds the answer from parsed JSON. It is taken when the raw text cannot
        // be cut out, or when the agreed version has no structuredContent, which toolResult() then
        // leaves out.
        if (raw.isEmpty() || self->m_protocolVersion < QLatin1String("2025-06-18")) {
            self->respond(id, self->toolResult(appStateSummary(state), &state));
            return;
        }
        // The bridge's result goes out as it came, not parsed, copied and printed again: this is
        // the call an assistant makes most.
        QByteArray line;
        line.reserve(raw.size() * 2 + 128);
        // Written by hand, so the members have to stay the same as those respond() and
        // toolResult() produce.
        line += R"({"jsonrpc":"2.0","id":)";
        line += QByteArray::fromStdString(id.dump());
        line += R"(,"result":{"content":[{"type":"text","text":)";
        // Passing the summary through Json adds the quotes and escapes its line breaks, which
        // would otherwise split the message into several lines.
        line += dumpJson(Json(appStateSummaryText(state)));
        line += R"(}],"structuredContent":)";
        line += raw;
        line += R"(,"isError":false}})";
        // Still goes through the bookkeeping for cancelled requests and batches.
        self->deliverText(id, line);
    });
}

void McpServer::runAction(const Json &id, const QString &actionId, const Json &params)
{
    Json bridgeParams = Json::object();
    bridgeParams["action_id"] = toJson(actionId);
    bridgeParams["params"] = params;
    QPointer<McpServer> self(this);
    callBridge(kRunAction, std::move(bridgeParams), [self, id](BridgeReply reply) {
        if (!self)
            return;
        if (reply.ok()) {
            const Json &result = reply.result();
            // The text holds the same result as JSON, for clients whose version has no structured
            // content.
            self->respond(id, self->toolResult(dumpJson(result), &result));
        } else {
            self->respond(id, self->toolFailure(reply));
        }
        // Checked after failures too: a timeout or a lost connection leaves open whether the
        // screen changed.
        self->scheduleActionCheck();
    });
}

void McpServer::captureScreen(const Json &id)
{
    QPointer<McpServer> self(this);
    callBridge(kCaptureScreen, Json::object(), [self, id](BridgeReply reply) {
        if (!self)
            return;
        if (!reply.ok()) {
            self->respond(id, self->toolFailure(reply));
            return;
        }
        const Json &result = reply.result();
        const auto data = result.find("png_base64");
        // A member that is missing, not a string or not a PNG leads to the same tool error.
        const std::optional<QSize> size =
            data != result.end() && data->is_string() ? pngSize(data->get<std::string>()) : std::nullopt;
        if (!size) {
            self->respond(id, self->toolError(QStringLiteral("The app's capture is not a PNG image.")));
            return;
        }
        Json image = Json::object();
        image["type"] = "image";
        // The Base64 text is passed on unchanged; only its header was decoded, for the size in the
        // text below.
        image["data"] = *data;
        image["mimeType"] = "image/png";
        Json text = Json::object();
        text["type"] = "text";
        // The byte count is the app's own figure, shown as 0 when it gives none.
        text["text"] = toJson(QStringLiteral("Screen capture: %1 x %2 pixels, PNG, %3 bytes.")
                                  .arg(size->width())
                                  .arg(size->height())
                                  .arg(result.value("byte_count", Json(0)).dump().c_str()));
        Json answer = Json::object();
        answer["content"] = Json::array({std::move(image), std::move(text)});
        answer["isError"] = false;
        self->respond(id, std::move(answer));
    });
}

void McpServer::launchApp(const Json &id)
{
    QPointer<McpServer> self(this);
    m_launcher->launch([self, id](bool ok, QString message) {
        if (!self)
            return;
        self->respond(id, ok ? self->toolResult(message) : self->toolError(message));
        // With the app up, its actions may now replace a list that was empty while it was not
        // running.
        if (ok)
            self->scheduleActionCheck();
    });
}

// Makes a bridge call and, if the app is not running and the option allows it, starts the app and
// makes the call once more. The second outcome goes straight to `done`, so there is at most one
// launch and one retry for a call.
void McpServer::callBridge(const QString &method, Json params, std::function<void(BridgeReply)> done)
{
    QPointer<McpServer> self(this);
    m_bridge->call(method, params, [self, method, params, done](BridgeReply reply) {
        if (!self)
            return;
        // Only NotRunning is retried, because such a call was never sent. After a lost connection
        // or a timeout the action may have taken effect, and a repeat could run it twice.
        if (reply.failure != BridgeFailure::NotRunning || !self->m_options.launchWhenNotRunning) {
            done(std::move(reply));
            return;
        }
        self->m_launcher->launch([self, method, params, done, reply](bool ok, QString message) {
            if (!self)
                return;
            if (!ok) {
                // Stays a NotRunning failure, but with the launcher's message as its detail, which
                // toolFailure() adds in brackets.
                BridgeReply failed = reply;
                failed.detail = message;
                done(std::move(failed));
                return;
            }
            self->m_bridge->call(method, params, done);
        });
    });
}

// Turns each kind of failure into a tool error, not a protocol error, so that its advice on what
// to do next reaches the assistant.
Json McpServer::toolFailure(const BridgeReply &reply) const
{
    switch (reply.failure) {
    case BridgeFailure::None:
        // The bridge's own message ("Exception: ..."), for the model to correct its call.
        return toolError(reply.error());
    case BridgeFailure::NotRunning:
        return toolError(notRunningText()
                         + (reply.detail.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(reply.detail)));
    case BridgeFailure::ConnectionLost:
        return toolError(QStringLiteral(
            "The connection to Liftora closed during the call (the app quit or restarted), so whether it took "
            "effect is unknown. The next call connects again: call get_app_state to see the current screen."));
    case BridgeFailure::TimedOut:
        return toolError(QStringLiteral("Liftora did not answer in time. Call get_app_state to see whether the "
                                        "app is still busy."));
    }
    // Every enumerator returns above; this is only reached by a value outside the enum.
    return toolError(QStringLiteral("The call failed."));
}

// `structured` may be null for a result that is text alone. Otherwise it is copied, so the
// caller's reply need not outlive the result.
Json McpServer::toolResult(const QString &text, const Json *structured) const
{
    Json result = Json::object();
    result["content"] = Json::array({{{"type", "text"}, {"text", text.toStdString()}}});
    // Structured results came with the 2025-06-18 revision.
    if (structured && structured->is_object() && m_protocolVersion >= QLatin1String("2025-06-18"))
        result["structuredContent"] = *structured;
    result["isError"] = false;
    return result;
}

Json McpServer::toolError(const QString &text) const
{
    Json result = Json::object();
    result["content"] = Json::array({{{"type", "text"}, {"text", text.toStdString()}}});
    result["isError"] = true;
    return result;
}

void McpServer::updateActions(const Json &appState, bool notify)
{
    if (!m_options.actionTools)
        return;
    Json actions = listedActions(appState);
    // Names are added and never removed, so a client that still holds the list of an earlier
    // screen gets its call through to the app instead of "Unknown tool".
    for (const Json &action : actions) {
        const QString actionId = toQString(action["id"]);
        m_actionOfTool.insert(actionToolName(actionId), actionId);
    }
    // An unchanged list ends here, which keeps the repeated checks after an action from sending a
    // notification each time.
    if (actions == m_actions)
        return;
    m_actions = std::move(actions);
    if (notify && m_initialized)
        sendNow({{"jsonrpc", "2.0"}, {"method", "notifications/tools/list_changed"}});
}

void McpServer::scheduleActionCheck()
{
    if (!m_options.actionTools)
        return;
    // Several checks, because a page may open some time after its action was answered; a single
    // early look could still see the old screen.
    for (const int delay : std::as_const(m_options.actionCheckDelaysMs))
        QTimer::singleShot(delay, this, &McpServer::checkActions);
}

void McpServer::checkActions()
{
    // Calls the bridge directly, so a background check never starts the app. Any failure, even a
    // timeout, empties the list until a later check or call fills it again.
    QPointer<McpServer> self(this);
    m_bridge->call(kGetAppState, Json::object(), [self](BridgeReply reply) {
        if (self)
            self->updateActions(reply.ok() ? reply.result() : Json::object(), true);
    });
}

void McpServer::respond(const Json &id, Json result)
{
    Json message = Json::object();
    message["jsonrpc"] = "2.0";
    message["id"] = id;
    message["result"] = std::move(result);
    deliver(id, std::move(message));
}

void McpServer::respondError(const Json &id, int code, const QString &text)
{
    Json message = Json::object();
    message["jsonrpc"] = "2.0";
    message["id"] = id;
    message["error"] = {{"code", code}, {"message", text.toStdString()}};
    // A null id is never entered in m_inFlight, so there is nothing to look up.
    if (id.is_null()) {
        sendNow(message);
        return;
    }
    deliver(id, std::move(message));
}

// Closes a request: takes it out of m_inFlight, drops its answer if the client cancelled it, and
// sends the answer or stores it in the batch.
void McpServer::deliver(const Json &id, Json message)
{
    const QString key = idKey(id);
    const auto it = m_inFlight.find(key);
    if (it == m_inFlight.end()) {
        sendNow(message);
        return;
    }
    const std::shared_ptr<Batch> batch = it.value();
    // The entry and any cancel mark go together and before sending, so the client can use the id
    // again as soon as it has the answer.
    m_inFlight.erase(it);
    const bool cancelled = m_cancelled.remove(key);
    if (!batch) {
        if (!cancelled)
            sendNow(message);
        return;
    }
    if (!cancelled)
        batch->answers.push_back(std::move(message));
    // A cancelled request is counted down as well, or the batch would wait for it for ever. If
    // every answer was dropped, nothing is sent.
    if (--batch->outstanding == 0 && !batch->answers.empty())
        sendNow(batch->answers);
}

void McpServer::deliverText(const Json &id, const QByteArray &line)
{
    const QString key = idKey(id);
    const auto it = m_inFlight.find(key);
    // The entry is left in place here, because deliver() needs it to find the batch.
    if (it != m_inFlight.end() && it.value()) {
        // Part of a batch: collected as JSON with the others (rare; batches left the protocol).
        deliver(id, Json::parse(line.toStdString()));
        return;
    }
    if (it != m_inFlight.end())
        m_inFlight.erase(it);
    // remove() tells whether the id was marked as cancelled and clears the mark in the same step.
    if (!m_cancelled.remove(key))
        Q_EMIT messageOut(line);
}

void McpServer::sendNow(const Json &message)
{
    // Compact JSON escapes line breaks inside strings, so each message stays on a single line.
    Q_EMIT messageOut(dumpJson(message));
}

} // namespace liftora::adapter
