#include "sync_wire.h"

#include "core/common/json_depth.h"
#include "core/common/json_scanner.h"
#include "core/security/outside_addresses.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <string_view>
#include <vector>

namespace liftora::syncwire {

namespace {
using ojson = nlohmann::ordered_json;

// ---- push ----

ojson text(const QString &v)
{
    return v.toStdString();
}
ojson instant(const QDateTime &v)
{
    return formatInstant(v).toStdString();
}

// How a column travels, worked out once per table from the schema: its wire key is the field
// name (camelCase); the two sync flags stay on this side.
struct WireColumn {
    const char *key = nullptr;
    bool onWire = true;
    bool nullable = false;
    bool hasDefault = false; // a missing value takes the column's default
    bool photoPath = false; // a photo path read from a pulled row is checked as one the user picks
    QString textDefault;
    qint64 integerDefault = 0;
};

template <typename R>
const std::vector<WireColumn> &wireColumns()
{
    static const std::vector<WireColumn> columns = [] {
        std::vector<WireColumn> out;
        for (const db::ColumnSpec &schemaColumn : R::tableSpec().columns) {
            const std::string_view name(schemaColumn.name);
            WireColumn c;
            c.key = schemaColumn.field;
            c.onWire = name != "is_synced" && name != "is_image_synced" && !db::staysOnDevice(schemaColumn);
            c.nullable = schemaColumn.nullable;
            c.hasDefault = schemaColumn.hasDefault();
            c.photoPath = name == "image_path";
            if (schemaColumn.hasDefault()) {
                std::string_view value(schemaColumn.defaultSql);
                if (value.size() >= 2 && value.front() == '\'' && value.back() == '\'')
                    c.textDefault = QString::fromLatin1(value.substr(1, value.size() - 2));
                c.integerDefault = std::atoll(schemaColumn.defaultSql);
            }
            out.push_back(std::move(c));
        }
        return out;
    }();
    return columns;
}

ojson wireValue(const QString &v)
{
    return text(v);
}
ojson wireValue(qint64 v)
{
    return v;
}
ojson wireValue(double v)
{
    return v;
}
ojson wireValue(bool v)
{
    return v;
}
ojson wireValue(const QDateTime &v)
{
    return instant(v);
}
template <typename T>
ojson wireValue(const std::optional<T> &v)
{
    return v ? wireValue(*v) : ojson(nullptr);
}

// A row as the wire has it: every column but the sync flags, in column order.
template <typename R>
ojson rowJson(const R &row)
{
    const std::vector<WireColumn> &columns = wireColumns<R>();
    ojson o = ojson::object();
    row.forEachField([&](std::size_t i, const auto &value) {
        if (columns[i].onWire)
            o[columns[i].key] = wireValue(value);
    });
    return o;
}

template <typename R, typename F>
ojson listJson(const QList<R> &rows, F toJson)
{
    ojson list = ojson::array();
    for (const R &r : rows)
        list.push_back(toJson(r));
    return list;
}

// ---- pull ----

// The usual form "yyyy-MM-ddTHH:mm:ss[.fff]Z", read without the general parser, which is
// several times slower and is called twice per row; anything else goes to the general parser.
std::optional<QDateTime> utcInstant(const std::string &text)
{
    const auto digits = [&](std::size_t at, std::size_t n, int &out) {
        out = 0;
        for (std::size_t i = at; i < at + n; ++i) {
            if (i >= text.size() || text[i] < '0' || text[i] > '9')
                return false;
            out = out * 10 + (text[i] - '0');
        }
        return true;
    };
    int year, month, day, hour, minute, second, millis = 0;
    if (text.size() < 20 || text[4] != '-' || text[7] != '-' || text[10] != 'T' || text[13] != ':' || text[16] != ':'
        || text.back() != 'Z')
        return std::nullopt;
    if (!digits(0, 4, year) || !digits(5, 2, month) || !digits(8, 2, day) || !digits(11, 2, hour)
        || !digits(14, 2, minute) || !digits(17, 2, second))
        return std::nullopt;
    if (text.size() == 24) {
        if (text[19] != '.' || !digits(20, 3, millis))
            return std::nullopt;
    } else if (text.size() != 20) {
        return std::nullopt;
    }
    const QDate date(year, month, day);
    const QTime time(hour, minute, second, millis);
    if (!date.isValid() || !time.isValid())
        return std::nullopt;
    return QDateTime(date, time, Qt::UTC);
}

// Thrown by RowReader::fail() and caught in PullReader::end_object(), so that a bad member deep in
// a row function ends the row without passing through the JSON parser.
struct RowError {
    QString message;
};

// One JSON value as a row member holds it. Objects and arrays are kept as their kind only:
// no row member may be one.
struct Scalar {
    enum class Kind { Null, Boolean, Integer, Unsigned, Float, Text, Object, Array };
    Kind kind = Kind::Null;
    bool flag = false;
    qint64 integer = 0;
    quint64 unsignedInteger = 0;
    double number = 0;
    std::string text; // its buffer is reused from row to row

