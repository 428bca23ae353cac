#pragma once

#include "core/navigation/screen_state.h"

#include <QtQml/qqmlregistration.h>

namespace liftora {

class AuthService;

// The field messages of the sign-in form as English source texts (shown translated); empty
// where a field is fine.
struct LoginValidation {
    QString email;
    QString password;
    QString confirmation;
    bool ok() const { return email.isEmpty() && password.isEmpty() && confirmation.isEmpty(); }
};

// The sign-in screen: sign-in and registration modes, the validation run on submit, the
// message and busy state from the authentication state, and the verification view while a new
// account waits for its e-mail confirmation. Texts are shown in the window's language. A field's
// message goes as soon as the field changes; a check of the confirmation keeps the verification
// view in place (its button busy) and tells when the address is still unconfirmed.
class LoginScreenState : public ScreenState {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool registerMode READ registerMode NOTIFY changed)
    Q_PROPERTY(bool passwordsHidden READ passwordsHidden NOTIFY changed)
    Q_PROPERTY(QString email READ email WRITE setEmail NOTIFY changed)
    Q_PROPERTY(QString password READ password WRITE setPassword NOTIFY changed)
    Q_PROPERTY(QString confirmation READ confirmation WRITE setConfirmation NOTIFY changed)
    Q_PROPERTY(QString emailError READ emailError NOTIFY changed)
    Q_PROPERTY(QString passwordError READ passwordError NOTIFY changed)
    Q_PROPERTY(QString confirmationError READ confirmationError NOTIFY changed)
    Q_PROPERTY(bool busy READ busy NOTIFY authChanged)
    Q_PROPERTY(QString message READ message NOTIFY authChanged)
    Q_PROPERTY(bool awaitingVerification READ awaitingVerification NOTIFY authChanged)
    // The verification view is shown: awaiting, or checking the confirmation after "Check again".
    Q_PROPERTY(bool showVerification READ showVerification NOTIFY authChanged)
    Q_PROPERTY(bool checking READ checking NOTIFY authChanged)
    // The last check found the address still unconfirmed.
    Q_PROPERTY(bool stillUnconfirmed READ stillUnconfirmed NOTIFY authChanged)
    Q_PROPERTY(QString awaitingEmail READ awaitingEmail NOTIFY authChanged)
    Q_PROPERTY(bool resending READ resending NOTIFY changed)
    Q_PROPERTY(QString mailhogUrl READ mailhogUrl CONSTANT)
    // The window's language as an index of languageCodes(), chosen here before signing in; it is
    // the same "locale" preference the settings screen sets.
    Q_PROPERTY(int languageIndex READ languageIndex NOTIFY languageIndexChanged)
    Q_PROPERTY(QStringList languageLabels READ languageLabels CONSTANT)
public:
    explicit LoginScreenState(QObject *parent = nullptr);

    static LoginValidation validate(bool registerMode, const QString &email, const QString &password,
                                    const QString &confirmation);
    static LoginValidation validateEmail(const QString &email);

    bool registerMode() const { return m_registerMode; }
    bool passwordsHidden() const { return m_passwordsHidden; }
    QString email() const { return m_email; }
    void setEmail(const QString &v);
    QString password() const { return m_password; }
    void setPassword(const QString &v);
    QString confirmation() const { return m_confirmation; }
    void setConfirmation(const QString &v);
    QString emailError() const;
    QString passwordError() const;
    QString confirmationError() const;
    bool busy() const;
    // The state's message in the window's language.
    QString message() const;
    bool awaitingVerification() const;
    bool showVerification() const { return awaitingVerification() || m_checking; }
    bool checking() const { return m_checking; }
    bool stillUnconfirmed() const { return m_stillUnconfirmed; }
    QString awaitingEmail() const;
    bool resending() const { return m_resending; }
    QString mailhogUrl() const { return QStringLiteral("http://localhost:8025"); }
    static const QStringList &languageCodes(); // en, de, fr
    QStringList languageLabels() const { return {QStringLiteral("EN"), QStringLiteral("DE"), QStringLiteral("FR")}; }
    int languageIndex() const;
    Q_INVOKABLE void chooseLanguage(int index);

    // True when the form was valid and a request started.
    Q_INVOKABLE bool submit();
    // "Mit Google anmelden": the sign-in in the system browser.
    Q_INVOKABLE void signInWithBrowser();
    Q_INVOKABLE void switchMode();
    Q_INVOKABLE void togglePasswordsHidden();
    Q_INVOKABLE void openForgotPassword();
    Q_INVOKABLE void retryAfterVerification();
    Q_INVOKABLE void resendVerification();
    Q_INVOKABLE void backToLogin();

    void setResending(bool v);

Q_SIGNALS:
    void changed();
    void authChanged();
    void languageIndexChanged();

protected:
    void start() override;

private:
    AuthService *auth() const;
    void onAuthStateChanged();
    bool m_registerMode = false;
    bool m_passwordsHidden = true;
    QString m_email, m_password, m_confirmation;
    LoginValidation m_errors;
    bool m_resending = false;
    bool m_checking = false;
    bool m_stillUnconfirmed = false;
};

// The password-reset dialog: the e-mail field and its rules, then the confirmation once sent.
class ForgotPasswordState : public ScreenState {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString email READ email WRITE setEmail NOTIFY changed)
    Q_PROPERTY(QString emailError READ emailError NOTIFY changed)
    Q_PROPERTY(bool submitting READ submitting NOTIFY changed)
    Q_PROPERTY(bool sent READ sent NOTIFY changed)
public:
    explicit ForgotPasswordState(QObject *parent = nullptr);
    QString email() const { return m_email; }
    void setEmail(const QString &v);
    QString emailError() const;
    bool submitting() const { return m_submitting; }
    bool sent() const { return m_sent; }
    Q_INVOKABLE void submit();
    void finish(bool sent);

Q_SIGNALS:
    void changed();

protected:
    void start() override;

private:
    QString m_email;
    QString m_emailError; // English source text
    bool m_submitting = false;
    bool m_sent = false;
};

} // namespace liftora
