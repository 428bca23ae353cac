/*
 * Writes the training history as a CSV and reads such files back, along with the layouts of other
 * trackers, into workouts and sets. Reading is a pipeline: readHistoryStream decodes blocks of
 * bytes, HistoryParser picks the separator, RecordReader cuts the text into records, and the first
 * record fixes a column map that later records are read through. A problem in one line is thrown
 * as LineFault and listed with its line number, while a problem with the whole file is thrown as
 * Exception and ends the read. The parser keeps state between blocks, so text must arrive in order
 * and the last call must say that it is the last. Some loads can be judged only once the whole
 * file is known, which is why the parser ends with a finishing pass.
 */
#include "history_csv.h"
#include "shown_value.h"

#include "core/common/exception.h"

#include <QBuffer>
#include <QFileDevice>
#include <QHash>
#include <QStringDecoder>
#include <QLocale>
#include <QSet>

#include <algorithm>
#include <cmath>
#include <limits>

namespace liftora::transfer {

namespace csv {

// Quotes a value where the reader would otherwise split it or a program might trim it: separators,
// quotes, line breaks and blanks at either end. A quote inside is doubled, so a"b is written as
// "a""b", which the reader's quoteInQuoted state turns back into one quote.
QString field(const QString &value, QChar separator)
{
    // A leading byte-order mark would be taken for the file's own at the start of a file.
    bool quote =
        !value.isEmpty() && (value.front().isSpace() || value.back().isSpace() || value.front().unicode() == 0xFEFF);
    for (const QChar ch : value) {
        if (ch == separator || ch == QLatin1Char('"') || ch == QLatin1Char('\r') || ch == QLatin1Char('\n')) {
            quote = true;
            break;
        }
    }
    if (!quote)
        return value;
    QString out;
    out.reserve(value.size() + 2);
    out += QLatin1Char('"');
    for (const QChar ch : value) {
        if (ch == QLatin1Char('"'))
            out += QLatin1Char('"');
        out += ch;
    }
    out += QLatin1Char('"');
    return out;
}

// Joins the quoted fields into one record ended by CR LF, the line ending RFC 4180 asks for.
// isHistoryExport compares whole header lines built here, so a change of the ending changes what
// it recognizes.
QString line(const QStringList &fields, QChar separator)
{
    QString out;
    for (qsizetype i = 0; i < fields.size(); ++i) {
        if (i > 0)
            out += separator;
        out += field(fields[i], separator);
    }
    out += QStringLiteral("\r\n");
    return out;
}

RecordReader::RecordReader(QChar separator) : m_separator(separator) {}

// Closes the field being collected. Past kMaxRecordFields the value is dropped and the record
// marked as cut, so a line of endless separators cannot grow the list without bound.
void RecordReader::endField()
{
    if (m_current.fields.size() < kMaxRecordFields)
        m_current.fields.append(m_value);
    else
        m_current.cut = true;
    m_value.clear();
}

// Adds one character to the current field, counted over the whole record and not per field. Past
// kMaxRecordChars characters are dropped and the record marked as cut; reading goes on, so the
// line count stays right and the next record is still found.
void RecordReader::keep(QChar ch)
{
    if (m_chars < kMaxRecordChars) {
        m_value += ch;
        ++m_chars;
    } else {
        m_current.cut = true;
    }
}

// Delivers the record and resets the state that belongs to it. m_quotedField tells a line that is
// just "" from an empty line: the first is delivered, the second skipped. m_line, m_first and
// m_afterCR belong to the file and stay as they are.
void RecordReader::endRecord(const std::function<void(Record &&)> &deliver)
{
    endField();
    // A record that is only one empty field (an empty line) is skipped.
    if (!(m_current.fields.size() == 1 && m_current.fields.first().isEmpty() && !m_quotedField))
        deliver(std::move(m_current));
    m_current = Record();
    m_chars = 0;
    m_started = false;
    m_quotedField = false;
    m_state = State::fieldStart;
}

// Takes the text in pieces of any size, because state, line number and a pending CR live in
// members. In the switch, `continue` means that the character is used up and `break` that it goes
// on to the separator and line break handling below. Set `last` on the final piece only, as a
// record without a closing line break is delivered there.
void RecordReader::feed(QStringView text, bool last, const std::function<void(Record &&)> &deliver)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar ch = text[i];
        if (ch.unicode() == 0)
            throw Exception(QStringLiteral("The file is not a text file: it holds binary data (line %1).").arg(m_line));
        // A byte-order mark is dropped only as the very first character of the text; later ones
        // are kept as part of a value.
        if (m_first) {
            m_first = false;
            if (ch.unicode() == 0xFEFF)
                continue;
        }
        // A CR already ended a line (or a record); the LF right after it is the same break.
        if (m_afterCR) {
            // The flag is cleared whatever follows, so it covers just the next character, even
            // when that comes with the next call. Inside quotes the LF is still kept as part of
            // the value, but the line was already counted at the CR.
            m_afterCR = false;
            if (ch == QLatin1Char('\n')) {
                if (m_state == State::quoted)
                    keep(ch);
                continue;
            }
        }
        // A record's line is the one its first character stands on, so a record with line breaks
        // inside quotes is reported where it begins. This comes after the CR LF check, or the LF
        // of the line before would start a new record.
        if (!m_started) {
            m_current.line = m_line;
            m_started = true;
        }
        const bool lineBreak = ch == QLatin1Char('\n') || ch == QLatin1Char('\r');
        switch (m_state) {
        case State::quoted:
            if (ch == QLatin1Char('"')) {
                m_state = State::quoteInQuoted;
            } else {
                keep(ch);
                if (lineBreak) {
                    ++m_line;
                    m_afterCR = ch == QLatin1Char('\r');
                }
            }
            continue;
        case State::quoteInQuoted:
            if (ch == QLatin1Char('"')) {
                // A doubled quote is one quote of the value.
                keep(ch);
                m_state = State::quoted;
                continue;
            }
            // The quote just seen was the closing one. The current character is not used up yet:
            // it may be the separator or line break that ends the field, so it goes on below.
            m_state = State::afterQuoted;
            break;
        case State::fieldStart:
            if (ch == QLatin1Char('"')) {
                m_state = State::quoted;
                m_quotedField = true;
                // Remembered for the error at the end of the file: an unclosed quote takes in
                // everything after it, so the line where it opened says more than the last one.
                m_quoteLine = m_line;
                continue;
            }
            m_state = State::unquoted;
            break;
        case State::unquoted:
        case State::afterQuoted:
            break;
        }
        // Outside quotes: anything between a closing quote and the separator is kept as written.
        if (ch == m_separator) {
            endField();
            m_state = State::fieldStart;
        } else if (lineBreak) {
            m_afterCR = ch == QLatin1Char('\r');
            endRecord(deliver);
            ++m_line;
        } else {
            keep(ch);
        }
    }
    if (!last)
        return;
    // The state quoteInQuoted is fine here, as the closing quote was then the file's last
    // character. The state quoted means that the text ended inside the value.
    if (m_state == State::quoted)
        throw Exception(QStringLiteral("Line %1: a quoted field is not closed.").arg(m_quoteLine));
    // Delivers a last record with no line break after it. After a final line break m_started is
    // false, so no empty record follows.
    if (m_started)
        endRecord(deliver);
}

// Reads a text held in memory in one go: the single piece is also the last, so an unclosed quote
// throws here too.
QList<Record> read(const QString &text, QChar separator)
{
    QList<Record> records;
    RecordReader reader(separator);
    reader.feed(text, true, [&](Record &&record) { records.append(std::move(record)); });
    return records;
}

} // namespace csv

