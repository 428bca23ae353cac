#include "sync_wire.h"

#include <nlohmann/json.hpp>

#include <cmath>

namespace liftora::syncwire {

namespace {
using ojson = nlohmann::ordered_json;
using json = nlohmann::json;

// ---- push ----

ojson text(const QString &v) { return v.toStdString(); }
template <typename T> ojson orNull(const std::optional<T> &v)
{
    if (!v)
        return nullptr;
    if constexpr (std::is_same_v<T, QString>)
        return v->toStdString();
    else
        return *v;
}
ojson instant(const QDateTime &v) { return formatInstant(v).toStdString(); }

ojson phaseJson(const db::Phase &r)
{
    ojson o = ojson::object();
    o["id"] = text(r.id);
    o["name"] = text(r.name);
    o["color"] = orNull(r.color);
    o["orderIndex"] = r.orderIndex;
    o["createdAt"] = instant(r.createdAt);
    o["updatedAt"] = instant(r.updatedAt);
    o["isDeleted"] = r.isDeleted;
    return o;
}

ojson tagJson(const db::ExerciseTag &r)
{
    ojson o = ojson::object();
    o["id"] = text(r.id);
    o["name"] = text(r.name);
    o["color"] = orNull(r.color);
    o["createdAt"] = instant(r.createdAt);
    o["updatedAt"] = instant(r.updatedAt);
    o["isDeleted"] = r.isDeleted;
    return o;
}

ojson exerciseJson(const db::Exercise &r)
{
    ojson o = ojson::object();
    o["id"] = text(r.id);
    o["name"] = text(r.name);
    o["description"] = orNull(r.description);
    o["type"] = text(r.type);
    o["intensityUnit"] = text(r.intensityUnit);
    o["imagePath"] = orNull(r.imagePath);
    o["createdAt"] = instant(r.createdAt);
    o["updatedAt"] = instant(r.updatedAt);
    o["isDeleted"] = r.isDeleted;
    return o;
}

ojson assignmentJson(const db::ExerciseTagAssignment &r)
{
    ojson o = ojson::object();
    o["id"] = text(r.id);
    o["exerciseId"] = text(r.exerciseId);
    o["tagId"] = text(r.tagId);
    o["createdAt"] = instant(r.createdAt);
    return o;
}

ojson configJson(const db::ExercisePhaseConfig &r)
{
    ojson o = ojson::object();
    o["id"] = text(r.id);
    o["exerciseId"] = text(r.exerciseId);
    o["phaseId"] = text(r.phaseId);
    o["createdAt"] = instant(r.createdAt);
    o["updatedAt"] = instant(r.updatedAt);
    o["isDeleted"] = r.isDeleted;
    return o;
}

ojson setJson(const db::ExercisePhaseSet &r)
{
    ojson o = ojson::object();
    o["id"] = text(r.id);
    o["exercisePhaseConfigId"] = text(r.exercisePhaseConfigId);
    o["setNumber"] = r.setNumber;
    o["setType"] = text(r.setType);
    o["targetReps"] = orNull(r.targetReps);
    o["targetSeconds"] = orNull(r.targetSeconds);
    o["targetDistance"] = orNull(r.targetDistance);
    o["intensity"] = orNull(r.intensity);
    o["notes"] = orNull(r.notes);
    o["createdAt"] = instant(r.createdAt);
    o["updatedAt"] = instant(r.updatedAt);
    o["isDeleted"] = r.isDeleted;
    return o;
}

template <typename R, typename F> ojson listJson(const QList<R> &rows, F toJson)
{
    ojson list = ojson::array();
    for (const R &r : rows)
        list.push_back(toJson(r));
    return list;
}

// ---- pull ----

struct RowError {
    QString message;
};

class RowReader {
public:
    RowReader(const json &row, const char *list, std::size_t index) : m_row(row), m_list(list), m_index(index) {}

