// The stand-in's handling of one HTTP request without sockets: a raw request is read into the
// request the listeners hand on, routed by a listener (Host check, "/_devserver/", the
// service) and answered. The first byte picks the listener: backend, identity server or outbox.
// "$TOKEN" in the request stands for a valid access token of the seeded account, so the fuzzer
// reaches the signed-in endpoints.

#include "devserver/backend_service.h"
#include "devserver/crypto.h"
#include "devserver/http_listener.h"
#include "devserver/identity_service.h"
#include "devserver/jwt.h"
#include "devserver/outbox_service.h"
#include "devserver/store.h"
#include "devserver/test_controls.h"
#include "fuzz_support.h"

#include <QTemporaryDir>
#include <QUrl>
#include <QUrlQuery>

#include <cstddef>
#include <cstdint>
#include <memory>

using namespace liftora::devserver;

namespace {

// Everything DevServer::start makes, except the sockets; one store for the whole run.
struct StandIn {
    QTemporaryDir folder;
    Options options;
    std::unique_ptr<Store> store;
    std::unique_ptr<JwtSigner> signer;
    std::unique_ptr<AccessTokens> tokens;
    std::unique_ptr<TestControls> controls;
    std::unique_ptr<OutboxService> outbox;
    std::unique_ptr<IdentityService> identity;
    std::unique_ptr<BackendService> backend;
    std::unique_ptr<HttpListener> listeners[3];
    QByteArray accessToken;

    StandIn()
    {
        options.clientId = QStringLiteral("liftora-desktop");
        options.passwordIterations = 1; // the password grant stays fast
        store = std::make_unique<Store>(folder.filePath(QStringLiteral("devserver.sqlite")));
        signer = std::make_unique<JwtSigner>(JwtSigner::loadOrCreate(folder.filePath(QStringLiteral("signing.key"))));
        tokens = std::make_unique<AccessTokens>(*signer, options.clientId, options.accessTokenLifetime);
        controls = std::make_unique<TestControls>([this](std::optional<qint64> at) { store->holdSyncClock(at); });
        outbox = std::make_unique<OutboxService>(*store, options);
        identity = std::make_unique<IdentityService>(*store, *tokens, options);
        backend = std::make_unique<BackendService>(*store, *tokens, *outbox, options);
        listeners[0] = std::make_unique<HttpListener>(
            QStringLiteral("backend"), [this](const HttpRequest &r) { return backend->handle(r); }, controls.get());
        listeners[1] = std::make_unique<HttpListener>(
            QStringLiteral("identity"), [this](const HttpRequest &r) { return identity->handle(r); }, controls.get());
        listeners[2] = std::make_unique<HttpListener>(
            QStringLiteral("outbox"), [this](const HttpRequest &r) { return outbox->handle(r); }, controls.get());
        const User user = store->createUser(QStringLiteral("ada@example.test"),
                                            crypto::hashPassword(QStringLiteral("correct horse 1"), 1), true);
        accessToken = tokens->issue(user);
    }
};

// Request line, headers up to the blank line, and the body (the rest, cut to Content-Length
// when that is shorter). Nothing when the head is not an HTTP/1.x request head.
std::optional<HttpRequest> readRequest(const QByteArray &raw)
{
    qsizetype headEnd = raw.indexOf("\r\n\r\n");
    if (headEnd < 0)
        return std::nullopt;
    const QList<QByteArray> lines = raw.left(headEnd).split('\n');
    const QList<QByteArray> requestLine = lines.first().trimmed().split(' ');
    if (requestLine.size() != 3 || !requestLine[2].startsWith("HTTP/1.") || requestLine[1].isEmpty())
        return std::nullopt;
    HttpRequest request;
    request.method = requestLine[0];
    const QUrl url = QUrl::fromEncoded(requestLine[1]);
    request.path = url.path(QUrl::FullyDecoded);
    request.query = QUrlQuery(url);
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray line = lines[i].trimmed();
        const qsizetype colon = line.indexOf(':');
        if (colon <= 0)
            return std::nullopt;
        request.headers.append({line.left(colon).trimmed(), line.mid(colon + 1).trimmed()});
    }
    request.body = raw.mid(headEnd + 4);
    bool hasLength = false;
    const qlonglong length = request.header("Content-Length").toLongLong(&hasLength);
    if (hasLength && length >= 0 && length < request.body.size())
        request.body.truncate(qsizetype(length));
    return request;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    liftora::fuzz::ensureApplication();
    static StandIn standIn;
    if (size == 0)
        return 0;
    QByteArray raw(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1));
    raw.replace("$TOKEN", standIn.accessToken);
    const std::optional<HttpRequest> request = readRequest(raw);
    if (!request)
        return 0;
    HttpListener &listener = *standIn.listeners[data[0] % 3];
    HttpResponse response;
    try {
        response = listener.answer(*request);
    } catch (const std::exception &) {
        // Only the handler's failures are turned into 500 by the listener; the routing around
        // it never throws.
        FUZZ_CHECK(false);
    }
    FUZZ_CHECK(response.status >= 100 && response.status <= 599);
    // A JSON answer is JSON.
    for (const auto &[name, value] : response.headers) {
        if (name == "Content-Type" && value == "application/json")
            FUZZ_CHECK(Json::accept(response.body.constBegin(), response.body.constEnd()));
    }
    return 0;
}
