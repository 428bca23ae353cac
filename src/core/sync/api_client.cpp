#include "api_client.h"

#include "../auth/auth_service.h"

#include <QNetworkAccessManager>
#include <QPointer>

namespace liftora {

namespace {
QCoro::Task<HttpResponse> refreshAndRepeat(std::function<AuthService *()> authService, QNetworkAccessManager *network,
                                           HttpException failure)
{
    // Only a first 401 asks for the session: other failures can come after the app's scope is
    // gone (a request cut off by the app closing), when there is none to ask.
    if (!failure.response() || failure.status() != 401
        || failure.request().extra.value(QStringLiteral("retriedAfterRefresh")).toBool())
        throw failure;
    AuthService *auth = authService();
    if (!auth || !auth->state().isAuthenticated())
        throw failure;
    // The refresh can end after the scope is gone (quitting mid-refresh): the service and the
    // network access are then not touched, and the request fails as it was answered.
    const QPointer<AuthService> session(auth);
    const QPointer<QNetworkAccessManager> access(network);
    QCoro::Task<bool> refreshing = auth->tryRefresh();
    const bool renewed = co_await std::move(refreshing);
    if (!session || !access || !renewed || !auth->state().isAuthenticated())
        throw failure;
    HttpRequest repeat = failure.request();
    repeat.setHeader("Authorization", "Bearer " + auth->state().tokens.accessToken.toUtf8());
    repeat.extra.insert(QStringLiteral("retriedAfterRefresh"), true);
    co_return co_await HttpClient::sendPlain(network, std::move(repeat));
}
} // namespace

AuthInterceptor::AuthInterceptor(std::function<AuthService *()> authService) : m_authService(std::move(authService)) {}

void AuthInterceptor::onRequest(HttpRequest &request)
{
    AuthService *auth = m_authService();
    if (auth && auth->state().isAuthenticated())
        request.setHeader("Authorization", "Bearer " + auth->state().tokens.accessToken.toUtf8());
}

QCoro::Task<HttpResponse> AuthInterceptor::onError(HttpException failure)
{
    return refreshAndRepeat(m_authService, m_network, std::move(failure));
}

ApiClient::ApiClient(QNetworkAccessManager *network, SyncConfig config, std::function<AuthService *()> authService)
    : m_http(network, HttpClient::Options{QUrl(config.baseUrl),
                                          int(config.requestTimeout.count()),
                                          int(config.requestTimeout.count()),
                                          {{"Content-Type", "application/json"}}})
{
    auto interceptor = std::make_shared<AuthInterceptor>(std::move(authService));
    interceptor->m_network = network;
    m_http.setInterceptor(std::move(interceptor));
}

} // namespace liftora
