#pragma once

#include <QCoroTask>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace liftora {

namespace db {
class AppDatabase;
struct PushEcho;
} // namespace db
class ApiClient;
class PreferencesStore;

// Keeps the six user-data tables and the backend in step: a push of every unsynchronised row,
// then a pull of every row changed on the server since the last pull (the server wins).
class SyncService {
public:
    // Pulled rows are written in batches of at most this many rows and about this many
    // milliseconds each; a batch also ends as soon as another store request waits. A large
    // first pull thus pays few commits (each rewrites every page its rows touched) while other
    // requests wait at most for the commit of the rows written so far.
    static constexpr qsizetype kPullBatchRows = 50000;
    static constexpr qint64 kPullBatchMs = 250;
    // The reading of the answer hands rows on in pieces of this many, so writing starts early.
    static constexpr qsizetype kPullPieceRows = 1000;

    SyncService(db::AppDatabase *database, ApiClient *apiClient, PreferencesStore *preferences);

    db::AppDatabase *database() const { return m_database; }
    ApiClient *apiClient() const { return m_apiClient; }

    // push, then pull; a failed push means no pull. Failures reach the caller unchanged.
    // Both belong to the store's session generation at the start: once a sign-out (or an
    // account switch) has wiped the store, the run writes no row, mark or sync position.
    // The pull leaves alone a row whose pushed version comes back while the local row has
    // changed again since the push. When the pull has settled seeded defaults, their rows (and
    // what refers to them) are pushed at once.
    QCoro::Task<void> fullSync();
    // POSTs every unsynchronised row to "/api/sync/push" and, on success, marks the rows that
    // were sent (and still hold what was sent) synchronised. Sends nothing when there is none.
    // Seeded defaults not yet settled with the account, and the rows that refer to them, wait.
    // `generation`: the session it belongs to; unset: the current one.
    QCoro::Task<void> push(std::optional<quint64> generation = std::nullopt);
    // GETs "/api/sync/pull" (with "since" once a pull has succeeded), writes every row it
    // answers, settles the seeded defaults (merged into the account's rows of the same name, or
    // released for the push), then keeps its "serverTimestamp" for the next pull.
    QCoro::Task<void> pull(std::optional<quint64> generation = std::nullopt);

    // Called after the pull has moved the stored "active_phase_id" to the account's phase.
    void setActivePhaseMovedHandler(std::function<void()> handler) { m_activePhaseMoved = std::move(handler); }

private:
    // The full run's steps, without the clean-up after it.
    QCoro::Task<void> run();
    // The push; answers what it sent (none when nothing was sent).
    QCoro::Task<std::shared_ptr<const db::PushEcho>> pushRows(quint64 session);
    // The pull; with `echo`, a row that comes back as pushed is not written over a later local
    // change. Answers whether seeded defaults were settled.
    QCoro::Task<bool> pullRows(std::shared_ptr<const db::PushEcho> echo, quint64 session);
    // Merges or releases the remembered seeded defaults; false when there were none.
    QCoro::Task<bool> settleSeededDefaults();

    db::AppDatabase *m_database;
    ApiClient *m_apiClient;
    PreferencesStore *m_preferences;
    std::function<void()> m_activePhaseMoved;
    // Expires with the service: its runs check it after every wait.
    std::shared_ptr<const int> m_alive = std::make_shared<const int>(0);
};

} // namespace liftora
