// Signing out and deleting the account from the profile screen, against the local stand-in over
// real HTTP: the safe sign-out with nothing pending, with a pending change it pushes first, and
// with a push the backend refuses (the warning, its cancel and "Trotzdem abmelden"); the
// deletion refused once and then done; a sign-out while a large pull or a token refresh is still
// under way, whose late answers must not write anything or sign the user in again.
//
// The real root window runs in this process and its buttons are pressed with the pointer: the
// profile's sign-out and deletion buttons have no assistant actions. With LIFTORA_CAPTURE_DIR
// set the dialogs are saved as pictures.
#include "app_window.h"
#include "core/auth/auth_service.h"
#include "core/auth/token_storage.h"
#include "core/database/database.h"
#include "core/providers/preferences_store.h"
#include "core/sync/sync_manager.h"
#include "e2e_test_case.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QUuid>
#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(LiftoraPlugin)

using namespace liftora;
using namespace liftora::e2e;

namespace {

const QString kPassword = QStringLiteral("correct horse 12");
const QString kTokensFile = QStringLiteral("appdata/auth_tokens_v1.secret");

template <typename T>
QCoro::Task<T> finished(db::StoreCall<T> call)
{
    co_return co_await call;
}

// Rows of the six synchronised tables in the window's store.
qint64 rowsInStore(AppWindow &app)
{
    return test::await(finished(app.scope()->databaseProvider()->call<qint64>([](db::Connection &c) {
        qint64 total = 0;
        for (const char *table : {"phases", "exercise_tags", "exercises", "exercise_tag_assignments",
                                  "exercise_phase_configs", "exercise_phase_sets"}) {
            sqlite3_stmt *s = c.statement(std::string("SELECT COUNT(*) FROM \"") + table + "\"");
            db::detail::StatementReset guard{s};
            db::stepRow(c, s);
            total += sqlite3_column_int64(s, 0);
        }
        return total;
    })));
}

// The text of a dialog's title or message, or a button's label.
QString dialogText(AppWindow &app, const QString &part)
{
    QQuickItem *item = app.item(part);
    if (!item)
        return {};
    const QVariant label = item->property("label");
    return (label.isValid() ? label : item->property("text")).toString();
}

// A push body of `count` tags named "<prefix> <n>".
QByteArray tagsPush(const QString &prefix, int count)
{
    QByteArray body = R"({"exerciseTags":[)";
    for (int i = 0; i < count; ++i) {
        if (i > 0)
            body += ',';
        body += R"({"id":")" + QUuid::createUuid().toString(QUuid::WithoutBraces).toLatin1() + R"(","name":")"
                + (prefix + QStringLiteral(" %1").arg(i)).toUtf8()
                + R"(","color":null,"createdAt":"2025-03-01T13:05:09.000Z","updatedAt":"2025-03-01T13:05:09.000Z",)"
                  R"("isDeleted":false})";
    }
    return body + "]}";
}

// Presses a profile button and answers its confirmation dialog with yes.
bool pressAndConfirm(AppWindow &app, const QString &button)
{
    return app.click(button) && test::waitUntil([&] { return app.shows(QStringLiteral("confirmDialog")); })
           && app.click(QStringLiteral("confirmDialogConfirm"));
}

// Waits for the dialog with this title.
bool dialogShows(AppWindow &app, const QString &title)
{
    return test::waitUntil([&] { return dialogText(app, QStringLiteral("confirmDialogTitle")) == title; }, 15000);
}

} // namespace

