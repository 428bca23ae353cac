/*
 * Backs the settings screen: it gives the stored preferences as indexes for the selectors and
 * writes a choice back. The preference getters read the scope's providers on each call, and start
 * connects the providers' signals so that bindings ask again. The choose methods start a store and
 * return at once, with a failure going to the log. The same settings are offered as MCP actions,
 * built by buildActions; their handlers are the run functions here, which await the store and let
 * a failure reach the caller. start must run before phases or actions are available.
 */
#include "settings_screen_state.h"

#include "core/common/exception.h"
#include "history_csv_actions.h"
#include "core/common/log_failure.h"
#include "core/database/active_phase.h"
#include "core/database/database.h"
#include "core/l10n/language_controller.h"
#include "core/l10n/locale_notifier.h"
#include "core/mcp/mcp_param_checks.h"
#include "core/navigation/dialog_host.h"
#include "core/navigation/navigator.h"
#include "core/providers/app_scope.h"
#include "core/providers/workout_settings.h"
#include "core/theme/theme_notifier.h"

#include <QCoreApplication>
#include <QLoggingCategory>

namespace liftora {

Q_LOGGING_CATEGORY(lcSettings, "liftora.settings")

namespace {

// Must equal the context literal in the QT_TRANSLATE_NOOP marks below, since label looks the texts
// up under it.
constexpr const char *kContext = "SettingsScreen";
const QString kSelectorView = QStringLiteral("qrc:/qt/qml/Liftora/features/settings/screens/PhaseSelectorSheet.qml");

// The codes in the order of kWeightUnitCodes, built on the first call and kept. The action's
// schema and its error message both take them from here.
const QStringList &weightCodes()
{
    static const QStringList codes = [] {
        QStringList out;
        for (const auto &entry : kWeightUnitCodes)
            out << QString::fromLatin1(entry.code);
        return out;
    }();
    return codes;
}

// As weightCodes, from the table of distance units.
const QStringList &distanceCodes()
{
    static const QStringList codes = [] {
        QStringList out;
        for (const auto &entry : kDistanceUnitCodes)
            out << QString::fromLatin1(entry.code);
        return out;
    }();
    return codes;
}

// "one of: "a", "b"" as the messages quote the allowed values.
QString quotedList(const QStringList &values)
{
    QStringList quoted;
    for (const QString &value : values)
        quoted << QLatin1Char('"') + value + QLatin1Char('"');
    return quoted.join(QStringLiteral(", "));
}

// A string parameter that must be one of its declared values, compared exactly.
std::pair<std::string, McpParamCheck> choiceCheck(const char *key, const QStringList &allowed,
                                                  const QString &missingMessage, const QString &invalidPrefix)
{
    // `allowed` goes into the message alone; the values a parameter may take are declared in the
    // action's schema, so both must come from the same list. For weight units the text reads:
    // Invalid unit "%1". Must be one of: "kg", "lbs". The %1 is still open here.
    return requiredParam(key, missingMessage,
                         invalidPrefix + QStringLiteral(" \"%1\". Must be one of: ") + quotedList(allowed) + u'.');
}

// A text parameter the checks have let through.
QString givenText(const McpJson &params, const char *key)
{
    // at() and get() throw on a missing key or a value that is no string, so this belongs behind
    // withParamChecks.
    return QString::fromStdString(params.at(key).get<std::string>());
}

// Opens the selector and stores the answer. The settings come in as a pointer of their own, so a
// choice can still be stored when the screen state went while the sheet was open.
QCoro::Task<void> applyChosenPhase(QPointer<SettingsScreenState> self, QPointer<WorkoutSettingsNotifier> settings)
{
    if (!self)
        co_return;
    const std::optional<QString> chosen = co_await self->selectActivePhase();
    // No value means that nothing was chosen; the stored phase then stays.
    if (chosen && settings) {
        auto task =
            logFailure(settings->setActivePhaseId(*chosen), lcSettings, QStringLiteral("active phase not stored:"));
        Q_UNUSED(task)
    }
}

// For handlers that may be called after the screen has closed. Thrown inside a coroutine, the
// exception travels in its task to whoever awaits it.
AppScope *scopeOf(const QPointer<SettingsScreenState> &state)
{
    if (!state || !state->scope())
        throw Exception(QStringLiteral("The settings screen is no longer shown."));
    return state->scope();
}

// A one-entry object, the answer of the simple setters: single("unit", "kg") gives {"unit": "kg"}.
McpJson single(const char *key, const QString &value)
{
    McpJson result = McpJson::object();
    result[key] = toMcpJson(value);
    return result;
}

// ---- the actions ----

QCoro::Task<McpJson> runSetTheme(QPointer<SettingsScreenState> self, McpJson params)
{
    const QString mode = givenText(params, "mode");
    co_await scopeOf(self)->themeProvider()->setThemeMode(themeModeFromName(mode));
    co_return single("mode", mode);
}

QCoro::Task<McpJson> runSetLanguage(QPointer<SettingsScreenState> self, McpJson params)
{
    const QString code = givenText(params, "code");
    // The code goes on as given; the check set up in buildActions has to come before.
    co_await scopeOf(self)->localeProvider()->setLocale(code);
    co_return single("code", code);
}

QCoro::Task<McpJson> runSetWeightUnit(QPointer<SettingsScreenState> self, McpJson params)
{
    const QString unit = givenText(params, "unit");
    const WeightUnit member = weightUnitFromCode(unit);
    co_await scopeOf(self)->workoutSettingsProvider()->setWeightUnit(member);
    // The answer is made from the enum member and not from the text received, so it names the unit
    // that was stored.
    co_return single("unit", code(member));
}

QCoro::Task<McpJson> runSetActivePhase(QPointer<SettingsScreenState> self, McpJson params)
{
    const QString wanted = givenText(params, "phase_name");
    AppScope *scope = scopeOf(self);
    // Taken before the first co_await, because the screen state may be gone once the phases have
    // been read; the QPointer shows whether the notifier itself is still there.
    QPointer<WorkoutSettingsNotifier> settings = scope->workoutSettingsProvider();
    const QList<db::Phase> phases = co_await scope->databaseProvider()->getAllPhases();
    // Blanks around the wanted name and its case do not count: "  STRENGTH " finds "Strength".
    const QString key = wanted.trimmed().toLower();
    const db::Phase *found = nullptr;
    for (const db::Phase &phase : phases)
        if (phase.name.toLower() == key) {
            // The first match wins when several phases share a name, in the order getAllPhases
            // gives.
            found = &phase;
            break;
        }
    if (!found) {
        // The message lists the names there are, so the caller can try again with one of them.
        QStringList names;
        for (const db::Phase &phase : phases)
            names << phase.name;
        throw Exception(
            QStringLiteral("No phase named \"%1\". Available: %2.").arg(wanted, names.join(QStringLiteral(", "))));
    }
    const db::Phase phase = *found;
    if (!settings)
        throw Exception(QStringLiteral("The workout settings are not available."));
    co_await settings->setActivePhaseId(phase.id);
    McpJson result = McpJson::object();
    result["phase_id"] = toMcpJson(phase.id);
    // The name as stored, which may differ in case from the one asked for.
    result["phase_name"] = toMcpJson(phase.name);
    co_return result;
}

QCoro::Task<McpJson> runSetDistanceUnit(QPointer<SettingsScreenState> self, McpJson params)
{
    const QString unit = givenText(params, "unit");
    const DistanceUnit member = distanceUnitFromCode(unit);
    co_await scopeOf(self)->workoutSettingsProvider()->setDistanceUnit(member);
    co_return single("unit", code(member));
}

QCoro::Task<McpJson> runOpen(QPointer<SettingsScreenState> self, bool phases)
{
    // Pushed without waiting for the page to close; nothing when the screen is gone.
    if (self)
        phases ? self->openPhases() : self->openTags();
    // An empty answer also when the screen is gone: unlike the setters, opening a page does not
    // fail then.
    co_return McpJson();
}

// `text` is kept as a bare pointer, so it must be a string literal. The translation happens at
// each call, in the language of the l10n passed in, so a label follows a change of language.
McpAction::Label label(const char *text)
{
    return [text](const AppLocalizations &l10n, const McpJson &) { return l10n.translate(kContext, text); };
}

} // namespace

SettingsScreenState::SettingsScreenState(QObject *parent) : ScreenState(parent) {}

SettingsScreenState::~SettingsScreenState() = default;

// The order is a contract: chooseTheme casts a position to ThemeMode and themeIndex casts the
// member back, so each name must stand at the number of its member. Position 2, "dark", has to be
// ThemeMode(2).
const QStringList &SettingsScreenState::themeModes()
{
    static const QStringList modes{QStringLiteral("system"), QStringLiteral("light"), QStringLiteral("dark")};
    return modes;
}

// chooseLanguage reads the code at a position and languageIndex searches for the position of a
// code, so no enum is tied to this order.
const QStringList &SettingsScreenState::languageCodes()
{
    static const QStringList codes{QStringLiteral("en"), QStringLiteral("de"), QStringLiteral("fr")};
    return codes;
}

void SettingsScreenState::start()
{
    // A live query: hasPhases stays false until its first result is in, and each update makes the
    // phase getters be read again.
    m_phases = scope()->databaseProvider()->watchAllPhases();
    connect(m_phases.get(), &db::WatchBase::updated, this, &SettingsScreenState::phasesChanged);
    connect(scope()->themeProvider(), &ThemeNotifier::valueChanged, this, &SettingsScreenState::preferencesChanged);
    connect(scope()->localeProvider(), &LocaleNotifier::valueChanged, this, &SettingsScreenState::preferencesChanged);
    // Needed beside the locale signal, because languageIndex falls back to the window's language
    // when no choice is stored.
    connect(scope()->languageController(), &LanguageController::languageChanged, this,
            &SettingsScreenState::preferencesChanged);
    // The workout settings hold the units and the active phase, so one change refreshes both
    // groups.
    connect(scope()->workoutSettingsProvider(), &WorkoutSettingsNotifier::valueChanged, this, [this] {
        Q_EMIT preferencesChanged();
        Q_EMIT phasesChanged();
    });
    m_settingsActions = std::make_unique<McpActions>(scope()->mcpActionRegistryProvider());
    m_settingsActions->setActions(buildActions());
    // The getters answer with defaults while there is no scope, so bindings evaluated earlier have
    // to read again.
    Q_EMIT preferencesChanged();
}

int SettingsScreenState::themeIndex() const
{
    if (!scope())
        return 0;
    return int(scope()->themeProvider()->value().valueOr(ThemeMode::system));
}

int SettingsScreenState::languageIndex() const
{
    if (!scope())
        return int(languageCodes().indexOf(QStringLiteral("en")));
    // The stored choice; without one, the language the window actually speaks (the system's or
    // German), not a fixed "EN" over a German interface.
    const std::optional<QString> stored = scope()->localeProvider()->value().valueOr(std::nullopt);
    const QString code = stored ? *stored : scope()->languageController()->language();
    // indexOf gives -1 for a language outside the list. With nothing stored and a window in German
    // the result is 1.
    return int(languageCodes().indexOf(code));
}

// The member's number is the selector's position, the reverse of the cast in chooseWeightUnit.
int SettingsScreenState::weightUnitIndex() const
{
    return scope() ? int(scope()->workoutSettingsProvider()->settingsOrDefaults().weightUnit) : 0;
}

int SettingsScreenState::distanceUnitIndex() const
{
    return scope() ? int(scope()->workoutSettingsProvider()->settingsOrDefaults().distanceUnit) : 0;
}

// 0 for off, 1 for on, as chooseTrackEffort reads it.
int SettingsScreenState::trackEffortIndex() const
{
    return scope() && scope()->workoutSettingsProvider()->settingsOrDefaults().trackEffort ? 1 : 0;
}

// False before start, while the first result is outstanding and for an empty list. The phase
// getters rely on it before they touch m_phases.
bool SettingsScreenState::hasPhases() const
{
    return m_phases && m_phases->hasValue() && !m_phases->value().isEmpty();
}

// The stored id is resolved against the list by activePhaseIdIn. The card's name and the sheet's
// mark both go by this result, so they point to the same phase.
QString SettingsScreenState::resolvedActivePhaseId() const
{
    if (!hasPhases())
        return {};
    return db::activePhaseIdIn(m_phases->value(),
                               scope()->workoutSettingsProvider()->settingsOrDefaults().activePhaseId);
}

QString SettingsScreenState::activePhaseName() const
{
    if (!hasPhases())
        return QStringLiteral("...");
    const QString activeId = resolvedActivePhaseId();
    for (const db::Phase &phase : m_phases->value())
        if (phase.id == activeId)
            return phase.name;
    // Reached when no phase has the resolved id; hasPhases has made sure that there is a first
    // one.
    return m_phases->value().first().name;
}

void SettingsScreenState::chooseTheme(int index)
{
    // The range, 0 to 2, is checked before the cast, since a cast to the enum does not ask whether
    // a member has that number.
    if (!scope() || index < 0 || index >= themeModes().size())
        return;
    auto task = logFailure(scope()->themeProvider()->setThemeMode(ThemeMode(index)), lcSettings,
                           QStringLiteral("theme not stored:"));
    Q_UNUSED(task)
}

void SettingsScreenState::chooseLanguage(int index)
{
    if (!scope() || index < 0 || index >= languageCodes().size())
        return;
    auto task = logFailure(scope()->localeProvider()->setLocale(languageCodes().at(index)), lcSettings,
                           QStringLiteral("language not stored:"));
    Q_UNUSED(task)
}

void SettingsScreenState::chooseWeightUnit(int index)
{
    // The table's size is the limit and the index becomes the member, so kWeightUnitCodes must be
    // in the order of the enum, without gaps.
    if (!scope() || index < 0 || index >= int(kWeightUnitCodes.size()))
        return;
    auto task = logFailure(scope()->workoutSettingsProvider()->setWeightUnit(WeightUnit(index)), lcSettings,
                           QStringLiteral("weight unit not stored:"));
    Q_UNUSED(task)
}

void SettingsScreenState::chooseDistanceUnit(int index)
{
    // The same tie between table order and enum as for the weight unit.
    if (!scope() || index < 0 || index >= int(kDistanceUnitCodes.size()))
        return;
    auto task = logFailure(scope()->workoutSettingsProvider()->setDistanceUnit(DistanceUnit(index)), lcSettings,
                           QStringLiteral("distance unit not stored:"));
    Q_UNUSED(task)
}

void SettingsScreenState::chooseTrackEffort(int index)
{
    if (!scope() || index < 0 || index > 1)
        return;
    auto task = logFailure(scope()->workoutSettingsProvider()->setTrackEffort(index == 1), lcSettings,
                           QStringLiteral("effort setting not stored:"));
    Q_UNUSED(task)
}

void SettingsScreenState::showPhaseSelector()
{
    if (!scope() || !hasPhases())
        return;
    auto task = applyChosenPhase(this, scope()->workoutSettingsProvider());
    Q_UNUSED(task)
}

// Shows the sheet and gives the chosen id without storing it; applyChosenPhase does that. There is
// no value when there are no phases or the sheet ends without a choice.
QCoro::Task<std::optional<QString>> SettingsScreenState::selectActivePhase()
{
    if (!scope() || !hasPhases())
        co_return std::nullopt;
    // The rows mark the phase that counts as active, as the card names it.
    const QString activeId = resolvedActivePhaseId();
    // The rows are copied at this moment; a phase added while the sheet is open is not among them.
    QVariantList rows;
    for (const db::Phase &phase : m_phases->value())
        rows << QVariantMap{{QStringLiteral("id"), phase.id},
                            {QStringLiteral("name"), phase.name},
                            {QStringLiteral("selected"), phase.id == activeId}};
    DialogRequest request;
    request.kind = QStringLiteral("phaseSelector");
    request.sheet = true;
    request.data = {{QStringLiteral("view"), kSelectorView}, {QStringLiteral("phases"), rows}};
    // Nothing of the state is used after this wait, so it may go while the sheet is open.
    const QVariant answer = co_await scope()->dialogHost()->show(std::move(request));
    if (!answer.isValid() || answer.toString().isEmpty())
        co_return std::nullopt;
    co_return answer.toString();
}

void SettingsScreenState::openPhases()
{
    if (scope())
        scope()->navigator()->pushRoute(QStringLiteral("phases"));
}

void SettingsScreenState::openTags()
{
    if (scope())
        scope()->navigator()->pushRoute(QStringLiteral("tags"));
}

void SettingsScreenState::openAbout()
{
    if (scope())
        scope()->navigator()->pushRoute(QStringLiteral("about"));
}

const QList<McpAction> &SettingsScreenState::actions() const
{
    // The method returns a reference, so the empty list has to outlive the call.
    static const QList<McpAction> none;
    return m_settingsActions ? m_settingsActions->actions() : none;
}

void SettingsScreenState::setDataCard(DataCardState *card)
{
    // Setting the same card again emits nothing, so bindings do not run without need.
    if (m_dataCard == card)
        return;
    m_dataCard = card;
    Q_EMIT dataCardChanged();
}

QList<McpAction> SettingsScreenState::buildActions()
{
    // Handlers hold a QPointer, because one may be called after the screen has been destroyed; the
    // setters then throw through scopeOf, and the open actions do nothing.
    QPointer<SettingsScreenState> self(this);
    // Builds a string entry for a schema; left without `values` it passes an empty list, as for
    // the phase name.
    const auto stringParam = [](bool required, const QString &description, const QStringList &values = {}) {
        return McpAction::param(QStringLiteral("string"), required, description, values);
    };

    McpAction theme;
    theme.id = QStringLiteral("settings.set_theme");
    theme.description = QStringLiteral(
        "Set the app theme mode explicitly. Requires a \"mode\" string parameter with one of the three allowed "
        "values: \"system\", \"light\", \"dark\". Returns the applied mode under \"mode\".");
    theme.paramsSchema["mode"] = stringParam(true,
                                             QStringLiteral("The theme mode to activate. \"system\" follows the OS "
                                                            "preference, \"light\" and \"dark\" force the respective "
                                                            "theme."),
                                             themeModes());
    theme.label = label(QT_TRANSLATE_NOOP("SettingsScreen", "Change theme"));
    // The schema is passed in here, so its entries have to be filled in before the handler is
    // made.
    theme.handler = withParamChecks(
        theme.paramsSchema,
        {choiceCheck(
            "mode", SettingsScreenState::themeModes(),
            QStringLiteral(
                "settings.set_theme requires a \"mode\" string parameter (one of: \"system\", \"light\", \"dark\")."),
            QStringLiteral("Invalid mode"))},
        [self](McpJson params) { return runSetTheme(self, std::move(params)); });

    McpAction language;
    language.id = QStringLiteral("settings.set_language");
    language.description = QStringLiteral(
        "Set the app interface language. Requires a \"code\" string parameter with one of the supported language "
        "codes. The change takes effect immediately and is persisted. Returns the applied code under \"code\".");
    // The codes are written out in the texts as well; a new language has to be added there and in
    // languageCodes.
    language.paramsSchema["code"] = stringParam(true,
                                                QStringLiteral("ISO 639-1 language code. Supported values: \"en\" "
                                                               "(English), \"de\" (German), \"fr\" (French)."),
                                                languageCodes());
    language.label = label(QT_TRANSLATE_NOOP("SettingsScreen", "Change language"));
    language.handler = withParamChecks(
        language.paramsSchema,
        {choiceCheck(
            "code", SettingsScreenState::languageCodes(),
            QStringLiteral(
                "settings.set_language requires a \"code\" string parameter (one of: \"en\", \"de\", \"fr\")."),
            QStringLiteral("Invalid language code"))},
        [self](McpJson params) { return runSetLanguage(self, std::move(params)); });

    McpAction weight;
    weight.id = QStringLiteral("settings.set_weight_unit");
    weight.description = QStringLiteral(
        "Set the unit for weight values (used in exercise sets, body weight, etc.). Requires a \"unit\" string "
        "parameter. Returns the applied unit under \"unit\".");
    weight.paramsSchema["unit"] = stringParam(true,
                                              QStringLiteral("The weight unit to use. \"kg\" = kilograms (metric), "
                                                             "\"lbs\" = pounds (imperial)."),
                                              weightCodes());
    weight.label = label(QT_TRANSLATE_NOOP("SettingsScreen", "Change weight unit"));
    // The list of values comes from the unit table, while the message for a missing parameter
    // names kg and lbs by hand; a new unit needs both.
    weight.handler = withParamChecks(
        weight.paramsSchema,
        {choiceCheck(
            "unit", weightCodes(),
            QStringLiteral("settings.set_weight_unit requires a \"unit\" string parameter (one of: \"kg\", \"lbs\")."),
            QStringLiteral("Invalid unit"))},
        [self](McpJson params) { return runSetWeightUnit(self, std::move(params)); });

    McpAction activePhase;
    activePhase.id = QStringLiteral("settings.set_active_phase");
    activePhase.description = QStringLiteral(
        "Set the currently active workout phase. Requires a \"phase_name\" string parameter that matches an "
        "existing phase by name (case-insensitive). The active phase determines which set configuration is used "
        "during workouts. Returns the applied phase id and name under \"phase_id\" / \"phase_name\".");
    // No list of values: phases are the user's own and can change, so the name is looked up on
    // each call in runSetActivePhase.
    activePhase.paramsSchema["phase_name"] =
        stringParam(true, QStringLiteral("Name of an existing phase. Matched case-insensitively against the user's "
                                         "phase list."));
    activePhase.label = label(QT_TRANSLATE_NOOP("SettingsScreen", "Set active phase"));
    // The check covers a missing or blank name; a name no phase has is refused by
    // runSetActivePhase.
    activePhase.handler =
        withParamChecks(activePhase.paramsSchema,
                        {nonBlankParam("phase_name", QStringLiteral("settings.set_active_phase requires a non-empty "
                                                                    "\"phase_name\" string parameter."))},
                        [self](McpJson params) { return runSetActivePhase(self, std::move(params)); });

    McpAction distance;
    distance.id = QStringLiteral("settings.set_distance_unit");
    distance.description = QStringLiteral(
        "Set the unit for distance values (used in exercise sets for distance-based exercises). Requires a "
        "\"unit\" string parameter. Returns the applied unit under \"unit\".");
    distance.paramsSchema["unit"] = stringParam(true,
                                                QStringLiteral("The distance unit to use. \"km\" = kilometers, "
                                                               "\"meters\" = meters, \"miles\" = miles, \"feet\" = "
                                                               "feet."),
                                                distanceCodes());
    distance.label = label(QT_TRANSLATE_NOOP("SettingsScreen", "Change distance unit"));
    // Here too the message for a missing parameter lists its units as plain text, apart from the
    // table behind distanceCodes.
    distance.handler =
        withParamChecks(distance.paramsSchema,
                        {choiceCheck("unit", distanceCodes(),
                                     QStringLiteral("settings.set_distance_unit requires a \"unit\" string "
                                                    "parameter (one of: \"km\", \"meters\", \"miles\", \"feet\")."),
                                     QStringLiteral("Invalid unit"))},
                        [self](McpJson params) { return runSetDistanceUnit(self, std::move(params)); });

    McpAction openPhasesAction;
    openPhasesAction.id = QStringLiteral("settings.open_phases");
    openPhasesAction.description =
        QStringLiteral("Navigate to the Phases management screen where phases can be created, edited, and deleted.");
    openPhasesAction.label = label(QT_TRANSLATE_NOOP("SettingsScreen", "Open phases"));
    // No parameters and so no checks; the flag picks phases here and tags below.
    openPhasesAction.handler = [self](McpJson) { return runOpen(self, true); };

    McpAction openTagsAction;
    openTagsAction.id = QStringLiteral("settings.open_tags");
    openTagsAction.description =
        QStringLiteral("Navigate to the Tags management screen where tags can be created, edited, and deleted.");
    openTagsAction.label = label(QT_TRANSLATE_NOOP("SettingsScreen", "Open tags"));
    openTagsAction.handler = [self](McpJson) { return runOpen(self, false); };

    QList<McpAction> actions{theme, language, weight, activePhase, distance, openPhasesAction, openTagsAction};
    // The data card's and the CSV actions join the same list, so the single setActions call in
    // start takes them all.
    actions.append(dataCardActions(self));
    actions += historyCsvActions(self.data());
    return actions;
}

} // namespace liftora
