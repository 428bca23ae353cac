// The sixteen assistant actions of the exercise form. Each checks its parameters in a fixed
// order, then acts exactly as the matching gesture: field changes stay in the form until it is
// saved, set changes are written at once.
#include "exercise_form_state.h"
#include "catalogue/name_lookup.h"

#include "core/common/exception.h"
#include "core/database/database.h"
#include "core/database/value_limits.h"
#include "core/mcp/mcp_param_checks.h"
#include "core/providers/app_scope.h"
#include "core/security/outside_addresses.h"

#include <QCoroTimer>
#include <QFileInfo>
#include <QPointer>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>

namespace liftora {

namespace {

// How long an action waits for the form's first load (a new exercise's row, the lists, the
// default phase), and how long save waits for a new exercise's row to be stored.
constexpr int kFirstLoadWaitMs = 5000;
constexpr int kRowWaitMs = 5000;

using Form = QPointer<ExerciseFormState>;

// Shared by the set actions other than add_set, which has a longer message of its own.
const char *const kNotReady = "No exercise or phase selected.";

// The value must hold a string, as get() throws for other types. Callers either test is_string()
// first or rely on the parameter checks registered with their action.
QString text(const McpJson &value)
{
    return QString::fromStdString(value.get<std::string>());
}

// Null means that the key is absent. A key given as JSON null yields a pointer to that null value
// instead, and update_set depends on the difference. The pointer refers into params and must not
// outlive it.
const McpJson *find(const McpJson &params, const char *key)
{
    const auto it = params.find(key);
    return it == params.end() ? nullptr : &*it;
}

// A JSON number; a fraction is cut toward zero for whole-number parameters.
std::optional<qint64> wholeNumber(const McpJson *value)
{
    // A missing value and one of another type both become nullopt; callers that must tell them
    // apart look at the pointer from find() themselves.
    if (!value || !value->is_number())
        return std::nullopt;
    // Integers are read as such rather than through double, which is exact only up to 2^53. An
    // unsigned value too large for qint64 is cut to the maximum: 18446744073709551615 becomes
    // 9223372036854775807.
    if (value->is_number_integer())
        return value->is_number_unsigned() ? qint64(std::min<std::uint64_t>(
                   value->get<std::uint64_t>(), std::uint64_t(std::numeric_limits<qint64>::max())))
                                           : value->get<qint64>();
    // trunc() drops the fraction on either side of zero: 7.9 gives 7 and -7.9 gives -7. NaN passes
    // through it unchanged and is sorted out next, since it has no whole-number value.
    const double d = std::trunc(value->get<double>());
    if (std::isnan(d))
        return std::nullopt;
    return qint64(
        std::clamp(d, double(std::numeric_limits<qint64>::min()), double(std::numeric_limits<qint64>::max())));
}

// The counterpart of wholeNumber() for parameters that keep their fraction, so 2.5 stays 2.5.
std::optional<double> decimal(const McpJson *value)
{
    if (!value || !value->is_number())
        return std::nullopt;
    return value->get<double>();
}

// An empty string is a value here and differs from nullopt, which stands for a parameter that is
// absent or not a string.
std::optional<QString> optionalText(const McpJson *value)
{
    if (!value || !value->is_string())
        return std::nullopt;
    return text(*value);
}

// The optional values of a set that is about to be created. An empty member means that the caller
// gave no usable value; zero is a value of its own.
struct SetValues {
    std::optional<qint64> targetReps;
    std::optional<qint64> targetSeconds;
    std::optional<double> targetDistance;
    std::optional<double> intensity;
    std::optional<QString> notes;
};

// A set value given as a number must lie within the limits (value_limits.h); one that is not a
// number is taken as none, as before.
void checkSetValues(const McpJson &params)
{
    // The key doubles as the name shown in the refusal, so it must match the parameter's spelling.
    // Intensity is measured against the weight limits whatever load unit the exercise uses.
    const std::pair<const char *, limits::Quantity> values[] = {{"target_reps", limits::Quantity::reps},
                                                                {"target_seconds", limits::Quantity::seconds},
                                                                {"target_distance", limits::Quantity::distance},
                                                                {"intensity", limits::Quantity::weight}};
    // The first value out of range throws, so with several wrong values the caller hears of them
    // one at a time, in the order of the table above.
    for (const auto &[key, quantity] : values) {
        const McpJson *value = find(params, key);
        if (value && value->is_number() && limits::check(quantity, value->get<double>()) != limits::Fault::none)
            throw Exception(limits::refusal(quantity, key));
    }
}

// The limits are checked on the numbers as given, before wholeNumber() cuts or clamps them. Target
// reps of 7.9 are thus tested as 7.9 and stored as 7.
SetValues optionalSetValues(const McpJson &params)
{
    checkSetValues(params);
    return {wholeNumber(find(params, "target_reps")), wholeNumber(find(params, "target_seconds")),
            decimal(find(params, "target_distance")), decimal(find(params, "intensity")),
            optionalText(find(params, "notes"))};
}

// Only update_set asks this in its handler; add_set and insert_set have their required set_type
// checked when they are registered. The codes must agree with kSetTypes.
bool isSetType(const QString &code)
{
    return code == u"working" || code == u"rest";
}

// The exercise and phase a set action works on, copied out of the form. Either id can be empty, so
// ready() has to be asked before the ids are used in a query.
struct Target {
    db::AppDatabase *db = nullptr;
    QString exerciseId;
    QString phaseId;
    bool ready() const { return !exerciseId.isEmpty() && !phaseId.isEmpty(); }
};

// Handlers call this before their first store request, so a phase switch during a later wait does
// not redirect an action halfway through. A form that is gone leaves both ids empty and is
// reported like a missing selection.
Target targetOf(const Form &form, db::AppDatabase *db)
{
    Target t;
    t.db = db;
    if (form) {
        t.exerciseId = form->exerciseId();
        t.phaseId = form->selectedPhaseId();
    }
    return t;
}

// For actions that work on sets already there: a phase that was never configured is an error here,
// and nothing is created by asking.
QCoro::Task<db::ExercisePhaseConfig> existingConfig(Target target)
{
    const std::optional<db::ExercisePhaseConfig> config =
        co_await target.db->getPhaseConfig(target.exerciseId, target.phaseId);
    if (!config)
        throw Exception(QStringLiteral("No phase config found."));
    co_return *config;
}

// Only paste_sets uses this, because its target phase may have no configuration yet. add_set and
// insert_set hand the exercise and phase ids to the store instead.
QCoro::Task<db::ExercisePhaseConfig> configCreatingIt(Target target)
{
    const std::optional<db::ExercisePhaseConfig> config =
        co_await getOrCreatePhaseConfig(target.db, target.exerciseId, target.phaseId);
    if (!config)
        throw Exception(QStringLiteral("Failed to create phase config."));
    co_return *config;
}

// Called after a store request, during which the form may have been closed. The sets are written
// by then, so a missing form is passed over quietly and the action still reports its result.
void scrollToSets(const Form &form)
{
    if (form)
        form->scrollToSets();
}

// Keeps the order of the list, which reorderSets() needs because it turns positions into indexes.
QStringList idsOf(const QList<db::ExercisePhaseSet> &sets)
{
    QStringList ids;
    ids.reserve(sets.size());
    for (const db::ExercisePhaseSet &set : sets)
        ids << set.id;
    return ids;
}

// ---- 1 to 7: the form's fields ----

QCoro::Task<McpJson> setName(Form form, McpJson params)
{
    // The name is trimmed before it is set, and the reply carries the trimmed form: "  Squat "
    // comes back as "Squat".
    const QString name = text(params["name"]).trimmed();
    // The handlers answer with JSON null when the form has gone away in the meantime; this is not
    // treated as an error.
    if (!form)
        co_return McpJson();
    form->setName(name);
    co_return McpJson{{"name", name.toStdString()}};
}

QCoro::Task<McpJson> setDescription(Form form, McpJson params)
{
    // Unlike the name, the text is taken as it is, blanks included, and an empty string clears the
    // description.
    const McpJson &value = params["description"];
    if (!form)
        co_return McpJson();
    form->setDescription(text(value));
    co_return McpJson{{"description", value.get<std::string>()}};
}

// The comparison is exact and case-sensitive: "reps" finds its member, "Reps" gives nullopt. Names
// of tags and phases go through findByName() instead.
template <typename E, std::size_t N>
std::optional<E> exactCode(const std::array<EnumCode<E>, N> &codes, const QString &given)
{
    for (const auto &entry : codes)
        if (given == QLatin1String(entry.code))
            return entry.member;
    return std::nullopt;
}

// Builds the list of choices for error messages from the same table that exactCode() searches, so
// the message names just what is accepted.
template <typename E, std::size_t N>
QString codeList(const std::array<EnumCode<E>, N> &codes)
{
    QStringList out;
    for (const auto &entry : codes)
        out << QLatin1String(entry.code);
    return out.join(QStringLiteral(", "));
}

QCoro::Task<McpJson> setType(Form form, McpJson params)
{
    const QString given = text(params["type"]);
    const std::optional<ExerciseType> type = exactCode(kExerciseTypeCodes, given);
    if (!type) // the declared values are the codes, so only a drift between them gets here
        throw Exception(
            QStringLiteral("Invalid type \"%1\". Must be one of: %2.").arg(given, codeList(kExerciseTypeCodes)));
    // The form is looked at after the value has been checked, so a wrong value is reported even if
    // the form has closed.
    if (!form)
        co_return McpJson();
    form->setSelectedType(*type);
    co_return McpJson{{"type", given.toStdString()}};
}

QCoro::Task<McpJson> setIntensityUnit(Form form, McpJson params)
{
    const QString given = text(params["unit"]);
    const std::optional<LoadUnit> unit = exactCode(kLoadUnitCodes, given);
    if (!unit) // as for the type
        throw Exception(
            QStringLiteral("Invalid unit \"%1\". Must be one of: %2.").arg(given, codeList(kLoadUnitCodes)));
    if (!form)
        co_return McpJson();
    form->setSelectedLoadUnit(*unit);
    co_return McpJson{{"unit", given.toStdString()}};
}

QCoro::Task<McpJson> setPhoto(Form form, McpJson params)
{
    const QString path = text(params["path"]).trimmed();
    // Checked before the file system is asked: looking up a UNC path already contacts that host.
    if (!isLocalAbsolutePath(path))
        throw Exception(
            QStringLiteral("exercise_form.set_photo requires an absolute path to a file on this computer."));
    // isFile() is false for a folder as well as for a missing path, so both get this message.
    if (!QFileInfo(path).isFile())
        throw Exception(QStringLiteral("File not found: ") + path);
    if (!form)
        co_return McpJson();
    form->setImagePath(path);
    co_return McpJson{{"path", path.toStdString()}};
}

// The form pointer and the parameters are taken by value because the coroutine suspends: its own
// copies stay valid through the wait, where a reference to the caller's objects could dangle. The
// other handlers that wait do the same.
QCoro::Task<McpJson> toggleTag(Form form, db::AppDatabase *db, McpJson params)
{
    const QString name = text(params["tag_name"]);
    const QList<db::ExerciseTag> tags = co_await db->getAllTags();
    const std::optional<db::ExerciseTag> tag = findByName(tags, name);
    if (!tag)
        throw Exception(QStringLiteral("No tag named \"%1\". Available: %2.").arg(name, availableNames(tags, name)));
    // This has to come after the query, since the form can be closed while the tags are being
    // read.
    if (!form)
        co_return McpJson();
    // The caller asks for a toggle without having to know the state before, so the flag the form
    // returns is passed on in the reply.
    const bool selected = form->toggleTag(tag->id);
    McpJson result = McpJson::object();
    result["tag_id"] = tag->id.toStdString();
    result["tag_name"] = tag->name.toStdString();
    result["selected"] = selected;
    co_return result;
}

QCoro::Task<McpJson> selectPhase(Form form, db::AppDatabase *db, McpJson params)
{
    const QString name = text(params["phase_name"]);
    const QList<db::Phase> phases = co_await db->getAllPhases();
    const std::optional<db::Phase> phase = findByName(phases, name);
    if (!phase)
        throw Exception(
            QStringLiteral("No phase named \"%1\". Available: %2.").arg(name, availableNames(phases, name)));
    if (!form)
        co_return McpJson();
    // This also decides where later set actions work, because targetOf() reads the selected phase
    // from the form on each call.
    form->selectPhase(phase->id);
    McpJson result = McpJson::object();
    result["phase_id"] = phase->id.toStdString();
    result["phase_name"] = phase->name.toStdString();
    co_return result;
}

// ---- 8 to 10, 15, 16: the sets, written at once ----

QCoro::Task<McpJson> addSet(Form form, db::AppDatabase *db, McpJson params)
{
    const QString setType = text(params["set_type"]);
    const Target target = targetOf(form, db);
    if (!target.ready())
        throw Exception(QStringLiteral("No exercise or phase selected. Create/open an exercise first."));
    // Throws on a value outside the limits before any store request is made, so a refused call
    // leaves no set and no new configuration behind.
    const SetValues v = optionalSetValues(params);
    // Configuration lookup or creation, the count and the insert run as one store request, so
    // an assistant sending add_set several times without waiting gets one configuration and
    // consecutive numbers.
    QCoro::Task<db::AddedSet> adding =
        db->appendPhaseSet(target.exerciseId, target.phaseId,
                           db::companions::phaseSet({}, {}, 0, setType, v.targetReps, v.targetSeconds, v.targetDistance,
                                                    v.intensity, v.notes));
    const db::AddedSet added = co_await std::move(adding);
    // The reply below is built from what the store returned, not from the form, so it is complete
    // even when the form was closed during the insert.
    scrollToSets(form);
    McpJson result = McpJson::object();
    result["set_id"] = added.setId.toStdString();
    result["set_number"] = added.setNumber;
    result["set_type"] = setType.toStdString();
    co_return result;
}

// Reads the stored set, lays the given parameters over it and writes the whole record back. A
// wrong number, type or value throws before the write, so a refused call changes nothing.
QCoro::Task<McpJson> updateSet(Form form, db::AppDatabase *db, McpJson params)
{
    // The number is dereferenced further down without a test. That rests on the requiredParam
    // check registered for set_number, which has to stay in place with this handler.
    const std::optional<qint64> number = wholeNumber(find(params, "set_number"));
    const Target target = targetOf(form, db);
    if (!target.ready())
        throw Exception(QString::fromLatin1(kNotReady));
    const db::ExercisePhaseConfig config = co_await existingConfig(target);
    const QList<db::ExercisePhaseSet> sets = co_await db->getSetsForPhaseConfig(config.id);
    // Matches the stored set number and not the place in the list, unlike reorder_sets, which
    // works by position.
    const auto match =
        std::find_if(sets.begin(), sets.end(), [&](const db::ExercisePhaseSet &s) { return s.setNumber == *number; });
    // The message lists the numbers that do exist, so the caller can correct the call without
    // another query.
    if (match == sets.end()) {
        QStringList numbers;
        for (const db::ExercisePhaseSet &s : sets)
            numbers << QString::number(s.setNumber);
        throw Exception(QStringLiteral("Set #%1 not found. Available: %2.")
                            .arg(QString::number(*number), numbers.join(QStringLiteral(", "))));
    }
    const db::ExercisePhaseSet &set = *match;

    // An absent parameter keeps the stored value; a present one replaces it (null clears it).
    QString setType = set.setType;
    // The type is the exception to the clearing rule: null or any other non-string value leaves
    // the stored type in place, because a set cannot be without one.
    if (const McpJson *value = find(params, "set_type"); value && value->is_string()) {
        setType = text(*value);
        if (!isSetType(setType))
            throw Exception(QStringLiteral("Invalid set_type \"%1\". Must be \"working\" or \"rest\".").arg(setType));
    }
    // With 8 reps stored, leaving out target_reps keeps 8, passing 10 gives 10, and passing null
    // gives nullopt, which clears the field. Testing the pointer rather than the converted value
    // keeps the first and the last case apart.
    auto whole = [&](const char *key, std::optional<qint64> stored) {
        const McpJson *value = find(params, key);
        return value ? wholeNumber(value) : stored;
    };
    auto dec = [&](const char *key, std::optional<double> stored) {
        const McpJson *value = find(params, key);
        return value ? decimal(value) : stored;
    };
    checkSetValues(params);
    // Follows the same rule as the numbers: an absent key keeps the stored notes, while null
    // clears them.
    const McpJson *notesValue = find(params, "notes");
    const std::optional<QString> notes = notesValue ? optionalText(notesValue) : set.notes;

    // Every field is given, so a cleared value is written as NULL rather than left alone.
    db::ExercisePhaseSetsCompanion record;
    // The id, configuration and set number are carried over from the stored row; this action can
    // neither move a set nor renumber it.
    record.id = set.id;
    record.exercisePhaseConfigId = set.exercisePhaseConfigId;
    record.setNumber = set.setNumber;
    record.setType = setType;
    record.targetReps = db::Value<qint64>(whole("target_reps", set.targetReps));
    record.targetSeconds = db::Value<qint64>(whole("target_seconds", set.targetSeconds));
    record.targetDistance = db::Value<double>(dec("target_distance", set.targetDistance));
    record.intensity = db::Value<double>(dec("intensity", set.intensity));
    record.notes = db::Value<QString>(notes);
    // The set was read by an earlier request and can have been deleted since. The store reports
    // that through the return value, and it must not be passed off as a successful update.
    const bool found = co_await db->updatePhaseSet(record);
    if (!found)
        throw Exception(QStringLiteral("Set #%1 was deleted elsewhere; nothing was saved.").arg(*number));
    scrollToSets(form);
    McpJson result = McpJson::object();
    result["set_id"] = set.id.toStdString();
    result["set_number"] = *number;
    co_return result;
}

QCoro::Task<McpJson> deleteSet(Form form, db::AppDatabase *db, McpJson params)
{
    // As in updateSet(), the registered check on set_number is what allows the dereference below.
    const std::optional<qint64> number = wholeNumber(find(params, "set_number"));
    const Target target = targetOf(form, db);
    if (!target.ready())
        throw Exception(QString::fromLatin1(kNotReady));
    // Deleting never creates a configuration: a phase without one has no set to remove and ends in
    // an error.
    const db::ExercisePhaseConfig config = co_await existingConfig(target);
    const QList<db::ExercisePhaseSet> sets = co_await db->getSetsForPhaseConfig(config.id);
    const auto match =
        std::find_if(sets.begin(), sets.end(), [&](const db::ExercisePhaseSet &s) { return s.setNumber == *number; });
    if (match == sets.end())
        throw Exception(QStringLiteral("Set #%1 not found.").arg(*number));
    const QString id = match->id;
    // Awaited before the reply is built, so an exception from the store reaches the caller in
    // place of a success message.
    co_await db->softDeletePhaseSet(id);
    scrollToSets(form);
    McpJson result = McpJson::object();
    result["set_id"] = id.toStdString();
    result["set_number"] = *number;
    co_return result;
}

QCoro::Task<McpJson> insertSet(Form form, db::AppDatabase *db, McpJson params)
{
    const std::optional<qint64> position = wholeNumber(find(params, "position"));
    const QString setType = text(params["set_type"]);
    const Target target = targetOf(form, db);
    if (!target.ready())
        throw Exception(QString::fromLatin1(kNotReady));
    // Both position and set_type are registered as required, which this dereference counts on. The
    // position is passed on unchecked here, because its range depends on how many sets there are
    // when the store inserts.
    const qint64 p = *position;
    const SetValues v = optionalSetValues(params);
    // The range check, the insert and the renumbering see the same sets: one store request.
    QCoro::Task<db::AddedSet> inserting =
        db->insertPhaseSetAt(target.exerciseId, target.phaseId, p,
                             db::companions::phaseSet({}, {}, 0, setType, v.targetReps, v.targetSeconds,
                                                      v.targetDistance, v.intensity, v.notes));
    const db::AddedSet added = co_await std::move(inserting);
    scrollToSets(form);
    McpJson result = McpJson::object();
    result["set_id"] = added.setId.toStdString();
    result["position"] = p;
    result["set_type"] = setType.toStdString();
    co_return result;
}

QCoro::Task<McpJson> reorderSets(Form form, db::AppDatabase *db, McpJson params)
{
    const std::optional<qint64> from = wholeNumber(find(params, "from_position"));
    const std::optional<qint64> to = wholeNumber(find(params, "to_position"));
    const Target target = targetOf(form, db);
    if (!target.ready())
        throw Exception(QString::fromLatin1(kNotReady));
    // The positions below are places in the list this configuration yields, counted from 1, and
    // are not looked up by set number.
    const db::ExercisePhaseConfig config = co_await existingConfig(target);
    const QList<db::ExercisePhaseSet> sets = co_await db->getSetsForPhaseConfig(config.id);
    // For a configuration without sets n is 0, so every from_position is refused by the range
    // checks.
    const qint64 n = sets.size();
    if (*from < 1 || *from > n)
        throw Exception(QStringLiteral("from_position %1 out of range (1–%2).").arg(*from).arg(n));
    if (*to < 1 || *to > n)
        throw Exception(QStringLiteral("to_position %1 out of range (1–%2).").arg(*to).arg(n));
    // Moving a set onto its own place needs no write and no scrolling, yet it still succeeds. The
    // range checks come first, so an invalid position is refused even when both are equal.
    if (*from != *to) {
        QStringList order = idsOf(sets);
        // Positions count from 1 and list indexes from 0. With sets A, B, C, D, moving 1 to 3
        // becomes move(0, 2) and gives B, C, A, D. The store then receives the ids of all the sets
        // in their new order, not only the moved one.
        order.move(qsizetype(*from - 1), qsizetype(*to - 1));
        co_await db->reorderPhaseSets(order);
        scrollToSets(form);
    }
    McpJson result = McpJson::object();
    result["from"] = *from;
    result["to"] = *to;
    co_return result;
}

// ---- 11, 12: copy and paste ----

QCoro::Task<McpJson> copySets(Form form, db::AppDatabase *db)
{
    const Target target = targetOf(form, db);
    if (!target.ready())
        throw Exception(QString::fromLatin1(kNotReady));
    const db::ExercisePhaseConfig config = co_await existingConfig(target);
    const QList<db::ExercisePhaseSet> sets = co_await db->getSetsForPhaseConfig(config.id);
    // Refused before the clipboard is touched, so an earlier copy stays available.
    if (sets.isEmpty())
        throw Exception(QStringLiteral("No sets to copy."));
    if (!form)
        co_return McpJson();
    // The form remembers the configuration and phase ids, not the sets themselves. The count in
    // the reply is the one at the time of copying.
    form->setClipboard(config.id, target.phaseId);
    McpJson result = McpJson::object();
    result["copied_set_count"] = sets.size();
    result["from_phase_id"] = target.phaseId.toStdString();
    co_return result;
}

QCoro::Task<McpJson> pasteSets(Form form, db::AppDatabase *db)
{
    // A form that is gone yields an empty id and so gets the same message as an empty clipboard.
    const QString copiedConfigId = form ? form->copiedConfigId() : QString();
    if (copiedConfigId.isEmpty())
        throw Exception(QStringLiteral("Nothing copied. Call copy_sets first."));
    const Target target = targetOf(form, db);
    if (!target.ready())
        throw Exception(QString::fromLatin1(kNotReady));
    // The form can be used without a test here: a non-empty clipboard id proves it was there
    // above, and nothing has suspended since. Any wait added in between would need a new check.
    if (target.phaseId == form->copiedFromPhaseId())
        throw Exception(QStringLiteral("Cannot paste into the same phase. Select a different phase."));
    // Comes after all the refusals, so that a rejected paste does not leave an empty configuration
    // behind.
    const db::ExercisePhaseConfig config = co_await configCreatingIt(target);
    co_await db->replaceSetsFromPhaseConfig(copiedConfigId, config.id);
    scrollToSets(form);
    co_return McpJson{{"target_phase_id", target.phaseId.toStdString()}};
}

// ---- 13, 14: leaving ----

QCoro::Task<McpJson> save(Form form)
{
    // A new exercise's row is still being stored right after the form opens; saving then would
    // close the form with nothing written and the draft would go again.
    for (int waited = 0; form && form->exerciseId().isEmpty() && waited < kRowWaitMs; waited += 10)
        co_await QCoro::sleepFor(std::chrono::milliseconds(10));
    // The loop also ends when the form is destroyed, so this is tested before the form is used.
    // The next check then separates a stored row from a wait that ran out.
    if (!form)
        co_return McpJson();
    if (form->exerciseId().isEmpty())
        throw Exception(QStringLiteral("The new exercise could not be stored; nothing was saved."));
    co_await form->saveOnExit();
    // Saving suspends, and the form may be closed by other means meanwhile, so the pointer is
    // tested again before closing.
    if (form)
        form->close();
    co_return McpJson();
}

QCoro::Task<McpJson> discard(Form form)
{
    // Only a form that calls itself discardable takes this path and gets the "discarded" reply.
    // Any other form is closed without saveOnExit(), and the reply is null, which tells the caller
    // that no exercise was removed.
    if (form && form->discardable()) {
        co_await form->discardNew();
        McpJson result = McpJson::object();
        result["discarded"] = true;
        result["message"] = "The new exercise was discarded; nothing was stored.";
        co_return result;
    }
    if (form)
        form->close();
    co_return McpJson();
}

// The five optional value parameters shared by add_set, update_set and insert_set. Only add_set
// asks for the descriptions; the other two list the same keys without them. The keys must match
// those read by optionalSetValues() and updateSet().
McpJson setValueSchema(bool withDescriptions)
{
    auto p = [&](const char *type, const char *description) {
        return McpAction::param(QString::fromLatin1(type), false,
                                withDescriptions ? QString::fromLatin1(description) : QString());
    };
    McpJson schema = McpJson::object();
    schema["target_reps"] = p("int", "Target reps (for reps exercises).");
    schema["target_seconds"] = p("int", "Target seconds (for timer exercises).");
    schema["target_distance"] = p("double", "Target distance (for distance exercises).");
    schema["intensity"] = p("double", "Intensity value (weight in kg/lbs, percent, level, etc.).");
    schema["notes"] = p("string", "Optional notes for this set.");
    return schema;
}

// The values offered in the schemas of the three actions that take a set_type. isSetType() holds
// the same two codes, so a new type has to be entered in both places.
const QStringList kSetTypes{QStringLiteral("working"), QStringLiteral("rest")};

} // namespace

// An action sent right after the form opened (an assistant's add_set straight after
// exercises.create) waits, bounded, for what the form loads first, instead of finding no
// exercise or phase yet; after the bound it runs on what is there and fails as it would.
static QCoro::Task<McpJson> afterFirstLoad(Form form, McpAction::Handler handler, McpJson params)
{
    // Looks every 10 ms, so at most 500 sleeps add up to the 5000 ms bound; the time that really
    // passes can be somewhat longer. A form destroyed during the wait ends the loop early, and the
    // handler then deals with the null pointer.
    for (int waited = 0; form && !form->firstLoadDone() && waited < kFirstLoadWaitMs; waited += 10)
        co_await QCoro::sleepFor(std::chrono::milliseconds(10));
    // The handler was taken by value, so its captures stay alive in this coroutine while it sleeps
    // and while the started task runs.
    QCoro::Task<McpJson> running = handler(std::move(params));
    co_return co_await std::move(running);
}

// The state must not be null and must have its scope already, since the database is fetched from
// it here. The actions themselves hold the form through a QPointer, so they can outlive it.
QList<McpAction> buildExerciseFormActions(ExerciseFormState *state)
{
    const Form form(state);
    db::AppDatabase *db = state->scope()->databaseProvider();
    QList<McpAction> actions;
    // Wraps each handler in two layers. A call first waits for the form's first load, then passes
    // the parameter checks, and only then reaches the handler, so a parameter error too is
    // reported after the wait.
    auto add = [&](const char *id, const char *label, const QString &description, McpJson schema,
                   McpAction::Handler handler, McpParamChecks checks = {}) {
        McpAction action;
        action.id = QString::fromLatin1(id);
        action.description = description;
        action.paramsSchema = std::move(schema);
        // The checks are given action.paramsSchema because the local schema has been moved from by
        // now. Actions without checks keep their handler as it is.
        if (!checks.empty())
            handler = withParamChecks(action.paramsSchema, std::move(checks), std::move(handler));
        // Only the pointer to the label is captured, so callers must pass a string literal. The
        // translation is looked up whenever the label is asked for and follows the language given
        // then.
        action.label = [label](const AppLocalizations &l10n, const McpJson &) {
            return l10n.translate("ExerciseFormActions", label);
        };
        // The handler is copied into each call rather than moved out, so an action can be run
        // repeatedly, even while an earlier call is still waiting.
        action.handler = [form, handler = std::move(handler)](McpJson params) {
            return afterFirstLoad(form, handler, std::move(params));
        };
        actions << action;
    };
    // Builds a schema with one parameter, which is marked as required. Actions with more
    // parameters add theirs to the result.
    auto schema1 = [](const char *name, const char *type, const QString &description,
                      const QStringList &enumValues = {}) {
        McpJson schema = McpJson::object();
        schema[name] = McpAction::param(QString::fromLatin1(type), true, description, enumValues);
        return schema;
    };

    add("exercise_form.set_name", QT_TRANSLATE_NOOP("ExerciseFormActions", "Set exercise name"),
        QStringLiteral("Set the exercise name. Requires a \"name\" string (1–100 chars)."),
        schema1("name", "string", QStringLiteral("New exercise name (1–100 characters).")),
        [form](McpJson params) { return setName(form, std::move(params)); },
        {nonBlankParam("name", QStringLiteral("exercise_form.set_name requires a non-empty \"name\"."))});
    // Uses requiredParam where the name uses nonBlankParam, because an empty string is a valid
    // request here.
    add("exercise_form.set_description", QT_TRANSLATE_NOOP("ExerciseFormActions", "Set description"),
        QStringLiteral("Set the exercise description. Pass empty string to clear."),
        schema1("description", "string", QStringLiteral("New description text. Pass \"\" to clear.")),
        [form](McpJson params) { return setDescription(form, std::move(params)); },
        {requiredParam("description",
                       QStringLiteral("exercise_form.set_description requires a \"description\" string."))});
    // The four values offered are written out by hand, while setType() and the error text use
    // kExerciseTypeCodes. A type added to that table must be added here as well.
    add("exercise_form.set_type", QT_TRANSLATE_NOOP("ExerciseFormActions", "Set exercise type"),
        QStringLiteral("Set the exercise type. One of: reps, timer, stopwatch, distance."),
        schema1(
            "type", "string", QStringLiteral("The exercise type."),
            {QStringLiteral("reps"), QStringLiteral("timer"), QStringLiteral("stopwatch"), QStringLiteral("distance")}),
        [form](McpJson params) { return setType(form, std::move(params)); },
        {requiredParam("type", QStringLiteral("exercise_form.set_type requires a \"type\" string."),
                       QStringLiteral("Invalid type \"%1\". Must be one of: ") + codeList(kExerciseTypeCodes) + u'.')});
    // The units are likewise written out next to kLoadUnitCodes and must be kept in step with it.
    add("exercise_form.set_intensity_unit", QT_TRANSLATE_NOOP("ExerciseFormActions", "Set intensity unit"),
        QStringLiteral("Set the intensity/load unit. One of: none, weight, percent, level, color."),
        schema1("unit", "string", QStringLiteral("The intensity unit."),
                {QStringLiteral("none"), QStringLiteral("weight"), QStringLiteral("percent"), QStringLiteral("level"),
                 QStringLiteral("color")}),
        [form](McpJson params) { return setIntensityUnit(form, std::move(params)); },
        {requiredParam("unit", QStringLiteral("exercise_form.set_intensity_unit requires a \"unit\" string."),
                       QStringLiteral("Invalid unit \"%1\". Must be one of: ") + codeList(kLoadUnitCodes) + u'.')});
    add("exercise_form.set_photo", QT_TRANSLATE_NOOP("ExerciseFormActions", "Set exercise photo"),
        QStringLiteral("Set the exercise photo by absolute file path, bypassing the native picker. The file "
                       "must exist on disk."),
        schema1("path", "string", QStringLiteral("Absolute path to an image file on disk.")),
        [form](McpJson params) { return setPhoto(form, std::move(params)); },
        {nonBlankParam("path", QStringLiteral("exercise_form.set_photo requires a non-empty \"path\" string."))});
    add("exercise_form.toggle_tag", QT_TRANSLATE_NOOP("ExerciseFormActions", "Toggle tag"),
        QStringLiteral("Toggle a tag on/off for this exercise, looked up by case-insensitive name. Creates no "
                       "new tags — the tag must already exist."),
        schema1("tag_name", "string", QStringLiteral("Name of an existing tag. Matched case-insensitively.")),
        [form, db](McpJson params) { return toggleTag(form, db, std::move(params)); },
        {nonBlankParam("tag_name", QStringLiteral("exercise_form.toggle_tag requires a non-empty \"tag_name\"."))});
    add("exercise_form.select_phase", QT_TRANSLATE_NOOP("ExerciseFormActions", "Select phase"),
        QStringLiteral("Switch the visible phase tab by case-insensitive phase name. Controls which sets are "
                       "shown and where add_set creates new sets."),
        schema1("phase_name", "string", QStringLiteral("Name of a phase. Matched case-insensitively.")),
        [form, db](McpJson params) { return selectPhase(form, db, std::move(params)); },
        {nonBlankParam("phase_name",
                       QStringLiteral("exercise_form.select_phase requires a non-empty \"phase_name\"."))});

    McpJson addSchema =
        schema1("set_type", "string", QStringLiteral("Type of set: \"working\" or \"rest\"."), kSetTypes);
    // Merges the optional values into the schema that already holds set_type; the keys do not
    // overlap, so nothing is replaced.
    addSchema.update(setValueSchema(true));
    add("exercise_form.add_set", QT_TRANSLATE_NOOP("ExerciseFormActions", "Add set"),
        QStringLiteral("Add a new set to the currently selected phase. Requires a \"set_type\" (working or rest). "
                       "Optionally accepts target values depending on the exercise type: \"target_reps\", "
                       "\"target_seconds\", \"target_distance\", \"intensity\", \"notes\"."),
        addSchema, [form, db](McpJson params) { return addSet(form, db, std::move(params)); },
        {requiredParam(
            "set_type",
            QStringLiteral("exercise_form.add_set requires a \"set_type\" string (\"working\" or \"rest\")."),
            QStringLiteral("Invalid set_type \"%1\". Must be \"working\" or \"rest\"."))});

    McpJson updateSchema = schema1("set_number", "int", QStringLiteral("The 1-based set number to update."));
    // Optional here, whereas adding and inserting require it: leaving the type out keeps the
    // stored one.
    updateSchema["set_type"] = McpAction::param(QStringLiteral("string"), false, {}, kSetTypes);
    updateSchema.update(setValueSchema(false));
    add("exercise_form.update_set", QT_TRANSLATE_NOOP("ExerciseFormActions", "Update set"),
        QStringLiteral("Update an existing set by set_number in the currently selected phase. Pass only the "
                       "fields you want to change."),
        updateSchema, [form, db](McpJson params) { return updateSet(form, db, std::move(params)); },
        {requiredParam("set_number", QStringLiteral("exercise_form.update_set requires a \"set_number\" int."))});
    add("exercise_form.delete_set", QT_TRANSLATE_NOOP("ExerciseFormActions", "Delete set"),
        QStringLiteral("Delete a set by set_number in the currently selected phase."),
        schema1("set_number", "int", QStringLiteral("The 1-based set number to delete.")),
        [form, db](McpJson params) { return deleteSet(form, db, std::move(params)); },
        {requiredParam("set_number", QStringLiteral("exercise_form.delete_set requires a \"set_number\" int."))});
    // Takes no parameters, so the schema is empty and no checks are passed; the same goes for
    // pasting, saving and discarding.
    add("exercise_form.copy_sets", QT_TRANSLATE_NOOP("ExerciseFormActions", "Copy sets"),
        QStringLiteral("Copy all sets from the currently selected phase into the clipboard. Use paste_sets to "
                       "apply them to another phase."),
        McpJson::object(), [form, db](McpJson) { return copySets(form, db); });
    add("exercise_form.paste_sets", QT_TRANSLATE_NOOP("ExerciseFormActions", "Paste sets"),
        QStringLiteral("Paste previously copied sets into the currently selected phase. Replaces existing sets "
                       "in the target phase. Must call copy_sets first and select a different phase as target."),
        McpJson::object(), [form, db](McpJson) { return pasteSets(form, db); });
    add("exercise_form.save", QT_TRANSLATE_NOOP("ExerciseFormActions", "Save and close"),
        QStringLiteral("Save all current form values and close the form, returning to the exercises list."),
        McpJson::object(), [form](McpJson) { return save(form); });
    add("exercise_form.discard", QT_TRANSLATE_NOOP("ExerciseFormActions", "Discard changes"),
        QStringLiteral("Close the form without saving pending changes. A new exercise that is unchanged or "
                       "has no name is discarded with its sets, so nothing of it is stored (the result says "
                       "\"discarded\": true); any other new exercise remains as it was created, with its sets."),
        McpJson::object(), [form](McpJson) { return discard(form); });

    McpJson insertSchema = schema1("position", "int", QStringLiteral("1-based position to insert at."));
    // Marked as required, to match the requiredParam check given with the action below.
    insertSchema["set_type"] = McpAction::param(QStringLiteral("string"), true, {}, kSetTypes);
    insertSchema.update(setValueSchema(false));
    add("exercise_form.insert_set", QT_TRANSLATE_NOOP("ExerciseFormActions", "Insert set"),
        QStringLiteral("Insert a new set at a specific position in the currently selected phase. Existing sets "
                       "at and after this position are shifted down. Position is 1-based. Accepts the same "
                       "optional target fields as add_set."),
        insertSchema, [form, db](McpJson params) { return insertSet(form, db, std::move(params)); },
        {requiredParam("position", QStringLiteral("exercise_form.insert_set requires a \"position\" int.")),
         requiredParam("set_type", QStringLiteral("exercise_form.insert_set requires a \"set_type\" string."),
                       QStringLiteral("Invalid set_type \"%1\"."))});

    // One message serves both checks, so a caller who leaves out either position learns at once
    // that both are needed.
    const QString reorderNeeds =
        QStringLiteral("exercise_form.reorder_sets requires \"from_position\" and \"to_position\" ints.");
    McpJson reorderSchema =
        schema1("from_position", "int", QStringLiteral("1-based current position of the set to move."));
    reorderSchema["to_position"] =
        McpAction::param(QStringLiteral("int"), true, QStringLiteral("1-based target position."));
    add("exercise_form.reorder_sets", QT_TRANSLATE_NOOP("ExerciseFormActions", "Reorder sets"),
        QStringLiteral("Move a set from one position to another within the currently selected phase. Both "
                       "positions are 1-based."),
        reorderSchema, [form, db](McpJson params) { return reorderSets(form, db, std::move(params)); },
        {requiredParam("from_position", reorderNeeds), requiredParam("to_position", reorderNeeds)});
    return actions;
}

} // namespace liftora
