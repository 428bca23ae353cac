#pragma once

#include "json.h"

#include <QHash>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

namespace liftora::adapter {

class AppLauncher;
class BridgeClient;
struct BridgeReply;

// The Model Context Protocol side of the adapter: JSON-RPC 2.0 messages in (one per line), answers
// and notifications out. Tools run on the app through the bridge client.
class McpServer : public QObject {
    Q_OBJECT
public:
    struct Options {
        QString version;
        // One tool per listed action besides the fixed ones, and list_changed when they change.
        bool actionTools = false;
        // A call that finds the app not running starts it first.
        bool launchWhenNotRunning = false;
        // After a call that may change the screen, the listed actions are compared again after
        // these delays (a new route is reported a moment after the action that opened it).
        QList<int> actionCheckDelaysMs{0, 150, 500};
    };

    // JSON-RPC error codes.
    static constexpr int kParseError = -32700;
    static constexpr int kInvalidRequest = -32600;
    static constexpr int kMethodNotFound = -32601;
    static constexpr int kInvalidParams = -32602;

    McpServer(BridgeClient *bridge, AppLauncher *launcher, Options options, QObject *parent = nullptr);
    ~McpServer() override;

    // One line from the client.
    void handleLine(const QByteArray &line);
    // A line longer than the channel takes was dropped.
    void handleTooLong();

    // Newest first.
    static const QStringList &supportedProtocolVersions();
    QString protocolVersion() const { return m_protocolVersion; }
    bool isInitialized() const { return m_initialized; }
    static QString notRunningText();

Q_SIGNALS:
    // One message for the client, without the newline.
    void messageOut(const QByteArray &line);

private:
    struct Batch;
    using Done = std::function<void(Json result)>;

    void process(const Json &message, const std::shared_ptr<Batch> &batch);
    void handleRequest(const Json &id, const std::string &method, const Json &params);
    void handleNotification(const std::string &method, const Json &params);
    void initialize(const Json &id, const Json &params);
    void listTools(const Json &id);
    void callTool(const Json &id, const Json &params);
    void runAction(const Json &id, const QString &actionId, const Json &params);
    void captureScreen(const Json &id);
    void getAppState(const Json &id);
    void launchApp(const Json &id);

    void callBridge(const QString &method, Json params, std::function<void(BridgeReply)> done);
    Json toolFailure(const BridgeReply &reply) const;
    Json toolResult(const QString &text, const Json *structured = nullptr) const;
    Json toolError(const QString &text) const;

    Json fixedTools() const;
    void updateActions(const Json &appState, bool notify);
    void scheduleActionCheck();
    void checkActions();

    void respond(const Json &id, Json result);
    void respondError(const Json &id, int code, const QString &message);
    void deliver(const Json &id, Json message);
    // The same with the JSON-RPC answer as text.
    void deliverText(const Json &id, const QByteArray &line);
    void sendNow(const Json &message);

    BridgeClient *m_bridge;
    AppLauncher *m_launcher;
    Options m_options;
    bool m_initialized = false;
    QString m_protocolVersion;
    // Requests being answered (id as JSON text) and the batch each came in, if any.
    QHash<QString, std::shared_ptr<Batch>> m_inFlight;
    QSet<QString> m_cancelled;
    // The actions listed the last time the state was read, and tool name -> action id of every
    // action seen so far.
    Json m_actions = Json::array();
    QHash<QString, QString> m_actionOfTool;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

} // namespace liftora::adapter
