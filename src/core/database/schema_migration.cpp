/*
 * Brings a version 4 store to version 5 in place, the schema first and the data after it. Missing
 * columns are found by comparing each table with its specification, then distances move, then each
 * listed text column is cleaned. Cleaning reads the whole column before it writes, because a
 * repaired name must be checked against the names that stay and those already repaired.
 */
#include "schema_migration.h"

#include "schema.h"

#include "core/common/plain_text.h"

#include <QHash>
#include <QList>
#include <QSet>

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>

#include <set>
#include <string>

namespace liftora::db {

namespace {
// Puts the name in as it is, so it must not itself contain a double quote.
std::string quoted(const std::string &name)
{
    return "\"" + name + "\"";
}

std::set<std::string> existingColumns(SQLite::Database &db, const char *table)
{
    std::set<std::string> out;
    SQLite::Statement info(db, "PRAGMA table_info(" + quoted(table) + ")");
    while (info.executeStep())
        out.insert(info.getColumn(1).getString());
    return out;
}

void addMissingColumns(SQLite::Database &db)
{
    // Columns already present are skipped. SQLite accepts an added NOT NULL column only with a
    // default other than NULL, which a new column's specification must respect.
    for (const TableSpec *table : allTables()) {
        const std::set<std::string> have = existingColumns(db, table->name);
        for (const ColumnSpec &column : table->columns)
            if (!have.count(column.name))
                db.exec("ALTER TABLE " + quoted(table->name) + " ADD COLUMN " + TableSpec::columnSql(column));
    }
}

// A name or description that held control characters, in one table.
struct TextColumn {
    const char *table;
    const char *column;
    const char *fallback; // a name left empty; nullptr: the column becomes NULL
    bool unique; // picked by name: a cleaned name may not take another row's
    int maxLength; // 0: none
    bool lineBreaks;
};

constexpr TextColumn kTextColumns[] = {
    {"phases", "name", "Phase", true, 50, false},           {"exercise_tags", "name", "Tag", true, 50, false},
    {"exercises", "name", "Exercise", true, 100, false},    {"exercises", "description", nullptr, false, 0, true},
    {"workout_plans", "name", "Routine", true, 100, false}, {"workout_plans", "description", nullptr, false, 0, true},
    {"workout_sessions", "name", nullptr, false, 0, false},
};

// "Squat" taken: "Squat (2)", "Squat (3)", ..., cut so that the suffix fits the length rule.
QString freeName(const QString &base, const QSet<QString> &taken, int maxLength)
{
    // Each round cuts the full base afresh: with a limit of 50, a 50-character base keeps 46
    // characters before " (2)" and 45 before " (10)".
    for (int n = 2;; ++n) {
        const QString suffix = QStringLiteral(" (%1)").arg(n);
        QString stem = base;
        if (maxLength > 0 && stem.size() + suffix.size() > maxLength)
            stem = stem.left(maxLength - suffix.size()).trimmed();
        const QString candidate = stem + suffix;
        if (!taken.contains(candidate.toCaseFolded()))
            return candidate;
    }
}

void cleanColumn(SQLite::Database &db, const TextColumn &c)
{
    const std::string table = quoted(c.table);
    const std::string column = quoted(c.column);
    // Without an is_deleted column the query selects a literal 0, so every row counts as live.
    const bool hasDeleted = existingColumns(db, c.table).count("is_deleted") > 0;
    struct Row {
        std::string id;
        QString text;
        bool live;
    };
    QList<Row> dirty;
    QSet<QString> taken; // case-folded names of the live rows that stay as they are
    {
        SQLite::Statement rows(db, "SELECT \"id\", " + column + (hasDeleted ? ", \"is_deleted\"" : ", 0") + " FROM "
                                       + table + " WHERE " + column + " IS NOT NULL ORDER BY rowid");
        while (rows.executeStep()) {
            const QString text = QString::fromStdString(rows.getColumn(1).getString());
            const bool live = rows.getColumn(2).getInt() == 0;
            if (hasControlCharacter(text, c.lineBreaks ? TextLines::many : TextLines::one))
                dirty.append({rows.getColumn(0).getString(), text, live});
            else if (c.unique && live)
                taken.insert(text.toCaseFolded());
        }
    }
    SQLite::Statement update(db, "UPDATE " + table + " SET " + column + " = ? WHERE \"id\" = ?");
    // Rows come in rowid order, so the earliest gets first choice: beside a clean "Squat", two
    // live rows cleaned to "Squat" become "Squat (2)" and "Squat (3)".
    for (const Row &row : dirty) {
        QString cleaned = withoutControlCharacters(row.text, c.lineBreaks);
        if (c.maxLength > 0 && cleaned.size() > c.maxLength)
            cleaned = cleaned.left(c.maxLength).trimmed();
        if (cleaned.isEmpty() && c.fallback)
            cleaned = QString::fromLatin1(c.fallback);
        // Runs after the fallback, so two emptied phase names become "Phase" and "Phase (2)".
        // Deleted rows neither give way to a taken name nor reserve one.
        if (c.unique && row.live && taken.contains(cleaned.toCaseFolded()))
            cleaned = freeName(cleaned, taken, c.maxLength);
        if (c.unique && row.live)
            taken.insert(cleaned.toCaseFolded());
        // SQLite refuses new bindings on a statement that has run until it is reset.
        update.reset();
        if (cleaned.isEmpty())
            update.bind(1);
        else
            update.bind(1, cleaned.toStdString());
        update.bind(2, row.id);
        update.exec();
    }
}
} // namespace

QString withoutControlCharacters(const QString &text, bool keepLineBreaks)
{
    // The store's write check's own rule, so that a cleaned row is one the check lets through.
    return liftora::withoutControlCharacters(text, keepLineBreaks ? TextLines::many : TextLines::one).trimmed();
}

void migrateFourToFive(SQLite::Database &db)
{
    // Must come first, as the next UPDATE writes distance_meters. That UPDATE reads old values on
    // its right-hand sides: reps 400 ends as distance_meters 400 and reps NULL.
    addMissingColumns(db);
    // Version 4 kept a distance set's whole metres in `reps`, the one column it fitted.
    db.exec("UPDATE \"workout_sets\" SET \"distance_meters\" = \"reps\", \"reps\" = NULL WHERE \"reps\" IS NOT NULL "
            "AND \"exercise_id\" IN (SELECT \"id\" FROM \"exercises\" WHERE \"type\" = 'distance')");
    for (const TextColumn &c : kTextColumns)
        cleanColumn(db, c);
}

} // namespace liftora::db
