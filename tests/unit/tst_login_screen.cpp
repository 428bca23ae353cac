// The auth gate and the sign-in screens: what the gate shows per state, the form's validation
// and modes, and the password-reset dialog, against a scripted server.
#include "core/auth/auth_gate_state.h"
#include "core/auth/auth_service.h"
#include "core/l10n/language_controller.h"
#include "core/navigation/dialog_host.h"
#include "core/navigation/notice_host.h"
#include "core/providers/app_scope.h"
#include "core/providers/preferences_store.h"
#include "features/auth/screens/login_screen_state.h"
#include "fake_http_server.h"
#include "test_support.h"
#include "window_test_support.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

// Lets an AuthState travel in a QVariant: gateViews_data() stores one per row and QFETCH takes it
// out again. The macro has to stand at global scope, hence the fully qualified name.
Q_DECLARE_METATYPE(liftora::AuthState)
Q_IMPORT_QML_PLUGIN(LiftoraPlugin)

using namespace liftora;
using test::FakeHttpServer;

namespace {
// The sign-in screen in a window over the scope, as the gate shows it while nobody is signed in.
struct LoginWindow {
    // The engine owns the window and the items in it. Tests hold this struct as a local variable,
    // so the view is gone before cleanup() drops the scope the engine was attached to.
    QQmlApplicationEngine engine;
    // Stays null when the QML does not load or its root is not a window. Tests check it first,
    // because item() dereferences it.
    QQuickWindow *window = nullptr;

    LoginWindow(AppScope *scope, int width = 800, int height = 800)
    {
        // The scope has to be attached before loadData(), which already creates the AuthGate.
        scope->attachToEngine(&engine);
        engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
        // As in main(): the language is settled before the view loads and texts follow a change.
        QObject::connect(scope->languageController(), &LanguageController::languageChanged, &engine,
                         &QQmlEngine::retranslate);
        // The size is written into the QML text, so the window is created with it: arguments 420
        // and 360 load a window 420 wide and 360 high.
        engine.loadData(QStringLiteral(R"(
            import QtQuick
            import Liftora
            Window { visible: true; width: %1; height: %2; AuthGate { anchors.fill: parent } })")
                            .arg(width)
                            .arg(height)
                            .toUtf8());
        // value(0) gives null for an empty list, so a failed load shows up as a null window in the
        // test and not as a crash here.
        window = qobject_cast<QQuickWindow *>(engine.rootObjects().value(0));
    }
    // Looks the name up again at each call. Keep it so: the gate can replace its views when the
    // state changes, and a stored pointer could then be stale.
    QQuickItem *item(const QString &name) const { return test::findItem(window->contentItem(), name); }
    // Null as long as the gate does not show the sign-in screen. Tests therefore poll it with
    // QTRY_VERIFY once and use the result directly afterwards.
    LoginScreenState *state() const
    {
        QQuickItem *screen = item(QStringLiteral("loginScreen"));
        return screen ? qobject_cast<LoginScreenState *>(screen->property("screenState").value<QObject *>()) : nullptr;
    }
    // Where an item is in the window (its top edge).
    qreal top(const QString &name) const { return item(name)->mapToScene(QPointF(0, 0)).y(); }
};

// Builds the body of a successful token response around a fake JWT. The claims decide the outcome:
// checkAgainShowsProgressAndOutcome() passes email_verified false to keep the account unconfirmed.
QByteArray tokenAnswer(const QByteArray &claims)
{
    return QJsonDocument(QJsonObject{{"access_token", test::fakeJwt(claims)},
                                     {"refresh_token", QStringLiteral("refresh-1")},
                                     {"expires_in", 3600}})
        .toJson(QJsonDocument::Compact);
}
} // namespace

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
    void aFieldsMessageGoesWhenTheFieldChanges_data();
    void aFieldsMessageGoesWhenTheFieldChanges();
    void textsInTheWindowsLanguage_data();
    void textsInTheWindowsLanguage();
    void languageChosenBeforeSigningIn();
    void switchingModesEmptiesOnlyTheConfirmation();
    void windowShowsSplashThenSignIn();
    void fieldsKeepTheirPlace();
    void checkAgainShowsProgressAndOutcome();
    void smallWindowScrolls_data();
    void smallWindowScrolls();
    void forgotPassword();

