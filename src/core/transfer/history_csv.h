#pragma once

// The training history as CSV in the column layout common trackers write and read: the text
// form (RFC 4180 reading and writing), the export's rows and the import's reading of a file
// into workouts. No store access here; see history_csv_store.h and history_csv_transfer.h.

#include <QByteArray>
#include <QIODevice>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace liftora::transfer {

namespace csv {
// One record and the line it starts on (1-based; a quoted line break makes a record span lines).
struct Record {
    int line = 0;
    QStringList fields;
    // Longer than kMaxRecordChars or kMaxRecordFields: only its start was kept.
    bool cut = false;
};

// No line of a history comes near these; a longer one is kept only in part, so that a file of
// one endless line (or of separators alone) is not held in memory whole.
inline constexpr qsizetype kMaxRecordChars = 1 << 22;
inline constexpr qsizetype kMaxRecordFields = 1024;

// A field as written: quoted when it holds the separator, a quote, CR or LF (or starts or ends
// with a blank, which some readers would drop, or starts with a byte-order mark); quotes doubled.
QString field(const QString &value, QChar separator = QLatin1Char(','));
// Fields joined by the separator, ended by CRLF.
QString line(const QStringList &fields, QChar separator = QLatin1Char(','));

// Reads `text` (a leading BOM is skipped) into records. CRLF, LF and lone CR end records outside
// quotes; inside quotes they are part of the field. Empty lines are skipped. A quoted field left
// open at the end throws an Exception naming the line it started on.
QList<Record> read(const QString &text, QChar separator = QLatin1Char(','));

// The same for text that arrives in pieces (a file read block by block): each complete record is
// handed on as soon as it ends. A NUL character throws (the file is binary).
class RecordReader {
public:
    explicit RecordReader(QChar separator);
    // `last`: the text ends here (an open quote throws, a last record without a break ends).
    void feed(QStringView text, bool last, const std::function<void(Record &&)> &deliver);

private:
    enum class State { fieldStart, unquoted, quoted, quoteInQuoted, afterQuoted };
    void endField();
    void keep(QChar ch);
    void endRecord(const std::function<void(Record &&)> &deliver);

    QChar m_separator;
    State m_state = State::fieldStart;
    Record m_current;
    QString m_value;
    qsizetype m_chars = 0; // of the record so far
    int m_line = 1;
    int m_quoteLine = 0;
    bool m_started = false;
    bool m_quotedField = false;
    bool m_afterCR = false;
    bool m_first = true;
};
} // namespace csv

// The header of an export, in this order. Exports before the set kind and effort were kept end
// after the first kFirstHistoryHeaderColumns of these.
const QStringList &historyHeader();
inline constexpr int kFirstHistoryHeaderColumns = 13;

// What the store holds of one logged set, as the export writes it.
struct HistoryExportSet {
    QString sessionId;
    QDateTime startedAt;
    std::optional<QDateTime> finishedAt;
    QString workoutName;
    QString workoutNotes;
    QString exerciseName;
    QString exerciseType; // ExerciseType code
    QString intensityUnit; // LoadUnit code
    qint64 setNumber = 0;
    std::optional<qint64> reps;
    std::optional<double> weight;
    std::optional<qint64> durationSeconds;
    QString notes;
    std::optional<double> distanceMeters;
    QString setType = QStringLiteral("working");
    std::optional<double> rpe;
};

// A text cell (a name, a note) as the export writes it: one that a spreadsheet would take for a
// formula (it starts with =, +, -, @, a tab or a carriage return, after any apostrophes) gets a
// leading apostrophe, which spreadsheets show as text. Numbers the export writes itself are never
// prefixed: "-2.5" stays a number.
QString protectedCell(const QString &value);
// The cell as it was before protectedCell, for reading our own exports back.
QString unprotectedCell(const QString &cell);

// UTF-8 with a BOM (spreadsheets read the umlauts right then), the header and one line per set.
QByteArray writeHistoryCsv(const QList<HistoryExportSet> &sets);
// Whether `head` (the first bytes of a file) is the start of one of our exports: a file the
// export may replace without asking.
bool isHistoryExport(const QByteArray &head);