namespace {

// As UTF-8 this character becomes the bytes EF BB BF, by which many spreadsheet programs recognize
// the encoding.
const QString kBomUtf8 = QString(QChar(0xFEFF));

// Header names compared without case and blanks.
QString headerKey(const QString &name)
{
    // Underscores and brackets stay, so "Exercise Name" gives "exercisename" but "exercise_title"
    // keeps its underscore. The names looked up in header() go through this function as well, so
    // both sides are changed alike.
    QString out;
    for (const QChar ch : name)
        if (!ch.isSpace() && ch.unicode() != 0xFEFF)
            out += ch.toLower();
    return out;
}

// Writes at most four decimals and no needless ones: 82.5 becomes "82.5000" and then "82.5", 100
// becomes "100.0000" and then "100". The decimal sign is a dot in any locale, because
// QString::number uses the C locale.
QString formatNumber(double value)
{
    QString text = QString::number(value, 'f', 4);
    if (text.contains(QLatin1Char('.'))) {
        while (text.endsWith(QLatin1Char('0')))
            text.chop(1);
        if (text.endsWith(QLatin1Char('.')))
            text.chop(1);
    }
    // A tiny negative value such as -0.00001 rounds to "-0.0000", which the trimming above leaves
    // as "-0".
    if (text == QLatin1String("-0"))
        text = QStringLiteral("0");
    return text;
}

QString optionalNumber(const std::optional<qint64> &value)
{
    return value ? QString::number(*value) : QString();
}

} // namespace

// The order is part of the file format: writeHistoryCsv fills its cells by position, and the first
// kFirstHistoryHeaderColumns names are accepted as a complete header of their own. A new column
// therefore belongs at the end, with its cell added in writeHistoryCsv.
const QStringList &historyHeader()
{
    static const QStringList header{
        QStringLiteral("Date"),          QStringLiteral("Workout Name"), QStringLiteral("Duration"),
        QStringLiteral("Exercise Name"), QStringLiteral("Set Order"),    QStringLiteral("Weight"),
        QStringLiteral("Weight Unit"),   QStringLiteral("Reps"),         QStringLiteral("Distance"),
        QStringLiteral("Distance Unit"), QStringLiteral("Seconds"),      QStringLiteral("Notes"),
        QStringLiteral("Workout Notes"), QStringLiteral("Set Type"),     QStringLiteral("RPE")};
    return header;
}

// Leaves out parts that are zero: 3930 gives "1h 5m 30s" and 3600 gives "1h". Zero and negative
// values give "0s", so the text is not empty. parseDuration reads this form back to the same
// number of seconds.
QString formatDuration(qint64 seconds)
{
    if (seconds <= 0)
        return QStringLiteral("0s");
    QStringList parts;
    if (seconds / 3600)
        parts << QStringLiteral("%1h").arg(seconds / 3600);
    if ((seconds % 3600) / 60)
        parts << QStringLiteral("%1m").arg((seconds % 3600) / 60);
    if (seconds % 60)
        parts << QStringLiteral("%1s").arg(seconds % 60);
    return parts.join(QLatin1Char(' '));
}

namespace {

// Looks at the first character after any leading apostrophes: "'-5" counts, a value of nothing but
// apostrophes does not. protectedCell and unprotectedCell share this test, and that makes them
// exact opposites; a character added here changes both.
bool startsLikeAFormula(const QString &value)
{
    qsizetype i = 0;
    while (i < value.size() && value[i] == QLatin1Char('\''))
        ++i;
    if (i == value.size())
        return false;
    const QChar ch = value[i];
    return ch == QLatin1Char('=') || ch == QLatin1Char('+') || ch == QLatin1Char('-') || ch == QLatin1Char('@')
           || ch == QLatin1Char('\t') || ch == QLatin1Char('\r');
}

} // namespace

QString protectedCell(const QString &value)
{
    // Apostrophes already in front count too, so that "'=x" survives as "''=x" and comes back.
    return startsLikeAFormula(value) ? QLatin1Char('\'') + value : value;
}

// Removes one apostrophe, and only where protectedCell would have put one: "'=x" becomes "=x",
// while "'hello" keeps its apostrophe because it was never added.
QString unprotectedCell(const QString &cell)
{
    return cell.startsWith(QLatin1Char('\'')) && startsLikeAFormula(cell) ? cell.mid(1) : cell;
}

// Builds the whole file in memory, one line per set, with the workout's own data repeated on each
// line. The cells must follow the order of historyHeader(). Free text goes through protectedCell
// before csv::line quotes it, so the apostrophe ends up inside the quotes.
QByteArray writeHistoryCsv(const QList<HistoryExportSet> &sets)
{
    QString text = kBomUtf8 + csv::line(historyHeader());
    text.reserve(text.size() + sets.size() * 96);
    for (const HistoryExportSet &set : sets) {
        QString weight;
        QString weightUnit;
        // A set whose unit is "none" gets neither weight nor unit, even if a number is stored. A
        // lone number would be read back as kilograms.
        if (set.weight && set.intensityUnit != QLatin1String("none")) {
            weight = formatNumber(*set.weight);
            // The store keeps weight loads in kilograms; other loads keep their own unit.
            weightUnit = set.intensityUnit == QLatin1String("weight") ? QStringLiteral("kg") : set.intensityUnit;
        }
        // Reps and distance exclude each other in the file: a distance exercise leaves the reps
        // empty, other exercises leave the distance and its unit empty.
        const bool distance = set.exerciseType == QLatin1String("distance");
        QString duration;
        // The duration stays empty while a workout has no end. An end before the start counts as
        // zero and gives "0s" instead of a negative time.
        if (set.finishedAt)
            duration = formatDuration(std::max<qint64>(0, set.startedAt.secsTo(*set.finishedAt)));
        text += csv::line({set.startedAt.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")),
                           protectedCell(set.workoutName), duration, protectedCell(set.exerciseName),
                           QString::number(set.setNumber), weight, weightUnit,
                           distance ? QString() : optionalNumber(set.reps),
                           distance && set.distanceMeters ? formatNumber(*set.distanceMeters) : QString(),
                           distance && set.distanceMeters ? QStringLiteral("m") : QString(),
                           optionalNumber(set.durationSeconds), protectedCell(set.notes),
                           protectedCell(set.workoutNotes), set.setType, set.rpe ? formatNumber(*set.rpe) : QString()});
    }
    return text.toUtf8();
}

// Compares bytes, so case, order and the comma must match exactly. Both header lines include their
// CR LF, so the short one does not match a file whose header merely begins with the same columns.
// `head` must hold at least the whole header line.
bool isHistoryExport(const QByteArray &head)
{
    const QByteArray header = csv::line(historyHeader()).toUtf8();
    const QByteArray first = csv::line(historyHeader().mid(0, kFirstHistoryHeaderColumns)).toUtf8();
    QByteArray body = head;
    if (body.startsWith("\xEF\xBB\xBF"))
        body.remove(0, 3);
    return body.startsWith(header) || body.startsWith(first);
}

