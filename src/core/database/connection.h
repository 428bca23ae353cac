#pragma once

#include "../common/plain_text.h"
#include "errors.h"
#include "records.h"

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>

#include <sqlite3.h>

#include <QList>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <variant>
#include <vector>

namespace liftora::db {

using SqlValue = std::variant<std::nullptr_t, qint64, double, QString>;
using TableMask = std::uint32_t;

// Bit of a table in a TableMask, by its position in allTables().
TableMask tableBit(const char *tableName);
template <typename R>
TableMask tableBit()
{
    return tableBit(R::tableSpec().name);
}

// The one SQLite connection. Lives on the store worker thread and is only touched there.
// Opens (and creates or migrates) the file at its first use.
class Connection {
public:
    explicit Connection(QString path);
    ~Connection();
    Connection(const Connection &) = delete;
    Connection &operator=(const Connection &) = delete;

    SQLite::Database &db();
    const QString &path() const { return m_path; }

    // A prepared statement from the cache, reset and with its bindings cleared. Raw SQLite
    // handles: reading thousands of rows must not pay for a wrapper object per column.
    sqlite3_stmt *statement(const std::string &sql);
    void bind(sqlite3_stmt *stmt, int index, const SqlValue &value);
    // Throws the connection's current error as an Exception.
    [[noreturn]] void fail(int code);

    // Runs a statement that returns no rows; returns the number of rows it changed.
    int execute(const std::string &sql, const std::vector<SqlValue> &binds = {});

    // Tables whose rows changed since the last call (committed or in the open transaction).
    TableMask takeChangedTables();

    // Rows of R matching `tail` (a WHERE/ORDER BY clause), read in column order.
    template <typename R>
    QList<R> select(const std::string &tail, const std::vector<SqlValue> &binds = {});

    template <typename C>
    void insert(const C &record);
    template <typename C>
    bool replace(const C &record);
    template <typename C>
    int partialWrite(const C &record, const std::string &where, const std::vector<SqlValue> &binds);

    // Runs `fn` inside one transaction. Writes made before a failure are kept (committed), as
    // the store's multi-statement operations promise; the error is then passed on.
    template <typename F>
    auto keepingTransaction(F &&fn) -> decltype(fn());
    // Runs `fn` inside one transaction that is all or nothing: on a failure every write of
    // `fn` is rolled back and the error is passed on.
    template <typename F>
    void atomicTransaction(F &&fn);

    // Whether other requests wait for the store: a long write ends its batch early for them.
    bool othersWaiting() const { return m_othersWaiting && m_othersWaiting(); }
    void setOthersWaiting(std::function<bool()> probe) { m_othersWaiting = std::move(probe); }

    // Records that rows of `tables` changed, for statements SQLite reports no row changes of
    // (a DELETE without WHERE empties a table without calling the update hook).
    void noteChanged(TableMask tables) { m_changed |= tables; }

    enum class Mode { Insert, Replace, Partial };
    template <typename C>
    static void validate(const C &record, Mode mode);

private:
    void open();
    void migrate(int fromVersion);
    void createTables();
    void backupBeforeMigration(int fromVersion);
    static void updateHook(void *self, int op, const char *database, const char *table, long long rowid);
    static void rollbackHook(void *self);
    void commitOrKeep();

