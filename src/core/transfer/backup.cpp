#include "backup.h"

#include "../common/exception.h"
#include "../config/build_info.h"
#include "../database/database.h"
#include "../security/outside_addresses.h"
#include "../security/owner_only.h"
#include "shown_value.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QRegularExpression>
#include <QSaveFile>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <array>
#include <cstdio>
#include <functional>
#include <istream>
#include <optional>
#include <streambuf>
#include <tuple>
#include <type_traits>
#include <vector>

namespace liftora::transfer {

namespace {

using namespace db;
using Json = nlohmann::json;

// The ten tables in creation order: parents before the rows that name them.
template <typename... Rs>
struct TypeList {
    static constexpr std::size_t size = sizeof...(Rs);
};
using Tables = TypeList<Phase, ExerciseTag, Exercise, ExerciseTagAssignment, ExercisePhaseConfig, ExercisePhaseSet,
                        WorkoutPlan, WorkoutPlanExercise, WorkoutSession, WorkoutSet>;
constexpr std::size_t kTableCount = Tables::size;

template <typename F, typename... Rs>
void forEachTable(TypeList<Rs...>, F &&f)
{
    std::size_t index = 0;
    (f(std::type_identity<Rs>{}, index++), ...);
}
template <typename F>
void forEachTable(F &&f)
{
    forEachTable(Tables{}, std::forward<F>(f));
}

template <typename R>
using CompanionOf = decltype(std::declval<const R &>().toCompanion());

const char *tableName(std::size_t index)
{
    return allTables()[index]->name;
}

std::optional<std::size_t> tableIndex(std::string_view name)
{
    const auto tables = allTables();
    for (std::size_t i = 0; i < tables.size(); ++i)
        if (name == tables[i]->name)
            return i;
    return std::nullopt;
}

// "exercises (id)" -> the index of "exercises".
std::size_t referencedTable(const char *references)
{
    // Without a space find() gives npos and substr() keeps the whole text. The specs must name one
    // of the ten tables, because an unknown name ends up as index 0.
    const std::string_view text(references);
    return tableIndex(text.substr(0, text.find(' '))).value_or(0);
}

// A null progress is allowed and ignored. Relaxed order is enough, since the number stands alone
// and no other data here is handed over through it.
void setProgress(const Progress &progress, int permille)
{
    if (progress)
        progress->store(std::clamp(permille, 0, 1000), std::memory_order_relaxed);
}

// ---- writing ----

QString timeText(const QDateTime &time)
{
    return time.toUTC().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss'Z'"));
}

// The text forms below are written by hand: a backup holds a few hundred thousand values, and a
// JSON object or a QDateTime format per value would take most of the export's time.

void putJson(std::string &out, const QString &v)
{
    static constexpr char hex[] = "0123456789abcdef";
    const QByteArray utf8 = v.toUtf8();
    out += '"';
    for (const char ch : utf8) {
        const auto c = static_cast<unsigned char>(ch);
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            if (c < 0x20) {
                out += "\\u00";
                out += hex[c >> 4];
                out += hex[c & 0xF];
            } else {
                out += ch;
            }
        }
    }
    out += '"';
}
void putJson(std::string &out, qint64 v)
{
    out += std::to_string(v);
}
void putJson(std::string &out, double v)
{
    if (!std::isfinite(v)) {
        out += "null";
        return;
    }
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, v);
    out.append(buffer, result.ptr);
}
void putJson(std::string &out, bool v)
{
    out += v ? "true" : "false";
}

// "2025-03-01T13:05:09Z" from Unix seconds (days to a civil date: Howard Hinnant's algorithm).
void putJson(std::string &out, const QDateTime &v)
{
    const qint64 seconds = toUnixSeconds(v);
    qint64 days = seconds >= 0 ? seconds / 86400 : -((-seconds + 86399) / 86400);
    const qint64 ofDay = seconds - days * 86400;
    days += 719468;
    const qint64 era = (days >= 0 ? days : days - 146096) / 146097;
    const qint64 doe = days - era * 146097;
    const qint64 yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const qint64 doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const qint64 mp = (5 * doy + 2) / 153;
    const qint64 day = doy - (153 * mp + 2) / 5 + 1;
    const qint64 month = mp < 10 ? mp + 3 : mp - 9;
    const qint64 year = yoe + era * 400 + (month <= 2 ? 1 : 0);
    char buffer[40];
    const int length = std::snprintf(buffer, sizeof buffer, "\"%04lld-%02lld-%02lldT%02lld:%02lld:%02lldZ\"",
                                     static_cast<long long>(year), static_cast<long long>(month),
                                     static_cast<long long>(day), static_cast<long long>(ofDay / 3600),
                                     static_cast<long long>(ofDay / 60 % 60), static_cast<long long>(ofDay % 60));
    out.append(buffer, std::size_t(length));
}
template <typename T>
void putJson(std::string &out, const std::optional<T> &v)
{
    if (v)
        putJson(out, *v);
    else
        out += "null";
}

template <typename R>
void putRow(std::string &out, const R &row)
{
    const auto &columns = R::tableSpec().columns;
    out += '{';
    row.forEachField([&](std::size_t i, const auto &value) {
        if (i > 0)
            out += ',';
        out += '"';
        out += columns[i].name;
        out += "\":";
        putJson(out, value);
    });
    out += '}';
}

// Throws when `path` may not be written as `overwrite` says.
void checkExportTarget(const QString &path, Overwrite overwrite)
{
    if (!isLocalAbsolutePath(path))
        throw Exception(QStringLiteral("A backup needs an absolute path to a file on this computer, not \"%1\".")
                            .arg(shownValue(path)));
    const QFileInfo info(path);
    if (!info.dir().exists())
        throw Exception(QStringLiteral("The folder \"%1\" does not exist.")
                            .arg(shownValue(QDir::toNativeSeparators(info.absolutePath()))));
    if (!info.exists() && !info.isSymLink())
        return;
    if (!info.isFile())
        throw Exception(
            QStringLiteral("\"%1\" exists and is not a regular file; nothing was written.").arg(shownValue(path)));
    if (overwrite == Overwrite::backupsOnly && !isLiftoraBackup(path))
        throw Exception(
            QStringLiteral("\"%1\" exists and is not a Liftora backup; it was left as it is. Choose another "
                           "file name.")
                .arg(shownValue(path)));
}

