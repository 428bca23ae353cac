// Signing in against the local stand-in (liftora-devserver) over real HTTP: registering through
// the sign-in screen, confirming through the mailed link, "Erneut prüfen" and the shell; a
// restart that lands in the shell without asking the identity server; the password-reset
// dialog's mail and its refusal; the browser sign-in from its button; another account signing
// in after the first one's session expired (cancelled, then continued: only its own rows); and
// the harness starting the real app with a session the stand-in issued.
//
// The window scenarios run the real root window in this process and press its controls with
// pointer and keyboard events, because the sign-in screens offer no assistant actions. With
// LIFTORA_CAPTURE_DIR set they also save what the screens looked like.
#include "app/liftora_root.h"
#include "core/auth/auth_service.h"
#include "core/auth/token_storage.h"
#include "core/database/database.h"
#include "core/providers/preferences_store.h"
#include "core/sync/sync_manager.h"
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
#include <QUuid>
#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(LiftoraPlugin)

using namespace liftora;
using namespace liftora::e2e;

namespace {

const QString kPassword = QStringLiteral("correct horse 12");

template <typename T>
QCoro::Task<T> finished(db::StoreCall<T> call)
{
    co_return co_await call;
}

// The names of the tags in the window's store, soft-deleted ones included, sorted.
QStringList localTags(AppWindow &app)
{
    return test::await(finished(app.scope()->databaseProvider()->call<QStringList>([](db::Connection &c) {
        QStringList names;
        sqlite3_stmt *s = c.statement("SELECT \"name\" FROM \"exercise_tags\" ORDER BY \"name\"");
        db::detail::StatementReset guard{s};
        while (db::stepRow(c, s))
            names << QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(s, 0)));
        return names;
    })));
}

bool armFault(test::DevServerProcess &server, const QString &path, int status)
{
    const QJsonObject fault{{"path", path}, {"count", 1}, {"status", status}};
    const int armed =
        server.http().sendJson("POST", server.backend(QStringLiteral("/_devserver/faults")), fault).status;
    return armed >= 200 && armed < 300;
}

} // namespace

class TestE2eSignIn : public E2eTestCase {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void registerConfirmAndRestart();
    void passwordReset();
    void browserSignIn();
    void anotherAccountAfterAnExpiredSession();
    void appStartsWithTheStandInsSession();

private:
    // A confirmed account whose server holds one tag named `tag`; its session (the token answer).
    QJsonObject accountWithTag(const QString &email, const QString &tag);
    QStringList serverTags(const QJsonObject &session);
    test::DevServerProcess m_server;
    QTemporaryDir m_home;
};

void TestE2eSignIn::initTestCase()
{
    QVERIFY2(m_server.start(), qPrintable(m_server.lastError()));
    // The window's bridge writes its session file below the data folder: keep it out of the
    // user's own.
    qputenv("XDG_DATA_HOME", m_home.path().toUtf8());
    // The app of a local build reads these when it builds its clients.
    qputenv("LIFTORA_BACKEND_URL", m_server.backendUrl().toString(QUrl::StripTrailingSlash).toUtf8());
    qputenv("LIFTORA_AUTH_URL", m_server.identityUrl().toString(QUrl::StripTrailingSlash).toUtf8());
}

void TestE2eSignIn::cleanupTestCase()
{
    qunsetenv("LIFTORA_BACKEND_URL");
    qunsetenv("LIFTORA_AUTH_URL");
}

void TestE2eSignIn::registerConfirmAndRestart()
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

void TestE2eSignIn::browserSignIn()
{
    // "Mit Google anmelden" in the real window; a client stands in for the system browser and
    // signs in on the stand-in's authorize page, which redirects to the app's listener.
    if (!test::waitForFreeCallbackPort())
        QSKIP(test::kCallbackPortTaken);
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

void TestE2eSignIn::passwordReset()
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
    const int armed =
        m_server.http().sendJson("POST", m_server.backend(QStringLiteral("/_devserver/faults")), fault).status;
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

QJsonObject TestE2eSignIn::accountWithTag(const QString &email, const QString &tag)
{
    if (!m_server.createAccount(email, kPassword))
        return {};
    const QJsonObject session = m_server.passwordGrant(email, kPassword);
    const QByteArray bearer = "Bearer " + session.value(QStringLiteral("access_token")).toString().toUtf8();
    const QByteArray push =
        R"({"exerciseTags":[{"id":")" + QUuid::createUuid().toString(QUuid::WithoutBraces).toLatin1() + R"(","name":")"
        + tag.toUtf8()
        + R"(","color":null,"createdAt":"2025-03-01T13:05:09.000Z","updatedAt":"2025-03-01T13:05:09.000Z",)"
          R"("isDeleted":false}]})";
    const int pushed = m_server.http()
                           .send("POST", m_server.backend(QStringLiteral("/api/sync/push")), push,
                                 {{"Content-Type", "application/json"}, {"Authorization", bearer}})
                           .status;
    return pushed == 200 ? session : QJsonObject();
}

QStringList TestE2eSignIn::serverTags(const QJsonObject &session)
{
    const QJsonObject pulled = m_server.http()
                                   .get(m_server.backend(QStringLiteral("/api/sync/pull")),
                                        session.value(QStringLiteral("access_token")).toString().toUtf8())
                                   .object();
    QStringList names;
    for (const QJsonValue &tag : pulled.value(QStringLiteral("exerciseTags")).toArray())
        names << tag.toObject().value(QStringLiteral("name")).toString();
    return names;
}

