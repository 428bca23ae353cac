// Sign-out and account deletion against a scripted backend and a real store: the confirmation,
// the push bounded in time, the warning with its count, what is wiped and what is kept, the
// deletion request and its failure dialog, and the flows stopping once their screen is gone.
#include "core/auth/auth_service.h"
#include "core/auth/delete_account_flow.h"
#include "core/auth/logout_flow.h"
#include "core/auth/token_storage.h"
#include "core/database/database.h"
#include "core/navigation/dialog_host.h"
#include "core/providers/app_scope.h"
#include "core/providers/preferences_store.h"
#include "core/services/photo_service.h"
#include "fake_http_server.h"
#include "test_support.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace liftora;
using test::FakeHttpServer;

namespace {
// Awaits the flow and then raises the flag, so a test can answer dialogs in between and poll for
// the end with waitUntil. The flag goes up however the flow returns, after a cancel too; if the
// flow throws, it stays false. The coroutine keeps the raw pointer, so the bool must outlive the
// task.
QCoro::Task<void> markDone(QCoro::Task<void> flow, bool *done)
{
    // The flow came in by value, so this coroutine's own frame keeps it alive while it is
    // suspended.
    co_await std::move(flow);
    *done = true;
}

// The counts are fixed and need not match the rows of a test: "push succeeds" sends with two rows,
// gets "received":1 back, and sign-out is still expected to go on without a warning.
const QByteArray kPushed = R"({"received":1,"written":1,"unchanged":0})";
} // namespace

// Each test starts a flow, waits for its dialog, answers it through the dialog host as a user
// would, and then looks at the session, the store, the preferences and the requests the fake
// server saw. Flow, server and test share one thread, so the flow moves on only while the test
// waits in test::waitUntil, test::await or QTest::qWait.
class TestSignOut : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Qt Test finds init and cleanup by name and runs them around each test function and each data
    // row, so no row sees the rows, dialogs or requests of the one before.
    void init();
    void cleanup();
    // A slot ending in _data fills the table for the slot of the same name, which then runs once
    // per row. Renaming one without the other breaks the pair.
    void safeSignOut_data();
    void safeSignOut();
    void cancelInTheWarningKeepsEverything();
    void stopsOnceTheScreenIsGone();
    void refusedDeletionKeepsTheUser();
    void deletionSignsOut();
    void thePhotosOfTheStoreGoWithIt_data();
    void thePhotosOfTheStoreGoWithIt();
    void aSlowPushShowsProgressThatCancelsTheSignOut();
    void dialogsSpeakTheWindowsLanguage_data();
    void dialogsSpeakTheWindowsLanguage();
    void confirmationsCountLocalWorkouts_data();
    void confirmationsCountLocalWorkouts();

private:
    void addRows(int count);
    // Rows still waiting for a push. A count that is unchanged after a cancelled flow shows that
    // the store was neither wiped nor marked as sent.
    int unsynced() { return test::await(m_scope->databaseProvider()->countUnsyncedItems()); }
    // Waits for the next dialog and returns its title and message.
    QVariantMap nextDialog();
    bool signedIn() const { return m_scope->authServiceProvider()->state().isAuthenticated(); }

    // Members are destroyed from the last to the first, so the scope goes before the server it
    // talks to and the folder it was built on. Keep this order when adding a member.
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<FakeHttpServer> m_server;
    std::unique_ptr<AppScope> m_scope;
    // Stands in for the screen that started the flow. The flows get a QPointer to it, which turns
    // null as soon as this object is reset.
    std::unique_ptr<QObject> m_screen;
};

// The order matters: the server must exist before the scope, which needs its URL, and the session
// must be stored before restoreFromStorage can read it. The four preferences are two that sign-out
// has to keep and two that it has to remove.
void TestSignOut::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    m_server = std::make_unique<FakeHttpServer>();
    // The German system language goes with the German dialog texts that most tests compare word
    // for word; tests for other languages build their own scope.
    m_scope = test::makeScope({m_dir->path(), {QStringLiteral("de-DE")}, m_server->url().toString()});
    test::storeSignedInSession(m_scope.get());
    test::await(m_scope->authServiceProvider()->restoreFromStorage());
    QVERIFY(signedIn());
    auto *prefs = m_scope->preferencesStore();
    prefs->set(prefkeys::themeMode, QStringLiteral("dark"));
    prefs->set(prefkeys::locale, QStringLiteral("de"));
    prefs->set(prefkeys::activePhaseId, QStringLiteral("phase-1"));
    prefs->set(prefkeys::lastSyncTimestamp, QStringLiteral("2025-01-01T00:00:00.000Z"));
    m_screen = std::make_unique<QObject>();
}

