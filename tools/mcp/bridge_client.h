#pragma once

#include "json.h"

#include <QElapsedTimer>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>

#include <chrono>
#include <functional>
#include <optional>

class QTimer;
class QWebSocket;

namespace liftora::adapter {

// The app's session file (docs/bridge-protocol.md): where its bridge listens and the token.
struct BridgeSession {
    QString host;
    int port = 0;
    QString token;
    qint64 pid = 0;
};

// How one bridge call ended.
enum class BridgeFailure {
    None, // the bridge answered (with ok true or false)
    NotRunning, // no session file, its process is gone, or the connection was refused
    ConnectionLost, // the connection closed before the answer came
    TimedOut, // no answer in time
};

struct BridgeReply {
    BridgeFailure failure = BridgeFailure::None;
    // The bridge's answer: {"id", "ok", "result"} or {"id", "ok", "error"}.
    Json answer;
    // Why it failed, for the text the assistant reads (never holds the token).
    QString detail;
    // The answer's text as it came (UTF-8).
    QByteArray text;
    // The text of "result" within `text`, without parsing or printing it again: the bridge writes
    // its answers compact with the keys "id", "ok", "result" in this order. Empty when the answer
    // is not of that form.
    QByteArray rawResult() const;

    bool answered() const { return failure == BridgeFailure::None; }
    bool ok() const;
    // "result" of a successful answer, "error" of a failed one.
    const Json &result() const;
    QString error() const;
};

// A client of the running app's bridge. It finds the app through the session file at each
// connection, so an app that restarted (new port and token) is found again by the next call;
// calls made while it connects wait for the connection.
class BridgeClient : public QObject {
    Q_OBJECT
public:
    struct Options {
        // Empty: where the app writes it (defaultSessionFilePath()).
        QString sessionFilePath;
        std::chrono::milliseconds connectTimeout{5000};
        // An action's handler may wait on the store or the network (sync): generous.
        std::chrono::milliseconds callTimeout{60000};
        // A capture of a large window is a few megabytes of Base64.
        qint64 maxAnswerBytes = 64 * 1024 * 1024;
    };
    using Callback = std::function<void(BridgeReply)>;

    explicit BridgeClient(Options options, QObject *parent = nullptr);
    ~BridgeClient() override;

    // Sends {"id", "method", "params"} and calls `done` once with the outcome, never before
    // this function returns.
    void call(const QString &method, Json params, Callback done);
    bool isConnected() const;
    // Closes the connection; pending calls fail as lost.
    void disconnectFromApp();
    QString sessionFilePath() const { return m_options.sessionFilePath; }

    // "LOCALAPPDATA" if set and not empty, else the per-user data folder; then
    // "Liftora/mcp_session.json" under it, as the app resolves it.
    static QString defaultSessionFilePath();
    // The session file's record; nothing (with the reason in `why`) when it is missing,
    // unreadable, malformed, not the owner's alone, or names no loopback host.
    static std::optional<BridgeSession> readSession(const QString &path, QString *why = nullptr);
    // Whether a process with this id runs (a stale file names one that is gone).
    static bool processRunning(qint64 pid);

Q_SIGNALS:
    // The connection closed (the app quit, restarted or dropped us).
    void connectionClosed();

private:
    struct Pending {
        QString method;
        Json params;
        Callback done;
        qint64 deadlineMs = 0;
        bool sent = false;
    };
    enum class State { Idle, Connecting, Connected };

    void connectNow();
    void onConnected(QWebSocket *socket);
    void onGone(QWebSocket *socket, const QString &why);
    void onMessage(const QString &text);
    void send(const QString &id, Pending &pending);
    void finish(const QString &id, BridgeReply reply);
    void failAll(BridgeFailure failure, const QString &detail, bool onlySent);
    void expire();

    Options m_options;
    State m_state = State::Idle;
    QPointer<QWebSocket> m_socket;
    QHash<QString, Pending> m_pending;
    // One timer sweeps the calls past their deadline, rather than one timer per call.
    QTimer *m_expiry = nullptr;
    QElapsedTimer m_clock;
    quint64 m_nextId = 1;
};

} // namespace liftora::adapter
