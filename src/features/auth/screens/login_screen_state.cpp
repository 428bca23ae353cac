#include "login_screen_state.h"

#include "core/auth/auth_service.h"
#include "core/navigation/dialog_host.h"
#include "core/navigation/notice_host.h"
#include "core/net/http_client.h"
#include "core/providers/app_scope.h"
#include "core/sync/api_client.h"

#include <QJsonObject>
#include <QPointer>
#include <QUrl>

namespace liftora {

namespace {

QJsonObject emailBody(const QString &email)
{
    QJsonObject body;
    body.insert(QStringLiteral("email"), email);
    return body;
}

QCoro::Task<void> resend(QPointer<LoginScreenState> screen, AppScope *scope, QString email)
{
    screen->setResending(true);
    QString notice;
    try {
        co_await scope->apiClientProvider()->post(QStringLiteral("/api/auth/resend-verification"),
                                                  emailBody(email));
        notice = QStringLiteral("Bestätigungs-Mail wurde erneut versendet");
    } catch (const std::exception &e) {
        notice = QStringLiteral("Versenden fehlgeschlagen: ") + errorText(e);
    }
    if (!screen)
        co_return;
    screen->setResending(false);
    scope->noticeHost()->success(notice);
}

QCoro::Task<void> requestReset(QPointer<ForgotPasswordState> dialog, AppScope *scope, QString email)
{
    QString failure;
    try {
        co_await scope->apiClientProvider()->post(QStringLiteral("/api/auth/forgot-password"),
                                                  emailBody(email));
    } catch (const std::exception &e) {
        failure = QStringLiteral("Fehler beim Anfordern: ") + errorText(e);
    }
    if (!dialog)
        co_return;
    dialog->finish(failure.isEmpty());
    if (!failure.isEmpty())
        scope->noticeHost()->warning(failure);
}

} // namespace

LoginScreenState::LoginScreenState(QObject *parent) : ScreenState(parent) {}

void LoginScreenState::start()
{
    connect(auth(), &AuthService::stateChanged, this, &LoginScreenState::authChanged);
    Q_EMIT authChanged();
}

AuthService *LoginScreenState::auth() const { return scope() ? scope()->authServiceProvider() : nullptr; }

LoginValidation LoginScreenState::validateEmail(const QString &email)
{
    LoginValidation v;
    if (email.trimmed().isEmpty())
        v.email = QStringLiteral("Email fehlt");
    else if (!email.contains(u'@'))
        v.email = QStringLiteral("Ungültige Email");
    return v;
}

LoginValidation LoginScreenState::validate(bool registerMode, const QString &email, const QString &password,
                                           const QString &confirmation)
{
    LoginValidation v = validateEmail(email);
    if (password.isEmpty())
        v.password = QStringLiteral("Passwort fehlt");
    else if (password.size() < 8)
        v.password = QStringLiteral("Mindestens 8 Zeichen");
    if (registerMode) {
        if (confirmation.isEmpty())
            v.confirmation = QStringLiteral("Bitte Passwort wiederholen");
        else if (confirmation != password)
            v.confirmation = QStringLiteral("Passwörter stimmen nicht überein");
    }
    return v;
}

void LoginScreenState::setEmail(const QString &v)
{
    if (v != m_email) {
        m_email = v;
        Q_EMIT changed();
    }
}

void LoginScreenState::setPassword(const QString &v)
{
    if (v != m_password) {
        m_password = v;
        Q_EMIT changed();
    }
}

void LoginScreenState::setConfirmation(const QString &v)
{
    if (v != m_confirmation) {
        m_confirmation = v;
        Q_EMIT changed();
    }
}

void LoginScreenState::setResending(bool v)
{
    if (v != m_resending) {
        m_resending = v;
        Q_EMIT changed();
    }
}

bool LoginScreenState::busy() const { return auth() && auth()->state().kind == AuthState::Kind::Authenticating; }

QString LoginScreenState::message() const
{
    return auth() && auth()->state().kind == AuthState::Kind::Unauthenticated
               ? auth()->state().message.value_or(QString())
               : QString();
}

bool LoginScreenState::awaitingVerification() const
{
    return auth() && auth()->state().kind == AuthState::Kind::AwaitingEmailVerification;
}

QString LoginScreenState::awaitingEmail() const { return awaitingVerification() ? auth()->state().email : QString(); }

bool LoginScreenState::submit()
{
    if (!auth() || busy())
        return false;
    m_errors = validate(m_registerMode, m_email, m_password, m_confirmation);
    Q_EMIT changed();
    if (!m_errors.ok())
        return false;
    if (m_registerMode)
        auth()->registerWithPassword(m_email.trimmed(), m_password);
    else
        auth()->loginWithPassword(m_email.trimmed(), m_password);
    return true;
}

void LoginScreenState::signInWithBrowser()
{
    // The flow ends in a state of its own and never fails towards the caller.
    if (auth() && !busy())
        auth()->loginWithGoogle();
}

void LoginScreenState::switchMode()
{
    m_registerMode = !m_registerMode;
    m_confirmation.clear();
    m_errors = {};
    Q_EMIT changed();
}

void LoginScreenState::togglePasswordsHidden()
{
    m_passwordsHidden = !m_passwordsHidden;
    Q_EMIT changed();
}

void LoginScreenState::openForgotPassword()
{
    if (!scope() || busy())
        return;
    DialogRequest request;
    request.kind = QStringLiteral("forgot_password");
    request.data.insert(QStringLiteral("view"),
                        QUrl(QStringLiteral("qrc:/qt/qml/Liftora/features/auth/screens/ForgotPasswordDialog.qml")));
    request.data.insert(QStringLiteral("email"), m_email.trimmed());
    scope()->dialogHost()->show(request);
}

void LoginScreenState::retryAfterVerification()
{
    if (auth())
        auth()->retryAfterVerification();
}

void LoginScreenState::resendVerification()
{
    if (!auth() || m_resending || !awaitingVerification())
        return;
    resend(QPointer<LoginScreenState>(this), scope(), auth()->state().email);
}

void LoginScreenState::backToLogin()
{
    if (auth())
        auth()->cancelWaitingForVerification();
}

ForgotPasswordState::ForgotPasswordState(QObject *parent) : ScreenState(parent) {}

void ForgotPasswordState::setEmail(const QString &v)
{
    if (v != m_email) {
        m_email = v;
        Q_EMIT changed();
    }
}

void ForgotPasswordState::submit()
{
    if (m_submitting || m_sent || !scope())
        return;
    m_emailError = LoginScreenState::validateEmail(m_email).email;
    if (m_emailError.isEmpty())
        m_submitting = true;
    Q_EMIT changed();
    if (m_submitting)
        requestReset(QPointer<ForgotPasswordState>(this), scope(), m_email.trimmed());
}

void ForgotPasswordState::finish(bool sent)
{
    m_submitting = false;
    m_sent = sent;
    Q_EMIT changed();
}

} // namespace liftora
