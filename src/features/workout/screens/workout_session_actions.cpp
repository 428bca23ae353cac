// The running workout's assistant actions: the same state and store calls as the gestures.
#include "workout_session_state.h"

#include "core/common/exception.h"
#include "core/database/database.h"
#include "core/database/value_limits.h"
#include "core/mcp/mcp_param_checks.h"
#include "core/providers/app_scope.h"
#include "core/providers/workout_settings.h"
#include "catalogue/name_lookup.h"
#include "features/workout/rest_timer.h"

#include <cmath>

namespace liftora {

namespace {
// Has to match the context in the QT_TRANSLATE_NOOP calls below, or the labels aren't found among
// the translations.
constexpr const char *kContext = "WorkoutSession";

// Captures the pointer, not a copy of the text, so pass string literals. The text is looked up per
// call, in the language of the localizations handed in.
McpAction::Label label(const char *text)
{
    return [text](const AppLocalizations &l10n, const McpJson &) { return l10n.translate(kContext, text); };
}

// A missing key and a value of another type both give nothing. Where the difference matters, as
// for the unit and the set type in logSet(), the caller also asks params.contains().
std::optional<QString> textParam(const McpJson &params, const char *key)
{
    const auto it = params.find(key);
    if (it == params.end() || !it->is_string())
        return std::nullopt;
    return QString::fromStdString(it->get<std::string>());
}

// Accepts whole and fractional JSON numbers alike, but not digits in a string: 5 and 5.0 give 5,
// "5" gives nothing.
std::optional<double> numberParam(const McpJson &params, const char *key)
{
    const auto it = params.find(key);
    if (it == params.end() || !it->is_number())
        return std::nullopt;
    return it->get<double>();
}

// Cuts towards zero instead of rounding: 3.9 becomes 3 and -1.5 becomes -1. Negative values pass,
// which the rest timer's "adjust" needs in order to shorten a rest.
std::optional<qint64> wholeParam(const McpJson &params, const char *key)
{
    const auto value = numberParam(params, key);
    return value ? std::optional<qint64>(qint64(std::trunc(*value))) : std::nullopt;
}

// A value parameter: absent or null gives nothing; anything else must be a number within its
// limits (value_limits.h), in the unit it is given in. The value is returned as given.
std::optional<double> limitedParam(const McpJson &params, const char *key, limits::Quantity quantity,
                                   WeightUnit givenIn = WeightUnit::kg)
{
    // Null counts as absent, so a caller may send each field and leave the unused ones null.
    const auto it = params.find(key);
    if (it == params.end() || it->is_null())
        return std::nullopt;
    if (!it->is_number())
        throw Exception(limits::refusal(quantity, key, givenIn));
    const double value = it->get<double>();
    // The limit is tested on the stored amount, in kilograms, while the return value stays in the
    // given unit. For 100 lbs about 45.4 goes to the check and 100 comes back, so the caller still
    // has to convert, exactly once.
    const double stored =
        quantity == limits::Quantity::weight && givenIn == WeightUnit::lbs ? value * kKilogramsPerPound : value;
    // The refusal is worded with the unit the caller used, so its limits can be compared with the
    // number that was sent.
    if (limits::check(quantity, stored, givenIn) != limits::Fault::none)
        throw Exception(limits::refusal(quantity, key, givenIn));
    return value;
}

// The checks of the exercise name and the set number the actions start with.
std::pair<std::string, McpParamCheck> nameCheck(const char *actionId)
{
    // Pairs the parameter's key with its check, the form withParamChecks() takes. The action's id
    // is put into the message so that the assistant sees which call was refused.
    return nonBlankParam("exercise_name",
                         QStringLiteral("%1 requires a non-empty \"exercise_name\".").arg(QLatin1String(actionId)));
}

std::pair<std::string, McpParamCheck> setNumberCheck(const char *actionId)
{
    // Asks for the key to be there. Whether a set with that number exists is decided later by
    // rowFor(), once the workout is loaded.
    return requiredParam("set_number",
                         QStringLiteral("%1 requires a \"set_number\" int.").arg(QLatin1String(actionId)));
}

// What the checks have let through.
QString givenName(const McpJson &params)
{
    // Dereferences without a test, so it may be used only in handlers that buildActions() wraps
    // with nameCheck().
    return *textParam(params, "exercise_name");
}
qint64 givenSetNumber(const McpJson &params)
{
    // Carries the same condition for setNumberCheck(): an action that reads the number must have
    // that check attached, because an empty optional is not caught here.
    return *wholeParam(params, "set_number");
}

McpJson nameParam(const QString &description)
{
    return McpAction::param(QStringLiteral("string"), true, description);
}
} // namespace

// Runs the actions on the live page; every wait is followed by a check that it is still shown.
struct WorkoutSessionActions {
    // An action that comes right after the page opened waits for its first load.
    static QCoro::Task<void> loaded(QPointer<WorkoutSessionState> self)
    {
        // Does nothing when the page is gone or its detail is already there. It reports no error
        // itself; the running() call that follows in most actions does that.
        if (self && self->scope() && !self->m_detail)
            co_await self->load();
    }

