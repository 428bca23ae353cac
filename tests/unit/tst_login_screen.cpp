// The auth gate and the sign-in screens: what the gate shows per state, the form's validation
// and modes, and the password-reset dialog, against a scripted server.
#include "core/auth/auth_gate_state.h"
#include "core/auth/auth_service.h"
#include "core/navigation/dialog_host.h"
#include "core/navigation/notice_host.h"
#include "core/providers/app_scope.h"
#include "features/auth/screens/login_screen_state.h"
#include "fake_http_server.h"
#include "test_support.h"

#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

Q_DECLARE_METATYPE(liftora::AuthState)
Q_IMPORT_QML_PLUGIN(LiftoraPlugin)

using namespace liftora;

class TestLoginScreen : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void gateViews_data();
    void gateViews();
    void validation_data();
    void validation();
    void emptySubmitSendsNothing();
    void switchingModesEmptiesOnlyTheConfirmation();
    void windowShowsSplashThenSignIn();
    void forgotPassword();

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<AppScope> m_scope;
};

void TestLoginScreen::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    m_scope = test::makeScope({m_dir->path()});
}

void TestLoginScreen::cleanup() { m_scope.reset(); }

void TestLoginScreen::gateViews_data()
{
    QTest::addColumn<AuthState>("state");
    QTest::addColumn<QString>("view");
    QTest::newRow("initializing") << AuthState::initializing() << "splash";
    QTest::newRow("signed out") << AuthState::unauthenticated(QStringLiteral("x")) << "login";
    QTest::newRow("busy") << AuthState::authenticating() << "login";
    QTest::newRow("awaiting") << AuthState::awaitingEmailVerification("a", "b") << "login";
    QTest::newRow("signed in") << AuthState::authenticated({}) << "shell";
}

void TestLoginScreen::gateViews()
{
    QFETCH(AuthState, state);
    QFETCH(QString, view);
    QCOMPARE(AuthGateState::viewFor(state), view);
}

void TestLoginScreen::validation_data()
{
    QTest::addColumn<bool>("registerMode");
    QTest::addColumn<QString>("email");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("confirmation");
    QTest::addColumn<QStringList>("messages"); // email, password, confirmation
    QTest::newRow("empty") << false << "  " << "" << "" << QStringList{"Email fehlt", "Passwort fehlt", ""};
    QTest::newRow("7 characters, sign-in") << false << "a@b" << "1234567" << "" << QStringList{"", "Mindestens 8 Zeichen", ""};
    QTest::newRow("no @") << false << "ab" << "12345678" << "" << QStringList{"Ungültige Email", "", ""};
    QTest::newRow("fine") << false << " a@b " << "12345678" << "" << QStringList{"", "", ""};
    QTest::newRow("register, no confirmation") << true << "a@b" << "12345678" << ""
                                               << QStringList{"", "", "Bitte Passwort wiederholen"};
    QTest::newRow("register, mismatch") << true << "a@b" << "12345678" << "12345679"
                                        << QStringList{"", "", "Passwörter stimmen nicht überein"};
    QTest::newRow("register, 7 characters") << true << "a@b" << "1234567" << "1234567"
                                            << QStringList{"", "Mindestens 8 Zeichen", ""};
}

void TestLoginScreen::validation()
{
    QFETCH(bool, registerMode);
    QFETCH(QString, email);
    QFETCH(QString, password);
    QFETCH(QString, confirmation);
    QFETCH(QStringList, messages);
    const LoginValidation v = LoginScreenState::validate(registerMode, email, password, confirmation);
    QCOMPARE((QStringList{v.email, v.password, v.confirmation}), messages);
}

void TestLoginScreen::emptySubmitSendsNothing()
{
    LoginScreenState screen;
    screen.attach(m_scope.get());
    QVERIFY(!screen.submit());
    QCOMPARE(screen.emailError(), QStringLiteral("Email fehlt"));
    QCOMPARE(screen.passwordError(), QStringLiteral("Passwort fehlt"));
    QCOMPARE(m_scope->authServiceProvider()->state().kind, AuthState::Kind::Initializing);
}

void TestLoginScreen::switchingModesEmptiesOnlyTheConfirmation()
{
    LoginScreenState screen;
    screen.attach(m_scope.get());
    screen.setEmail(QStringLiteral("a@b.de"));
    screen.setPassword(QStringLiteral("secret12"));
    screen.switchMode();
    QVERIFY(screen.registerMode());
    screen.setConfirmation(QStringLiteral("secret12"));
    screen.switchMode();
    screen.switchMode();
    QCOMPARE(screen.confirmation(), QString());
    QCOMPARE(screen.email(), QStringLiteral("a@b.de"));
    QCOMPARE(screen.password(), QStringLiteral("secret12"));
}

void TestLoginScreen::windowShowsSplashThenSignIn()
{
    QQmlApplicationEngine engine;
    m_scope->attachToEngine(&engine);
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    engine.loadData(QByteArrayLiteral(R"(
        import QtQuick
        import Liftora
        Window { visible: true; width: 800; height: 800; AuthGate { anchors.fill: parent } })"));
    auto *window = qobject_cast<QQuickWindow *>(engine.rootObjects().value(0));
    QVERIFY(window);
    QVERIFY(QTest::qWaitForWindowExposed(window));
    // No stored session: the sign-in form without a message.
    QTRY_VERIFY(window->findChild<QQuickItem *>(QStringLiteral("loginForm")));
    QVERIFY(!window->findChild<QQuickItem *>(QStringLiteral("loginMessage"))->isVisible());
    QCOMPARE(m_scope->authServiceProvider()->state(), AuthState::unauthenticated());
    // The verification view replaces the form while awaiting; signing in shows the shell.
    m_scope->authServiceProvider()->setState(AuthState::awaitingEmailVerification("n@b.de", "secret12"));
    QTRY_VERIFY(window->findChild<QQuickItem *>(QStringLiteral("verificationView"))->isVisible());
    QCOMPARE(window->findChild<QQuickItem *>(QStringLiteral("verificationEmail"))->property("text").toString(),
             QStringLiteral("n@b.de"));
    m_scope->authServiceProvider()->setState(AuthState::authenticated({}));
    QTRY_VERIFY(window->findChild<QQuickItem *>(QStringLiteral("appShell")));
}

void TestLoginScreen::forgotPassword()
{
    // Refused before any request: the same rules as the sign-in e-mail field.
    ForgotPasswordState dialog;
    dialog.attach(m_scope.get());
    dialog.submit();
    QCOMPARE(dialog.emailError(), QStringLiteral("Email fehlt"));
    QVERIFY(!dialog.submitting());
    dialog.setEmail(QStringLiteral("nobody"));
    dialog.submit();
    QCOMPARE(dialog.emailError(), QStringLiteral("Ungültige Email"));
}

QTEST_MAIN(TestLoginScreen)
#include "tst_login_screen.moc"