// Text is handed to the file in pieces of about this size, so an export holds one piece and
// one row, never the whole store.
constexpr std::size_t kWriteChunkBytes = std::size_t(1) << 20;

void writeOut(QSaveFile &file, std::string &out, const QString &path)
{
    if (file.write(out.data(), qint64(out.size())) != qint64(out.size()))
        throw Exception(
            QStringLiteral("The backup could not be written to \"%1\": %2").arg(shownValue(path), file.errorString()));
    out.clear();
}

// On the store's worker, in one request: the rows are written as they are read, so the file is
// one consistent picture of the store however large it is. The header first, then the tables,
// one row per line.
BackupExport writeBackupFile(Connection &c, const QString &path, Overwrite overwrite, const Progress &progress)
{
    // Asked again just before writing: the store may have taken a while to start the request.
    checkExportTarget(path, overwrite);
    BackupExport result;
    result.path = path;
    forEachTable([&](auto, std::size_t index) {
        sqlite3_stmt *stmt = c.statement(std::string("SELECT count(*) FROM \"") + tableName(index) + "\"");
        db::detail::StatementReset reset{stmt};
        qint64 rows = 0;
        if (stepRow(c, stmt))
            readColumn(stmt, 0, rows);
        result.tables.append({QLatin1String(tableName(index)), rows});
        result.rows += rows;
    });
    setProgress(progress, 50);

    QSaveFile file(path);
    // The backup holds the user's whole training record: for the owner's eyes only.
    bool madeTarget = false;
    QString error;
    if (!owneronly::openSaveFile(file, &madeTarget, &error))
        throw Exception(QStringLiteral("The backup could not be written to \"%1\": %2").arg(shownValue(path), error));
    try {
        std::string out;
        out.reserve(kWriteChunkBytes + 4096);
        out += "{\n\"format\": " + Json(kBackupFormatName).dump();
        out += ",\n\"format_version\": " + std::to_string(kBackupFormatVersion);
        out += ",\n\"app_version\": " + Json(buildinfo::version().toStdString()).dump();
        out += ",\n\"exported_at\": " + Json(timeText(QDateTime::currentDateTimeUtc()).toStdString()).dump();
        out += ",\n\"schema_version\": " + std::to_string(kSchemaVersion);
        out += ",\n\"tables\": {";
        qint64 written = 0;
        forEachTable([&](auto type, std::size_t index) {
            using R = typename decltype(type)::type;
            out += index == 0 ? "\n" : ",\n";
            out += '"';
            out += tableName(index);
            out += "\": [";
            sqlite3_stmt *stmt = c.statement("SELECT " + R::tableSpec().selectColumnsSql() + " FROM \""
                                             + tableName(index) + "\" ORDER BY rowid");
            db::detail::StatementReset reset{stmt};
            bool first = true;
            R row;
            while (stepRow(c, stmt)) {
                row.forEachField([&](std::size_t i, auto &field) { readColumn(stmt, int(i), field); });
                out += first ? "\n" : ",\n";
                first = false;
                putRow(out, row);
                if (out.size() >= kWriteChunkBytes)
                    writeOut(file, out, path);
                if (++written % 2048 == 0 && result.rows > 0)
                    setProgress(progress, 50 + int(written * 900 / result.rows));
            }
            out += first ? "]" : "\n]";
        });
        out += "\n}\n}\n";
        writeOut(file, out, path);
        if (!file.commit())
            throw Exception(QStringLiteral("The backup could not be written to \"%1\": %2")
                                .arg(shownValue(path), file.errorString()));
    } catch (...) {
        file.cancelWriting();
        if (madeTarget)
            QFile::remove(path);
        throw;
    }
    setProgress(progress, 1000);
    return result;
}

// ---- reading ----

QString rowLabel(std::size_t table, qsizetype number, const QString &id)
{
    return id.isEmpty() ? QStringLiteral("Row %1 of table \"%2\"").arg(number).arg(QLatin1String(tableName(table)))
                        : QStringLiteral("Row %1 of table \"%2\" (id \"%3\")")
                              .arg(number)
                              .arg(QLatin1String(tableName(table)), shownValue(id));
}

// Each overload fills the slot and returns an empty text, or leaves the slot alone and returns the
// end of a sentence that parseRow() puts after the column name, as in "id is not text." JSON null
// never gets here, because parseRow() handles it first.
QString readSlot(const Json &v, Value<QString> &slot)
{
    if (!v.is_string())
        return QStringLiteral("is not text");
    slot = QString::fromStdString(v.get_ref<const std::string &>());
    return {};
}

QString readSlot(const Json &v, Value<qint64> &slot)
{
    // The parser keeps large positive numbers as unsigned; one above INT64_MAX would turn negative
    // in the conversion, so it is refused. 3.0 is refused too, since the parser reads it as a
    // floating-point number.
    if (v.is_number_integer() && !(v.is_number_unsigned() && v.get<std::uint64_t>() > std::uint64_t(INT64_MAX))) {
        slot = qint64(v.get<std::int64_t>());
        return {};
    }
    return QStringLiteral("is not a whole number");
}

QString readSlot(const Json &v, Value<double> &slot)
{
    // Whole numbers must be accepted as well: putJson() writes 60.0 as 60, which the parser reads
    // back as an integer.
    if (!v.is_number())
        return QStringLiteral("is not a number");
    slot = v.get<double>();
    return {};
}

QString readSlot(const Json &v, Value<bool> &slot)
{
    if (!v.is_boolean())
        return QStringLiteral("is not true or false");
    slot = v.get<bool>();
    return {};
}