class TestE2eSignOut : public E2eTestCase {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void signOutWithNothingPending();
    void signOutPushesPendingChangesFirst();
    void signOutWarnsWhenThePushFails();
    void deleteAccount();
    void signOutDuringAHeldPullLeavesNothingBehind();
    void aRefreshAnsweredAfterSignOutChangesNothing();

private:
    // A confirmed account on the stand-in with one tag on the server; its session is stored in
    // `folder` as the app keeps it.
    QJsonObject signedInAccount(const QString &email, const QString &folder);
    // The window's stored session is restored, the first sync has run and the profile shows.
    bool openProfile(AppWindow &app);
    // Both: the account's window on its profile, in `m_folder`.
    std::unique_ptr<AppWindow> profileOf(const QString &email);
    // Tag names the stand-in holds for the session's user.
    QStringList serverTags(const QJsonObject &session);
    bool arm(const QString &path, int status);
    // Holds the next answer of `server` ("backend", "identity") to `path` back by `delayMs`.
    bool delay(const QString &server, const QString &path, int delayMs);
    // True once no armed rule is left: every request they were for has arrived.
    bool faultsTaken();
    // Whether the stand-in has answered `path` on `server` with `status` since the last clear.
    bool answered(const QString &server, const QString &path, int status);
    // What the user sees and what is stored is still signed out with nothing left behind.
    bool nothingLeftBehind(AppWindow &app);
    bool clearRequests();
    int requestsTo(const QString &method, const QString &path);

    test::DevServerProcess m_server;
    QTemporaryDir m_home;
    std::unique_ptr<QTemporaryDir> m_folder;
    QJsonObject m_session;
};

void TestE2eSignOut::initTestCase()
{
    QVERIFY2(m_server.start(), qPrintable(m_server.lastError()));
    qputenv("XDG_DATA_HOME", m_home.path().toUtf8());
    qputenv("LIFTORA_BACKEND_URL", m_server.backendUrl().toString(QUrl::StripTrailingSlash).toUtf8());
    qputenv("LIFTORA_AUTH_URL", m_server.identityUrl().toString(QUrl::StripTrailingSlash).toUtf8());
}

void TestE2eSignOut::cleanupTestCase()
{
    qunsetenv("LIFTORA_BACKEND_URL");
    qunsetenv("LIFTORA_AUTH_URL");
}

QJsonObject TestE2eSignOut::signedInAccount(const QString &email, const QString &folder)
{
    if (!m_server.createAccount(email, kPassword))
        return {};
    const QJsonObject session = m_server.passwordGrant(email, kPassword);
    const QByteArray bearer = "Bearer " + session.value(QStringLiteral("access_token")).toString().toUtf8();
    const QByteArray push =
        R"({"exerciseTags":[{"id":"0b7e3c1a-4f4e-4a36-9d55-1f0f6f1c2a10","name":"Server",)"
        R"("color":null,"createdAt":"2025-03-01T13:05:09.000Z","updatedAt":"2025-03-01T13:05:09.000Z",)"
        R"("isDeleted":false}]})";
    if (m_server.http()
            .send("POST", m_server.backend(QStringLiteral("/api/sync/push")), push,
                  {{"Content-Type", "application/json"}, {"Authorization", bearer}})
            .status
        != 200)
        return {};
    auto scope = test::makeScope({folder});
    // The dialogs are checked in German.
    scope->preferencesStore()->set(prefkeys::locale, QStringLiteral("de"));
    test::await(scope->authTokenStorageProvider()->write(
        AuthTokens{session.value(QStringLiteral("access_token")).toString(),
                   session.value(QStringLiteral("refresh_token")).toString(),
                   QDateTime::currentDateTime().addSecs(session.value(QStringLiteral("expires_in")).toInt(3600))}));
    return session;
}

bool TestE2eSignOut::openProfile(AppWindow &app)
{
    if (!app.window() || !QTest::qWaitForWindowExposed(app.window()))
        return false;
    if (!test::waitUntil([&] { return app.item(QStringLiteral("appShell")) != nullptr; }, 15000))
        return false;
    // Restoring the session counts as signing in: its sync brings the server's tag (and sends
    // what the new store was seeded with).
    SyncManager *sync = app.scope()->syncManagerProvider();
    if (!test::waitUntil([&] { return sync->status().state == SyncState::success; }, 15000) || rowsInStore(app) < 2)
        return false;
    // The first start also seeds default rows, maybe after that sync: send them too, so every
    // scenario starts with nothing pending.
    for (int i = 0; i < 3 && test::await(app.scope()->databaseProvider()->countUnsyncedItems()) > 0; ++i) {
        QTest::qWait(200);
        test::await(sync->sync());
    }
    if (test::await(app.scope()->databaseProvider()->countUnsyncedItems()) != 0)
        return false;
    return app.click(QStringLiteral("navEntry_4"))
           && test::waitUntil([&] { return app.shows(QStringLiteral("profileContent")); }, 15000);
}

