// The store operations of the synchronisation and of the sign-out.
#include "operations.h"

#include <QElapsedTimer>

#include <array>

namespace liftora::db::ops {

namespace {
const std::string kUnsynced = "WHERE \"is_synced\" = 0 ORDER BY rowid";

std::string quotedName(const char *name)
{
    return std::string("\"") + name + "\"";
}

bool isSyncFlag(const ColumnSpec &column)
{
    return std::string_view(column.name) == "is_synced";
}

// UPDATE ... SET is_synced = 1 WHERE id = ? AND is_synced = 0 AND every other column IS ?: a row
// edited after it was read for the push no longer matches and stays unsynchronised.
std::string markSyncedSql(const TableSpec &tableSpec)
{
    std::string sql = "UPDATE " + quotedName(tableSpec.name) + " SET \"is_synced\" = 1 WHERE \"is_synced\" = 0";
    for (const ColumnSpec &column : tableSpec.columns) {
        if (!isSyncFlag(column))
            sql += " AND " + quotedName(column.name) + " IS ?";
    }
    return sql;
}

template <typename R>
qint64 markRows(Connection &c, const QList<R> &rows)
{
    if (rows.isEmpty())
        return 0;
    const TableSpec &tableSpec = R::tableSpec();
    const std::string sql = markSyncedSql(tableSpec);
    qint64 marked = 0;
    std::vector<SqlValue> binds;
    for (const R &row : rows) {
        binds.clear();
        row.forEachField([&](std::size_t i, const auto &field) {
            if (!isSyncFlag(tableSpec.columns[i]))
                binds.push_back(toSql(field));
        });
        marked += c.execute(sql, binds);
    }
    return marked;
}

// INSERT of every column; an existing row with the same id is replaced in full, or, for the tag
// assignments, left alone.
std::string upsertSql(const TableSpec &tableSpec, bool replaceExisting)
{
    std::string columns;
    std::string placeholders;
    std::string updates;
    for (const ColumnSpec &column : tableSpec.columns) {
        const std::string name = quotedName(column.name);
        if (!columns.empty()) {
            columns += ", ";
            placeholders += ", ";
        }
        columns += name;
        placeholders += "?";
        // A column of this device alone keeps its local value.
        if (std::string_view(column.name) != "id" && !staysOnDevice(column)) {
            if (!updates.empty())
                updates += ", ";
            updates += name + " = excluded." + name;
        }
    }
    return "INSERT INTO " + quotedName(tableSpec.name) + " (" + columns + ") VALUES (" + placeholders
           + ") ON CONFLICT (\"id\") DO " + (replaceExisting ? "UPDATE SET " + updates : std::string("NOTHING"));
}

template <typename C>
void writePulled(Connection &c, sqlite3_stmt *stmt, C record)
{
    detail::cleanLabels(record);
    Connection::validate(record, Connection::Mode::Insert);
    sqlite3_reset(stmt);
    int index = 1;
    record.forEachSlot([&](std::size_t, const auto &slot) { c.bind(stmt, index++, detail::slotToSql(slot)); });
    while (stepRow(c, stmt)) {}
}

bool isImageFlag(const ColumnSpec &column)
{
    return std::string_view(column.name) == "is_image_synced";
}

// A pulled row that equals what this device pushed for it in the same run is that push coming
// back. If the local row has changed again since (it is unsynchronised), the pulled version is
// older than the local one: writing it would undo the later edit and mark it synchronised.
template <typename C, typename R>
bool isOwnEcho(Connection &c, const C &pulled, const QList<R> &sentList, qsizetype sentIndex)
{
    const TableSpec &tableSpec = C::tableSpec();
    std::vector<SqlValue> sent;
    sent.reserve(tableSpec.columns.size());
    sentList[sentIndex].forEachField([&](std::size_t, const auto &field) { sent.push_back(toSql(field)); });
    bool same = true;
    pulled.forEachSlot([&](std::size_t i, const auto &slot) {
        const ColumnSpec &column = tableSpec.columns[i];
        if (same && !isSyncFlag(column) && !isImageFlag(column) && !staysOnDevice(column))
            same = detail::slotToSql(slot) == sent[i];
    });
    if (!same)
        return false;
    sqlite3_stmt *stmt = c.statement("SELECT \"is_synced\" FROM " + quotedName(tableSpec.name) + " WHERE \"id\" = ?");
    detail::StatementReset guard{stmt};
    c.bind(stmt, 1, detail::slotToSql(pulled.id));
    qint64 synced = 1;
    if (stepRow(c, stmt))
        readColumn(stmt, 0, synced);
    return synced == 0;
}

template <typename C>
const auto &sentListOf(const UnsyncedRows &rows)
{
    if constexpr (std::is_same_v<C, PhasesCompanion>)
        return rows.phases;
    else if constexpr (std::is_same_v<C, ExerciseTagsCompanion>)
        return rows.tags;
    else if constexpr (std::is_same_v<C, ExercisesCompanion>)
        return rows.exercises;
    else if constexpr (std::is_same_v<C, ExerciseTagAssignmentsCompanion>)
        return rows.tagAssignments;
    else if constexpr (std::is_same_v<C, ExercisePhaseConfigsCompanion>)
        return rows.phaseConfigs;
    else
        return rows.phaseSets;
}

// Writes rows of one list from cursor.row on; false when the batch's row or time budget ran out.
template <typename C>
bool writeList(Connection &c, const QList<C> &list, bool replaceExisting, const PushEcho *echo, PullCursor &cursor,
               qsizetype &left, qint64 batchStart, const QElapsedTimer &clock, qint64 budgetMs)
{
    if (cursor.row < list.size()) {
        sqlite3_stmt *stmt = c.statement(upsertSql(C::tableSpec(), replaceExisting));
        detail::StatementReset guard{stmt};
        while (cursor.row < list.size()) {
            // Every 64 rows (a check costs more than writing a row): the batch ends when its
            // time is up or another request waits for the store.
            // At least one check's worth of rows is written first, so the pull always moves on.
            if (left <= 0
                || ((cursor.written & 63) == 0 && cursor.written - batchStart >= 64
                    && (clock.elapsed() >= budgetMs || c.othersWaiting())))
                return false;
            const C &row = list[cursor.row];
            const qsizetype sentIndex =
                (echo && replaceExisting && row.id.hasValue()) ? echo->find(cursor.list, row.id.value()) : -1;
            if (sentIndex < 0 || !isOwnEcho(c, row, sentListOf<C>(echo->rows), sentIndex))
                writePulled(c, stmt, row);
            ++cursor.row;
            ++cursor.written;
            --left;
        }
    }
    ++cursor.list;
    cursor.row = 0;
    return true;
}
} // namespace

QList<Phase> unsyncedPhases(Connection &c)
{
    return c.select<Phase>(kUnsynced);
}
QList<ExerciseTag> unsyncedTags(Connection &c)
{
    return c.select<ExerciseTag>(kUnsynced);
}
QList<Exercise> unsyncedExercises(Connection &c)
{
    return c.select<Exercise>(kUnsynced);
}
QList<ExerciseTagAssignment> unsyncedTagAssignments(Connection &c)
{
    return c.select<ExerciseTagAssignment>(kUnsynced);
}
QList<ExercisePhaseConfig> unsyncedPhaseConfigs(Connection &c)
{
    return c.select<ExercisePhaseConfig>(kUnsynced);
}
QList<ExercisePhaseSet> unsyncedPhaseSets(Connection &c)
{
    return c.select<ExercisePhaseSet>(kUnsynced);
}

UnsyncedRows unsyncedRows(Connection &c)
{
    // One read transaction: the six lists are one consistent picture of the store.
    UnsyncedRows rows;
    c.keepingTransaction([&] {
        rows.phases = unsyncedPhases(c);
        rows.tags = unsyncedTags(c);
        rows.exercises = unsyncedExercises(c);
        rows.tagAssignments = unsyncedTagAssignments(c);
        rows.phaseConfigs = unsyncedPhaseConfigs(c);
        rows.phaseSets = unsyncedPhaseSets(c);
    });
    return rows;
}

qint64 markSynced(Connection &c, const UnsyncedRows &sent)
{
    return c.keepingTransaction([&] {
        return markRows(c, sent.phases) + markRows(c, sent.tags) + markRows(c, sent.exercises)
               + markRows(c, sent.tagAssignments) + markRows(c, sent.phaseConfigs) + markRows(c, sent.phaseSets);
    });
}

int countUnsyncedItems(Connection &c)
{
    std::string sql = "SELECT ";
    bool first = true;
    for (const TableSpec *tableSpec :
         {&Phase::tableSpec(), &ExerciseTag::tableSpec(), &Exercise::tableSpec(), &ExerciseTagAssignment::tableSpec(),
          &ExercisePhaseConfig::tableSpec(), &ExercisePhaseSet::tableSpec()}) {
        if (!first)
            sql += " + ";
        first = false;
        sql += "(SELECT COUNT(*) FROM " + quotedName(tableSpec->name) + " WHERE \"is_synced\" = 0)";
    }
    sqlite3_stmt *stmt = c.statement(sql);
    detail::StatementReset guard{stmt};
    qint64 count = 0;
    if (stepRow(c, stmt))
        readColumn(stmt, 0, count);
    return int(count);
}

void wipeAllUserData(Connection &c)
{
    // Children before parents; all ten or none.
    const std::array<const TableSpec *, 10> order = {&WorkoutSet::tableSpec(),
                                                     &WorkoutSession::tableSpec(),
                                                     &WorkoutPlanExercise::tableSpec(),
                                                     &WorkoutPlan::tableSpec(),
                                                     &ExercisePhaseSet::tableSpec(),
                                                     &ExercisePhaseConfig::tableSpec(),
                                                     &ExerciseTagAssignment::tableSpec(),
                                                     &Exercise::tableSpec(),
                                                     &ExerciseTag::tableSpec(),
                                                     &Phase::tableSpec()};
    TableMask emptied = 0;
    c.atomicTransaction([&] {
        for (const TableSpec *tableSpec : order) {
            c.execute("DELETE FROM " + quotedName(tableSpec->name));
            emptied |= tableBit(tableSpec->name);
        }
    });
    c.noteChanged(emptied);
}

PullCursor applyPulledRows(Connection &c, const PulledPieces &pieces, PullCursor cursor, qsizetype maxRows,
                           qint64 budgetMs, const PushEcho *echo)
{
    QElapsedTimer clock;
    clock.start();
    qsizetype left = maxRows;
    const qint64 batchStart = cursor.written;
    c.keepingTransaction([&] {
        while (!cursor.atEnd(pieces)) {
            const PulledRows &rows = *pieces[std::size_t(cursor.piece)];
            bool listDone = true;
            while (listDone && cursor.list < 6) {
                switch (cursor.list) {
                case 0:
                    listDone = writeList(c, rows.phases, true, echo, cursor, left, batchStart, clock, budgetMs);
                    break;
                case 1:
                    listDone = writeList(c, rows.tags, true, echo, cursor, left, batchStart, clock, budgetMs);
                    break;
                case 2:
                    listDone = writeList(c, rows.exercises, true, echo, cursor, left, batchStart, clock, budgetMs);
                    break;
                case 3:
                    listDone =
                        writeList(c, rows.tagAssignments, false, echo, cursor, left, batchStart, clock, budgetMs);
                    break;
                case 4:
                    listDone = writeList(c, rows.phaseConfigs, true, echo, cursor, left, batchStart, clock, budgetMs);
                    break;
                case 5:
                    listDone = writeList(c, rows.phaseSets, true, echo, cursor, left, batchStart, clock, budgetMs);
                    break;
                }
            }
            if (!listDone)
                break;
            ++cursor.piece;
            cursor.list = 0;
        }
    });
    return cursor;
}

namespace {
// The live row of `table` that seeded row `id` merges into: another live row with its name,
// not itself a seeded default, the account's rows (synchronised) first. None when the seeded
// row is gone or deleted (it is then pushed like any other row).
std::optional<QString> liveNamesake(Connection &c, const char *table, const QString &id, const QStringList &seeded)
{
    const std::string t = quotedName(table);
    sqlite3_stmt *stmt = c.statement("SELECT n.\"id\" FROM " + t + " s JOIN " + t
                                     + " n ON n.\"name\" = s.\"name\" AND n.\"id\" <> s.\"id\" AND n.\"is_deleted\" = 0"
                                       " WHERE s.\"id\" = ? AND s.\"is_deleted\" = 0"
                                       " ORDER BY n.\"is_synced\" DESC, n.rowid");
    detail::StatementReset guard{stmt};
    c.bind(stmt, 1, id);
    while (stepRow(c, stmt)) {
        QString candidate;
        readColumn(stmt, 0, candidate);
        if (!seeded.contains(candidate))
            return candidate;
    }
    return std::nullopt;
}
// An exercise may already have a live configuration in the phase a seeded one merges into (made
// while the account's phase was already in the store). Moving the seeded configuration as well
// would leave two live configurations for the pair, which every set action refuses; its sets
// join the existing one instead, numbered after its own, and the seeded configuration (never
// pushed) goes.
void joinConfigurationsOfBothPhases(Connection &c, const QString &seededPhase, const QString &into, qint64 now)
{
    QList<std::pair<QString, QString>> pairs;
    {
        sqlite3_stmt *stmt = c.statement(
            "SELECT x.\"id\", (SELECT t.\"id\" FROM \"exercise_phase_configs\" t WHERE t.\"exercise_id\" = x.\"exercise_id\""
            " AND t.\"phase_id\" = ?2 AND t.\"is_deleted\" = 0 ORDER BY t.rowid LIMIT 1) AS target"
            " FROM \"exercise_phase_configs\" x WHERE x.\"phase_id\" = ?1 AND target IS NOT NULL");
        detail::StatementReset guard{stmt};
        c.bind(stmt, 1, seededPhase);
        c.bind(stmt, 2, into);
        while (stepRow(c, stmt)) {
            QString from, to;
            readColumn(stmt, 0, from);
            readColumn(stmt, 1, to);
            pairs.append({from, to});
        }
    }
    for (const auto &[from, to] : pairs) {
        qint64 last = 0;
        {
            sqlite3_stmt *stmt = c.statement("SELECT COALESCE(MAX(\"set_number\"), 0) FROM \"exercise_phase_sets\""
                                             " WHERE \"exercise_phase_config_id\" = ? AND \"is_deleted\" = 0");
            detail::StatementReset guard{stmt};
            c.bind(stmt, 1, to);
            if (stepRow(c, stmt))
                readColumn(stmt, 0, last);
        }
        c.execute(
            "UPDATE \"exercise_phase_sets\" SET \"exercise_phase_config_id\" = ?, \"set_number\" = \"set_number\" + ?,"
            " \"updated_at\" = ?, \"is_synced\" = 0 WHERE \"exercise_phase_config_id\" = ?",
            {to, last, now, from});
        c.execute("DELETE FROM \"exercise_phase_configs\" WHERE \"id\" = ?", {from});
    }
}
} // namespace

SeedMerge mergeSeededDefaults(Connection &c, const SeededDefaults &seeded)
{
    SeedMerge merged;
    const qint64 now = nowSeconds();
    // All or nothing: a reference is never left pointing at a removed row.
    c.atomicTransaction([&] {
        for (const QString &id : seeded.phaseIds) {
            const std::optional<QString> into = liveNamesake(c, "phases", id, seeded.phaseIds);
            if (!into)
                continue;
            joinConfigurationsOfBothPhases(c, id, *into, now);
            // The other sets stay in their configurations; the configurations change phase.
            c.execute("UPDATE \"exercise_phase_configs\" SET \"phase_id\" = ?, \"updated_at\" = ?, \"is_synced\" = 0 "
                      "WHERE \"phase_id\" = ?",
                      {*into, now, id});
            c.execute("DELETE FROM \"phases\" WHERE \"id\" = ?", {id});
            merged.phases.insert(id, *into);
        }
        for (const QString &id : seeded.tagIds) {
            const std::optional<QString> into = liveNamesake(c, "exercise_tags", id, seeded.tagIds);
            if (!into)
                continue;
            // An exercise that carries both keeps one assignment.
            c.execute("UPDATE \"exercise_tag_assignments\" SET \"tag_id\" = ?1, \"is_synced\" = 0 "
                      "WHERE \"tag_id\" = ?2 AND NOT EXISTS (SELECT 1 FROM \"exercise_tag_assignments\" o "
                      "WHERE o.\"exercise_id\" = \"exercise_tag_assignments\".\"exercise_id\" AND o.\"tag_id\" = ?1)",
                      {*into, id});
            c.execute("DELETE FROM \"exercise_tag_assignments\" WHERE \"tag_id\" = ?", {id});
            c.execute("DELETE FROM \"exercise_tags\" WHERE \"id\" = ?", {id});
            merged.tags.insert(id, *into);
        }
    });
    return merged;
}

} // namespace liftora::db::ops
