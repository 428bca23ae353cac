#pragma once

// The bridge's reading of an HTTP request head, before the WebSocket upgrade. Plain functions
// without sockets, so they can be tested and fuzzed on their own.

#include <QByteArray>
#include <QList>

#include <optional>
#include <utility>

namespace liftora {

// The request line and headers of an HTTP request; header names lower-cased.
struct RequestHead {
    bool valid = false;
    QByteArray method;
    QByteArray path; // without the query
    QByteArray version;
    QList<std::pair<QByteArray, QByteArray>> headers;

    std::optional<QByteArray> header(const QByteArray &name) const;
    // Whether the comma-separated header holds `token` (compared lower-cased).
    bool headerHasToken(const QByteArray &name, const QByteArray &token) const;
};

// The head up to, not including, the blank line that ends it.
RequestHead parseHead(const QByteArray &head);

bool isWebSocketUpgrade(const RequestHead &head);

// Compares without stopping at the first difference, so the time taken tells nothing about
// how much of a guessed token was right. (The token's length is public: always 64.)
bool constantTimeEquals(const QByteArray &a, const QByteArray &b);

} // namespace liftora
