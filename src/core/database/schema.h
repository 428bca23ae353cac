#pragma once

#include <QDateTime>
#include <QString>

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

namespace liftora::db {

inline constexpr int kSchemaVersion = 5;

enum class ColumnKind { Text, Integer, Real, Flag, Timestamp };

struct ColumnSpec {
    const char *field;
    const char *name;
    ColumnKind kind;
    bool nullable;
    const char *defaultSql; // nullptr: no default
    int maxLength; // 0: no length rule; otherwise text of 1..maxLength UTF-16 code units
    const char *references; // nullptr: none

    bool hasDefault() const { return defaultSql != nullptr; }
    // Required in an insert or replace: no null allowed and nothing to fall back on.
    bool isRequired() const { return !nullable && !hasDefault(); }
};

// A column this device keeps for itself: it never travels to the backend, and a pulled row
// leaves the local value as it is.
bool staysOnDevice(const ColumnSpec &column);

struct TableSpec {
    const char *name;
    std::span<const ColumnSpec> columns;

    std::string createSql() const;
    static std::string columnSql(const ColumnSpec &column); // "name" TYPE [NOT] NULL [DEFAULT ...] ...
    std::string selectColumnsSql() const; // "id", "name", ... in column order
};

// The ten tables in creation (and drop) order.
std::span<const TableSpec *const> allTables();

// Secondary, non-unique indexes for the lookups the screens make often. They change no result.
std::span<const char *const> indexStatements();
// The page cache's size of the store's connection (one of its pragmas), for code that shrinks it
// for a while.
inline constexpr const char *kStoreCacheSizePragma = "PRAGMA cache_size=-32768";
// The connection settings of the store (after journal_mode=WAL).
std::span<const char *const> storePragmas();

template <ColumnKind K>
struct ColumnType;
template <>
struct ColumnType<ColumnKind::Text> {
    using type = QString;
};
template <>
struct ColumnType<ColumnKind::Integer> {
    using type = qint64;
};
template <>
struct ColumnType<ColumnKind::Real> {
    using type = double;
};
template <>
struct ColumnType<ColumnKind::Flag> {
    using type = bool;
};
template <>
struct ColumnType<ColumnKind::Timestamp> {
    using type = QDateTime;
};

template <ColumnKind K, bool Nullable>
using FieldType =
    std::conditional_t<Nullable, std::optional<typename ColumnType<K>::type>, typename ColumnType<K>::type>;

// Stored timestamps are whole Unix seconds, cut towards minus infinity. Records hold them as
// instants in UTC; convert with toLocalTime() to show them.
qint64 toUnixSeconds(const QDateTime &time);
QDateTime fromUnixSeconds(qint64 seconds);

} // namespace liftora::db
