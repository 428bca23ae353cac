#include "http_client.h"

#include "../common/pending.h"
#include "core/common/json_depth.h"

#include <QCoreApplication>
#include <QCoroNetworkReply>
#include <QCoroTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

#include <algorithm>

namespace liftora {

namespace {

// The most of an answer's body taken in one turn of the event loop.
constexpr qint64 kBodySliceBytes = 1 << 18;

QString describe(HttpException::Kind kind, const QUrl &url, int status, const QString &detail)
{
    switch (kind) {
    case HttpException::Kind::BadResponse:
        return QStringLiteral("HTTP %1 from %2").arg(status).arg(url.toString(QUrl::RemoveQuery));
    case HttpException::Kind::ConnectionError:
        return QStringLiteral("Connection to %1 failed: %2").arg(url.toString(QUrl::RemoveQuery), detail);
    case HttpException::Kind::ConnectTimeout:
        return QStringLiteral("Connecting to %1 timed out").arg(url.toString(QUrl::RemoveQuery));
    case HttpException::Kind::ReceiveTimeout:
        return QStringLiteral("%1 sent nothing for %2 s").arg(url.toString(QUrl::RemoveQuery), detail);
    case HttpException::Kind::TooLarge:
        return QStringLiteral("The answer from %1 is larger than %2 bytes, the most this client takes")
            .arg(url.toString(QUrl::RemoveQuery), detail);
    case HttpException::Kind::Cancelled:
        break;
    }
    return QStringLiteral("Request to %1 was cancelled").arg(url.toString(QUrl::RemoveQuery));
}

bool isConnectionError(QNetworkReply::NetworkError error)
{
    switch (error) {
    case QNetworkReply::ConnectionRefusedError:
    case QNetworkReply::RemoteHostClosedError:
    case QNetworkReply::HostNotFoundError:
    case QNetworkReply::TemporaryNetworkFailureError:
    case QNetworkReply::NetworkSessionFailedError:
    case QNetworkReply::UnknownNetworkError:
    case QNetworkReply::ProxyConnectionRefusedError:
    case QNetworkReply::ProxyNotFoundError:
    case QNetworkReply::SslHandshakeFailedError:
        return true;
    default:
        return false;
    }
}

QByteArray jsonBytes(const QJsonValue &value)
{
    if (value.isObject())
        return QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact);
    if (value.isArray())
        return QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact);
    return QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact).mid(1).chopped(1);
}

} // namespace

QUrl HttpRequest::url() const
{
    QUrl url = baseUrl;
    QString base = url.path();
    if (base.endsWith(u'/'))
        base.chop(1);
    url.setPath(base + path);
    if (!query.isEmpty())
        url.setQuery(query);
    return url;
}

void HttpRequest::setHeader(const QByteArray &name, const QByteArray &value)
{
    for (auto &h : headers) {
        if (h.first.compare(name, Qt::CaseInsensitive) == 0) {
            h.second = value;
            return;
        }
    }
    headers.append({name, value});
}

QByteArray HttpRequest::header(const QByteArray &name) const
{
    for (const auto &h : headers)
        if (h.first.compare(name, Qt::CaseInsensitive) == 0)
            return h.second;
    return {};
}

QJsonValue HttpResponse::json() const
{
    if (jsonNestsDeeperThan(std::string_view(body.constData(), std::size_t(body.size()))))
        return QJsonValue(QJsonValue::Undefined);
    QJsonParseError error;
    // Wrapped, so that any JSON value (not only objects and arrays) decodes.
    const QJsonDocument doc = QJsonDocument::fromJson("[" + body + "]", &error);
    if (error.error != QJsonParseError::NoError || !doc.isArray() || doc.array().size() != 1)
        return QJsonValue(QJsonValue::Undefined);
    return doc.array().first();
}

HttpException::HttpException(Kind kind, HttpRequest request, std::optional<HttpResponse> response,
                             const QString &message)
    : Exception(message), m_kind(kind), m_request(std::move(request)), m_response(std::move(response))
{}

HttpClient::HttpClient(QNetworkAccessManager *network, Options options)
    : m_network(network), m_options(std::move(options))
{}