    QString requiredText(const char *key) const
    {
        const json *v = find(key);
        if (!v || !v->is_string())
            fail(key, "is required as text");
        return QString::fromStdString(v->get_ref<const std::string &>());
    }
    std::optional<QString> optionalText(const char *key) const
    {
        const json *v = find(key);
        if (!v)
            return std::nullopt;
        if (!v->is_string())
            fail(key, "must be text or null");
        return QString::fromStdString(v->get_ref<const std::string &>());
    }
    QString textOr(const char *key, const char *fallback) const
    {
        return optionalText(key).value_or(QString::fromLatin1(fallback));
    }
    std::optional<qint64> optionalInteger(const char *key) const
    {
        const json *v = find(key);
        if (!v)
            return std::nullopt;
        if (!v->is_number_integer())
            fail(key, "must be an integer or null");
        return v->get<qint64>();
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
        const json *v = find(key);
        if (!v)
            return std::nullopt;
        if (!v->is_number())
            fail(key, "must be a number or null");
        return v->get<double>();
    }
    bool flag(const char *key) const
    {
        const json *v = find(key);
        if (!v)
            return false;
        if (!v->is_boolean())
            fail(key, "must be true, false or null");
        return v->get<bool>();
    }
    QDateTime instant(const char *key) const
    {
        const QString value = requiredText(key);
        const QDateTime parsed = QDateTime::fromString(value, Qt::ISODateWithMs);
        if (!parsed.isValid())
            fail(key, "is not an ISO 8601 date-time");
        return parsed;
    }

private:
    // The value under `key`, or nullptr when it is missing or null.
    const json *find(const char *key) const
    {
        const auto it = m_row.find(key);
        if (it == m_row.end() || it->is_null())
            return nullptr;
        return &*it;
    }
    [[noreturn]] void fail(const char *key, const char *what) const
    {
        throw RowError{QStringLiteral("Invalid sync answer: %1[%2].%3 %4")
                           .arg(QLatin1String(m_list))
                           .arg(m_index)
                           .arg(QLatin1String(key), QLatin1String(what))};
    }