void TestE2eSignIn::anotherAccountAfterAnExpiredSession()
{
    // B's row is older than A's sync position: a pull of B's from A's position would miss it.
    const QJsonObject sessionB = accountWithTag(QStringLiteral("bea@liftora.test"), QStringLiteral("B Server"));
    const QJsonObject sessionA = accountWithTag(QStringLiteral("anna@liftora.test"), QStringLiteral("A Server"));
    QVERIFY(!sessionA.isEmpty() && !sessionB.isEmpty());
    QTemporaryDir folder;
    const QString tokensFile = QDir(folder.path()).filePath(QStringLiteral("appdata/auth_tokens_v1.secret"));
    {
        auto scope = test::makeScope({folder.path()});
        test::await(scope->authTokenStorageProvider()->write(AuthTokens{
            sessionA.value(QStringLiteral("access_token")).toString(),
            sessionA.value(QStringLiteral("refresh_token")).toString(), QDateTime::currentDateTime().addSecs(3600)}));
    }
    AppWindow app(folder.path());
    QVERIFY(app.window() && QTest::qWaitForWindowExposed(app.window()));
    QTRY_VERIFY_WITH_TIMEOUT(app.item(QStringLiteral("appShell")), 15000);
    db::AppDatabase *db = app.scope()->databaseProvider();
    SyncManager *sync = app.scope()->syncManagerProvider();
    QTRY_VERIFY_WITH_TIMEOUT(sync->status().state == SyncState::success, 15000);
    // The first start also seeds default rows, maybe after that sync: send them too.
    for (int i = 0; i < 3 && test::await(db->countUnsyncedItems()) > 0; ++i) {
        QTest::qWait(200);
        test::await(sync->sync());
    }
    QCOMPARE(test::await(db->countUnsyncedItems()), 0);
    QVERIFY(localTags(app).contains(QStringLiteral("A Server")));
    const std::optional<QString> positionA = app.scope()->preferencesStore()->get(prefkeys::lastSyncTimestamp);
    QVERIFY(positionA);

    // A's change, then A's session expires: signed out, the store kept for A's return.
    test::await(db->insertTag(db::companions::tag(QString(), QStringLiteral("A lokal"), 1)));
    // The push of that change finds the token refused, and so does the refresh.
    QVERIFY(armFault(m_server, QStringLiteral("/api/sync/push"), 401));
    QVERIFY(armFault(m_server, QStringLiteral("/oauth2/token"), 400));
    test::await(sync->sync());
    QTRY_VERIFY_WITH_TIMEOUT(app.shows(QStringLiteral("loginForm")), 15000);
    QCOMPARE(app.scope()->authServiceProvider()->state().message,
             std::optional<QString>(QStringLiteral("Session abgelaufen, bitte neu einloggen")));
    const QStringList storeOfA = localTags(app);

    // B signs in: told that A's one change would be lost, B cancels: nothing changes.
    // A field that still holds the text from the last try is left as it is.
    const auto fill = [&](const QString &field, const QString &text) {
        QQuickItem *box = app.item(field);
        QQuickItem *input = box ? box->findChild<QQuickItem *>(QStringLiteral("fieldInput")) : nullptr;
        return (input && input->property("text").toString() == text) || app.type(field, text);
    };
    const auto signInAsB = [&] {
        return fill(QStringLiteral("emailField"), QStringLiteral("bea@liftora.test"))
               && fill(QStringLiteral("passwordField"), kPassword) && app.click(QStringLiteral("submitButton"))
               && test::waitUntil([&] { return app.shows(QStringLiteral("confirmDialog")); }, 15000);
    };
    QVERIFY(signInAsB());
    QCOMPARE(app.item(QStringLiteral("confirmDialogTitle"))->property("text").toString(),
             QStringLiteral("Sign in with another account?"));
    QCOMPARE(app.item(QStringLiteral("confirmDialogMessage"))->property("text").toString(),
             QStringLiteral("This device still holds 1 change of another account that is not on the server yet.\n\n"
                            "If you sign in now, the data of the other account is removed from this device and these "
                            "changes are lost."));
    app.capture(QStringLiteral("account-switch"));
    QVERIFY(app.click(QStringLiteral("confirmDialogCancel")));
    QTRY_VERIFY(!app.shows(QStringLiteral("confirmDialog")));
    QTRY_VERIFY(app.shows(QStringLiteral("loginForm")));
    QCOMPARE(app.scope()->authServiceProvider()->state(), AuthState::unauthenticated());
    QVERIFY(!QFile::exists(tokensFile));
    QCOMPARE(localTags(app), storeOfA);
    QCOMPARE(test::await(db->countUnsyncedItems()), 1);
    QCOMPARE(app.scope()->preferencesStore()->get(prefkeys::lastSyncTimestamp), positionA);

    // B continues: the store and the position are emptied before B's first sync, which
    // brings B's rows only and sends none of A's. The button is pressed where the dialog was:
    // the closed dialog must not swallow the click.
    QVERIFY(signInAsB());
    QVERIFY(app.click(QStringLiteral("confirmDialogConfirm")));
    QTRY_VERIFY_WITH_TIMEOUT(app.item(QStringLiteral("appShell")), 15000);
    QTRY_VERIFY_WITH_TIMEOUT(sync->status().state == SyncState::success, 15000);
    const QStringList storeOfB = localTags(app);
    QVERIFY2(storeOfB.contains(QStringLiteral("B Server")), qPrintable(storeOfB.join(", ")));
    QVERIFY(!storeOfB.contains(QStringLiteral("A Server")) && !storeOfB.contains(QStringLiteral("A lokal")));
    const QStringList onServerB = serverTags(sessionB);
    QVERIFY(!onServerB.contains(QStringLiteral("A Server")) && !onServerB.contains(QStringLiteral("A lokal")));
    QVERIFY(QFile::exists(tokensFile));
}

void TestE2eSignIn::appStartsWithTheStandInsSession()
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

QTEST_MAIN(TestE2eSignIn)
#include "tst_e2e_sign_in.moc"