HttpRequest HttpClient::request(const QByteArray &method, const QString &path) const
{
    HttpRequest r;
    r.method = method;
    r.baseUrl = m_options.baseUrl;
    r.path = path;
    r.connectTimeoutMs = m_options.connectTimeoutMs;
    r.receiveTimeoutMs = m_options.receiveTimeoutMs;
    r.maxResponseBytes = m_options.maxResponseBytes;
    r.headers = m_options.defaultHeaders;
    return r;
}

QCoro::Task<HttpResponse> HttpClient::get(const QString &path, const QUrlQuery &query)
{
    HttpRequest r = request("GET", path);
    r.query = query;
    return send(std::move(r));
}

QCoro::Task<HttpResponse> HttpClient::post(const QString &path, const QJsonValue &body)
{
    HttpRequest r = request("POST", path);
    r.setHeader("Content-Type", "application/json");
    r.body = jsonBytes(body);
    return send(std::move(r));
}

QCoro::Task<HttpResponse> HttpClient::put(const QString &path, const QJsonValue &body)
{
    HttpRequest r = request("PUT", path);
    r.setHeader("Content-Type", "application/json");
    r.body = jsonBytes(body);
    return send(std::move(r));
}

QCoro::Task<HttpResponse> HttpClient::deleteResource(const QString &path)
{
    return send(request("DELETE", path));
}

QCoro::Task<HttpResponse> HttpClient::postForm(const QString &path, const QUrlQuery &form)
{
    HttpRequest r = request("POST", path);
    r.setHeader("Content-Type", "application/x-www-form-urlencoded");
    // Encode every reserved character, so a "+" or "&" in a password survives.
    QByteArray body;
    for (const auto &[key, value] : form.queryItems(QUrl::FullyDecoded)) {
        if (!body.isEmpty())
            body += '&';
        body += QUrl::toPercentEncoding(key) + '=' + QUrl::toPercentEncoding(value);
    }
    r.body = body;
    return send(std::move(r));
}

namespace {
QCoro::Task<HttpResponse> sendThrough(QNetworkAccessManager *network, std::shared_ptr<HttpInterceptor> interceptor,
                                      HttpRequest request)
{
    if (interceptor)
        interceptor->onRequest(request);
    std::optional<HttpException> failure;
    try {
        co_return co_await HttpClient::sendPlain(network, request);
    } catch (const HttpException &e) {
        if (!interceptor)
            throw;
        failure.emplace(e);
    }
    co_return co_await interceptor->onError(std::move(*failure));
}
} // namespace

QCoro::Task<HttpResponse> HttpClient::send(HttpRequest request)
{
    return sendThrough(m_network, m_interceptor, std::move(request));
}

