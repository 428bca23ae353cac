// The settings screen's state: the seven settings.* actions with their results and exact messages,
// what the cards show before and after the preferences load, the active-phase card and sheet, and
// the way to the tags and phases screens.
#include "core/common/exception.h"
#include "core/database/database.h"
#include "core/l10n/language_controller.h"
#include "core/l10n/locale_notifier.h"
#include "core/navigation/dialog_host.h"
#include "core/navigation/navigator.h"
#include "core/providers/app_scope.h"
#include "core/providers/preferences_store.h"
#include "core/providers/workout_settings.h"
#include "core/theme/theme_notifier.h"
#include "features/settings/screens/settings_screen_state.h"
#include "action_harness.h"
#include "test_support.h"

#include <QTemporaryDir>
#include <QTest>

using namespace liftora;
using liftora::test::await;
using liftora::test::runError;

namespace {
// Lets the data rows keep parameters as plain text; the text becomes a JSON value only when a
// handler is about to run.
McpJson json(const QString &text)
{
    return McpJson::parse(text.toStdString());
}

// The seven descriptors as the bridge reports them, in order.
} // namespace

// Every test function, and every data row, gets a new scope over its own temporary directory from
// init(). The screen is not made there: a test first seeds preferences or phases, then calls
// startScreen(), so it decides what exists before the screen attaches.
class TestSettingsScreen : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void defaultsBeforeLoading();
    void languageSelectorShowsTheLanguageInUse_data();
    void languageSelectorShowsTheLanguageInUse();
    void actionDescriptors();
    void actionLabels();
    void actionResults_data();
    void actionResults();
    void actionFailures_data();
    void actionFailures();
    void setActivePhase();
    void openPagesPush();
    void controlsChangeThePreferences();
    void activePhaseCard();
    void phaseSelectorMarksTheActivePhase();

private:
    // Borrowed from the scope, so the pointer must not be kept across a reset of m_scope.
    db::AppDatabase *store() const { return m_scope->databaseProvider(); }
    // The id is passed as a null string and insertPhase() answers with the id actually used, which
    // the tests compare against later. The order argument decides which phase counts as the first
    // one, the fallback when no valid active id is stored.
    QString addPhase(const QString &name, qint64 order)
    {
        // The cast keeps the colour positive: 0xFF00D9FF does not fit a signed 32-bit integer.
        return await(store()->insertPhase(db::companions::phase(QString(), name, qint64(0xFF00D9FF), order)));
    }
    // Looks the action up in the current screen, so startScreen() must have run before.
    const McpAction &action(const QString &id) const;
    void startScreen();

    // Declared before the scope and the screen because members are destroyed in reverse order: the
    // directory has to outlive the scope that works in it, and the scope the screen attached to
    // it.
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<AppScope> m_scope;
    std::unique_ptr<SettingsScreenState> m_screen;
};

void TestSettingsScreen::init()
{
    // The assignment also removes the directory of the previous run, whose scope cleanup() has
    // already closed.
    m_dir = std::make_unique<QTemporaryDir>();
    m_scope = test::makeScope({m_dir->path()});
}

void TestSettingsScreen::startScreen()
{
    // Building and attaching are separate steps; the screen gets a raw pointer to the scope and
    // does not own it.
    m_screen = std::make_unique<SettingsScreenState>();
    m_screen->attach(m_scope.get());
}

void TestSettingsScreen::cleanup()
{
    // The screen goes first, since it was attached to the scope by raw pointer and would otherwise
    // outlive it.
    m_screen.reset();
    m_scope.reset();
}

const McpAction &TestSettingsScreen::action(const QString &id) const
{
    return test::findAction(m_screen->actions(), id);
}