    bool isNull() const { return kind == Kind::Null; }
    bool isText() const { return kind == Kind::Text; }
    // The parser reports 7 as unsigned and -7 as a signed integer, so both kinds have to count.
    // 7.0 arrives as a float and is refused where an integer is wanted.
    bool isInteger() const { return kind == Kind::Integer || kind == Kind::Unsigned; }
    bool isNumber() const { return isInteger() || kind == Kind::Float; }
    bool isBoolean() const { return kind == Kind::Boolean; }
    qint64 asInteger() const { return kind == Kind::Unsigned ? qint64(unsignedInteger) : integer; }
    double asNumber() const
    {
        return kind == Kind::Float ? number : kind == Kind::Unsigned ? double(unsignedInteger) : double(integer);
    }
};

// One row object's members as read. Slots are reused from row to row so that reading a row
// allocates little; a repeated key counts with its last value, as in a parsed object.
class RowFields {
public:
    // Only the count is reset. The slots keep their old names, values and text buffers, which is
    // what saves the allocations for the next row.
    void clear() { m_used = 0; }
    // The slot handed back still holds what an earlier row left in it, so the caller must set
    // `kind` and the member that goes with it. The reference lasts until the next add(), which may
    // move the slots.
    Scalar &add(const std::string &key)
    {
        if (m_used == m_members.size())
            m_members.emplace_back();
        auto &[name, value] = m_members[m_used++];
        name = key;
        return value;
    }
    const Scalar *find(const char *key) const
    {
        // Searching from the end makes the last of several equal keys win. Slots at m_used and
        // beyond are leftovers from longer rows and must not be looked at.
        for (std::size_t i = m_used; i-- > 0;) {
            if (m_members[i].first == key)
                return &m_members[i].second;
        }
        return nullptr;
    }

private:
    std::vector<std::pair<std::string, Scalar>> m_members;
    std::size_t m_used = 0;
};

class RowReader {
public:
    RowReader(const RowFields &row, const char *list, std::size_t index) : m_row(row), m_list(list), m_index(index) {}

    QString requiredText(const char *key) const
    {
        const Scalar *v = find(key);
        if (!v || !v->isText())
            fail(key, "is required as text");
        return QString::fromStdString(v->text);
    }
    std::optional<QString> optionalText(const char *key) const
    {
        const Scalar *v = find(key);
        if (!v)
            return std::nullopt;
        if (!v->isText())
            fail(key, "must be text or null");
        return QString::fromStdString(v->text);
    }
    std::optional<qint64> optionalInteger(const char *key) const
    {
        const Scalar *v = find(key);
        if (!v)
            return std::nullopt;
        if (!v->isInteger())
            fail(key, "must be an integer or null");
        return v->asInteger();
    }
    qint64 requiredInteger(const char *key) const
    {
        const auto v = optionalInteger(key);
        if (!v)
            fail(key, "is required as an integer");
        return *v;
    }
    std::optional<double> optionalNumber(const char *key) const
    {
        const Scalar *v = find(key);
        if (!v)
            return std::nullopt;
        if (!v->isNumber())
            fail(key, "must be a number or null");
        return v->asNumber();
    }
    double requiredNumber(const char *key) const
    {
        const auto v = optionalNumber(key);
        if (!v)
            fail(key, "is required as a number");
        return *v;
    }
    bool flag(const char *key) const
    {
        const Scalar *v = find(key);
        if (!v)
            return false;
        if (!v->isBoolean())
            fail(key, "must be true, false or null");
        return v->flag;
    }
    QDateTime instant(const char *key) const
    {
        const Scalar *v = find(key);
        if (!v || !v->isText())
            fail(key, "is required as text");
        const std::string &raw = v->text;
        if (const auto fast = utcInstant(raw))
            return *fast;
        const QDateTime parsed = QDateTime::fromString(QString::fromStdString(raw), Qt::ISODateWithMs);
        if (!parsed.isValid())
            fail(key, "is not an ISO 8601 date-time");
        return parsed;
    }
    std::optional<QDateTime> optionalInstant(const char *key) const
    {
        if (!find(key))
            return std::nullopt;
        return instant(key);
    }

private:
    // The value under `key`, or nullptr when it is missing or null.
    const Scalar *find(const char *key) const
    {
        const Scalar *v = m_row.find(key);
        return v && !v->isNull() ? v : nullptr;
    }
    // Being [[noreturn]] matters to the callers: they use the pointer or optional straight after
    // the check and rely on this call having thrown.
    [[noreturn]] void fail(const char *key, const char *what) const
    {
        throw RowError{QStringLiteral("Invalid sync answer: %1[%2].%3 %4")
                           .arg(QLatin1String(m_list))
                           .arg(m_index)
                           .arg(QLatin1String(key), QLatin1String(what))};
    }