// Takes the parts down from the user of a thing to the thing used: the screen, then the scope,
// then the server. The folder stays until the next init replaces it or the test object goes.
void TestSignOut::cleanup()
{
    m_screen.reset();
    m_scope.reset();
    m_server.reset();
}

// Inserts tags named "Tag 0", "Tag 1" and so on. Each one counts as one unsynced change, so
// addRows(3) leads to "3 Änderungen" in the warning.
void TestSignOut::addRows(int count)
{
    for (int i = 0; i < count; ++i)
        test::await(
            m_scope->databaseProvider()->insertTag(db::companions::tag(QString(), QStringLiteral("Tag %1").arg(i), 1)));
}

// Gives up after five seconds with an empty map, so a missing dialog shows as a failed title
// comparison and not as a hang. It takes whichever dialog is open, so it does not tell a new
// dialog from one that has not closed yet; where that matters, the tests wait for the title.
QVariantMap TestSignOut::nextDialog()
{
    DialogHost *host = m_scope->dialogHost();
    if (!test::waitUntil([&] { return host->isOpen(); }, 5000))
        return {};
    return host->current();
}

// An empty warning means that the flow must finish after the first confirmation. The expected
// texts also fix the grammar: one change "geht verloren", three "gehen verloren".
void TestSignOut::safeSignOut_data()
{
    QTest::addColumn<int>("rows");
    QTest::addColumn<QString>("push"); // "none" (no rows), "fails", "hangs"
    QTest::addColumn<QString>("warning");
    // With nothing to send there must be no request at all, so no answer is scripted for this row.
    QTest::newRow("no rows") << 0 << "none"
                             << "";
    QTest::newRow("one row, push fails")
        << 1 << "fails"
        << "Du hast 1 Änderung die noch nicht auf dem Server sind. Der Server ist gerade nicht erreichbar.\n\n"
           "Wenn du jetzt abmeldest, geht sie verloren.";
    QTest::newRow("three rows, push fails")
        << 3 << "fails"
        << "Du hast 3 Änderungen die noch nicht auf dem Server sind. Der Server ist gerade nicht erreichbar.\n\n"
           "Wenn du jetzt abmeldest, gehen sie verloren.";
    // A server that never answers has to lead to the same warning as one that refuses, once the
    // time limit for the push is over.
    QTest::newRow("push hangs")
        << 1 << "hangs"
        << "Du hast 1 Änderung die noch nicht auf dem Server sind. Der Server ist gerade nicht erreichbar.\n\n"
           "Wenn du jetzt abmeldest, geht sie verloren.";
    QTest::newRow("push succeeds") << 2 << "succeeds"
                                   << "";
}

