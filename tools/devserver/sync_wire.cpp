/*
 * Checks a sync push body against a fixed table of keys per row kind and turns it into SyncRow
 * values. readPushBody walks the kinds in the order of syncKinds, takes each kind's fields from
 * kindFields and tests every list element key by key, with hasType judging the value and typeText
 * wording the refusal. The first offence ends the reading. The kind names stand in both syncKinds
 * and kindFields and must agree, because the lookup by at() throws for a name the table lacks.
 */
#include "sync_wire.h"

#include <QDateTime>

#include <array>
#include <map>

namespace liftora::devserver {

namespace {

enum class Type { text, integer, number, boolean, instant };

// The table fills this by position, so the member order matters. A maxLength left at 0 means no
// length check.
struct Field {
    const char *key;
    Type type;
    bool required;
    int maxLength = 0; // for names: 1 to this many UTF-16 code units
};

using Fields = std::vector<Field>;

// Built once, on the first call. The field order decides which error is reported when a row has
// several.
const std::map<QString, Fields> &kindFields()
{
    static const std::map<QString, Fields> fields = {
        {QStringLiteral("phases"),
         {{"id", Type::text, true},
          {"name", Type::text, true, 50},
          {"color", Type::integer, false},
          {"orderIndex", Type::integer, false},
          {"createdAt", Type::instant, true},
          {"updatedAt", Type::instant, true},
          {"isDeleted", Type::boolean, false}}},
        {QStringLiteral("exerciseTags"),
         {{"id", Type::text, true},
          {"name", Type::text, true, 50},
          {"color", Type::integer, false},
          {"createdAt", Type::instant, true},
          {"updatedAt", Type::instant, true},
          {"isDeleted", Type::boolean, false}}},
        {QStringLiteral("exercises"),
         {{"id", Type::text, true},
          {"name", Type::text, true, 100},
          {"description", Type::text, false},
          {"type", Type::text, false},
          {"intensityUnit", Type::text, false},
          {"imagePath", Type::text, false},
          {"createdAt", Type::instant, true},
          {"updatedAt", Type::instant, true},
          {"isDeleted", Type::boolean, false}}},
        {QStringLiteral("exerciseTagAssignments"),
         {{"id", Type::text, true},
          {"exerciseId", Type::text, true},
          {"tagId", Type::text, true},
          {"createdAt", Type::instant, true}}},
        {QStringLiteral("exercisePhaseConfigs"),
         {{"id", Type::text, true},
          {"exerciseId", Type::text, true},
          {"phaseId", Type::text, true},
          {"createdAt", Type::instant, true},
          {"updatedAt", Type::instant, true},
          {"isDeleted", Type::boolean, false}}},
        {QStringLiteral("exercisePhaseSets"),
         {{"id", Type::text, true},
          {"exercisePhaseConfigId", Type::text, true},
          {"setNumber", Type::integer, true},
          {"setType", Type::text, false},
          {"targetReps", Type::integer, false},
          {"targetSeconds", Type::integer, false},
          {"targetDistance", Type::number, false},
          {"intensity", Type::number, false},
          {"notes", Type::text, false},
          {"createdAt", Type::instant, true},
          {"updatedAt", Type::instant, true},
          {"isDeleted", Type::boolean, false}}},
    };
    return fields;
}

const char *typeText(Type type)
{
    switch (type) {
    case Type::text:
        return "a text";
    case Type::integer:
        return "an integer";
    case Type::number:
        return "a number";
    case Type::boolean:
        return "true or false";
    case Type::instant:
        return "an ISO 8601 date-time text";
    }
    return "";
}

bool hasType(const Json &value, Type type)
{
    // An integer also passes as a number, but not the other way round: 5 fits both types, 5.0 only
    // number.
    switch (type) {
    case Type::text:
        return value.is_string();
    case Type::integer:
        return value.is_number_integer();
    case Type::number:
        return value.is_number();
    case Type::boolean:
        return value.is_boolean();
    case Type::instant:
        return value.is_string() && QDateTime::fromString(textOf(value), Qt::ISODateWithMs).isValid();
    }
    return false;
}

} // namespace

const QStringList &syncKinds()
{
    // Kinds that others refer to come first: exercisePhaseConfigs follows exercises and phases,
    // and exercisePhaseSets follows the configs.
    static const QStringList kinds = {
        QStringLiteral("phases"),
        QStringLiteral("exerciseTags"),
        QStringLiteral("exercises"),
        QStringLiteral("exerciseTagAssignments"),
        QStringLiteral("exercisePhaseConfigs"),
        QStringLiteral("exercisePhaseSets"),
    };
    return kinds;
}

bool readPushBody(const Json &body, std::vector<SyncRow> *rows, QString *error)
{
    if (!body.is_object()) {
        *error = QStringLiteral("The push body must be a JSON object with the six row lists.");
        return false;
    }
    // Filled aside, so a refusal in a late row leaves the caller's rows as they were.
    std::vector<SyncRow> out;
    for (const QString &kind : syncKinds()) {
        const auto found = body.find(toStd(kind));
        // A missing or null list counts as no rows. Body keys outside syncKinds are not looked up,
        // so they cause no error.
        if (found == body.end() || found->is_null())
            continue;
        if (!found->is_array()) {
            *error = QStringLiteral("\"%1\" must be a list of row objects.").arg(kind);
            return false;
        }
        const Fields &fields = kindFields().at(kind);
        int index = 0;
        for (const Json &element : *found) {
            const QString where = QStringLiteral("%1[%2]").arg(kind).arg(index++);
            if (!element.is_object()) {
                *error = QStringLiteral("%1 must be a JSON object.").arg(where);
                return false;
            }
            Json kept = Json::object();
            for (const Field &field : fields) {
                const auto value = element.find(field.key);
                // Null is treated like a missing key, so a required field refuses both. The end()
                // test must come first, since the end iterator can't be dereferenced.
                const bool absent = value == element.end() || value->is_null();
                if (absent) {
                    if (field.required) {
                        *error = QStringLiteral("%1.%2 is required.").arg(where, field.key);
                        return false;
                    }
                    // An optional key sent as null is stored as null and one not sent stays out,
                    // so the row keeps that difference.
                    if (value != element.end())
                        kept[field.key] = nullptr;
                    continue;
                }
                if (!hasType(*value, field.type)) {
                    *error = QStringLiteral("%1.%2 must be %3.").arg(where, field.key, typeText(field.type));
                    return false;
                }
                if (field.maxLength > 0) {
                    // The type check above has made sure this is a string. An emoji that needs two
                    // UTF-16 units uses up 2 of the 50 allowed in a phase name.
                    const qsizetype length = textOf(*value).size();
                    if (length < 1 || length > field.maxLength) {
                        *error = QStringLiteral("%1.%2 must be 1 to %3 characters long.")
                                     .arg(where, field.key)
                                     .arg(field.maxLength);
                        return false;
                    }
                }
                // Among the texts without a length limit only the id must be non-empty. qstrcmp
                // compares the characters, where == would compare pointers.
                if (field.type == Type::text && qstrcmp(field.key, "id") == 0 && textOf(*value).isEmpty()) {
                    *error = QStringLiteral("%1.id must not be empty.").arg(where);
                    return false;
                }
                kept[field.key] = *value;
            }
            // The braces are evaluated left to right, so the id is read before kept is moved from.
            // It is present because each kind requires it.
            out.push_back({kind, textOf(kept["id"]), std::move(kept)});
        }
    }
    *rows = std::move(out);
    return true;
}

} // namespace liftora::devserver
