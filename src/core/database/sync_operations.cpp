// The store operations of the synchronisation and of the sign-out.
#include "operations.h"

#include <QElapsedTimer>

#include <array>

namespace liftora::db::ops {

namespace {
const std::string kUnsynced = "WHERE \"is_synced\" = 0 ORDER BY rowid";

std::string quotedName(const char *name) { return std::string("\"") + name + "\""; }

bool isSyncFlag(const ColumnSpec &column) { return std::string_view(column.name) == "is_synced"; }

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

template <typename R> qint64 markRows(Connection &c, const QList<R> &rows)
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
        if (std::string_view(column.name) != "id") {
            if (!updates.empty())
                updates += ", ";
            updates += name + " = excluded." + name;
        }
    }
    return "INSERT INTO " + quotedName(tableSpec.name) + " (" + columns + ") VALUES (" + placeholders +
           ") ON CONFLICT (\"id\") DO " + (replaceExisting ? "UPDATE SET " + updates : std::string("NOTHING"));
}

template <typename C> void writePulled(Connection &c, sqlite3_stmt *stmt, const C &record)
{
    Connection::validate(record, Connection::Mode::Insert);
    sqlite3_reset(stmt);
    int index = 1;
    record.forEachSlot([&](std::size_t, const auto &slot) { c.bind(stmt, index++, detail::slotToSql(slot)); });
    while (stepRow(c, stmt)) {
    }
}

// Writes rows of one list from cursor.row on; false when the batch's row or time budget ran out.
template <typename C>
bool writeList(Connection &c, const QList<C> &list, bool replaceExisting, PullCursor &cursor,
               qsizetype &left, qint64 batchStart, const QElapsedTimer &clock, qint64 budgetMs)
{
    if (cursor.row < list.size()) {
        sqlite3_stmt *stmt = c.statement(upsertSql(C::tableSpec(), replaceExisting));
        detail::StatementReset guard{stmt};
        while (cursor.row < list.size()) {
            // Every 64 rows (a check costs more than writing a row): the batch ends when its
            // time is up or another request waits for the store.
            // At least one check's worth of rows is written first, so the pull always moves on.
            if (left <= 0 || ((cursor.written & 63) == 0 && cursor.written - batchStart >= 64 &&
                              (clock.elapsed() >= budgetMs || c.othersWaiting())))
                return false;
            writePulled(c, stmt, list[cursor.row]);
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

QList<Phase> unsyncedPhases(Connection &c) { return c.select<Phase>(kUnsynced); }
QList<ExerciseTag> unsyncedTags(Connection &c) { return c.select<ExerciseTag>(kUnsynced); }
QList<Exercise> unsyncedExercises(Connection &c) { return c.select<Exercise>(kUnsynced); }
QList<ExerciseTagAssignment> unsyncedTagAssignments(Connection &c)
{
    return c.select<ExerciseTagAssignment>(kUnsynced);
}
QList<ExercisePhaseConfig> unsyncedPhaseConfigs(Connection &c)
{
    return c.select<ExercisePhaseConfig>(kUnsynced);
}
QList<ExercisePhaseSet> unsyncedPhaseSets(Connection &c) { return c.select<ExercisePhaseSet>(kUnsynced); }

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
        return markRows(c, sent.phases) + markRows(c, sent.tags) + markRows(c, sent.exercises) +
               markRows(c, sent.tagAssignments) + markRows(c, sent.phaseConfigs) +
               markRows(c, sent.phaseSets);
    });
}

int countUnsyncedItems(Connection &c)
{
    std::string sql = "SELECT ";
    bool first = true;
    for (const TableSpec *tableSpec : {&Phase::tableSpec(), &ExerciseTag::tableSpec(), &Exercise::tableSpec(),
                                  &ExerciseTagAssignment::tableSpec(), &ExercisePhaseConfig::tableSpec(),
                                  &ExercisePhaseSet::tableSpec()}) {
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
    const std::array<const TableSpec *, 10> order = {
        &WorkoutSet::tableSpec(),          &WorkoutSession::tableSpec(),        &WorkoutPlanExercise::tableSpec(),
        &WorkoutPlan::tableSpec(),         &ExercisePhaseSet::tableSpec(),      &ExercisePhaseConfig::tableSpec(),
        &ExerciseTagAssignment::tableSpec(), &Exercise::tableSpec(),            &ExerciseTag::tableSpec(),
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
                           qint64 budgetMs)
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
                    listDone = writeList(c, rows.phases, true, cursor, left, batchStart, clock, budgetMs);
                    break;
                case 1:
                    listDone = writeList(c, rows.tags, true, cursor, left, batchStart, clock, budgetMs);
                    break;
                case 2:
                    listDone = writeList(c, rows.exercises, true, cursor, left, batchStart, clock, budgetMs);
                    break;
                case 3:
                    listDone = writeList(c, rows.tagAssignments, false, cursor, left, batchStart, clock, budgetMs);
                    break;
                case 4:
                    listDone = writeList(c, rows.phaseConfigs, true, cursor, left, batchStart, clock, budgetMs);
                    break;
                case 5:
                    listDone = writeList(c, rows.phaseSets, true, cursor, left, batchStart, clock, budgetMs);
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

} // namespace liftora::db::ops