// Plays the whole sign-out with yes to each question. The scripted push decides whether the second
// dialog comes; the end state is the same for all rows.
void TestSignOut::safeSignOut()
{
    QFETCH(int, rows);
    QFETCH(QString, push);
    QFETCH(QString, warning);
    addRows(rows);
    // The answer is queued before the flow starts, since the push follows soon after the first
    // yes. The true in the hanging answer makes the server hold the request open without replying.
    if (push == "fails")
        m_server->enqueue("/api/sync/push", 503, R"({"detail":"down"})");
    else if (push == "hangs")
        m_server->enqueue("/api/sync/push", FakeHttpServer::Answer{200, {}, true});
    else if (push == "succeeds")
        m_server->enqueue("/api/sync/push", 200, kPushed);

    // Declared before the task, and so destroyed after it: the task's coroutine writes to this
    // variable.
    bool done = false;
    // The push gets 300 ms here, which keeps the hanging row short and well inside the time that
    // nextDialog waits for the warning.
    auto task = markDone(
        performSafeLogout(QPointer<QObject>(m_screen.get()), m_scope.get(), std::chrono::milliseconds(300)), &done);

    QVariantMap dialog = nextDialog();
    QCOMPARE(dialog.value("title").toString(), QStringLiteral("Wirklich abmelden?"));
    // The whole message is compared, so this also shows that no sentence about local workouts is
    // added when there are none.
    QCOMPARE(
        dialog.value("message").toString(),
        QStringLiteral("Nach dem Abmelden siehst du den Login-Screen. Deine Daten bleiben auf dem Server erhalten."));
    QCOMPARE(dialog.value("cancelLabel").toString(), QStringLiteral("Abbrechen"));
    QCOMPARE(dialog.value("confirmLabel").toString(), QStringLiteral("Abmelden"));
    m_scope->dialogHost()->answer(true);

    // Rows without a warning skip this block. If a warning came up there all the same, nobody
    // would answer it, the flag would stay false and the wait below would fail.
    if (!warning.isEmpty()) {
        dialog = nextDialog();
        QCOMPARE(dialog.value("title").toString(), QStringLiteral("Synchronisation fehlgeschlagen"));
        QCOMPARE(dialog.value("message").toString(), warning);
        QCOMPARE(dialog.value("confirmLabel").toString(), QStringLiteral("Trotzdem abmelden"));
        QVERIFY(dialog.value("destructive").toBool());
        // Checked while the warning is open: nothing may be signed out before the second yes.
        QVERIFY(signedIn());
        m_scope->dialogHost()->answer(true);
    }
    QVERIFY(test::waitUntil([&] { return done; }));
    // One push at most: a failed or timed-out push is not tried again before the warning.
    QCOMPARE(m_server->requestsTo("/api/sync/push").size(), rows == 0 ? 0 : 1);

    // Signed out without a message, the store empty, the position, phase and tokens gone;
    // theme and language kept.
    QCOMPARE(m_scope->authServiceProvider()->state(), AuthState::unauthenticated());
    // The tags must be gone in the failing rows too, where they never reached the server; that is
    // the loss the user agreed to in the warning.
    QVERIFY(test::await(m_scope->databaseProvider()->getAllTags()).isEmpty());
    auto *prefs = m_scope->preferencesStore();
    QCOMPARE(prefs->get(prefkeys::themeMode), std::optional<QString>("dark"));
    QCOMPARE(prefs->get(prefkeys::locale), std::optional<QString>("de"));
    // A removed preference reads as an empty optional, which is how it differs from one set to an
    // empty text.
    QVERIFY(!prefs->get(prefkeys::activePhaseId));
    QVERIFY(!prefs->get(prefkeys::lastSyncTimestamp));
    // The stored tokens are checked apart from the state in memory: if they stayed, the next start
    // could restore the session.
    QVERIFY(!test::await(m_scope->authTokenStorageProvider()->read()));
}

// Yes to the confirmation, no to the warning. By then the push has been tried and has failed, so
// the test shows that a failed push alone changes nothing.
void TestSignOut::cancelInTheWarningKeepsEverything()
{
    addRows(3);
    m_server->enqueue("/api/sync/push", 503, R"({"detail":"down"})");
    auto task = performSafeLogout(QPointer<QObject>(m_screen.get()), m_scope.get(), std::chrono::milliseconds(300));
    nextDialog();
    m_scope->dialogHost()->answer(true);
    QCOMPARE(nextDialog().value("title").toString(), QStringLiteral("Synchronisation fehlgeschlagen"));
    // Dismissing counts as a no, not as an answer that lets the flow go on.
    m_scope->dialogHost()->dismiss();
    QVERIFY(test::waitUntil([&] { return !m_scope->dialogHost()->isOpen(); }));
    QVERIFY(signedIn());
    // All three rows still wait, so a later sync can send them.
    QCOMPARE(unsynced(), 3);
    QVERIFY(m_scope->preferencesStore()->get(prefkeys::activePhaseId));
    QVERIFY(test::await(m_scope->authTokenStorageProvider()->read()));
}

