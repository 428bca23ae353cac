// Signing in against the local stand-in (liftora-devserver) over real HTTP: registering through
// the sign-in screen, confirming through the mailed link, "Erneut prüfen" and the shell; a
// restart that lands in the shell without asking the identity server; the password-reset
// dialog's mail and its refusal; the browser sign-in from its button; and the harness starting
// the real app with a session the stand-in issued.
//
// The window scenarios run the real root window in this process and press its controls with
// pointer and keyboard events, because the sign-in screens offer no assistant actions. With
// LIFTORA_CAPTURE_DIR set they also save what the screens looked like.
#include "app/liftora_root.h"
#include "core/auth/auth_service.h"
#include "core/navigation/notice_host.h"
#include "core/providers/app_scope.h"
#include "app_window.h"
#include "dev_server_process.h"
#include "e2e_test_case.h"
#include "scripted_browser.h"
#include "test_support.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QPointer>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(LiftoraPlugin)

using namespace liftora;
using namespace liftora::e2e;

namespace {

const QString kPassword = QStringLiteral("correct horse 12");

} // namespace

class TstE2eSignIn : public E2eTestCase {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void registerConfirmAndRestart();
    void passwordReset();
    void browserSignIn();
    void appStartsWithTheStandInsSession();

private:
    test::DevServerProcess m_server;
    QTemporaryDir m_home;
};

void TstE2eSignIn::initTestCase()
{
    QVERIFY2(m_server.start(), qPrintable(m_server.lastError()));
    // The window's bridge writes its session file below the data folder: keep it out of the
    // user's own.
    qputenv("XDG_DATA_HOME", m_home.path().toUtf8());
    // The app of a local build reads these when it builds its clients.
    qputenv("LIFTORA_BACKEND_URL", m_server.backendUrl().toString(QUrl::StripTrailingSlash).toUtf8());
    qputenv("LIFTORA_AUTH_URL", m_server.identityUrl().toString(QUrl::StripTrailingSlash).toUtf8());
}

void TstE2eSignIn::cleanupTestCase()
{
    qunsetenv("LIFTORA_BACKEND_URL");
    qunsetenv("LIFTORA_AUTH_URL");
}

void TstE2eSignIn::registerConfirmAndRestart()
{
    QTemporaryDir folder;
    const QString email = QStringLiteral("neu@liftora.test");
    {
        AppWindow app(folder.path());
        QVERIFY(app.window());
        QVERIFY(QTest::qWaitForWindowExposed(app.window()));
        QTRY_VERIFY(app.shows(QStringLiteral("loginForm")));
        app.capture(QStringLiteral("sign-in"));

        QVERIFY(app.click(QStringLiteral("switchModeButton")));
        QTRY_VERIFY(app.shows(QStringLiteral("confirmationField")));
        QVERIFY(app.type(QStringLiteral("emailField"), email));
        QVERIFY(app.type(QStringLiteral("passwordField"), kPassword));
        QVERIFY(app.type(QStringLiteral("confirmationField"), kPassword));
        app.capture(QStringLiteral("registration"));
        QVERIFY(app.click(QStringLiteral("submitButton")));

        // Registered but not confirmed: the verification view, no stored session.
        QTRY_VERIFY_WITH_TIMEOUT(app.shows(QStringLiteral("verificationView")), 15000);
        QCOMPARE(app.item(QStringLiteral("verificationEmail"))->property("text").toString(), email);
        QVERIFY(!QFile::exists(QDir(folder.path()).filePath(QStringLiteral("appdata/auth_tokens_v1.secret"))));
        app.capture(QStringLiteral("verification"));

        // "Erneut prüfen" before the link is opened keeps waiting.
        QVERIFY(app.click(QStringLiteral("retryButton")));
        QTRY_VERIFY(app.scope()->authServiceProvider()->state().kind == AuthState::Kind::AwaitingEmailVerification);
        QVERIFY(app.shows(QStringLiteral("verificationView")));

        const QString link = m_server.latestMailLink(email);
        QVERIFY2(!link.isEmpty(), qPrintable(m_server.lastError()));
        QCOMPARE(m_server.http().get(QUrl(link)).status, 200);

        QTRY_VERIFY(app.item(QStringLiteral("retryButton"))->isEnabled());
        QVERIFY(app.click(QStringLiteral("retryButton")));
        QTRY_VERIFY_WITH_TIMEOUT(app.item(QStringLiteral("appShell")), 15000);
        QCOMPARE(app.scope()->authServiceProvider()->state().kind, AuthState::Kind::Authenticated);
        QVERIFY(QFile::exists(QDir(folder.path()).filePath(QStringLiteral("appdata/auth_tokens_v1.secret"))));
    }

    // A restart restores the stored session without asking the identity server.
    QCOMPARE(m_server.http().send("DELETE", m_server.backend(QStringLiteral("/_devserver/requests"))).status, 204);
    {
        AppWindow app(folder.path());
        QVERIFY(app.window());
        QTRY_VERIFY(app.item(QStringLiteral("appShell")));
        QCOMPARE(app.scope()->authServiceProvider()->state().kind, AuthState::Kind::Authenticated);
        QCOMPARE(app.scope()->currentUserClaimsProvider().value("email").toString(), email);
        QCOMPARE(requestsTo(m_server, QStringLiteral("identity")), QJsonArray());
    }
}

