// The sync manager: the guard against overlapping runs, its status, the periodic timer and the
// root's listener on the authentication state.
#include "core/auth/auth_service.h"
#include "core/common/exception.h"
#include "core/common/pending.h"
#include "core/database/database.h"
#include "core/database/database_initializer.h"
#include "core/providers/app_scope.h"
#include "core/providers/preferences_store.h"
#include "core/providers/workout_settings.h"
#include "core/sync/sync_listener.h"
#include "core/sync/sync_manager.h"
#include "test_support.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace liftora;
using namespace std::chrono_literals;
using liftora::test::await;

namespace {

// A full synchronisation that ends when the test says so.
class ScriptedSync {
public:
    // The returned function keeps `this`, so it must not be called once the ScriptedSync is gone.
    SyncManager::FullSync function()
    {
        return [this]() -> QCoro::Task<void> { return run(); };
    }
    // Ends the oldest run still waiting. With two runs open the first call ends the first one,
    // which the test with two sessions relies on. There must be a waiting run, as takeFirst()
    // needs a non-empty list.
    void succeed() { m_runs.takeFirst().resolve(true); }
    // Like succeed(), but the run ends with an Exception carrying `message`; the manager reports
    // it with the prefix "Exception: ".
    void fail(const QString &message) { m_runs.takeFirst().reject(std::make_exception_ptr(Exception(message))); }
    // Counts the starts and does not fall when a run ends, whereas running() gives the runs still
    // waiting.
    int started() const { return m_started; }
    qsizetype running() const { return m_runs.size(); }

private:
    // A QCoro task starts at once and runs to its first suspension, so the count and the list
    // entry are in place as soon as the manager has called the function. That is why tests can
    // check started() without waiting.
    QCoro::Task<void> run()
    {
        ++m_started;
        m_runs.append(Pending<bool>());
        // Taken into a local because the list entry does not stay: succeed() and fail() remove it,
        // and appending another run may move it.
        auto awaiter = m_runs.last().awaiter();
        co_await awaiter;
    }
    QList<Pending<bool>> m_runs;
    int m_started = 0;
};

// A signed-in state whose access token expires in an hour. Different `token` values stand for a
// refresh or for another session.
AuthState signedIn(const QString &token = QStringLiteral("access"))
{
    return AuthState::authenticated(
        AuthTokens{token, QStringLiteral("refresh"), QDateTime::currentDateTime().addSecs(3600)});
}

} // namespace

// Five tests build a bare SyncManager on a ScriptedSync. The others go through an app scope, where
// the authentication listener or the first-run seeding takes part.
class TestSyncManager : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void twoQuickSyncsRunOne();
    void failureKeepsTheLastTimeAndShowsTheMessageUntilASuccess();
    void periodicTimerTicksAtTheConfiguredInterval();
    void restoringASessionSyncsAndStartsTheTimerARefreshDoesNothing();
    void signOutStopsTheTimerWhileARunningSyncStillEnds();
    void aNewSessionDoesNotWaitForARunOfTheLastOne();
    void failedRunsAreRetriedWithGrowingWaitsWhileSignedIn();
    void aRetryRunsByItself();
    void theNetworkComingBackRetriesAFailedRunAtOnce();
    void theFirstRunWaitsForTheFirstRunSeeding();
};

void TestSyncManager::twoQuickSyncsRunOne()
{
    // Declared before the manager because the manager holds a function pointing back into the
    // script.
    ScriptedSync script;
    SyncManager manager(script.function(), SyncConfig{});
    QSignalSpy changes(&manager, &SyncManager::statusChanged);

    manager.sync();
    manager.sync();

    QCOMPARE(script.started(), 1);
    QCOMPARE(manager.status().state, SyncState::syncing);
    script.succeed();
    QVERIFY(test::waitUntil([&] { return manager.status().state == SyncState::success; }));
    // One change to syncing and one to success. The refused second call must not announce
    // anything.
    QCOMPARE(changes.count(), 2);
    QVERIFY(manager.status().lastSyncAt.has_value());
    QVERIFY(!manager.status().errorMessage);
}

