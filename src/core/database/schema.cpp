#include "schema.h"

#include <cmath>
#include <string_view>

namespace liftora::db {

namespace {
const char *sqlType(ColumnKind kind)
{
    switch (kind) {
    case ColumnKind::Text:
        return "TEXT";
    case ColumnKind::Real:
        return "REAL";
    case ColumnKind::Integer:
    case ColumnKind::Flag:
    case ColumnKind::Timestamp:
        return "INTEGER";
    }
    return "TEXT";
}

std::string quoted(const char *name)
{
    return std::string("\"") + name + "\"";
}
} // namespace

bool staysOnDevice(const ColumnSpec &column)
{
    return std::string_view(column.name) == "library_id";
}

std::string TableSpec::columnSql(const ColumnSpec &c)
{
    std::string sql = quoted(c.name) + " " + sqlType(c.kind) + (c.nullable ? " NULL" : " NOT NULL");
    if (c.defaultSql) {
        const std::string def = c.defaultSql;
        // Expressions must be parenthesised in a DEFAULT clause; literals need not be.
        const bool isExpression = def.find('(') != std::string::npos;
        sql += " DEFAULT " + (isExpression ? "(" + def + ")" : def);
    }
    if (c.kind == ColumnKind::Flag)
        sql += std::string(" CHECK (") + quoted(c.name) + " IN (0, 1))";
    if (c.references)
        sql += std::string(" REFERENCES ") + c.references;
    return sql;
}

std::string TableSpec::createSql() const
{
    std::string sql = "CREATE TABLE IF NOT EXISTS " + quoted(name) + " (";
    for (const ColumnSpec &c : columns)
        sql += columnSql(c) + ", ";
    sql += "PRIMARY KEY (\"id\"));";
    return sql;
}

std::string TableSpec::selectColumnsSql() const
{
    std::string out;
    for (const ColumnSpec &c : columns) {
        if (!out.empty())
            out += ", ";
        out += quoted(c.name);
    }
    return out;
}

std::span<const char *const> storePragmas()
{
    static const char *const pragmas[] = {
        "PRAGMA synchronous=NORMAL",
        // A large write (a first pull) touches pages all over the random-keyed indexes: keep
        // them in memory, and let the log grow to about 40 MB before it is copied back, rather
        // than after nearly every commit of such a write.
        kStoreCacheSizePragma,
        "PRAGMA wal_autocheckpoint=10000",
    };
    return pragmas;
}

std::span<const char *const> indexStatements()
{
    static const char *const statements[] = {
        "CREATE INDEX IF NOT EXISTS \"idx_exercise_phase_configs_exercise_phase\" "
        "ON \"exercise_phase_configs\" (\"exercise_id\", \"phase_id\");",
        "CREATE INDEX IF NOT EXISTS \"idx_exercise_phase_sets_config\" "
        "ON \"exercise_phase_sets\" (\"exercise_phase_config_id\", \"set_number\");",
        "CREATE INDEX IF NOT EXISTS \"idx_exercise_tag_assignments_exercise\" "
        "ON \"exercise_tag_assignments\" (\"exercise_id\");",
        // The workout log: a workout's sets, an exercise's history, the history by date.
        "CREATE INDEX IF NOT EXISTS \"idx_workout_sets_session\" "
        "ON \"workout_sets\" (\"workout_session_id\", \"exercise_id\");",
        "CREATE INDEX IF NOT EXISTS \"idx_workout_sets_exercise\" "
        "ON \"workout_sets\" (\"exercise_id\");",
        "CREATE INDEX IF NOT EXISTS \"idx_workout_sessions_started\" "
        "ON \"workout_sessions\" (\"started_at\");",
        // The rows waiting to be pushed, and only those: the push and its count read them here
        // instead of scanning every row of every synchronised table (and filling the page cache
        // with them) at each synchronisation.
        "CREATE INDEX IF NOT EXISTS \"idx_phases_unsynced\" "
        "ON \"phases\" (\"is_synced\") WHERE \"is_synced\" = 0;",
        "CREATE INDEX IF NOT EXISTS \"idx_exercise_tags_unsynced\" "
        "ON \"exercise_tags\" (\"is_synced\") WHERE \"is_synced\" = 0;",
        "CREATE INDEX IF NOT EXISTS \"idx_exercises_unsynced\" "
        "ON \"exercises\" (\"is_synced\") WHERE \"is_synced\" = 0;",
        "CREATE INDEX IF NOT EXISTS \"idx_exercise_tag_assignments_unsynced\" "
        "ON \"exercise_tag_assignments\" (\"is_synced\") WHERE \"is_synced\" = 0;",
        "CREATE INDEX IF NOT EXISTS \"idx_exercise_phase_configs_unsynced\" "
        "ON \"exercise_phase_configs\" (\"is_synced\") WHERE \"is_synced\" = 0;",
        "CREATE INDEX IF NOT EXISTS \"idx_exercise_phase_sets_unsynced\" "
        "ON \"exercise_phase_sets\" (\"is_synced\") WHERE \"is_synced\" = 0;",
    };
    return statements;
}

qint64 toUnixSeconds(const QDateTime &time)
{
    const qint64 ms = time.toMSecsSinceEpoch();
    return ms >= 0 ? ms / 1000 : -((-ms + 999) / 1000);
}

// Kept in UTC: the same instant as local time, without a time-zone lookup for every value read.
QDateTime fromUnixSeconds(qint64 seconds)
{
    return QDateTime::fromSecsSinceEpoch(seconds, Qt::UTC);
}

} // namespace liftora::db