// The screen goes while the confirmation is open, and the yes comes after that. The flow has to
// look at its QPointer once it resumes and stop before any push, warning or wipe.
void TestSignOut::stopsOnceTheScreenIsGone()
{
    addRows(1);
    auto task = performSafeLogout(QPointer<QObject>(m_screen.get()), m_scope.get(), std::chrono::milliseconds(300));
    nextDialog();
    m_screen.reset();
    m_scope->dialogHost()->answer(true);
    // There is no event to wait for when nothing should happen, so the event loop gets 50 ms in
    // which a wrong next step would show.
    QTest::qWait(50);
    QVERIFY(!m_scope->dialogHost()->isOpen());
    QVERIFY(signedIn());
    QCOMPARE(unsynced(), 1);
    // No request of any kind, although one row was waiting to be pushed.
    QVERIFY(m_server->requests().isEmpty());
}

// The server answers the deletion with 500. The user must see why, stay signed in and keep the
// local row, since a wipe is right only after the server has deleted the account.
void TestSignOut::refusedDeletionKeepsTheUser()
{
    addRows(1);
    m_server->enqueue("/api/auth/me", 500, R"({"detail":"Internal error"})");
    auto task = performDeleteAccount(QPointer<QObject>(m_screen.get()), m_scope.get());
    QVariantMap dialog = nextDialog();
    QCOMPARE(dialog.value("title").toString(), QStringLiteral("Account wirklich löschen?"));
    // The two spaces, the bullet and the line's end are part of the text: each item of the list
    // has a line of its own in the plain message.
    QVERIFY(dialog.value("message").toString().contains("  • Dein Liftora-Account\n"));
    // Laid out as blocks: the bold warning, then gaps of 12, 8 and 12.
    const QVariantList blocks = dialog.value("data").toMap().value("blocks").toList();
    // Four blocks, because the tag added above is not a workout or a routine. With one of those in
    // the store a fifth block appears, see confirmationsCountLocalWorkouts.
    QCOMPARE(blocks.size(), 4);
    QVERIFY(blocks[0].toMap().value("bold").toBool());
    QList<int> gaps;
    for (const QVariant &block : blocks)
        gaps << block.toMap().value("gap").toInt();
    QCOMPARE(gaps, (QList<int>{0, 12, 8, 12}));
    QCOMPARE(dialog.value("confirmLabel").toString(), QStringLiteral("Ja, Account löschen"));
    m_scope->dialogHost()->answer(true);
    // Waits for the title and not just for an open dialog, because the confirmation may still be
    // the current one right after the answer.
    QVERIFY(test::waitUntil([&] {
        return m_scope->dialogHost()->isOpen()
               && m_scope->dialogHost()->current().value("title").toString()
                      == QStringLiteral("Löschen fehlgeschlagen");
    }));
    dialog = m_scope->dialogHost()->current();
    // What went wrong in words, not the client's text (that goes to the log).
    QCOMPARE(
        dialog.value("message").toString(),
        QStringLiteral("Der Account konnte nicht gelöscht werden. Bitte prüfe deine Internet-Verbindung und "
                       "versuche es erneut.\n\nDer Server hat gerade ein Problem. Versuch es später noch einmal."));
    QCOMPARE(dialog.value("confirmLabel").toString(), QStringLiteral("OK"));
    m_scope->dialogHost()->answer(true);
    // The deletion must be a DELETE; the path alone would not tell it from another call to the
    // same address.
    QCOMPARE(m_server->requestsTo("/api/auth/me").first().method, QByteArray("DELETE"));
    QVERIFY(signedIn());
    QCOMPARE(unsynced(), 1);
}

// The good case: a 204 without a body is enough, and the flow then signs out and empties the store
// without asking again.
void TestSignOut::deletionSignsOut()
{
    addRows(2);
    m_server->enqueue("/api/auth/me", 204, {});
    bool done = false;
    auto task = markDone(performDeleteAccount(QPointer<QObject>(m_screen.get()), m_scope.get()), &done);
    nextDialog();
    m_scope->dialogHost()->answer(true);
    QVERIFY(test::waitUntil([&] { return done; }));
    QVERIFY(!signedIn());
    // Zero because the rows were wiped, not because they were sent.
    QCOMPARE(unsynced(), 0);
    // No push first: local changes go with the account.
    QVERIFY(m_server->requestsTo("/api/sync/push").isEmpty());
}