void TestSettingsScreen::defaultsBeforeLoading()
{
    // Stored values exist, but the holders have not read them yet.
    m_scope->preferencesStore()->set(prefkeys::themeMode, "dark");
    // Each stored value differs from the default at index 0, so the later wait cannot succeed on
    // values that were never loaded.
    m_scope->preferencesStore()->set(prefkeys::locale, "fr");
    m_scope->preferencesStore()->set(prefkeys::preferredWeightUnit, "lbs");
    m_scope->preferencesStore()->set(prefkeys::preferredDistanceUnit, "miles");
    startScreen();
    // These checks must follow startScreen() directly. Any await or waitUntil in between could let
    // the load finish, and the defaults would be gone.
    QCOMPARE(m_screen->themeIndex(), 0); // System
    QCOMPARE(m_screen->languageIndex(), 0); // EN
    QCOMPARE(m_screen->weightUnitIndex(), 0); // kg
    QCOMPARE(m_screen->distanceUnitIndex(), 0); // km
    // The same placeholder stands for "not loaded yet" and for "no phases", as activePhaseCard()
    // shows.
    QCOMPARE(m_screen->activePhaseName(), QStringLiteral("..."));
    QVERIFY(!m_screen->hasPhases());
    // Once loaded, the stored values show.
    QVERIFY(test::waitUntil([&] {
        // The indexes follow the selectors' order: dark is 2 in system, light, dark; fr is 2 in
        // en, de, fr; lbs is 1 in kg, lbs; miles is 2 in km, meters, miles, feet. All four sit in
        // one condition because nothing here fixes which value arrives first.
        return m_screen->themeIndex() == 2 && m_screen->languageIndex() == 2 && m_screen->weightUnitIndex() == 1
               && m_screen->distanceUnitIndex() == 2;
    }));
}

void TestSettingsScreen::languageSelectorShowsTheLanguageInUse_data()
{
    QTest::addColumn<QString>("system");
    // An empty string makes the test skip the write altogether, so the key stays unset instead of
    // holding an empty code.
    QTest::addColumn<QString>("stored"); // empty: none stored
    QTest::addColumn<int>("index"); // EN, DE, FR
    // Only the language part counts: de-AT has to land on the same index as plain German, and
    // fr-CA below on French.
    QTest::newRow("German system, nothing stored") << "de-AT"
                                                   << "" << 1;
    QTest::newRow("French system, nothing stored") << "fr-CA"
                                                   << "" << 2;
    // An unsupported system language falls back to German at index 1, not to the English at index
    // 0 that shows before loading.
    QTest::newRow("Spanish system: German interface") << "es-ES"
                                                      << "" << 1;
    // The expected index equals the one shown before loading, so this row proves something only
    // because the test waits for the locale to load.
    QTest::newRow("English system") << "en-US"
                                    << "" << 0;
    // The two sources disagree, German at 1 against French at 2, so the index tells which one won.
    QTest::newRow("stored beats the system") << "de-DE"
                                             << "fr" << 2;
}

void TestSettingsScreen::languageSelectorShowsTheLanguageInUse()
{
    QFETCH(QString, system);
    QFETCH(QString, stored);
    QFETCH(int, index);
    // The scope from init() has no chosen system locale and must be replaced. Resetting first
    // closes it before the new one opens the same directory; a plain assignment would build the
    // new scope while the old one still lived.
    m_scope.reset();
    m_scope = test::makeScope({m_dir->path(), {system}});
    if (!stored.isEmpty())
        m_scope->preferencesStore()->set(prefkeys::locale, stored);
    // Started only after the stored code is written, so that the load finds it.
    startScreen();
    // The locale holder reports data even when nothing is stored, so this wait ends for every row.
    QVERIFY(test::waitUntil([&] { return m_scope->localeProvider()->value().hasData(); }));
    QCOMPARE(m_screen->languageIndex(), index);
    // Ties the selector to the interface: the code at the shown index must be the language the
    // controller really uses, not merely a matching number.
    QCOMPARE(SettingsScreenState::languageCodes().at(index), m_scope->languageController()->language());
}