    // The gate for actions that need a live, loaded and unfinished workout. The order matters: the
    // page is tested before its detail, and the detail before the session inside it is read. The
    // reference returned is good until the next co_await, after which the page may be gone.
    static WorkoutSessionState &running(const QPointer<WorkoutSessionState> &self)
    {
        if (!self || !self->scope())
            throw Exception(QStringLiteral("The running workout is no longer shown."));
        if (!self->m_detail)
            throw Exception(QStringLiteral("The workout is not loaded yet."));
        // The page has its own finished mark and the loaded session has a finish time. Either one
        // is enough to refuse, so the answer doesn't depend on which was set first.
        if (self->m_finished || self->m_detail->session.finishedAt)
            throw Exception(QStringLiteral("This workout is already finished."));
        return *self;
    }

    // The exercise of the workout with that name (case-insensitive).
    static db::WorkoutExercise exerciseNamed(WorkoutSessionState &state, const QString &given)
    {
        // The search covers just this workout's exercises, so a name that exists in the catalogue
        // but not in the workout is refused, with the workout's own names offered instead.
        QList<db::Exercise> inWorkout;
        for (const db::WorkoutExercise &entry : state.m_detail->exercises)
            inWorkout << entry.exercise;
        const auto found = findByName(inWorkout, given);
        if (!found)
            throw Exception(QStringLiteral("No exercise named \"%1\" in this workout. Available: %2.")
                                .arg(given, availableNames(inWorkout, given)));
        // The lookup yields a bare exercise, so its id leads back to the entry that also holds the
        // sets. The entry is returned as a copy: it stays valid through a reload, but doesn't show
        // sets added later.
        for (const db::WorkoutExercise &entry : state.m_detail->exercises)
            if (entry.exercise.id == found->id)
                return entry;
        throw Exception(QStringLiteral("No exercise named \"%1\" in this workout.").arg(given));
    }

    // Builds the list for the error text, for example "1, 2, 3" for an exercise with three sets.
    static QString setNumbers(const db::WorkoutExercise &entry)
    {
        QStringList numbers;
        for (const db::WorkoutSet &set : entry.sets)
            numbers << QString::number(set.setNumber);
        return numbers.join(QStringLiteral(", "));
    }

    static int rowFor(WorkoutSessionState &state, const db::WorkoutExercise &entry, qint64 number)
    {
        // Converts an exercise and its set number into the page's row index, the form setAt(),
        // writeValues() and setCompleted() take. A negative index means there is no such set.
        const int row = state.rowOf(entry.exercise.id, int(number));
        if (row < 0)
            throw Exception(QStringLiteral("Set #%1 not found. Available: %2.").arg(number).arg(setNumbers(entry)));
        return row;
    }

