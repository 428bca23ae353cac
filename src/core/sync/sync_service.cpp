#include "sync_service.h"

#include "api_client.h"
#include "sync_wire.h"

#include "../database/database.h"
#include "../database/database_initializer.h"
#include "../providers/preferences_store.h"

#include "../common/exception.h"

#include <QCoroFuture>
#include <QPromise>
#include <QElapsedTimer>
#include <QThreadPool>
#include <QLoggingCategory>
#include <QSet>
#include <QUrlQuery>
#include <QtConcurrent/QtConcurrentRun>

#include <memory>
#include <mutex>

namespace liftora {

namespace {
Q_LOGGING_CATEGORY(lcSync, "liftora.sync")

const QString kPushPath = QStringLiteral("/api/sync/push");
const QString kPullPath = QStringLiteral("/api/sync/pull");

// Rows of a pull answer handed from the thread that reads them to the pull that writes them.
// The pull takes every piece read since it last took: the more it falls behind, the larger
// (and fewer) its store requests and commits.
class PullPieces {
public:
    // Stops the reading when the pull ends early (a failure, or the pull's task destroyed).
    struct Stopper {
        std::shared_ptr<PullPieces> pieces;
        ~Stopper() { pieces->stop(); }
    };

    // Reader side: false once the pull no longer wants rows.
    bool put(db::PulledRows &&rows)
    {
        std::lock_guard lock(m_mutex);
        if (m_stopped)
            return false;
        m_pending.push_back(std::make_shared<const db::PulledRows>(std::move(rows)));
        wake();
        return true;
    }
    void finish(const syncwire::PullReadResult &result)
    {
        std::lock_guard lock(m_mutex);
        m_result = result;
        m_finished = true;
        wake();
    }

    // Pull side: ready when rows are waiting or the reading has ended.
    QFuture<void> whenReady()
    {
        std::lock_guard lock(m_mutex);
        if (!m_pending.empty() || m_finished)
            return QtFuture::makeReadyFuture();
        m_waiting.emplace();
        m_waiting->start();
        return m_waiting->future();
    }
    // Every piece read and not yet taken; none once all were taken and the reading has ended.
    db::PulledPieces take()
    {
        std::lock_guard lock(m_mutex);
        return std::exchange(m_pending, {});
    }
    syncwire::PullReadResult result() const
    {
        std::lock_guard lock(m_mutex);
        return m_result;
    }
    void stop()
    {
        std::lock_guard lock(m_mutex);
        m_stopped = true;
        m_pending.clear();
    }

private:
    void wake()
    {
        if (m_waiting) {
            m_waiting->finish();
            m_waiting.reset();
        }
    }