void TestSettingsScreen::actionDescriptors()
{
    // No phases or preferences are needed, as the list of actions does not depend on them.
    startScreen();
    QStringList ids;
    for (const McpAction &a : m_screen->actions())
        ids << a.id;
    // Comparing the whole list catches a missing, an extra and a moved action alike. The order
    // matters further down and in actionLabels(), where actions are picked by position.
    QCOMPARE(ids, QStringList({"settings.set_theme", "settings.set_language", "settings.set_weight_unit",
                               "settings.set_active_phase", "settings.set_distance_unit", "settings.open_phases",
                               "settings.open_tags", "settings.export_backup", "settings.restore_backup",
                               "settings.export_history_csv", "settings.import_history_csv"}));
    // Descriptions and parameter schemas exactly as the assistant reads them.
    const auto schema = [](const char *key, const char *description, std::vector<std::string> values) {
        // Builds the schema of an action with one required string parameter, nested under the
        // parameter's name.
        McpJson param = McpJson::object();
        param["type"] = "string";
        param["required"] = true;
        // With no values the "enum" key is left out entirely; an empty array would show up in the
        // dumped text. The phase name uses this, because its valid values are the user's own
        // phases.
        if (!values.empty())
            param["enum"] = values;
        param["description"] = description;
        McpJson out = McpJson::object();
        out[key] = param;
        return out;
    };
    // Holds the first seven actions in the order of the ids above. The loop is bounded by this
    // array, so the four backup and history actions after them are not compared here.
    const struct {
        const char *description;
        McpJson params;
    } expected[] = {
        {"Set the app theme mode explicitly. Requires a \"mode\" string parameter with one of the three allowed "
         "values: \"system\", \"light\", \"dark\". Returns the applied mode under \"mode\".",
         schema("mode",
                "The theme mode to activate. \"system\" follows the OS preference, \"light\" and \"dark\" force the "
                "respective theme.",
                {"system", "light", "dark"})},
        {"Set the app interface language. Requires a \"code\" string parameter with one of the supported language "
         "codes. The change takes effect immediately and is persisted. Returns the applied code under \"code\".",
         schema("code",
                "ISO 639-1 language code. Supported values: \"en\" (English), \"de\" (German), \"fr\" (French).",
                {"en", "de", "fr"})},
        {"Set the unit for weight values (used in exercise sets, body weight, etc.). Requires a \"unit\" string "
         "parameter. Returns the applied unit under \"unit\".",
         schema("unit", "The weight unit to use. \"kg\" = kilograms (metric), \"lbs\" = pounds (imperial).",
                {"kg", "lbs"})},
        {"Set the currently active workout phase. Requires a \"phase_name\" string parameter that matches an "
         "existing phase by name (case-insensitive). The active phase determines which set configuration is used "
         "during workouts. Returns the applied phase id and name under \"phase_id\" / \"phase_name\".",
         schema("phase_name", "Name of an existing phase. Matched case-insensitively against the user's phase list.",
                {})},
        {"Set the unit for distance values (used in exercise sets for distance-based exercises). Requires a "
         "\"unit\" string parameter. Returns the applied unit under \"unit\".",
         schema("unit",
                "The distance unit to use. \"km\" = kilometers, \"meters\" = meters, \"miles\" = miles, "
                "\"feet\" = feet.",
                {"km", "meters", "miles", "feet"})},
        {"Navigate to the Phases management screen where phases can be created, edited, and deleted.",
         McpJson::object()},
        {"Navigate to the Tags management screen where tags can be created, edited, and deleted.", McpJson::object()},
    };
    // The data card's two follow (tst_data_card reads theirs), then the history CSV's two
    // (tst_history_csv_actions).
    for (qsizetype i = 0; i < qsizetype(std::size(expected)); ++i) {
        // Position i is the right action only because the id list was compared first.
        const McpActionDescriptor d = m_screen->actions().at(i).descriptor();
        QCOMPARE(d.description, QString::fromUtf8(expected[i].description));
        // Compared as dumped text, where an action without parameters must give "{}"; a null
        // schema would dump as "null" and fail.
        QCOMPARE(d.paramsSchema.dump(), expected[i].params.dump());
    }
}