void TestSyncManager::failureKeepsTheLastTimeAndShowsTheMessageUntilASuccess()
{
    ScriptedSync script;
    SyncManager manager(script.function(), SyncConfig{});
    manager.sync();
    script.succeed();
    QVERIFY(test::waitUntil([&] { return manager.status().state == SyncState::success; }));
    // A copy, since the following runs change the manager's status.
    const QDateTime firstSuccess = *manager.status().lastSyncAt;

    manager.sync();
    // While running, the last time stays visible.
    QCOMPARE(manager.status().lastSyncAt, std::optional<QDateTime>(firstSuccess));
    script.fail(QStringLiteral("Request failed with status 503"));
    QVERIFY(test::waitUntil([&] { return manager.status().state == SyncState::error; }));
    QCOMPARE(manager.status().errorMessage,
             std::optional<QString>(QStringLiteral("Exception: Request failed with status 503")));
    // A failure leaves the time of the last success alone; it does not record the time of the
    // attempt.
    QCOMPARE(manager.status().lastSyncAt, std::optional<QDateTime>(firstSuccess));

    manager.sync();
    QCOMPARE(manager.status().state, SyncState::syncing);
    QVERIFY(manager.status().errorMessage.has_value()); // the copy keeps it until the run ends
    script.succeed();
    QVERIFY(test::waitUntil([&] { return manager.status().state == SyncState::success; }));
    QVERIFY(!manager.status().errorMessage);
    // Not strictly later, because two short runs can end within the same millisecond.
    QVERIFY(*manager.status().lastSyncAt >= firstSuccess);
}

void TestSyncManager::periodicTimerTicksAtTheConfiguredInterval()
{
    ScriptedSync script;
    SyncConfig config;
    // Short enough to see two ticks in a test; the waits below allow up to five seconds for each,
    // so a slow machine does not fail them.
    config.syncInterval = 40ms;
    SyncManager manager(script.function(), config);

    manager.startPeriodicSync();
    QCOMPARE(script.started(), 0); // starting does not sync by itself
    QCOMPARE(manager.periodicTimer()->interval(), 40);
    QVERIFY(test::waitUntil([&] { return script.started() == 1; }, 5000));
    // The first run has to end before the next tick counts: a tick during a run is dropped by the
    // overlap guard and started() would stay at 1.
    script.succeed();
    QVERIFY(test::waitUntil([&] { return script.started() == 2; }, 5000));
    script.succeed();

    manager.stopPeriodicSync();
    QVERIFY(!manager.isPeriodicSyncActive());
}

// Tells a restored session from a token refresh. Both arrive as an authenticated state, and what
// differs is the state before it.
void TestSyncManager::restoringASessionSyncsAndStartsTheTimerARefreshDoesNothing()
{
    QTemporaryDir dir;
    auto scope = test::makeScope({dir.path()});
    ScriptedSync script;
    // Replaced before the listener is registered and the state set, so that signing in starts the
    // scripted run and not a real one.
    scope->syncManagerProvider()->replaceFullSync(script.function());
    registerSyncListener(scope.get());
    SyncManager *manager = scope->syncManagerProvider();
    AuthService *auth = scope->authServiceProvider();

    // A restored session: from initializing to signed in.
    auth->setState(signedIn());
    QCOMPARE(script.started(), 1);
    QVERIFY(manager->isPeriodicSyncActive());
    const QTimer *timer = manager->periodicTimer();
    // 300000 ms are 5 minutes, the interval the scope's manager is set up with.
    QCOMPARE(timer->interval(), 300000);
    script.succeed();
    QVERIFY(test::waitUntil([&] { return manager->status().state == SyncState::success; }));

    // A token refresh: signed in again with new tokens.
    auth->setState(signedIn(QStringLiteral("renewed")));
    QCOMPARE(script.started(), 1);
    // The same timer object as before the refresh, so the periodic sync was not torn down and
    // built anew.
    QCOMPARE(manager->periodicTimer(), timer);
}

