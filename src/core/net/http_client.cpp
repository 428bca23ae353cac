#include "http_client.h"

#include <QCoroNetworkReply>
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

// An announced length is trusted for reserving only up to this much.
constexpr qint64 kMaxReservedBody = 256 * 1024 * 1024;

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
        return QStringLiteral("No answer from %1 in time").arg(url.toString(QUrl::RemoveQuery));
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
{
}

HttpClient::HttpClient(QNetworkAccessManager *network, Options options)
    : m_network(network), m_options(std::move(options))
{
}

HttpRequest HttpClient::request(const QByteArray &method, const QString &path) const
{
    HttpRequest r;
    r.method = method;
    r.baseUrl = m_options.baseUrl;
    r.path = path;
    r.connectTimeoutMs = m_options.connectTimeoutMs;
    r.receiveTimeoutMs = m_options.receiveTimeoutMs;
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
    QPointer<QNetworkReply> reply = network->sendCustomRequest(nr, request.method, request.body);

    // Connecting and receiving each have their own time-out: the first runs until the request
    // is out, the second from then until the answer is complete.
    std::optional<HttpException::Kind> timedOut;
    QTimer timer;
    timer.setSingleShot(true);
    QObject::connect(&timer, &QTimer::timeout, reply, [&timedOut, reply, &request] {
        timedOut = request.extra.value(QStringLiteral("_sent")).toBool() ? HttpException::Kind::ReceiveTimeout
                                                                           : HttpException::Kind::ConnectTimeout;
        reply->abort();
    });
    QObject::connect(reply, &QNetworkReply::requestSent, &timer, [&timer, &request] {
        request.extra.insert(QStringLiteral("_sent"), true);
        timer.start(request.receiveTimeoutMs);
    });
    timer.start(request.connectTimeoutMs);

    // The body is taken as it arrives: copying a large answer in one piece at the end would
    // hold up the window's thread for a noticeable moment.
    QByteArray body;
    QObject::connect(reply, &QNetworkReply::metaDataChanged, reply, [&body, reply] {
        const qint64 announced = reply->header(QNetworkRequest::ContentLengthHeader).toLongLong();
        if (announced > 0 && body.isEmpty())
            body.reserve(qsizetype(std::min<qint64>(announced, kMaxReservedBody)));
    });
    QObject::connect(reply, &QNetworkReply::readyRead, reply, [&body, reply] { body += reply->readAll(); });

    co_await qCoro(reply.data()).waitForFinished(std::chrono::milliseconds(-1));
    timer.stop();
    request.extra.remove(QStringLiteral("_sent"));
    std::unique_ptr<QNetworkReply, void (*)(QNetworkReply *)> owned(reply.data(),
                                                                      [](QNetworkReply *r) { r->deleteLater(); });
    const QUrl url = request.url();
    if (timedOut)
        throw HttpException(*timedOut, request, std::nullopt, describe(*timedOut, url, 0, {}));
    const QVariant statusAttribute = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (!statusAttribute.isValid()) {
        const auto kind = isConnectionError(reply->error()) ? HttpException::Kind::ConnectionError
                                                            : HttpException::Kind::Cancelled;
        throw HttpException(kind, request, std::nullopt, describe(kind, url, 0, reply->errorString()));
    }
    body += reply->readAll();
    HttpResponse response{statusAttribute.toInt(), std::move(body)};
    if (response.status < 200 || response.status > 299)
        throw HttpException(HttpException::Kind::BadResponse, request, response,
                            describe(HttpException::Kind::BadResponse, url, response.status, {}));
    co_return response;
}

} // namespace liftora