// Unix seconds of "2025-03-01T13:05:09Z", the form the app writes; nothing for any other text.
// Three timestamps a row: a general date parser per value would take much of a restore's time.
std::optional<qint64> writtenTimeSeconds(const std::string &text)
{
    if (text.size() != 20 || text[4] != '-' || text[7] != '-' || text[10] != 'T' || text[13] != ':' || text[16] != ':'
        || text[19] != 'Z')
        return std::nullopt;
    const auto number = [&](std::size_t at, std::size_t length) -> qint64 {
        qint64 out = 0;
        for (std::size_t i = at; i < at + length; ++i) {
            if (text[i] < '0' || text[i] > '9')
                return -1;
            out = out * 10 + (text[i] - '0');
        }
        return out;
    };
    const qint64 year = number(0, 4), month = number(5, 2), day = number(8, 2);
    const qint64 hour = number(11, 2), minute = number(14, 2), second = number(17, 2);
    if (year < 0 || month < 1 || month > 12 || day < 1 || hour < 0 || hour > 23 || minute < 0 || minute > 59
        || second < 0 || second > 59)
        return std::nullopt;
    static constexpr int monthDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    if (day > monthDays[month - 1] + (month == 2 && leap ? 1 : 0))
        return std::nullopt;
    // Days from the civil date (Howard Hinnant's algorithm), the inverse of the writer's.
    const qint64 y = year - (month <= 2 ? 1 : 0);
    const qint64 era = y / 400;
    const qint64 yoe = y - era * 400;
    const qint64 doy = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const qint64 doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    const qint64 days = era * 146097 + doe - 719468;
    return days * 86400 + hour * 3600 + minute * 60 + second;
}

QString readSlot(const Json &v, Value<QDateTime> &slot)
{
    const QString problem = QStringLiteral("is not a date and time with a time zone (e.g. 2025-03-01T13:05:09Z)");
    if (!v.is_string())
        return problem;
    if (const auto seconds = writtenTimeSeconds(v.get_ref<const std::string &>())) {
        slot = fromUnixSeconds(*seconds);
        return {};
    }
    const QString text = QString::fromStdString(v.get_ref<const std::string &>());
    const QDateTime time = QDateTime::fromString(text, Qt::ISODateWithMs);
    // Without a zone the instant would depend on where the file is read.
    if (!time.isValid() || time.timeSpec() == Qt::LocalTime)
        return problem;
    slot = fromUnixSeconds(toUnixSeconds(time));
    return {};
}

template <typename R>
struct ParsedRow {
    CompanionOf<R> row;
    qsizetype number = 0; // 1-based within its table
    QString id;
    std::optional<qint64> updatedAt; // the file's updated_at in Unix seconds, when it has one
};

template <typename R>
QString parseRow(const Json &object, std::size_t table, qsizetype number, ParsedRow<R> &out)
{
    const auto &columns = R::tableSpec().columns;
    out.number = number;
    if (!object.is_object())
        return rowLabel(table, number, {}) + QStringLiteral(" is not an object.");
    if (const auto id = object.find("id"); id != object.end() && id->is_string())
        out.id = QString::fromStdString(id->get_ref<const std::string &>());
    for (auto it = object.begin(); it != object.end(); ++it) {
        const bool known =
            std::any_of(columns.begin(), columns.end(), [&](const ColumnSpec &c) { return it.key() == c.name; });
        if (!known)
            return rowLabel(table, number, out.id)
                   + QStringLiteral(": unknown column \"%1\".").arg(shownValue(QString::fromStdString(it.key())));
    }
    QString problem;
    out.row.forEachSlot([&](std::size_t i, auto &slot) {
        const ColumnSpec &col = columns[i];
        if (!problem.isEmpty())
            return;
        const auto it = object.find(col.name);
        if (it == object.end())
            return;
        using Slot = std::decay_t<decltype(slot)>;
        if (it->is_null()) {
            slot = Slot::null();
            return;
        }
        const QString reason = readSlot(*it, slot);
        if (!reason.isEmpty())
            problem = rowLabel(table, number, out.id) + QStringLiteral(": %1 %2.").arg(QLatin1String(col.name), reason);
    });
    if (!problem.isEmpty())
        return problem;
    // A photo path from a file is checked as one the user picks: never a pipe, a device or a share.
    if constexpr (std::is_same_v<R, Exercise>)
        if (out.row.imagePath.hasValue() && !outsidePhotoPath(out.row.imagePath.value()))
            out.row.imagePath = Value<QString>::null();
    // Restored rows wait for the next push, whatever the file says.
    out.row.forEachSlot([&](std::size_t i, auto &slot) {
        using Slot = std::decay_t<decltype(slot)>;
        if constexpr (std::is_same_v<Slot, Value<bool>>) {
            if (std::string_view(columns[i].name) == "is_synced")
                slot = false;
        } else if constexpr (std::is_same_v<Slot, Value<QDateTime>>) {
            if (std::string_view(columns[i].name) == "updated_at" && slot.hasValue())
                out.updatedAt = toUnixSeconds(slot.value());
        }
    });
    // A file written before names and descriptions were checked may hold control characters in
    // them: they go, as from a pulled row, rather than the whole restore being refused.
    detail::cleanLabels(out.row);
    try {
        Connection::validate(out.row, Connection::Mode::Insert);
    } catch (const InvalidDataException &error) {
        QStringList parts;
        for (const InvalidColumn &failure : error.failures()) {
            QString column = failure.column;
            for (const ColumnSpec &c : columns)
                if (failure.column == QLatin1String(c.field))
                    column = QLatin1String(c.name);
            parts << column + QStringLiteral(": ") + failure.reason;
        }
        return rowLabel(table, number, out.id) + QStringLiteral(": ") + parts.join(QStringLiteral("; "));
    }
    return {};
}

// Reads the file in pieces for the parser, so a restore holds one piece and one row of it, never
// the whole file. A row, or a value outside one, longer than kMaxBackupRowBytes ends the read:
// the parser would otherwise hold all of it.
class ChunkedFile : public std::streambuf {
public:
    explicit ChunkedFile(QFile &file) : m_file(file), m_buffer(std::size_t(1) << 20) {}

