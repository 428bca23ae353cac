#include "database.h"

#include <QDir>
#include <QStandardPaths>
#include <QUuid>

#include <sqlite3.h>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace liftora::db {

QString AppDatabase::defaultFilePath()
{
    return QDir(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation))
        .filePath(QStringLiteral("liftora.sqlite"));
}

AppDatabase::AppDatabase(QString filePath, QObject *parent)
    : QObject(parent), m_filePath(std::move(filePath)), m_worker(std::make_unique<StoreWorker>(m_filePath))
{}

AppDatabase::~AppDatabase()
{
    // Let the worker finish what was queued, so no write is lost at exit.
    m_worker.reset();
}

void AppDatabase::finish(std::function<void()> resume, TableMask changed)
{
    if (changed)
        Q_EMIT tablesChanged(changed);
    resume();
}

StoreCall<bool> AppDatabase::callVoid(std::function<void(Connection &)> job)
{
    return call<bool>([job = std::move(job)](Connection &c) {
        job(c);
        return true;
    });
}

void AppDatabase::releaseMemory()
{
    m_worker->post([](Connection &c) {
        sqlite3_db_release_memory(c.db().getHandle());
#ifdef __GLIBC__
        // The freed pages lie between live blocks of the worker's heap; only a trim returns them.
        malloc_trim(0);
#endif
    });
}

QString newId()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces);
}

} // namespace liftora::db