void TestSettingsScreen::actionLabels()
{
    startScreen();
    // One row per action in the order of the action list, with the columns in German, English,
    // French.
    const QList<QStringList> expected{
        {"Design ändern", "Change theme", "Changer le thème"},
        {"Sprache ändern", "Change language", "Changer la langue"},
        {"Gewichtseinheit ändern", "Change weight unit", "Changer l'unité de poids"},
        {"Aktive Phase setzen", "Set active phase", "Définir la phase active"},
        {"Distanzeinheit ändern", "Change distance unit", "Changer l'unité de distance"},
        {"Phasen öffnen", "Open phases", "Ouvrir les phases"},
        {"Tags öffnen", "Open tags", "Ouvrir les tags"},
    };
    // Must keep the column order of the rows above, as both are read with the same index: i = 1
    // and l = 2 compares the French label of settings.set_language with "Changer la langue".
    const QList<AppLocalizations> catalogues{AppLocalizations(AppLocalizations::Language::De),
                                             AppLocalizations(AppLocalizations::Language::En),
                                             AppLocalizations(AppLocalizations::Language::Fr)};
    // Labels are asked for with an empty parameter object, so they have to work without any
    // argument.
    for (qsizetype i = 0; i < expected.size(); ++i)
        for (qsizetype l = 0; l < catalogues.size(); ++l)
            QCOMPARE(m_screen->actions().at(i).label(catalogues[l], McpJson::object()), expected[i][l]);
}

void TestSettingsScreen::actionResults_data()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("params");
    // Written without blanks, the way dump() prints by default, since the comparison is on text.
    QTest::addColumn<QString>("result");
    // Keys are spelled out instead of taken from prefkeys, so a changed key value fails here;
    // values already stored under the old key would no longer be found.
    QTest::addColumn<QString>("prefKey");
    QTest::addColumn<QString>("stored");
    QTest::newRow("theme dark") << "settings.set_theme"
                                << R"({"mode": "dark"})"
                                << R"({"mode":"dark"})"
                                << "theme_mode"
                                << "dark";
    // Choosing the default still writes "system"; it does not clear the key.
    QTest::newRow("theme system") << "settings.set_theme"
                                  << R"({"mode": "system"})"
                                  << R"({"mode":"system"})"
                                  << "theme_mode"
                                  << "system";
    QTest::newRow("language de") << "settings.set_language"
                                 << R"({"code": "de"})"
                                 << R"({"code":"de"})"
                                 << "locale"
                                 << "de";
    QTest::newRow("weight lbs") << "settings.set_weight_unit"
                                << R"({"unit": "lbs"})"
                                << R"({"unit":"lbs"})"
                                << "preferred_weight_unit"
                                << "lbs";
    QTest::newRow("distance feet") << "settings.set_distance_unit"
                                   << R"({"unit": "feet"})"
                                   << R"({"unit":"feet"})"
                                   << "preferred_distance_unit"
                                   << "feet";
    // The full word is the accepted value and is stored as it is; the short form "m" is among the
    // failures.
    QTest::newRow("distance meters") << "settings.set_distance_unit"
                                     << R"({"unit": "meters"})"
                                     << R"({"unit":"meters"})"
                                     << "preferred_distance_unit"
                                     << "meters";
}

void TestSettingsScreen::actionResults()
{
    QFETCH(QString, id);
    QFETCH(QString, params);
    QFETCH(QString, result);
    QFETCH(QString, prefKey);
    QFETCH(QString, stored);
    startScreen();
    // The handler runs right after attach(), with no wait for the preferences to load, so it must
    // not depend on loaded values.
    QCOMPARE(QString::fromStdString(await(action(id).handler(json(params))).dump()), result);
    // Read as soon as the handler is done, so the value must be in the store before the action
    // reports success. Comparing optionals also tells an unset key from an empty value.
    QCOMPARE(m_scope->preferencesStore()->get(prefKey), std::optional<QString>(stored));
}

