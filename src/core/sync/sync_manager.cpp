/*
 * Runs the synchronisation function one current run at a time and publishes the outcome through
 * setStatus(). Runs start from a direct call, the timer or a sign-in. Each run takes a number from
 * m_run and drops its outcome if that number has changed by the time it ends. After dispose() no
 * run or timer starts.
 */
#include "sync_manager.h"

#include "sync_service.h"

#include "../auth/auth_service.h"
#include "../auth/auth_state.h"

#include <QLoggingCategory>
#include <QPointer>

namespace liftora {

namespace {
Q_LOGGING_CATEGORY(lcSyncManager, "liftora.sync")
}

// The function holds the bare service pointer, so the service must outlive every run.
SyncManager::SyncManager(SyncService *service, SyncConfig config, QObject *parent)
    : SyncManager([service] { return service->fullSync(); }, std::move(config), parent)
{
    m_service = service;
}

SyncManager::SyncManager(FullSync fullSync, SyncConfig config, QObject *parent)
    : QObject(parent), m_fullSync(std::move(fullSync)), m_config(std::move(config))
{
}

SyncManager::~SyncManager() = default;

QCoro::Task<void> SyncManager::sync()
{
    // The check and the change to syncing happen before the first suspension, so two calls
    // can never both run.
    if (m_status.state == SyncState::syncing || m_disposed)
        co_return;
    const SyncStatus before = m_status;
    m_statusBeforeRun = before;
    const quint64 run = ++m_run;
    setStatus(before.copyWith(SyncState::syncing));
    ++m_runsStarted;
    QPointer<SyncManager> self(this);
    std::optional<QString> failure;
    try {
        co_await m_fullSync();
    } catch (const std::exception &e) {
        failure = errorText(e);
    } catch (...) {
        failure = QStringLiteral("Exception: unknown error");
    }
    // The manager may have been destroyed during the wait, so `self` is tested before any member
    // is read.
    if (!self || run != m_run)
        co_return; // left behind by a newer session's run
    if (failure) {
        qCWarning(lcSyncManager) << "Synchronisation failed:" << *failure;
        // A failure keeps the time of the last success: one at 10:05 after a success at 10:00
        // still shows 10:00.
        setStatus(SyncStatus{SyncState::error, failure, before.lastSyncAt});
    } else {
        setStatus(SyncStatus{SyncState::success, std::nullopt, QDateTime::currentDateTime()});
    }
}

void SyncManager::startPeriodicSync()
{
    if (m_disposed)
        return;
    stopPeriodicSync();
    m_timer = std::make_unique<QTimer>();
    m_timer->setInterval(m_config.syncInterval);
    connect(m_timer.get(), &QTimer::timeout, this, [this] { sync(); });
    m_timer->start();
}

void SyncManager::stopPeriodicSync()
{
    // isPeriodicSyncActive() looks at the pointer, so the timer is destroyed and not just stopped.
    if (m_timer) {
        m_timer->stop();
        m_timer.reset();
    }
}

// A run already under way still ends normally and publishes its outcome.
void SyncManager::dispose()
{
    stopPeriodicSync();
    m_disposed = true;
}

void SyncManager::onAuthStateChanged(const AuthState &previous, const AuthState &next)
{
    if (next.isAuthenticated() && !previous.isAuthenticated()) {
        if (m_status.state == SyncState::syncing) {
            qCInfo(lcSyncManager) << "A run of the previous session is still under way; it is left behind";
            // If the old run is number 4, this makes m_run 5, so its outcome is dropped. Restoring
            // the earlier status leaves the syncing state, without which sync() below would return
            // at once; the new run becomes number 6.
            ++m_run;
            setStatus(m_statusBeforeRun);
        }
        sync();
        startPeriodicSync();
    } else if (next.kind == AuthState::Kind::Unauthenticated && previous.isAuthenticated()) {
        stopPeriodicSync();
        if (m_onSignedOut)
            m_onSignedOut();
    }
}

void SyncManager::setStatus(SyncStatus status)
{
    if (status == m_status)
        return;
    // Stored before the signal, so a slot that calls status() reads the new value.
    m_status = std::move(status);
    Q_EMIT statusChanged();
}

} // namespace liftora