    // Checks the texts and the effort first, then waits for the page, then checks the amounts,
    // whose limits depend on the exercise. After that it adds a set if needed, puts the values
    // into the page's set, writes them, writes the kind and effort, and marks the set done. The
    // waits in between are followed by a test of the page before it is used again.
    static QCoro::Task<McpJson> logSet(QPointer<WorkoutSessionState> self, McpJson params)
    {
        const QString given = givenName(params);
        const qint64 number = givenSetNumber(params);
        const auto unitText = textParam(params, "weight_unit");
        // A unit that is present but isn't text is refused too. It has no string to quote, so the
        // message shows its raw JSON instead, such as 5.
        if (params.contains("weight_unit")
            && (!unitText || (*unitText != QLatin1String("kg") && *unitText != QLatin1String("lbs"))))
            throw Exception(QStringLiteral("Invalid weight_unit \"%1\". Must be \"kg\" or \"lbs\".")
                                .arg(unitText.value_or(QString::fromStdString(params["weight_unit"].dump()))));
        const auto kindText = textParam(params, "set_type");
        // Refused before anything is loaded or written, so a misspelt kind can't leave a
        // half-logged set behind.
        if (params.contains("set_type")
            && (!kindText
                || !QStringList{QStringLiteral("warmup"), QStringLiteral("working"), QStringLiteral("drop"),
                                QStringLiteral("failure")}
                        .contains(*kindText)))
            throw Exception(QStringLiteral("Invalid set_type \"%1\". Must be \"warmup\", \"working\", \"drop\" or "
                                           "\"failure\".")
                                .arg(kindText.value_or(QString::fromStdString(params["set_type"].dump()))));
        std::optional<double> rpe;
        if (const auto it = params.find("rpe"); it != params.end() && !it->is_null()) {
            if (!it->is_number() || it->get<double>() < 1 || it->get<double>() > 10)
                throw Exception(QStringLiteral("\"rpe\" must be a number from 1 to 10."));
            // Rounds to the nearest half by doubling, rounding and halving: 7.3 becomes 14.6, then
            // 15, then 7.5. The range is tested before this, and since 1 and 10 are halves
            // themselves, rounding can't leave it.
            rpe = std::round(it->get<double>() * 2) / 2;
        }
        co_await loaded(self);
        db::WorkoutExercise entry = exerciseNamed(running(self), given);
        // Every value is checked before anything is written, so a refused one adds no set.
        const ExerciseType type = exerciseTypeFromCode(entry.exercise.type);
        const LoadUnit loadUnit = loadUnitFromCode(entry.exercise.intensityUnit);
        // Pounds count only for exercises loaded by weight. For another kind of load the unit is
        // ignored and the number is taken as it stands.
        const bool inPounds = unitText == QLatin1String("lbs") && loadUnit == LoadUnit::weight;
        // A value that doesn't fit the exercise's type is still checked against its limits, though
        // it isn't stored further down.
        const auto reps = limitedParam(params, "reps", limits::Quantity::reps);
        const auto distance = limitedParam(params, "distance", limits::Quantity::distance);
        const auto seconds = limitedParam(params, "seconds", limits::Quantity::seconds);
        // Weight and other loads have different limits, so the quantity follows the exercise's
        // load unit.
        auto weight = limitedParam(
            params, "weight", loadUnit == LoadUnit::weight ? limits::Quantity::weight : limits::Quantity::otherLoad,
            inPounds ? WeightUnit::lbs : WeightUnit::kg);
        // The next number adds a set first, as the card's add button would.
        if (number == qint64(entry.sets.size()) + 1) {
            // With three sets, number 4 lands here and adds one. Number 5 doesn't, and ends in
            // rowFor() with the list of existing numbers.
            co_await self->scope()->databaseProvider()->addWorkoutSet(self->m_sessionId, entry.exercise.id);
            if (!self)
                throw Exception(QStringLiteral("The running workout is no longer shown."));
            co_await self->load();
            // The copy from before lacks the new set, so it is fetched again after the reload.
            // Going through running() also catches a page that was closed or a workout that was
            // finished during the wait.
            entry = exerciseNamed(running(self), given);
        }
        const int row = rowFor(*self, entry, number);
        db::WorkoutSet *set = self->setAt(row);
        // Copied now, because the result at the end is built after several waits, when neither the
        // pointer nor the page can be counted on.
        const QString setId = set->id;
        // Fractions are cut off, so 8.9 reps are stored as 8. Repetitions sent for an exercise of
        // another type are left out without an error.
        if (reps && type == ExerciseType::reps)
            set->reps = qint64(std::trunc(*reps));
        if (distance && type == ExerciseType::distance)
            set->distanceMeters = *distance;
        // Unlike reps and distance, the seconds are stored whatever the exercise's type.
        if (seconds)
            set->durationSeconds = qint64(std::trunc(*seconds));
        if (weight) {
            // limitedParam() returned the number as given, so this is the one conversion to the
            // stored kilograms: 225 lbs becomes about 102.06.
            if (inPounds)
                *weight *= kKilogramsPerPound;
            set->weight = *weight;
        }
        co_await self->writeValues(row);
        if (!self)
            throw Exception(QStringLiteral("The running workout is no longer shown."));
        if (kindText || rpe) {
            // Asked for again instead of reusing the earlier pointer, since the page's data may
            // have been replaced while the values were being written.
            set = self->setAt(row);
            if (kindText)
                set->setType = *kindText;
            // Kind and effort are set independently, so sending one leaves the other as it was.
            if (rpe)
                set->rpe = rpe;
            co_await self->writeKind(row);
            if (!self)
                throw Exception(QStringLiteral("The running workout is no longer shown."));
        }
        // Shown like a typed value, then checked (which starts the rest).
        self->rebuildRows();
        // Comes last, after the values have been written, so the set isn't marked done with its
        // old numbers. The result below uses local copies alone, so it can be given even if the
        // page closes during this wait.
        co_await self->setCompleted(row, true);
        McpJson result = McpJson::object();
        result["set_id"] = toMcpJson(setId);
        result["exercise_name"] = toMcpJson(entry.exercise.name);
        result["set_number"] = number;
        result["completed"] = true;
        co_return result;
    }

