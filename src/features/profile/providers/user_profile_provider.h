#pragma once

#include "core/providers/async_value.h"
#include "features/profile/models/user_profile.h"

#include <QCoroTask>
#include <QObject>

#include <functional>

namespace liftora {

class ApiClient;
class AppScope;
class AuthService;
struct AuthState;

// The signed-in user's profile, loaded from "GET /api/auth/me" while a screen watches it and
// discarded when none does, so showing the profile again loads it afresh. A change of the
// authentication state loads it again from nothing (the value goes back to loading); a
// discard while watched (a retry, a save in the editor) keeps the shown value until the new
// result arrives.
class UserProfileProvider : public QObject {
    Q_OBJECT
public:
    UserProfileProvider(AuthService *auth, std::function<ApiClient *()> api, QObject *parent = nullptr);

    const AsyncValue<UserProfile> &value() const { return m_value; }
    // The profile held at this moment (also while a reload is under way), else none.
    const std::optional<UserProfile> &profile() const { return m_value.value(); }
    bool isReloading() const { return m_reloading; }
    int watchers() const { return m_watchers; }

    // A screen starts or stops watching; the first watch loads, the last unwatch discards.
    void watch();
    void unwatch();
    // Discards the value so that it is computed again.
    void invalidate();

Q_SIGNALS:
    void changed();

private:
    void onAuthChanged(const AuthState &previous, const AuthState &next);
    void compute(bool keepShown);
    QCoro::Task<void> load(quint64 generation);
    void publish(quint64 generation, AsyncValue<UserProfile> value);

    AuthService *m_auth;
    std::function<ApiClient *()> m_api;
    AsyncValue<UserProfile> m_value;
    bool m_reloading = false;
    int m_watchers = 0;
    quint64 m_generation = 0;
};

// The scope's profile entry, made on first read; and its discard, so that the profile is loaded
// again (a retry, after a save).
UserProfileProvider *userProfileProvider(AppScope *scope);
void invalidateUserProfileProvider(AppScope *scope);

} // namespace liftora