std::unique_ptr<AppWindow> TestE2eSignOut::profileOf(const QString &email)
{
    m_folder = std::make_unique<QTemporaryDir>();
    m_session = signedInAccount(email, m_folder->path());
    if (m_session.isEmpty())
        return nullptr;
    auto app = std::make_unique<AppWindow>(m_folder->path());
    return openProfile(*app) ? std::move(app) : nullptr;
}

QStringList TestE2eSignOut::serverTags(const QJsonObject &session)
{
    const QJsonObject pulled = m_server.http()
                                   .get(m_server.backend(QStringLiteral("/api/sync/pull")),
                                        session.value(QStringLiteral("access_token")).toString().toUtf8())
                                   .object();
    QStringList names;
    for (const QJsonValue &tag : pulled.value(QStringLiteral("exerciseTags")).toArray())
        names << tag.toObject().value(QStringLiteral("name")).toString();
    names.sort();
    return names;
}

bool TestE2eSignOut::arm(const QString &path, int status)
{
    const QJsonObject fault{{"path", path}, {"count", 1}, {"status", status}};
    const int armed =
        m_server.http().sendJson("POST", m_server.backend(QStringLiteral("/_devserver/faults")), fault).status;
    return armed >= 200 && armed < 300;
}

bool TestE2eSignOut::clearRequests()
{
    return m_server.http().send("DELETE", m_server.backend(QStringLiteral("/_devserver/requests"))).status == 204;
}

bool TestE2eSignOut::delay(const QString &server, const QString &path, int delayMs)
{
    const QJsonObject fault{{"path", path}, {"server", server}, {"count", 1}, {"delayMs", delayMs}};
    const int armed =
        m_server.http().sendJson("POST", m_server.backend(QStringLiteral("/_devserver/faults")), fault).status;
    return armed >= 200 && armed < 300;
}

bool TestE2eSignOut::faultsTaken()
{
    const QJsonObject rules = m_server.http().get(m_server.backend(QStringLiteral("/_devserver/faults"))).object();
    return rules.contains(QStringLiteral("faults")) && rules.value(QStringLiteral("faults")).toArray().isEmpty();
}

bool TestE2eSignOut::answered(const QString &server, const QString &path, int status)
{
    for (const QJsonValue &r : e2e::requestsTo(m_server, server)) {
        const QJsonObject request = r.toObject();
        if (request.value(QStringLiteral("path")).toString() == path
            && request.value(QStringLiteral("status")).toInt() == status)
            return true;
    }
    return false;
}

bool TestE2eSignOut::nothingLeftBehind(AppWindow &app)
{
    return app.shows(QStringLiteral("loginForm"))
           && app.scope()->authServiceProvider()->state() == AuthState::unauthenticated() && rowsInStore(app) == 0
           && !app.scope()->preferencesStore()->get(prefkeys::lastSyncTimestamp)
           && !QFile::exists(QDir(m_folder->path()).filePath(kTokensFile));
}

int TestE2eSignOut::requestsTo(const QString &method, const QString &path)
{
    int count = 0;
    for (const QJsonValue &r : e2e::requestsTo(m_server, QStringLiteral("backend"))) {
        const QJsonObject request = r.toObject();
        if (request.value(QStringLiteral("method")).toString() == method
            && request.value(QStringLiteral("path")).toString() == path)
            ++count;
    }
    return count;
}

