/*
 * Runs the full synchronisation as a coroutine and turns its outcome into the published status and
 * the wait before the next try. The sign-in change, the periodic timer, the retry timer and a
 * returning network all go through sync(), where the syncing state turns away a second call. Each
 * run takes a number from m_run and reports only while that number is still the latest. The
 * periodic timer also serves as the mark of being signed in: without it, neither a retry nor a
 * returning network starts a run.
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

SyncManager::SyncManager(SyncService *service, SyncConfig config, QObject *parent)
    : SyncManager([service] { return service->fullSync(); }, std::move(config), parent)
{
    // Set only here; a manager built from a plain function keeps a null service().
    m_service = service;
}

SyncManager::SyncManager(FullSync fullSync, SyncConfig config, QObject *parent)
    : QObject(parent), m_fullSync(std::move(fullSync)), m_config(std::move(config))
{
    m_retry.setSingleShot(true);
    connect(&m_retry, &QTimer::timeout, this, [this] { sync(); });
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
    cancelRetry(); // this run's outcome decides about the next retry
    QPointer<SyncManager> self(this);
    if (m_beforeRun) {
        try {
            co_await m_beforeRun();
        } catch (...) {
            // The gate only delays the run; whatever it waited for has reported its own failure.
        }
        // The wait may have outlived the manager, so `self` is tested before the member m_run is
        // read.
        if (!self || run != m_run)
            co_return;
    }
    ++m_runsStarted;
    std::optional<QString> failure;
    try {
        co_await m_fullSync();
    } catch (const std::exception &e) {
        failure = errorText(e);
    } catch (...) {
        failure = QStringLiteral("Exception: unknown error");
    }
    if (!self || run != m_run)
        co_return; // left behind by a newer session's run
    if (failure) {
        qCWarning(lcSyncManager) << "Synchronisation failed:" << *failure;
        ++m_failuresInRow;
        // Carries the time of the last success through the failure, so an error does not erase it.
        setStatus(SyncStatus{SyncState::error, failure, before.lastSyncAt});
        scheduleRetry();
    } else {
        m_failuresInRow = 0;
        setStatus(SyncStatus{SyncState::success, std::nullopt, QDateTime::currentDateTime()});
    }
}

void SyncManager::scheduleRetry()
{
    // Only while signed in: the periodic timer exists exactly then.
    if (!m_timer || m_disposed || m_config.retryDelays.empty() || m_failuresInRow <= 0)
        return;
    // With the default waits, failure 1 gives index 0 (15 s), failure 2 index 1 (1 min), and
    // failures 3 and 7 both index 2 (5 min). The guard above rules out zero on either side, which
    // would wrap the unsigned subtraction.
    const std::size_t step = std::min<std::size_t>(std::size_t(m_failuresInRow), m_config.retryDelays.size()) - 1;
    m_retry.start(m_config.retryDelays[step]);
    qCInfo(lcSyncManager) << "Next try in" << m_retry.interval() / 1000 << "s";
}

void SyncManager::cancelRetry()
{
    m_retry.stop();
}

void SyncManager::setNetworkReachable(bool reachable)
{
    const bool cameBack = reachable && !m_reachable;
    m_reachable = reachable;
    // m_reachable starts true, so a first report of a working network is no return and starts
    // nothing.
    if (cameBack && m_timer && !m_disposed && m_status.state == SyncState::error) {
        qCInfo(lcSyncManager) << "The network is back: synchronising now";
        sync();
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
    cancelRetry();
    m_failuresInRow = 0;
    if (m_timer) {
        m_timer->stop();
        m_timer.reset();
    }
}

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
            // The old run finds its number outdated when it resumes and ends silently. Restoring
            // the earlier status leaves the syncing state, which would otherwise make the sync()
            // below return at once.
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
    m_status = std::move(status);
    Q_EMIT statusChanged();
}

} // namespace liftora