void TestSyncManager::signOutStopsTheTimerWhileARunningSyncStillEnds()
{
    QTemporaryDir dir;
    auto scope = test::makeScope({dir.path()});
    ScriptedSync script;
    scope->syncManagerProvider()->replaceFullSync(script.function());
    registerSyncListener(scope.get());
    SyncManager *manager = scope->syncManagerProvider();
    WorkoutSettingsNotifier *settings = scope->workoutSettingsProvider();
    // The settings load asynchronously. Waiting here keeps this first load apart from the one that
    // signing out has to cause.
    QVERIFY(test::waitUntil([&] { return settings->value().hasData(); }));
    scope->authServiceProvider()->setState(signedIn());
    QCOMPARE(script.running(), 1);
    // Sign-out removes the stored active phase; the settings must read the store again.
    await(settings->setActivePhaseId(QStringLiteral("phase-1")));
    // Removes the value behind the notifier's back, so the notifier still holds "phase-1" until it
    // reads the store again.
    scope->preferencesStore()->remove(prefkeys::activePhaseId);

    scope->authServiceProvider()->setState(AuthState::unauthenticated());

    QVERIFY(!manager->isPeriodicSyncActive());
    // The empty id can come only from a fresh read of the store, which shows that signing out
    // reloaded the settings.
    QVERIFY(test::waitUntil(
        [&] { return settings->value().hasData() && settings->settingsOrDefaults().activePhaseId.isEmpty(); }));
    // Signing out stops the timer but does not cancel the run, and the status goes on showing it
    // until it ends.
    QCOMPARE(manager->status().state, SyncState::syncing);
    script.succeed();
    QVERIFY(test::waitUntil([&] { return manager->status().state == SyncState::success; }));
    // The end of the leftover run must not bring the timer back for a user who has signed out.
    QVERIFY(!manager->isPeriodicSyncActive());
}

void TestSyncManager::aNewSessionDoesNotWaitForARunOfTheLastOne()
{
    QTemporaryDir dir;
    auto scope = test::makeScope({dir.path()});
    ScriptedSync script;
    scope->syncManagerProvider()->replaceFullSync(script.function());
    registerSyncListener(scope.get());
    SyncManager *manager = scope->syncManagerProvider();
    AuthService *auth = scope->authServiceProvider();

    // The first session's run hangs (a held request) past its sign-out.
    auth->setState(signedIn());
    auth->setState(AuthState::unauthenticated());
    QCOMPARE(manager->status().state, SyncState::syncing);

    // The next sign-in syncs at once; the old run's late end is not shown over the new one's.
    auth->setState(signedIn(QStringLiteral("other")));
    QCOMPARE(script.started(), 2);
    QCOMPARE(manager->status().state, SyncState::syncing);
    // Two runs are open here, and fail() ends the oldest one, which belongs to the first session.
    script.fail(QStringLiteral("Synchronisation stopped: the session has ended"));
    // Gives the old run's end the chance to be delivered. Without it the following checks could
    // pass simply because nothing had happened yet.
    QCoreApplication::processEvents();
    QCOMPARE(manager->status().state, SyncState::syncing);
    QVERIFY(!manager->status().errorMessage);
    // Now the second session's run is the oldest one left, and its result does reach the status.
    script.succeed();
    QVERIFY(test::waitUntil([&] { return manager->status().state == SyncState::success; }));
    manager->sync();
    QCOMPARE(script.started(), 3); // and the guard works again afterwards
    script.succeed();
}

void TestSyncManager::failedRunsAreRetriedWithGrowingWaitsWhileSignedIn()
{
    ScriptedSync script;
    SyncManager manager(script.function(), SyncConfig{});
    // One whole run with the given outcome. The script can be ended right after sync() because the
    // run has already started by then.
    const auto runAndEnd = [&](bool ok) {
        manager.sync();
        ok ? script.succeed() : script.fail(QStringLiteral("Connection refused"));
        QVERIFY(test::waitUntil([&] { return manager.status().state != SyncState::syncing; }));
    };

    // Signed out: a failed run waits for the next sign-in or a request.
    runAndEnd(false);
    // Without the periodic sync started, which is how the manager knows of a session, a failure
    // plans no retry.
    QVERIFY(!manager.retryTimer());

    manager.startPeriodicSync();
    // 15 s, 1 min, then every 5 min; a run started meanwhile (by hand) takes the retry's place.
    for (const int expected : {15000, 60000, 300000, 300000}) {
        // The failure from before startPeriodicSync() does not count towards the waits: the first
        // one here gives 15000 ms and not 60000.
        runAndEnd(false);
        QVERIFY(manager.retryTimer());
        // The last wait repeats once the list is used up, so the fourth failure waits 300000 ms
        // just as the third did.
        QCOMPARE(manager.retryTimer()->interval(), expected);
    }
    runAndEnd(true);
    QVERIFY(!manager.retryTimer());
    runAndEnd(false); // a success starts the waits over
    QCOMPARE(manager.retryTimer()->interval(), 15000);

    manager.stopPeriodicSync(); // signing out drops the pending retry
    QVERIFY(!manager.retryTimer());
    QVERIFY(manager.isPeriodicSyncActive() == false);
}