    qint64 position() const { return m_start + (gptr() - eback()); }
    // Where the piece that is measured against the bound begins.
    void mark() { m_mark = position(); }
    bool tooLong() const { return m_tooLong; }
    bool failed() const { return m_failed; }

protected:
    int_type underflow() override
    {
        if (gptr() < egptr())
            return traits_type::to_int_type(*gptr());
        m_start += egptr() - eback();
        if (m_start - m_mark > kMaxBackupRowBytes) {
            m_tooLong = true;
            return traits_type::eof();
        }
        const qint64 n = m_file.read(m_buffer.data(), qint64(m_buffer.size()));
        if (n <= 0) {
            m_failed = n < 0;
            setg(m_buffer.data(), m_buffer.data(), m_buffer.data());
            return traits_type::eof();
        }
        setg(m_buffer.data(), m_buffer.data(), m_buffer.data() + n);
        return traits_type::to_int_type(*gptr());
    }

private:
    QFile &m_file;
    std::vector<char> m_buffer;
    qint64 m_start = 0;
    qint64 m_mark = 0;
    bool m_tooLong = false;
    bool m_failed = false;
};

// Follows the parser through the file (a header, then tables of rows) and hands each row, as a
// small JSON object of its own, to `onRow`; the header's values are checked as they come. Any
// problem stops the parse with its message in `problem`.
class BackupReader {
public:
    using RowHandler = std::function<QString(std::size_t table, qsizetype number, const Json &row)>;

    BackupReader(QString path, ChunkedFile &input, RowHandler onRow)
        : m_path(std::move(path)), m_input(input), m_onRow(std::move(onRow))
    {}

    QString problem;
    QString appVersion;
    QDateTime exportedAt;
    // 0 until the file has said it (a file the app wrote says it before its tables).
    int formatVersion = 0;

    // What the whole file must have said, once it has been read without a problem.
    QString finalProblem() const
    {
        if (m_notObject)
            return notBackup(QStringLiteral("it is not a JSON object."));
        if (!m_sawFormat)
            return notBackup(QStringLiteral("it has no format name."));
        if (!m_sawVersion)
            return notBackup(QStringLiteral("its format version is not a whole number from 1 up."));
        if (!m_sawTables)
            return notBackup(QStringLiteral("it holds no tables."));
        return {};
    }

    // ---- the parser's events ----
    bool null() { return scalar(Json()); }
    bool boolean(bool v) { return scalar(Json(v)); }
    bool number_integer(Json::number_integer_t v) { return scalar(Json(v)); }
    bool number_unsigned(Json::number_unsigned_t v) { return scalar(Json(v)); }
    bool number_float(Json::number_float_t v, const std::string &) { return scalar(Json(v)); }
    bool string(std::string &v) { return scalar(Json(std::move(v))); }
    bool binary(Json::binary_t &) { return scalar(Json()); }
    bool start_object(std::size_t) { return open(true); }
    bool end_object() { return close(); }
    bool start_array(std::size_t) { return open(false); }
    bool end_array() { return close(); }
    bool key(std::string &name)
    {
        if (m_skipFrom != 0)
            return true;
        if (m_depth == 1) {
            m_input.mark();
            m_topKey = std::move(name);
        } else if (m_depth == 2) {
            m_input.mark();
            const auto index = tableIndex(name);
            if (!index)
                return stop(QStringLiteral("The backup \"%1\" holds a table this version does not know: \"%2\".")
                                .arg(shownValue(m_path), shownValue(QString::fromStdString(name))));
            m_table = *index;
            m_tableKey = std::move(name);
            m_number = 0;
        } else if (m_depth == 4) {
            m_column = std::move(name);
        }
        return true;
    }
    bool parse_error(std::size_t position, const std::string &, const nlohmann::detail::exception &)
    {
        if (!problem.isEmpty())
            return false;
        if (m_input.tooLong())
            problem = notBackup(QStringLiteral("it holds a row or value of more than %1 MB, larger than any a backup "
                                               "holds (at byte %2).")
                                    .arg(kMaxBackupRowBytes >> 20)
                                    .arg(qulonglong(m_input.position())));
        else if (m_input.failed())
            problem = QStringLiteral("The file \"%1\" could not be read.").arg(shownValue(m_path));
        else
            problem = notBackup(QStringLiteral("it is not JSON (error at byte %1).").arg(qulonglong(position)));
        return false;
    }

private:
    QString notBackup(const QString &why) const
    {
        return QStringLiteral("The file \"%1\" is not a Liftora backup: ").arg(shownValue(m_path)) + why;
    }
    bool stop(QString message)
    {
        problem = std::move(message);
        return false;
    }
    bool deliver(const Json &row)
    {
        QString rowProblem = m_onRow(m_table, ++m_number, row);
        if (!rowProblem.isEmpty())
            return stop(QStringLiteral("The backup \"%1\" was not restored. ").arg(shownValue(m_path)) + rowProblem);
        m_input.mark();
        return true;
    }

    bool open(bool object)
    {
        const int depth = ++m_depth;
        // A backup nests four levels deep; deeper text is not one.
        if (depth > 8)
            return stop(notBackup(QStringLiteral("it nests deeper than a backup does.")));
        if (m_skipFrom != 0)
            return true;
        switch (depth) {
        case 1:
            if (!object) {
                m_notObject = true;
                m_skipFrom = depth;
            }
            return true;
        case 2:
            if (m_topKey == "tables") {
                if (!object)
                    return stop(notBackup(QStringLiteral("it holds no tables.")));
                m_sawTables = true;
                return true;
            }
            if (m_topKey == "format")
                return stop(notBackup(QStringLiteral("it has no format name.")));
            if (m_topKey == "format_version")
                return stop(notBackup(QStringLiteral("its format version is not a whole number from 1 up.")));
            m_skipFrom = depth;
            return true;
        case 3:
            if (object)
                return notAList();
            return true;
        case 4:
            m_input.mark();
            m_row = object ? Json::object() : Json::array();
            if (!object)
                m_skipFrom = depth;
            return true;
        default:
            // A list or object where a column's value belongs: kept as such, so the row's check
            // names the column and what it should be.
            m_row[m_column] = object ? Json::object() : Json::array();
            m_skipFrom = depth;
            return true;
        }
    }