    const RowFields &m_row;
    const char *m_list;
    std::size_t m_index;
};

template <typename T>
struct SlotType;
template <typename T>
struct SlotType<db::Value<T>> {
    using type = T;
};

// A pulled row read column by column as the schema declares it: a required column must be there,
// a column with a default falls back on it, a nullable one may be missing or null. The rows are
// synchronised as they arrive.
template <typename C>
C readRow(const RowReader &r)
{
    const std::vector<WireColumn> &columns = wireColumns<typename C::RecordType>();
    C c;
    c.forEachSlot([&](std::size_t i, auto &slot) {
        const WireColumn &col = columns[i];
        using T = typename SlotType<std::decay_t<decltype(slot)>>::type;
        if constexpr (!std::is_same_v<T, bool>) {
            // A column of this device alone is not read from the wire (the write keeps it).
            if (!col.onWire)
                return;
        }
        if constexpr (std::is_same_v<T, bool>) {
            // The sync flags are set on this side: the row is synchronised, and its photo
            // itself never travels (the column's default).
            slot = col.onWire ? r.flag(col.key) : true;
        } else if constexpr (std::is_same_v<T, QString>) {
            if (col.photoPath)
                slot = outsidePhotoPath(r.optionalText(col.key)); // never a pipe, a device or a share
            else if (col.nullable)
                slot = r.optionalText(col.key);
            else if (col.hasDefault)
                slot = r.optionalText(col.key).value_or(col.textDefault);
            else
                slot = r.requiredText(col.key);
        } else if constexpr (std::is_same_v<T, qint64>) {
            if (col.nullable)
                slot = r.optionalInteger(col.key);
            else if (col.hasDefault)
                slot = r.optionalInteger(col.key).value_or(col.integerDefault);
            else
                slot = r.requiredInteger(col.key);
        } else if constexpr (std::is_same_v<T, double>) {
            slot = col.nullable ? r.optionalNumber(col.key) : r.requiredNumber(col.key);
        } else {
            static_assert(std::is_same_v<T, QDateTime>);
            slot = col.nullable ? r.optionalInstant(col.key) : r.instant(col.key);
        }
    });
    return c;
}

constexpr std::array<const char *, 6> kListKeys = {
    "phases", "exerciseTags", "exercises", "exerciseTagAssignments", "exercisePhaseConfigs", "exercisePhaseSets"};

// Calls `f` with list `k` of `rows` (in the order of kListKeys).
template <typename F>
void withList(db::PulledRows &rows, int k, F &&f)
{
    switch (k) {
    case 0:
        return f(rows.phases);
    case 1:
        return f(rows.tags);
    case 2:
        return f(rows.exercises);
    case 3:
        return f(rows.tagAssignments);
    case 4:
        return f(rows.phaseConfigs);
    default:
        return f(rows.phaseSets);
    }
}

void readRowInto(db::PulledRows &rows, int k, const RowReader &r)
{
    switch (k) {
    case 0:
        return rows.phases.append(readRow<db::PhasesCompanion>(r));
    case 1:
        return rows.tags.append(readRow<db::ExerciseTagsCompanion>(r));
    case 2:
        return rows.exercises.append(readRow<db::ExercisesCompanion>(r));
    case 3:
        return rows.tagAssignments.append(readRow<db::ExerciseTagAssignmentsCompanion>(r));
    case 4:
        return rows.phaseConfigs.append(readRow<db::ExercisePhaseConfigsCompanion>(r));
    default:
        return rows.phaseSets.append(readRow<db::ExercisePhaseSetsCompanion>(r));
    }
}

// Reads the answer as a stream of events, without building the whole document: rows are read
// into store records as their objects end and handed on in writing order (the six lists in the
// order of kListKeys, each in the answer's order), once "serverTimestamp" is known. A list that
// comes before one it is written after waits until that one has ended.
class PullReader final {
public:
    // A NUL byte after the answer ends the text, as for nlohmann's parser, so that this reader
    // reads what that parser reads. The check, which runs before anything is written, refuses
    // such text.
    static constexpr bool kNulEndsText = true;