    // Serves both complete_set and uncomplete_set; the handlers differ just in the flag. The set's
    // values aren't touched here.
    static QCoro::Task<McpJson> complete(QPointer<WorkoutSessionState> self, McpJson params, bool completed)
    {
        const QString given = givenName(params);
        const qint64 number = givenSetNumber(params);
        co_await loaded(self);
        const db::WorkoutExercise entry = exerciseNamed(running(self), given);
        const int row = rowFor(*self, entry, number);
        // The row index is shared by the page's data and its list model, so the id can be read
        // from the model. It is taken before the wait, after which the page may be gone.
        const QString setId = self->m_rows.rows().at(row).setId;
        co_await self->setCompleted(row, completed);
        McpJson result = McpJson::object();
        result["set_id"] = toMcpJson(setId);
        result["set_number"] = number;
        result["completed"] = completed;
        co_return result;
    }

    static QCoro::Task<McpJson> addExercise(QPointer<WorkoutSessionState> self, McpJson params)
    {
        const QString given = givenName(params);
        co_await loaded(self);
        WorkoutSessionState &state = running(self);
        // The scope is held separately because the catalogue is read across a wait. Both pointers
        // are tested afterwards, and the reference to the page isn't used again.
        QPointer<AppScope> scope = state.scope();
        const QList<db::Exercise> catalogue = co_await scope->databaseProvider()->getAllExercises();
        const auto found = findByName(catalogue, given);
        if (!found)
            throw Exception(QStringLiteral("No exercise named \"%1\". Available: %2.")
                                .arg(given, availableNames(catalogue, given)));
        if (!self || !scope)
            throw Exception(QStringLiteral("The running workout is no longer shown."));
        // Read after the catalogue has arrived, so the sets are planned from the phase that is
        // active at the moment of adding.
        const QString active = scope->workoutSettingsProvider()->settingsOrDefaults().activePhaseId;
        co_await scope->databaseProvider()->addExerciseToWorkout(self->m_sessionId, found->id, active);
        // The exercise is in the store by now. A closed page skips the reload, but the action
        // still reports success.
        if (self)
            co_await self->load();
        McpJson result = McpJson::object();
        result["exercise_id"] = toMcpJson(found->id);
        result["exercise_name"] = toMcpJson(found->name);
        co_return result;
    }

    static QCoro::Task<McpJson> addSet(QPointer<WorkoutSessionState> self, McpJson params)
    {
        const QString given = givenName(params);
        co_await loaded(self);
        const db::WorkoutExercise entry = exerciseNamed(running(self), given);
        // The store returns the new set, so its id and number go straight into the result and
        // don't depend on the reload below.
        const db::WorkoutSet added =
            co_await self->scope()->databaseProvider()->addWorkoutSet(self->m_sessionId, entry.exercise.id);
        if (self)
            co_await self->load();
        McpJson result = McpJson::object();
        result["set_id"] = toMcpJson(added.id);
        result["set_number"] = added.setNumber;
        co_return result;
    }

