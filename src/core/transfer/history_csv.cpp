#include "history_csv.h"
#include "shown_value.h"

#include "core/common/exception.h"

#include <QHash>
#include <QLocale>
#include <QSet>

#include <algorithm>
#include <cmath>

namespace liftora::transfer {

namespace csv {

QString field(const QString &value, QChar separator)
{
    // A leading byte-order mark would be taken for the file's own at the start of a file.
    bool quote = !value.isEmpty() &&
                 (value.front().isSpace() || value.back().isSpace() || value.front().unicode() == 0xFEFF);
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

QList<Record> read(const QString &text, QChar separator)
{
    QList<Record> records;
    const QChar *p = text.constData();
    const QChar *end = p + text.size();
    if (p != end && p->unicode() == 0xFEFF)
        ++p;
    int lineNo = 1;
    Record current;
    QString value;
    bool recordStarted = false;
    // A record that is only one empty field (an empty line) is skipped.
    const auto endRecord = [&] {
        current.fields.append(value);
        value.clear();
        if (!(current.fields.size() == 1 && current.fields.first().isEmpty()))
            records.append(std::move(current));
        current = Record();
        recordStarted = false;
    };
    while (p != end) {
        if (!recordStarted) {
            current.line = lineNo;
            recordStarted = true;
        }
        const QChar ch = *p;
        if (ch == QLatin1Char('"') && value.isEmpty()) {
            // A quoted field: up to the closing quote, doubled quotes and line breaks included.
            const int startLine = lineNo;
            ++p;
            bool closed = false;
            while (p != end) {
                if (*p == QLatin1Char('"')) {
                    if (p + 1 != end && p[1] == QLatin1Char('"')) {
                        value += QLatin1Char('"');
                        p += 2;
                        continue;
                    }
                    ++p;
                    closed = true;
                    break;
                }
                if (*p == QLatin1Char('\n') || (*p == QLatin1Char('\r') && (p + 1 == end || p[1] != QLatin1Char('\n'))))
                    ++lineNo;
                value += *p;
                ++p;
            }
            if (!closed)
                throw Exception(QStringLiteral("Line %1: a quoted field is not closed.").arg(startLine));
            // Anything between the closing quote and the separator is kept as written.
            while (p != end && *p != separator && *p != QLatin1Char('\r') && *p != QLatin1Char('\n'))
                value += *p++;
            continue;
        }
        if (ch == separator) {
            current.fields.append(value);
            value.clear();
            ++p;
            continue;
        }
        if (ch == QLatin1Char('\r') || ch == QLatin1Char('\n')) {
            if (ch == QLatin1Char('\r') && p + 1 != end && p[1] == QLatin1Char('\n'))
                ++p;
            ++p;
            endRecord();
            ++lineNo;
            continue;
        }
        value += ch;
        ++p;
    }
    if (recordStarted)
        endRecord();
    return records;
}

} // namespace csv

namespace {

const QString kBomUtf8 = QString(QChar(0xFEFF));

// Header names compared without case and blanks.
QString headerKey(const QString &name)
{
    QString out;
    for (const QChar ch : name)
        if (!ch.isSpace() && ch.unicode() != 0xFEFF)
            out += ch.toLower();
    return out;
}

QString formatNumber(double value)
{
    QString text = QString::number(value, 'f', 4);
    if (text.contains(QLatin1Char('.'))) {
        while (text.endsWith(QLatin1Char('0')))
            text.chop(1);
        if (text.endsWith(QLatin1Char('.')))
            text.chop(1);
    }
    if (text == QLatin1String("-0"))
        text = QStringLiteral("0");
    return text;
}

QString optionalNumber(const std::optional<qint64> &value)
{
    return value ? QString::number(*value) : QString();
}

} // namespace

const QStringList &historyHeader()
{
    static const QStringList header{
        QStringLiteral("Date"),          QStringLiteral("Workout Name"), QStringLiteral("Duration"),
        QStringLiteral("Exercise Name"), QStringLiteral("Set Order"),    QStringLiteral("Weight"),
        QStringLiteral("Weight Unit"),   QStringLiteral("Reps"),         QStringLiteral("Distance"),
        QStringLiteral("Distance Unit"), QStringLiteral("Seconds"),      QStringLiteral("Notes"),
        QStringLiteral("Workout Notes")};
    return header;
}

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

bool startsLikeAFormula(const QString &value)
{
    qsizetype i = 0;
    while (i < value.size() && value[i] == QLatin1Char('\''))
        ++i;
    if (i == value.size())
        return false;
    const QChar ch = value[i];
    return ch == QLatin1Char('=') || ch == QLatin1Char('+') || ch == QLatin1Char('-') || ch == QLatin1Char('@') ||
           ch == QLatin1Char('\t') || ch == QLatin1Char('\r');
}

} // namespace

QString protectedCell(const QString &value)
{
    // Apostrophes already in front count too, so that "'=x" survives as "''=x" and comes back.
    return startsLikeAFormula(value) ? QLatin1Char('\'') + value : value;
}

QString unprotectedCell(const QString &cell)
{
    return cell.startsWith(QLatin1Char('\'')) && startsLikeAFormula(cell) ? cell.mid(1) : cell;
}

QByteArray writeHistoryCsv(const QList<HistoryExportSet> &sets)
{
    QString text = kBomUtf8 + csv::line(historyHeader());
    text.reserve(text.size() + sets.size() * 96);
    for (const HistoryExportSet &set : sets) {
        QString weight;
        QString weightUnit;
        if (set.weight && set.intensityUnit != QLatin1String("none")) {
            weight = formatNumber(*set.weight);
            // The store keeps weight loads in kilograms; other loads keep their own unit.
            weightUnit = set.intensityUnit == QLatin1String("weight") ? QStringLiteral("kg") : set.intensityUnit;
        }
        const bool distance = set.exerciseType == QLatin1String("distance");
        QString duration;
        if (set.finishedAt)
            duration = formatDuration(std::max<qint64>(0, set.startedAt.secsTo(*set.finishedAt)));
        text += csv::line({set.startedAt.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")),
                           protectedCell(set.workoutName), duration, protectedCell(set.exerciseName),
                           QString::number(set.setNumber), weight,
                           weightUnit, distance ? QString() : optionalNumber(set.reps),
                           distance && set.distanceMeters ? formatNumber(*set.distanceMeters) : QString(),
                           distance && set.distanceMeters ? QStringLiteral("m") : QString(),
                           optionalNumber(set.durationSeconds),
                           protectedCell(set.notes), protectedCell(set.workoutNotes)});
    }
    return text.toUtf8();
}

bool isHistoryExport(const QByteArray &head)
{
    const QByteArray header = csv::line(historyHeader()).toUtf8();
    QByteArray body = head;
    if (body.startsWith("\xEF\xBB\xBF"))
        body.remove(0, 3);
    return body.startsWith(header);
}

std::optional<QDateTime> parseDate(const QString &given)
{
    const QString text = given.simplified();
    if (text.isEmpty())
        return std::nullopt;
    static const QStringList formats{
        QStringLiteral("yyyy-MM-dd HH:mm:ss"), QStringLiteral("yyyy-MM-dd H:mm:ss"),
        QStringLiteral("yyyy-MM-dd H:mm"),     QStringLiteral("yyyy-MM-dd"),
        QStringLiteral("yyyy-MM-ddTHH:mm:ss"), QStringLiteral("yyyy-MM-ddTHH:mm"),
        QStringLiteral("yyyy/M/d H:mm:ss"),    QStringLiteral("yyyy/M/d H:mm"),
        QStringLiteral("yyyy/M/d"),            QStringLiteral("d.M.yyyy H:mm:ss"),
        QStringLiteral("d.M.yyyy H:mm"),       QStringLiteral("d.M.yyyy"),
        QStringLiteral("M/d/yyyy H:mm:ss"),    QStringLiteral("M/d/yyyy H:mm"),
        QStringLiteral("M/d/yyyy h:mm:ss AP"), QStringLiteral("M/d/yyyy h:mm AP"),
        QStringLiteral("M/d/yyyy"),            QStringLiteral("d MMM yyyy, H:mm"),
        QStringLiteral("d MMM yyyy H:mm"),     QStringLiteral("d MMM yyyy"),
        QStringLiteral("MMM d, yyyy H:mm"),    QStringLiteral("MMM d, yyyy h:mm AP"),
        QStringLiteral("MMM d, yyyy"),
    };
    for (const QString &format : formats) {
        const QDateTime parsed = QDateTime::fromString(text, format);
        if (parsed.isValid())
            return parsed;
    }
    // ISO 8601 with fractions or a zone ("Z", "+01:00"): that instant, in local time.
    const QDateTime iso = QDateTime::fromString(text, Qt::ISODateWithMs);
    if (iso.isValid())
        return iso.toLocalTime();
    return std::nullopt;
}

std::optional<double> parseNumber(const QString &given)
{
    QString text = given.trimmed();
    if (text.isEmpty())
        return std::nullopt;
    if (!text.contains(QLatin1Char('.')) && text.count(QLatin1Char(',')) == 1)
        text.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double value = QLocale::c().toDouble(text, &ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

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
        if (unit == QLatin1String("h") || unit == QLatin1String("hr") || unit == QLatin1String("hrs") ||
            unit == QLatin1String("hour") || unit == QLatin1String("hours"))
            factor = 3600;
        else if (unit == QLatin1String("m") || unit == QLatin1String("min") || unit == QLatin1String("mins") ||
                 unit == QLatin1String("minute") || unit == QLatin1String("minutes"))
            factor = 60;
        else if (unit == QLatin1String("s") || unit == QLatin1String("sec") || unit == QLatin1String("secs") ||
                 unit == QLatin1String("second") || unit == QLatin1String("seconds"))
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

std::optional<double> metresPerUnit(const QString &given)
{
    const QString unit = given.trimmed().toLower();
    if (unit == QLatin1String("m") || unit == QLatin1String("meters") || unit == QLatin1String("metres") ||
        unit == QLatin1String("meter") || unit == QLatin1String("metre"))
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

struct LineFault {
    QString reason;
};

std::optional<LoadKind> loadKindOf(const QString &given)
{
    const QString unit = given.trimmed().toLower();
    if (unit.isEmpty() || unit == QLatin1String("kg") || unit == QLatin1String("kgs") ||
        unit == QLatin1String("kilograms"))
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
    if (text.trimmed().isEmpty())
        return std::nullopt;
    const double value = number(text, column);
    if (value < 0 || value > 1e7 || std::fabs(value - std::round(value)) > 1e-9)
        throw LineFault{QStringLiteral("The %1 \"%2\" is not a whole number of zero or more.")
                          .arg(column, shownValue(text.trimmed()))};
    return qint64(std::llround(value));
}

// Where the first invalid UTF-8 sequence starts, or -1.
qsizetype firstInvalidUtf8(const QByteArray &bytes)
{
    const auto *s = reinterpret_cast<const unsigned char *>(bytes.constData());
    const qsizetype n = bytes.size();
    qsizetype i = 0;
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
        if (i + extra >= n)
            return i;
        for (int k = 1; k <= extra; ++k) {
            if ((s[i + k] & 0xC0) != 0x80)
                return i;
            cp = (cp << 6) | (s[i + k] & 0x3F);
        }
        if ((extra == 1 && cp < 0x80) || (extra == 2 && cp < 0x800) || (extra == 3 && cp < 0x10000) ||
            cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
            return i;
        i += extra + 1;
    }
    return -1;
}

int lineAt(const QByteArray &bytes, qsizetype position)
{
    return int(std::count(bytes.constBegin(), bytes.constBegin() + position, '\n')) + 1;
}

} // namespace

ParsedHistory parseHistoryCsv(const QByteArray &bytes)
{
    if (bytes.trimmed().isEmpty() || bytes == "\xEF\xBB\xBF")
        throw Exception(QStringLiteral("The file is empty."));
    if (const qsizetype nul = bytes.indexOf('\0'); nul >= 0)
        throw Exception(QStringLiteral("The file is not a text file: it holds binary data (line %1).")
                            .arg(lineAt(bytes, nul)));
    if (const qsizetype bad = firstInvalidUtf8(bytes); bad >= 0)
        throw Exception(QStringLiteral("The file is not UTF-8 text (line %1).").arg(lineAt(bytes, bad)));
    const QString text = QString::fromUtf8(bytes);

    // Comma as RFC 4180 has it; a header with semicolons and no comma is read with semicolons.
    const qsizetype firstBreak = text.indexOf(QLatin1Char('\n'));
    const QString firstLine = firstBreak < 0 ? text : text.left(firstBreak);
    const QChar separator = !firstLine.contains(QLatin1Char(',')) && firstLine.contains(QLatin1Char(';'))
                                ? QLatin1Char(';')
                                : QLatin1Char(',');
    const QList<csv::Record> records = csv::read(text, separator);
    if (records.isEmpty())
        throw Exception(QStringLiteral("The file is empty."));

    // Columns by header name, in any order.
    QHash<QString, int> columnOf;
    const QStringList &headerFields = records.first().fields;
    for (qsizetype i = 0; i < headerFields.size(); ++i)
        columnOf.insert(headerKey(headerFields[i]), int(i));
    const auto column = [&](const char *name) { return columnOf.value(headerKey(QString::fromLatin1(name)), -1); };
    for (const char *required : {"Date", "Exercise Name"})
        if (column(required) < 0)
            throw Exception(QStringLiteral("The file is not a history CSV: the column \"%1\" is missing.")
                                .arg(QString::fromLatin1(required)));
    const int cDate = column("Date"), cWorkout = column("Workout Name"), cDuration = column("Duration"),
              cExercise = column("Exercise Name"), cOrder = column("Set Order"), cWeight = column("Weight"),
              cWeightUnit = column("Weight Unit"), cReps = column("Reps"), cDistance = column("Distance"),
              cDistanceUnit = column("Distance Unit"), cSeconds = column("Seconds"), cNotes = column("Notes"),
              cWorkoutNotes = column("Workout Notes");

    // Our own export (its header, in its order) protected its text cells against spreadsheets;
    // another tracker's file is read as it is.
    bool ownExport = headerFields.size() == historyHeader().size();
    for (qsizetype i = 0; ownExport && i < headerFields.size(); ++i)
        ownExport = headerKey(headerFields[i]) == headerKey(historyHeader()[i]);
    const auto textCell = [ownExport](const QString &cell) {
        return (ownExport ? unprotectedCell(cell) : cell).trimmed();
    };

    ParsedHistory out;
    QHash<QString, std::optional<QDateTime>> dates; // a workout's lines repeat its date
    QHash<QPair<qint64, QString>, qsizetype> workoutIndex;
    QSet<QString> exerciseKeys;
    for (qsizetype r = 1; r < records.size(); ++r) {
        const csv::Record &record = records[r];
        const auto at = [&](int c) { return c >= 0 && c < record.fields.size() ? record.fields[c] : QString(); };
        try {
            if (record.fields.size() > headerFields.size())
                throw LineFault{QStringLiteral("The line has %1 fields; the header has %2.")
                                    .arg(record.fields.size())
                                    .arg(headerFields.size())};
            const QString dateText = at(cDate).trimmed();
            if (dateText.isEmpty())
                throw LineFault{QStringLiteral("The date is missing.")};
            auto dateIt = dates.find(dateText);
            if (dateIt == dates.end())
                dateIt = dates.insert(dateText, parseDate(dateText));
            if (!*dateIt)
                throw LineFault{QStringLiteral("The date \"%1\" cannot be read.").arg(shownValue(dateText))};
            ImportedSet set;
            set.line = record.line;
            set.exerciseName = textCell(at(cExercise));
            if (set.exerciseName.isEmpty())
                throw LineFault{QStringLiteral("The exercise name is missing.")};
            if (set.exerciseName.size() > kMaxExerciseName)
                throw LineFault{QStringLiteral("The exercise name is longer than %1 characters.").arg(kMaxExerciseName)};
            set.setOrder = count(at(cOrder), QStringLiteral("set order"));
            if (!at(cWeight).trimmed().isEmpty()) {
                const double load = number(at(cWeight), QStringLiteral("weight"));
                const auto kind = loadKindOf(at(cWeightUnit));
                if (!kind)
                    throw LineFault{QStringLiteral("The weight unit \"%1\" is unknown (kg or lbs).")
                                        .arg(shownValue(at(cWeightUnit).trimmed()))};
                set.loadKind = *kind;
                set.load = isPounds(at(cWeightUnit)) ? load * kKilogramsPerPound : load;
            }
            set.reps = count(at(cReps), QStringLiteral("reps"));
            if (!at(cDistance).trimmed().isEmpty()) {
                const double distance = number(at(cDistance), QStringLiteral("distance"));
                if (distance < 0)
                    throw LineFault{QStringLiteral("The distance \"%1\" is below zero.")
                                          .arg(shownValue(at(cDistance).trimmed()))};
                const QString unitText = at(cDistanceUnit).trimmed();
                // Without a unit a distance is in metres, the unit the store keeps.
                const auto perUnit = unitText.isEmpty() ? std::optional<double>(1.0) : metresPerUnit(unitText);
                if (!perUnit)
                    throw LineFault{QStringLiteral("The distance unit \"%1\" is unknown (m, km, mi, ft or yd).")
                                        .arg(shownValue(unitText))};
                set.distanceMetres = distance * *perUnit;
                if (*set.distanceMetres > 1e9)
                    throw LineFault{QStringLiteral("The distance \"%1\" is too large.")
                                          .arg(shownValue(at(cDistance).trimmed()))};
            }
            set.seconds = count(at(cSeconds), QStringLiteral("seconds"));
            set.notes = textCell(at(cNotes));
            const QString workoutName = textCell(at(cWorkout));
            const QString workoutNotes = textCell(at(cWorkoutNotes));
            // The whole line is refused rather than a note cut short: the import is all or
            // nothing, and a note that size is no note but a mistake (or an attack) in the file.
            if (set.notes.size() > kMaxImportedText)
                throw LineFault{QStringLiteral("The notes are longer than %1 characters.").arg(kMaxImportedText)};
            if (workoutNotes.size() > kMaxImportedText)
                throw LineFault{
                    QStringLiteral("The workout notes are longer than %1 characters.").arg(kMaxImportedText)};
            if (workoutName.size() > kMaxImportedText)
                throw LineFault{QStringLiteral("The workout name is longer than %1 characters.").arg(kMaxImportedText)};
            std::optional<qint64> duration;
            if (!at(cDuration).trimmed().isEmpty()) {
                duration = parseDuration(at(cDuration));
                if (!duration)
                    throw LineFault{QStringLiteral("The duration \"%1\" cannot be read.")
                                          .arg(shownValue(at(cDuration).trimmed()))};
            }

            const QDateTime startedAt = **dateIt;
            const QPair<qint64, QString> key(startedAt.toSecsSinceEpoch(), workoutName);
            auto wIt = workoutIndex.find(key);
            if (wIt == workoutIndex.end()) {
                ImportedWorkout workout;
                workout.startedAt = startedAt;
                workout.name = workoutName;
                wIt = workoutIndex.insert(key, out.workouts.size());
                out.workouts.append(std::move(workout));
            }
            ImportedWorkout &workout = out.workouts[*wIt];
            if (!workout.durationSeconds && duration)
                workout.durationSeconds = duration;
            if (workout.notes.isEmpty())
                workout.notes = workoutNotes;
            const QString exerciseKey = set.exerciseName.toLower();
            if (!exerciseKeys.contains(exerciseKey)) {
                exerciseKeys.insert(exerciseKey);
                out.exerciseNames.append(set.exerciseName);
            }
            workout.sets.append(std::move(set));
            ++out.setCount;
        } catch (const LineFault &fault) {
            out.problems.append({record.line, fault.reason});
        }
    }
    return out;
}

} // namespace liftora::transfer
