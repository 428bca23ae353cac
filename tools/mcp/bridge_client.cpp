/*
 * Keeps one WebSocket connection to the app and carries calls over it as JSON text messages,
 * matched to their answers by id. call() parks each request in m_pending; one made while idle
 * leads to connectNow(), which reads the session file, checks its process and opens the socket,
 * and onConnected() then sends what waited. Answers, deadlines and lost connections all end in
 * finish(), which removes the entry before it runs the callback, so a callback runs at most once
 * and may itself make new calls. m_state and m_socket say which socket's signals still count.
 */
#include "bridge_client.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHostAddress>
#include <QLoggingCategory>
#include <QNetworkRequest>
#include <QStandardPaths>
#include <QTimer>
#include <QUrl>
#include <QWebSocket>

#include <algorithm>

#if defined(Q_OS_UNIX)
#include <cerrno>
#include <signal.h>
#elif defined(Q_OS_WIN)
#include <windows.h>
#endif

Q_LOGGING_CATEGORY(lcBridgeClient, "liftora.mcp.adapter.bridge")

namespace liftora::adapter {

namespace {
// The file is one short line; anything much larger is not the app's.
constexpr qint64 kMaxSessionFileBytes = 64 * 1024;
} // namespace

bool BridgeReply::ok() const
{
    // value() throws on JSON that is not an object, so that check has to come first. An answer
    // without "ok" counts as failed.
    return answered() && answer.is_object() && answer.value("ok", false) == true;
}

const Json &BridgeReply::result() const
{
    // Static, so that a reference can be returned even when the reply holds no such member.
    static const Json empty = Json::object();
    if (!answer.is_object())
        return empty;
    // The reference points into this reply and must not outlive it.
    const auto it = answer.find(ok() ? "result" : "error");
    return it == answer.end() ? empty : *it;
}

QByteArray BridgeReply::rawResult() const
{
    // With exactly three members and the prefix below matched, "result" is the last one. A fourth
    // member would otherwise end up inside the slice.
    if (!ok() || answer.size() != 3)
        return {};
    const QByteArray prefix = "{\"id\":" + QByteArray::fromStdString(answer["id"].dump()) + ",\"ok\":true,\"result\":";
    if (!text.startsWith(prefix) || !text.endsWith('}'))
        return {};
    // For {"id":"a7","ok":true,"result":{}} the prefix is 30 of 33 characters long, so 33 - 30 - 1
    // = 2 characters remain: the {} without the closing brace of the answer.
    return text.mid(prefix.size(), text.size() - prefix.size() - 1);
}

QString BridgeReply::error() const
{
    const Json &e = result();
    // A string error is given without its JSON quotes, anything else as JSON text. A reply that
    // was never answered gives "{}" here; its reason is in `detail`.
    return e.is_string() ? toQString(e) : QString::fromStdString(e.dump());
}

BridgeClient::BridgeClient(Options options, QObject *parent) : QObject(parent), m_options(std::move(options))
{
    if (m_options.sessionFilePath.isEmpty())
        m_options.sessionFilePath = defaultSessionFilePath();
    m_clock.start();
    m_expiry = new QTimer(this);
    // A tenth of the timeout, kept between 10 ms and 1 s: 60000 ms would give 6000 and becomes
    // 1000. A call can thus expire up to about one interval late.
    m_expiry->setInterval(std::clamp<qint64>(m_options.callTimeout.count() / 10, 10, 1000));
    connect(m_expiry, &QTimer::timeout, this, &BridgeClient::expire);
}

BridgeClient::~BridgeClient()
{
    // The signals are cut before abort(), so onGone() cannot run on an object being destroyed.
    // Calls still pending are dropped without running their callbacks.
    if (m_socket) {
        m_socket->disconnect(this);
        m_socket->abort();
        delete m_socket;
    }
}

QString BridgeClient::defaultSessionFilePath()
{
    QString base = qEnvironmentVariable("LOCALAPPDATA");
    if (base.isEmpty())
        base = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    return QDir::toNativeSeparators(QDir(base).filePath(QStringLiteral("Liftora/mcp_session.json")));
}

std::optional<BridgeSession> BridgeClient::readSession(const QString &path, QString *why)
{
    const auto fail = [&](const QString &reason) -> std::optional<BridgeSession> {
        if (why)
            *why = reason;
        return std::nullopt;
    };
    QFile file(path);
    if (!file.exists())
        return fail(QStringLiteral("no session file at %1").arg(path));
    if (!file.open(QIODevice::ReadOnly))
        return fail(QStringLiteral("the session file cannot be read: %1").arg(file.errorString()));
#if defined(Q_OS_UNIX)
    // The app writes it owner-only; one that others may change could send us to their server.
    if (file.permissions() & (QFileDevice::WriteGroup | QFileDevice::WriteOther))
        return fail(QStringLiteral("the session file may be changed by other users; not trusted"));
#endif
    // One byte more than allowed is asked for, so an oversized file shows without being read
    // whole.
    const QByteArray text = file.read(kMaxSessionFileBytes + 1);
    if (text.size() > kMaxSessionFileBytes)
        return fail(QStringLiteral("the session file is too large"));
    const std::optional<Json> json = parseOutsideJson(std::string_view(text.constData(), size_t(text.size())));
    if (!json || !json->is_object())
        return fail(QStringLiteral("the session file is not a JSON object"));
    const Json &o = *json;
    const auto host = o.find("host");
    const auto port = o.find("port");
    const auto token = o.find("token");
    const auto pid = o.find("pid");
    if (host == o.end() || !host->is_string() || port == o.end() || !port->is_number_integer() || token == o.end()
        || !token->is_string() || pid == o.end() || !pid->is_number_integer())
        return fail(QStringLiteral("the session file lacks host, port, token or pid"));
    BridgeSession session;
    // The host has to be a numeric address: QHostAddress does not resolve names, so "localhost"
    // fails the loopback check below.
    session.host = toQString(*host);
    session.token = toQString(*token);
    // Checked as 64 bits before it is narrowed: 4294967376 would become port 80 as a 32-bit int.
    const qint64 portValue = port->get<qint64>();
    if (portValue < 1 || portValue > 65535)
        return fail(QStringLiteral("the session file names no valid port"));
    session.port = int(portValue);
    session.pid = pid->get<qint64>();
    // The bridge only ever listens on loopback; a file naming another host is not the app's.
    if (!QHostAddress(session.host).isLoopback())
        return fail(QStringLiteral("the session file names a host that is not loopback"));
    return session;
}

bool BridgeClient::processRunning(qint64 pid)
{
    // To kill(), zero and negative ids mean process groups, not one process.
    if (pid <= 0)
        return false;
#if defined(Q_OS_UNIX)
    // A larger number would be cut by the cast and could name some other process.
    if (pid > std::numeric_limits<pid_t>::max())
        return false;
    // Signal 0 delivers nothing and only tests for existence. EPERM means that the process exists
    // but belongs to another user, so it counts as running.
    if (::kill(pid_t(pid), 0) != 0 && errno != EPERM)
        return false;
#if defined(Q_OS_LINUX)
    // A process that has ended but was not yet reaped (where nobody reaps orphans, in containers)
    // still takes signals: its state in /proc says it is gone.
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    // When /proc cannot be read, the answer from kill() stands.
    if (stat.open(QIODevice::ReadOnly)) {
        const QByteArray text = stat.read(4096);
        // The program name stands in parentheses and may itself hold ")" or spaces, so the last
        // ")" is the one to find. In "42 (a) b) Z 1" the state letter is two characters after it.
        const qsizetype close = text.lastIndexOf(')');
        if (close >= 0 && close + 2 < text.size() && (text[close + 2] == 'Z' || text[close + 2] == 'X'))
            return false;
    }
#endif
    return true;
#elif defined(Q_OS_WIN)
    HANDLE process = ::OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, DWORD(pid));
    // Being refused access still proves that the process exists.
    if (!process)
        return ::GetLastError() == ERROR_ACCESS_DENIED;
    DWORD code = 0;
    // A process that has ended can still be opened while someone holds a handle to it, so the exit
    // code decides.
    const bool running = ::GetExitCodeProcess(process, &code) && code == STILL_ACTIVE;
    ::CloseHandle(process);
    return running;
#else
    return true; // the connection attempt decides
#endif
}