    bool close()
    {
        const int depth = m_depth--;
        if (m_skipFrom != 0) {
            if (depth != m_skipFrom)
                return true;
            m_skipFrom = 0;
        }
        return depth == 4 ? deliver(m_row) : true;
    }

    bool notAList()
    {
        return stop(QStringLiteral("Table \"%1\" of the backup \"%2\" is not a list of rows.")
                        .arg(shownValue(QString::fromStdString(m_tableKey)), shownValue(m_path)));
    }

    bool scalar(Json v)
    {
        if (m_skipFrom != 0)
            return true;
        switch (m_depth) {
        case 0:
            m_notObject = true;
            return true;
        case 1:
            m_input.mark();
            return topValue(v);
        case 2:
            return notAList();
        case 3:
            return deliver(v);
        default:
            m_row[m_column] = std::move(v);
            return true;
        }
    }

    bool topValue(const Json &v)
    {
        if (m_topKey == "format") {
            if (!v.is_string())
                return stop(notBackup(QStringLiteral("it has no format name.")));
            if (v.get_ref<const std::string &>() != kBackupFormatName)
                return stop(notBackup(QStringLiteral("its format is \"%1\", not \"%2\".")
                                          .arg(shownValue(QString::fromStdString(v.get_ref<const std::string &>())),
                                               QLatin1String(kBackupFormatName))));
            m_sawFormat = true;
        } else if (m_topKey == "format_version") {
            if (!v.is_number_integer() || v.get<std::int64_t>() < 1)
                return stop(notBackup(QStringLiteral("its format version is not a whole number from 1 up.")));
            if (v.get<std::int64_t>() > kBackupFormatVersion)
                return stop(QStringLiteral("The file \"%1\" was written by a newer Liftora (backup format version %2); "
                                           "this version reads versions up to %3. Update Liftora to restore it.")
                                .arg(shownValue(m_path))
                                .arg(qlonglong(v.get<std::int64_t>()))
                                .arg(kBackupFormatVersion));
            formatVersion = int(v.get<std::int64_t>());
            m_sawVersion = true;
        } else if (m_topKey == "app_version" && v.is_string()) {
            appVersion = QString::fromStdString(v.get_ref<const std::string &>());
        } else if (m_topKey == "exported_at" && v.is_string()) {
            exportedAt =
                QDateTime::fromString(QString::fromStdString(v.get_ref<const std::string &>()), Qt::ISODateWithMs);
        } else if (m_topKey == "tables") {
            return stop(notBackup(QStringLiteral("it holds no tables.")));
        }
        return true;
    }

    QString m_path;
    ChunkedFile &m_input;
    RowHandler m_onRow;
    int m_depth = 0;
    int m_skipFrom = 0; // the depth of the value whose insides are passed over; 0: none
    std::string m_topKey;
    std::string m_tableKey;
    std::string m_column;
    std::size_t m_table = 0;
    qsizetype m_number = 0;
    Json m_row;
    bool m_notObject = false;
    bool m_sawFormat = false;
    bool m_sawVersion = false;
    bool m_sawTables = false;
};

// ---- restoring ----

bool isColumn(const ColumnSpec &column, std::string_view name)
{
    return std::string_view(column.name) == name;
}

template <typename C>
bool hasColumn(std::string_view name)
{
    const auto &columns = C::tableSpec().columns;
    return std::any_of(columns.begin(), columns.end(), [&](const ColumnSpec &col) { return isColumn(col, name); });
}

// Whether a stored row already holds what the file's row says: every column the file names,
// apart from the bookkeeping that a restore sets itself (is_synced, updated_at).
template <typename C>
bool holdsTheSame(const C &file, const C &stored)
{
    const auto &columns = C::tableSpec().columns;
    bool same = true;
    file.forEachSlot([&](std::size_t i, const auto &slot) {
        if (!same || !slot.isPresent() || isColumn(columns[i], "is_synced") || isColumn(columns[i], "updated_at"))
            return;
        stored.forEachSlot([&](std::size_t j, const auto &other) {
            if constexpr (std::is_same_v<std::decay_t<decltype(slot)>, std::decay_t<decltype(other)>>)
                if (i == j && !(slot == other))
                    same = false;
        });
    });
    return same;
}

template <typename C>
std::optional<qint64> updatedAtOf(const C &row)
{
    std::optional<qint64> out;
    const auto &columns = C::tableSpec().columns;
    row.forEachSlot([&](std::size_t i, const auto &slot) {
        if constexpr (std::is_same_v<std::decay_t<decltype(slot)>, Value<QDateTime>>)
            if (isColumn(columns[i], "updated_at") && slot.hasValue())
                out = toUnixSeconds(slot.value());
    });
    return out;
}

// A row written back over a newer one counts as an edit made now, as every edit in the app
// does: a sync then carries it as the latest change, also to a server that keeps the newest.
template <typename C>
C editedNow(C row, const QDateTime &now)
{
    const auto &columns = C::tableSpec().columns;
    row.forEachSlot([&](std::size_t i, auto &slot) {
        if constexpr (std::is_same_v<std::decay_t<decltype(slot)>, Value<QDateTime>>)
            if (isColumn(columns[i], "updated_at"))
                slot = now;
    });
    return row;
}

// A preview runs the restore as it would run and then takes it back: it ends by throwing this.
struct DryRunDone {};

// On the store's worker: reads the file row by row and restores each as it comes, in one
// all-or-nothing transaction, so neither the file nor the store is ever held in memory. What
// needs the whole file (an id of another table in the store, a reference to a row further on)
// is checked at the end against the ids the file named, kept in a temporary table. With `write`
// false the transaction is rolled back once the counts are in.
class Restorer {
public:
    Restorer(Connection &c, QString path, Progress progress, RestoreOptions options, int from, int to)
        : m_c(c), m_path(std::move(path)), m_progress(std::move(progress)), m_options(options), m_from(from), m_to(to)
    {
        forEachTable([&](auto, std::size_t index) { m_merges[index].table = QLatin1String(tableName(index)); });
    }

