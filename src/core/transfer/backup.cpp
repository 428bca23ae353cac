#include "backup.h"

#include "../common/exception.h"
#include "../common/json_depth.h"
#include "../config/build_info.h"
#include "../database/database.h"
#include "../security/outside_addresses.h"
#include "../security/owner_only.h"
#include "shown_value.h"

#include <QCoroFuture>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QPointer>
#include <QRegularExpression>
#include <QSaveFile>
#include <QSet>
#include <QtConcurrent/QtConcurrentRun>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <array>
#include <tuple>
#include <type_traits>
#include <vector>

namespace liftora::transfer {

namespace {

using namespace db;
using Json = nlohmann::json;

// The ten tables in creation order: parents before the rows that name them.
template <typename... Rs> struct TypeList {
    static constexpr std::size_t size = sizeof...(Rs);
};
using Tables = TypeList<Phase, ExerciseTag, Exercise, ExerciseTagAssignment, ExercisePhaseConfig, ExercisePhaseSet,
                        WorkoutPlan, WorkoutPlanExercise, WorkoutSession, WorkoutSet>;
constexpr std::size_t kTableCount = Tables::size;

template <typename F, typename... Rs> void forEachTable(TypeList<Rs...>, F &&f)
{
    std::size_t index = 0;
    (f(std::type_identity<Rs>{}, index++), ...);
}
template <typename F> void forEachTable(F &&f) { forEachTable(Tables{}, std::forward<F>(f)); }

template <typename R> using CompanionOf = decltype(std::declval<const R &>().toCompanion());

template <typename L> struct PerTable;
template <typename... Rs> struct PerTable<TypeList<Rs...>> {
    using Snapshot = std::tuple<QList<Rs>...>;
};
using Snapshot = PerTable<Tables>::Snapshot;

const char *tableName(std::size_t index) { return allTables()[index]->name; }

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
    const std::string_view text(references);
    return tableIndex(text.substr(0, text.find(' '))).value_or(0);
}

void setProgress(const Progress &progress, int permille)
{
    if (progress)
        progress->store(std::clamp(permille, 0, 1000), std::memory_order_relaxed);
}

// ---- writing ----

QString timeText(const QDateTime &time) { return time.toUTC().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss'Z'")); }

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
void putJson(std::string &out, qint64 v) { out += std::to_string(v); }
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
void putJson(std::string &out, bool v) { out += v ? "true" : "false"; }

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
template <typename T> void putJson(std::string &out, const std::optional<T> &v)
{
    if (v)
        putJson(out, *v);
    else
        out += "null";
}

template <typename R> void putRow(std::string &out, const R &row)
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

struct WriteOutcome {
    QString error;
};

// The whole file as text: a header, then the tables, one row per line.
std::string backupText(const Snapshot &snapshot, const Progress &progress, qint64 totalRows)
{
    std::string out;
    out.reserve(std::size_t(totalRows) * 256 + 1024);
    out += "{\n\"format\": " + Json(kBackupFormatName).dump();
    out += ",\n\"format_version\": " + std::to_string(kBackupFormatVersion);
    out += ",\n\"app_version\": " + Json(buildinfo::version().toStdString()).dump();
    out += ",\n\"exported_at\": " + Json(timeText(QDateTime::currentDateTimeUtc()).toStdString()).dump();
    out += ",\n\"schema_version\": " + std::to_string(kSchemaVersion);
    out += ",\n\"tables\": {";
    qint64 written = 0;
    forEachTable([&](auto type, std::size_t index) {
        using R = typename decltype(type)::type;
        const QList<R> &rows = std::get<QList<R>>(snapshot);
        out += index == 0 ? "\n" : ",\n";
        out += '"';
        out += tableName(index);
        out += "\": [";
        for (qsizetype i = 0; i < rows.size(); ++i) {
            out += i == 0 ? "\n" : ",\n";
            putRow(out, rows[i]);
            if (++written % 2048 == 0 && totalRows > 0)
                setProgress(progress, 200 + int(written * 700 / totalRows));
        }
        out += rows.isEmpty() ? "]" : "\n]";
    });
    out += "\n}\n}\n";
    return out;
}

// Runs on a pool thread: turning a large store into text must not stall the window.
WriteOutcome writeBackupFile(QString path, std::shared_ptr<const Snapshot> snapshot, qint64 totalRows,
                             Progress progress)
{
    const std::string text = backupText(*snapshot, progress, totalRows);
    QSaveFile file(path);
    // The backup holds the user's whole training record: for the owner's eyes only.
    bool madeTarget = false;
    QString error;
    if (!owneronly::openSaveFile(file, &madeTarget, &error))
        return {QStringLiteral("The backup could not be written to \"%1\": %2").arg(shownValue(path), error)};
    if (file.write(text.data(), qint64(text.size())) != qint64(text.size()) || !file.commit()) {
        error = file.errorString();
        if (madeTarget)
            QFile::remove(path);
        return {QStringLiteral("The backup could not be written to \"%1\": %2").arg(shownValue(path), error)};
    }
    setProgress(progress, 1000);
    return {};
}

// Throws when `path` may not be written as `overwrite` says.
void checkExportTarget(const QString &path, Overwrite overwrite)
{
    if (!isLocalAbsolutePath(path))
        throw Exception(QStringLiteral("A backup needs an absolute path to a file on this computer, not \"%1\".").arg(shownValue(path)));
    const QFileInfo info(path);
    if (!info.dir().exists())
        throw Exception(QStringLiteral("The folder \"%1\" does not exist.").arg(shownValue(QDir::toNativeSeparators(info.absolutePath()))));
    if (!info.exists() && !info.isSymLink())
        return;
    if (!info.isFile())
        throw Exception(QStringLiteral("\"%1\" exists and is not a regular file; nothing was written.").arg(shownValue(path)));
    if (overwrite == Overwrite::backupsOnly && !isLiftoraBackup(path))
        throw Exception(QStringLiteral("\"%1\" exists and is not a Liftora backup; it was left as it is. Choose another "
                                       "file name.")
                            .arg(shownValue(path)));
}

// ---- reading ----

QString rowLabel(std::size_t table, qsizetype number, const QString &id)
{
    return id.isEmpty() ? QStringLiteral("Row %1 of table \"%2\"").arg(number).arg(QLatin1String(tableName(table)))
                        : QStringLiteral("Row %1 of table \"%2\" (id \"%3\")")
                              .arg(number)
                              .arg(QLatin1String(tableName(table)), shownValue(id));
}

QString readSlot(const Json &v, Value<QString> &slot)
{
    if (!v.is_string())
        return QStringLiteral("is not text");
    slot = QString::fromStdString(v.get_ref<const std::string &>());
    return {};
}

QString readSlot(const Json &v, Value<qint64> &slot)
{
    if (v.is_number_integer() && !(v.is_number_unsigned() && v.get<std::uint64_t>() > std::uint64_t(INT64_MAX))) {
        slot = qint64(v.get<std::int64_t>());
        return {};
    }
    return QStringLiteral("is not a whole number");
}

QString readSlot(const Json &v, Value<double> &slot)
{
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

QString readSlot(const Json &v, Value<QDateTime> &slot)
{
    const QString problem = QStringLiteral("is not a date and time with a time zone (e.g. 2025-03-01T13:05:09Z)");
    if (!v.is_string())
        return problem;
    const QString text = QString::fromStdString(v.get_ref<const std::string &>());
    const QDateTime time = QDateTime::fromString(text, Qt::ISODateWithMs);
    // Without a zone the instant would depend on where the file is read.
    if (!time.isValid() || time.timeSpec() == Qt::LocalTime)
        return problem;
    slot = fromUnixSeconds(toUnixSeconds(time));
    return {};
}

template <typename R> struct ParsedRow {
    CompanionOf<R> row;
    qsizetype number = 0; // 1-based within its table
    QString id;
    std::optional<qint64> updatedAt; // the file's updated_at in Unix seconds, when it has one
};

template <typename L> struct ParsedTables;
template <typename... Rs> struct ParsedTables<TypeList<Rs...>> {
    using type = std::tuple<std::vector<ParsedRow<Rs>>...>;
};

struct ParsedBackup {
    QString error;
    ParsedTables<Tables>::type tables;
    // Ids of the file's rows, per table.
    std::array<QSet<QString>, kTableCount> ids;
    qint64 rows = 0;
    QDateTime exportedAt;
    QString appVersion;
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
        const bool known = std::any_of(columns.begin(), columns.end(),
                                       [&](const ColumnSpec &c) { return it.key() == c.name; });
        if (!known)
            return rowLabel(table, number, out.id) +
                   QStringLiteral(": unknown column \"%1\".").arg(shownValue(QString::fromStdString(it.key())));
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

// A format 1 file kept the whole metres of a distance set in `reps`: they move to where the
// store keeps them now, as the store's own migration moved them.
void moveDistancesOutOfReps(ParsedBackup &parsed)
{
    QSet<QString> distanceExercises;
    for (const auto &exercise : std::get<std::vector<ParsedRow<Exercise>>>(parsed.tables))
        if (exercise.row.type.hasValue() && exercise.row.type.value() == QLatin1String("distance"))
            distanceExercises.insert(exercise.id);
    for (auto &set : std::get<std::vector<ParsedRow<WorkoutSet>>>(parsed.tables)) {
        if (!set.row.reps.hasValue() || set.row.distanceMeters.isPresent() || !set.row.exerciseId.hasValue() ||
            !distanceExercises.contains(set.row.exerciseId.value()))
            continue;
        set.row.distanceMeters = double(set.row.reps.value());
        set.row.reps = Value<qint64>::null();
    }
}

// Runs on a pool thread: reads, parses and checks the whole file; the store is not touched.
std::shared_ptr<ParsedBackup> readBackup(QString path, Progress progress)
{
    auto parsed = std::make_shared<ParsedBackup>();
    const auto fail = [&](QString message) {
        parsed->error = std::move(message);
        return parsed;
    };
    const QFileInfo info(path);
    if (!isLocalAbsolutePath(path))
        return fail(QStringLiteral("A backup is read from an absolute path to a file on this computer, not \"%1\".").arg(shownValue(path)));
    if (!info.exists())
        return fail(QStringLiteral("The file \"%1\" does not exist.").arg(shownValue(path)));
    if (!info.isFile())
        return fail(QStringLiteral("\"%1\" is not a regular file.").arg(shownValue(path)));
    if (info.size() > kMaxBackupBytes)
        return fail(QStringLiteral("The file \"%1\" is larger than 200 MB and was not read: a Liftora backup is never "
                                   "that large.")
                        .arg(shownValue(path)));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return fail(QStringLiteral("The file \"%1\" could not be read: %2").arg(shownValue(path), file.errorString()));
    // A file that grows while it is read is not read past the cap either.
    const QByteArray bytes = file.read(kMaxBackupBytes + 1);
    if (file.error() != QFileDevice::NoError)
        return fail(QStringLiteral("The file \"%1\" could not be read: %2").arg(shownValue(path), file.errorString()));
    if (bytes.size() > kMaxBackupBytes)
        return fail(QStringLiteral("The file \"%1\" is larger than 200 MB and was not read: a Liftora backup is never "
                                   "that large.")
                        .arg(shownValue(path)));
    file.close();
    setProgress(progress, 50);

    const std::string_view text(bytes.constData(), std::size_t(bytes.size()));
    // A backup nests four levels deep; deeper text is not one, and must not reach the parser.
    if (jsonNestsDeeperThan(text, 8))
        return fail(QStringLiteral("The file \"%1\" is not a Liftora backup: it nests deeper than a backup does.").arg(shownValue(path)));
    Json doc;
    try {
        doc = Json::parse(text);
    } catch (const Json::parse_error &error) {
        return fail(QStringLiteral("The file \"%1\" is not a Liftora backup: it is not JSON (error at byte %2).")
                        .arg(shownValue(path))
                        .arg(qulonglong(error.byte)));
    } catch (const Json::exception &) {
        return fail(QStringLiteral("The file \"%1\" is not a Liftora backup: it is not JSON.").arg(shownValue(path)));
    }
    setProgress(progress, 150);
    if (!doc.is_object())
        return fail(QStringLiteral("The file \"%1\" is not a Liftora backup: it is not a JSON object.").arg(shownValue(path)));
    const auto format = doc.find("format");
    if (format == doc.end() || !format->is_string())
        return fail(QStringLiteral("The file \"%1\" is not a Liftora backup: it has no format name.").arg(shownValue(path)));
    if (format->get_ref<const std::string &>() != kBackupFormatName)
        return fail(QStringLiteral("The file \"%1\" is not a Liftora backup: its format is \"%2\", not \"%3\".")
                        .arg(shownValue(path), shownValue(QString::fromStdString(format->get_ref<const std::string &>())),
                             QLatin1String(kBackupFormatName)));
    const auto version = doc.find("format_version");
    if (version == doc.end() || !version->is_number_integer() || version->get<std::int64_t>() < 1)
        return fail(QStringLiteral("The file \"%1\" is not a Liftora backup: its format version is not a whole number "
                                   "from 1 up.")
                        .arg(shownValue(path)));
    if (version->get<std::int64_t>() > kBackupFormatVersion)
        return fail(QStringLiteral("The file \"%1\" was written by a newer Liftora (backup format version %2); this "
                                   "version reads versions up to %3. Update Liftora to restore it.")
                        .arg(shownValue(path))
                        .arg(qlonglong(version->get<std::int64_t>()))
                        .arg(kBackupFormatVersion));
    if (const auto app = doc.find("app_version"); app != doc.end() && app->is_string())
        parsed->appVersion = QString::fromStdString(app->get_ref<const std::string &>());
    if (const auto at = doc.find("exported_at"); at != doc.end() && at->is_string())
        parsed->exportedAt = QDateTime::fromString(QString::fromStdString(at->get_ref<const std::string &>()),
                                                   Qt::ISODateWithMs);
    const auto tables = doc.find("tables");
    if (tables == doc.end() || !tables->is_object())
        return fail(QStringLiteral("The file \"%1\" is not a Liftora backup: it holds no tables.").arg(shownValue(path)));
    for (auto it = tables->begin(); it != tables->end(); ++it) {
        if (!tableIndex(it.key()))
            return fail(QStringLiteral("The backup \"%1\" holds a table this version does not know: \"%2\".")
                            .arg(shownValue(path), shownValue(QString::fromStdString(it.key()))));
        if (!it->is_array())
            return fail(QStringLiteral("Table \"%1\" of the backup \"%2\" is not a list of rows.")
                            .arg(shownValue(QString::fromStdString(it.key())), shownValue(path)));
        parsed->rows += qint64(it->size());
    }

    QString problem;
    QHash<QString, std::size_t> seen; // id -> table, over the whole file
    qint64 done = 0;
    forEachTable([&](auto type, std::size_t index) {
        using R = typename decltype(type)::type;
        if (!problem.isEmpty())
            return;
        const auto table = tables->find(tableName(index));
        if (table == tables->end())
            return;
        auto &rows = std::get<std::vector<ParsedRow<R>>>(parsed->tables);
        rows.resize(table->size());
        for (std::size_t i = 0; i < table->size() && problem.isEmpty(); ++i) {
            ParsedRow<R> &row = rows[i];
            problem = parseRow<R>((*table)[i], index, qsizetype(i) + 1, row);
            if (!problem.isEmpty())
                break;
            const auto other = seen.constFind(row.id);
            if (other != seen.constEnd()) {
                problem = *other == index
                              ? rowLabel(index, row.number, {}) +
                                    QStringLiteral(": the id \"%1\" appears more than once in the table.").arg(shownValue(row.id))
                              : rowLabel(index, row.number, {}) +
                                    QStringLiteral(": the id \"%1\" is also the id of a row of table \"%2\" in the backup.")
                                        .arg(shownValue(row.id), QLatin1String(tableName(*other)));
                break;
            }
            seen.insert(row.id, index);
            parsed->ids[index].insert(row.id);
            if (++done % 4096 == 0 && parsed->rows > 0)
                setProgress(progress, 150 + int(done * 250 / parsed->rows));
        }
    });
    if (!problem.isEmpty())
        return fail(QStringLiteral("The backup \"%1\" was not restored. ").arg(shownValue(path)) + problem);
    if (version->get<std::int64_t>() < 2)
        moveDistancesOutOfReps(*parsed);
    setProgress(progress, 400);
    return parsed;
}

// ---- restoring ----

bool isColumn(const ColumnSpec &column, std::string_view name) { return std::string_view(column.name) == name; }

template <typename C> bool hasColumn(std::string_view name)
{
    const auto &columns = C::tableSpec().columns;
    return std::any_of(columns.begin(), columns.end(), [&](const ColumnSpec &col) { return isColumn(col, name); });
}

// Whether a stored row already holds what the file's row says: every column the file names,
// apart from the bookkeeping that a restore sets itself (is_synced, updated_at).
template <typename C> bool holdsTheSame(const C &file, const C &stored)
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

template <typename C> std::optional<qint64> updatedAtOf(const C &row)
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
template <typename C> C editedNow(C row, const QDateTime &now)
{
    const auto &columns = C::tableSpec().columns;
    row.forEachSlot([&](std::size_t i, auto &slot) {
        if constexpr (std::is_same_v<std::decay_t<decltype(slot)>, Value<QDateTime>>)
            if (isColumn(columns[i], "updated_at"))
                slot = now;
    });
    return row;
}

template <typename C> bool isLive(const C &row)
{
    bool live = true;
    const auto &columns = C::tableSpec().columns;
    row.forEachSlot([&](std::size_t i, const auto &slot) {
        if constexpr (std::is_same_v<std::decay_t<decltype(slot)>, Value<bool>>)
            if (isColumn(columns[i], "is_deleted") && slot.hasValue() && slot.value())
                live = false;
    });
    return live;
}

// On the store's worker: checks the file's rows against the store, then restores them in one
// all-or-nothing transaction; with `write` false only counts what that would do.
BackupRestore restoreIntoStore(Connection &c, const ParsedBackup &parsed, const QString &path,
                               const Progress &progress, const RestoreOptions &options, bool write)
{
    std::array<QSet<QString>, kTableCount> storeIds;
    forEachTable([&](auto, std::size_t index) {
        sqlite3_stmt *stmt = c.statement(std::string("SELECT \"id\" FROM \"") + tableName(index) + "\"");
        db::detail::StatementReset reset{stmt};
        while (stepRow(c, stmt)) {
            QString id;
            readColumn(stmt, 0, id);
            storeIds[index].insert(id);
        }
    });

    // Every id keeps its kind, and every reference leads somewhere, before anything is written.
    const auto refuse = [&](const QString &problem) {
        throw Exception(QStringLiteral("The backup \"%1\" was not restored. ").arg(shownValue(path)) + problem);
    };
    forEachTable([&](auto type, std::size_t index) {
        using R = typename decltype(type)::type;
        const auto &columns = R::tableSpec().columns;
        for (const ParsedRow<R> &row : std::get<std::vector<ParsedRow<R>>>(parsed.tables)) {
            for (std::size_t other = 0; other < kTableCount; ++other) {
                if (other != index && storeIds[other].contains(row.id))
                    refuse(rowLabel(index, row.number, {}) +
                           QStringLiteral(": the id \"%1\" belongs to a row of table \"%2\" in this app.")
                               .arg(shownValue(row.id), QLatin1String(tableName(other))));
            }
            row.row.forEachSlot([&](std::size_t i, const auto &slot) {
                using Slot = std::decay_t<decltype(slot)>;
                if constexpr (std::is_same_v<Slot, Value<QString>>) {
                    if (!columns[i].references || !slot.hasValue())
                        return;
                    const std::size_t target = referencedTable(columns[i].references);
                    if (!parsed.ids[target].contains(slot.value()) && !storeIds[target].contains(slot.value()))
                        refuse(rowLabel(index, row.number, row.id) +
                               QStringLiteral(": %1 \"%2\" names no row of table \"%3\", neither in the backup nor in "
                                              "this app.")
                                   .arg(QLatin1String(columns[i].name), shownValue(slot.value()),
                                        QLatin1String(tableName(target))));
                }
            });
        }
    });

    const bool back = options.mode == RestoreMode::backToBackup;
    const QDateTime now = fromUnixSeconds(QDateTime::currentSecsSinceEpoch());
    BackupRestore result;
    const auto run = [&] {
        qint64 done = 0;
        QSet<QString> runningSessions; // live and not finished: they and their sets stay
        forEachTable([&](auto type, std::size_t index) {
            using R = typename decltype(type)::type;
            using C = CompanionOf<R>;
            const std::string table = std::string("\"") + tableName(index) + "\"";
            QHash<QString, C> stored;
            for (const R &row : c.select<R>("")) {
                if constexpr (std::is_same_v<R, WorkoutSession>)
                    if (!row.isDeleted && !row.finishedAt)
                        runningSessions.insert(row.id);
                stored.insert(row.id, row.toCompanion());
            }
            TableMerge merge;
            merge.table = QLatin1String(tableName(index));
            for (const ParsedRow<R> &row : std::get<std::vector<ParsedRow<R>>>(parsed.tables)) {
                const auto it = stored.constFind(row.id);
                if (it == stored.cend()) {
                    if (write)
                        c.insert(row.row);
                    ++merge.added;
                } else if (back ? !holdsTheSame(row.row, *it)
                                : row.updatedAt && updatedAtOf(*it) && *row.updatedAt > *updatedAtOf(*it)) {
                    if (write)
                        c.replace(back ? editedNow(row.row, now) : row.row);
                    ++merge.replaced;
                } else {
                    ++merge.kept;
                }
                if (write && ++done % 2048 == 0 && parsed.rows > 0)
                    setProgress(progress, 400 + int(done * 500 / parsed.rows));
            }
            // What was added since the backup, when it goes too: deleted as the app deletes it.
            if (back && options.removeNewer) {
                const bool soft = hasColumn<C>("is_deleted");
                for (auto it = stored.cbegin(); it != stored.cend(); ++it) {
                    if (parsed.ids[index].contains(it.key()) || !isLive(*it))
                        continue;
                    if constexpr (std::is_same_v<R, WorkoutSession>)
                        if (runningSessions.contains(it.key()))
                            continue;
                    if constexpr (std::is_same_v<R, WorkoutSet>)
                        if (runningSessions.contains(it->workoutSessionId.value()))
                            continue;
                    if (write)
                        c.execute(soft ? "UPDATE " + table + " SET \"is_deleted\" = 1, \"is_synced\" = 0 WHERE \"id\" = ?"
                                       : "DELETE FROM " + table + " WHERE \"id\" = ?",
                                  {it.key()});
                    ++merge.removed;
                }
            }
            result.added += merge.added;
            result.replaced += merge.replaced;
            result.kept += merge.kept;
            result.removed += merge.removed;
            result.tables.append(merge);
        });
    };
    if (write)
        c.atomicTransaction(run);
    else
        run();
    setProgress(progress, 1000);
    return result;
}

QCoro::Task<BackupExport> exportInner(QPointer<AppDatabase> db, QString path, Overwrite overwrite, Progress progress)
{
    checkExportTarget(path, overwrite);
    setProgress(progress, 0);
    if (!db)
        throw Exception(QStringLiteral("The store closed before the backup was written."));
    auto read = db->call<std::shared_ptr<const Snapshot>>([](Connection &c) {
        auto out = std::make_shared<Snapshot>();
        forEachTable([&](auto type, std::size_t) {
            using R = typename decltype(type)::type;
            std::get<QList<R>>(*out) = c.select<R>("ORDER BY rowid");
        });
        return std::shared_ptr<const Snapshot>(std::move(out));
    });
    std::shared_ptr<const Snapshot> snapshot = co_await read;
    setProgress(progress, 200);
    BackupExport result;
    result.path = path;
    forEachTable([&](auto type, std::size_t index) {
        using R = typename decltype(type)::type;
        const qint64 rows = std::get<QList<R>>(*snapshot).size();
        result.tables.append({QLatin1String(tableName(index)), rows});
        result.rows += rows;
    });
    // Asked again just before writing: the store may have taken a while to answer.
    checkExportTarget(path, overwrite);
    const WriteOutcome outcome = co_await QtConcurrent::run(writeBackupFile, path, snapshot, result.rows, progress);
    if (!outcome.error.isEmpty())
        throw Exception(outcome.error);
    co_return result;
}

QCoro::Task<std::shared_ptr<const ParsedBackup>> readChecked(QPointer<AppDatabase> db, QString path,
                                                              Progress progress)
{
    setProgress(progress, 0);
    std::shared_ptr<ParsedBackup> parsed = co_await QtConcurrent::run(readBackup, path, progress);
    if (!parsed->error.isEmpty())
        throw Exception(parsed->error);
    if (!db)
        throw Exception(QStringLiteral("The store closed before the backup was restored."));
    co_return std::shared_ptr<const ParsedBackup>(std::move(parsed));
}

QCoro::Task<BackupRestore> restoreInner(QPointer<AppDatabase> db, QString path, Progress progress,
                                        RestoreOptions options)
{
    const std::shared_ptr<const ParsedBackup> input = co_await readChecked(db, path, progress);
    if (!db)
        throw Exception(QStringLiteral("The store closed before the backup was restored."));
    auto restoring = db->call<BackupRestore>([input, path, progress, options](Connection &c) {
        return restoreIntoStore(c, *input, path, progress, options, true);
    });
    BackupRestore result = co_await restoring;
    result.path = path;
    result.exportedAt = input->exportedAt;
    result.appVersion = input->appVersion;
    co_return result;
}

QCoro::Task<BackupPreview> previewInner(QPointer<AppDatabase> db, QString path, Progress progress)
{
    const std::shared_ptr<const ParsedBackup> input = co_await readChecked(db, path, progress);
    if (!db)
        throw Exception(QStringLiteral("The store closed before the backup was restored."));
    // Both modes in one request, so that they count against the same store.
    auto counting = db->call<BackupPreview>([input, path](Connection &c) {
        BackupPreview preview;
        preview.merge = restoreIntoStore(c, *input, path, {}, {RestoreMode::merge, false}, false);
        preview.backToBackup = restoreIntoStore(c, *input, path, {}, {RestoreMode::backToBackup, true}, false);
        return preview;
    });
    BackupPreview preview = co_await counting;
    setProgress(progress, 1000);
    preview.path = path;
    preview.exportedAt = input->exportedAt;
    preview.appVersion = input->appVersion;
    co_return preview;
}

} // namespace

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

bool isLiftoraBackup(const QString &path)
{
    const QFileInfo info(path);
    if (!info.isFile())
        return false;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    static const QRegularExpression start(QStringLiteral("^\\s*\\{\\s*\"format\"\\s*:\\s*\"liftora-backup\""));
    return start.match(QString::fromUtf8(file.read(4096))).hasMatch();
}

QString suggestedBackupName(const QDate &day)
{
    return QStringLiteral("liftora-backup-%1%2").arg(day.toString(Qt::ISODate), QLatin1String(kBackupSuffix));
}

} // namespace liftora::transfer
