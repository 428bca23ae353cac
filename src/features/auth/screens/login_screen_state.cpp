/*
 * Holds the input of the sign-in form and the password-reset dialog, checks it on submit and
 * starts the requests. Sign-in and registration return nothing here: their outcome arrives through
 * the authentication service's stateChanged, and the busy, message and verification getters read
 * that service's state. The resend and reset requests are coroutines that report back through
 * setResending() and finish(), and may outlive the object that started them. Field errors are kept
 * as English source texts and translated when read, so a change of language only needs the change
 * signals.
 */
#include "login_screen_state.h"

#include "core/auth/auth_service.h"
#include "core/common/exception.h"
#include "core/l10n/language_controller.h"
#include "core/l10n/locale_notifier.h"
#include "core/l10n/shown_messages.h"
#include "core/navigation/dialog_host.h"
#include "core/navigation/notice_host.h"
#include "core/net/http_client.h"
#include "core/providers/app_scope.h"
#include "core/sync/api_client.h"

#include <QCoreApplication>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QPointer>
#include <QUrl>

namespace liftora {

namespace {
Q_LOGGING_CATEGORY(lcLoginScreen, "liftora.auth")

const char *const kContext = "LoginScreen";

// An empty source means "no error" and skips the lookup. Other sources must be marked for
// translation in the "LoginScreen" context, or they appear in English.
QString shown(const QString &source)
{
    return source.isEmpty() ? QString() : QCoreApplication::translate(kContext, source.toUtf8().constData());
}

// Wraps the storing task so that a failure ends in the log. The caller doesn't await the result,
// so nobody else would handle the exception.
QCoro::Task<void> storeLanguage(QCoro::Task<void> storing)
{
    try {
        co_await std::move(storing);
    } catch (...) {
        qCWarning(lcLoginScreen).noquote() << "Language not stored:" << describeException(std::current_exception());
    }
}

QJsonObject emailBody(const QString &email)
{
    QJsonObject body;
    body.insert(QStringLiteral("email"), email);
    return body;
}

// The arguments are taken by value because the coroutine goes on after its caller has returned. A
// QCoro task starts running at once, so the resending flag is set before resendVerification()
// returns and a second click is already refused.
QCoro::Task<void> resend(QPointer<LoginScreenState> screen, AppScope *scope, QString email)
{
    screen->setResending(true);
    QString notice;
    try {
        co_await scope->apiClientProvider()->post(QStringLiteral("/api/auth/resend-verification"), emailBody(email));
        notice = QCoreApplication::translate("LoginScreen", "Confirmation email sent again");
    } catch (const std::exception &e) {
        qCWarning(lcLoginScreen).noquote() << "Resending the confirmation failed:" << errorText(e);
        notice = QCoreApplication::translate("LoginScreen", "Sending failed: %1")
                     .arg(shownFailure(errorText(e),
                                       QT_TRANSLATE_NOOP("ShownMessages", "Something went wrong. Try again later.")));
    }
    // The screen may have been closed while the request was running. In that case neither it nor
    // the scope is used any more, and no notice appears.
    if (!screen)
        co_return;
    screen->setResending(false);
    scope->noticeHost()->success(notice);
}

// Works like resend(), but for the dialog: an empty `failure` stands for success and decides both
// what finish() is told and whether a warning is shown.
QCoro::Task<void> requestReset(QPointer<ForgotPasswordState> dialog, AppScope *scope, QString email)
{
    QString failure;
    try {
        co_await scope->apiClientProvider()->post(QStringLiteral("/api/auth/forgot-password"), emailBody(email));
    } catch (const std::exception &e) {
        qCWarning(lcLoginScreen).noquote() << "The password reset request failed:" << errorText(e);
        failure = QCoreApplication::translate("LoginScreen", "Request failed: %1")
                      .arg(shownFailure(errorText(e),
                                        QT_TRANSLATE_NOOP("ShownMessages", "Something went wrong. Try again later.")));
    }
    if (!dialog)
        co_return;
    // Ends the submitting state in both cases. After a failure the dialog keeps its address and
    // can be submitted again.
    dialog->finish(failure.isEmpty());
    if (!failure.isEmpty())
        scope->noticeHost()->warning(failure);
}

} // namespace

LoginScreenState::LoginScreenState(QObject *parent) : ScreenState(parent) {}

void LoginScreenState::start()
{
    connect(auth(), &AuthService::stateChanged, this, &LoginScreenState::onAuthStateChanged);
    // Texts computed here follow a change of language like the view's own.
    connect(scope()->languageController(), &LanguageController::languageChanged, this, [this] {
        Q_EMIT changed();
        Q_EMIT authChanged();
        Q_EMIT languageIndexChanged();
    });
    connect(scope()->localeProvider(), &LocaleNotifier::valueChanged, this, &LoginScreenState::languageIndexChanged);
    // Before there is a scope the getters return fallbacks such as -1 for the language index, so
    // views bound earlier have to read again now.
    Q_EMIT authChanged();
    Q_EMIT languageIndexChanged();
}

// The order must match languageLabels(), since the view uses one index for both lists.
const QStringList &LoginScreenState::languageCodes()
{
    static const QStringList codes{QStringLiteral("en"), QStringLiteral("de"), QStringLiteral("fr")};
    return codes;
}

// Gives -1 without a scope or when the language isn't in the list; "de" gives 1.
int LoginScreenState::languageIndex() const
{
    // The language the window speaks: the stored choice, else the system's (or German).
    return scope() ? int(languageCodes().indexOf(scope()->languageController()->language())) : -1;
}

// Only asks for the change and sends no signal itself: languageIndex() is read again when the
// language controller or the locale notifier reports it. An index outside the list is ignored.
void LoginScreenState::chooseLanguage(int index)
{
    if (!scope() || index < 0 || index >= languageCodes().size())
        return;
    auto task = storeLanguage(scope()->localeProvider()->setLocale(languageCodes().at(index)));
    Q_UNUSED(task)
}

// Follows a check started by retryAfterVerification(). While the state is Authenticating,
// m_checking stays set and keeps the verification view up. If the state then returns to
// AwaitingEmailVerification, m_checking drops and m_stillUnconfirmed becomes true; any other
// outcome leaves it false. Without a running check, leaving the awaiting state clears the old
// result.
void LoginScreenState::onAuthStateChanged()
{
    const AuthState::Kind kind = auth()->state().kind;
    if (m_checking && kind != AuthState::Kind::Authenticating) {
        // The check has its outcome: still unconfirmed, signed in, or a failure on the form.
        m_checking = false;
        m_stillUnconfirmed = kind == AuthState::Kind::AwaitingEmailVerification;
    } else if (kind != AuthState::Kind::AwaitingEmailVerification) {
        m_stillUnconfirmed = false;
    }
    Q_EMIT authChanged();
}

// Null until the screen has a scope, so the getters and actions that can run earlier test it
// first.
AuthService *LoginScreenState::auth() const
{
    return scope() ? scope()->authServiceProvider() : nullptr;
}

// Spaces alone count as missing; beyond that only an "@" is required. The reset dialog uses the
// same rule.
LoginValidation LoginScreenState::validateEmail(const QString &email)
{
    LoginValidation v;
    if (email.trimmed().isEmpty())
        v.email = QStringLiteral(QT_TRANSLATE_NOOP("LoginScreen", "Email missing"));
    else if (!email.contains(u'@'))
        v.email = QStringLiteral(QT_TRANSLATE_NOOP("LoginScreen", "Invalid email"));
    return v;
}

// The length limit applies in both modes and counts UTF-16 units: 7 are refused, 8 pass. Unlike
// the address, the password is neither trimmed here nor when sent, so spaces in it count.
LoginValidation LoginScreenState::validate(bool registerMode, const QString &email, const QString &password,
                                           const QString &confirmation)
{
    LoginValidation v = validateEmail(email);
    if (password.isEmpty())
        v.password = QStringLiteral(QT_TRANSLATE_NOOP("LoginScreen", "Password missing"));
    else if (password.size() < 8)
        v.password = QStringLiteral(QT_TRANSLATE_NOOP("LoginScreen", "At least 8 characters"));
    if (registerMode) {
        if (confirmation.isEmpty())
            v.confirmation = QStringLiteral(QT_TRANSLATE_NOOP("LoginScreen", "Please repeat the password"));
        else if (confirmation != password)
            v.confirmation = QStringLiteral(QT_TRANSLATE_NOOP("LoginScreen", "Passwords do not match"));
    }
    return v;
}

QString LoginScreenState::emailError() const
{
    return shown(m_errors.email);
}
QString LoginScreenState::passwordError() const
{
    return shown(m_errors.password);
}
QString LoginScreenState::confirmationError() const
{
    return shown(m_errors.confirmation);
}

// A field's message is about what was submitted: once the field changes it no longer applies.
void LoginScreenState::setEmail(const QString &v)
{
    if (v != m_email) {
        m_email = v;
        m_errors.email.clear();
        Q_EMIT changed();
    }
}

void LoginScreenState::setPassword(const QString &v)
{
    // Errors are stored untranslated, so the comparison below works in every window language, but
    // its literal must stay identical to the one in validate(). "Please repeat the password" is
    // kept, as it concerns only the other field.
    if (v != m_password) {
        m_password = v;
        m_errors.password.clear();
        // "Passwords do not match" compares with this field too.
        if (m_errors.confirmation == QLatin1String("Passwords do not match"))
            m_errors.confirmation.clear();
        Q_EMIT changed();
    }
}

void LoginScreenState::setConfirmation(const QString &v)
{
    if (v != m_confirmation) {
        m_confirmation = v;
        m_errors.confirmation.clear();
        Q_EMIT changed();
    }
}

// Public because the free coroutine resend() has to call it.
void LoginScreenState::setResending(bool v)
{
    if (v != m_resending) {
        m_resending = v;
        Q_EMIT changed();
    }
}

bool LoginScreenState::busy() const
{
    return auth() && auth()->state().kind == AuthState::Kind::Authenticating;
}

// Only the Unauthenticated state has a message to show, so an earlier failure disappears once a
// new attempt is authenticating.
QString LoginScreenState::message() const
{
    return auth() && auth()->state().kind == AuthState::Kind::Unauthenticated
               ? shownMessage(auth()->state().message.value_or(QString()))
               : QString();
}

bool LoginScreenState::awaitingVerification() const
{
    return auth() && auth()->state().kind == AuthState::Kind::AwaitingEmailVerification;
}

// Taken from the authentication state and not from the form, whose field can hold something else
// by now.
QString LoginScreenState::awaitingEmail() const
{
    return awaitingVerification() ? auth()->state().email : QString();
}

bool LoginScreenState::submit()
{
    if (!auth() || busy())
        return false;
    // Replaces all three messages at once. The signal comes before the validity test so that the
    // view shows new errors and also drops old ones when the form is fine.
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

// The address and password carry over to the other mode. The errors go because they were found
// under the previous mode's rules.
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
    // Hands the address typed so far to the dialog.
    request.data.insert(QStringLiteral("email"), m_email.trimmed());
    scope()->dialogHost()->show(request);
}

void LoginScreenState::retryAfterVerification()
{
    if (!auth() || !awaitingVerification())
        return;
    // Set before the service is called: if the state changes to Authenticating during that call,
    // showVerification() must already be true through m_checking, or the view would switch back to
    // the form.
    m_checking = true;
    m_stillUnconfirmed = false;
    Q_EMIT authChanged();
    auth()->retryAfterVerification();
}

void LoginScreenState::resendVerification()
{
    if (!auth() || m_resending || !awaitingVerification())
        return;
    resend(QPointer<LoginScreenState>(this), scope(), auth()->state().email);
}

// Refused during a check, whose outcome onAuthStateChanged() still has to receive.
void LoginScreenState::backToLogin()
{
    if (!auth() || m_checking)
        return;
    auth()->cancelWaitingForVerification();
}

ForgotPasswordState::ForgotPasswordState(QObject *parent) : ScreenState(parent) {}

void ForgotPasswordState::start()
{
    connect(scope()->languageController(), &LanguageController::languageChanged, this, &ForgotPasswordState::changed);
}

QString ForgotPasswordState::emailError() const
{
    return shown(m_emailError);
}

void ForgotPasswordState::setEmail(const QString &v)
{
    if (v != m_email) {
        m_email = v;
        m_emailError.clear();
        Q_EMIT changed();
    }
}

// Allows one request at a time and none after a success: m_sent isn't reset, so another request
// needs a new dialog state.
void ForgotPasswordState::submit()
{
    if (m_submitting || m_sent || !scope())
        return;
    m_emailError = LoginScreenState::validateEmail(m_email).email;
    // Set before the signal, so the view goes straight to its submitting state; below, the flag
    // also tells that the address passed.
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