    QString m_path;
    std::unique_ptr<SQLite::Database> m_db;
    struct Finalizer {
        void operator()(sqlite3_stmt *stmt) const;
    };
    std::unordered_map<std::string, std::unique_ptr<sqlite3_stmt, Finalizer>> m_statements;
    std::function<bool()> m_othersWaiting;
    TableMask m_changed = 0;
    bool m_inTransaction = false;
};

// ---- conversions between fields and SQL values ----

inline SqlValue toSql(const QString &v)
{
    return v;
}
inline SqlValue toSql(qint64 v)
{
    return v;
}
inline SqlValue toSql(double v)
{
    return v;
}
inline SqlValue toSql(bool v)
{
    return qint64(v ? 1 : 0);
}
inline SqlValue toSql(const QDateTime &v)
{
    return toUnixSeconds(v);
}
template <typename T>
SqlValue toSql(const std::optional<T> &v)
{
    return v ? toSql(*v) : SqlValue(nullptr);
}

void readColumn(sqlite3_stmt *stmt, int column, QString &out);
void readColumn(sqlite3_stmt *stmt, int column, qint64 &out);
void readColumn(sqlite3_stmt *stmt, int column, double &out);
void readColumn(sqlite3_stmt *stmt, int column, bool &out);
void readColumn(sqlite3_stmt *stmt, int column, QDateTime &out);
bool columnIsNull(sqlite3_stmt *stmt, int column);
template <typename T>
void readColumn(sqlite3_stmt *stmt, int column, std::optional<T> &out)
{
    if (columnIsNull(stmt, column)) {
        out.reset();
    } else {
        T value{};
        readColumn(stmt, column, value);
        out = std::move(value);
    }
}

// Steps a statement: true for a row, false when done; throws on an error.
bool stepRow(Connection &c, sqlite3_stmt *stmt);

namespace detail {
// Resets a cached statement when its use ends, so it holds no read snapshot open.
struct StatementReset {
    sqlite3_stmt *stmt;
    ~StatementReset();
};

inline QString quoted(const char *name)
{
    return QLatin1Char('"') + QLatin1String(name) + QLatin1Char('"');
}

// Names and descriptions are typed text and hold no control characters; other text columns (ids,
// paths, notes) are left to their own rules.
inline std::optional<TextLines> labelLines(const ColumnSpec &col)
{
    if (col.kind != ColumnKind::Text)
        return std::nullopt;
    const std::string_view field(col.field);
    if (field == "name")
        return TextLines::one;
    if (field == "description")
        return TextLines::many;
    return std::nullopt;
}

// Takes the control characters out of a pulled row's names and descriptions: another device's
// older version may have stored them, and refusing the row would stop every later pull.
template <typename C>
void cleanLabels(C &record)
{
    const auto &columns = C::tableSpec().columns;
    record.forEachSlot([&](std::size_t i, auto &slot) {
        using Slot = std::decay_t<decltype(slot)>;
        if constexpr (std::is_same_v<Slot, Value<QString>>) {
            if (const auto lines = labelLines(columns[i]);
                lines && slot.hasValue() && liftora::hasControlCharacter(slot.value(), *lines))
                slot = Value<QString>(liftora::withoutControlCharacters(slot.value(), *lines));
        }
    });
}

template <typename T>
bool checkSlot(const ColumnSpec &col, const Value<T> &slot, Connection::Mode mode, QList<InvalidColumn> &failures)
{
    // Built only for a failure: checking a row must not allocate.
    const auto field = [&] { return QString::fromLatin1(col.field); };
    if (!slot.isPresent()) {
        if (mode != Connection::Mode::Partial && col.isRequired()) {
            failures.append({field(), reasons::required});
            return false;
        }
        return true;
    }
    if (slot.isNull()) {
        if (!col.nullable) {
            failures.append({field(), reasons::notNullable});
            return false;
        }
        return true;
    }
    if constexpr (std::is_same_v<T, QString>) {
        if (col.maxLength > 0) {
            const qsizetype length = slot.value().size(); // UTF-16 code units
            if (length < 1) {
                failures.append({field(), reasons::tooShort});
                return false;
            }
            if (length > col.maxLength) {
                failures.append({field(), reasons::tooLong(col.maxLength)});
                return false;
            }
        }
        if (const auto lines = labelLines(col); lines && liftora::hasControlCharacter(slot.value(), *lines)) {
            failures.append({field(), reasons::controlCharacters});
            return false;
        }
    }
    return true;
}

template <typename T>
SqlValue slotToSql(const Value<T> &slot)
{
    return slot.hasValue() ? toSql(slot.value()) : SqlValue(nullptr);
}
} // namespace detail

template <typename C>
void Connection::validate(const C &record, Mode mode)
{
    const auto &columns = C::tableSpec().columns;
    QList<InvalidColumn> failures;
    record.forEachSlot([&](std::size_t i, const auto &slot) { detail::checkSlot(columns[i], slot, mode, failures); });
    if (!failures.isEmpty())
        throw InvalidDataException(QString::fromLatin1(C::tableSpec().name), std::move(failures));
}

template <typename R>
QList<R> Connection::select(const std::string &tail, const std::vector<SqlValue> &binds)
{
    const TableSpec &tableSpec = R::tableSpec();
    sqlite3_stmt *stmt =
        statement("SELECT " + tableSpec.selectColumnsSql() + " FROM \"" + tableSpec.name + "\" " + tail);
    detail::StatementReset guard{stmt};
    for (std::size_t i = 0; i < binds.size(); ++i)
        bind(stmt, int(i) + 1, binds[i]);
    QList<R> rows;
    while (stepRow(*this, stmt)) {
        R &row = rows.emplace_back();
        row.forEachField([&](std::size_t i, auto &field) { readColumn(stmt, int(i), field); });
    }
    return rows;
}

template <typename C>
void Connection::insert(const C &record)
{
    validate(record, Mode::Insert);
    const TableSpec &tableSpec = C::tableSpec();
    std::string columns;
    std::string placeholders;
    std::vector<SqlValue> values;
    record.forEachSlot([&](std::size_t i, const auto &slot) {
        if (!slot.isPresent())
            return;
        if (!columns.empty()) {
            columns += ", ";
            placeholders += ", ";
        }
        columns += std::string("\"") + tableSpec.columns[i].name + "\"";
        placeholders += "?";
        values.push_back(detail::slotToSql(slot));
    });
    const std::string table = std::string("\"") + tableSpec.name + "\"";
    if (values.empty())
        execute("INSERT INTO " + table + " DEFAULT VALUES");
    else
        execute("INSERT INTO " + table + " (" + columns + ") VALUES (" + placeholders + ")", values);
}

template <typename C>
bool Connection::replace(const C &record)
{
    validate(record, Mode::Replace);
    const TableSpec &tableSpec = C::tableSpec();
    std::string sets;
    std::vector<SqlValue> values;
    SqlValue id;
    record.forEachSlot([&](std::size_t i, const auto &slot) {
        const ColumnSpec &col = tableSpec.columns[i];
        const std::string name = col.name;
        if (name == "id") {
            id = detail::slotToSql(slot);
            return;
        }
        std::string assignment;
        if (slot.isPresent()) {
            assignment = "\"" + name + "\" = ?";
            values.push_back(detail::slotToSql(slot));
        } else if (col.hasDefault() && name != "created_at") {
            // A replace writes the whole row: absent columns take their defaults. The creation
            // time is the one exception: an edit keeps when the row was first made.
            assignment = "\"" + name + "\" = (" + col.defaultSql + ")";
        } else {
            return;
        }
        if (!sets.empty())
            sets += ", ";
        sets += assignment;
    });
    if (sets.empty())
        return false;
    values.push_back(id);
    return execute(std::string("UPDATE \"") + tableSpec.name + "\" SET " + sets + " WHERE \"id\" = ?", values) > 0;
}

template <typename C>
int Connection::partialWrite(const C &record, const std::string &where, const std::vector<SqlValue> &binds)
{
    validate(record, Mode::Partial);
    const TableSpec &tableSpec = C::tableSpec();
    std::string sets;
    std::vector<SqlValue> values;
    record.forEachSlot([&](std::size_t i, const auto &slot) {
        if (!slot.isPresent())
            return;
        if (!sets.empty())
            sets += ", ";
        sets += std::string("\"") + tableSpec.columns[i].name + "\" = ?";
        values.push_back(detail::slotToSql(slot));
    });
    if (sets.empty())
        return 0;
    values.insert(values.end(), binds.begin(), binds.end());
    return execute(std::string("UPDATE \"") + tableSpec.name + "\" SET " + sets + " WHERE " + where, values);
}

template <typename F>
auto Connection::keepingTransaction(F &&fn) -> decltype(fn())
{
    if (m_inTransaction)
        return fn();
    db().exec("BEGIN IMMEDIATE");
    m_inTransaction = true;
    try {
        if constexpr (std::is_void_v<decltype(fn())>) {
            fn();
            m_inTransaction = false;
            db().exec("COMMIT");
        } else {
            auto result = fn();
            m_inTransaction = false;
            db().exec("COMMIT");
            return result;
        }
    } catch (...) {
        m_inTransaction = false;
        commitOrKeep();
        throw;
    }
}

template <typename F>
void Connection::atomicTransaction(F &&fn)
{
    if (m_inTransaction)
        throw Exception(QStringLiteral("An all-or-nothing transaction cannot be nested"));
    db().exec("BEGIN IMMEDIATE");
    m_inTransaction = true;
    try {
        fn();
        m_inTransaction = false;
        db().exec("COMMIT");
    } catch (...) {
        m_inTransaction = false;
        try {
            db().exec("ROLLBACK");
        } catch (...) {}
        throw;
    }
}

} // namespace liftora::db