    BackupRestore run(bool write)
    {
        const QFileInfo info(m_path);
        if (!isLocalAbsolutePath(m_path))
            throw Exception(
                QStringLiteral("A backup is read from an absolute path to a file on this computer, not \"%1\".")
                    .arg(shownValue(m_path)));
        if (!info.exists())
            throw Exception(QStringLiteral("The file \"%1\" does not exist.").arg(shownValue(m_path)));
        if (!info.isFile())
            throw Exception(QStringLiteral("\"%1\" is not a regular file.").arg(shownValue(m_path)));
        if (info.size() > kMaxBackupBytes)
            throw Exception(tooLarge());
        QFile file(m_path);
        if (!file.open(QIODevice::ReadOnly))
            throw Exception(
                QStringLiteral("The file \"%1\" could not be read: %2").arg(shownValue(m_path), file.errorString()));
        m_size = std::max<qint64>(info.size(), 1);

        BackupRestore result;
        try {
            m_c.atomicTransaction([&] {
                result = restore(file);
                if (!write)
                    throw DryRunDone{};
            });
        } catch (const DryRunDone &) {}
        setProgress(m_progress, m_to);
        return result;
    }

private:
    QString tooLarge() const
    {
        return QStringLiteral(
                   "The file \"%1\" is larger than %2 GB and was not read: a Liftora backup is never that large.")
            .arg(shownValue(m_path))
            .arg(kMaxBackupBytes >> 30);
    }

    [[noreturn]] void refuse(const QString &problem) const
    {
        throw Exception(QStringLiteral("The backup \"%1\" was not restored. ").arg(shownValue(m_path)) + problem);
    }

    BackupRestore restore(QFile &file)
    {
        m_c.execute("DROP TABLE IF EXISTS temp.\"backup_ids\"");
        m_c.execute("DROP TABLE IF EXISTS temp.\"backup_pending\"");
        m_c.execute("DROP TABLE IF EXISTS temp.\"backup_running\"");
        // Temporary tables live in a file of their own: their pages leave memory as the store's do,
        // beyond a cache of 16 MB (SQLite's 2 MB would write the ids' index out again and again).
        m_c.execute("PRAGMA temp.cache_size = -16384");
        m_c.execute("CREATE TEMP TABLE \"backup_ids\" (\"id\" TEXT PRIMARY KEY, \"tbl\" INTEGER NOT NULL, "
                    "\"number\" INTEGER NOT NULL) WITHOUT ROWID");
        m_c.execute("CREATE TEMP TABLE \"backup_pending\" (\"tbl\" INTEGER NOT NULL, \"number\" INTEGER NOT NULL, "
                    "\"id\" TEXT NOT NULL, \"col\" INTEGER NOT NULL, \"value\" TEXT NOT NULL)");
        // The running workout (live, not finished) and its sets always stay.
        m_c.execute("CREATE TEMP TABLE \"backup_running\" AS SELECT \"id\" FROM \"workout_sessions\" "
                    "WHERE \"is_deleted\" = 0 AND \"finished_at\" IS NULL");

        forEachTable([&](auto, std::size_t index) {
            sqlite3_stmt *stmt =
                m_c.statement(std::string("SELECT NOT EXISTS (SELECT 1 FROM \"") + tableName(index) + "\")");
            db::detail::StatementReset reset{stmt};
            m_wasEmpty[index] = stepRow(m_c, stmt) && sqlite3_column_int(stmt, 0) != 0;
        });

        std::array<std::function<QString(qsizetype, const Json &)>, kTableCount> handlers;
        forEachTable([&](auto type, std::size_t index) {
            using R = typename decltype(type)::type;
            handlers[index] = [this, index](qsizetype number, const Json &row) {
                return restoreRow<R>(index, number, row);
            };
        });
        ChunkedFile input(file);
        const BackupReader *readerOfFile = nullptr;
        BackupReader reader(m_path, input, [&](std::size_t table, qsizetype number, const Json &row) {
            m_formatVersion = readerOfFile->formatVersion;
            if (++m_done % 1024 == 0)
                setProgress(m_progress, m_from + int(input.position() * (m_to - m_from) * 9 / 10 / m_size));
            return handlers[table](number, row);
        });
        readerOfFile = &reader;
        std::istream stream(&input);
        Json::sax_parse(stream, &reader);
        if (!reader.problem.isEmpty())
            throw Exception(reader.problem);
        if (const QString problem = reader.finalProblem(); !problem.isEmpty())
            throw Exception(problem);

        checkIdsAgainstStore();
        checkPendingReferences();
        if (m_options.mode == RestoreMode::backToBackup && m_options.removeNewer)
            removeNewer();
        m_c.execute("DROP TABLE temp.\"backup_ids\"");
        m_c.execute("DROP TABLE temp.\"backup_pending\"");
        m_c.execute("DROP TABLE temp.\"backup_running\"");

        BackupRestore result;
        result.path = m_path;
        result.appVersion = reader.appVersion;
        result.exportedAt = reader.exportedAt;
        for (const TableMerge &merge : m_merges) {
            result.added += merge.added;
            result.replaced += merge.replaced;
            result.kept += merge.kept;
            result.removed += merge.removed;
            result.tables.append(merge);
        }
        return result;
    }

