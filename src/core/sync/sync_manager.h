#pragma once

#include "models/sync_status.h"
#include "sync_config.h"

#include <QCoroTask>
#include <QObject>
#include <QTimer>

#include <functional>
#include <memory>

namespace liftora {

class SyncService;
struct AuthState;

// Decides when a full synchronisation runs (at sign-in, periodically, on request, after a failure
// with growing waits, and when the network comes back), never two at once, and publishes how it
// went as a SyncStatus.
class SyncManager : public QObject {
    Q_OBJECT
public:
    using FullSync = std::function<QCoro::Task<void>()>;

    SyncManager(SyncService *service, SyncConfig config, QObject *parent = nullptr);
    // With the full synchronisation given as a function (tests).
    SyncManager(FullSync fullSync, SyncConfig config, QObject *parent = nullptr);
    ~SyncManager() override;

    const SyncStatus &status() const { return m_status; }
    const SyncConfig &config() const { return m_config; }
    SyncService *service() const { return m_service; }
    bool isPeriodicSyncActive() const { return m_timer != nullptr; }
    const QTimer *periodicTimer() const { return m_timer.get(); }
    // The pending retry after a failed run while signed in, or null.
    const QTimer *retryTimer() const { return m_retry.isActive() ? &m_retry : nullptr; }
    // Runs `fullSync` instead of the service's from now on (tests stage outcomes with it).
    void replaceFullSync(FullSync fullSync) { m_fullSync = std::move(fullSync); }
    // How many synchronisations have started (tests and diagnostics).
    int runsStarted() const { return m_runsStarted; }

    // One guarded full synchronisation; returns at once while one is running. Never fails: a
    // failure ends in the state error with its message.
    QCoro::Task<void> sync();
    // Starts (or restarts) the periodic timer; its first tick comes one interval later.
    void startPeriodicSync();
    // Stops the timer; a running synchronisation goes on to its end.
    void stopPeriodicSync();
    void dispose();

    // The root's listener on the authentication state: entering signed-in syncs and starts the
    // timer; leaving it for signed-out stops the timer and calls `onSignedOut`; every other
    // change (a token refresh among them) does nothing. A run of an earlier session still
    // under way at sign-in (a held request) is left behind: it writes nothing into the new
    // session, its outcome is not shown, and the new session's first run does not wait for it.
    void onAuthStateChanged(const AuthState &previous, const AuthState &next);
    void setSignedOutHandler(std::function<void()> handler) { m_onSignedOut = std::move(handler); }

    // Whether the network reaches anything beyond this machine. Coming back while signed in
    // after a failed run syncs at once instead of waiting for the retry.
    void setNetworkReachable(bool reachable);
    // Awaited by every run before it starts (the first-run seeding, so that the first push
    // carries all defaults); none by default.
    void setBeforeRun(std::function<QCoro::Task<void>()> gate) { m_beforeRun = std::move(gate); }

Q_SIGNALS:
    void statusChanged();

private:
    void setStatus(SyncStatus status);
    void scheduleRetry();
    void cancelRetry();

    SyncService *m_service = nullptr;
    FullSync m_fullSync;
    SyncConfig m_config;
    std::unique_ptr<QTimer> m_timer;
    SyncStatus m_status;
    SyncStatus m_statusBeforeRun;
    quint64 m_run = 0; // the run whose outcome is shown
    std::function<void()> m_onSignedOut;
    std::function<QCoro::Task<void>()> m_beforeRun;
    QTimer m_retry;
    int m_failuresInRow = 0;
    bool m_reachable = true;
    int m_runsStarted = 0;
    bool m_disposed = false;
};

} // namespace liftora
