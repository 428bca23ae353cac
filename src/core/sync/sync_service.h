#pragma once

#include <QCoroTask>
#include <QString>

#include <memory>
#include <optional>

namespace liftora {

namespace db {
class AppDatabase;
}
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
    QCoro::Task<void> fullSync();
    // POSTs every unsynchronised row to "/api/sync/push" and, on success, marks the rows that
    // were sent (and still hold what was sent) synchronised. Sends nothing when there is none.
    // `generation`: the session it belongs to; unset: the current one.
    QCoro::Task<void> push(std::optional<quint64> generation = std::nullopt);
    // GETs "/api/sync/pull" (with "since" once a pull has succeeded), writes every row it
    // answers, then keeps its "serverTimestamp" for the next pull.
    QCoro::Task<void> pull(std::optional<quint64> generation = std::nullopt);

private:
    db::AppDatabase *m_database;
    ApiClient *m_apiClient;
    PreferencesStore *m_preferences;
    // Expires with the service: its runs check it after every wait.
    std::shared_ptr<const int> m_alive = std::make_shared<const int>(0);
};

} // namespace liftora
