// The settings screen's sync card: its status texts in the three languages, and how it follows
// the sync manager.
#include "core/common/exception.h"
#include "core/common/pending.h"
#include "core/l10n/language_controller.h"
#include "core/l10n/locale_notifier.h"
#include "core/providers/app_scope.h"
#include "core/sync/api_client.h"
#include "core/sync/sync_manager.h"
#include "features/settings/screens/sync_card_state.h"
#include "test_support.h"

#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

using namespace liftora;
using liftora::test::await;

namespace {
// Built without a time zone, so it is local time and the rows below can expect the literal
// 14:03:07 wherever the test runs. The 03 and 07 also show that minutes and seconds keep their
// leading zero.
const QDateTime kAt(QDate(2025, 3, 1), QTime(14, 3, 7));
}

// Checks the card's texts first through its static functions on hand-made statuses, then through a
// live card attached to a scope whose full synchronisation the test has replaced.
class TestSyncCard : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // QTest calls a slot ending in _data first and then runs the slot of the same name once for
    // each row it added.
    void statusTexts_data();
    void statusTexts();
    void cardFollowsTheManagerAndTheLanguage();
    void unreachableServerIsSaidPlainly_data();
    void unreachableServerIsSaidPlainly();
};

// Covers the four states in three languages, plus idle with an earlier sync. The syncing and error
// rows mix withTime true and false, because in those states the time must not change the text.
void TestSyncCard::statusTexts_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<int>("state");
    QTest::addColumn<bool>("withTime");
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("button");

    // The state travels through the table as an int, a type QTest columns take as it is;
    // statusTexts() casts it back.
    const int idle = int(SyncState::idle), syncing = int(SyncState::syncing), success = int(SyncState::success),
              error = int(SyncState::error);
    QTest::newRow("en idle") << "en" << idle << false << "Not synced yet"
                             << "Sync now";
    QTest::newRow("de idle") << "de" << idle << false << "Noch nicht synchronisiert"
                             << "Jetzt synchronisieren";
    QTest::newRow("fr idle") << "fr" << idle << false << "Pas encore synchronisé"
                             << "Synchroniser maintenant";
    // Idle alone does not decide the text: with a last time the card shows that time, without one
    // it says that nothing was synchronised yet.
    QTest::newRow("en idle after a sync") << "en" << idle << true << "Last sync: 14:03:07"
                                          << "Sync now";
    QTest::newRow("de idle after a sync") << "de" << idle << true << "Zuletzt: 14:03:07"
                                          << "Jetzt synchronisieren";
    QTest::newRow("fr idle after a sync") << "fr" << idle << true << "Dernière sync\u00a0: 14:03:07"
                                          << "Synchroniser maintenant";
    QTest::newRow("en syncing") << "en" << syncing << true << "Syncing…"
                                << "Syncing…";
    QTest::newRow("de syncing") << "de" << syncing << true << "Synchronisiere…"
                                << "Synchronisiere…";
    QTest::newRow("fr syncing") << "fr" << syncing << false << "Synchronisation…"
                                << "Synchronisation…";
    QTest::newRow("en success") << "en" << success << true << "Successful — 14:03:07"
                                << "Sync now";
    // German uses an en dash here, English and French an em dash.
    QTest::newRow("de success") << "de" << success << true << "Erfolgreich – 14:03:07"
                                << "Jetzt synchronisieren";
    QTest::newRow("fr success") << "fr" << success << true << "Réussi — 14:03:07"
                                << "Synchroniser maintenant";
    QTest::newRow("en error") << "en" << error << true << "Sync failed"
                              << "Sync now";
    QTest::newRow("de error") << "de" << error << false << "Fehler bei der Synchronisation"
                              << "Jetzt synchronisieren";
    QTest::newRow("fr error") << "fr" << error << true << "Échec de la synchronisation"
                              << "Synchroniser maintenant";
}

// Needs no scope, manager or card, since both functions under test are static and take the status
// and the texts as arguments.
void TestSyncCard::statusTexts()
{
    QFETCH(QString, language);
    QFETCH(int, state);
    QFETCH(bool, withTime);
    QFETCH(QString, line);
    QFETCH(QString, button);
    SyncStatus status;
    status.state = SyncState(state);
    // Without this assignment lastSyncAt stays an empty optional, which is the "not synced yet"
    // case.
    if (withTime)
        status.lastSyncAt = kAt;
    const AppLocalizations texts = AppLocalizations::forLanguageCode(language);

    QCOMPARE(SyncCardState::statusLine(status, texts), line);
    QCOMPARE(SyncCardState::buttonLabel(status, texts), button);
}