private:
    // Declared before the scope, so it is destroyed after it: the directory must not vanish while
    // the scope still works in it.
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<AppScope> m_scope;
};

// Runs before every test function and every data row, so no row sees preferences or a session that
// an earlier one stored.
void TestLoginScreen::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    m_scope = test::makeScope({m_dir->path()});
}

// Drops the scope but keeps the directory, which the next init() replaces. By then nothing uses
// the old path any more.
void TestLoginScreen::cleanup()
{
    m_scope.reset();
}

// Three of the five rows expect the sign-in view: signed out, busy and awaiting verification. The
// busy row matters most, since leaving the form during a request would take the typed input off
// the screen.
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
    // viewFor() is called as a plain function of the state, so this mapping is tested without a
    // window or a scope.
    QCOMPARE(AuthGateState::viewFor(state), view);
}

// Each row gives the input and the three messages it must produce, an empty string meaning no
// complaint. The password limit is pinned from both sides: 7 characters are refused, 8 accepted.
void TestLoginScreen::validation_data()
{
    QTest::addColumn<bool>("registerMode");
    QTest::addColumn<QString>("email");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("confirmation");
    QTest::addColumn<QStringList>("messages"); // email, password, confirmation
    // The English source texts; German and French come from the catalogues.
    QTest::newRow("empty") << false << "  "
                           << ""
                           << "" << QStringList{"Email missing", "Password missing", ""};
    QTest::newRow("7 characters, sign-in") << false << "a@b"
                                           << "1234567"
                                           << "" << QStringList{"", "At least 8 characters", ""};
    QTest::newRow("no @") << false << "ab"
                          << "12345678"
                          << "" << QStringList{"Invalid email", "", ""};
    // Spaces around the address are tolerated: " a@b " passes because the trimmed text contains an
    // @.
    QTest::newRow("fine") << false << " a@b "
                          << "12345678"
                          << "" << QStringList{"", "", ""};
    QTest::newRow("register, no confirmation") << true << "a@b"
                                               << "12345678"
                                               << "" << QStringList{"", "", "Please repeat the password"};
    QTest::newRow("register, mismatch") << true << "a@b"
                                        << "12345678"
                                        << "12345679" << QStringList{"", "", "Passwords do not match"};
    // Both entries are equal but too short. Only the password gets a message, as the confirmation
    // is judged by equality alone.
    QTest::newRow("register, 7 characters") << true << "a@b"
                                            << "1234567"
                                            << "1234567" << QStringList{"", "At least 8 characters", ""};
}

void TestLoginScreen::validation()
{
    QFETCH(bool, registerMode);
    QFETCH(QString, email);
    QFETCH(QString, password);
    QFETCH(QString, confirmation);
    QFETCH(QStringList, messages);
    const LoginValidation v = LoginScreenState::validate(registerMode, email, password, confirmation);
    // The inner parentheses keep the commas of the braced list from being read as separate macro
    // arguments.
    QCOMPARE((QStringList{v.email, v.password, v.confirmation}), messages);
}

void TestLoginScreen::emptySubmitSendsNothing()
{
    // The screen state works without QML once it is attached to a scope, so the form's rules can
    // be tested without a window.
    LoginScreenState screen;
    screen.attach(m_scope.get());
    QVERIFY(!screen.submit());
    QCOMPARE(screen.emailError(), QStringLiteral("Email missing"));
    QCOMPARE(screen.passwordError(), QStringLiteral("Password missing"));
    // The scope's service has not left its first state, so the refused submit did not start a
    // sign-in.
    QCOMPARE(m_scope->authServiceProvider()->state().kind, AuthState::Kind::Initializing);
}

