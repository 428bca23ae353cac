/*
 * Opens the SQLite file on first use, brings its schema to kSchemaVersion and runs SQL through a
 * cache of prepared statements. execute() gets its statement from statement(), which goes through
 * db() and so opens the file if needed. While statements run, SQLite's update hook collects the
 * touched tables as bits in m_changed, and takeChangedTables() hands them out once no transaction
 * is running. The handle is opened without SQLite's own mutex, so two threads must not use one
 * connection at the same time.
 */
#include "connection.h"

#include "schema_migration.h"

#include "core/diagnostics/startup_trace.h"
#include "core/security/owner_only.h"

#include <QDir>
#include <QFileInfo>
#include <QLoggingCategory>

#include <SQLiteCpp/Transaction.h>

#include <cstring>

Q_LOGGING_CATEGORY(lcStore, "liftora.store")

namespace liftora::db {

TableMask tableBit(const char *tableName)
{
    // A table's bit is its position in allTables(): the fourth table gives 1 << 3 = 8. TableMask
    // needs at least as many bits as there are tables. An unknown name gives 0, which changes
    // nothing when or-ed in.
    const auto tables = allTables();
    for (std::size_t i = 0; i < tables.size(); ++i)
        if (std::strcmp(tables[i]->name, tableName) == 0)
            return TableMask(1) << i;
    return 0;
}

Connection::Connection(QString path) : m_path(std::move(path)) {}

Connection::~Connection()
{
    // Prepared statements must be finalized while their database handle is still open, so the
    // cache is emptied before m_db goes.
    m_statements.clear();
    if (m_db)
        sqlite3_update_hook(m_db->getHandle(), nullptr, nullptr);
}

SQLite::Database &Connection::db()
{
    // A failed open() leaves m_db empty, so the next call tries again from the start.
    if (!m_db)
        open();
    return *m_db;
}

void Connection::open()
{
    startup::markOnce("store opening");
    const QFileInfo info(m_path);
    // The folder is usually the user's documents folder: created owner-only when missing, never
    // narrowed.
    if (!owneronly::makeFolder(info.absolutePath(), owneronly::Existing::keep))
        throw Exception(QStringLiteral("Cannot create the folder of the database file: %1").arg(info.absolutePath()));
    // SQLite creates a new file 0644 and gives its log files the main file's mode: the file is
    // made owner-only before SQLite opens it, and files of earlier versions are narrowed.
    if (!owneronly::makeFile(m_path))
        throw Exception(QStringLiteral("Cannot create the database file %1").arg(m_path));
    owneronly::narrowFile(m_path + QStringLiteral("-wal"));
    owneronly::narrowFile(m_path + QStringLiteral("-shm"));

    std::unique_ptr<SQLite::Database> db;
    try {
        db = std::make_unique<SQLite::Database>(m_path.toStdString(),
                                                SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE | SQLite::OPEN_NOMUTEX);
        // Waits up to five seconds for a lock held by another connection before a statement fails
        // as busy.
        db->setBusyTimeout(5000);
        // SQLite reports 0 for a new file, which migrate() takes to mean that there is nothing to
        // keep.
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
        // Handed over only after the version check, because migrate() and createTables() work on
        // m_db. From here on a failure must clear it again, or db() would return a half-prepared
        // store.
        m_db = std::move(db);
        // SQLite cannot switch to WAL inside a transaction, so this comes before migrate().
        m_db->execAndGet("PRAGMA journal_mode=WAL");
        for (const char *pragma : storePragmas())
            m_db->exec(pragma);
        if (version != kSchemaVersion)
            migrate(version);
        // Runs at every open, not just after a migration, so these statements must tolerate
        // indexes that already exist.
        for (const char *sql : indexStatements())
            m_db->exec(sql);
    } catch (const Exception &) {
        m_statements.clear();
        m_db.reset();
        throw;
    } catch (const std::exception &e) {
        m_statements.clear();
        m_db.reset();
        throw Exception(QStringLiteral("Cannot open the database %1: %2").arg(m_path, QString::fromUtf8(e.what())));
    }
    // Registered last, so rows written by a migration are not reported as changed tables.
    sqlite3_update_hook(m_db->getHandle(), &Connection::updateHook, this);
    sqlite3_rollback_hook(m_db->getHandle(), &Connection::rollbackHook, this);
    startup::markOnce("store opened");
}

// Version 0 creates the tables and version 4 is upgraded in place; any other version, such as 3,
// is backed up, dropped and recreated empty. A later schema version whose rows should survive
// needs its own branch here.
void Connection::migrate(int fromVersion)
{
    if (fromVersion == 4) {
        // The first additive step: every row is kept, in one transaction.
        qCInfo(lcStore) << "Migrating a schema version 4 file to version" << kSchemaVersion;
        SQLite::Transaction tx(*m_db);
        migrateFourToFive(*m_db);
        // The version number is part of the transaction: if a step throws, `tx` rolls back on
        // destruction, and the file keeps its old number together with its old tables.
        m_db->exec("PRAGMA user_version = " + std::to_string(kSchemaVersion));
        tx.commit();
        return;
    }
    // Must stay ahead of the transaction, since SQLite refuses VACUUM inside one. If the copy
    // fails, the exception ends the migration before a table is dropped.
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
    // The layouts before version 4 are not migrated row by row, so keep a full copy before dropping.
    QString target = m_path + QStringLiteral(".v%1.bak").arg(fromVersion);
    // Earlier copies are kept: for version 3 the names tried are .v3.bak, .v3.1.bak, .v3.2.bak and
    // so on.
    for (int n = 1; QFileInfo::exists(target); ++n)
        target = m_path + QStringLiteral(".v%1.%2.bak").arg(fromVersion).arg(n);
    // Owner-only like the store (SQLite would create it 0644; an empty file is filled in).
    owneronly::makeFile(target);
    // Copying through SQLite also includes changes that so far exist only in the -wal file, which
    // a copy of the main file would miss.
    SQLite::Statement vacuum(*m_db, "VACUUM INTO ?");
    vacuum.bind(1, target.toStdString());
    vacuum.exec();
    qCInfo(lcStore) << "Saved a copy of the old database before recreating it:" << target;
}

void Connection::Finalizer::operator()(sqlite3_stmt *stmt) const
{
    sqlite3_finalize(stmt);
}

detail::StatementReset::~StatementReset()
{
    // A statement left in the middle of its rows keeps its read transaction open. The result is
    // ignored because it only repeats an error the last step already reported.
    sqlite3_reset(stmt);
}

void Connection::fail(int code)
{
    // sqlite3_errmsg() describes the latest call on the handle, so fail() must run before another
    // SQLite call replaces the message. Without a handle only the general text for `code` is
    // available.
    const char *message = m_db ? sqlite3_errmsg(m_db->getHandle()) : sqlite3_errstr(code);
    throw Exception(QString::fromUtf8(message));
}

sqlite3_stmt *Connection::statement(const std::string &sql)
{
    SQLite::Database &database = db();
    auto it = m_statements.find(sql);
    if (it == m_statements.end()) {
        sqlite3_stmt *stmt = nullptr;
        // The rest of the text after the first statement is not asked for, so `sql` must hold a
        // single statement.
        const int rc = sqlite3_prepare_v3(database.getHandle(), sql.c_str(), int(sql.size()), SQLITE_PREPARE_PERSISTENT,
                                          &stmt, nullptr);
        if (rc != SQLITE_OK) {
            sqlite3_finalize(stmt);
            fail(rc);
        }
        it = m_statements.emplace(sql, std::unique_ptr<sqlite3_stmt, Finalizer>(stmt)).first;
    }
    sqlite3_stmt *stmt = it->second.get();
    // Equal SQL text shares one statement, so asking for it again while its rows are still being
    // read restarts that read. A reset keeps the old bindings; clearing them makes a parameter
    // left unbound NULL instead of the previous call's value.
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    return stmt;
}

void Connection::bind(sqlite3_stmt *stmt, int index, const SqlValue &value)
{
    const int rc = std::visit(
        [&](const auto &v) {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, std::nullptr_t>) {
                return sqlite3_bind_null(stmt, index);
            } else if constexpr (std::is_same_v<T, qint64>) {
                return sqlite3_bind_int64(stmt, index, sqlite3_int64(v));
            } else if constexpr (std::is_same_v<T, double>) {
                return sqlite3_bind_double(stmt, index, v);
            } else {
                const QByteArray utf8 = v.toUtf8();
                // SQLITE_TRANSIENT makes SQLite copy the bytes at once, which is needed because
                // `utf8` is destroyed when this branch returns.
                return sqlite3_bind_text(stmt, index, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
            }
        },
        value);
    if (rc != SQLITE_OK)
        fail(rc);
}

bool stepRow(Connection &c, sqlite3_stmt *stmt)
{
    const int rc = sqlite3_step(stmt);
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    c.fail(rc);
}

int Connection::execute(const std::string &sql, const std::vector<SqlValue> &binds)
{
    sqlite3_stmt *stmt = statement(sql);
    // Also resets the statement when a bind or step throws, so the cached one is not left active.
    detail::StatementReset guard{stmt};
    for (std::size_t i = 0; i < binds.size(); ++i)
        bind(stmt, int(i) + 1, binds[i]);
    while (stepRow(*this, stmt)) {}
    // Counts the rows of the latest INSERT, UPDATE or DELETE. Other statements leave the number as
    // it was, so it means something only after one of those.
    return sqlite3_changes(m_db->getHandle());
}

TableMask Connection::takeChangedTables()
{
    // The bits stay collected during a transaction, as its changes may still be undone; they are
    // handed out by the first call after it.
    if (m_inTransaction)
        return 0;
    const TableMask changed = m_changed;
    m_changed = 0;
    return changed;
}

void Connection::updateHook(void *self, int, const char *, const char *table, long long)
{
    // SQLite calls this for each changed row while a statement is still running, so it only notes
    // the table and must not use the connection.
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
    // A COMMIT that fails, for example because the file is busy, can leave the transaction open,
    // and the next BEGIN would then fail. The ROLLBACK can fail in turn when SQLite has already
    // ended the transaction, so its error is dropped.
    try {
        db().exec("COMMIT");
    } catch (const std::exception &e) {
        qCWarning(lcStore) << "Commit after a failed step failed, rolling back:" << e.what();
        try {
            db().exec("ROLLBACK");
        } catch (...) {}
    }
}

void readColumn(sqlite3_stmt *stmt, int column, QString &out)
{
    // The text is fetched before its length, because fetching may convert the value to UTF-8 and
    // change the byte count. A NULL column gives a null pointer and length 0, hence a null
    // QString.
    const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(stmt, column));
    out = QString::fromUtf8(text, sqlite3_column_bytes(stmt, column));
}
void readColumn(sqlite3_stmt *stmt, int column, qint64 &out)
{
    out = sqlite3_column_int64(stmt, column);
}
void readColumn(sqlite3_stmt *stmt, int column, double &out)
{
    out = sqlite3_column_double(stmt, column);
}
void readColumn(sqlite3_stmt *stmt, int column, bool &out)
{
    out = sqlite3_column_int64(stmt, column) != 0;
}
void readColumn(sqlite3_stmt *stmt, int column, QDateTime &out)
{
    out = fromUnixSeconds(sqlite3_column_int64(stmt, column));
}
// readColumn() turns NULL into 0, false or an empty text, so only this call tells them apart. Ask
// before reading the column: SQLite leaves the type undefined after a conversion.
bool columnIsNull(sqlite3_stmt *stmt, int column)
{
    return sqlite3_column_type(stmt, column) == SQLITE_NULL;
}

} // namespace liftora::db
