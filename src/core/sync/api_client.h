#pragma once

#include "sync_config.h"

#include "../net/http_client.h"

#include <memory>

namespace liftora {

class AuthService;

// Adds the signed-in user's bearer token to every backend request; on a 401 answer renews the
// tokens once and repeats the request once, without itself.
class AuthInterceptor : public HttpInterceptor {
public:
    explicit AuthInterceptor(std::function<AuthService *()> authService);
    void onRequest(HttpRequest &request) override;
    QCoro::Task<HttpResponse> onError(HttpException failure) override;

private:
    std::function<AuthService *()> m_authService;
    QNetworkAccessManager *m_network = nullptr;
    friend class ApiClient;
};

// The one client of the backend: JSON bodies, 30-second time-outs, the interceptor.
class ApiClient {
public:
    ApiClient(QNetworkAccessManager *network, SyncConfig config, std::function<AuthService *()> authService);

    QCoro::Task<HttpResponse> get(const QString &path, const QUrlQuery &query = {}) { return m_http.get(path, query); }
    QCoro::Task<HttpResponse> post(const QString &path, const QJsonValue &body) { return m_http.post(path, body); }
    QCoro::Task<HttpResponse> put(const QString &path, const QJsonValue &body) { return m_http.put(path, body); }
    QCoro::Task<HttpResponse> deleteResource(const QString &path) { return m_http.deleteResource(path); }
    HttpClient &http() { return m_http; }

private:
    HttpClient m_http;
};

} // namespace liftora
