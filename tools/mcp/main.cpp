// liftora-mcp: a Model Context Protocol server on stdin/stdout that drives the running Liftora
// app through its assistant bridge. Assistants start it as a child process (docs/assistants.md).
#include "app_launcher.h"
#include "bridge_client.h"
#include "mcp_server.h"
#include "stdio_channel.h"

#include <QCommandLineParser>
#include <QCoreApplication>

using namespace liftora::adapter;

// The objects live on the stack and are destroyed in reverse order, so the server goes before the
// bridge and the launcher it points to. Lines travel from the channel to the server, and its
// messages back to the same channel.
int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("liftora-mcp"));
    QCoreApplication::setApplicationVersion(QStringLiteral(LIFTORA_MCP_VERSION));

    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("MCP server (stdio) for the Liftora app: lets an AI assistant read and drive the running app "
                       "through its local bridge. Logs go to stderr; stdout carries protocol messages only."));
    parser.addHelpOption();
    parser.addVersionOption();
    const QCommandLineOption actionTools(QStringLiteral("action-tools"),
                                         QStringLiteral("Also offer one tool per action of the current screen."));
    const QCommandLineOption launch(QStringLiteral("launch"),
                                    QStringLiteral("Start the app (found beside this program) when a call finds "
                                                   "it not running."));
    const QCommandLineOption sessionFile(QStringLiteral("session-file"),
                                         QStringLiteral("The app's session file (default: where the app writes it)."),
                                         QStringLiteral("path"));
    const QCommandLineOption appPath(QStringLiteral("app"),
                                     QStringLiteral("The app to start for --launch and launch_app (default: liftora "
                                                    "beside this program)."),
                                     QStringLiteral("path"));
    parser.addOptions({actionTools, launch, sessionFile, appPath});
    // --help and --version print to stdout, which is fine: no client is talking then.
    parser.process(app);

    BridgeClient::Options bridgeOptions;
    // Empty without the option; BridgeClient then fills in the default path.
    bridgeOptions.sessionFilePath = parser.value(sessionFile);
    BridgeClient bridge(bridgeOptions);

    AppLauncher::Options launchOptions;
    // Empty without the option, which the launcher takes as the app beside this program.
    launchOptions.program = parser.value(appPath);
    // Asked from the bridge, not the parser, so that the launcher watches the very file the bridge
    // reads, with the default already resolved.
    launchOptions.sessionFilePath = bridge.sessionFilePath();
    AppLauncher launcher(launchOptions);

    McpServer::Options serverOptions;
    serverOptions.version = QCoreApplication::applicationVersion();
    // Without this flag the server offers its fixed tools only and keeps no list of the app's
    // actions.
    serverOptions.actionTools = parser.isSet(actionTools);
    serverOptions.launchWhenNotRunning = parser.isSet(launch);
    McpServer server(&bridge, &launcher, serverOptions);

    StdioChannel channel;
    QObject::connect(&channel, &StdioChannel::lineReceived, &server, &McpServer::handleLine);
    QObject::connect(&channel, &StdioChannel::lineTooLong, &server, &McpServer::handleTooLong);
    QObject::connect(&server, &McpServer::messageOut, &channel, &StdioChannel::write);
    // The client closed our stdin: it is done with us.
    QObject::connect(&channel, &StdioChannel::closed, &app, &QCoreApplication::quit);
    // Started after the connections are made, so that no line or end of input is signalled before
    // someone listens.
    channel.start();
    const int code = app.exec();
    // Done while the server and the channel still exist, since failing the open calls runs
    // callbacks that answer through both.
    bridge.disconnectFromApp();
    return code;
}