    PullReader(qsizetype pieceRows, const std::function<bool(db::PulledRows &&)> &deliver)
        : m_pieceRows(pieceRows), m_deliver(deliver)
    {}

    // To be called once, after the parser has returned. It decides between four outcomes:
    // complete, malformed content (m_error set), broken text, or stopped by the callback.
    PullReadResult finish(bool parsed)
    {
        PullReadResult result;
        // A failed parse with neither an error of our own nor a stop means the text was broken,
        // not an object, or nested too deeply. Pieces handed on before that point stay handed on;
        // just the remainder is held back.
        const bool broken = !parsed && !m_error && !m_stopped;
        if (broken)
            m_error = QStringLiteral("Invalid sync answer: not a JSON object");
        else if (!m_error && !m_stopped && !m_timestamp)
            m_error = QStringLiteral("Invalid sync answer: \"serverTimestamp\" is missing or not text");
        // The rest goes out unless the text itself is broken; after a malformed row that is
        // the rows before it.
        if (m_timestamp && !m_stopped && !broken) {
            // After an error the lists stay unended, so flush() halts at the first unfinished one.
            // If the third phase is malformed, the two phases before it still go out, but tags
            // that were waiting behind the phases do not.
            if (!m_error)
                m_ended.fill(true); // a list that never came is empty
            flush();
            if (m_piece.size() > 0 && !m_stopped)
                m_deliver(std::exchange(m_piece, {}));
        }
        // The timestamp is returned even beside an error or a stop, so the caller has to look at
        // those before keeping it as the next sync position.
        result.serverTimestamp = m_timestamp;
        result.error = m_error;
        result.stopped = m_stopped;
        return result;
    }

    bool null()
    {
        return scalar(Scalar::Kind::Null, [](Scalar &) {});
    }
    bool boolean(bool v)
    {
        return scalar(Scalar::Kind::Boolean, [v](Scalar &s) { s.flag = v; });
    }
    bool integer(std::int64_t v)
    {
        return scalar(Scalar::Kind::Integer, [v](Scalar &s) { s.integer = v; });
    }
    bool unsignedInteger(std::uint64_t v)
    {
        return scalar(Scalar::Kind::Unsigned, [v](Scalar &s) { s.unsignedInteger = v; });
    }
    bool floating(double v)
    {
        return scalar(Scalar::Kind::Float, [v](Scalar &s) { s.number = v; });
    }
    bool string(std::string_view v)
    {
        return scalar(Scalar::Kind::Text, [&v](Scalar &s) { s.text.assign(v); });
    }
    bool key(std::string_view k)
    {
        if (m_skip > 0)
            return true;
        if (m_level == Level::Top) {
            m_topKey = TopKey::Other;
            if (k == "serverTimestamp") {
                m_topKey = TopKey::Timestamp;
            } else {
                for (int i = 0; i < int(kListKeys.size()); ++i) {
                    if (k == kListKeys[std::size_t(i)]) {
                        m_topKey = TopKey::List;
                        m_list = i;
                    }
                }
            }
        } else if (m_level == Level::Row) {
            m_key.assign(k);
        }
        return true;
    }

    bool startObject()
    {
        if (!enter())
            return false;
        if (m_skip > 0) {
            ++m_skip;
            return true;
        }
        switch (m_level) {
        case Level::Start:
            m_level = Level::Top;
            return true;
        case Level::Top:
            if (m_topKey == TopKey::Other) {
                m_skip = 1;
                return true;
            }
            return badTopValue();
        case Level::List:
            m_fields.clear();
            m_level = Level::Row;
            return true;
        case Level::Row:
            m_fields.add(m_key).kind = Scalar::Kind::Object;
            m_skip = 1;
            return true;
        case Level::Done:
            break;
        }
        return false;
    }

