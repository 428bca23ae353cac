#include "app_scope.h"

#include "../database/database.h"
#include "../database/database_initializer.h"

namespace liftora {

AppScope::AppScope(Options options, QObject *parent) : QObject(parent), m_options(std::move(options))
{
}

AppScope::~AppScope()
{
    // Users of the store go first; the store then finishes its queued writes.
    m_databaseInitializer.reset();
    m_database.reset();
}

db::AppDatabase *AppScope::databaseProvider()
{
    if (!m_database) {
        const QString path = m_options.databasePath.isEmpty() ? db::AppDatabase::defaultFilePath()
                                                              : m_options.databasePath;
        m_database = std::make_unique<db::AppDatabase>(path);
    }
    return m_database.get();
}

db::DatabaseInitializer *AppScope::databaseInitializerProvider()
{
    if (!m_databaseInitializer) {
        m_databaseInitializer = std::make_unique<db::DatabaseInitializer>(databaseProvider());
        m_databaseInitializer->start();
    }
    return m_databaseInitializer.get();
}

} // namespace liftora