void TestSyncManager::aRetryRunsByItself()
{
    ScriptedSync script;
    SyncConfig config;
    // A single short wait, so the retry comes within the test's time.
    config.retryDelays = {20ms};
    SyncManager manager(script.function(), config);
    manager.startPeriodicSync();
    manager.sync();
    script.fail(QStringLiteral("Connection refused"));
    // The test does not call sync() again; the second start can come only from the retry timer,
    // because the periodic interval is left at its default.
    QVERIFY(test::waitUntil([&] { return script.started() == 2; }, 5000));
    QCOMPARE(manager.status().state, SyncState::syncing);
    script.succeed();
    QVERIFY(test::waitUntil([&] { return manager.status().state == SyncState::success; }));
    QVERIFY(!manager.retryTimer());
}

void TestSyncManager::theNetworkComingBackRetriesAFailedRunAtOnce()
{
    ScriptedSync script;
    SyncManager manager(script.function(), SyncConfig{});
    manager.startPeriodicSync();
    // Reported unreachable first, so that the later report of true is a change and not a
    // repetition.
    manager.setNetworkReachable(false);
    manager.sync();
    script.fail(QStringLiteral("Connection refused"));
    QVERIFY(test::waitUntil([&] { return manager.status().state == SyncState::error; }));

    manager.setNetworkReachable(true);
    // Checked without waiting: the retry starts inside setNetworkReachable() itself and not after
    // the 15 s wait.
    QCOMPARE(script.started(), 2);
    QVERIFY(!manager.retryTimer()); // the run took the retry's place
    script.succeed();
    QVERIFY(test::waitUntil([&] { return manager.status().state == SyncState::success; }));

    // After a success, or signed out, the network's return alone syncs nothing.
    manager.setNetworkReachable(false);
    manager.setNetworkReachable(true);
    // The last run succeeded, so there is nothing to retry and the count stays at 2.
    QCOMPARE(script.started(), 2);
    manager.sync();
    script.fail(QStringLiteral("Connection refused"));
    QVERIFY(test::waitUntil([&] { return manager.status().state == SyncState::error; }));
    manager.stopPeriodicSync();
    manager.setNetworkReachable(false);
    manager.setNetworkReachable(true);
    // The third start is the run asked for by hand above. The failure is still there, but after
    // stopPeriodicSync() the network's return no longer retries it.
    QCOMPARE(script.started(), 3);
}

void TestSyncManager::theFirstRunWaitsForTheFirstRunSeeding()
{
    QTemporaryDir dir;
    auto scope = test::makeScope({dir.path()});
    SyncManager *manager = scope->syncManagerProvider();
    db::DatabaseInitializer *initializer = scope->databaseInitializerProvider();
    // The scope has begun seeding by itself and has not finished, which is the situation this test
    // needs. Were it already done, the test would prove nothing.
    QCOMPARE(initializer->state(), db::DatabaseInitializer::State::Running);
    // The run would read the store while the seeding is still writing it.
    std::optional<db::DatabaseInitializer::State> seedingWhenRun;
    ScriptedSync script;
    // Notes the seeding state at the moment the manager starts the run, then hands over to the
    // scripted one. It captures the test's locals by reference.
    manager->replaceFullSync([&]() -> QCoro::Task<void> {
        seedingWhenRun = initializer->state();
        return script.function()();
    });

    manager->sync();
    // The status turns to syncing at once, though the run itself is held back, so the wait for the
    // seeding is shown as part of the sync.
    QCOMPARE(manager->status().state, SyncState::syncing);
    QVERIFY(test::waitUntil([&] { return script.started() == 1; }));
    QCOMPARE(seedingWhenRun, std::optional(db::DatabaseInitializer::State::Done));
    // The seven default tags are in the store by the time the run has started.
    QCOMPARE(await(scope->databaseProvider()->getAllTags()).size(), 7);
    script.succeed();
    QVERIFY(test::waitUntil([&] { return manager->status().state == SyncState::success; }));
}

QTEST_GUILESS_MAIN(TestSyncManager)
#include "tst_sync_manager.moc"