    bool endObject()
    {
        --m_depth;
        if (m_skip > 0) {
            --m_skip;
            return true;
        }
        if (m_level == Level::Top) {
            m_level = Level::Done;
            return true;
        }
        // The end of a row.
        m_level = Level::List;
        // Straight into the piece when the row may be written now.
        const bool now = m_timestamp && m_list == m_next;
        if (now)
            withList(m_piece, m_list, [&](auto &list) {
                if (list.isEmpty())
                    list.reserve(std::min<qsizetype>(m_pieceRows, 4096)); // grown once, not row by row
            });
        try {
            readRowInto(now ? m_piece : m_rows[std::size_t(m_list)], m_list,
                        RowReader(m_fields, kListKeys[std::size_t(m_list)], m_index));
        } catch (const RowError &e) {
            m_error = e.message;
            return false;
        }
        ++m_index;
        return !now || deliverIfFull();
    }

    bool startArray()
    {
        if (!enter())
            return false;
        if (m_skip > 0) {
            ++m_skip;
            return true;
        }
        switch (m_level) {
        case Level::Top:
            if (m_topKey == TopKey::Other) {
                m_skip = 1;
                return true;
            }
            if (m_topKey == TopKey::Timestamp)
                return badTopValue();
            if (m_seen[std::size_t(m_list)]) {
                m_error = QStringLiteral("Invalid sync answer: %1 appears twice")
                              .arg(QLatin1String(kListKeys[std::size_t(m_list)]));
                return false;
            }
            m_seen[std::size_t(m_list)] = true;
            m_level = Level::List;
            m_index = 0;
            return true;
        case Level::List:
            return notAnObject();
        case Level::Row:
            m_fields.add(m_key).kind = Scalar::Kind::Array;
            m_skip = 1;
            return true;
        case Level::Start:
        case Level::Done:
            break;
        }
        return false;
    }

    bool endArray()
    {
        --m_depth;
        if (m_skip > 0) {
            --m_skip;
            return true;
        }
        m_level = Level::Top;
        m_ended[std::size_t(m_list)] = true;
        return flush();
    }

private:
    enum class Level { Start, Top, List, Row, Done };
    enum class TopKey { Timestamp, List, Other };

    // One level deeper; an answer nested beyond the limit is refused as broken text.
    bool enter() { return ++m_depth <= kMaxJsonDepth; }

    // A scalar value: `fill` writes it into the slot that takes it.
    template <typename Fill>
    bool scalar(Scalar::Kind kind, Fill &&fill)
    {
        if (m_skip > 0)
            return true;
        switch (m_level) {
        case Level::Start:
            return false; // not an object
        case Level::Top:
            if (m_topKey == TopKey::Timestamp) {
                if (kind != Scalar::Kind::Text)
                    return badTopValue();
                Scalar value;
                fill(value);
                m_timestamp = QString::fromStdString(value.text);
                return flush();
            }
            if (m_topKey == TopKey::List) {
                if (kind != Scalar::Kind::Null)
                    return badTopValue();
                m_ended[std::size_t(m_list)] = true; // null counts as empty
                return flush();
            }
            return true;
        case Level::List:
            return notAnObject();
        case Level::Row: {
            Scalar &slot = m_fields.add(m_key);
            slot.kind = kind;
            fill(slot);
            return true;
        }
        case Level::Done:
            break;
        }
        return false;
    }

    // Reached only when m_topKey is the timestamp or a list, since values under other keys are
    // passed over; for a list, m_list tells which one to name.
    bool badTopValue()
    {
        m_error = m_topKey == TopKey::Timestamp
                      ? QStringLiteral("Invalid sync answer: \"serverTimestamp\" is missing or not text")
                      : QStringLiteral("Invalid sync answer: %1 is not a list")
                            .arg(QLatin1String(kListKeys[std::size_t(m_list)]));
        return false;
    }

    bool notAnObject()
    {
        m_error = QStringLiteral("Invalid sync answer: %1[%2] is not an object")
                      .arg(QLatin1String(kListKeys[std::size_t(m_list)]))
                      .arg(m_index);
        return false;
    }