void TestSignOut::thePhotosOfTheStoreGoWithIt_data()
{
    QTest::addColumn<bool>("deletion");
    QTest::newRow("sign-out") << false;
    QTest::newRow("account deletion") << true;
}

// A photo is removed only if it lies in the photo folder and a row of the store names it. Four
// files and five named paths cover both conditions, and both flows must give the same result.
void TestSignOut::thePhotosOfTheStoreGoWithIt()
{
    QFETCH(bool, deletion);
    const QDir photos(m_scope->photoServiceProvider()->photoFolder());
    QVERIFY(QDir().mkpath(photos.path()));
    // Reports success only if all four bytes of "jpeg" were written. The file is closed when it
    // goes out of scope, before a flow looks at it.
    const auto make = [](const QString &path) {
        QFile file(path);
        return file.open(QIODevice::WriteOnly) && file.write("jpeg") == 4;
    };
    const QString live = photos.filePath("live.jpg");
    const QString ofDeleted = photos.filePath("deleted.jpg");
    const QString unnamed = photos.filePath("someone-elses.jpg"); // in the folder, named by no row
    const QString outside = QDir(m_dir->path()).filePath("notes.txt"); // named by a row, elsewhere
    for (const QString &path : {live, ofDeleted, unnamed, outside})
        QVERIFY(make(path));
    db::AppDatabase *store = m_scope->databaseProvider();
    // The last two are edge cases: one path starts in the photo folder but leaves it through "..",
    // the other names a file that was never made. Neither may keep the flow from finishing.
    const QStringList named{live, ofDeleted, outside, photos.filePath("../notes.txt"), photos.filePath("gone.jpg")};
    for (const QString &path : named) {
        db::ExercisesCompanion exercise = db::companions::exercise(QString(), QStringLiteral("Übung"));
        exercise.imagePath = path;
        const QString id = test::await(store->insertExercise(exercise));
        // A soft-deleted exercise keeps its row and the path in it, so its photo has to be found
        // as well, though the exercise is no longer live.
        if (path == ofDeleted)
            test::await(store->softDeleteExercise(id));
    }

    // Each flow gets an answer for the one request it makes: deletion never pushes, and sign-out
    // never calls the account address.
    if (deletion)
        m_server->enqueue("/api/auth/me", 204, {});
    else
        m_server->enqueue("/api/sync/push", 200, kPushed);
    bool done = false;
    auto task = markDone(deletion ? performDeleteAccount(QPointer<QObject>(m_screen.get()), m_scope.get())
                                  : performSafeLogout(QPointer<QObject>(m_screen.get()), m_scope.get()),
                         &done);
    nextDialog();
    m_scope->dialogHost()->answer(true);
    QVERIFY(test::waitUntil([&] { return done; }));
    QVERIFY(!signedIn());

    // Both photos named by rows are gone, whether the exercise was live or deleted. The other two
    // stay: one has no row, the other lies outside the folder.
    QVERIFY(!QFile::exists(live));
    QVERIFY(!QFile::exists(ofDeleted));
    QVERIFY(QFile::exists(unnamed));
    QVERIFY(QFile::exists(outside));
}

// The push may take a whole minute here, so the flow can end in time only through the cancel
// button of the progress dialog. Cancelling gives up the sign-out itself, not just the wait.
void TestSignOut::aSlowPushShowsProgressThatCancelsTheSignOut()
{
    addRows(2);
    m_server->enqueue("/api/sync/push", FakeHttpServer::Answer{200, {}, true}); // never answers
    bool done = false;
    auto task = markDone(performSafeLogout(QPointer<QObject>(m_screen.get()), m_scope.get(), std::chrono::minutes(1),
                                           std::chrono::milliseconds(20)),
                         &done);
    nextDialog();
    m_scope->dialogHost()->answer(true);
    // Waits for the title, since the answered confirmation may still be current for a moment.
    QVERIFY(test::waitUntil([&] {
        return m_scope->dialogHost()->current().value("title").toString()
               == QStringLiteral("Änderungen werden gesendet");
    }));
    const QVariantMap progress = m_scope->dialogHost()->current();
    QVERIFY(progress.value("data").toMap().value("busy").toBool());
    QCOMPARE(progress.value("cancelLabel").toString(), QStringLiteral("Abbrechen"));

    // False stands for the cancel button. It must end the flow without the warning about a failed
    // sync.
    m_scope->dialogHost()->answer(false);
    QVERIFY(test::waitUntil([&] { return done; }, 2000)); // long before the push's minute
    QVERIFY(!m_scope->dialogHost()->isOpen());
    QVERIFY(signedIn());
    // Both rows still count as unsynced, because the push that was cut off never got an answer.
    QCOMPARE(unsynced(), 2);
}