    template <typename R>
    QString restoreRow(std::size_t index, qsizetype number, const Json &json)
    {
        using C = CompanionOf<R>;
        ParsedRow<R> row;
        if (QString problem = parseRow<R>(json, index, number, row); !problem.isEmpty())
            return problem;
        if constexpr (std::is_same_v<R, WorkoutSet>)
            if (m_formatVersion > 0 && m_formatVersion < 2)
                moveDistanceOutOfReps(row.row);
        if (m_c.execute("INSERT OR IGNORE INTO temp.\"backup_ids\" (\"id\", \"tbl\", \"number\") VALUES (?, ?, ?)",
                        {row.id, qint64(index), qint64(number)})
            == 0)
            return twice(index, number, row.id);

        const auto &columns = R::tableSpec().columns;
        row.row.forEachSlot([&](std::size_t i, const auto &slot) {
            using Slot = std::decay_t<decltype(slot)>;
            if constexpr (std::is_same_v<Slot, Value<QString>>) {
                if (!columns[i].references || !slot.hasValue())
                    return;
                // Parents come before their rows in a file the app wrote; any other order is
                // looked at again once the whole file is in.
                if (!rowExists(referencedTable(columns[i].references), slot.value()))
                    m_c.execute("INSERT INTO temp.\"backup_pending\" (\"tbl\", \"number\", \"id\", \"col\", \"value\") "
                                "VALUES (?, ?, ?, ?, ?)",
                                {qint64(index), qint64(number), row.id, qint64(i), slot.value()});
            }
        });

        TableMerge &merge = m_merges[index];
        // A table that was empty holds only the file's rows, each of its own id: nothing to compare.
        const QList<R> stored = m_wasEmpty[index] ? QList<R>() : m_c.select<R>("WHERE \"id\" = ?", {row.id});
        const bool back = m_options.mode == RestoreMode::backToBackup;
        if (stored.isEmpty()) {
            m_c.insert(row.row);
            ++merge.added;
            return {};
        }
        const C storedRow = stored.first().toCompanion();
        if (back ? !holdsTheSame(row.row, storedRow)
                 : row.updatedAt && updatedAtOf(storedRow) && *row.updatedAt > *updatedAtOf(storedRow)) {
            m_c.replace(back ? editedNow(row.row, m_now) : row.row);
            ++merge.replaced;
        } else {
            ++merge.kept;
        }
        return {};
    }

    // A format 1 file kept the whole metres of a distance set in `reps`: they move to where the
    // store keeps them now, as the store's own migration moved them. The set's exercise is in the
    // store by now (parents come first in a file the app wrote), or was there before.
    void moveDistanceOutOfReps(CompanionOf<WorkoutSet> &set)
    {
        if (!set.reps.hasValue() || set.distanceMeters.isPresent() || !set.exerciseId.hasValue())
            return;
        sqlite3_stmt *stmt = m_c.statement("SELECT \"type\" FROM \"exercises\" WHERE \"id\" = ?");
        db::detail::StatementReset reset{stmt};
        m_c.bind(stmt, 1, set.exerciseId.value());
        QString type;
        if (!stepRow(m_c, stmt))
            return;
        readColumn(stmt, 0, type);
        if (type != QLatin1String("distance"))
            return;
        set.distanceMeters = double(set.reps.value());
        set.reps = Value<qint64>::null();
    }

    QString twice(std::size_t index, qsizetype number, const QString &id)
    {
        sqlite3_stmt *stmt = m_c.statement("SELECT \"tbl\", \"number\" FROM temp.\"backup_ids\" WHERE \"id\" = ?");
        db::detail::StatementReset reset{stmt};
        m_c.bind(stmt, 1, id);
        qint64 otherTable = qint64(index);
        qint64 otherNumber = 0;
        if (stepRow(m_c, stmt)) {
            readColumn(stmt, 0, otherTable);
            readColumn(stmt, 1, otherNumber);
        }
        if (std::size_t(otherTable) == index)
            return rowLabel(index, number, {})
                   + QStringLiteral(": the id \"%1\" appears more than once in the table.").arg(shownValue(id));
        // Named as the tables come in the store's order, whichever the file lists first.
        const bool laterHere = index > std::size_t(otherTable);
        return rowLabel(laterHere ? index : std::size_t(otherTable), laterHere ? number : otherNumber, {})
               + QStringLiteral(": the id \"%1\" is also the id of a row of table \"%2\" in the backup.")
                     .arg(shownValue(id), QLatin1String(tableName(laterHere ? std::size_t(otherTable) : index)));
    }

    bool rowExists(std::size_t table, const QString &id)
    {
        sqlite3_stmt *stmt = m_c.statement(std::string("SELECT 1 FROM \"") + tableName(table) + "\" WHERE \"id\" = ?");
        db::detail::StatementReset reset{stmt};
        m_c.bind(stmt, 1, id);
        return stepRow(m_c, stmt);
    }

    // Every id keeps its kind: a file's id that a row of another table holds in the store.
    // Each table is read once against the file's ids, not every id against every table.
    void checkIdsAgainstStore()
    {
        std::optional<std::tuple<qint64, qint64, QString, std::size_t>> first;
        forEachTable([&](auto, std::size_t other) {
            sqlite3_stmt *stmt =
                m_c.statement(std::string("SELECT r.\"tbl\", r.\"number\", r.\"id\" FROM \"") + tableName(other)
                              + "\" s JOIN temp.\"backup_ids\" r ON r.\"id\" = s.\"id\" "
                                "WHERE r.\"tbl\" != ? ORDER BY r.\"tbl\", r.\"number\" LIMIT 1");
            db::detail::StatementReset reset{stmt};
            m_c.bind(stmt, 1, qint64(other));
            if (!stepRow(m_c, stmt))
                return;
            qint64 table = 0;
            qint64 number = 0;
            QString id;
            readColumn(stmt, 0, table);
            readColumn(stmt, 1, number);
            readColumn(stmt, 2, id);
            if (!first || std::tie(table, number) < std::tie(std::get<0>(*first), std::get<1>(*first)))
                first = std::make_tuple(table, number, id, other);
        });
        if (first) {
            const auto &[table, number, id, other] = *first;
            refuse(rowLabel(std::size_t(table), number, {})
                   + QStringLiteral(": the id \"%1\" belongs to a row of table \"%2\" in this app.")
                         .arg(shownValue(id), QLatin1String(tableName(other))));
        }
    }