// Tries the formats in order and takes the first that fits, so the order decides ambiguous dates.
// "3/4/2025" is 4 March, as only M/d/yyyy fits a bare date with slashes, while "3/4/2025, 08:00"
// is 3 April, as d/M/yyyy is the form with a comma and a 24-hour time. Dates without a zone are
// local time.
std::optional<QDateTime> parseDate(const QString &given)
{
    const QString text = given.simplified();
    if (text.isEmpty())
        return std::nullopt;
    static const QStringList formats{
        QStringLiteral("yyyy-MM-dd HH:mm:ss"),
        QStringLiteral("yyyy-MM-dd H:mm:ss"),
        QStringLiteral("yyyy-MM-dd H:mm"),
        QStringLiteral("yyyy-MM-dd"),
        QStringLiteral("yyyy-MM-ddTHH:mm:ss"),
        QStringLiteral("yyyy-MM-ddTHH:mm"),
        QStringLiteral("yyyy/M/d H:mm:ss"),
        QStringLiteral("yyyy/M/d H:mm"),
        QStringLiteral("yyyy/M/d"),
        QStringLiteral("d.M.yyyy H:mm:ss"),
        QStringLiteral("d.M.yyyy H:mm"),
        QStringLiteral("d.M.yyyy"),
        QStringLiteral("M/d/yyyy H:mm:ss"),
        QStringLiteral("M/d/yyyy H:mm"),
        QStringLiteral("M/d/yyyy h:mm:ss AP"),
        QStringLiteral("M/d/yyyy h:mm AP"),
        QStringLiteral("M/d/yyyy"),
        QStringLiteral("d MMM yyyy, H:mm"),
        QStringLiteral("d MMM yyyy H:mm"),
        QStringLiteral("d MMM yyyy"),
        QStringLiteral("d.M.yyyy, H:mm"),
        QStringLiteral("d.M.yyyy, H:mm:ss"),
        QStringLiteral("d/M/yyyy, H:mm"),
        QStringLiteral("M/d/yyyy, h:mm AP"),
        QStringLiteral("MMM d, yyyy H:mm"),
        QStringLiteral("MMM d, yyyy h:mm AP"),
        QStringLiteral("MMM d, yyyy"),
    };
    for (const QString &format : formats) {
        const QDateTime parsed = QDateTime::fromString(text, format);
        if (parsed.isValid())
            return parsed;
    }
    // Month names in the languages a tracker's account may use ("22 Dez. 2025, 08:00").
    static const QList<QLocale> locales{QLocale(QLocale::German), QLocale(QLocale::French), QLocale(QLocale::Spanish),
                                        QLocale(QLocale::Italian)};
    for (const QLocale &locale : locales) {
        // The dots go because an abbreviation may be written with or without one. The text as
        // written is tried second, for locales whose own month names carry a dot.
        QString local = text;
        local.remove(QLatin1Char('.'));
        for (const char *format : {"d MMM yyyy, H:mm", "d MMM yyyy H:mm", "d MMMM yyyy, H:mm", "d MMM yyyy"}) {
            QDateTime parsed = locale.toDateTime(local, QString::fromLatin1(format));
            if (!parsed.isValid())
                parsed = locale.toDateTime(text, QString::fromLatin1(format));
            if (parsed.isValid())
                return parsed;
        }
    }
    // A time the local clocks skip (the hour they jump in spring) is no fault of the file: its
    // tracker may have kept another zone. It is read as that long after the day's start.
    for (const QString &format : formats) {
        // Reading the same text as UTC avoids the gap, since UTC skips no hour. If the clocks go
        // from 02:00 to 03:00, "02:30" becomes the day's start plus two and a half hours, which is
        // 03:30 local time.
        const QDateTime wall = QDateTime::fromString(text + QStringLiteral(" Z"), format + QStringLiteral(" t"));
        if (wall.isValid())
            return wall.date().startOfDay().addMSecs(wall.time().msecsSinceStartOfDay());
    }
    // ISO 8601 with fractions or a zone ("Z", "+01:00"): that instant, in local time.
    const QDateTime iso = QDateTime::fromString(text, Qt::ISODateWithMs);
    if (iso.isValid())
        return iso.toLocalTime();
    return std::nullopt;
}

