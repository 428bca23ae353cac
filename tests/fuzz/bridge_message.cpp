// The assistant bridge from a text frame on: reading the request, dispatching it to a stub
// registry and building the answer, as answerMessage does for every frame of a client.

#include "core/common/exception.h"
#include "core/mcp/mcp_action.h"
#include "core/mcp/mcp_app_state.h"
#include "core/mcp/mcp_bridge_service.h"
#include "fuzz_support.h"

#include <QCoroTask>

#include <cstddef>
#include <cstdint>
#include <memory>

using namespace liftora;

namespace {

QCoro::Task<McpJson> echo(McpJson params)
{
    McpJson result = McpJson::object();
    result["echo"] = std::move(params);
    co_return result;
}

QCoro::Task<McpJson> nothing(McpJson)
{
    co_return McpJson();
}

QCoro::Task<McpJson> fail(McpJson)
{
    throw Exception(QStringLiteral("Exercise not found"));
    co_return McpJson();
}

McpAction stub(const char *id, McpAction::Handler handler)
{
    McpAction action;
    action.id = QString::fromLatin1(id);
    action.description = QStringLiteral("A stub");
    action.paramsSchema["name"] = McpAction::param(QStringLiteral("string"), false);
    action.label = [](const AppLocalizations &, const McpJson &) { return QStringLiteral("Stub"); };
    action.handler = std::move(handler);
    return action;
}

// The entries and the bridge, made once: no server is started, nothing listens.
struct Bridge {
    McpActionRegistry registry;
    McpConnectedEntry connected{true};
    McpExecutingActionEntry executing;
    McpRouteEntry currentRoute;
    McpRouteEntry subRoute;
    McpFocusedContextEntry focused;
    std::unique_ptr<McpBridgeService> service;

    Bridge()
    {
        registry.registerAction(stub("app.echo", echo));
        registry.registerAction(stub("exercises.nothing", nothing));
        registry.registerAction(stub("exercises.fail", fail));
        currentRoute.setValue(McpAppState{QStringLiteral("exercises"), QStringLiteral("Exercises")});
        service = std::make_unique<McpBridgeService>(
            McpBridgeEntries{&registry, &connected, &executing, &currentRoute, &subRoute, &focused, nullptr});
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    fuzz::ensureApplication();
    static Bridge bridge;
    // A text frame is UTF-8 on the wire; Qt hands it over as a QString.
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    QCoro::Task<std::optional<McpJson>> answering = bridge.service->answerMessage(text);
    // Every stub finishes at once, so the answer is there without an event loop.
    FUZZ_CHECK(answering.isReady());
    const std::optional<McpJson> answer = QCoro::waitFor(answering);
    if (answer) {
        FUZZ_CHECK(answer->is_object());
        FUZZ_CHECK(answer->contains("id") && (*answer)["id"].is_string());
        FUZZ_CHECK(answer->contains("ok") && (*answer)["ok"].is_boolean());
        if ((*answer)["ok"].get<bool>())
            FUZZ_CHECK(answer->contains("result") && (*answer)["result"].is_object());
        else
            FUZZ_CHECK(answer->contains("error") && (*answer)["error"].is_string());
        // What the bridge sends: never fails, whatever text the request held.
        const std::string sent = answer->dump(-1, ' ', false, McpJson::error_handler_t::replace);
        FUZZ_CHECK(!sent.empty());
    }
    // The banner's entry is cleared after every action.
    FUZZ_CHECK(!bridge.executing.value());
    return 0;
}