    // Works on the timer that belongs to the scope, not to the page's rows, so it neither waits
    // for the workout to load nor asks whether it is finished.
    static QCoro::Task<McpJson> rest(QPointer<WorkoutSessionState> self, McpJson params)
    {
        const auto command = textParam(params, "command");
        if (!self || !self->scope())
            throw Exception(QStringLiteral("The running workout is no longer shown."));
        RestTimer *timer = restTimerProvider(self->scope());
        const auto seconds = wholeParam(params, "seconds");
        if (*command == QLatin1String("start")) {
            // Without "seconds" the default length applies. An explicit 0 or a negative number is
            // refused, and so is 0.5, which has already been cut to 0.
            const qint64 length = seconds.value_or(RestTimer::kDefaultSeconds);
            if (length < 1)
                throw Exception(QStringLiteral("The rest must last at least 1 second."));
            timer->start(int(length));
        } else if (*command == QLatin1String("skip") || *command == QLatin1String("adjust")) {
            // Skipping and adjusting need a running countdown, so this is tested before "seconds":
            // an adjust without a length on a stopped timer reports the stopped timer.
            if (!timer->running())
                throw Exception(QStringLiteral("No rest timer is running."));
            if (*command == QLatin1String("skip")) {
                timer->skip();
            } else {
                if (!seconds)
                    throw Exception(QStringLiteral("workout_session.rest with \"adjust\" requires a \"seconds\" int."));
                // The number is a change, not a new length: -15 takes fifteen seconds off and 30
                // adds thirty.
                timer->adjust(int(*seconds));
            }
        } else {
            throw Exception(
                QStringLiteral("Invalid command \"%1\". Must be one of: start, skip, adjust.").arg(*command));
        }
        McpJson result = McpJson::object();
        // Read after the command has been carried out, so the caller gets the timer's new state
        // and not the one it asked about.
        result["running"] = timer->running();
        result["remaining_seconds"] = timer->remaining();
        co_return result;
    }

    static QCoro::Task<McpJson> finish(QPointer<WorkoutSessionState> self, McpJson)
    {
        co_await loaded(self);
        // Called for its checks alone: it throws if the page is gone, not loaded or already
        // finished, which keeps a workout from being finished twice through this action.
        running(self);
        const QString id = self->m_sessionId;
        co_await self->finishWorkout();
        if (!self)
            throw Exception(QStringLiteral("The running workout is no longer shown."));
        // The records, duration, number of sets and volume come from the summary fields the page
        // holds once finishWorkout() is done. That is why they are read after the wait, and why
        // the page has to be there still.
        McpJson records = McpJson::array();
        for (const QString &line : self->m_summaryRecords)
            records.push_back(toMcpJson(line));
        McpJson result = McpJson::object();
        result["workout_id"] = toMcpJson(id);
        result["duration"] = toMcpJson(self->m_summaryDuration);
        result["sets_done"] = self->m_summarySets;
        result["volume"] = toMcpJson(self->m_summaryVolume);
        result["new_records"] = std::move(records);
        co_return result;
    }