void TestSettingsScreen::actionFailures_data()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("params");
    QTest::addColumn<QString>("message");
    // There are two kinds of message: a missing parameter or one that is not a string gets the
    // "requires" text, while a string outside the list gets the "Invalid" text with the given
    // value in place of %1.
    const QString themeAsk =
        R"(settings.set_theme requires a "mode" string parameter (one of: "system", "light", "dark").)";
    const QString badTheme = R"(Invalid mode "%1". Must be one of: "system", "light", "dark".)";
    const QString langAsk = R"(settings.set_language requires a "code" string parameter (one of: "en", "de", "fr").)";
    const QString badLang = R"(Invalid language code "%1". Must be one of: "en", "de", "fr".)";
    const QString weightAsk = R"(settings.set_weight_unit requires a "unit" string parameter (one of: "kg", "lbs").)";
    const QString badWeight = R"(Invalid unit "%1". Must be one of: "kg", "lbs".)";
    const QString distAsk =
        R"(settings.set_distance_unit requires a "unit" string parameter (one of: "km", "meters", "miles", "feet").)";
    const QString badDist = R"(Invalid unit "%1". Must be one of: "km", "meters", "miles", "feet".)";
    const QString phaseAsk = R"(settings.set_active_phase requires a non-empty "phase_name" string parameter.)";
    QTest::newRow("theme missing") << "settings.set_theme"
                                   << "{}" << themeAsk;
    QTest::newRow("theme number") << "settings.set_theme"
                                  << R"({"mode": 1})" << themeAsk;
    // Values are matched with case, unlike phase names.
    QTest::newRow("theme Dark") << "settings.set_theme"
                                << R"({"mode": "Dark"})" << badTheme.arg("Dark");
    // Nothing is trimmed either: "dark " is refused and quoted with its blank.
    QTest::newRow("theme with blank") << "settings.set_theme"
                                      << R"({"mode": "dark "})" << badTheme.arg("dark ");
    // A parameter under another action's name counts as missing, even though its value would be a
    // valid code.
    QTest::newRow("language missing") << "settings.set_language"
                                      << R"({"mode": "de"})" << langAsk;
    QTest::newRow("language es") << "settings.set_language"
                                 << R"({"code": "es"})" << badLang.arg("es");
    QTest::newRow("language DE") << "settings.set_language"
                                 << R"({"code": "DE"})" << badLang.arg("DE");
    // An explicit null is treated like a missing parameter, not like an invalid unit.
    QTest::newRow("weight null") << "settings.set_weight_unit"
                                 << R"({"unit": null})" << weightAsk;
    QTest::newRow("weight kilo") << "settings.set_weight_unit"
                                 << R"({"unit": "kilo"})" << badWeight.arg("kilo");
    QTest::newRow("distance number") << "settings.set_distance_unit"
                                     << R"({"unit": 5})" << distAsk;
    QTest::newRow("distance m") << "settings.set_distance_unit"
                                << R"({"unit": "m"})" << badDist.arg("m");
    QTest::newRow("phase missing") << "settings.set_active_phase"
                                   << "{}" << phaseAsk;
    // Blanks alone count as empty, so this gets the "requires" text instead of a failed lookup.
    QTest::newRow("phase blank") << "settings.set_active_phase"
                                 << R"({"phase_name": "  "})" << phaseAsk;
    QTest::newRow("phase number") << "settings.set_active_phase"
                                  << R"({"phase_name": 2})" << phaseAsk;
    // The message quotes the name as given, with its leading blank, and lists the phases by their
    // order value, so Standard (0) comes before Kraft (1).
    QTest::newRow("phase unknown") << "settings.set_active_phase"
                                   << R"({"phase_name": " Peak"})"
                                   << R"(No phase named " Peak". Available: Standard, Kraft.)";
}

void TestSettingsScreen::actionFailures()
{
    QFETCH(QString, id);
    QFETCH(QString, params);
    QFETCH(QString, message);
    // Only the row with the unknown phase needs these two, but they are added for every row,
    // before the screen starts.
    addPhase("Standard", 0);
    addPhase("Kraft", 1);
    startScreen();
    // The message has to match in full, wording and quotes included.
    QCOMPARE(runError(action(id), json(params)), message);
    // A failed action changes nothing.
    for (const char *key :
         {"theme_mode", "locale", "preferred_weight_unit", "preferred_distance_unit", "active_phase_id"})
        QVERIFY2(!m_scope->preferencesStore()->get(QString::fromLatin1(key)), key);
}