    // Moves the rows that may be written now into the piece, handing it on when it is full.
    bool flush()
    {
        // Every way to the callback needs the timestamp, so the caller is never handed rows before
        // it is known.
        if (!m_timestamp)
            return true;
        // Suppose tags come before phases in the answer. m_next stays 0 and the tags wait in
        // m_rows[1]; once the phases have ended, the loop steps to 1, moves the tags over, and
        // goes on to 2.
        while (m_next < int(kListKeys.size())) {
            withList(m_rows[std::size_t(m_next)], m_next, [&](auto &from) {
                withList(m_piece, m_next, [&](auto &to) {
                    using List = std::decay_t<decltype(from)>;
                    // The nested calls are compiled for every pairing of list types, but only
                    // equal types can be moved into each other. At run time both use m_next, so
                    // the pair that runs is an equal one.
                    if constexpr (std::is_same_v<List, std::decay_t<decltype(to)>>) {
                        if (to.isEmpty())
                            to = std::move(from);
                        else
                            to.append(std::move(from));
                        // A moved-from list has no promised content, so it is emptied explicitly;
                        // a later flush() for the same list must not find the rows again.
                        from = List();
                    }
                });
            });
            if (!deliverIfFull())
                return false;
            // An unfinished list keeps its turn: m_next stays on it, and its further rows go
            // straight into the piece from end_object().
            if (!m_ended[std::size_t(m_next)])
                break;
            ++m_next;
        }
        return true;
    }

    bool deliverIfFull()
    {
        // The piece size is a threshold and not an upper limit. A list of 2500 waiting rows is
        // moved in one go and leaves as one piece, even with a piece size of 1000.
        if (m_piece.size() < m_pieceRows)
            return true;
        // The exchange leaves an empty piece behind before the callback runs, so the same rows
        // cannot be handed on twice.
        if (m_deliver(std::exchange(m_piece, {})))
            return true;
        // Tells finish() that the failed parse was a wanted stop and not broken text.
        m_stopped = true;
        return false;
    }

    const qsizetype m_pieceRows;
    const std::function<bool(db::PulledRows &&)> &m_deliver;

    Level m_level = Level::Start;
    TopKey m_topKey = TopKey::Other;
    int m_depth = 0; // objects and arrays open
    int m_skip = 0; // depth inside a value that is passed over
    int m_list = 0; // the list being read
    std::size_t m_index = 0;
    std::string m_key; // the row member whose value comes next
    RowFields m_fields;

    // Besides being part of the result, its presence opens the way for rows to leave the reader.
    std::optional<QString> m_timestamp;
    std::optional<QString> m_error;
    bool m_stopped = false;
    std::array<db::PulledRows, 6> m_rows; // read, not yet in a piece (list k in m_rows[k])
    std::array<bool, 6> m_seen{};
    // Set when a list closes, when it is null, or by finish() for lists that never came.
    std::array<bool, 6> m_ended{};
    int m_next = 0; // the first list not yet wholly in a piece
    db::PulledRows m_piece;
};
} // namespace

// Gives UTC with three fraction digits, such as "2024-05-01T10:20:30.000Z": the 24-character form
// that utcInstant() reads without the general parser.
QString formatInstant(const QDateTime &time)
{
    return time.toUTC().toString(Qt::ISODateWithMs);
}

QByteArray pushBody(const db::UnsyncedRows &rows)
{
    ojson body = ojson::object();
    body["phases"] = listJson(rows.phases, rowJson<db::Phase>);
    body["exerciseTags"] = listJson(rows.tags, rowJson<db::ExerciseTag>);
    body["exercises"] = listJson(rows.exercises, rowJson<db::Exercise>);
    body["exerciseTagAssignments"] = listJson(rows.tagAssignments, rowJson<db::ExerciseTagAssignment>);
    body["exercisePhaseConfigs"] = listJson(rows.phaseConfigs, rowJson<db::ExercisePhaseConfig>);
    body["exercisePhaseSets"] = listJson(rows.phaseSets, rowJson<db::ExercisePhaseSet>);
    return QByteArray::fromStdString(body.dump());
}

// It runs beside the reading of a large pull answer and must be done long before the reading is:
// it decodes nothing.
bool isJson(const QByteArray &body)
{
    return jsonscan::isWellFormed(std::string_view(body.constData(), std::size_t(body.size())));
}

PullReadResult readPullAnswer(const QByteArray &body, qsizetype pieceRows,
                              const std::function<bool(db::PulledRows &&)> &deliver)
{
    PullReader reader(std::max<qsizetype>(pieceRows, 1), deliver);
    const bool parsed = jsonscan::scan(std::string_view(body.constData(), std::size_t(body.size())), reader);
    return reader.finish(parsed);
}

} // namespace liftora::syncwire