// ---- reading fields ----
// "2024-03-05 18:30:00", "2024-03-05T18:30", "2024-03-05", "05.03.2024 18:30", "03/05/2024 6:30 PM",
// "5 Mar 2024, 18:30", ISO 8601 with a zone: local time unless the text names a zone.
std::optional<QDateTime> parseDate(const QString &text);
// "1h 5m", "65m", "1h 5m 30s", "1:05:00", "65:00" (minutes:seconds), a plain number of minutes.
std::optional<qint64> parseDuration(const QString &text);
// The form the export writes: "1h 5m 30s", zero parts left out, "0s" for none.
QString formatDuration(qint64 seconds);
// A decimal number with a point, or with a comma when it has no point ("72,5").
std::optional<double> parseNumber(const QString &text);
// Metres per unit for m, km, mi, ft, yd (and their long names); nothing for anything else.
std::optional<double> metresPerUnit(const QString &unit);
// An effort from 1 to 10, to the nearest half; nothing for anything else.
std::optional<double> parseRpe(const QString &text);

inline constexpr double kKilogramsPerPound = 0.45359237;

// How a load in the Weight column is meant.
enum class LoadKind { none, kilograms, percent, level, color };

// One set line of an import.
struct ImportedSet {
    int line = 0;
    QString exerciseName; // trimmed
    std::optional<qint64> setOrder;
    QString setType = QStringLiteral("working"); // warmup, working, drop, failure
    LoadKind loadKind = LoadKind::none;
    // Kilograms for LoadKind::kilograms; in the unit the user names when the file names none
    // (ParsedHistory::weightUnitMissing).
    std::optional<double> load;
    std::optional<qint64> reps;
    // Metres; in the unit the user names when the file names none (distanceUnitMissing).
    std::optional<double> distanceMetres;
    std::optional<qint64> seconds;
    std::optional<double> rpe;
    QString notes;
    bool unitlessLoad = false; // a load in a layout with a unit column that gave none
};

// One workout of an import: the lines with the same date and workout name.
struct ImportedWorkout {
    QDateTime startedAt;
    QString name;
    std::optional<qint64> durationSeconds;
    QString notes;
    QList<ImportedSet> sets;
};

struct LineProblem {
    int line = 0;
    QString reason;
    bool operator==(const LineProblem &) const = default;
};

// The layouts an import recognises by their header row.
enum class HistoryFormat { liftora, strong, strongLegacy, hevy, fitnotes };
// "liftora", "strong", "strong_legacy", "hevy", "fitnotes".
QString formatCode(HistoryFormat format);

struct ParsedHistory {
    HistoryFormat format = HistoryFormat::liftora;
    // The layout names no unit for these: the user says which before the import.
    bool weightUnitMissing = false;
    bool distanceUnitMissing = false;
    // What the file holds that the history does not keep.
    int restRowsSkipped = 0; // rest timer rows: the pause between sets, not a set
    int supersetGroups = 0; // groups of exercises done as a superset
    int setsInSupersets = 0;
    int categories = 0; // exercise categories named
    QList<ImportedWorkout> workouts;
    QList<LineProblem> problems;
    int setCount = 0;
    // The distinct exercise names (compared without case and surrounding blanks), first spelling.
    QStringList exerciseNames;
};

// The longest exercise name the store takes.
inline constexpr int kMaxExerciseName = 100;
// The longest note (of a set or a workout) and workout name an import takes; a longer one makes
// its line unreadable rather than being cut or stored whole.
inline constexpr int kMaxImportedText = 10000;

// Reads a file block by block as it arrives (UTF-8, with or without a BOM, or UTF-16 with a BOM),
// never more than `limit` bytes. Whole-file faults (binary content, not UTF-8, a header of no
// known layout, a required column missing, an open quote) throw an Exception; a line that cannot
// be read becomes a problem with its line number and reason, and its set is left out.
ParsedHistory readHistoryStream(QIODevice &device, qint64 limit);
// The same for bytes in memory.
ParsedHistory parseHistoryCsv(const QByteArray &bytes);

} // namespace liftora::transfer
