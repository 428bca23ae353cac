/*
 * Loads the signed-in user's profile while it is watched and publishes it as an AsyncValue.
 * watch(), invalidate() and a change of the authentication state lead to compute(), which starts
 * load(); load() hands its result to publish(), and changed() tells the views about each new
 * state. m_generation ties them together: a computation or a discard raises it, and publish()
 * drops a result that carries an older number, so overlapping loads cannot overwrite a newer
 * state.
 */
#include "user_profile_provider.h"

#include "core/auth/auth_service.h"
#include "core/common/exception.h"
#include "core/l10n/failure_code.h"
#include "core/providers/app_scope.h"
#include "core/sync/api_client.h"

#include <QLoggingCategory>
#include <QPointer>

namespace liftora {

namespace {
Q_LOGGING_CATEGORY(lcProfile, "liftora.profile")
}

// The API client is asked for at each load and not kept, so a load uses whatever `api` returns at
// that moment.
UserProfileProvider::UserProfileProvider(AuthService *auth, std::function<ApiClient *()> api, QObject *parent)
    : QObject(parent), m_auth(auth), m_api(std::move(api))
{
    connect(m_auth, &AuthService::stateChanged, this, &UserProfileProvider::onAuthChanged);
}

void UserProfileProvider::watch()
{
    if (++m_watchers == 1)
        compute(false);
}

void UserProfileProvider::unwatch()
{
    // An unwatch() without a matching watch() is ignored, so the count never drops below zero.
    if (m_watchers == 0 || --m_watchers > 0)
        return;
    // Nobody shows it: forget it and any answer still on its way.
    ++m_generation;
    m_reloading = false;
    m_value = AsyncValue<UserProfile>::loading();
    Q_EMIT changed();
}

void UserProfileProvider::invalidate()
{
    if (m_watchers == 0) {
        ++m_generation;
        m_reloading = false;
        m_value = AsyncValue<UserProfile>::loading();
        Q_EMIT changed();
        return;
    }
    compute(true);
}

void UserProfileProvider::onAuthChanged(const AuthState &, const AuthState &)
{
    if (m_watchers > 0)
        compute(false);
}

void UserProfileProvider::compute(bool keepShown)
{
    const quint64 generation = ++m_generation;
    // Whatever is held stays, an error included; with nothing loaded yet there is nothing to keep,
    // so the value is loading instead.
    m_reloading = keepShown && !m_value.isLoading();
    if (!m_reloading)
        m_value = AsyncValue<UserProfile>::loading();
    Q_EMIT changed();
    auto task = load(generation);
    Q_UNUSED(task)
}

QCoro::Task<void> UserProfileProvider::load(quint64 generation)
{
    // The provider may be destroyed while the request is under way; after the co_await no member
    // is touched until `self` is tested.
    QPointer self(this);
    if (!m_auth->state().isAuthenticated()) {
        publish(generation, AsyncValue<UserProfile>::error(
                                Exception(failureText(FailureCode::notAuthenticated)).toDisplayString()));
        co_return;
    }
    AsyncValue<UserProfile> result;
    try {
        ApiClient *api = m_api();
        if (!api)
            throw Exception(QStringLiteral("No backend client"));
        const HttpResponse response = co_await api->get(QStringLiteral("/api/auth/me"));
        if (!self)
            co_return;
        result = AsyncValue<UserProfile>::data(UserProfile::fromJson(response.json()));
    } catch (...) {
        if (!self)
            co_return;
        result = AsyncValue<UserProfile>::error(describeException(std::current_exception()));
    }
    publish(generation, std::move(result));
}

void UserProfileProvider::publish(quint64 generation, AsyncValue<UserProfile> value)
{
    // A later computation (or a discard) replaced this one.
    if (generation != m_generation)
        return;
    if (value.hasError())
        qCInfo(lcProfile).noquote() << "Profile not loaded:" << value.errorText();
    m_value = std::move(value);
    m_reloading = false;
    Q_EMIT changed();
}

UserProfileProvider *userProfileProvider(AppScope *scope)
{
    return scope->featureObject<UserProfileProvider>("profile", [scope] {
        return std::make_unique<UserProfileProvider>(scope->authServiceProvider(),
                                                     [scope] { return scope->apiClientProvider(); });
    });
}

void invalidateUserProfileProvider(AppScope *scope)
{
    // Looks up without creating: an entry nobody has read has nothing to discard. The cast relies
    // on the "profile" key holding a UserProfileProvider.
    if (QObject *provider = scope->findFeatureObject("profile"))
        static_cast<UserProfileProvider *>(provider)->invalidate();
}

} // namespace liftora
