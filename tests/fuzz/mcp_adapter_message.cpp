// liftora-mcp from a line of stdin on: JSON-RPC, the lifecycle and the tools, with a bridge
// client whose app is not running (no session file), as McpServer::handleLine sees every line
// of a client. Every answer must be one JSON message of the protocol's shape.

#include "fuzz_support.h"
#include "mcp/app_launcher.h"
#include "mcp/bridge_client.h"
#include "mcp/mcp_server.h"

#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <memory>

using namespace liftora::adapter;

namespace {

void checkMessage(const Json &message)
{
    FUZZ_CHECK(message.is_object());
    FUZZ_CHECK(message.value("jsonrpc", Json()) == "2.0");
    if (message.contains("method")) {
        FUZZ_CHECK(!message.contains("id"));
        return;
    }
    FUZZ_CHECK(message.contains("id"));
    const Json &id = message["id"];
    FUZZ_CHECK(id.is_null() || id.is_string() || id.is_number_integer());
    FUZZ_CHECK(message.contains("result") != message.contains("error"));
    if (message.contains("error")) {
        FUZZ_CHECK(message["error"]["code"].is_number_integer());
        FUZZ_CHECK(message["error"]["message"].is_string());
    } else {
        FUZZ_CHECK(message["result"].is_object());
    }
}

// Made once: the folder has no session file, so every tool finds the app not running.
struct Adapter {
    QTemporaryDir folder;
    std::unique_ptr<BridgeClient> bridge;
    std::unique_ptr<AppLauncher> launcher;
    std::unique_ptr<McpServer> server;
    QList<QByteArray> sent;

    Adapter()
    {
        const QString session = folder.filePath(QStringLiteral("Liftora/mcp_session.json"));
        BridgeClient::Options options;
        options.sessionFilePath = session;
        bridge = std::make_unique<BridgeClient>(options);
        AppLauncher::Options launch;
        launch.program = folder.filePath(QStringLiteral("no-such-app"));
        launch.sessionFilePath = session;
        launcher = std::make_unique<AppLauncher>(launch);
        McpServer::Options serverOptions;
        serverOptions.actionTools = true;
        serverOptions.actionCheckDelaysMs = {0};
        server = std::make_unique<McpServer>(bridge.get(), launcher.get(), serverOptions);
        QObject::connect(server.get(), &McpServer::messageOut, server.get(),
                         [this](const QByteArray &line) { sent << line; });
        server->handleLine(
            R"({"jsonrpc":"2.0","id":0,"method":"initialize","params":{"protocolVersion":"2025-11-25"}})");
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    liftora::fuzz::ensureApplication();
    static Adapter adapter;
    adapter.sent.clear();
    adapter.server->handleLine(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)));
    // Tools answer a turn of the event loop later (the app is looked for, and is not there).
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
    for (const QByteArray &line : std::as_const(adapter.sent)) {
        FUZZ_CHECK(!line.contains('\n'));
        const Json message = Json::parse(line.toStdString(), nullptr, false);
        FUZZ_CHECK(!message.is_discarded());
        if (message.is_array()) {
            FUZZ_CHECK(!message.empty());
            for (const Json &element : message)
                checkMessage(element);
        } else {
            checkMessage(message);
        }
    }
    return 0;
}