// Every row starts from a registration form with all three messages showing and changes one field.
// The expected list tells which messages may survive that change.
void TestLoginScreen::aFieldsMessageGoesWhenTheFieldChanges_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("left"); // the messages after the change: email, password, confirmation
    QTest::newRow("email") << "email"
                           << "a@b.de" << QStringList{"", "At least 8 characters", "Passwords do not match"};
    QTest::newRow("confirmation") << "confirmation"
                                  << "1234567" << QStringList{"Email missing", "At least 8 characters", ""};
    // The mismatch is about both fields: correcting the password may resolve it.
    QTest::newRow("password") << "password"
                              << "12345678" << QStringList{"Email missing", "", ""};
}

void TestLoginScreen::aFieldsMessageGoesWhenTheFieldChanges()
{
    QFETCH(QString, field);
    QFETCH(QString, text);
    QFETCH(QStringList, left);
    LoginScreenState screen;
    screen.attach(m_scope.get());
    // Registration mode comes first, because sign-in does not ask for a confirmation and would
    // leave the third message empty.
    screen.switchMode();
    screen.setPassword(QStringLiteral("1234567"));
    screen.setConfirmation(QStringLiteral("different"));
    QVERIFY(!screen.submit());
    // Confirms the starting point, so that an empty message further down proves a clearing and not
    // a message that never appeared.
    QCOMPARE((QStringList{screen.emailError(), screen.passwordError(), screen.confirmationError()}),
             (QStringList{"Email missing", "At least 8 characters", "Passwords do not match"}));
    // Goes through the Qt property by name, as a QML binding would. The names in the field column
    // must match declared properties: setProperty() on an unknown name only adds a dynamic one and
    // would clear nothing.
    screen.setProperty(field.toLatin1(), text);
    QCOMPARE((QStringList{screen.emailError(), screen.passwordError(), screen.confirmationError()}), left);
}

// The system locales carry regions on purpose: fr-CA must select the French texts and en-GB the
// English ones, so the language part decides.
void TestLoginScreen::textsInTheWindowsLanguage_data()
{
    QTest::addColumn<QString>("system");
    // field message, state message, submit label, subtitle, password label
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("German, as the sign-in texts were")
        << "de-DE"
        << QStringList{"Email fehlt", "Keine Verbindung zum Server", "Einloggen", "Bitte melde dich an", "Passwort"};
    QTest::newRow("English") << "en-GB"
                             << QStringList{"Email missing", "No connection to the server", "Sign in", "Please sign in",
                                            "Password"};
    QTest::newRow("French") << "fr-CA"
                            << QStringList{"E-mail manquant", "Pas de connexion au serveur", "Se connecter",
                                           "Veuillez vous connecter", "Mot de passe"};
}

void TestLoginScreen::textsInTheWindowsLanguage()
{
    QFETCH(QString, system);
    QFETCH(QStringList, expected);
    // The scope from init() is released before a new one opens the same directory, so two scopes
    // never share it. The second argument of makeScope() stands in for the system's languages.
    m_scope.reset();
    m_scope = test::makeScope({m_dir->path(), {system}});
    LoginWindow login(m_scope.get());
    QVERIFY(login.window);
    QTRY_VERIFY(login.state());
    // Submitting the empty form brings up the e-mail message that is the first expected text.
    QVERIFY(!login.state()->submit());
    // The state keeps the service's German text; the screen shows it in the window's language.
    m_scope->authServiceProvider()->setState(AuthState::unauthenticated(QStringLiteral("Keine Verbindung zum Server")));
    QCOMPARE((QStringList{login.state()->emailError(), login.state()->message(),
                          login.item("submitButton")->property("label").toString(),
                          login.item("loginSubtitle")->property("text").toString(),
                          login.item("passwordField")->property("label").toString()}),
             expected);
    // The locale is part of the capture's name, so the three rows do not overwrite each other's
    // picture.
    QVERIFY(test::captureWindow(login.window, "sign-in-" + system));
}

