#pragma once

#include <QString>

namespace SQLite {
class Database;
}

namespace liftora::db {

// Version 4 to 5, inside the caller's transaction: the columns added since are appended to
// their tables, distances move out of `reps` into `distance_meters`, and control characters
// leave the stored names and descriptions. No row is added or removed.
void migrateFourToFive(SQLite::Database &db);

// A stored name or description without the control characters the store's write check refuses,
// trimmed: a run of them between words becomes one blank, the others go. A description keeps its
// line breaks (LF; a CR goes): it is several lines of text.
QString withoutControlCharacters(const QString &text, bool keepLineBreaks = false);

} // namespace liftora::db