    static QCoro::Task<McpJson> discard(QPointer<WorkoutSessionState> self, McpJson)
    {
        co_await loaded(self);
        // Tests the page by hand instead of through running(), so the finished marks aren't looked
        // at here.
        if (!self || !self->scope() || !self->m_detail)
            throw Exception(QStringLiteral("The workout is not loaded yet."));
        // Copied beforehand, because discarding closes the page and the result must not read from
        // it afterwards.
        const QString id = self->m_sessionId;
        co_await self->discardWorkout();
        McpJson result = McpJson::object();
        result["workout_id"] = toMcpJson(id);
        co_return result;
    }
};

QList<McpAction> WorkoutSessionState::buildActions()
{
    // The handlers keep this guarded pointer, so a call that arrives after the page has closed
    // gets a readable error instead of reaching a deleted object.
    QPointer<WorkoutSessionState> self(this);
    const QString nameHelp = QStringLiteral("Name of an exercise of this workout (case-insensitive).");

    McpAction log;
    log.id = QStringLiteral("workout_session.log_set");
    log.description = QStringLiteral(
        "Log what was done in one set of an exercise of the running workout and mark it done (this starts the "
        "rest timer). Requires \"exercise_name\" and the 1-based \"set_number\"; the number after the last set adds "
        "a set. Pass the values done: \"reps\" (reps exercises), \"weight\" (the load; kilograms unless "
        "\"weight_unit\" is \"lbs\"), \"seconds\" (timed exercises), \"distance\" (metres). Absent values keep the "
        "prefilled target. Values are refused outside 0 to 1000 reps, 86400 seconds, 1000 kg (2200 lbs) and "
        "1000000 metres. Optional \"set_type\" (warmup, working, drop, failure; warm-ups count for neither records "
        "nor volume) and \"rpe\" (the effort, 1 to 10 in halves) mark the set.");
    // The keys in the schema must be spelt exactly as the handler reads them, since the two are
    // tied together by the string alone.
    log.paramsSchema["exercise_name"] = nameParam(nameHelp);
    log.paramsSchema["set_number"] =
        McpAction::param(QStringLiteral("int"), true, QStringLiteral("1-based set number."));
    log.paramsSchema["reps"] = McpAction::param(QStringLiteral("int"), false, QStringLiteral("Repetitions done."));
    log.paramsSchema["weight"] = McpAction::param(QStringLiteral("double"), false, QStringLiteral("Load used."));
    log.paramsSchema["weight_unit"] = McpAction::param(
        QStringLiteral("string"), false, QStringLiteral("Unit of \"weight\" for weight exercises. Defaults to kg."),
        {QStringLiteral("kg"), QStringLiteral("lbs")});
    log.paramsSchema["seconds"] = McpAction::param(QStringLiteral("int"), false, QStringLiteral("Seconds done."));
    log.paramsSchema["distance"] = McpAction::param(QStringLiteral("double"), false, QStringLiteral("Metres done."));
    log.paramsSchema["set_type"] = McpAction::param(
        QStringLiteral("string"), false, QStringLiteral("The kind of set. Defaults to the set's own."),
        {QStringLiteral("warmup"), QStringLiteral("working"), QStringLiteral("drop"), QStringLiteral("failure")});
    log.paramsSchema["rpe"] = McpAction::param(QStringLiteral("double"), false, QStringLiteral("Effort, 1 to 10."));
    log.label = label(QT_TRANSLATE_NOOP("WorkoutSession", "Log set"));
    // The checks run before the handler and make the untested reads in givenName() and
    // givenSetNumber() possible. The inner lambda passes its pointer on as an argument, so the
    // coroutine owns a copy.
    log.handler = withParamChecks(
        log.paramsSchema, {nameCheck("workout_session.log_set"), setNumberCheck("workout_session.log_set")},
        [self](McpJson params) { return WorkoutSessionActions::logSet(self, std::move(params)); });

    // Built once by a lambda that is called on the spot, so the shared schema can be const. Its
    // capture by reference is fine because it has finished before this statement ends.
    const McpJson bySet = [&] {
        McpJson schema = McpJson::object();
        schema["exercise_name"] = nameParam(nameHelp);
        schema["set_number"] = McpAction::param(QStringLiteral("int"), true, QStringLiteral("1-based set number."));
        return schema;
    }();

    McpAction complete;
    complete.id = QStringLiteral("workout_session.complete_set");
    complete.description = QStringLiteral("Mark a set of the running workout as done with the values it shows (starts "
                                          "the rest timer).");
    complete.paramsSchema = bySet;
    complete.label = label(QT_TRANSLATE_NOOP("WorkoutSession", "Complete set"));
    complete.handler = withParamChecks(
        complete.paramsSchema,
        {nameCheck("workout_session.complete_set"), setNumberCheck("workout_session.complete_set")},
        [self](McpJson params) { return WorkoutSessionActions::complete(self, std::move(params), true); });

    McpAction uncomplete;
    uncomplete.id = QStringLiteral("workout_session.uncomplete_set");
    uncomplete.description = QStringLiteral("Mark a done set of the running workout as not done; its values stay.");
    uncomplete.paramsSchema = bySet;
    uncomplete.label = label(QT_TRANSLATE_NOOP("WorkoutSession", "Uncomplete set"));
    // Shares complete() with the action above; false is what turns it into taking the mark away.
    uncomplete.handler = withParamChecks(
        uncomplete.paramsSchema,
        {nameCheck("workout_session.uncomplete_set"), setNumberCheck("workout_session.uncomplete_set")},
        [self](McpJson params) { return WorkoutSessionActions::complete(self, std::move(params), false); });

    McpAction addExercise;
    addExercise.id = QStringLiteral("workout_session.add_exercise");
    addExercise.description = QStringLiteral("Add an exercise of the catalogue to the running workout, with the "
                                             "working sets the active phase plans for it.");
    // Has its own help text, because here the name is looked up in the whole catalogue and not
    // among the workout's exercises.
    addExercise.paramsSchema["exercise_name"] =
        nameParam(QStringLiteral("Name of an exercise of the catalogue (case-insensitive)."));
    addExercise.label = label(QT_TRANSLATE_NOOP("WorkoutSession", "Add exercise"));
    addExercise.handler =
        withParamChecks(addExercise.paramsSchema, {nameCheck("workout_session.add_exercise")},
                        [self](McpJson params) { return WorkoutSessionActions::addExercise(self, std::move(params)); });

    McpAction addSet;
    addSet.id = QStringLiteral("workout_session.add_set");
    addSet.description = QStringLiteral("Add one set to an exercise of the running workout (this workout only), "
                                        "prefilled with the values of its last set.");
    addSet.paramsSchema["exercise_name"] = nameParam(nameHelp);
    addSet.label = label(QT_TRANSLATE_NOOP("WorkoutSession", "Add set"));
    // Takes no set number, so the name check is the only one attached.
    addSet.handler =
        withParamChecks(addSet.paramsSchema, {nameCheck("workout_session.add_set")},
                        [self](McpJson params) { return WorkoutSessionActions::addSet(self, std::move(params)); });

    McpAction rest;
    rest.id = QStringLiteral("workout_session.rest");
    rest.description = QStringLiteral("Control the rest timer: \"start\" a countdown of \"seconds\" (default 90), "
                                      "\"skip\" the running one, or \"adjust\" it by \"seconds\" (negative to "
                                      "shorten). Returns whether it runs and the seconds left.");
    // The permitted words are listed for the caller, yet rest() still has a branch that refuses
    // others. A new command needs a change in both places.
    rest.paramsSchema["command"] =
        McpAction::param(QStringLiteral("string"), true, QStringLiteral("What to do."),
                         {QStringLiteral("start"), QStringLiteral("skip"), QStringLiteral("adjust")});
    // Optional in the schema, because "skip" ignores it and "start" has a default; "adjust" does
    // need it, and rest() enforces that itself.
    rest.paramsSchema["seconds"] =
        McpAction::param(QStringLiteral("int"), false, QStringLiteral("Length for start, change for adjust."));
    rest.label = label(QT_TRANSLATE_NOOP("WorkoutSession", "Rest timer"));
    rest.handler = withParamChecks(
        rest.paramsSchema,
        {requiredParam("command",
                       QStringLiteral("workout_session.rest requires a \"command\" string (start, skip or adjust)."))},
        [self](McpJson params) { return WorkoutSessionActions::rest(self, std::move(params)); });

    McpAction finish;
    finish.id = QStringLiteral("workout_session.finish");
    finish.description = QStringLiteral("Finish the running workout and show its summary. Returns the duration, the "
                                        "sets done, the volume and the new personal records.");
    finish.label = label(QT_TRANSLATE_NOOP("WorkoutSession", "Finish workout"));
    // Has no parameters and so no checks; finish() ignores what it is passed. The state of the
    // workout is tested inside the coroutine.
    finish.handler = [self](McpJson params) { return WorkoutSessionActions::finish(self, std::move(params)); };

    McpAction discard;
    discard.id = QStringLiteral("workout_session.discard");
    discard.description = QStringLiteral("Discard the running workout with all its logged sets and close it. "
                                         "Cannot be undone; the user is not asked.");
    discard.label = label(QT_TRANSLATE_NOOP("WorkoutSession", "Discard workout"));
    discard.handler = [self](McpJson params) { return WorkoutSessionActions::discard(self, std::move(params)); };

    return {log, complete, uncomplete, addExercise, addSet, rest, finish, discard};
}

} // namespace liftora