// Follows one choice through three places: the visible text, the stored "locale" preference and
// the language controller. The segments stand in the order English, German, French, which the
// keyboard steps below rely on.
void TestLoginScreen::languageChosenBeforeSigningIn()
{
    m_scope.reset();
    m_scope = test::makeScope({m_dir->path(), {QStringLiteral("de-DE")}});
    LoginWindow login(m_scope.get());
    QVERIFY(login.window);
    QVERIFY(QTest::qWaitForWindowExposed(login.window));
    QTRY_VERIFY(login.state() && login.item("loginLanguageChoice"));
    // Both lambdas read the current value at each call, which QTRY_COMPARE needs to see a change
    // arrive.
    const auto subtitle = [&] { return login.item("loginSubtitle")->property("text").toString(); };
    const auto stored = [&] { return m_scope->preferencesStore()->get(QStringLiteral("locale")); };
    // Nothing stored: the system's language is the one marked.
    QTRY_COMPARE(login.item("loginLanguageChoice")->property("currentIndex").toInt(), 1);
    QCOMPARE(subtitle(), QStringLiteral("Bitte melde dich an"));

    // By pointer: the FR segment.
    QQuickItem *fr = login.item("segment_FR");
    QVERIFY(fr);
    // Clicks the middle of the segment, converted from the item's own coordinates to those of the
    // window.
    QTest::mouseClick(login.window, Qt::LeftButton, {},
                      fr->mapToScene(QPointF(fr->width() / 2, fr->height() / 2)).toPoint());
    QTRY_COMPARE(subtitle(), QStringLiteral("Veuillez vous connecter"));
    QCOMPARE(stored(), std::optional<QString>(QStringLiteral("fr")));
    QCOMPARE(m_scope->languageController()->language(), QStringLiteral("fr"));

    // By keyboard: Tab reaches the choice from the e-mail field, the arrow keys and Home choose.
    login.item("emailField")->property("input").value<QQuickItem *>()->forceActiveFocus();
    QQuickItem *choice = login.item("loginLanguageChoice");
    // The bound of 20 turns a choice that Tab cannot reach into a failed check below instead of an
    // endless loop.
    for (int i = 0; i < 20 && !choice->hasActiveFocus(); ++i)
        QTest::keyClick(login.window, Qt::Key_Tab);
    QVERIFY(choice->hasActiveFocus());
    // French is at index 2, so Left selects index 1, German. Home then jumps to index 0, English.
    QTest::keyClick(login.window, Qt::Key_Left);
    QTRY_COMPARE(subtitle(), QStringLiteral("Bitte melde dich an"));
    QCOMPARE(stored(), std::optional<QString>(QStringLiteral("de")));
    QTest::keyClick(login.window, Qt::Key_Home);
    QTRY_COMPARE(subtitle(), QStringLiteral("Please sign in"));
    QCOMPARE(stored(), std::optional<QString>(QStringLiteral("en")));
    QVERIFY(test::captureWindow(login.window, "sign-in-language-chosen"));

    // In a narrow, short window the choice stays clear of the form.
    login.window->resize(360, 480);
    // A resize reaches the items later, so wait for the new width before comparing positions.
    // Older geometry could satisfy the next check by accident.
    QTRY_COMPARE(login.item("loginScroll")->width(), 360.0);
    // Maps the bottom edge of the choice into the window. It may touch the top of the form but not
    // reach below it.
    QTRY_VERIFY(choice->mapToScene(QPointF(0, choice->height())).y() <= login.top("loginForm"));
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
    // From registration to sign-in and back again, so the confirmation is read in the mode that
    // uses it.
    screen.switchMode();
    screen.switchMode();
    QCOMPARE(screen.confirmation(), QString());
    QCOMPARE(screen.email(), QStringLiteral("a@b.de"));
    QCOMPARE(screen.password(), QStringLiteral("secret12"));
}

