#pragma once

#include "mcp_action.h"
#include "mcp_app_state.h"

#include <QByteArray>
#include <QCoroTask>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <chrono>
#include <optional>

class QTcpServer;
class QTcpSocket;
class QWebSocket;
class QWebSocketServer;

namespace liftora {

class McpCaptureService;

// The state entries the bridge reads and writes. The scope owns them; any may be missing in
// tests that do not need it.
struct McpBridgeEntries {
    McpActionRegistry *registry = nullptr;
    McpConnectedEntry *connected = nullptr;
    McpExecutingActionEntry *executingAction = nullptr;
    McpRouteEntry *currentRoute = nullptr;
    McpRouteEntry *subRoute = nullptr;
    McpFocusedContextEntry *focusedContext = nullptr;
    McpCaptureService *capture = nullptr;
};

// The assistant bridge: a WebSocket server on 127.0.0.1 at a port the system picks, guarded by
// a token made afresh at each start and published in the session file. It answers the four
// methods of the wire protocol (docs/bridge-protocol.md) and runs the registered actions.
class McpBridgeService : public QObject {
    Q_OBJECT
public:
    struct Options {
        // A connection must send its whole request head within this time and size.
        std::chrono::milliseconds headTimeout{5000};
        qsizetype maxHeadBytes = 16 * 1024;
        // Largest request message (and frame) a client may send.
        qint64 maxMessageBytes = 4 * 1024 * 1024;
        // How long dispose waits for each client to close before dropping it; also how long a
        // client dropped for unread answers has to take them and the close frame.
        std::chrono::milliseconds closeTimeout{2000};
        // A head not complete within this time is overdue: the client is slow or silent. Until
        // then a connection does not count against maxOverdueHeads, so a burst of assistants
        // connecting at once is served whole, however many there are.
        std::chrono::milliseconds headGrace{2000};
        // Overdue heads kept, at most; a newly overdue one pushes out the oldest.
        qsizetype maxOverdueHeads = 64;
        // Connections still sending their request head (overdue or not), at most; a new one
        // pushes out the oldest overdue one, else the oldest. Bounds the descriptors a flood
        // can hold within the grace time.
        qsizetype maxPendingHeads = 1024;
        // Answers waiting for a client that does not read them, in bytes (JSON text); past it the
        // client is closed with 1008 (policy violated) and dropped.
        qint64 maxQueuedAnswerBytes = 16 * 1024 * 1024;
    };

    explicit McpBridgeService(McpBridgeEntries entries, QObject *parent = nullptr);
    McpBridgeService(McpBridgeEntries entries, Options options, QObject *parent = nullptr);
    // Stops at once if still listening: drops the clients and removes the session file.
    ~McpBridgeService() override;

    // Listens and writes the session file; does nothing while a server is set. A failure is
    // logged and leaves the bridge stopped; it never throws.
    QCoro::Task<void> start();
    // Closes the clients (waiting for each), stops listening and removes the session file.
    QCoro::Task<void> dispose();

    bool isListening() const;
    quint16 port() const;
    QString sessionFilePath() const { return m_sessionFilePath; }
    qsizetype clientCount() const { return m_clients.size(); }
    // Connections accepted and not yet upgraded (or answered and still closing).
    qsizetype pendingHeadCount() const { return m_heads.size(); }
    // Of those, the ones whose head is overdue (past headGrace).
    qsizetype overdueHeadCount() const { return m_overdueHeads.size(); }

    // The answer to one text frame of a client, or nothing when none is sent (a malformed
    // request, an id or method that is not text). What handleMessage sends; callable without
    // a connection.
    QCoro::Task<std::optional<McpJson>> answerMessage(QString text);

private:
    void scheduleAccept();
    void acceptConnections();
    void watchHead(QTcpSocket *socket);
    void dropHead(QTcpSocket *socket);
    void headOverdue(QTcpSocket *socket);
    void inspectHead(QTcpSocket *socket);
    void answerAndClose(QTcpSocket *socket, int status);
    void acceptWebSockets();
    void addClient(QWebSocket *client);
    void clientGone(QWebSocket *client);
    void sendAnswer(QWebSocket *client, const QString &text);
    void dropUnreadClient(QWebSocket *client);
    void dropClients();
    void forgetServer();
    bool sessionFileIsOurs() const;

    QCoro::Task<void> handleMessage(QPointer<QWebSocket> client, QString text);
    QCoro::Task<McpJson> dispatch(QString method, McpJson params);
    QCoro::Task<McpJson> handleRunAction(McpJson params);
    QCoro::Task<McpJson> handleCaptureScreen();
    McpJson appState() const;

    QPointer<McpActionRegistry> m_registry;
    QPointer<McpConnectedEntry> m_connected;
    QPointer<McpExecutingActionEntry> m_executingAction;
    QPointer<McpRouteEntry> m_currentRoute;
    QPointer<McpRouteEntry> m_subRoute;
    QPointer<McpFocusedContextEntry> m_focusedContext;
    QPointer<McpCaptureService> m_capture;
    Options m_options;

    QPointer<QTcpServer> m_server;
    QString m_sessionFilePath;
    QString m_token;
    QList<QWebSocket *> m_clients;
    // Connections whose request head is pending, oldest first; children of the listening server.
    QList<QTcpSocket *> m_heads;
    // Those of m_heads past the grace time, oldest first.
    QList<QTcpSocket *> m_overdueHeads;
    bool m_acceptScheduled = false;

    // Does the WebSocket handshake for connections whose request head passed the checks; lives
    // as long as the service, since upgraded sockets stay its children.
    QWebSocketServer *m_webSockets;
    // What this process wrote to the session file, to remove only its own file.
    QByteArray m_sessionContent;
};

} // namespace liftora