bool BridgeClient::isConnected() const
{
    return m_state == State::Connected;
}

void BridgeClient::call(const QString &method, Json params, Callback done)
{
    // Ids ("a1", "a2", ...) are not reused across connections, so a late answer to an expired call
    // finds no entry and is dropped.
    const QString id = QStringLiteral("a%1").arg(m_nextId++);
    Pending &pending = m_pending[id];
    pending.method = method;
    pending.params = std::move(params);
    pending.done = std::move(done);
    // The time runs from here, so waiting for the connection counts towards it.
    pending.deadlineMs = m_clock.elapsed() + m_options.callTimeout.count();
    if (!m_expiry->isActive())
        m_expiry->start();
    switch (m_state) {
    case State::Connected:
        send(id, pending);
        break;
    case State::Connecting:
        // onConnected() sends it, or onGone() fails it.
        break;
    case State::Idle:
        // A turn later, so `done` never runs inside call().
        QTimer::singleShot(0, this, [this] {
            // Several calls in one turn each queue this; the first connects and the rest find the
            // state changed or nothing pending.
            if (m_state == State::Idle && !m_pending.isEmpty())
                connectNow();
        });
        break;
    }
}

void BridgeClient::disconnectFromApp()
{
    // Taking the same path as a lost connection also emits connectionClosed() if the connection
    // was up.
    if (m_socket)
        onGone(m_socket, QStringLiteral("closed by the adapter"));
}