void TestLoginScreen::windowShowsSplashThenSignIn()
{
    // Builds its own engine and keeps a plain window pointer, since the test follows the gate
    // through views in which the sign-in screen no longer matters.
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

// Guards against a form that jumps under the pointer: the tops of the fields are compared before
// and after messages come and go.
void TestLoginScreen::fieldsKeepTheirPlace()
{
    LoginWindow login(m_scope.get());
    QVERIFY(login.window);
    QVERIFY(QTest::qWaitForWindowExposed(login.window));
    QTRY_VERIFY(login.state() && login.item("loginForm"));
    const QStringList names{"emailField", "passwordField", "confirmationField", "submitButton"};
    // Collects the top edges in the order of names, so first() is always the e-mail field.
    auto places = [&] {
        QList<qreal> out;
        for (const QString &name : names)
            out << login.top(name);
        return out;
    };
    // Positioners place their children when the next frame is prepared: compare once one is shown.
    auto settled = [&] {
        // The spy exists before the frame is requested, so a swap that comes quickly is not
        // missed. update() is needed because an unchanged scene would otherwise render no frame to
        // wait for.
        QSignalSpy swapped(login.window, &QQuickWindow::frameSwapped);
        login.window->update();
        QVERIFY(swapped.wait(5000));
    };
    settled();
    const qreal signInEmailTop = login.top("emailField");
    login.state()->switchMode();
    QTRY_VERIFY(login.item("confirmationField")->isVisible());
    settled();
    // The confirmation field is added below, so switching modes must not move the e-mail field.
    QCOMPARE(login.top("emailField"), signInEmailTop);
    const QList<qreal> before = places();

    QVERIFY(!login.state()->submit());
    QTRY_COMPARE(test::findItem(login.item("emailField"), "fieldError")->property("text").toString(),
                 QStringLiteral("Email missing"));
    settled();
    // Exact equality is intended: the error line has its space reserved, and even one pixel of
    // movement counts as a failure.
    QCOMPARE(places(), before);
    QVERIFY(test::captureWindow(login.window, "registration-errors"));
    login.state()->setEmail(QStringLiteral("a@b.de"));
    // Trimmed, so a line that holds nothing but blanks counts as cleared as well.
    QTRY_COMPARE(test::findItem(login.item("emailField"), "fieldError")->property("text").toString().trimmed(),
                 QString());
    settled();
    QCOMPARE(places(), before);
    QVERIFY(test::captureWindow(login.window, "registration-email-error-cleared"));
    // A failure message of the service appears below the fields.
    m_scope->authServiceProvider()->setState(AuthState::unauthenticated(QStringLiteral("Login fehlgeschlagen")));
    QTRY_VERIFY(login.item("loginMessage")->isVisible());
    settled();
    // Here the e-mail field alone is compared, as the message takes up room below the fields and
    // may push the button down.
    QCOMPARE(login.top("emailField"), before.first());
}

void TestLoginScreen::checkAgainShowsProgressAndOutcome()
{
    FakeHttpServer identity;
    m_scope.reset();
    // The fourth argument points the scope's sign-in requests at the scripted server. The scope
    // from init() has no such address and must be replaced.
    m_scope = test::makeScope({m_dir->path(), {QStringLiteral("en-US")}, {}, identity.url().toString()});
    LoginScreenState screen;
    screen.attach(m_scope.get());
    AuthService *auth = m_scope->authServiceProvider();
    // The state carries the e-mail and password that the repeated sign-in needs; the fields of
    // this screen stay empty throughout.
    auth->setState(AuthState::awaitingEmailVerification(QStringLiteral("n@b.de"), QStringLiteral("secret12")));
    QVERIFY(screen.showVerification());
    QVERIFY(!screen.stillUnconfirmed());

    // Still unconfirmed: the view stays throughout, busy while the check runs, then says so.
    identity.enqueue("/oauth2/token", 200, tokenAnswer(R"({"email":"n@b.de","email_verified":false})"));
    // A list and not a flag, so comparing it with {true} proves two things: the service became
    // busy exactly once, and the view was showing and checking at that moment.
    QList<bool> shownWhileBusy;
    connect(auth, &AuthService::stateChanged, &screen, [&](const AuthState &, const AuthState &next) {
        if (next.kind == AuthState::Kind::Authenticating)
            shownWhileBusy << (screen.showVerification() && screen.checking());
    });
    screen.retryAfterVerification();
    QVERIFY(screen.checking());
    QTRY_VERIFY(!screen.checking());
    QCOMPARE(shownWhileBusy, QList<bool>{true});
    QVERIFY(screen.showVerification());
    QVERIFY(screen.stillUnconfirmed());
    QCOMPARE(identity.requestsTo("/oauth2/token").size(), 1);

    // A failed check shows its message on the form.
    identity.enqueue("/oauth2/token", 401, R"({"error_description":"Account locked"})");
    screen.retryAfterVerification();
    // The note from the first check disappears as soon as the second one starts, before any answer
    // has come.
    QVERIFY(!screen.stillUnconfirmed());
    QTRY_VERIFY(!screen.checking());
    // Unlike an unconfirmed address, a refused sign-in leaves the verification view, because its
    // message is shown on the form.
    QVERIFY(!screen.showVerification());
    QCOMPARE(screen.message(), QStringLiteral("Account locked"));
}

void TestLoginScreen::smallWindowScrolls_data()
{
    QTest::addColumn<bool>("registration");
    QTest::addColumn<bool>("touchpad");
    QTest::newRow("sign-in, wheel") << false << false;
    QTest::newRow("sign-in, touchpad") << false << true;
    QTest::newRow("registration, wheel") << true << false;
    QTest::newRow("registration, touchpad") << true << true;
}

// The window is deliberately too small for the form, so the content must exceed the view and
// scroll. Both modes are tried with both kinds of input, since a wheel and a touchpad deliver
// different events.
void TestLoginScreen::smallWindowScrolls()
{
    QFETCH(bool, registration);
    QFETCH(bool, touchpad);
    LoginWindow login(m_scope.get(), 420, 360);
    QVERIFY(login.window);
    QVERIFY(QTest::qWaitForWindowExposed(login.window));
    QTRY_VERIFY(login.state() && login.item("loginScroll"));
    if (registration)
        login.state()->switchMode();
    QQuickItem *flickable = login.item("loginScroll");
    QTRY_VERIFY(flickable->property("contentHeight").toReal() > flickable->height());
    QQuickItem *bar = test::verticalScrollBar(flickable);
    QVERIFY(bar);
    QTRY_VERIFY(bar->isVisible());
    const qreal before = flickable->property("contentY").toReal();
    // The point is the middle of the 420 by 360 window, which lies over the form, so the event
    // must reach the scrolling item through the fields.
    test::scrollDown(login.window, QPointF(210, 180), touchpad);
    // More than 10 pixels are asked for, so a tiny shift from layout does not pass as scrolling.
    QTRY_VERIFY(flickable->property("contentY").toReal() > before + 10);
}

void TestLoginScreen::forgotPassword()
{
    // Refused before any request: the same rules as the sign-in e-mail field.
    ForgotPasswordState dialog;
    dialog.attach(m_scope.get());
    dialog.submit();
    QCOMPARE(dialog.emailError(), QStringLiteral("Email missing"));
    QVERIFY(!dialog.submitting());
    // Typing clears the message at once, even though "nobody" is no valid address. The next
    // submit() judges it and finds the @ missing.
    dialog.setEmail(QStringLiteral("nobody"));
    QCOMPARE(dialog.emailError(), QString());
    dialog.submit();
    QCOMPARE(dialog.emailError(), QStringLiteral("Invalid email"));
}

QTEST_MAIN(TestLoginScreen)
#include "tst_login_screen.moc"