void TestE2eSignOut::signOutWithNothingPending()
{
    const auto window = profileOf(QStringLiteral("ruhig@liftora.test"));
    QVERIFY(window);
    AppWindow &app = *window;
    app.scope()->preferencesStore()->set(prefkeys::activePhaseId, QStringLiteral("phase-1"));
    QVERIFY(clearRequests());

    QVERIFY(app.click(QStringLiteral("signOutButton")));
    QTRY_VERIFY(app.shows(QStringLiteral("confirmDialog")));
    QCOMPARE(dialogText(app, QStringLiteral("confirmDialogTitle")), QStringLiteral("Wirklich abmelden?"));
    QCOMPARE(
        dialogText(app, QStringLiteral("confirmDialogMessage")),
        QStringLiteral("Nach dem Abmelden siehst du den Login-Screen. Deine Daten bleiben auf dem Server erhalten."));
    app.capture(QStringLiteral("sign-out-confirmation"));
    QVERIFY(app.click(QStringLiteral("confirmDialogConfirm")));

    QTRY_VERIFY_WITH_TIMEOUT(app.shows(QStringLiteral("loginForm")), 15000);
    QCOMPARE(app.scope()->authServiceProvider()->state().kind, AuthState::Kind::Unauthenticated);
    QCOMPARE(rowsInStore(app), 0);
    QVERIFY(!QFile::exists(QDir(m_folder->path()).filePath(kTokensFile)));
    QVERIFY(!app.scope()->preferencesStore()->get(prefkeys::activePhaseId));
    QVERIFY(!app.scope()->preferencesStore()->get(prefkeys::lastSyncTimestamp));
    // Nothing was pending: no push; the server keeps the user's data.
    QCOMPARE(requestsTo(QStringLiteral("POST"), QStringLiteral("/api/sync/push")), 0);
    QVERIFY(serverTags(m_session).contains(QStringLiteral("Server")));
}

void TestE2eSignOut::signOutPushesPendingChangesFirst()
{
    const auto window = profileOf(QStringLiteral("fleissig@liftora.test"));
    QVERIFY(window);
    AppWindow &app = *window;
    test::await(
        app.scope()->databaseProvider()->insertTag(db::companions::tag(QString(), QStringLiteral("Nur hier 1"), 1)));
    QCOMPARE(test::await(app.scope()->databaseProvider()->countUnsyncedItems()), 1);

    QVERIFY(pressAndConfirm(app, QStringLiteral("signOutButton")));

    // Pushed, then signed out without a warning.
    QTRY_VERIFY_WITH_TIMEOUT(app.shows(QStringLiteral("loginForm")), 15000);
    QCOMPARE(rowsInStore(app), 0);
    QVERIFY(serverTags(m_session).contains(QStringLiteral("Nur hier 1")));
}

void TestE2eSignOut::signOutWarnsWhenThePushFails()
{
    const auto window = profileOf(QStringLiteral("offline@liftora.test"));
    QVERIFY(window);
    AppWindow &app = *window;
    for (const QString &name : {QStringLiteral("Nur hier 1"), QStringLiteral("Nur hier 2")})
        test::await(app.scope()->databaseProvider()->insertTag(db::companions::tag(QString(), name, 1)));

    // The warning names the count; its cancel keeps everything.
    QVERIFY(arm(QStringLiteral("/api/sync/push"), 503));
    QVERIFY(pressAndConfirm(app, QStringLiteral("signOutButton")));
    QVERIFY(dialogShows(app, QStringLiteral("Synchronisation fehlgeschlagen")));
    QCOMPARE(dialogText(app, QStringLiteral("confirmDialogMessage")),
             QStringLiteral("Du hast 2 Änderungen die noch nicht auf dem Server sind. Der Server ist gerade nicht "
                            "erreichbar.\n\nWenn du jetzt abmeldest, gehen sie verloren."));
    QCOMPARE(dialogText(app, QStringLiteral("confirmDialogConfirm")), QStringLiteral("Trotzdem abmelden"));
    app.capture(QStringLiteral("sign-out-warning"));
    QVERIFY(app.click(QStringLiteral("confirmDialogCancel")));
    QTRY_VERIFY(!app.shows(QStringLiteral("confirmDialog")));
    QVERIFY(app.shows(QStringLiteral("profileContent")));
    QCOMPARE(app.scope()->authServiceProvider()->state().kind, AuthState::Kind::Authenticated);
    QCOMPARE(test::await(app.scope()->databaseProvider()->countUnsyncedItems()), 2);

    // "Trotzdem abmelden" signs out and the two changes are gone.
    QVERIFY(arm(QStringLiteral("/api/sync/push"), 503));
    QVERIFY(pressAndConfirm(app, QStringLiteral("signOutButton")));
    QVERIFY(dialogShows(app, QStringLiteral("Synchronisation fehlgeschlagen")));
    QVERIFY(app.click(QStringLiteral("confirmDialogConfirm")));
    QTRY_VERIFY_WITH_TIMEOUT(app.shows(QStringLiteral("loginForm")), 15000);
    QCOMPARE(rowsInStore(app), 0);
    const QStringList kept = serverTags(m_session);
    QVERIFY(kept.contains(QStringLiteral("Server")));
    QVERIFY(!kept.contains(QStringLiteral("Nur hier 1")) && !kept.contains(QStringLiteral("Nur hier 2")));
}

