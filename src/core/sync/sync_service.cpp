#include "sync_service.h"

#include "api_client.h"
#include "sync_wire.h"

#include "../database/database.h"
#include "../providers/preferences_store.h"

#include <QCoroFuture>
#include <QLoggingCategory>
#include <QUrlQuery>
#include <QtConcurrent/QtConcurrentRun>

namespace liftora {

namespace {
Q_LOGGING_CATEGORY(lcSync, "liftora.sync")

const QString kPushPath = QStringLiteral("/api/sync/push");
const QString kPullPath = QStringLiteral("/api/sync/pull");
} // namespace

SyncService::SyncService(db::AppDatabase *database, ApiClient *apiClient, PreferencesStore *preferences)
    : m_database(database), m_apiClient(apiClient), m_preferences(preferences)
{
}

QCoro::Task<void> SyncService::fullSync()
{
    QCoro::Task<void> pushing = push();
    co_await std::move(pushing);
    QCoro::Task<void> pulling = pull();
    co_await std::move(pulling);
}

QCoro::Task<void> SyncService::push()
{
    db::UnsyncedRows rows = co_await m_database->getUnsyncedRows();
    if (rows.isEmpty())
        co_return;
    // Encoding tens of thousands of rows takes long enough to be felt in the window. Every
    // task is named before it is awaited: g++ 12 destroys by-value temporaries of a co_await
    // expression twice.
    QFuture<QByteArray> encoding = QtConcurrent::run(&syncwire::pushBody, rows);
    HttpRequest request = m_apiClient->http().request("POST", kPushPath);
    request.setHeader("Content-Type", "application/json");
    request.body = co_await encoding;
    QCoro::Task<HttpResponse> sending = m_apiClient->http().send(std::move(request));
    co_await std::move(sending);
    const qsizetype sent = rows.size();
    QCoro::Task<qint64> marking = m_database->markAllSynced(std::move(rows));
    const qint64 marked = co_await std::move(marking);
    qCDebug(lcSync) << "Pushed" << sent << "rows," << marked << "marked synchronised";
}

QCoro::Task<void> SyncService::pull()
{
    QUrlQuery query;
    if (const auto since = m_preferences->get(prefkeys::lastSyncTimestamp))
        query.addQueryItem(QStringLiteral("since"), QString(*since).replace(QLatin1Char('+'), QStringLiteral("%2B")));
    QCoro::Task<HttpResponse> asking = m_apiClient->get(kPullPath, query);
    const HttpResponse response = co_await std::move(asking);
    // Reading a large answer takes long enough to be felt in the window.
    QFuture<syncwire::PullAnswer> reading = QtConcurrent::run(&syncwire::parsePullAnswer, response.body);
    syncwire::PullAnswer answer = co_await reading;
    if (!answer.serverTimestamp)
        throw Exception(*answer.error);

    auto rows = std::make_shared<const db::PulledRows>(std::move(answer.rows));
    db::PullCursor cursor;
    while (!cursor.atEnd()) {
        QCoro::Task<db::PullCursor> batch = m_database->applyPulledRows(rows, cursor, kPullBatchRows, kPullBatchMs);
        cursor = co_await std::move(batch);
    }
    if (answer.error)
        throw Exception(*answer.error);
    m_preferences->set(prefkeys::lastSyncTimestamp, *answer.serverTimestamp);
    qCDebug(lcSync) << "Pulled" << cursor.written << "rows";
}

} // namespace liftora