// The test reads the list by position: 0 confirmation title, 1 warning title, 2 warning text, 3
// deletion title, 4 first item. The French titles have a no-break space before the question mark
// and must match exactly.
void TestSignOut::dialogsSpeakTheWindowsLanguage_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QStringList>("expected"); // confirmation, warning title and text, deletion title, first item
    QTest::newRow("en") << "en"
                        << QStringList{"Really sign out?", "Sync failed",
                                       "You have 3 changes that are not on the server yet. The server cannot be "
                                       "reached right now.\n\nIf you sign out now, they will be lost.",
                                       "Really delete the account?", "  • Your Liftora account\n"};
    QTest::newRow("fr") << "fr"
                        << QStringList{
                               "Vraiment se déconnecter\u00a0?", "Échec de la synchronisation",
                               "Vous avez 3 modifications qui ne sont pas encore sur le serveur. Le serveur est "
                               "injoignable pour le moment.\n\nSi vous vous déconnectez maintenant, elles "
                               "seront perdues.",
                               "Vraiment supprimer le compte\u00a0?", "  • Votre compte Liftora\n"};
}

// Runs both flows one after the other in another language and dismisses each, so the user is still
// signed in for the second one and at the end.
void TestSignOut::dialogsSpeakTheWindowsLanguage()
{
    QFETCH(QString, language);
    QFETCH(QStringList, expected);
    // Reset on a line of its own, since a plain assignment would build the new scope on the same
    // folder while the old one still lives.
    m_scope.reset();
    m_scope = test::makeScope({m_dir->path(), {language}, m_server->url().toString()});
    // init saved "de" as the locale in this folder, so the saved choice has to be changed along
    // with the system language.
    m_scope->preferencesStore()->set(prefkeys::locale, language);
    test::await(m_scope->authServiceProvider()->restoreFromStorage());
    addRows(3);
    m_server->enqueue("/api/sync/push", 503, R"({"detail":"down"})");
    auto signingOut =
        performSafeLogout(QPointer<QObject>(m_screen.get()), m_scope.get(), std::chrono::milliseconds(300));
    QCOMPARE(nextDialog().value("title").toString(), expected[0]);
    m_scope->dialogHost()->answer(true);
    QVERIFY(test::waitUntil([&] { return m_scope->dialogHost()->current().value("title").toString() == expected[1]; }));
    QCOMPARE(m_scope->dialogHost()->current().value("message").toString(), expected[2]);
    // A no to the warning ends the sign-out and leaves the session, which the deletion below
    // needs.
    m_scope->dialogHost()->dismiss();

    auto deleting = performDeleteAccount(QPointer<QObject>(m_screen.get()), m_scope.get());
    const QVariantMap dialog = nextDialog();
    QCOMPARE(dialog.value("title").toString(), expected[3]);
    QVERIFY2(dialog.value("message").toString().contains(expected[4]), qPrintable(dialog.value("message").toString()));
    m_scope->dialogHost()->dismiss();
    QVERIFY(signedIn());
}