    const json &m_row;
    const char *m_list;
    std::size_t m_index;
};

db::PhasesCompanion readPhase(const RowReader &r)
{
    db::PhasesCompanion c;
    c.id = r.requiredText("id");
    c.name = r.requiredText("name");
    c.color = r.optionalInteger("color");
    c.orderIndex = r.optionalInteger("orderIndex").value_or(0);
    c.createdAt = r.instant("createdAt");
    c.updatedAt = r.instant("updatedAt");
    c.isSynced = true;
    c.isDeleted = r.flag("isDeleted");
    return c;
}

db::ExerciseTagsCompanion readTag(const RowReader &r)
{
    db::ExerciseTagsCompanion c;
    c.id = r.requiredText("id");
    c.name = r.requiredText("name");
    c.color = r.optionalInteger("color");
    c.createdAt = r.instant("createdAt");
    c.updatedAt = r.instant("updatedAt");
    c.isSynced = true;
    c.isDeleted = r.flag("isDeleted");
    return c;
}

db::ExercisesCompanion readExercise(const RowReader &r)
{
    db::ExercisesCompanion c;
    c.id = r.requiredText("id");
    c.name = r.requiredText("name");
    c.description = r.optionalText("description");
    c.type = r.textOr("type", "reps");
    c.intensityUnit = r.textOr("intensityUnit", "none");
    c.imagePath = r.optionalText("imagePath");
    c.isImageSynced = true; // the column's default: the photo itself never travels
    c.createdAt = r.instant("createdAt");
    c.updatedAt = r.instant("updatedAt");
    c.isSynced = true;
    c.isDeleted = r.flag("isDeleted");
    return c;
}

db::ExerciseTagAssignmentsCompanion readAssignment(const RowReader &r)
{
    db::ExerciseTagAssignmentsCompanion c;
    c.id = r.requiredText("id");
    c.exerciseId = r.requiredText("exerciseId");
    c.tagId = r.requiredText("tagId");
    c.createdAt = r.instant("createdAt");
    c.isSynced = true;
    return c;
}

db::ExercisePhaseConfigsCompanion readConfig(const RowReader &r)
{
    db::ExercisePhaseConfigsCompanion c;
    c.id = r.requiredText("id");
    c.exerciseId = r.requiredText("exerciseId");
    c.phaseId = r.requiredText("phaseId");
    c.createdAt = r.instant("createdAt");
    c.updatedAt = r.instant("updatedAt");
    c.isSynced = true;
    c.isDeleted = r.flag("isDeleted");
    return c;
}

db::ExercisePhaseSetsCompanion readSet(const RowReader &r)
{
    db::ExercisePhaseSetsCompanion c;
    c.id = r.requiredText("id");
    c.exercisePhaseConfigId = r.requiredText("exercisePhaseConfigId");
    c.setNumber = r.requiredInteger("setNumber");
    c.setType = r.textOr("setType", "working");
    c.targetReps = r.optionalInteger("targetReps");
    c.targetSeconds = r.optionalInteger("targetSeconds");
    c.targetDistance = r.optionalNumber("targetDistance");
    c.intensity = r.optionalNumber("intensity");
    c.notes = r.optionalText("notes");
    c.createdAt = r.instant("createdAt");
    c.updatedAt = r.instant("updatedAt");
    c.isSynced = true;
    c.isDeleted = r.flag("isDeleted");
    return c;
}

// Reads one list into `out`; a missing or null list is empty.
template <typename C, typename F>
void readList(const json &answer, const char *key, QList<C> &out, F readRow)
{
    const auto it = answer.find(key);
    if (it == answer.end() || it->is_null())
        return;
    if (!it->is_array())
        throw RowError{QStringLiteral("Invalid sync answer: %1 is not a list").arg(QLatin1String(key))};
    out.reserve(qsizetype(it->size()));
    std::size_t index = 0;
    for (const json &element : *it) {
        if (!element.is_object())
            throw RowError{QStringLiteral("Invalid sync answer: %1[%2] is not an object")
                               .arg(QLatin1String(key))
                               .arg(index)};
        out.append(readRow(RowReader(element, key, index)));
        ++index;
    }
}
} // namespace

QString formatInstant(const QDateTime &time)
{
    return time.toUTC().toString(Qt::ISODateWithMs);
}

QByteArray pushBody(const db::UnsyncedRows &rows)
{
    ojson body = ojson::object();
    body["phases"] = listJson(rows.phases, phaseJson);
    body["exerciseTags"] = listJson(rows.tags, tagJson);
    body["exercises"] = listJson(rows.exercises, exerciseJson);
    body["exerciseTagAssignments"] = listJson(rows.tagAssignments, assignmentJson);
    body["exercisePhaseConfigs"] = listJson(rows.phaseConfigs, configJson);
    body["exercisePhaseSets"] = listJson(rows.phaseSets, setJson);
    return QByteArray::fromStdString(body.dump());
}

PullAnswer parsePullAnswer(const QByteArray &body)
{
    PullAnswer answer;
    const json document = json::parse(body.constBegin(), body.constEnd(), nullptr, false);
    if (document.is_discarded() || !document.is_object()) {
        answer.error = QStringLiteral("Invalid sync answer: not a JSON object");
        return answer;
    }
    const auto stamp = document.find("serverTimestamp");
    if (stamp == document.end() || !stamp->is_string()) {
        answer.error = QStringLiteral("Invalid sync answer: \"serverTimestamp\" is missing or not text");
        return answer;
    }
    answer.serverTimestamp = QString::fromStdString(stamp->get_ref<const std::string &>());
    try {
        readList(document, "phases", answer.rows.phases, readPhase);
        readList(document, "exerciseTags", answer.rows.tags, readTag);
        readList(document, "exercises", answer.rows.exercises, readExercise);
        readList(document, "exerciseTagAssignments", answer.rows.tagAssignments, readAssignment);
        readList(document, "exercisePhaseConfigs", answer.rows.phaseConfigs, readConfig);
        readList(document, "exercisePhaseSets", answer.rows.phaseSets, readSet);
    } catch (const RowError &e) {
        answer.error = e.message;
    }
    return answer;
}

} // namespace liftora::syncwire