void BridgeClient::connectNow()
{
    QString why;
    const std::optional<BridgeSession> session = readSession(m_options.sessionFilePath, &why);
    if (session && !processRunning(session->pid))
        why = QStringLiteral("the session file names a process that is not running");
    // readSession() fills `why` whenever it returns nothing, so an empty `why` means the session
    // can be used.
    if (!session || !why.isEmpty()) {
        qCDebug(lcBridgeClient) << "app not found:" << why;
        failAll(BridgeFailure::NotRunning, why, false);
        return;
    }

    auto *socket = new QWebSocket(QString(), QWebSocketProtocol::VersionLatest, this);
    socket->setMaxAllowedIncomingMessageSize(quint64(m_options.maxAnswerBytes));
    socket->setMaxAllowedIncomingFrameSize(quint64(m_options.maxAnswerBytes));
    // Both are set before open(), so that the handlers recognise this socket from its first signal
    // on.
    m_socket = socket;
    m_state = State::Connecting;
    connect(socket, &QWebSocket::connected, this, [this, socket] { onConnected(socket); });
    // A failure can raise both this signal and the error below. The first to arrive disconnects
    // the socket in onGone(), so the second does nothing.
    connect(socket, &QWebSocket::disconnected, this, [this, socket] { onGone(socket, socket->errorString()); });
    connect(socket, qOverload<QAbstractSocket::SocketError>(&QWebSocket::error), this,
            [this, socket](QAbstractSocket::SocketError) { onGone(socket, socket->errorString()); });
    connect(socket, &QWebSocket::textMessageReceived, this, &BridgeClient::onMessage);
    // The socket is the timer's context, so the timer dies with it; a connection accepted in time
    // is left alone.
    QTimer::singleShot(m_options.connectTimeout, socket, [this, socket] {
        if (m_state == State::Connecting && m_socket == socket)
            onGone(socket, QStringLiteral("the connection was not accepted in time"));
    });

    QUrl url;
    url.setScheme(QStringLiteral("ws"));
    url.setHost(session->host);
    url.setPort(session->port);
    url.setPath(QStringLiteral("/mcp"));
    QNetworkRequest request(url);
    request.setRawHeader("x-liftora-mcp-token", session->token.toLatin1());
    socket->open(request);
}