    // Every reference leads somewhere: those that led nowhere when their row came are asked again.
    void checkPendingReferences()
    {
        sqlite3_stmt *stmt = m_c.statement("SELECT \"tbl\", \"number\", \"id\", \"col\", \"value\" FROM "
                                           "temp.\"backup_pending\" ORDER BY \"tbl\", \"number\", \"col\"");
        db::detail::StatementReset reset{stmt};
        while (stepRow(m_c, stmt)) {
            qint64 table = 0;
            qint64 number = 0;
            qint64 column = 0;
            QString id;
            QString value;
            readColumn(stmt, 0, table);
            readColumn(stmt, 1, number);
            readColumn(stmt, 2, id);
            readColumn(stmt, 3, column);
            readColumn(stmt, 4, value);
            const ColumnSpec &col = allTables()[std::size_t(table)]->columns[std::size_t(column)];
            const std::size_t target = referencedTable(col.references);
            if (!rowExists(target, value))
                refuse(
                    rowLabel(std::size_t(table), number, id)
                    + QStringLiteral(": %1 \"%2\" names no row of table \"%3\", neither in the backup nor in this app.")
                          .arg(QLatin1String(col.name), shownValue(value), QLatin1String(tableName(target))));
        }
    }

    // What was added since the backup goes too: deleted as the app deletes it.
    void removeNewer()
    {
        forEachTable([&](auto type, std::size_t index) {
            using R = typename decltype(type)::type;
            using C = CompanionOf<R>;
            const std::string table = std::string("\"") + tableName(index) + "\"";
            const bool soft = hasColumn<C>("is_deleted");
            std::string where =
                "NOT EXISTS (SELECT 1 FROM temp.\"backup_ids\" r WHERE r.\"id\" = " + table + ".\"id\")";
            if (soft)
                where += " AND \"is_deleted\" = 0";
            if constexpr (std::is_same_v<R, WorkoutSession>)
                where += " AND \"id\" NOT IN (SELECT \"id\" FROM temp.\"backup_running\")";
            if constexpr (std::is_same_v<R, WorkoutSet>)
                where += " AND \"workout_session_id\" NOT IN (SELECT \"id\" FROM temp.\"backup_running\")";
            m_merges[index].removed =
                m_c.execute(soft ? "UPDATE " + table + " SET \"is_deleted\" = 1, \"is_synced\" = 0 WHERE " + where
                                 : "DELETE FROM " + table + " WHERE " + where);
        });
    }

    Connection &m_c;
    QString m_path;
    Progress m_progress;
    RestoreOptions m_options;
    int m_from;
    int m_to;
    qint64 m_size = 1;
    qint64 m_done = 0;
    int m_formatVersion = 0;
    QDateTime m_now = fromUnixSeconds(QDateTime::currentSecsSinceEpoch());
    std::array<TableMerge, kTableCount> m_merges;
    std::array<bool, kTableCount> m_wasEmpty{};
};

QCoro::Task<BackupExport> exportInner(QPointer<AppDatabase> db, QString path, Overwrite overwrite, Progress progress)
{
    checkExportTarget(path, overwrite);
    setProgress(progress, 0);
    if (!db)
        throw Exception(QStringLiteral("The store closed before the backup was written."));
    auto writing = db->call<BackupExport>(
        [path, overwrite, progress](Connection &c) { return writeBackupFile(c, path, overwrite, progress); });
    co_return co_await writing;
}

QCoro::Task<BackupRestore> restoreInner(QPointer<AppDatabase> db, QString path, Progress progress,
                                        RestoreOptions options)
{
    setProgress(progress, 0);
    if (!db)
        throw Exception(QStringLiteral("The store closed before the backup was restored."));
    auto restoring = db->call<BackupRestore>(
        [path, progress, options](Connection &c) { return Restorer(c, path, progress, options, 0, 1000).run(true); });
    co_return co_await restoring;
}

QCoro::Task<BackupPreview> previewInner(QPointer<AppDatabase> db, QString path, Progress progress)
{
    setProgress(progress, 0);
    if (!db)
        throw Exception(QStringLiteral("The store closed before the backup was restored."));
    // Both modes in one request, so that they count against the same store.
    auto counting = db->call<BackupPreview>([path, progress](Connection &c) {
        BackupPreview preview;
        preview.merge = Restorer(c, path, progress, {RestoreMode::merge, false}, 0, 500).run(false);
        preview.backToBackup = Restorer(c, path, progress, {RestoreMode::backToBackup, true}, 500, 1000).run(false);
        preview.path = path;
        preview.exportedAt = preview.merge.exportedAt;
        preview.appVersion = preview.merge.appVersion;
        return preview;
    });
    co_return co_await counting;
}

} // namespace

// Not a coroutine itself: it hands on the task of exportInner(), so even a refused path shows up
// as an exception only when the task is awaited.
QCoro::Task<BackupExport> exportBackup(db::AppDatabase *db, QString path, Overwrite overwrite, Progress progress)
{
    return exportInner(QPointer<db::AppDatabase>(db), std::move(path), overwrite, std::move(progress));
}

QCoro::Task<BackupRestore> restoreBackup(db::AppDatabase *db, QString path, Progress progress, RestoreOptions options)
{
    return restoreInner(QPointer<db::AppDatabase>(db), std::move(path), std::move(progress), options);
}

QCoro::Task<BackupPreview> previewBackup(db::AppDatabase *db, QString path, Progress progress)
{
    return previewInner(QPointer<db::AppDatabase>(db), std::move(path), std::move(progress));
}

// Looks only at the first 4096 bytes and parses nothing, so true means that the file starts like a
// backup, not that it can be restored. A file that cannot be opened gives false, and a backupsOnly
// export then leaves it alone.
bool isLiftoraBackup(const QString &path)
{
    const QFileInfo info(path);
    if (!info.isFile())
        return false;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // The format name is spelled out in the pattern, so it must be changed together with
    // kBackupFormatName; otherwise new backups would no longer be recognised.
    static const QRegularExpression start(QStringLiteral("^\\s*\\{\\s*\"format\"\\s*:\\s*\"liftora-backup\""));
    return start.match(QString::fromUtf8(file.read(4096))).hasMatch();
}

QString suggestedBackupName(const QDate &day)
{
    // 1 March 2025 gives liftora-backup-2025-03-01 followed by the suffix, so names sort by date.
    return QStringLiteral("liftora-backup-%1%2").arg(day.toString(Qt::ISODate), QLatin1String(kBackupSuffix));
}

} // namespace liftora::transfer
