#include "connection.h"

#include <QDir>
#include <QFileInfo>
#include <QLoggingCategory>

#include <SQLiteCpp/Transaction.h>
#include <sqlite3.h>

#include <cstring>

Q_LOGGING_CATEGORY(lcStore, "liftora.store")

namespace liftora::db {

TableMask tableBit(const char *tableName)
{
    const auto tables = allTables();
    for (std::size_t i = 0; i < tables.size(); ++i)
        if (std::strcmp(tables[i]->name, tableName) == 0)
            return TableMask(1) << i;
    return 0;
}

Connection::Connection(QString path) : m_path(std::move(path)) {}

Connection::~Connection()
{
    m_statements.clear();
    if (m_db)
        sqlite3_update_hook(m_db->getHandle(), nullptr, nullptr);
}

SQLite::Database &Connection::db()
{
    if (!m_db)
        open();
    return *m_db;
}

void Connection::open()
{
    const QFileInfo info(m_path);
    if (!QDir().mkpath(info.absolutePath()))
        throw Exception(QStringLiteral("Cannot create the folder of the database file: %1")
                            .arg(info.absolutePath()));

    std::unique_ptr<SQLite::Database> db;
    try {
        db = std::make_unique<SQLite::Database>(m_path.toStdString(),
                                                SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
        db->setBusyTimeout(5000);
        const int version = db->execAndGet("PRAGMA user_version").getInt();
        if (version > kSchemaVersion) {
            // Written by a newer app: dropping its tables would destroy data we cannot read.
            throw Exception(QStringLiteral("The database file %1 has schema version %2, written by a "
                                           "newer version of Liftora; this version reads version %3. "
                                           "The file was left unchanged.")
                                .arg(m_path)
                                .arg(version)
                                .arg(kSchemaVersion));
        }
        m_db = std::move(db);
        m_db->execAndGet("PRAGMA journal_mode=WAL");
        m_db->exec("PRAGMA synchronous=NORMAL");
        if (version != kSchemaVersion)
            migrate(version);
        for (const char *sql : indexStatements())
            m_db->exec(sql);
    } catch (const Exception &) {
        m_statements.clear();
        m_db.reset();
        throw;
    } catch (const std::exception &e) {
        m_statements.clear();
        m_db.reset();
        throw Exception(QStringLiteral("Cannot open the database %1: %2")
                            .arg(m_path, QString::fromUtf8(e.what())));
    }
    sqlite3_update_hook(m_db->getHandle(), &Connection::updateHook, this);
    sqlite3_rollback_hook(m_db->getHandle(), &Connection::rollbackHook, this);
}

void Connection::migrate(int fromVersion)
{
    if (fromVersion != 0)
        backupBeforeMigration(fromVersion);
    SQLite::Transaction tx(*m_db);
    if (fromVersion != 0) {
        qCInfo(lcStore) << "Recreating the tables of a schema version" << fromVersion << "file";
        for (const TableSpec *table : allTables())
            m_db->exec(std::string("DROP TABLE IF EXISTS \"") + table->name + "\";");
    }
    createTables();
    m_db->exec("PRAGMA user_version = " + std::to_string(kSchemaVersion));
    tx.commit();
}

void Connection::createTables()
{
    for (const TableSpec *table : allTables())
        m_db->exec(table->createSql());
}

void Connection::backupBeforeMigration(int fromVersion)
{
    // The older layouts are not migrated row by row, so keep a full copy before dropping.
    QString target = m_path + QStringLiteral(".v%1.bak").arg(fromVersion);
    for (int n = 1; QFileInfo::exists(target); ++n)
        target = m_path + QStringLiteral(".v%1.%2.bak").arg(fromVersion).arg(n);
    SQLite::Statement vacuum(*m_db, "VACUUM INTO ?");
    vacuum.bind(1, target.toStdString());
    vacuum.exec();
    qCInfo(lcStore) << "Saved a copy of the old database before recreating it:" << target;
}

SQLite::Statement &Connection::statement(const std::string &sql)
{
    SQLite::Database &database = db();
    auto it = m_statements.find(sql);
    if (it == m_statements.end())
        it = m_statements.emplace(sql, std::make_unique<SQLite::Statement>(database, sql)).first;
    SQLite::Statement &stmt = *it->second;
    stmt.reset();
    stmt.clearBindings();
    return stmt;
}

void Connection::bind(SQLite::Statement &stmt, int index, const SqlValue &value)
{
    std::visit(
        [&](const auto &v) {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, std::nullptr_t>)
                stmt.bind(index);
            else if constexpr (std::is_same_v<T, qint64>)
                stmt.bind(index, static_cast<int64_t>(v));
            else if constexpr (std::is_same_v<T, double>)
                stmt.bind(index, v);
            else
                stmt.bind(index, v.toStdString());
        },
        value);
}

int Connection::execute(const std::string &sql, const std::vector<SqlValue> &binds)
{
    SQLite::Statement &stmt = statement(sql);
    detail::StatementReset guard{stmt};
    for (std::size_t i = 0; i < binds.size(); ++i)
        bind(stmt, int(i) + 1, binds[i]);
    return stmt.exec();
}

TableMask Connection::takeChangedTables()
{
    if (m_inTransaction)
        return 0;
    const TableMask changed = m_changed;
    m_changed = 0;
    return changed;
}

void Connection::updateHook(void *self, int, const char *, const char *table, long long)
{
    static_cast<Connection *>(self)->m_changed |= tableBit(table);
}

void Connection::rollbackHook(void *self)
{
    // What a rolled-back transaction changed is gone again; nobody needs to re-read it.
    auto *c = static_cast<Connection *>(self);
    if (!c->m_inTransaction)
        c->m_changed = 0;
}

void Connection::commitOrKeep()
{
    try {
        db().exec("COMMIT");
    } catch (const std::exception &e) {
        qCWarning(lcStore) << "Commit after a failed step failed, rolling back:" << e.what();
        try {
            db().exec("ROLLBACK");
        } catch (...) {
        }
    }
}

void readColumn(const SQLite::Column &c, QString &out)
{
    out = QString::fromUtf8(static_cast<const char *>(c.getBlob()), c.getBytes());
}
void readColumn(const SQLite::Column &c, qint64 &out) { out = c.getInt64(); }
void readColumn(const SQLite::Column &c, double &out) { out = c.getDouble(); }
void readColumn(const SQLite::Column &c, bool &out) { out = c.getInt() != 0; }
void readColumn(const SQLite::Column &c, QDateTime &out) { out = fromUnixSeconds(c.getInt64()); }

} // namespace liftora::db