// Reads one number whatever the user's locale. Empty text, text that is no number, and infinity or
// NaN give nullopt.
std::optional<double> parseNumber(const QString &given)
{
    QString text = given.trimmed();
    if (text.isEmpty())
        return std::nullopt;
    // A single comma with no dot is a decimal comma, so "82,5" is 82.5. Any other text goes to the
    // C locale as it stands.
    if (!text.contains(QLatin1Char('.')) && text.count(QLatin1Char(',')) == 1)
        text.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double value = QLocale::c().toDouble(text, &ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

// Understands three forms, tried in this order: with colons, a bare number of minutes, and numbers
// with units. nullopt stands for empty as well as unreadable text, so a caller that must tell them
// apart checks for empty text first, as row() does.
std::optional<qint64> parseDuration(const QString &given)
{
    const QString text = given.trimmed().toLower();
    if (text.isEmpty())
        return std::nullopt;
    if (text.contains(QLatin1Char(':'))) {
        const QStringList parts = text.split(QLatin1Char(':'));
        if (parts.size() < 2 || parts.size() > 3)
            return std::nullopt;
        qint64 total = 0;
        // h:mm or h:mm:ss
        const qint64 weights[3] = {3600, 60, 1};
        // The first part is hours even when there are two: "1:05" is 3600 + 300 = 3900 seconds,
        // and "1:05:30" is 3930. Later parts must be below 60; the hours may be higher.
        for (qsizetype i = 0; i < parts.size(); ++i) {
            bool ok = false;
            const qint64 v = parts[i].trimmed().toLongLong(&ok);
            if (!ok || v < 0 || (i > 0 && v >= 60))
                return std::nullopt;
            total += v * weights[i];
        }
        return total;
    }
    if (const auto minutes = parseNumber(text)) {
        // Bare numbers are minutes, so "90" is 5400 seconds. The upper limit is 365 days, which
        // also keeps the value within what llround can return.
        if (*minutes < 0 || *minutes > 60.0 * 24 * 365)
            return std::nullopt;
        return qint64(std::llround(*minutes * 60));
    }
    // "1h 5m 30s", "1 hr 5 min", "90min", "45 sec"
    qint64 total = 0;
    qsizetype i = 0;
    bool any = false;
    while (i < text.size()) {
        while (i < text.size() && text[i].isSpace())
            ++i;
        if (i == text.size())
            break;
        // Each round reads a number, optional blanks and a unit. For "1h 5m 30s" the total goes
        // 3600, 3900, 3930, and "1.5h" gives 5400. A number without a unit, as in "1h 5", makes
        // the whole text unreadable.
        const qsizetype numberStart = i;
        while (i < text.size() && (text[i].isDigit() || text[i] == QLatin1Char('.')))
            ++i;
        bool ok = false;
        const double amount = QStringView(text).mid(numberStart, i - numberStart).toDouble(&ok);
        if (!ok || amount < 0)
            return std::nullopt;
        while (i < text.size() && text[i].isSpace())
            ++i;
        const qsizetype unitStart = i;
        while (i < text.size() && text[i].isLetter())
            ++i;
        const QString unit = text.mid(unitStart, i - unitStart);
        double factor = 0;
        if (unit == QLatin1String("h") || unit == QLatin1String("hr") || unit == QLatin1String("hrs")
            || unit == QLatin1String("hour") || unit == QLatin1String("hours"))
            factor = 3600;
        else if (unit == QLatin1String("m") || unit == QLatin1String("min") || unit == QLatin1String("mins")
                 || unit == QLatin1String("minute") || unit == QLatin1String("minutes"))
            factor = 60;
        else if (unit == QLatin1String("s") || unit == QLatin1String("sec") || unit == QLatin1String("secs")
                 || unit == QLatin1String("second") || unit == QLatin1String("seconds"))
            factor = 1;
        else
            return std::nullopt;
        total += qint64(std::llround(amount * factor));
        any = true;
    }
    if (!any)
        return std::nullopt;
    return total;
}

// Factors that turn a distance into metres. Empty text is unknown here like any other; row()
// decides beforehand what a missing unit means.
std::optional<double> metresPerUnit(const QString &given)
{
    const QString unit = given.trimmed().toLower();
    if (unit == QLatin1String("m") || unit == QLatin1String("meters") || unit == QLatin1String("metres")
        || unit == QLatin1String("meter") || unit == QLatin1String("metre"))
        return 1.0;
    if (unit == QLatin1String("km") || unit == QLatin1String("kilometers") || unit == QLatin1String("kilometres"))
        return 1000.0;
    if (unit == QLatin1String("mi") || unit == QLatin1String("miles") || unit == QLatin1String("mile"))
        return 1609.344;
    if (unit == QLatin1String("ft") || unit == QLatin1String("feet") || unit == QLatin1String("foot"))
        return 0.3048;
    if (unit == QLatin1String("yd") || unit == QLatin1String("yards") || unit == QLatin1String("yard"))
        return 0.9144;
    return std::nullopt;
}

namespace {

// Thrown for a line that cannot be used and caught at the end of row(), which lists the reason and
// lets the file go on. The helpers that throw it must therefore be called from inside that try
// block.
struct LineFault {
    QString reason;
};

// An empty unit counts as kilograms at first; row() marks such a load so that finish() can judge
// it again. nullopt means an unknown unit, which row() refuses.
std::optional<LoadKind> loadKindOf(const QString &given)
{
    const QString unit = given.trimmed().toLower();
    if (unit.isEmpty() || unit == QLatin1String("kg") || unit == QLatin1String("kgs")
        || unit == QLatin1String("kilograms"))
        return LoadKind::kilograms;
    if (unit == QLatin1String("lbs") || unit == QLatin1String("lb") || unit == QLatin1String("pounds"))
        return LoadKind::kilograms; // converted by the caller
    if (unit == QLatin1String("percent") || unit == QLatin1String("%"))
        return LoadKind::percent;
    if (unit == QLatin1String("level"))
        return LoadKind::level;
    if (unit == QLatin1String("color") || unit == QLatin1String("colour"))
        return LoadKind::color;
    return std::nullopt;
}

// Must accept the same spellings of pounds as loadKindOf. One known there but missing here would
// be stored as kilograms without conversion.
bool isPounds(const QString &given)
{
    const QString unit = given.trimmed().toLower();
    return unit == QLatin1String("lbs") || unit == QLatin1String("lb") || unit == QLatin1String("pounds");
}

double number(const QString &text, const QString &column)
{
    const auto value = parseNumber(text);
    if (!value)
        throw LineFault{QStringLiteral("The %1 \"%2\" is not a number.").arg(column, shownValue(text.trimmed()))};
    return *value;
}

// A count (reps, seconds, set order): a whole number from 0 up; "8.0" is 8.
std::optional<qint64> count(const QString &text, const QString &column)
{
    // Checked before number(), which treats empty text as an error; here an empty cell just means
    // that no value was given.
    if (text.trimmed().isEmpty())
        return std::nullopt;
    const double value = number(text, column);
    // The upper limit keeps the conversion to an integer in range. The small tolerance lets a
    // value through that misses a whole number by rounding alone, while "8.5" is refused.
    if (value < 0 || value > 1e7 || std::fabs(value - std::round(value)) > 1e-9)
        throw LineFault{QStringLiteral("The %1 \"%2\" is not a whole number of zero or more.")
                            .arg(column, shownValue(text.trimmed()))};
    return qint64(std::llround(value));
}

// A decimal from 0 up; an empty field is none.
std::optional<double> amount(const QString &text, const QString &column)
{
    if (text.trimmed().isEmpty())
        return std::nullopt;
    const double value = number(text, column);
    if (value < 0)
        throw LineFault{QStringLiteral("The %1 \"%2\" is below zero.").arg(column, shownValue(text.trimmed()))};
    if (value > 1e9)
        throw LineFault{QStringLiteral("The %1 \"%2\" is too large.").arg(column, shownValue(text.trimmed()))};
    return value;
}

// The trackers write 0 for a value that was not entered.
template <typename T>
std::optional<T> givenOnly(std::optional<T> value)
{
    return value && *value == T(0) ? std::nullopt : value;
}

// Where the first invalid UTF-8 sequence of `bytes` starts, or -1; `complete` is how many bytes
// end whole sequences (a sequence cut by the end of a block is not yet invalid).
qsizetype firstInvalidUtf8(const QByteArray &bytes, qsizetype &complete)
{
    // Reads each sequence from its first byte, which gives the number of bytes to follow and the
    // first bits of the code point. `complete` means something only when the result is -1.
    const auto *s = reinterpret_cast<const unsigned char *>(bytes.constData());
    const qsizetype n = bytes.size();
    qsizetype i = 0;
    complete = n;
    while (i < n) {
        const unsigned char c = s[i];
        if (c < 0x80) {
            ++i;
            continue;
        }
        int extra = 0;
        unsigned int cp = 0;
        if ((c & 0xE0) == 0xC0) {
            extra = 1;
            cp = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            extra = 2;
            cp = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            extra = 3;
            cp = c & 0x07;
        } else {
            return i;
        }
        // The sequence reaches past the end of the block. The bytes present must still be
        // continuation bytes; if they are, the caller carries them over. If a block ends in C3,
        // the first byte of "ü", `complete` stops before it and BC follows in the next block.
        if (i + extra >= n) {
            for (qsizetype k = i + 1; k < n; ++k)
                if ((s[k] & 0xC0) != 0x80)
                    return i;
            complete = i;
            return -1;
        }
        for (int k = 1; k <= extra; ++k) {
            if ((s[i + k] & 0xC0) != 0x80)
                return i;
            cp = (cp << 6) | (s[i + k] & 0x3F);
        }
        // Refuses what has the right shape but is no valid UTF-8: code points written longer than
        // needed (C0 80 for zero), UTF-16 surrogates, and values above 10FFFF.
        if ((extra == 1 && cp < 0x80) || (extra == 2 && cp < 0x800) || (extra == 3 && cp < 0x10000) || cp > 0x10FFFF
            || (cp >= 0xD800 && cp <= 0xDFFF))
            return i;
        i += extra + 1;
    }
    return -1;
}

// Line breaks as the record reader counts them (LF, CR and CR LF one each), for the messages
// about a whole file; `afterCR`: the piece before ended in a CR.
char16_t codeUnit(char ch)
{
    // The two overloads let lineBreaks run over raw bytes and decoded text alike. The cast to
    // unsigned char keeps bytes from 80 up from turning negative where char is signed.
    return char16_t(static_cast<unsigned char>(ch));
}
char16_t codeUnit(QChar ch)
{
    return ch.unicode();
}

// `afterCR` is read and updated, so a CR LF split between two pieces still counts once.
// "a\r\nb\rc\n" has three breaks: the CR LF pair, the lone CR and the last LF.
template <typename Char>
int lineBreaks(const Char *begin, const Char *end, bool &afterCR)
{
    int breaks = 0;
    for (const Char *p = begin; p != end; ++p) {
        const char16_t ch = codeUnit(*p);
        if ((ch == u'\n' && !afterCR) || ch == u'\r')
            ++breaks;
        afterCR = ch == u'\r';
    }
    return breaks;
}

// The columns a layout names, by what they hold (-1: not in the file).
struct Columns {
    // A column that stays at -1 reads as an empty cell in row(), so row() can ask for any column
    // without checking which layout it has.
    int date = -1, end = -1, workout = -1, duration = -1, exercise = -1, order = -1, setType = -1, weight = -1,
        weightUnit = -1, reps = -1, distance = -1, distanceUnit = -1, seconds = -1, notes = -1, workoutNotes = -1,
        rpe = -1, superset = -1, exerciseNotes = -1, category = -1;
};

// Where a value's unit comes from: a cell on each line, the header's column name with one factor
// for the file, or the user. For `asked` the factors stay at 1, so the numbers are kept as written
// and the result's flags say that the unit is missing.
enum class UnitSource { column, header, asked };

} // namespace

QString formatCode(HistoryFormat format)
{
    switch (format) {
    case HistoryFormat::liftora:
        return QStringLiteral("liftora");
    case HistoryFormat::strong:
        return QStringLiteral("strong");
    case HistoryFormat::strongLegacy:
        return QStringLiteral("strong_legacy");
    case HistoryFormat::hevy:
        return QStringLiteral("hevy");
    case HistoryFormat::fitnotes:
        return QStringLiteral("fitnotes");
    }
    return {};
}

// The range is checked before rounding, so 0.9 is refused although it would round to 1. Within it,
// 7.3 becomes round(14.6) / 2 = 7.5 and 8.2 becomes 8.
std::optional<double> parseRpe(const QString &text)
{
    const auto value = parseNumber(text);
    if (!value || *value < 1 || *value > 10)
        return std::nullopt;
    // Effort is rated in halves.
    return std::round(*value * 2) / 2;
}

namespace {

// Reads one file's text, record by record, into workouts.
class HistoryParser {
public:
    // Call it with the pieces in order, the last one with `last` set, which runs finish(); then
    // call take() once.
    void feedText(QStringView text, bool last);
    ParsedHistory take();

private:
    void header(const csv::Record &record);
    void row(const csv::Record &record);
    void finish();

    // Empty until the separator is known; until then text gathers in m_pending.
    std::optional<csv::RecordReader> m_reader;
    QString m_pending; // the text before the first line break: it decides the separator
    ParsedHistory m_out;
    Columns m_c;
    qsizetype m_headerSize = 0;
    bool m_headerSeen = false;
    // True if the header is exactly our own. The format `liftora` alone does not say so, as it
    // also takes other files with similar columns.
    bool m_ownExport = false;
    bool m_zeroIsNone = false;
    double m_weightFactor = 1; // file unit to kilograms when the header names it
    double m_distanceFactor = 1; // file unit to metres when the header names it
    UnitSource m_weightUnits = UnitSource::column;
    UnitSource m_distanceUnits = UnitSource::column;
    // Dates that could not be read are kept too, as nullopt, so that a bad date repeated on many
    // lines is not tried against every format again.
    QHash<QString, std::optional<QDateTime>> m_dates; // a workout's lines repeat its date
    // Start in seconds and workout name, mapped to an index in m_out.workouts. The indexes hold
    // because workouts are only appended until finish() removes some at the very end.
    QHash<QPair<qint64, QString>, qsizetype> m_workoutIndex;
    QSet<QString> m_exerciseKeys;
    QSet<QPair<qsizetype, QString>> m_exercisesInWorkout; // workout index, lower-cased name
    QSet<QString> m_supersets;
    QSet<QString> m_categories;
    // Loads written without a unit in a layout with a unit column, and the units the others name.
    QList<QPair<qsizetype, qsizetype>> m_unitless;
    bool m_namedKg = false;
    bool m_namedLbs = false;
};

void HistoryParser::feedText(QStringView text, bool last)
{
    const auto deliver = [this](csv::Record &&record) {
        if (!m_headerSeen) {
            m_headerSeen = true;
            header(record);
        } else {
            row(record);
        }
    };
    if (!m_reader) {
        m_pending += text;
        // A lone CR ends a line too: waiting for an LF would hold a CR-only file whole.
        const auto breakAt = std::find_if(m_pending.cbegin(), m_pending.cend(),
                                          [](QChar ch) { return ch == QLatin1Char('\n') || ch == QLatin1Char('\r'); });
        const qsizetype firstBreak = breakAt == m_pending.cend() ? -1 : breakAt - m_pending.cbegin();
        if (firstBreak < 0 && !last)
            return;
        // Comma as RFC 4180 has it; a header with semicolons and no comma is read with semicolons.
        const QStringView firstLine = firstBreak < 0 ? QStringView(m_pending) : QStringView(m_pending).left(firstBreak);
        const QChar separator = !firstLine.contains(QLatin1Char(',')) && firstLine.contains(QLatin1Char(';'))
                                    ? QLatin1Char(';')
                                    : QLatin1Char(',');
        m_reader.emplace(separator);
        // The reader gets all the text held back, including the first line, and m_pending is
        // emptied. From the next call on, text goes straight to the reader.
        const QString pending = std::exchange(m_pending, QString());
        m_reader->feed(pending, last, deliver);
    } else {
        m_reader->feed(text, last, deliver);
    }
    if (last)
        finish();
}

// Recognizes the layout by column names that tell it from the others, and fills the column map,
// the unit sources and m_zeroIsNone for row(). The order of the columns does not matter. A header
// that fits no layout ends the whole read, as no line could be understood.
void HistoryParser::header(const csv::Record &record)
{
    if (record.cut)
        throw Exception(QStringLiteral("The file's first line holds more than %1 characters or %2 fields: it is "
                                       "no history's header.")
                            .arg(csv::kMaxRecordChars)
                            .arg(csv::kMaxRecordFields));
    QHash<QString, int> columnOf;
    const QStringList &fields = record.fields;
    m_headerSize = fields.size();
    for (qsizetype i = 0; i < fields.size(); ++i)
        columnOf.insert(headerKey(fields[i]), int(i));
    const auto has = [&](const char *name) { return columnOf.contains(headerKey(QString::fromLatin1(name))); };
    const auto column = [&](const char *name) { return columnOf.value(headerKey(QString::fromLatin1(name)), -1); };

    if (has("exercise_title") && has("start_time")) {
        m_out.format = HistoryFormat::hevy;
        m_c.date = column("start_time");
        m_c.end = column("end_time");
        m_c.workout = column("title");
        m_c.workoutNotes = column("description");
        m_c.exercise = column("exercise_title");
        m_c.superset = column("superset_id");
        m_c.exerciseNotes = column("exercise_notes");
        m_c.order = column("set_index");
        m_c.setType = column("set_type");
        m_c.reps = column("reps");
        m_c.seconds = column("duration_seconds");
        m_c.rpe = column("rpe");
        m_weightUnits = m_distanceUnits = UnitSource::header;
        if (has("weight_lbs")) {
            m_c.weight = column("weight_lbs");
            m_weightFactor = kKilogramsPerPound;
        } else {
            m_c.weight = column("weight_kg");
        }
        if (has("distance_miles")) {
            m_c.distance = column("distance_miles");
            m_distanceFactor = 1609.344;
        } else {
            m_c.distance = column("distance_km");
            m_distanceFactor = 1000;
        }
        m_zeroIsNone = true;
    } else if (has("exercise") && has("category") && (has("weight (kgs)") || has("weight (lbs)"))) {
        m_out.format = HistoryFormat::fitnotes;
        m_c.date = column("date");
        m_c.exercise = column("exercise");
        m_c.category = column("category");
        // The weight unit is part of the column's name here, but the distance has a unit column of
        // its own, so m_distanceUnits stays at `column`.
        m_weightUnits = UnitSource::header;
        if (has("weight (lbs)")) {
            m_c.weight = column("weight (lbs)");
            m_weightFactor = kKilogramsPerPound;
        } else {
            m_c.weight = column("weight (kgs)");
        }
        m_c.reps = column("reps");
        m_c.distance = column("distance");
        m_c.distanceUnit = column("distance unit");
        m_c.seconds = column("time");
        m_c.notes = column("comment");
        m_zeroIsNone = true;
    } else if (has("date") && has("exercise name")) {
        // Three layouts share these columns; what follows tells them apart by how they name the
        // duration and the units.
        m_c.date = column("date");
        m_c.workout = column("workout name");
        m_c.exercise = column("exercise name");
        m_c.order = column("set order");
        m_c.weight = column("weight");
        m_c.weightUnit = column("weight unit");
        m_c.reps = column("reps");
        m_c.distance = column("distance");
        m_c.distanceUnit = column("distance unit");
        m_c.seconds = column("seconds");
        m_c.notes = column("notes");
        m_c.workoutNotes = column("workout notes");
        m_c.rpe = column("rpe");
        m_c.setType = column("set type");
        if (has("workout duration")) {
            m_out.format = HistoryFormat::strongLegacy;
            m_c.duration = column("workout duration");
            m_zeroIsNone = true;
        } else if (!has("weight unit") && !has("distance unit") && has("set order") && has("seconds")
                   && has("duration")) {
            // Strong's current export names no unit: the user says which.
            m_out.format = HistoryFormat::strong;
            m_c.duration = column("duration");
            m_weightUnits = m_distanceUnits = UnitSource::asked;
            m_out.weightUnitMissing = m_out.distanceUnitMissing = true;
            m_zeroIsNone = true;
        } else {
            // Any other file with a date and an exercise name lands here. Zeros stay values in
            // this layout, since our own export leaves a cell empty when nothing was stored.
            m_out.format = HistoryFormat::liftora;
            m_c.duration = column("duration");
        }
    } else if (has("exercise name") || has("date")) {
        const char *missing = has("date") ? "Exercise Name" : "Date";
        throw Exception(QStringLiteral("The file is not a history CSV: the column \"%1\" is missing.")
                            .arg(QString::fromLatin1(missing)));
    } else {
        throw Exception(QStringLiteral("The file's header matches no layout Liftora reads. It reads the exports "
                                       "of Strong, Hevy and FitNotes and its own history CSV (Date, Workout Name, "
                                       "Duration, Exercise Name, Set Order, Weight, Weight Unit, Reps, Distance, "
                                       "Distance Unit, Seconds, Notes, Workout Notes, Set Type, RPE)."));
    }
    // Our own export (its header, in its order) protected its text cells against spreadsheets;
    // another tracker's file is read as it is.
    if (m_out.format == HistoryFormat::liftora) {
        const QStringList &own = historyHeader();
        // Both widths of our header count, and names are compared through headerKey, so a file
        // saved again with semicolons or other capitals is still known as ours and its apostrophes
        // are removed.
        m_ownExport = fields.size() == own.size() || fields.size() == kFirstHistoryHeaderColumns;
        for (qsizetype i = 0; m_ownExport && i < fields.size(); ++i)
            m_ownExport = headerKey(fields[i]) == headerKey(own[i]);
    }
}

// Turns one record into a set and adds it to its workout. Every check that can refuse the line
// comes before the first change to the list of workouts, so a refused line leaves no half-filled
// workout or set behind.
void HistoryParser::row(const csv::Record &record)
{
    // Lines shorter than the header are accepted, their missing cells reading as empty. Longer
    // ones are refused below, since an extra separator may have shifted the values into the wrong
    // columns.
    const auto at = [&](int c) { return c >= 0 && c < record.fields.size() ? record.fields[c] : QString(); };
    // The apostrophe goes before the blanks. Our export leaves the text " '=x" alone because it
    // starts with a blank; trimmed first, it would look protected and lose an apostrophe of its
    // own.
    const auto textCell = [&](int c) { return (m_ownExport ? unprotectedCell(at(c)) : at(c)).trimmed(); };
    const auto date = [&](const QString &dateText) {
        auto it = m_dates.find(dateText);
        if (it == m_dates.end())
            it = m_dates.insert(dateText, parseDate(dateText));
        if (!*it)
            throw LineFault{QStringLiteral("The date \"%1\" cannot be read.").arg(shownValue(dateText))};
        return **it;
    };
    try {
        // Checked first, because values of a cut record may be incomplete and would otherwise lead
        // to misleading messages.
        if (record.cut)
            throw LineFault{QStringLiteral("The line holds more than %1 characters or %2 fields, more than any "
                                           "history's line.")
                                .arg(csv::kMaxRecordChars)
                                .arg(csv::kMaxRecordFields)};
        if (record.fields.size() > m_headerSize)
            throw LineFault{QStringLiteral("The line has %1 fields; the header has %2.")
                                .arg(record.fields.size())
                                .arg(m_headerSize)};
        const QString dateText = at(m_c.date).trimmed();
        if (dateText.isEmpty())
            throw LineFault{QStringLiteral("The date is missing.")};
        const QDateTime startedAt = date(dateText);
        ImportedSet set;
        set.line = record.line;
        set.exerciseName = textCell(m_c.exercise);
        if (set.exerciseName.isEmpty())
            throw LineFault{QStringLiteral("The exercise name is missing.")};
        if (set.exerciseName.size() > kMaxExerciseName)
            throw LineFault{QStringLiteral("The exercise name is longer than %1 characters.").arg(kMaxExerciseName)};

        // The kind of set: Strong's W/D/F and "Rest Timer" in the set order, Hevy's set type.
        const QString order = at(m_c.order).trimmed();
        const QString type = at(m_c.setType).trimmed().toLower();
        bool rest = false;
        if (m_out.format == HistoryFormat::hevy) {
            if (type == QLatin1String("warmup"))
                set.setType = QStringLiteral("warmup");
            else if (type == QLatin1String("dropset"))
                set.setType = QStringLiteral("drop");
            else if (type == QLatin1String("failure"))
                set.setType = QStringLiteral("failure");
            else if (type == QLatin1String("rest"))
                rest = true;
            else if (!type.isEmpty() && type != QLatin1String("normal"))
                throw LineFault{QStringLiteral("The set type \"%1\" is unknown (normal, warmup, dropset or failure).")
                                    .arg(shownValue(type))};
            set.setOrder = count(order, QStringLiteral("set index"));
        } else {
            // In these layouts the set order holds a number or a mark for the kind of set. A
            // marked set gets no order number. FitNotes has no such column, so its order reads as
            // empty and count() gives none.
            const QString upper = order.toUpper();
            if (upper == QLatin1String("W"))
                set.setType = QStringLiteral("warmup");
            else if (upper == QLatin1String("D"))
                set.setType = QStringLiteral("drop");
            else if (upper == QLatin1String("F"))
                set.setType = QStringLiteral("failure");
            else if (upper == QLatin1String("REST TIMER"))
                rest = true;
            else
                set.setOrder = count(order, QStringLiteral("set order"));
            // A set type column, where there is one, overrides what the set order said.
            if (!type.isEmpty()) {
                if (type != QLatin1String("warmup") && type != QLatin1String("working") && type != QLatin1String("drop")
                    && type != QLatin1String("failure"))
                    throw LineFault{QStringLiteral("The set type \"%1\" is unknown (warmup, working, drop or failure).")
                                        .arg(shownValue(type))};
                set.setType = type;
            }
        }
        // Leaves before the weight, reps and seconds are read, so a pause does not become a set
        // and its values cannot cause a message.
        if (rest) {
            // A rest timer's seconds are the pause between sets, not a set.
            ++m_out.restRowsSkipped;
            return;
        }

        const QString weightText = at(m_c.weight).trimmed();
        if (!weightText.isEmpty()) {
            const double load = number(weightText, QStringLiteral("weight"));
            // Our own export writes back what the store holds, an older version's negative load too.
            if (load < 0 && m_out.format != HistoryFormat::liftora)
                throw LineFault{QStringLiteral("The weight \"%1\" is below zero.").arg(shownValue(weightText))};
            if (load > 1e7)
                throw LineFault{QStringLiteral("The weight \"%1\" is too large.").arg(shownValue(weightText))};
            // Where zero means "not entered", a weight of 0 leaves the set without a load. In our
            // own layout 0 and negative loads stay.
            if (!m_zeroIsNone || load > 0) {
                set.loadKind = LoadKind::kilograms;
                if (m_weightUnits == UnitSource::column) {
                    const QString unitText = at(m_c.weightUnit).trimmed();
                    const auto kind = loadKindOf(unitText);
                    if (!kind)
                        throw LineFault{
                            QStringLiteral("The weight unit \"%1\" is unknown (kg or lbs).").arg(shownValue(unitText))};
                    set.loadKind = *kind;
                    set.load = isPounds(unitText) ? load * kKilogramsPerPound : load;
                    // Keeps track of which units the file names. These flags let finish() decide
                    // what the loads without a unit were meant to be.
                    if (unitText.isEmpty())
                        set.unitlessLoad = true;
                    else if (isPounds(unitText))
                        m_namedLbs = true;
                    else if (*kind == LoadKind::kilograms)
                        m_namedKg = true;
                } else {
                    // Covers units named by the header and units still to be asked for; for the
                    // latter the factor is 1 and the load stays as written.
                    set.load = load * m_weightFactor;
                }
            }
        }
        set.reps = count(at(m_c.reps), QStringLiteral("reps"));
        if (m_zeroIsNone)
            set.reps = givenOnly(set.reps);
        const auto distance = amount(at(m_c.distance), QStringLiteral("distance"));
        if (distance && (!m_zeroIsNone || *distance > 0)) {
            double perUnit = m_distanceFactor;
            if (m_distanceUnits == UnitSource::column) {
                const QString unitText = at(m_c.distanceUnit).trimmed();
                // Without a unit a distance is in metres, the unit the store keeps.
                const auto given = unitText.isEmpty() ? std::optional<double>(1.0) : metresPerUnit(unitText);
                if (!given)
                    throw LineFault{QStringLiteral("The distance unit \"%1\" is unknown (m, km, mi, ft or yd).")
                                        .arg(shownValue(unitText))};
                perUnit = *given;
            }
            // The result is in metres once the unit is known: 5 with "km" is 5000, and 2 in a
            // distance_miles column is 3218.688. Where the unit must still be asked for, it is the
            // number from the file.
            set.distanceMetres = *distance * perUnit;
        }
        // FitNotes writes the time as text such as "0:01:30", which is 90 seconds; the other
        // layouts give a whole number of seconds.
        if (m_out.format == HistoryFormat::fitnotes) {
            const QString time = at(m_c.seconds).trimmed();
            if (!time.isEmpty()) {
                set.seconds = parseDuration(time);
                if (!set.seconds)
                    throw LineFault{QStringLiteral("The time \"%1\" cannot be read.").arg(shownValue(time))};
            }
        } else {
            set.seconds = count(at(m_c.seconds), QStringLiteral("seconds"));
        }
        if (m_zeroIsNone)
            set.seconds = givenOnly(set.seconds);
        const QString rpeText = at(m_c.rpe).trimmed();
        // An RPE of 0 is skipped where zero means "not entered". Text that is no number does not
        // equal 0.0, so it goes on to parseRpe and is reported.
        if (!rpeText.isEmpty() && !(m_zeroIsNone && parseNumber(rpeText) == 0.0)) {
            set.rpe = parseRpe(rpeText);
            if (!set.rpe)
                throw LineFault{
                    QStringLiteral("The RPE \"%1\" is not a number from 1 to 10.").arg(shownValue(rpeText))};
        }
        set.notes = textCell(m_c.notes);
        const QString workoutName = textCell(m_c.workout);
        const QString workoutNotes = textCell(m_c.workoutNotes);
        const QString exerciseNotes = textCell(m_c.exerciseNotes);
        // The whole line is refused rather than a note cut short, and a note that size is no
        // note but a mistake (or an attack) in the file.
        if (set.notes.size() > kMaxImportedText || exerciseNotes.size() > kMaxImportedText)
            throw LineFault{QStringLiteral("The notes are longer than %1 characters.").arg(kMaxImportedText)};
        if (workoutNotes.size() > kMaxImportedText)
            throw LineFault{QStringLiteral("The workout notes are longer than %1 characters.").arg(kMaxImportedText)};
        if (workoutName.size() > kMaxImportedText)
            throw LineFault{QStringLiteral("The workout name is longer than %1 characters.").arg(kMaxImportedText)};
        std::optional<qint64> duration;
        if (!at(m_c.duration).trimmed().isEmpty()) {
            duration = parseDuration(at(m_c.duration));
            if (!duration)
                throw LineFault{
                    QStringLiteral("The duration \"%1\" cannot be read.").arg(shownValue(at(m_c.duration).trimmed()))};
            if (m_zeroIsNone)
                duration = givenOnly(duration);
        }
        // An end time takes the place of a duration. An end before the start is ignored and does
        // not refuse the line.
        if (m_c.end >= 0 && !at(m_c.end).trimmed().isEmpty()) {
            const QDateTime endedAt = date(at(m_c.end).trimmed());
            if (endedAt >= startedAt)
                duration = startedAt.secsTo(endedAt);
        }

        // Lines belong to one workout if they share the start second and the name, wherever they
        // stand in the file. A layout without workout names, such as FitNotes with its plain
        // dates, thus gives one workout per day.
        const QPair<qint64, QString> key(startedAt.toSecsSinceEpoch(), workoutName);
        auto wIt = m_workoutIndex.find(key);
        if (wIt == m_workoutIndex.end()) {
            ImportedWorkout workout;
            workout.startedAt = startedAt;
            workout.name = workoutName;
            wIt = m_workoutIndex.insert(key, m_out.workouts.size());
            m_out.workouts.append(std::move(workout));
        }
        // This reference is valid only as long as nothing is appended to m_out.workouts, so a new
        // workout must be added before it is taken.
        ImportedWorkout &workout = m_out.workouts[*wIt];
        // The first line that gives a duration sets it, and the same goes for the notes below;
        // later lines fill gaps but replace nothing.
        if (!workout.durationSeconds && duration)
            workout.durationSeconds = duration;
        if (workout.notes.isEmpty())
            workout.notes = workoutNotes;
        // An exercise's notes of one workout go with its first set there (looked up, not searched
        // for among the workout's sets: a workout of many exercises would cost the square).
        const bool firstInWorkout = !m_exercisesInWorkout.contains({*wIt, set.exerciseName.toLower()});
        if (!exerciseNotes.isEmpty() && firstInWorkout)
            set.notes = set.notes.isEmpty() ? exerciseNotes : exerciseNotes + QLatin1Char('\n') + set.notes;
        if (const QString group = at(m_c.superset).trimmed(); !group.isEmpty()) {
            // Superset ids are told apart per workout: id 1 in the workouts with index 0 and 1
            // gives "0|1" and "1|1", which count as two groups.
            m_supersets.insert(QString::number(*wIt) + QLatin1Char('|') + group);
            ++m_out.setsInSupersets;
        }
        if (const QString category = at(m_c.category).trimmed(); !category.isEmpty())
            m_categories.insert(category.toLower());
        const QString exerciseKey = set.exerciseName.toLower();
        // Names are listed once, in the order they first appear and in their first spelling;
        // "Bench Press" and "bench press" are one exercise here.
        if (!m_exerciseKeys.contains(exerciseKey)) {
            m_exerciseKeys.insert(exerciseKey);
            m_out.exerciseNames.append(set.exerciseName);
        }
        if (firstInWorkout)
            m_exercisesInWorkout.insert({*wIt, set.exerciseName.toLower()});
        // The current size is the index the set will have once it is appended, so this must come
        // before the append. After the move below, `set` must not be read any more.
        if (set.unitlessLoad)
            m_unitless.append({*wIt, workout.sets.size()});
        workout.sets.append(std::move(set));
        ++m_out.setCount;
    } catch (const LineFault &fault) {
        m_out.problems.append({record.line, fault.reason});
    }
}

// Settles what needs the whole file: the counts and the loads without a unit. If no line named
// pounds, those loads stay as they are, in kilograms.
void HistoryParser::finish()
{
    // Reached when the text held nothing but empty lines, which the record reader skips.
    if (!m_headerSeen)
        throw Exception(QStringLiteral("The file is empty."));
    m_out.supersetGroups = int(m_supersets.size());
    m_out.categories = int(m_categories.size());
    if (m_unitless.isEmpty() || !m_namedLbs)
        return;
    if (!m_namedKg) {
        // Every line that names a unit names pounds: the others are pounds too.
        for (const auto &[w, i] : m_unitless)
            *m_out.workouts[w].sets[i].load *= kKilogramsPerPound;
        return;
    }
    // Both kg and lbs named, and some loads with no unit: which one they are cannot be known.
    QSet<int> lines;
    // Reports each such load while the indexes in m_unitless still fit. The sets are removed in a
    // second pass, because removing one would shift the indexes of those after it.
    for (const auto &[w, i] : m_unitless) {
        lines.insert(m_out.workouts[w].sets[i].line);
        m_out.problems.append({m_out.workouts[w].sets[i].line,
                               QStringLiteral("The weight has no unit, and the file has weights in both kg and lbs.")});
    }
    // These problems were added after those found while reading, so the list is put back into the
    // order of the file.
    std::sort(m_out.problems.begin(), m_out.problems.end(),
              [](const LineProblem &a, const LineProblem &b) { return a.line < b.line; });
    for (ImportedWorkout &workout : m_out.workouts) {
        // The line number identifies a set, as each record starts on a line of its own and gives
        // at most one set. setCount goes down by the number removed.
        m_out.setCount -= int(workout.sets.removeIf([&](const ImportedSet &s) { return lines.contains(s.line); }));
    }
    // Drops workouts that lost all their sets. The indexes in m_workoutIndex no longer fit after
    // this, so no row may follow.
    m_out.workouts.removeIf([](const ImportedWorkout &w) { return w.sets.isEmpty(); });
}

ParsedHistory HistoryParser::take()
{
    // Moves the result out and leaves the parser without it, so a second call would not return it
    // again.
    return std::move(m_out);
}

} // namespace

// Reads the open device block by block, so that the raw bytes are never held as a whole. For each
// block it checks the encoding, counts lines for the messages and passes the text to the parser.
// It throws if the file cannot be read, is not text, is empty or exceeds `limit` bytes.
ParsedHistory readHistoryStream(QIODevice &device, qint64 limit)
{
    HistoryParser parser;
    // Four bytes cover the longest mark looked for, which has three, and leave a whole UTF-16 unit
    // after a mark of two. What remains of them goes into `carry` and is decoded with the first
    // block.
    QByteArray head = device.read(4);
    enum class Encoding { utf8, utf16le, utf16be } encoding = Encoding::utf8;
    if (head.startsWith("\xFF\xFE"))
        encoding = Encoding::utf16le;
    else if (head.startsWith("\xFE\xFF"))
        encoding = Encoding::utf16be;
    std::optional<QStringDecoder> utf16;
    if (encoding != Encoding::utf8) {
        utf16.emplace(encoding == Encoding::utf16le ? QStringDecoder::Utf16LE : QStringDecoder::Utf16BE);
        head.remove(0, 2);
    } else if (head.startsWith("\xEF\xBB\xBF")) {
        head.remove(0, 3);
    }
    QByteArray carry = head; // UTF-8: the start of a sequence the last block cut
    qint64 read = 4;
    int lines = 1; // of the bytes already handed on, for the messages
    bool afterCR = false;
    bool any = false; // anything but blanks and line breaks
    constexpr qint64 kBlock = 256 * 1024;
    while (true) {
        QByteArray block = device.read(kBlock);
        // An empty block means the end of the data or a failed read; the file's error state tells
        // them apart. Without this check a read error would pass for the end and give a shortened
        // history.
        if (const auto *file = qobject_cast<QFileDevice *>(&device);
            block.isEmpty() && file && file->error() != QFileDevice::NoError)
            throw Exception(file->errorString());
        read += block.size();
        // Checked while reading, as a file can grow after its size was looked up.
        if (read > limit)
            throw Exception(QStringLiteral("The file grew larger than %1 MB while it was read; nothing was read.")
                                .arg(limit / (1024 * 1024)));
        // The last round has an empty block, but it still runs, so that bytes left in `carry` are
        // checked and the parser learns that the text is over.
        const bool last = block.isEmpty();
        QString text;
        if (utf16) {
            // The decoder remembers a unit or surrogate pair that a block cuts in two, so after
            // the first round nothing needs carrying here.
            text = (*utf16)(carry + block);
            carry.clear();
            if (utf16->hasError())
                throw Exception(QStringLiteral("The file is not UTF-16 text (line %1).").arg(lines));
        } else {
            QByteArray bytes = carry + block;
            const auto lineAt = [&](qsizetype at) {
                // Works on a copy of afterCR, so that finding a line for a message does not
                // disturb the running count.
                bool cr = afterCR;
                return lines + lineBreaks(bytes.constBegin(), bytes.constBegin() + at, cr);
            };
            // A zero byte is valid UTF-8, so the check below would not find it. UTF-16 text gets
            // the same check in RecordReader::feed.
            if (const qsizetype nul = bytes.indexOf('\0'); nul >= 0)
                throw Exception(
                    QStringLiteral("The file is not a text file: it holds binary data (line %1).").arg(lineAt(nul)));
            qsizetype complete = 0;
            const qsizetype bad = firstInvalidUtf8(bytes, complete);
            // A sequence cut by the end of a block is fine as long as more data comes; in the last
            // round it is an error.
            if (bad >= 0 || (last && complete < bytes.size()))
                throw Exception(
                    QStringLiteral("The file is not UTF-8 text (line %1).").arg(lineAt(bad >= 0 ? bad : complete)));
            carry = bytes.mid(complete);
            bytes.truncate(complete);
            text = QString::fromUtf8(bytes);
        }
        // Counted after the checks, so that `lines` still stands at the start of the block while
        // their messages are made.
        lines += lineBreaks(text.constBegin(), text.constEnd(), afterCR);
        if (!any)
            for (const QChar ch : std::as_const(text))
                if (!ch.isSpace() && ch.unicode() != 0xFEFF) {
                    any = true;
                    break;
                }
        // Comes before the parser sees the last piece, so a file of blanks is called empty and not
        // a history with an unknown header.
        if (last && !any)
            throw Exception(QStringLiteral("The file is empty."));
        parser.feedText(text, last);
        if (last)
            break;
    }
    return parser.take();
}

// Reads bytes already in memory the same way as a file, with a limit they cannot reach. The data
// is set before the buffer is opened, because QBuffer::setData does nothing on an open buffer.
ParsedHistory parseHistoryCsv(const QByteArray &bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    return readHistoryStream(buffer, std::numeric_limits<qint64>::max());
}

} // namespace liftora::transfer