void TestE2eSignOut::deleteAccount()
{
    const QString email = QStringLiteral("abschied@liftora.test");
    const auto window = profileOf(email);
    QVERIFY(window);
    AppWindow &app = *window;
    const qint64 rows = rowsInStore(app);

    // Refused: the failure dialog, and the user stays signed in with the local data.
    QVERIFY(arm(QStringLiteral("/api/auth/me"), 500));
    QVERIFY(app.click(QStringLiteral("deleteAccountButton")));
    QTRY_VERIFY(app.shows(QStringLiteral("confirmDialog")));
    QCOMPARE(dialogText(app, QStringLiteral("confirmDialogTitle")), QStringLiteral("Account wirklich löschen?"));
    QCOMPARE(dialogText(app, QStringLiteral("confirmDialogConfirm")), QStringLiteral("Ja, Account löschen"));
    app.capture(QStringLiteral("delete-confirmation"));
    QVERIFY(app.click(QStringLiteral("confirmDialogConfirm")));
    QVERIFY(dialogShows(app, QStringLiteral("Löschen fehlgeschlagen")));
    QVERIFY2(dialogText(app, QStringLiteral("confirmDialogMessage"))
                 .startsWith(QStringLiteral("Der Account konnte nicht gelöscht werden. Bitte prüfe deine "
                                            "Internet-Verbindung und versuche es erneut.\n\n")),
             qPrintable(dialogText(app, QStringLiteral("confirmDialogMessage"))));
    app.capture(QStringLiteral("delete-failed"));
    QVERIFY(app.click(QStringLiteral("confirmDialogConfirm")));
    QTRY_VERIFY(!app.shows(QStringLiteral("confirmDialog")));
    QCOMPARE(app.scope()->authServiceProvider()->state().kind, AuthState::Kind::Authenticated);
    QCOMPARE(rowsInStore(app), rows);

    // Done: signed out, the store empty, and the stand-in no longer knows the account.
    QVERIFY(clearRequests());
    QVERIFY(pressAndConfirm(app, QStringLiteral("deleteAccountButton")));
    QTRY_VERIFY_WITH_TIMEOUT(app.shows(QStringLiteral("loginForm")), 15000);
    QCOMPARE(requestsTo(QStringLiteral("DELETE"), QStringLiteral("/api/auth/me")), 1);
    QCOMPARE(rowsInStore(app), 0);
    QVERIFY(!QFile::exists(QDir(m_folder->path()).filePath(kTokensFile)));
    QVERIFY(!m_server.passwordGrant(email, kPassword).contains(QStringLiteral("access_token")));
}