void BridgeClient::onConnected(QWebSocket *socket)
{
    if (socket != m_socket || m_state != State::Connecting)
        return;
    m_state = State::Connected;
    qCDebug(lcBridgeClient) << "connected to the app's bridge";
    // Works on a copy of the keys and looks each one up again, so the loop holds no iterator while
    // sending.
    const QStringList ids = m_pending.keys();
    for (const QString &id : ids) {
        auto it = m_pending.find(id);
        if (it != m_pending.end() && !it->sent)
            send(id, *it);
    }
}

void BridgeClient::onGone(QWebSocket *socket, const QString &why)
{
    if (socket != m_socket)
        return;
    const State was = m_state;
    // The state is reset before any callback runs, so a call() made from one sees Idle and queues
    // a new connection.
    m_state = State::Idle;
    m_socket = nullptr;
    // Disconnected first, or abort() could bring us back in here. deleteLater() is needed because
    // this may run inside one of the socket's own signals.
    socket->disconnect(this);
    socket->abort();
    socket->deleteLater();
    if (was == State::Connecting) {
        // Refused, or not the app (a 401 from a stale port someone else took): not running.
        failAll(BridgeFailure::NotRunning,
                QStringLiteral("the app's bridge did not accept the connection (%1)").arg(why), false);
    } else if (was == State::Connected) {
        qCDebug(lcBridgeClient) << "connection to the app closed:" << why;
        failAll(BridgeFailure::ConnectionLost, why, true);
        Q_EMIT connectionClosed();
        // Calls not yet sent (none while connected, but a callback may have queued one) go to
        // the next connection.
        if (!m_pending.isEmpty())
            QTimer::singleShot(0, this, [this] {
                if (m_state == State::Idle && !m_pending.isEmpty())
                    connectNow();
            });
    }
}

void BridgeClient::send(const QString &id, Pending &pending)
{
    Json request = Json::object();
    request["id"] = toJson(id);
    request["method"] = toJson(pending.method);
    request["params"] = pending.params;
    pending.sent = true;
    m_socket->sendTextMessage(QString::fromUtf8(dumpJson(request)));
}

void BridgeClient::onMessage(const QString &text)
{
    const QByteArray utf8 = text.toUtf8();
    std::optional<Json> answer = parseOutsideJson(std::string_view(utf8.constData(), size_t(utf8.size())));
    // Text without a usable id matches no call and is ignored; the call it was meant for ends at
    // its deadline.
    if (!answer || !answer->is_object())
        return;
    const auto id = answer->find("id");
    if (id == answer->end() || !id->is_string())
        return;
    const QString key = toQString(*id); // before the answer moves out from under the iterator
    BridgeReply reply{BridgeFailure::None, std::move(*answer), QString(), QByteArray()};
    reply.text = utf8;
    finish(key, std::move(reply));
}

void BridgeClient::expire()
{
    const qint64 now = m_clock.elapsed();
    // Collected first, because finish() erases entries and its callbacks may add new ones.
    QStringList late;
    for (auto it = m_pending.cbegin(); it != m_pending.cend(); ++it)
        if (it->deadlineMs <= now)
            late << it.key();
    for (const QString &id : std::as_const(late))
        finish(id, {BridgeFailure::TimedOut, Json(), QStringLiteral("no answer in time"), QByteArray()});
    // Asked after the callbacks, since one of them may have queued a new call that needs the
    // timer.
    if (m_pending.isEmpty())
        m_expiry->stop();
}

void BridgeClient::finish(const QString &id, BridgeReply reply)
{
    auto it = m_pending.find(id);
    if (it == m_pending.end())
        return;
    // Moved out and erased before it runs: the callback may change m_pending, which would
    // invalidate the iterator.
    Callback done = std::move(it->done);
    m_pending.erase(it);
    if (done)
        done(std::move(reply));
}

void BridgeClient::failAll(BridgeFailure failure, const QString &detail, bool onlySent)
{
    // The list is fixed before the first callback, so calls made by the callbacks are not failed
    // in the same pass.
    QStringList ids;
    for (auto it = m_pending.cbegin(); it != m_pending.cend(); ++it)
        if (!onlySent || it->sent)
            ids << it.key();
    for (const QString &id : ids)
        finish(id, {failure, Json(), detail, QByteArray()});
}

} // namespace liftora::adapter