// Takes one card through idle, syncing, error and success, then changes the language. The stages
// build on each other: the last one reuses the time of the successful run.
void TestSyncCard::cardFollowsTheManagerAndTheLanguage()
{
    // Declared before the scope so that it is destroyed after it; the directory must outlive the
    // store kept in it.
    QTemporaryDir dir;
    auto scope = test::makeScope({dir.path()});
    QList<Pending<bool>> runs;
    // Each run adds an entry to `runs` and then waits until the test resolves or rejects that
    // entry, so the test decides when and how a run ends.
    scope->syncManagerProvider()->replaceFullSync([&runs]() -> QCoro::Task<void> {
        runs.append(Pending<bool>());
        auto awaiter = runs.last().awaiter();
        // The inner lambda is the coroutine and takes the awaiter as a parameter, which lives in
        // the coroutine's frame. A capture would belong to the temporary lambda object and be gone
        // while the run still waits.
        return [](Pending<bool>::Awaiter a) -> QCoro::Task<void> { co_await a; }(awaiter);
    });
    SyncCardState card;
    card.attach(scope.get());
    // The texts expected below are English, so the test first waits until the controller reports
    // that language.
    QVERIFY(test::waitUntil([&] { return scope->languageController()->language() == "en"; }));
    QCOMPARE(card.stateName(), QStringLiteral("idle"));
    QCOMPARE(card.symbol(), QStringLiteral("schedule"));
    QCOMPARE(card.statusLine(), QStringLiteral("Not synced yet"));

    // The second call meets a run still in progress and must be dropped. Had it started one,
    // `runs` would hold two entries.
    card.syncNow();
    card.syncNow();
    QCOMPARE(runs.size(), 1);
    QVERIFY(card.syncing());
    QCOMPARE(card.symbol(), QStringLiteral("sync"));
    QCOMPARE(card.buttonLabel(), QStringLiteral("Syncing…"));

    // Ends the run as a failed request would: the exception leaves the co_await and reaches the
    // manager.
    runs.first().reject(std::make_exception_ptr(Exception(QStringLiteral("Request failed with status 503"))));
    QVERIFY(test::waitUntil([&] { return card.stateName() == "error"; }));
    QCOMPARE(card.statusLine(), QStringLiteral("Sync failed"));
    // A developer's text is not shown; the status keeps it for the log and the assistant.
    QCOMPARE(card.errorText(), QStringLiteral("Something went wrong. Try again later."));
    // The raw message carries the "Exception: " prefix, so it differs both from the rejected text
    // and from what the card shows.
    QCOMPARE(scope->syncManagerProvider()->status().errorMessage,
             QStringLiteral("Exception: Request failed with status 503"));
    QCOMPARE(card.symbol(), QStringLiteral("error"));

    // The rejected entry is still in the list, so the new run is last(), not first().
    card.syncNow();
    runs.last().resolve(true);
    QVERIFY(test::waitUntil([&] { return card.stateName() == "success"; }));
    QVERIFY(card.errorText().isEmpty());
    QCOMPARE(card.symbol(), QStringLiteral("check_circle"));
    // The run was stamped with the real clock, so the expected text is formed from the manager's
    // own time. The dereference relies on the success state waited for above.
    const QString time = SyncCardState::formatTime(*scope->syncManagerProvider()->status().lastSyncAt);
    QCOMPARE(card.statusLine(), QStringLiteral("Successful — ") + time);

    // No sync follows the change of language. The card has to retranslate the status it already
    // shows and keep the same time.
    await(scope->localeProvider()->setLocale(QStringLiteral("de")));
    QVERIFY(test::waitUntil([&] { return card.statusLine() == QStringLiteral("Erfolgreich – ") + time; }));
    QCOMPARE(card.buttonLabel(), QStringLiteral("Jetzt synchronisieren"));
}

// The expected sentence for each language, without the request path or the client's own wording.
void TestSyncCard::unreachableServerIsSaidPlainly_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("shown");
    QTest::newRow("en") << "en"
                        << "The server cannot be reached. Check your internet connection and try again.";
    QTest::newRow("de")
        << "de"
        << "Der Server ist nicht erreichbar. Prüfe deine Internetverbindung und versuch es noch einmal.";
    QTest::newRow("fr") << "fr"
                        << "Le serveur est injoignable. Vérifiez votre connexion Internet et réessayez.";
}

void TestSyncCard::unreachableServerIsSaidPlainly()
{
    QFETCH(QString, language);
    QFETCH(QString, shown);
    QTemporaryDir dir;
    auto scope = test::makeScope({dir.path()});
    // A real request of the app's client to a closed port: the failure as the client words it.
    AppScope *s = scope.get();
    scope->syncManagerProvider()->replaceFullSync([s]() -> QCoro::Task<void> {
        co_await s->apiClientProvider()->post(QStringLiteral("/api/sync/push"), QJsonObject());
    });
    // Set before the card is attached, so the card has to pick up a language that was already
    // chosen and not just a later change.
    await(scope->localeProvider()->setLocale(language));
    SyncCardState card;
    card.attach(scope.get());
    card.syncNow();
    QVERIFY(test::waitUntil([&] { return card.stateName() == "error"; }));
    // With no message this gives an empty text, and the next check then fails with a readable
    // result instead of dereferencing an empty optional.
    const QString raw = scope->syncManagerProvider()->status().errorMessage.value_or(QString());
    // The raw message names the request path. Together with the next comparison this shows that
    // the card replaced the text and did not merely pass it on.
    QVERIFY2(raw.contains(QLatin1String("/api/sync/push")), qPrintable(raw));
    QCOMPARE(card.errorText(), shown);
}

// This main creates a GUI-capable application object, unlike the other two tests, which run with
// QTEST_GUILESS_MAIN.
QTEST_MAIN(TestSyncCard)
#include "tst_sync_card.moc"
