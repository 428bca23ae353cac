/*
 * Turns the raw bytes of an HTTP request head into a `RequestHead` and answers questions about it.
 * `parseHead` stores header names trimmed and lower-cased, and the lookups and
 * `isWebSocketUpgrade` rely on that by asking with lower-case names. `constantTimeEquals` stands
 * apart and works on plain bytes.
 */
#include "mcp_request_head.h"

namespace liftora {

std::optional<QByteArray> RequestHead::header(const QByteArray &name) const
{
    // The first header of that name wins when it is repeated; `name` must already be lower-case to
    // match.
    for (const auto &[key, value] : headers) {
        if (key == name)
            return value;
    }
    return std::nullopt;
}

bool RequestHead::headerHasToken(const QByteArray &name, const QByteArray &token) const
{
    const std::optional<QByteArray> value = header(name);
    if (!value)
        return false;
    for (const QByteArray &part : value->split(',')) {
        if (part.trimmed().toLower() == token)
            return true;
    }
    return false;
}

RequestHead parseHead(const QByteArray &head)
{
    RequestHead result;
    const QList<QByteArray> lines = head.split('\n');
    if (lines.isEmpty())
        return result;
    const QList<QByteArray> requestLine = lines.first().trimmed().split(' ');
    // Exactly three parts are needed, so a doubled space between them, which yields an empty
    // fourth part, leaves `valid` false.
    if (requestLine.size() != 3 || requestLine[1].isEmpty())
        return result;
    result.method = requestLine[0];
    // The query is not part of the path.
    const QByteArray target = requestLine[1];
    const qsizetype query = target.indexOf('?');
    result.path = query < 0 ? target : target.left(query);
    result.version = requestLine[2];
    for (qsizetype i = 1; i < lines.size(); ++i) {
        // Splitting at '\n' leaves the '\r' of each line ending, which trimming removes.
        const QByteArray line = lines[i].trimmed();
        if (line.isEmpty())
            continue;
        const qsizetype colon = line.indexOf(':');
        // A line without a colon, or with nothing before it, ends the parse: method, path and
        // earlier headers stay filled in, but `valid` remains false.
        if (colon <= 0)
            return result;
        result.headers.append({line.left(colon).trimmed().toLower(), line.mid(colon + 1).trimmed()});
    }
    result.valid = true;
    return result;
}

bool constantTimeEquals(const QByteArray &a, const QByteArray &b)
{
    if (a.size() != b.size())
        return false;
    // volatile keeps the compiler from turning the loop into one that stops early; a bit once set
    // by the OR stays set, so zero at the end means all bytes matched.
    volatile unsigned char difference = 0;
    for (qsizetype i = 0; i < a.size(); ++i)
        difference = difference | static_cast<unsigned char>(a[i] ^ b[i]);
    return difference == 0;
}

// "Connection: keep-alive, Upgrade" passes, since tokens are compared one by one in lower case. Of
// host, key and version only a non-empty value is asked for.
bool isWebSocketUpgrade(const RequestHead &head)
{
    return head.method == "GET" && head.version == "HTTP/1.1" && head.headerHasToken("upgrade", "websocket")
           && head.headerHasToken("connection", "upgrade") && !head.header("host").value_or(QByteArray()).isEmpty()
           && !head.header("sec-websocket-key").value_or(QByteArray()).isEmpty()
           && !head.header("sec-websocket-version").value_or(QByteArray()).isEmpty();
}

} // namespace liftora