void TstE2eSignIn::browserSignIn()
{
    // "Mit Google anmelden" in the real window; a client stands in for the system browser and
    // signs in on the stand-in's authorize page, which redirects to the app's listener.
    QTemporaryDir folder;
    const QString email = QStringLiteral("browser@liftora.test");
    QVERIFY(m_server.createAccount(email, kPassword));
    AppWindow app(folder.path());
    QVERIFY(app.window());
    QTRY_VERIFY(app.shows(QStringLiteral("loginForm")));
    auto browser = std::make_shared<test::ScriptedBrowser>();
    browser->mode = test::ScriptedBrowser::Mode::SignIn;
    browser->authorizeEndpoint = m_server.identity(QStringLiteral("/oauth2/authorize"));
    browser->email = email;
    browser->password = kPassword;
    app.scope()->authServiceProvider()->setBrowserLauncher(browser);

    QVERIFY(app.click(QStringLiteral("googleButton")));

    QTRY_VERIFY_WITH_TIMEOUT(app.item(QStringLiteral("appShell")), 20000);
    QCOMPARE(browser->calls, 1);
    QCOMPARE(browser->opened.host(), m_server.identityUrl().host());
    QCOMPARE(app.scope()->currentUserClaimsProvider().value("email").toString(), email);
    QVERIFY(QFile::exists(QDir(folder.path()).filePath(QStringLiteral("appdata/auth_tokens_v1.secret"))));
    // The browser saw the confirmation page.
    QTRY_VERIFY(browser->done);
    QVERIFY(browser->pageType.startsWith("text/html"));
}

void TstE2eSignIn::passwordReset()
{
    QTemporaryDir folder;
    const QString email = QStringLiteral("vergessen@liftora.test");
    QVERIFY(m_server.createAccount(email, kPassword));
    AppWindow app(folder.path());
    QVERIFY(app.window());
    QTRY_VERIFY(app.shows(QStringLiteral("loginForm")));

    // Refused by the backend: the dialog stays open for another try and the failure is shown.
    QVERIFY(app.click(QStringLiteral("forgotPasswordButton")));
    QTRY_VERIFY(app.shows(QStringLiteral("forgotPasswordDialog")));
    QVERIFY(app.type(QStringLiteral("resetEmailField"), email));
    const QJsonObject fault{{"path", "/api/auth/forgot-password"}, {"count", 1}, {"status", 503}};
    const int armed = m_server.http().sendJson("POST", m_server.backend(QStringLiteral("/_devserver/faults")), fault).status;
    QVERIFY2(armed >= 200 && armed < 300, qPrintable(QString::number(armed)));
    QVERIFY(app.click(QStringLiteral("resetSubmitButton")));
    NoticeHost *notices = app.scope()->noticeHost();
    QTRY_VERIFY(notices->isVisible());
    // The window speaks English here (an English system, nothing stored).
    QVERIFY2(notices->message().startsWith(QStringLiteral("Request failed: ")), qPrintable(notices->message()));
    QVERIFY(app.shows(QStringLiteral("resetSubmitButton")));
    app.capture(QStringLiteral("reset-refused"));

    // Sent: the confirmation, and the mail in the outbox.
    QTRY_VERIFY(app.item(QStringLiteral("resetSubmitButton"))->isEnabled());
    QVERIFY(app.click(QStringLiteral("resetSubmitButton")));
    QTRY_VERIFY(app.shows(QStringLiteral("resetOkButton")));
    app.capture(QStringLiteral("reset-sent"));
    QVERIFY(!m_server.latestMailLink(email, QStringLiteral("Reset")).isEmpty());
    QVERIFY(app.click(QStringLiteral("resetOkButton")));
    QTRY_VERIFY(!app.shows(QStringLiteral("forgotPasswordDialog")));
}

void TstE2eSignIn::appStartsWithTheStandInsSession()
{
    // The harness signs in once against the stand-in and hands the app the issued session.
    const QString email = QStringLiteral("harness@liftora.test");
    QVERIFY(m_server.createAccount(email, kPassword));
    AppOptions options;
    options.backendUrl = m_server.backendUrl();
    options.identityUrl = m_server.identityUrl();
    options.session = m_server.passwordGrant(email, kPassword);
    QVERIFY(options.session.contains(QStringLiteral("refresh_token")));
    E2E_VERIFY(launch(options));
    E2E_VERIFY(app().waitForRoute(QStringLiteral("workout")));
}

QTEST_MAIN(TstE2eSignIn)
#include "tst_e2e_sign_in.moc"