void TestE2eSignOut::signOutDuringAHeldPullLeavesNothingBehind()
{
    // 20,000 rows on the server; the app's first pull is held back until after the sign-out.
    m_folder = std::make_unique<QTemporaryDir>();
    m_session = signedInAccount(QStringLiteral("viel@liftora.test"), m_folder->path());
    QVERIFY(!m_session.isEmpty());
    const QByteArray bearer = "Bearer " + m_session.value(QStringLiteral("access_token")).toString().toUtf8();
    QCOMPARE(m_server.http()
                 .send("POST", m_server.backend(QStringLiteral("/api/sync/push")),
                       tagsPush(QStringLiteral("Viel"), 20000),
                       {{"Content-Type", "application/json"}, {"Authorization", bearer}}, 60000)
                 .status,
             200);
    QVERIFY(delay(QStringLiteral("backend"), QStringLiteral("/api/sync/pull"), 6000));
    QVERIFY(clearRequests());
    AppWindow app(m_folder->path());
    QVERIFY(app.window() && QTest::qWaitForWindowExposed(app.window()));
    QTRY_VERIFY_WITH_TIMEOUT(app.item(QStringLiteral("appShell")), 15000);
    QVERIFY(test::waitUntil([&] { return faultsTaken(); }, 15000)); // the pull is at the server, held
    QVERIFY(!answered(QStringLiteral("backend"), QStringLiteral("/api/sync/pull"), 200));

    QVERIFY(app.click(QStringLiteral("navEntry_4")));
    QTRY_VERIFY_WITH_TIMEOUT(app.shows(QStringLiteral("profileContent")), 15000);
    QVERIFY(pressAndConfirm(app, QStringLiteral("signOutButton")));
    QTRY_VERIFY_WITH_TIMEOUT(app.shows(QStringLiteral("loginForm")), 15000);
    QVERIFY(!answered(QStringLiteral("backend"), QStringLiteral("/api/sync/pull"), 200)); // still held

    // The 20,000 rows arrive after the sign-out: nothing of them, nor their sync position, is
    // written, and the sign-in screen stays, for 5 s after the sign-out and past the answer.
    QElapsedTimer since;
    since.start();
    bool pullAnswered = false;
    while (!pullAnswered || since.elapsed() < 5000) {
        QVERIFY2(nothingLeftBehind(app), qPrintable(QStringLiteral("after %1 ms: %2 rows, position %3")
                                                        .arg(since.elapsed())
                                                        .arg(rowsInStore(app))
                                                        .arg(app.scope()
                                                                 ->preferencesStore()
                                                                 ->get(prefkeys::lastSyncTimestamp)
                                                                 .value_or(QStringLiteral("none")))));
        QVERIFY2(since.elapsed() < 30000, "the held pull was never answered");
        pullAnswered = pullAnswered || answered(QStringLiteral("backend"), QStringLiteral("/api/sync/pull"), 200);
        QTest::qWait(100);
    }
}

void TestE2eSignOut::aRefreshAnsweredAfterSignOutChangesNothing()
{
    const auto window = profileOf(QStringLiteral("spaet@liftora.test"));
    QVERIFY(window);
    AppWindow &app = *window;
    // The next pull finds the access token refused; the refresh it asks for is answered late.
    QVERIFY(arm(QStringLiteral("/api/sync/pull"), 401));
    QVERIFY(delay(QStringLiteral("identity"), QStringLiteral("/oauth2/token"), 4000));
    QVERIFY(clearRequests());
    auto syncing = app.scope()->syncManagerProvider()->sync();
    QVERIFY(test::waitUntil([&] { return faultsTaken(); }, 15000)); // the refresh is at the server, held

    QVERIFY(pressAndConfirm(app, QStringLiteral("signOutButton")));
    QTRY_VERIFY_WITH_TIMEOUT(app.shows(QStringLiteral("loginForm")), 15000);
    QVERIFY(!answered(QStringLiteral("identity"), QStringLiteral("/oauth2/token"), 200));

    // The new tokens arrive: they are neither stored nor used, and the sign-in screen stays.
    QElapsedTimer bound;
    bound.start();
    QElapsedTimer after;
    bool refreshAnswered = false;
    while (!refreshAnswered || after.elapsed() < 2000) {
        QVERIFY(nothingLeftBehind(app));
        QVERIFY2(bound.elapsed() < 30000, "the held refresh was never answered");
        if (!refreshAnswered && answered(QStringLiteral("identity"), QStringLiteral("/oauth2/token"), 200)) {
            refreshAnswered = true;
            after.start();
        }
        QTest::qWait(100);
    }
}

QTEST_MAIN(TestE2eSignOut)
#include "tst_e2e_sign_out.moc"