QCoro::Task<HttpResponse> HttpClient::sendPlain(QNetworkAccessManager *network, HttpRequest request)
{
    QNetworkRequest nr(request.url());
    for (const auto &[name, value] : request.headers)
        nr.setRawHeader(name, value);
    nr.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    // Without a body no (empty) upload is set up: Qt then reports when the request has gone out,
    // which ends the connect phase of the time-outs.
    QPointer<QNetworkReply> reply = request.body.isEmpty()
                                        ? network->sendCustomRequest(nr, request.method)
                                        : network->sendCustomRequest(nr, request.method, request.body);

    // The time-outs count idleness, not the whole transfer. Until the request starts to go out
    // the connect time-out runs; from then on the receive time-out starts afresh with every byte
    // sent or received. A large push or pull on a slow link completes as long as it moves, and a
    // server that stops sending is still given up on.
    std::optional<HttpException::Kind> failure;
    bool moving = false;
    QTimer idle;
    idle.setSingleShot(true);
    QObject::connect(&idle, &QTimer::timeout, reply, [&failure, &moving, reply] {
        failure = moving ? HttpException::Kind::ReceiveTimeout : HttpException::Kind::ConnectTimeout;
        reply->abort();
    });
    const auto progressed = [&idle, &moving, &request] {
        moving = true;
        idle.start(request.receiveTimeoutMs);
    };
    QObject::connect(reply, &QNetworkReply::uploadProgress, &idle, [progressed](qint64 sent, qint64) {
        if (sent > 0)
            progressed();
    });
    QObject::connect(reply, &QNetworkReply::requestSent, &idle, progressed);
    idle.start(request.connectTimeoutMs);

    // The body is taken as it arrives, at most a slice per turn of the event loop and straight
    // into the body (one copy): Qt hands over what arrived while the thread was busy in one
    // burst, and copying many megabytes at once would hold up the window's thread for a
    // noticeable moment. An answer above the limit fails as soon as it announces or reaches
    // that size, before it is held in memory.
    QByteArray body;
    const qint64 limit = request.maxResponseBytes;
    const auto tooLarge = [&failure, reply] {
        failure = HttpException::Kind::TooLarge;
        reply->abort();
    };
    QObject::connect(reply, &QNetworkReply::metaDataChanged, &idle, [&body, reply, progressed, tooLarge, limit] {
        progressed();
        const qint64 announced = reply->header(QNetworkRequest::ContentLengthHeader).toLongLong();
        if (announced > limit)
            tooLarge();
        else if (announced > 0 && body.isEmpty())
            body.reserve(qsizetype(announced));
    });
    bool slicePosted = false;
    std::function<void()> takeSlice;
    takeSlice = [&body, &failure, &slicePosted, &takeSlice, &idle, reply, tooLarge, limit] {
        slicePosted = false;
        const qint64 available = reply ? reply->bytesAvailable() : 0;
        if (failure || available <= 0)
            return;
        if (body.size() + available > limit) {
            tooLarge();
            return;
        }
        const qint64 n = std::min(available, kBodySliceBytes);
        const qsizetype at = body.size();
        if (at + n > body.capacity())
            body.reserve(std::max<qsizetype>(at + n, 2 * body.capacity()));
        body.resize(at + n);
        body.resize(at + std::max<qint64>(reply->read(body.data() + at, n), 0));
        if (reply->bytesAvailable() > 0) {
            slicePosted = true;
            QTimer::singleShot(0, &idle, takeSlice);
        }
    };
    QObject::connect(reply, &QNetworkReply::readyRead, &idle, [&failure, &slicePosted, &takeSlice, progressed] {
        if (failure)
            return;
        progressed();
        if (!slicePosted)
            takeSlice();
    });

    // The wait ends when the reply finishes, and also when it goes unfinished with its manager
    // (the app closing mid-request): waiting for `finished` alone would then never end, and
    // the waiting coroutines' frames would leak. Resumed from an event posted to the application,
    // never from inside the destruction; the app delivers what is still posted after its loop
    // has ended, so a wait cut off by the closing ends too.
    Pending<bool> ending;
    Pending<bool>::Awaiter ended = ending.awaiter();
    const auto end = [ending] {
        QMetaObject::invokeMethod(
            QCoreApplication::instance(), [ending]() mutable { ending.resolve(true); }, Qt::QueuedConnection);
    };
    QObject::connect(reply, &QNetworkReply::finished, &idle, end);
    QObject::connect(reply, &QObject::destroyed, &idle, end);
    if (!reply->isFinished())
        co_await ended;
    // What is left is taken a slice per turn as well.
    while (reply && !failure && reply->bytesAvailable() > 0) {
        if (!slicePosted)
            takeSlice();
        co_await QCoro::sleepFor(std::chrono::milliseconds(0));
    }
    idle.stop();
    const QUrl url = request.url();
    if (!reply)
        throw HttpException(HttpException::Kind::Cancelled, request, std::nullopt,
                            describe(HttpException::Kind::Cancelled, url, 0, {}));
    reply->disconnect(&idle);
    std::unique_ptr<QNetworkReply, void (*)(QNetworkReply *)> owned(reply.data(),
                                                                    [](QNetworkReply *r) { r->deleteLater(); });
    if (failure == HttpException::Kind::TooLarge)
        throw HttpException(*failure, request, std::nullopt, describe(*failure, url, 0, QString::number(limit)));
    if (failure)
        throw HttpException(*failure, request, std::nullopt,
                            describe(*failure, url, 0, QString::number(request.receiveTimeoutMs / 1000.0)));
    const QVariant statusAttribute = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (!statusAttribute.isValid()) {
        const auto kind =
            isConnectionError(reply->error()) ? HttpException::Kind::ConnectionError : HttpException::Kind::Cancelled;
        throw HttpException(kind, request, std::nullopt, describe(kind, url, 0, reply->errorString()));
    }
    HttpResponse response{statusAttribute.toInt(), std::move(body)};
    if (response.status < 200 || response.status > 299)
        throw HttpException(HttpException::Kind::BadResponse, request, response,
                            describe(HttpException::Kind::BadResponse, url, response.status, {}));
    co_return response;
}

} // namespace liftora
