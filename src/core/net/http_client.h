#pragma once

#include "../common/exception.h"

#include <QByteArray>
#include <QCoroTask>
#include <QJsonValue>
#include <QList>
#include <QPair>
#include <QPointer>
#include <QUrl>
#include <QUrlQuery>
#include <QVariantMap>

#include <memory>
#include <optional>

class QNetworkAccessManager;

namespace liftora {

// 256 MiB: several times the largest pull of a heavy user.
inline constexpr qint64 kDefaultMaxResponseBytes = 256LL * 1024 * 1024;

// One HTTP request: everything needed to send it again unchanged.
struct HttpRequest {
    QByteArray method = "GET";
    QUrl baseUrl;
    QString path; // begins with "/"
    QUrlQuery query;
    QList<QPair<QByteArray, QByteArray>> headers;
    QByteArray body;
    // Until the request is on its way; then the longest time without a byte sent or received.
    int connectTimeoutMs = 30000;
    int receiveTimeoutMs = 30000;
    // The largest answer body taken; a longer one fails instead of being held in memory.
    qint64 maxResponseBytes = kDefaultMaxResponseBytes;
    // Values that travel with the request to the interceptor ("retriedAfterRefresh").
    QVariantMap extra;

    QUrl url() const;
    void setHeader(const QByteArray &name, const QByteArray &value);
    QByteArray header(const QByteArray &name) const;
};

// An answer: the status and the body, decoded from JSON when it is JSON.
struct HttpResponse {
    int status = 0;
    QByteArray body;
    QJsonValue json() const; // Undefined when the body is not JSON or nests deeper than kMaxJsonDepth
};

// A failed request: a status outside 200..299 (with its answer), no connection, a time-out, or
// an answer above the size limit.
class HttpException : public Exception {
public:
    enum class Kind { BadResponse, ConnectionError, ConnectTimeout, ReceiveTimeout, Cancelled, TooLarge };
    HttpException(Kind kind, HttpRequest request, std::optional<HttpResponse> response, const QString &message);
    Kind kind() const { return m_kind; }
    const HttpRequest &request() const { return m_request; }
    const std::optional<HttpResponse> &response() const { return m_response; }
    int status() const { return m_response ? m_response->status : 0; }
    // No connection could be made, or the connect time-out ran out.
    bool isConnectionFailure() const { return m_kind == Kind::ConnectionError || m_kind == Kind::ConnectTimeout; }

private:
    Kind m_kind;
    HttpRequest m_request;
    std::optional<HttpResponse> m_response;
};

class HttpClient;

// Runs around every request of a client: before it is sent, and on every failure before the
// caller sees it (it may answer the failure with a successful response instead).
class HttpInterceptor {
public:
    virtual ~HttpInterceptor() = default;
    virtual void onRequest(HttpRequest &request) = 0;
    // Rethrows `failure` to pass it on, or returns a response in its place.
    virtual QCoro::Task<HttpResponse> onError(HttpException failure) = 0;
};

// A client with a base URL, time-outs and default headers over the process's network access.
class HttpClient {
public:
    struct Options {
        QUrl baseUrl;
        int connectTimeoutMs = 30000;
        int receiveTimeoutMs = 30000;
        QList<QPair<QByteArray, QByteArray>> defaultHeaders;
        qint64 maxResponseBytes = kDefaultMaxResponseBytes;
    };
    HttpClient(QNetworkAccessManager *network, Options options);

    void setInterceptor(std::shared_ptr<HttpInterceptor> interceptor) { m_interceptor = std::move(interceptor); }
    const Options &options() const { return m_options; }
    QNetworkAccessManager *network() const { return m_network; }

    HttpRequest request(const QByteArray &method, const QString &path) const;
    QCoro::Task<HttpResponse> get(const QString &path, const QUrlQuery &query = {});
    QCoro::Task<HttpResponse> post(const QString &path, const QJsonValue &body);
    QCoro::Task<HttpResponse> put(const QString &path, const QJsonValue &body);
    QCoro::Task<HttpResponse> deleteResource(const QString &path);
    // A form-encoded POST (the identity server's token endpoint).
    QCoro::Task<HttpResponse> postForm(const QString &path, const QUrlQuery &form);
    QCoro::Task<HttpResponse> send(HttpRequest request);

    // Sends exactly this request, with no interceptor.
    static QCoro::Task<HttpResponse> sendPlain(QNetworkAccessManager *network, HttpRequest request);

private:
    QNetworkAccessManager *m_network;
    Options m_options;
    std::shared_ptr<HttpInterceptor> m_interceptor;
};

} // namespace liftora
