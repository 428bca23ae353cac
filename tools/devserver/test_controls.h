#pragma once

#include "http_message.h"

#include <QList>
#include <QString>

class QTcpSocket;

#include <deque>
#include <functional>
#include <optional>

namespace liftora::devserver {

// What the next request(s) to a path get instead of (or before) their normal answer.
struct Fault {
    int id = 0;
    QString server; // "backend", "identity", "outbox"; empty: any
    QByteArray method; // empty: any
    QString path;
    int remaining = 1;
    std::optional<int> status; // answered instead of the normal answer
    Json body; // the body of that answer
    int delayMs = 0; // wait this long, then answer (injected status or the normal one)
    bool hang = false; // never answer; the client has to give up
    int streamMs = 0; // send the answer's body in pieces spread over this long
    int hits = 0;

    Json toJson() const;
};

// Test controls, only present with --test-controls: injected faults and a log of requests, both
// reached under "/_devserver/" on every listener.
class TestControls {
public:
    using HoldClock = std::function<void(std::optional<qint64>)>;
    explicit TestControls(HoldClock holdSyncClock) : _holdSyncClock(std::move(holdSyncClock)) {}

    // Handles "/_devserver/faults", "/_devserver/requests" and "/_devserver/sync-clock".
    HttpResponse handle(const HttpRequest &request);

    // The fault for this request, if one is armed; counts it down.
    std::optional<Fault> take(const QString &server, const HttpRequest &request);

    // Remembers a request and its status (none: left hanging).
    void record(const QString &server, const HttpRequest &request, std::optional<int> status);

    // Statuses an injected answer may have.
    static bool isInjectableStatus(int status);

    // Writes `body` to `socket` (whose answer head is written up to its blank line) in pieces
    // spread over `durationMs`, about one every 100 ms, then closes the connection if `close`:
    // a slow link that keeps moving. A socket that goes away stops it.
    static void streamBody(QTcpSocket *socket, QByteArray body, int durationMs, bool close);

private:
    HttpResponse addFault(const HttpRequest &request);
    HttpResponse setSyncClock(const HttpRequest &request);

    HoldClock _holdSyncClock;
    QList<Fault> _faults;
    int _nextId = 1;
    std::deque<Json> _requests;
};

} // namespace liftora::devserver