    mutable std::mutex m_mutex;
    db::PulledPieces m_pending;
    std::optional<QPromise<void>> m_waiting;
    syncwire::PullReadResult m_result;
    bool m_finished = false;
    bool m_stopped = false;
};
// Frees on a pool thread what the UI thread would take too long to free: the rows of a push
// (tens of thousands of records and their index) go with the last reference to them.
template <typename T>
class FreedAside {
public:
    explicit FreedAside(std::shared_ptr<T> held) : m_held(std::move(held)) {}
    FreedAside(const FreedAside &) = delete;
    FreedAside &operator=(const FreedAside &) = delete;
    ~FreedAside()
    {
        if (m_held)
            QThreadPool::globalInstance()->start([held = std::move(m_held)]() mutable { held.reset(); });
    }
    const std::shared_ptr<T> &get() const { return m_held; }

private:
    std::shared_ptr<T> m_held;
};

// A wait (a pool thread, the network, the store) can end after the service is gone with the
// app's scope; what follows it must then not touch the service. The failure ends the run and
// reaches the caller, which checks its own life likewise.
void stopIfGone(const std::weak_ptr<const int> &alive)
{
    if (alive.expired())
        throw Exception(QStringLiteral("Synchronisation stopped: the app is closing"));
}
// A sign-out or an account switch wiped the store since the run began: nothing of it may be
// written any more (its rows, marks or sync position belong to a session that has ended).
void stopIfSessionEnded(const db::AppDatabase *database, quint64 generation)
{
    if (database->sessionGeneration() != generation)
        throw Exception(QStringLiteral("Synchronisation stopped: the session has ended"));
}

// Seeded defaults wait until a pull has shown whether the account already has rows of their
// names, and so does everything that refers to them: a tag assignment is never updated by a
// pull, so one sent with the seeded tag would keep pointing at it on other devices.
void holdBackSeededDefaults(db::UnsyncedRows &rows, const db::SeededDefaults &seeded)
{
    if (seeded.isEmpty())
        return;
    const QSet<QString> phases(seeded.phaseIds.cbegin(), seeded.phaseIds.cend());
    const QSet<QString> tags(seeded.tagIds.cbegin(), seeded.tagIds.cend());
    QSet<QString> configs;
    rows.phases.removeIf([&](const db::Phase &row) { return phases.contains(row.id); });
    rows.tags.removeIf([&](const db::ExerciseTag &row) { return tags.contains(row.id); });
    rows.tagAssignments.removeIf([&](const db::ExerciseTagAssignment &row) { return tags.contains(row.tagId); });
    rows.phaseConfigs.removeIf([&](const db::ExercisePhaseConfig &row) {
        if (!phases.contains(row.phaseId))
            return false;
        configs.insert(row.id);
        return true;
    });
    rows.phaseSets.removeIf(
        [&](const db::ExercisePhaseSet &row) { return configs.contains(row.exercisePhaseConfigId); });
}
} // namespace

SyncService::SyncService(db::AppDatabase *database, ApiClient *apiClient, PreferencesStore *preferences)
    : m_database(database), m_apiClient(apiClient), m_preferences(preferences)
{}

QCoro::Task<void> SyncService::fullSync()
{
    const std::weak_ptr<const int> alive = m_alive;
    std::exception_ptr failure;
    try {
        co_await run();
    } catch (...) {
        failure = std::current_exception();
    }
    // The run read every table and may have written thousands of rows: its pages are not
    // kept in memory for the rest of the app's life.
    if (!alive.expired())
        m_database->releaseMemory();
    if (failure)
        std::rethrow_exception(failure);
}

QCoro::Task<void> SyncService::run()
{
    const std::weak_ptr<const int> alive = m_alive;
    const quint64 session = m_database->sessionGeneration();
    QCoro::Task<std::shared_ptr<const db::PushEcho>> pushing = pushRows(session);
    std::shared_ptr<const db::PushEcho> echo = co_await std::move(pushing);
    stopIfGone(alive);
    QCoro::Task<bool> pulling = pullRows(std::move(echo), session);
    const bool settled = co_await std::move(pulling);
    stopIfGone(alive);
    if (settled) {
        QCoro::Task<std::shared_ptr<const db::PushEcho>> pushingSettled = pushRows(session);
        const FreedAside<const db::PushEcho> sentSettled(co_await std::move(pushingSettled));
    }
}

QCoro::Task<void> SyncService::push(std::optional<quint64> generation)
{
    QCoro::Task<std::shared_ptr<const db::PushEcho>> pushing =
        pushRows(generation.value_or(m_database->sessionGeneration()));
    const FreedAside<const db::PushEcho> sent(co_await std::move(pushing));
}

QCoro::Task<void> SyncService::pull(std::optional<quint64> generation)
{
    QCoro::Task<bool> pulling = pullRows(nullptr, generation.value_or(m_database->sessionGeneration()));
    co_await std::move(pulling);
}

QCoro::Task<std::shared_ptr<const db::PushEcho>> SyncService::pushRows(quint64 session)
{
    const std::weak_ptr<const int> alive = m_alive;
    db::UnsyncedRows rows = co_await m_database->getUnsyncedRows();
    stopIfGone(alive);
    // Read after the rows: a default seeded before they were read is remembered by now.
    holdBackSeededDefaults(rows, db::loadSeededDefaults(m_preferences));
    if (rows.isEmpty())
        co_return std::shared_ptr<const db::PushEcho>();
    // Encoding tens of thousands of rows takes long enough to be felt in the window, and so
    // does indexing them for the pull. Every task is named before it is awaited: g++ 12
    // destroys by-value temporaries of a co_await expression twice.
    QFuture<QByteArray> encoding = QtConcurrent::run(&syncwire::pushBody, rows);
    QFuture<std::shared_ptr<const db::PushEcho>> indexing = QtConcurrent::run(
        [rows]() -> std::shared_ptr<const db::PushEcho> { return std::make_shared<const db::PushEcho>(rows); });
    HttpRequest request = m_apiClient->http().request("POST", kPushPath);
    request.setHeader("Content-Type", "application/json");
    request.body = co_await encoding;
    stopIfGone(alive);
    QCoro::Task<HttpResponse> sending = m_apiClient->http().send(std::move(request));
    co_await std::move(sending);
    stopIfGone(alive);
    stopIfSessionEnded(m_database, session);
    const qsizetype sent = rows.size();
    QCoro::Task<qint64> marking = m_database->markAllSynced(std::move(rows));
    const qint64 marked = co_await std::move(marking);
    stopIfGone(alive);
    qCDebug(lcSync) << "Pushed" << sent << "rows," << marked << "marked synchronised";
    std::shared_ptr<const db::PushEcho> echo = co_await indexing;
    co_return echo;
}

QCoro::Task<bool> SyncService::pullRows(std::shared_ptr<const db::PushEcho> sent, quint64 session)
{
    const FreedAside<const db::PushEcho> echoHolder(std::move(sent));
    const std::shared_ptr<const db::PushEcho> &echo = echoHolder.get();
    stopIfSessionEnded(m_database, session);
    QUrlQuery query;
    if (const auto since = m_preferences->get(prefkeys::lastSyncTimestamp))
        query.addQueryItem(QStringLiteral("since"), QString(*since).replace(QLatin1Char('+'), QStringLiteral("%2B")));
    const std::weak_ptr<const int> alive = m_alive;
    QElapsedTimer clock;
    clock.start();
    QCoro::Task<HttpResponse> asking = m_apiClient->get(kPullPath, query);
    const HttpResponse response = co_await std::move(asking);
    stopIfGone(alive);
    stopIfSessionEnded(m_database, session);
    const qint64 answeredMs = clock.elapsed();

    // The answer is read on pool threads while the rows read so far are written: one thread
    // checks that the whole text is JSON, another reads rows into pieces. Nothing is written
    // before the check has passed.
    auto pieces = std::make_shared<PullPieces>();
    const PullPieces::Stopper stopReading{pieces};
    QFuture<bool> checking = QtConcurrent::run(&syncwire::isJson, response.body);
    QThreadPool::globalInstance()->start([pieces, body = response.body] {
        const syncwire::PullReadResult read = syncwire::readPullAnswer(
            body, kPullPieceRows, [&](db::PulledRows &&rows) { return pieces->put(std::move(rows)); });
        pieces->finish(read);
    });
    const bool isJson = co_await checking;
    stopIfGone(alive);
    if (!isJson)
        throw Exception(QStringLiteral("Invalid sync answer: not a JSON object"));

    qint64 written = 0;
    while (true) {
        QFuture<void> arriving = pieces->whenReady();
        co_await arriving;
        stopIfGone(alive);
        db::PulledPieces taken = pieces->take();
        if (taken.empty())
            break;
        db::PullCursor cursor;
        while (!cursor.atEnd(taken)) {
            QCoro::Task<db::PullCursor> batch =
                m_database->applyPulledRows(taken, cursor, kPullBatchRows, kPullBatchMs, session, echo);
            cursor = co_await std::move(batch);
            stopIfGone(alive);
        }
        written += cursor.written;
        // Freeing thousands of rows takes long enough to be felt in the window.
        QThreadPool::globalInstance()->start([done = std::move(taken)]() mutable { done.clear(); });
    }
    const syncwire::PullReadResult read = pieces->result();
    if (read.error)
        throw Exception(*read.error);
    stopIfSessionEnded(m_database, session);
    QCoro::Task<bool> settling = settleSeededDefaults();
    const bool settled = co_await std::move(settling);
    stopIfGone(alive);
    stopIfSessionEnded(m_database, session);
    m_preferences->set(prefkeys::lastSyncTimestamp, *read.serverTimestamp);
    qCDebug(lcSync).nospace() << "Pulled " << written << " rows in " << clock.elapsed() << " ms (answer " << answeredMs
                              << " ms)";
    co_return settled;
}

QCoro::Task<bool> SyncService::settleSeededDefaults()
{
    // The store now holds what the account holds, so each seeded default either has a
    // namesake to merge into or is the account's first of its name and may be pushed.
    const db::SeededDefaults seeded = db::loadSeededDefaults(m_preferences);
    if (seeded.isEmpty())
        co_return false;
    const std::weak_ptr<const int> alive = m_alive;
    QCoro::Task<db::SeedMerge> merging = m_database->mergeSeededDefaults(seeded);
    const db::SeedMerge merged = co_await std::move(merging);
    stopIfGone(alive);
    const std::optional<QString> active = m_preferences->get(prefkeys::activePhaseId);
    if (active && merged.phases.contains(*active)) {
        m_preferences->set(prefkeys::activePhaseId, merged.phases.value(*active));
        if (m_activePhaseMoved)
            m_activePhaseMoved();
    }
    // Forget only what was settled: a default seeded meanwhile waits for the next pull.
    db::SeededDefaults left = db::loadSeededDefaults(m_preferences);
    for (const QString &id : seeded.phaseIds)
        left.phaseIds.removeAll(id);
    for (const QString &id : seeded.tagIds)
        left.tagIds.removeAll(id);
    db::saveSeededDefaults(m_preferences, left);
    qCDebug(lcSync) << "Seeded defaults settled:" << merged.phases.size() + merged.tags.size() << "merged,"
                    << seeded.phaseIds.size() + seeded.tagIds.size() - merged.phases.size() - merged.tags.size()
                    << "released";
    co_return true;
}

} // namespace liftora