// The verb follows the number as well as the noun: one workout "is kept", three "are kept". A kind
// with a count of zero is left out of the sentence.
void TestSignOut::confirmationsCountLocalWorkouts_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<int>("workouts");
    QTest::addColumn<int>("routines");
    QTest::addColumn<QString>("expected");
    QTest::newRow("de, one") << "de" << 1 << 0 << "1 Training ist nur auf diesem Gerät gespeichert und wird gelöscht.";
    QTest::newRow("de, three") << "de" << 3 << 0
                               << "3 Trainings sind nur auf diesem Gerät gespeichert und werden gelöscht.";
    QTest::newRow("en, one") << "en" << 1 << 0 << "1 workout is kept only on this device and will be deleted.";
    QTest::newRow("en, three") << "en" << 3 << 0 << "3 workouts are kept only on this device and will be deleted.";
    QTest::newRow("fr, one") << "fr" << 1 << 0
                             << "1 entraînement est conservé uniquement sur cet appareil et sera supprimé.";
    QTest::newRow("fr, three") << "fr" << 3 << 0
                               << "3 entraînements sont conservés uniquement sur cet appareil et seront supprimés.";
    // Routines stay on this device too and are counted with the workouts.
    QTest::newRow("en, one routine") << "en" << 0 << 1 << "1 routine is kept only on this device and will be deleted.";
    QTest::newRow("de, routines") << "de" << 0 << 2
                                  << "2 Routinen sind nur auf diesem Gerät gespeichert und werden gelöscht.";
    QTest::newRow("en, both") << "en" << 1 << 2
                              << "1 workout and 2 routines are kept only on this device and will be deleted.";
    QTest::newRow("de, both") << "de" << 2 << 1
                              << "2 Trainings und 1 Routine sind nur auf diesem Gerät gespeichert und werden gelöscht.";
    QTest::newRow("fr, both") << "fr" << 3 << 3
                              << "3 entraînements et 3 routines sont conservés uniquement sur cet appareil et seront "
                                 "supprimés.";
}

// Both confirmations must say how much exists only on this device, counted from the store and not
// from the rows that wait for a push.
void TestSignOut::confirmationsCountLocalWorkouts()
{
    QFETCH(QString, language);
    QFETCH(int, workouts);
    QFETCH(int, routines);
    QFETCH(QString, expected);
    m_scope.reset();
    m_scope = test::makeScope({m_dir->path(), {language}, m_server->url().toString()});
    m_scope->preferencesStore()->set(prefkeys::locale, language);
    test::await(m_scope->authServiceProvider()->restoreFromStorage());
    // Finished workouts and a running one; nothing waits to be pushed, and still they are counted.
    auto *store = m_scope->databaseProvider();
    for (int i = 0; i < workouts; ++i) {
        // All but the last workout are finished. With three, the first two are finished and the
        // third still runs; with one, only a running workout exists and must be counted.
        const QString id = test::await(store->startWorkout(QStringLiteral("W"), {}, {}));
        if (i + 1 < workouts)
            test::await(store->finishWorkout(id));
    }
    for (int i = 0; i < routines; ++i)
        test::await(store->insertRoutine(QStringLiteral("R%1").arg(i), std::nullopt));
    // A deleted routine is not counted.
    test::await(store->softDeleteRoutine(test::await(store->insertRoutine(QStringLiteral("Gone"), std::nullopt))));
    // Guards the setup: nothing waits to be pushed, so the number in the dialog cannot come from
    // the unsynced count.
    QCOMPARE(unsynced(), 0);

    auto signingOut =
        performSafeLogout(QPointer<QObject>(m_screen.get()), m_scope.get(), std::chrono::milliseconds(300));
    // In the sign-out dialog the sentence is the last paragraph, after an empty line.
    QVERIFY2(nextDialog().value("message").toString().endsWith(QStringLiteral("\n\n") + expected),
             qPrintable(m_scope->dialogHost()->current().value("message").toString()));
    m_scope->dialogHost()->dismiss();
    // The first dialog must be closed before the deletion starts, or nextDialog would return the
    // old one.
    QVERIFY(test::waitUntil([&] { return !m_scope->dialogHost()->isOpen(); }));

    auto deleting = performDeleteAccount(QPointer<QObject>(m_screen.get()), m_scope.get());
    const QVariantMap dialog = nextDialog();
    const QVariantList blocks = dialog.value("data").toMap().value("blocks").toList();
    // One block more than in refusedDeletionKeepsTheUser: the count comes in at index 3, in bold,
    // before the last block.
    QCOMPARE(blocks.size(), 5);
    QCOMPARE(blocks[3].toMap().value("text").toString(), expected);
    QVERIFY(blocks[3].toMap().value("bold").toBool());
    QVERIFY(dialog.value("message").toString().contains(expected));
    m_scope->dialogHost()->dismiss();
    QVERIFY(signedIn());
}

QTEST_GUILESS_MAIN(TestSignOut)
#include "tst_sign_out.moc"
