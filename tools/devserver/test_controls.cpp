/*
 * Lets tests steer the server over HTTP: handle plans faults, lists the requests seen and sets the
 * clock for sync stamps. addFault validates a rule and appends it to _faults; take matches a
 * request against that list, uses up one of the rule's turns and returns a copy. take itself
 * neither waits nor answers, so its caller has to carry out the effect. streamBody sends a body in
 * timed pieces, and record feeds the bounded log that handle returns oldest first.
 */
#include "test_controls.h"

#include <QDateTime>
#include <QTcpSocket>
#include <QTimer>

#include <algorithm>
#include <memory>
#include <array>

namespace liftora::devserver {

namespace {
constexpr std::size_t kRequestLogSize = 1000;
// Caps both delayMs and streamMs. The messages in addFault spell the number out, so change them
// together.
constexpr int kMaxDelayMs = 600000;

// The refusal text in addFault repeats these statuses and must be kept in step.
constexpr std::array kInjectableStatuses = {200, 201, 202, 204, 400, 401, 403, 404, 405, 408, 409,
                                            410, 413, 415, 422, 429, 500, 501, 502, 503, 504};

HttpResponse badRule(const QString &detail)
{
    return HttpResponse::json(400, {{"detail", toStd(detail)}});
}

bool isNonNegativeInt(const Json &value)
{
    // The type is tested first because get throws on a text. An unsigned value too large for long
    // long turns negative and is refused too.
    return value.is_number_integer() && value.get<long long>() >= 0;
}
} // namespace

Json Fault::toJson() const
{
    // An empty server or method matches any and is shown as null, as is a status that was not
    // given.
    Json out = {{"id", id},
                {"server", server.isEmpty() ? Json() : Json(toStd(server))},
                {"method", method.isEmpty() ? Json() : Json(method.toStdString())},
                {"path", toStd(path)},
                {"remaining", remaining},
                {"status", status ? Json(*status) : Json()},
                {"body", body},
                {"delayMs", delayMs},
                {"hang", hang},
                {"streamMs", streamMs},
                {"hits", hits}};
    return out;
}

bool TestControls::isInjectableStatus(int status)
{
    return std::find(kInjectableStatuses.begin(), kInjectableStatuses.end(), status) != kInjectableStatuses.end();
}

HttpResponse TestControls::handle(const HttpRequest &request)
{
    if (request.path == u"/_devserver/faults") {
        if (request.method == "GET") {
            Json list = Json::array();
            for (const Fault &fault : _faults)
                list.push_back(fault.toJson());
            return HttpResponse::json(200, {{"faults", list}});
        }
        if (request.method == "POST")
            return addFault(request);
        if (request.method == "DELETE") {
            // _nextId is left alone, so rules added later don't reuse the ids of cleared ones.
            _faults.clear();
            return HttpResponse::empty(204);
        }
        return HttpResponse::json(405, {{"detail", "Use GET, POST or DELETE."}});
    }
    if (request.path == u"/_devserver/requests") {
        if (request.method == "GET") {
            Json list = Json::array();
            for (const Json &entry : _requests)
                list.push_back(entry);
            return HttpResponse::json(200, {{"requests", list}});
        }
        if (request.method == "DELETE") {
            _requests.clear();
            return HttpResponse::empty(204);
        }
        return HttpResponse::json(405, {{"detail", "Use GET or DELETE."}});
    }
    if (request.path == u"/_devserver/sync-clock") {
        if (request.method == "PUT")
            return setSyncClock(request);
        return HttpResponse::json(405, {{"detail", "Use PUT."}});
    }
    return HttpResponse::json(404, {{"detail", "Not found"}});
}

HttpResponse TestControls::setSyncClock(const HttpRequest &request)
{
    bool ok = false;
    const Json body = parseJsonBody(request.body, &ok);
    // A bad body or a missing "at" becomes 0, which is neither null nor a text and is refused
    // below. Only an explicit null releases the clock.
    const Json at = ok && body.is_object() ? body.value("at", Json(0)) : Json(0);
    if (at.is_null()) {
        _holdSyncClock(std::nullopt);
        return HttpResponse::json(200, {{"at", nullptr}});
    }
    // A text without Z or an offset is read as local time.
    const QDateTime time = QDateTime::fromString(textOf(at), Qt::ISODateWithMs);
    if (!at.is_string() || !time.isValid())
        return badRule(QStringLiteral("Send {\"at\": an ISO 8601 date-time, or null for the "
                                      "real clock}."));
    _holdSyncClock(time.toMSecsSinceEpoch());
    return HttpResponse::json(200, {{"at", toStd(isoUtcMs(time.toMSecsSinceEpoch()))}});
}

HttpResponse TestControls::addFault(const HttpRequest &request)
{
    bool ok = false;
    const Json rule = parseJsonBody(request.body, &ok);
    if (!ok || !rule.is_object())
        return badRule(QStringLiteral("The body must be a JSON object."));

    // Stored only after the last check, so a refused rule leaves the list and _nextId unchanged.
    Fault fault;
    const Json path = rule.value("path", Json());
    if (!path.is_string() || !textOf(path).startsWith(u'/'))
        return badRule(QStringLiteral("\"path\" must be a text beginning with \"/\"."));
    fault.path = textOf(path);

    const Json server = rule.value("server", Json());
    if (!server.is_null()) {
        const QString name = textOf(server);
        if (name != u"backend" && name != u"identity" && name != u"outbox")
            return badRule(QStringLiteral("\"server\" must be \"backend\", \"identity\" or \"outbox\"."));
        fault.server = name;
    }
    const Json method = rule.value("method", Json());
    if (!method.is_null()) {
        if (!method.is_string() || method.get<std::string>().empty())
            return badRule(QStringLiteral("\"method\" must be a text such as \"GET\"."));
        // take compares methods exactly, so "get" is stored as "GET".
        fault.method = QByteArray::fromStdString(method.get<std::string>()).toUpper();
    }
    const Json count = rule.value("count", Json(1));
    // Compared as long long before the narrowing to int, so an oversized count is refused, not cut
    // down.
    if (!count.is_number_integer() || count.get<long long>() < 1 || count.get<long long>() > 100000)
        return badRule(QStringLiteral("\"count\" must be an integer from 1 to 100000."));
    fault.remaining = count.get<int>();

    const Json status = rule.value("status", Json());
    if (!status.is_null()) {
        if (!status.is_number_integer() || !isInjectableStatus(status.get<int>()))
            return badRule(QStringLiteral("\"status\" must be one of 200, 201, 202, 204, 400, "
                                          "401, 403, 404, 405, 408, 409, 410, 413, 415, 422, "
                                          "429, 500, 501, 502, 503, 504."));
        fault.status = status.get<int>();
        // Read only together with a status. An explicit null is kept; with the key missing, 503
        // gives {"detail": "Injected failure (status 503)"}.
        fault.body = rule.contains("body")
                         ? rule["body"]
                         : Json{{"detail", "Injected failure (status " + std::to_string(*fault.status) + ")"}};
    }
    const Json delay = rule.value("delayMs", Json(0));
    if (!isNonNegativeInt(delay) || delay.get<long long>() > kMaxDelayMs)
        return badRule(QStringLiteral("\"delayMs\" must be an integer from 0 to 600000."));
    fault.delayMs = delay.get<int>();
    const Json hang = rule.value("hang", Json(false));
    if (!hang.is_boolean())
        return badRule(QStringLiteral("\"hang\" must be true or false."));
    fault.hang = hang.get<bool>();

    const Json stream = rule.value("streamMs", Json(0));
    if (!isNonNegativeInt(stream) || stream.get<long long>() > kMaxDelayMs)
        return badRule(QStringLiteral("\"streamMs\" must be an integer from 0 to 600000."));
    fault.streamMs = stream.get<int>();

    // Hang excludes the other effects, while status, delay and stream may be combined.
    if (fault.hang && (fault.status || fault.delayMs > 0 || fault.streamMs > 0))
        return badRule(QStringLiteral("A hanging request has no status, no delay and no stream."));
    if (!fault.hang && !fault.status && fault.delayMs == 0 && fault.streamMs == 0)
        return badRule(QStringLiteral("Give \"status\", \"delayMs\", \"streamMs\" or \"hang\"."));

    fault.id = _nextId++;
    _faults.append(fault);
    return HttpResponse::json(201, fault.toJson());
}

std::optional<Fault> TestControls::take(const QString &server, const HttpRequest &request)
{
    // The first match in the order of adding wins, so a second rule for the same request waits
    // until the first is used up.
    for (qsizetype i = 0; i < _faults.size(); ++i) {
        Fault &fault = _faults[i];
        if (fault.path != request.path || (!fault.server.isEmpty() && fault.server != server)
            || (!fault.method.isEmpty() && fault.method != request.method))
            continue;
        ++fault.hits;
        // Copied before the removal, after which the reference would dangle. With count 2 the
        // first copy has hits 1 and remaining 2, the second hits 2 and remaining 1, and then the
        // rule goes.
        const Fault taken = fault;
        if (--fault.remaining == 0)
            _faults.removeAt(i);
        return taken;
    }
    return std::nullopt;
}

void TestControls::streamBody(QTcpSocket *socket, QByteArray body, int durationMs, bool close)
{
    constexpr int kPieceMs = 100;
    // About one piece per 100 ms, but at least one and no more than there are bytes. For 1000
    // bytes in 750 ms: 7 pieces of 143 bytes, rounded up, one every 107 ms, the last with 142. An
    // empty body gives one empty piece.
    const qsizetype pieces = std::clamp<qsizetype>(durationMs / kPieceMs, 1, std::max<qsizetype>(body.size(), 1));
    const qsizetype pieceSize = (body.size() + pieces - 1) / std::max<qsizetype>(pieces, 1);
    const int intervalMs = int(durationMs / pieces);
    auto *timer = new QTimer(socket); // goes with the socket if the client gives up
    // Shared because the lambda's captures are const, yet each tick must continue where the one
    // before stopped.
    auto offset = std::make_shared<qsizetype>(0);
    const auto writePiece = [socket, timer, body, offset, pieceSize, close] {
        const QByteArray piece = body.mid(*offset, pieceSize);
        *offset += piece.size();
        socket->write(piece);
        if (*offset < body.size())
            return;
        // Stopped at once, since deleteLater acts only when control is back in the event loop.
        timer->stop();
        timer->deleteLater();
        if (close)
            socket->disconnectFromHost(); // after what is written has gone out
    };
    // With the socket as context, the connection ends when the socket is destroyed. The first
    // piece goes out after one interval, not at once.
    QObject::connect(timer, &QTimer::timeout, socket, writePiece);
    timer->start(intervalMs);
}

// A missing status is logged as null, and of the Authorization header only whether it has a value.
void TestControls::record(const QString &server, const HttpRequest &request, std::optional<int> status)
{
    // Paths only: queries may carry tokens (mail links).
    _requests.push_back({{"server", toStd(server)},
                         {"method", request.method.toStdString()},
                         {"path", toStd(request.path)},
                         {"status", status ? Json(*status) : Json()},
                         {"authorization", !request.header("Authorization").isEmpty()}});
    // Drops the oldest entries, so the 1001st pushes out the first.
    while (_requests.size() > kRequestLogSize)
        _requests.pop_front();
}

} // namespace liftora::devserver