void TestSettingsScreen::setActivePhase()
{
    addPhase("Standard", 0);
    // Kraft is second on purpose of the check: Standard would also be the fallback for an unset
    // id, and a match on it would prove less.
    const QString kraft = addPhase("Kraft", 1);
    startScreen();
    // Blanks around the name and its case are ignored in the lookup, and the answer carries the
    // stored spelling: "  KRAFT " gives "Kraft".
    const McpJson result = await(action("settings.set_active_phase").handler(json(R"({"phase_name": "  KRAFT "})")));
    // Answers under "phase_name", unlike phases.set_active.
    QCOMPARE(result.dump(), json(QStringLiteral(R"({"phase_id":"%1","phase_name":"Kraft"})").arg(kraft)).dump());
    // The id must have reached both the settings in memory and, in the next check, the preferences
    // store.
    QCOMPARE(m_scope->workoutSettingsProvider()->settingsOrDefaults().activePhaseId, kraft);
    QCOMPARE(m_scope->preferencesStore()->get(prefkeys::activePhaseId), std::optional<QString>(kraft));
}

void TestSettingsScreen::openPagesPush()
{
    startScreen();
    auto *navigator = m_scope->navigator();
    // The open actions return no data, which dumps as the text "null".
    QCOMPARE(await(action("settings.open_phases").handler(McpJson::object())).dump(), std::string("null"));
    // A size of one also shows that starting the screen pushed nothing by itself.
    QCOMPARE(navigator->pushedPages().size(), 1);
    QCOMPARE(navigator->pushedPages().last().name, QStringLiteral("phases"));
    QCOMPARE(navigator->pushedPages().last().view,
             QUrl("qrc:/qt/qml/Liftora/features/phases/screens/PhasesScreen.qml"));
    // Pushed on top of the phases page, which stays, so two pages are on the stack from here on.
    await(action("settings.open_tags").handler(McpJson::object()));
    QCOMPARE(navigator->pushedPages().last().name, QStringLiteral("tags"));
    QCOMPARE(navigator->pushedPages().last().view, QUrl("qrc:/qt/qml/Liftora/features/tags/screens/TagsScreen.qml"));
    // Once the screen is gone, the handler pushes nothing.
    const McpAction openPhases = action("settings.open_phases");
    // The action was copied beforehand because action() reads from m_screen. The copy's handler
    // outlives the screen and must notice that it is gone.
    m_screen.reset();
    await(openPhases.handler(McpJson::object()));
    // Still the phases and tags pages only; a third entry would mean the handler had acted without
    // its screen.
    QCOMPARE(navigator->pushedPages().size(), 2);
}

void TestSettingsScreen::controlsChangeThePreferences()
{
    startScreen();
    // The indexes stand for light, fr, lbs and feet. None is 0, so the values shown before loading
    // cannot satisfy the wait below.
    m_screen->chooseTheme(1);
    m_screen->chooseLanguage(2);
    m_screen->chooseWeightUnit(1);
    m_screen->chooseDistanceUnit(3);
    // The choose calls are not awaited, so the selectors are polled until all four changes show.
    QVERIFY(test::waitUntil([&] {
        return m_screen->themeIndex() == 1 && m_screen->languageIndex() == 2 && m_screen->weightUnitIndex() == 1
               && m_screen->distanceUnitIndex() == 3;
    }));
    // No further wait here: once the selectors show a choice, it must already be in the store.
    QCOMPARE(m_scope->preferencesStore()->get(prefkeys::themeMode), std::optional<QString>("light"));
    QCOMPARE(m_scope->preferencesStore()->get(prefkeys::locale), std::optional<QString>("fr"));
    QCOMPARE(m_scope->preferencesStore()->get(prefkeys::preferredWeightUnit), std::optional<QString>("lbs"));
    QCOMPARE(m_scope->preferencesStore()->get(prefkeys::preferredDistanceUnit), std::optional<QString>("feet"));
}

