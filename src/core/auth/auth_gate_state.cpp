/*
 * Maps the authentication state to one of three view names and keeps the shown one in step with
 * the auth service. Starting connects to the service's signal, reads the present state once and
 * queues the session restore, whose outcome returns through that signal.
 */
#include "auth_gate_state.h"

#include "auth_service.h"
#include "core/diagnostics/startup_trace.h"
#include "core/navigation/routes.h"

#include "core/providers/app_scope.h"

namespace liftora {

AuthGateState::AuthGateState(QObject *parent) : ScreenState(parent) {}

QString AuthGateState::viewFor(const AuthState &state)
{
    switch (state.kind) {
    case AuthState::Kind::Initializing:
        return QStringLiteral("splash");
    case AuthState::Kind::Authenticated:
        return QStringLiteral("shell");
    // A sign-in under way and the wait for email verification stay on this view too.
    default:
        return QStringLiteral("login");
    }
}

QUrl AuthGateState::viewUrl() const
{
    return routes::view(m_view);
}

void AuthGateState::start()
{
    AuthService *auth = scope()->authServiceProvider();
    connect(auth, &AuthService::stateChanged, this, &AuthGateState::update);
    update();
    // After the first frame: the restore is started and not waited for.
    QMetaObject::invokeMethod(
        this,
        [auth] {
            // Tested when the queued call runs, so a state set in the meantime is not overwritten
            // by the restore.
            if (auth->state().kind == AuthState::Kind::Initializing)
                auth->restoreFromStorage();
        },
        Qt::QueuedConnection);
}

void AuthGateState::update()
{
    const QString next = viewFor(scope()->authServiceProvider()->state());
    // Several states share a view: a failed sign-in stays on "login" and emits nothing.
    if (next != m_view) {
        m_view = next;
        if (m_view == u"shell")
            startup::markOnce("auth gate: shell");
        else if (m_view == u"login")
            startup::markOnce("auth gate: sign-in");
        Q_EMIT viewChanged();
    }
}

} // namespace liftora