void TestSettingsScreen::activePhaseCard()
{
    startScreen();
    // No phase: "..." and no edit button.
    QVERIFY(test::waitUntil([&] { return m_scope->workoutSettingsProvider()->value().hasData(); }));
    // The settings have loaded by now, so the placeholder below means that there are no phases,
    // not that loading is still going on.
    QVERIFY(!m_screen->hasPhases());
    QCOMPARE(m_screen->activePhaseName(), QStringLiteral("..."));

    // Added while the screen is already attached, so the card has to follow changes in the
    // database without a restart.
    const QString standard = addPhase("Standard", 0);
    const QString kraft = addPhase("Kraft", 1);
    // No active id: the first phase.
    QVERIFY(test::waitUntil([&] { return m_screen->hasPhases() && m_screen->activePhaseName() == "Standard"; }));
    // Names the second phase, so the card must leave the fallback it has just shown.
    await(m_scope->workoutSettingsProvider()->setActivePhaseId(kraft));
    QVERIFY(test::waitUntil([&] { return m_screen->activePhaseName() == "Kraft"; }));
    // A deleted active phase: the first live phase shows, the stored id stays.
    await(store()->softDeletePhase(kraft));
    QVERIFY(test::waitUntil([&] { return m_screen->activePhaseName() == "Standard"; }));
    // The fallback is for display only. The settings keep Kraft's id, while
    // resolvedActivePhaseId() gives Standard's, the phase the card names.
    QCOMPARE(m_scope->workoutSettingsProvider()->settingsOrDefaults().activePhaseId, kraft);
    QCOMPARE(m_screen->resolvedActivePhaseId(), standard);
}

void TestSettingsScreen::phaseSelectorMarksTheActivePhase()
{
    const QString standard = addPhase("Standard", 0);
    const QString kraft = addPhase("Kraft", 1);
    // Added last, so deleting it later leaves the first two rows in place.
    const QString stale = addPhase("Old", 2);
    startScreen();
    // Both parts are needed before the sheet opens: the phases fill its rows, and the settings
    // decide which row is marked.
    QVERIFY(test::waitUntil(
        [&] { return m_screen->hasPhases() && m_scope->workoutSettingsProvider()->value().hasData(); }));
    // Reads the "selected" flag of each row from the dialog now open, in row order, so it must be
    // called before the dialog is answered or dismissed.
    auto marks = [&] {
        QList<bool> out;
        for (const QVariant &row : m_scope->dialogHost()->current().value("data").toMap().value("phases").toList())
            out << row.toMap().value("selected").toBool();
        return out;
    };

    // No active id: the first phase is the active one.
    auto first = m_screen->selectActivePhase();
    // Checked without a wait, so selectActivePhase() must have opened the sheet by the time it
    // hands back its pending result.
    QVERIFY(m_scope->dialogHost()->current().value("sheet").toBool());
    QCOMPARE(marks(), QList<bool>({true, false, false}));
    // Answering completes the pending call; its result is the id that was picked.
    m_scope->dialogHost()->answer(kraft);
    QCOMPARE(await(std::move(first)), std::optional<QString>(kraft));

    // A tap through the card's button stores the choice.
    m_screen->showPhaseSelector();
    // Unlike the call above, this one hands nothing back to the test, so the outcome is read from
    // the settings.
    QVERIFY(m_scope->dialogHost()->isOpen());
    m_scope->dialogHost()->answer(kraft);
    QVERIFY(test::waitUntil(
        [&] { return m_scope->workoutSettingsProvider()->settingsOrDefaults().activePhaseId == kraft; }));
    // Needs no wait of its own: the card's name must agree with the settings as soon as they hold
    // the new id.
    QCOMPARE(m_screen->activePhaseName(), QStringLiteral("Kraft"));

    // A stale id marks the first row, the phase the card names; dismissing changes nothing.
    await(m_scope->workoutSettingsProvider()->setActivePhaseId(stale));
    // Deleted after it became active, which leaves the settings pointing at a phase that is no
    // longer listed.
    await(store()->softDeletePhase(stale));
    QVERIFY(test::waitUntil([&] { return m_screen->activePhaseName() == "Standard"; }));
    m_screen->showPhaseSelector();
    // Two rows remain, as the deleted phase is not offered, and the mark falls on Standard
    // although the stored id matches neither row.
    QCOMPARE(marks(), QList<bool>({true, false}));
    m_scope->dialogHost()->dismiss();
    // Neither the fallback mark nor the dismissal may write an id, so the stale one is still
    // there.
    QCOMPARE(m_scope->workoutSettingsProvider()->settingsOrDefaults().activePhaseId, stale);
    Q_UNUSED(standard)
}

// The Q_OBJECT class is defined in this source file, so its generated moc code has to be included
// below, after the class.
QTEST_MAIN(TestSettingsScreen)
#include "tst_settings_screen.moc"
