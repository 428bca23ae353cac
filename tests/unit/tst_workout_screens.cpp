// The Workout route and the running workout against a real store: starting from the active
// phase, checking and editing sets in the preferred unit, the rest timer, finish with records,
// discard, resume, and every assistant action's labels and messages.
#include "app/shell/app_shell_state.h"
#include "core/common/exception.h"
#include "core/constants/exercise_type.h"
#include "core/l10n/locale_notifier.h"
#include "core/database/database.h"
#include "core/mcp/mcp_app_state.h"
#include "core/navigation/dialog_host.h"
#include "core/navigation/navigator.h"
#include "core/providers/app_scope.h"
#include "core/providers/workout_settings.h"
#include "features/workout/exercise_figures.h"
#include "features/workout/rest_timer.h"
#include "features/workout/screens/exercise_progress_state.h"
#include "features/workout/screens/workout_detail_state.h"
#include "features/workout/screens/workout_history_state.h"
#include "features/workout/screens/workout_screen_state.h"
#include "features/workout/screens/workout_session_state.h"
#include "action_harness.h"
#include "test_support.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace liftora;
using liftora::test::await;
using liftora::test::runError;

namespace {} // namespace

// Qt Test calls init() and cleanup() around each test and each data row, so each starts with its
// own folder, store and home page. startSession() then starts a workout through the home's action
// and builds the page state from what the navigator received. The tests act through assistant
// actions or the state's own methods and check both the rows shown and the store. Page states
// stand alone without a view, so the tests attach, connect to the navigator and drop them in the
// order a window would.
class TestWorkoutScreens : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void actionLabels_data();
    void actionLabels();
    void actionFailures_data();
    void actionFailures();
    void threeSetsOfTenInAFewActions();
    void sessionRowsChangeInPlace();
    void checkingStartsThePlannedRest();
    void editingInPoundsStoresKilograms();
    void valuesOutsideTheLimitsAreRefusedInTheField_data();
    void valuesOutsideTheLimitsAreRefusedInTheField();
    void finishShowsSummaryAndNewRecords();
    void setKindAndEffortAreMarkedAndWarmUpsCountForNothing();
    void discardAsksFirst();
    void unfinishedWorkoutIsOfferedAfterARestart();
    void subRouteIsReported();
    void progressShowsRecordsAndOnePointPerWorkout();
    void nothingToChooseSaysWhyAndLeadsToExercises();
    void catalogueRowsFollowTheFilterAndTheChosen();
    void backClosesTheAddExercisePickerFirst();
    void detailShowsTheWorkoutAsDoneAndDeletesAfterAsking();
    void historyAppendsPagesAndFormatsRowsAnew();
    void historyIsReportedAgainAfterADetailPage();

private:
    // Asks the current scope on each call. Some tests replace m_scope halfway, so a pointer kept
    // from before would belong to the old one.
    db::AppDatabase *store() const { return m_scope->databaseProvider(); }
    void addSet(const QString &exerciseId, const QString &type, std::optional<qint64> reps,
                std::optional<qint64> seconds, std::optional<double> kg);
    // Starts a workout of the bench press and the plank through the home and opens its page.
    void startSession();
    // Waits for the action and returns its result. Calls that are expected to be refused go
    // through runError instead, which gives the message.
    McpJson run(const QString &id, const McpJson &params);
    // The action of the home, the running workout, the history or the bench press's progress page;
    // the last two are opened on first use.
    const McpAction &action(const QString &id);
    // Reads from the store and not from the page, so it shows what was really written. It needs
    // m_session and relies on the bench press being the workout's first exercise.
    QList<db::WorkoutSet> benchSets() const
    {
        return await(store()->getWorkoutDetail(m_session->sessionId(), {}))->exercises.first().sets;
    }

    // The folder is declared first and so is destroyed last, after the scope whose database lies
    // in it. The page states come after the scope and go before it.
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<AppScope> m_scope;
    std::unique_ptr<WorkoutScreenState> m_home;
    std::unique_ptr<WorkoutSessionState> m_session;
    std::unique_ptr<WorkoutHistoryState> m_history;
    std::unique_ptr<ExerciseProgressState> m_progress;
    QString m_standard;
    QString m_bench;
    QString m_plank;
};

// Builds the plan that the figures in the tests come from: bench press 3 × 10 at 60 kg, which is a
// volume of 1800 kg, and the plank for 45 seconds.
void TestWorkoutScreens::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    m_scope = test::makeScope({m_dir->path()});
    // The phase that addSet() hangs the planned sets on; a started workout takes its sets from
    // them.
    m_standard = await(store()->insertPhase(db::companions::phase({}, QStringLiteral("Standard"), std::nullopt, 0)));
    // The type is left at its default, under which the sets take reps and a load. The plank below
    // has to name its type.
    db::ExercisesCompanion bench = db::companions::exercise({}, QStringLiteral("Bench press"));
    bench.intensityUnit = QStringLiteral("weight");
    m_bench = await(store()->insertExercise(bench));
    db::ExercisesCompanion plank = db::companions::exercise({}, QStringLiteral("Plank"));
    plank.type = QStringLiteral("timer");
    m_plank = await(store()->insertExercise(plank));
    // Bench: 10 × 60, rest 120, 10 × 60, 10 × 60. Plank: 45 s.
    addSet(m_bench, QStringLiteral("working"), 10, std::nullopt, 60);
    // A rest is a row of the plan but not a set of the workout. The bench plan has four rows,
    // while the running workout numbers its sets 1, 2 and 3.
    addSet(m_bench, QStringLiteral("rest"), std::nullopt, 120, std::nullopt);
    addSet(m_bench, QStringLiteral("working"), 10, std::nullopt, 60);
    addSet(m_bench, QStringLiteral("working"), 10, std::nullopt, 60);
    addSet(m_plank, QStringLiteral("working"), std::nullopt, 45, std::nullopt);
    m_home = std::make_unique<WorkoutScreenState>();
    m_home->attach(m_scope.get());
    // attach() returns before the data is there, so the tests would otherwise start on an empty
    // catalogue.
    QVERIFY(test::waitUntil([&] { return !m_home->loading(); }));
}

// Pages go first and the scope they are attached to last. The folder stays until the next init()
// replaces it, when no store uses it any more.
void TestWorkoutScreens::cleanup()
{
    m_progress.reset();
    m_history.reset();
    m_session.reset();
    m_home.reset();
    m_scope.reset();
}

// Appends a row to an exercise's plan in the standard phase. The number is the count so far plus
// one, and rests count too: the bench gets working 1, rest 2, working 3 and working 4.
void TestWorkoutScreens::addSet(const QString &exerciseId, const QString &type, std::optional<qint64> reps,
                                std::optional<qint64> seconds, std::optional<double> kg)
{
    // Asks for the config on each call, so the caller need not create one before the first set.
    const db::ExercisePhaseConfig config = await(store()->getOrCreatePhaseConfig(exerciseId, m_standard));
    const auto sets = await(store()->getSetsForPhaseConfig(config.id));
    await(store()->insertPhaseSet(
        db::companions::phaseSet({}, config.id, sets.size() + 1, type, reps, seconds, std::nullopt, kg)));
}

// The part of the id before the dot picks the page, and anything unknown goes to the home. A
// workout_session id needs startSession() first, as that page is not opened here.
const McpAction &TestWorkoutScreens::action(const QString &id)
{
    if (id.startsWith(QLatin1String("workout_session.")))
        return test::findAction(m_session->actions(), id);
    if (id.startsWith(QLatin1String("workout_history."))) {
        // Kept in the member after the first use, so later calls in a test reach the same page.
        // cleanup() drops it.
        if (!m_history) {
            m_history = std::make_unique<WorkoutHistoryState>();
            m_history->attach(m_scope.get());
        }
        return test::findAction(m_history->actions(), id);
    }
    if (id.startsWith(QLatin1String("exercise_progress."))) {
        // The progress page belongs to one exercise, so it is given the bench press before it is
        // attached, as startSession() does with the session id.
        if (!m_progress) {
            m_progress = std::make_unique<ExerciseProgressState>();
            m_progress->setExerciseId(m_bench);
            m_progress->attach(m_scope.get());
        }
        return test::findAction(m_progress->actions(), id);
    }
    return test::findAction(m_home->actions(), id);
}

McpJson TestWorkoutScreens::run(const QString &id, const McpJson &params)
{
    return await(action(id).handler(params));
}

// Goes through the home's start action instead of writing to the store, so the navigation and the
// returned id are tested along the way. The names are given in mixed case and separated by a
// comma. The order of the names puts the bench press at row 0 and the plank last.
void TestWorkoutScreens::startSession()
{
    const McpJson result =
        run(QStringLiteral("workout.start"), McpJson::parse(R"({"exercise_names": "bench press, Plank"})"));
    // The page the home pushed, as the window would show it.
    const auto &pages = m_scope->navigator()->pushedPages();
    // Exactly one pushed page is expected. A test that starts a second workout must therefore call
    // popToFirst() before it comes here again.
    QCOMPARE(pages.size(), 1);
    QCOMPARE(pages.last().name, QStringLiteral("workout_session"));
    // The id handed to the page and the id reported to the assistant have to be the same workout.
    const QString id = pages.last().properties.value(QStringLiteral("sessionId")).toString();
    QCOMPARE(QString::fromStdString(result["workout_id"].get<std::string>()), id);
    // Takes the place of an earlier session page, if a test has left one.
    m_session = std::make_unique<WorkoutSessionState>();
    m_session->setSessionId(id);
    m_session->attach(m_scope.get());
    // The rows and sets are usable once loading has ended; tests index the rows right after this
    // call.
    QVERIFY(test::waitUntil([&] { return !m_session->loading(); }));
}

// The ids cover the home, the running workout, the history and the progress page. The prefix of
// each id decides which page action() looks in.
void TestWorkoutScreens::actionLabels_data()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<QStringList>("labels"); // de, en, fr
    QTest::newRow("start") << "workout.start"
                           << QStringList{"Training starten", "Start workout", "Démarrer l'entraînement"};
    QTest::newRow("continue") << "workout.continue"
                              << QStringList{"Training fortsetzen", "Continue workout", "Reprendre l'entraînement"};
    QTest::newRow("history") << "workout.open_history"
                             << QStringList{"Verlauf öffnen", "Open history", "Ouvrir l'historique"};
    QTest::newRow("progress") << "workout.open_progress"
                              << QStringList{"Fortschritt öffnen", "Open progress", "Ouvrir la progression"};
    QTest::newRow("history: open") << "workout_history.open_workout"
                                   << QStringList{"Training öffnen", "Open workout", "Ouvrir l'entraînement"};
    QTest::newRow("progress: read") << "exercise_progress.read"
                                    << QStringList{"Rekorde lesen", "Read records", "Lire les records"};
    QTest::newRow("log") << "workout_session.log_set"
                         << QStringList{"Satz protokollieren", "Log set", "Enregistrer la série"};
    QTest::newRow("complete") << "workout_session.complete_set"
                              << QStringList{"Satz abhaken", "Complete set", "Valider la série"};
    QTest::newRow("uncomplete") << "workout_session.uncomplete_set"
                                << QStringList{"Haken entfernen", "Uncomplete set", "Annuler la validation"};
    QTest::newRow("add exercise") << "workout_session.add_exercise"
                                  << QStringList{"Übung hinzufügen", "Add exercise", "Ajouter un exercice"};
    QTest::newRow("add set") << "workout_session.add_set"
                             << QStringList{"Satz hinzufügen", "Add set", "Ajouter une série"};
    QTest::newRow("rest") << "workout_session.rest" << QStringList{"Pausentimer", "Rest timer", "Minuteur de repos"};
    QTest::newRow("finish") << "workout_session.finish"
                            << QStringList{"Training beenden", "Finish workout", "Terminer l'entraînement"};
    QTest::newRow("discard") << "workout_session.discard"
                             << QStringList{"Training verwerfen", "Discard workout", "Abandonner l'entraînement"};
}

void TestWorkoutScreens::actionLabels()
{
    QFETCH(QString, id);
    QFETCH(QStringList, labels);
    // Needed for the workout_session rows, which have no page without it. The home's actions can
    // still be found while a workout runs.
    startSession();
    const McpAction &a = action(id);
    QVERIFY(!a.description.isEmpty());
    // Each label is asked for in a given language, so the language set in the scope plays no part,
    // and without parameters, so it is the general label.
    QCOMPARE(a.label(AppLocalizations(AppLocalizations::Language::De), McpJson::object()), labels[0]);
    QCOMPARE(a.label(AppLocalizations(AppLocalizations::Language::En), McpJson::object()), labels[1]);
    QCOMPARE(a.label(AppLocalizations(AppLocalizations::Language::Fr), McpJson::object()), labels[2]);
}

// The messages are compared word for word, since the assistant has nothing else to correct its
// call by. Several of them therefore list the valid names, numbers or words.
void TestWorkoutScreens::actionFailures_data()
{
    QTest::addColumn<bool>("running"); // a workout is started first
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("params");
    QTest::addColumn<QString>("message");
    // One unknown name refuses the whole start, although "Bench press" exists, and the message
    // names just the unknown one.
    QTest::newRow("start: unknown exercise") << false << "workout.start"
                                             << R"({"exercise_names": "Bench press, Deadlift"})"
                                             << "No exercise named \"Deadlift\". Available: Bench press, Plank.";
    QTest::newRow("start: not text")
        << false << "workout.start"
        << R"({"exercise_names": 3})"
        << "workout.start takes \"exercise_names\" as one string of names separated by commas.";
    QTest::newRow("start: one is running") << true << "workout.start"
                                           << R"({})"
                                           << "A workout is already running. Continue or finish it first.";
    QTest::newRow("continue: none") << false << "workout.continue"
                                    << R"({})"
                                    << "No unfinished workout to continue.";
    QTest::newRow("progress: no name") << false << "workout.open_progress"
                                       << R"({"exercise_name": ""})"
                                       << "workout.open_progress requires a non-empty \"exercise_name\".";
    QTest::newRow("progress: unknown") << false << "workout.open_progress"
                                       << R"({"exercise_name": "Squat"})"
                                       << "No exercise named \"Squat\". Available: Bench press, Plank.";
    // A position written as text is refused even if it looks like a number; the next row passes
    // the type check and fails because the store holds no finished workout.
    QTest::newRow("history: no position")
        << false << "workout_history.open_workout"
        << R"({"position": "1"})"
        << "workout_history.open_workout requires a \"position\" int (1 is the newest).";
    QTest::newRow("history: none there") << false << "workout_history.open_workout"
                                         << R"({"position": 1})"
                                         << "No finished workout at position 1.";
    QTest::newRow("log: no name") << true << "workout_session.log_set"
                                  << R"({"set_number": 1})"
                                  << "workout_session.log_set requires a non-empty \"exercise_name\".";
    QTest::newRow("log: no number") << true << "workout_session.log_set"
                                    << R"({"exercise_name": "Bench press"})"
                                    << "workout_session.log_set requires a \"set_number\" int.";
    QTest::newRow("log: number as text") << true << "workout_session.log_set"
                                         << R"({"exercise_name": "Bench press", "set_number": "1"})"
                                         << "workout_session.log_set requires a \"set_number\" int.";
    QTest::newRow("log: not in the workout")
        << true << "workout_session.log_set"
        << R"({"exercise_name": "Squat", "set_number": 1})"
        << "No exercise named \"Squat\" in this workout. Available: Bench press, Plank.";
    // The bench has three sets. Number 4 would be added as the next set, as another test does, but
    // 5 would leave a gap and is refused. The exercise name is matched regardless of case.
    QTest::newRow("log: beyond the next number") << true << "workout_session.log_set"
                                                 << R"({"exercise_name": "bench PRESS", "set_number": 5})"
                                                 << "Set #5 not found. Available: 1, 2, 3.";
    QTest::newRow("log: unit") << true << "workout_session.log_set"
                               << R"({"exercise_name": "Bench press", "set_number": 1, "weight_unit": "stone"})"
                               << "Invalid weight_unit \"stone\". Must be \"kg\" or \"lbs\".";
    // Values outside the limits are refused before anything is written.
    QTest::newRow("log: reps over 1000") << true << "workout_session.log_set"
                                         << R"({"exercise_name": "Bench press", "set_number": 1, "reps": 9999999})"
                                         << "\"reps\" must be a number between 0 and 1000.";
    QTest::newRow("log: reps as text") << true << "workout_session.log_set"
                                       << R"({"exercise_name": "Bench press", "set_number": 1, "reps": "abc"})"
                                       << "\"reps\" must be a number between 0 and 1000.";
    // Number 4 does not exist yet, so this row also shows that a refused value does not leave a
    // newly added set behind.
    QTest::newRow("log: negative load") << true << "workout_session.log_set"
                                        << R"({"exercise_name": "Bench press", "set_number": 4, "weight": -5})"
                                        << "\"weight\" must be a number between 0 and 1000 kg.";
    // 2201 lbs are about 998.4 kg, which would pass the limit of 1000 kg. The limit that counts is
    // the one of the unit given.
    QTest::newRow("log: over 2200 lbs") << true << "workout_session.log_set"
                                        << R"({"exercise_name": "Bench press", "set_number": 1, "weight": 2201,
                                              "weight_unit": "lbs"})"
                                        << "\"weight\" must be a number between 0 and 2200 lbs.";
    // One second above the limit; 86400 itself is inside the range the message names.
    QTest::newRow("log: over a day") << true << "workout_session.log_set"
                                     << R"({"exercise_name": "Plank", "set_number": 1, "seconds": 86401})"
                                     << "\"seconds\" must be a number between 0 and 86400 seconds (24 hours).";
    // A name made of blanks counts as empty, so the message asks for a name instead of listing
    // exercises.
    QTest::newRow("complete: no name") << true << "workout_session.complete_set"
                                       << R"({"exercise_name": " "})"
                                       << "workout_session.complete_set requires a non-empty \"exercise_name\".";
    QTest::newRow("uncomplete: no number") << true << "workout_session.uncomplete_set"
                                           << R"({"exercise_name": "Plank"})"
                                           << "workout_session.uncomplete_set requires a \"set_number\" int.";
    // Unlike logging, unchecking does not add the next set. The plank has one set, so number 2 is
    // refused.
    QTest::newRow("uncomplete: no such set") << true << "workout_session.uncomplete_set"
                                             << R"({"exercise_name": "Plank", "set_number": 2})"
                                             << "Set #2 not found. Available: 1.";
    // The names offered come from the whole catalogue, including those that are already part of
    // the workout.
    QTest::newRow("add exercise: unknown") << true << "workout_session.add_exercise"
                                           << R"({"exercise_name": "Deadlift"})"
                                           << "No exercise named \"Deadlift\". Available: Bench press, Plank.";
    // Given in lower case and answered with the name as it is stored.
    QTest::newRow("add exercise: already in") << true << "workout_session.add_exercise"
                                              << R"({"exercise_name": "plank"})"
                                              << "\"Plank\" is already part of this workout.";
    QTest::newRow("add set: no name") << true << "workout_session.add_set"
                                      << R"({})"
                                      << "workout_session.add_set requires a non-empty \"exercise_name\".";
    QTest::newRow("rest: no command") << true << "workout_session.rest"
                                      << R"({})"
                                      << "workout_session.rest requires a \"command\" string (start, skip or adjust).";
    QTest::newRow("rest: unknown command") << true << "workout_session.rest"
                                           << R"({"command": "pause"})"
                                           << "Invalid command \"pause\". Must be one of: start, skip, adjust.";
    // Checking a set would start a rest, but nothing has been checked in a workout just started.
    QTest::newRow("rest: skip without a rest") << true << "workout_session.rest"
                                               << R"({"command": "skip"})"
                                               << "No rest timer is running.";
    QTest::newRow("rest: zero seconds") << true << "workout_session.rest"
                                        << R"({"command": "start", "seconds": 0})"
                                        << "The rest must last at least 1 second.";
}

void TestWorkoutScreens::actionFailures()
{
    QFETCH(bool, running);
    QFETCH(QString, id);
    QFETCH(QString, params);
    QFETCH(QString, message);
    // The flag matters for the home's own action, where a second start is refused. Session actions
    // need the page in any case.
    if (running || id.startsWith(QLatin1String("workout_session.")))
        startSession();
    // Refusals arrive as an error whose text is compared; a call that went through would not give
    // this message.
    QCOMPARE(runError(action(id), McpJson::parse(params.toStdString())), message);
    // A refused log writes nothing, not even the set after the last.
    if (m_session && id == QLatin1String("workout_session.log_set")) {
        const QList<db::WorkoutSet> sets = benchSets();
        // Three sets and the planned 10 × 60 in the first one: neither a new set nor part of the
        // refused values has reached the store.
        QCOMPARE(sets.size(), 3);
        QCOMPARE(sets[0].reps, std::optional<qint64>(10));
        QCOMPARE(sets[0].weight, std::optional<double>(60));
    }
}

// Logging a set writes its figures and checks it in one call, so the plan is done in three
// actions. The fourth goes beyond the plan and adds its set by itself.
void TestWorkoutScreens::threeSetsOfTenInAFewActions()
{
    startSession();
    for (int n = 1; n <= 3; ++n) {
        const McpJson result = run(QStringLiteral("workout_session.log_set"),
                                   McpJson::parse(QStringLiteral(R"({"exercise_name": "bench press", "set_number": %1,
                                                                     "reps": 10, "weight": 60})")
                                                      .arg(n)
                                                      .toStdString()));
        // The result repeats the number and says the set is checked, so the assistant needs no
        // separate complete_set.
        QCOMPARE(result["set_number"].get<int>(), n);
        QCOMPARE(result["completed"].get<bool>(), true);
    }
    // A fourth set beyond the plan, in pounds: added, then logged in kilograms.
    run(QStringLiteral("workout_session.log_set"),
        McpJson::parse(
            R"({"exercise_name": "Bench press", "set_number": 4, "reps": 8, "weight": 135, "weight_unit": "lbs"})"));
    // Read once after all four calls; each run() has already waited for its action.
    const QList<db::WorkoutSet> sets = benchSets();
    QCOMPARE(sets.size(), 4);
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(sets[i].reps, std::optional<qint64>(10));
        QCOMPARE(sets[i].weight, std::optional<double>(60));
        QVERIFY(sets[i].completedAt);
    }
    // 135 lbs are stored as 61.2349… kg, unrounded. Rounding is left to the display, so converting
    // back gives the 135 that was entered.
    QVERIFY(qAbs(*sets[3].weight - 135 * 0.45359237) < 1e-9);
    // The rows show what the store holds.
    QCOMPARE(m_session->rowsModel().rows().at(0).loadText, QStringLiteral("60"));
    QVERIFY(m_session->rowsModel().rows().at(2).completed);
    const McpJson finished = run(QStringLiteral("workout_session.finish"), McpJson::object());
    // The three bench sets and the added one. The plank was not checked and does not count.
    QCOMPARE(finished["sets_done"].get<int>(), 4);
    // 3 × 10 × 60 = 1800, plus 8 × 61.235 = 489.88 from the set in pounds.
    QCOMPARE(QString::fromStdString(finished["volume"].get<std::string>()), QStringLiteral("2289.88 kg"));
    // The page is still open after finishing, and a second finish must be refused instead of
    // moving the end of the workout.
    QCOMPARE(runError(action(QStringLiteral("workout_session.finish")), McpJson::object()),
             QStringLiteral("This workout is already finished."));
}

// Adding, checking and removing sets, and adding an exercise, touch only the rows concerned: the
// inputs of the other rows keep their delegates (and a field its focus).
void TestWorkoutScreens::sessionRowsChangeInPlace()
{
    startSession();
    QAbstractItemModel *rows = m_session->rows();
    // Checks the model's signals and indexes at each change, and Fatal stops the program at the
    // first inconsistency.
    QAbstractItemModelTester tester(rows, QAbstractItemModelTester::FailureReportingMode::Fatal);
    // Created before the first change and read at the very end, so a reset anywhere in this test
    // is noticed.
    QSignalSpy resets(rows, &QAbstractItemModel::modelReset);
    QSignalSpy inserted(rows, &QAbstractItemModel::rowsInserted);
    QSignalSpy removed(rows, &QAbstractItemModel::rowsRemoved);
    const int before = rows->rowCount();
    // Persistent indexes follow their row when others are inserted or removed, and a reset makes
    // them invalid. They stand for the delegates a view would keep.
    const QPersistentModelIndex plank(rows->index(before - 1, 0));
    const QPersistentModelIndex firstBench(rows->index(0, 0));

    // The change reaches the model after the store has written it, hence the wait before the
    // signals are counted.
    m_session->addSet(m_bench);
    QVERIFY(test::waitUntil([&] { return rows->rowCount() == before + 1; }));
    QCOMPARE(inserted.size(), 1);
    // A copy, because its set id is needed again at the end, when the rows have changed. The new
    // set takes the place the plank had, after the bench's other sets.
    const WorkoutRow added = m_session->rowsModel().rows().at(before - 1);
    QCOMPARE(added.exerciseId, m_bench);
    // Four rows became five: the plank went from index 3 to 4 and is still the same row to the
    // view.
    QCOMPARE(plank.row(), before);
    QCOMPARE(plank.data(WorkoutRowsModel::ExerciseIdRole).toString(), m_plank);

    // Created after the insertion, so it holds nothing but the changes caused by checking the set.
    QSignalSpy changed(rows, &QAbstractItemModel::dataChanged);
    m_session->toggleCompleted(0);
    QVERIFY(test::waitUntil([&] { return m_session->rowsModel().rows().at(0).completed; }));
    QVERIFY(!changed.isEmpty());
    for (const QList<QVariant> &signal : std::as_const(changed))
        QVERIFY(signal.at(0).toModelIndex().row() != plank.row()); // the bench's rows, never the plank's

    // The exercise is new to the catalogue and is added to the workout while it runs.
    const QString row = await(store()->insertExercise(db::companions::exercise({}, QStringLiteral("Row"))));
    m_session->addExercise(row);
    // The second insertion signal of this test; the first came from the added set. The new
    // exercise has to end up after the plank.
    QVERIFY(test::waitUntil([&] { return inserted.size() == 2; }));
    QCOMPARE(rows->index(rows->rowCount() - 1, 0).data(WorkoutRowsModel::ExerciseIdRole).toString(), row);

    // Removes by the set's id and not by its row, since rows shift as others come and go.
    m_session->removeSet(added.setId);
    QVERIFY(test::waitUntil([&] { return removed.size() == 1; }));
    // Four kinds of change have gone through, and the model has not been rebuilt once.
    QCOMPARE(resets.size(), 0);
    QCOMPARE(firstBench.row(), 0);
    QVERIFY(firstBench.data(WorkoutRowsModel::CompletedRole).toBool());
    QCOMPARE(plank.data(WorkoutRowsModel::ExerciseIdRole).toString(), m_plank);
}

void TestWorkoutScreens::checkingStartsThePlannedRest()
{
    startSession();
    // The timer belongs to the scope, so this is the one that the page starts and the rest action
    // steers.
    RestTimer *timer = restTimerProvider(m_scope.get());
    // Set 1 is followed by a 120-second rest in the plan; set 2 by none (90 s).
    QVERIFY(await(m_session->setCompleted(0, true)));
    QCOMPARE(timer->total(), 120);
    // Set 2 has no rest row behind it in the plan, so the default length applies. It also replaces
    // the rest that set 1 has just started.
    QVERIFY(await(m_session->setCompleted(1, true)));
    QCOMPARE(timer->total(), 90);
    // Unchecking clears the mark and starts no rest.
    run(QStringLiteral("workout_session.rest"), McpJson::parse(R"({"command": "skip"})"));
    // The rest was skipped first, so a timer running after this could come only from the
    // unchecking.
    QVERIFY(await(m_session->setCompleted(0, false)));
    QVERIFY(!timer->running());
    const QList<db::WorkoutSet> sets = benchSets();
    QVERIFY(!sets[0].completedAt);
    // Unchecking set 1 must leave the mark of set 2 alone.
    QVERIFY(sets[1].completedAt);
    // The rest action adjusts what runs.
    const McpJson started =
        run(QStringLiteral("workout_session.rest"), McpJson::parse(R"({"command": "start", "seconds": 60})"));
    // The remaining time is rounded up to whole seconds, so the moment between starting and
    // reading does not turn it into 59.
    QCOMPARE(started["remaining_seconds"].get<int>(), 60);
    const McpJson adjusted =
        run(QStringLiteral("workout_session.rest"), McpJson::parse(R"({"command": "adjust", "seconds": -15})"));
    // A negative number shortens the rest: 60 − 15.
    QCOMPARE(adjusted["remaining_seconds"].get<int>(), 45);
    // Without an amount there is nothing to adjust by, and no default is assumed.
    QCOMPARE(runError(action(QStringLiteral("workout_session.rest")), McpJson::parse(R"({"command": "adjust"})")),
             QStringLiteral("workout_session.rest with \"adjust\" requires a \"seconds\" int."));
}

void TestWorkoutScreens::editingInPoundsStoresKilograms()
{
    // Set before the workout starts, so the rows are built in pounds from the beginning.
    await(m_scope->workoutSettingsProvider()->setWeightUnit(WeightUnit::lbs));
    startSession();
    // The target and the prefilled load are shown in pounds.
    const WorkoutRow first = m_session->rowsModel().rows().at(0);
    // 60 kg are 132.28 lbs, shown with one decimal. The stored value stays 60.
    QCOMPARE(first.target, QStringLiteral("10 × 132.3 lbs"));
    QCOMPARE(first.loadText, QStringLiteral("132.3"));
    QCOMPARE(first.loadSuffix, QStringLiteral("lbs"));
    // The load is typed first and the reps second. The wait looks at the reps, and the load must
    // be in the store by then as well.
    m_session->setLoadText(0, QStringLiteral("135"));
    m_session->setPrimaryText(0, QStringLiteral("8"));
    QVERIFY(test::waitUntil([&] { return benchSets().at(0).reps == std::optional<qint64>(8); }));
    QVERIFY(qAbs(*benchSets().at(0).weight - 135 * 0.45359237) < 1e-9);
    // Back in kilograms the 135 lbs show rounded for the unit, the target too.
    await(m_scope->workoutSettingsProvider()->setWeightUnit(WeightUnit::kg));
    // The stored 61.2349… is shown with two decimals in kilograms, where pounds had one. The open
    // rows follow the change of unit without being loaded again.
    QCOMPARE(m_session->rowsModel().rows().at(0).loadText, QStringLiteral("61.23"));
    QCOMPARE(m_session->rowsModel().rows().at(1).target, QStringLiteral("10 × 60 kg"));
    // Back to pounds, so the refused text below is typed into rows in the unit this test is about.
    await(m_scope->workoutSettingsProvider()->setWeightUnit(WeightUnit::lbs));
    // Unreadable text is refused: shown as wrong, the last readable value stays stored.
    m_session->setPrimaryText(0, QStringLiteral("8x"));
    // The field keeps the text as typed, so the user can correct it, and is marked as wrong at
    // once.
    QVERIFY(m_session->rowsModel().rows().at(0).primaryInvalid);
    QCOMPARE(m_session->rowsModel().rows().at(0).primaryText, QStringLiteral("8x"));
    // Waits for the pending writes of the row. Without it the next check could pass just because a
    // wrong write had not arrived yet.
    await(m_session->writeValues(0));
    QCOMPARE(benchSets().at(0).reps, std::optional<qint64>(8));
    // The timed exercise takes seconds from the time wheel.
    const int plankRow = m_session->rowOf(m_plank, 1);
    QVERIFY(m_session->rowsModel().rows().at(plankRow).isTime);
    // A picked time comes as whole seconds and not as text, so there is nothing to parse or
    // refuse.
    m_session->pickSeconds(plankRow, 75);
    QVERIFY(test::waitUntil([&] {
        // The plank is exercise 1 because it was named second when the workout started. The detail
        // is fetched again on each try.
        const auto d = await(store()->getWorkoutDetail(m_session->sessionId(), {}));
        return d->exercises[1].sets[0].durationSeconds == std::optional<qint64>(75);
    }));
}

// Each limit is tested at its last valid value and just above it. Refused rows expect the
// prefilled 10 reps or 60 kg, because the store must keep what it had.
void TestWorkoutScreens::valuesOutsideTheLimitsAreRefusedInTheField_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("unit");
    QTest::addColumn<QString>("field"); // "reps" or "load" of the bench press's first set (10 × 60 kg)
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("message"); // empty: taken
    QTest::addColumn<double>("stored"); // reps, or kilograms; the prefilled value when refused
    // Turns the accepted pounds into the kilograms that must be stored.
    const double lb = 0.45359237;
    QTest::newRow("reps: letters") << "en"
                                   << "kg"
                                   << "reps"
                                   << "abc"
                                   << "Whole numbers only" << 10.0;
    // A number, but out of range, so it gets another message than the letters above.
    QTest::newRow("reps: negative") << "en"
                                    << "kg"
                                    << "reps"
                                    << "-1"
                                    << "No negative values" << 10.0;
    // The limit itself is still accepted; the German row below goes one above it.
    QTest::newRow("reps: 1000") << "en"
                                << "kg"
                                << "reps"
                                << "1000"
                                << "" << 1000.0;
    QTest::newRow("reps: 9999999") << "en"
                                   << "kg"
                                   << "reps"
                                   << "9999999"
                                   << "At most 1000" << 10.0;
    QTest::newRow("reps: German") << "de"
                                  << "kg"
                                  << "reps"
                                  << "1001"
                                  << "Höchstens 1000" << 10.0;
    QTest::newRow("load: negative") << "en"
                                    << "kg"
                                    << "load"
                                    << "-5"
                                    << "No negative values" << 60.0;
    // The second character is the letter o. The text must be refused as a whole and not read as 6.
    QTest::newRow("load: letters") << "en"
                                   << "kg"
                                   << "load"
                                   << "6o"
                                   << "Not a number" << 60.0;
    QTest::newRow("load: 1000 kg") << "en"
                                   << "kg"
                                   << "load"
                                   << "1000"
                                   << "" << 1000.0;
    // The excess is one hundredth of a kilogram, the smallest step the unit is shown in, so the
    // limit is checked before any rounding to whole kilograms.
    QTest::newRow("load: over 1000 kg") << "en"
                                        << "kg"
                                        << "load"
                                        << "1000.01"
                                        << "At most 1000 kg" << 60.0;
    // With the German comma this reads as 1000.5 and is too high. If the comma were not
    // understood, the message would be that it is not a number.
    QTest::newRow("load: German comma") << "de"
                                        << "kg"
                                        << "load"
                                        << "1000,5"
                                        << "Höchstens 1000 kg" << 60.0;
    // 2200 lbs are 997.9 kg. The most that can be entered in pounds is a round number and slightly
    // less than 1000 kg.
    QTest::newRow("load: 2200 lbs") << "en"
                                    << "lbs"
                                    << "load"
                                    << "2200"
                                    << "" << 2200 * lb;
    QTest::newRow("load: over 2200 lbs") << "en"
                                         << "lbs"
                                         << "load"
                                         << "2200.1"
                                         << "At most 2200 lbs" << 60.0;
    QTest::newRow("load: French pounds") << "fr"
                                         << "lbs"
                                         << "load"
                                         << "2300"
                                         << "2200 lbs au maximum" << 60.0;
}

void TestWorkoutScreens::valuesOutsideTheLimitsAreRefusedInTheField()
{
    QFETCH(QString, language);
    QFETCH(QString, unit);
    QFETCH(QString, field);
    QFETCH(QString, text);
    QFETCH(QString, message);
    QFETCH(double, stored);
    // Language and unit come before the workout, so the decimal point, the messages and the
    // prefilled load all follow them.
    await(m_scope->localeProvider()->setLocale(language));
    await(m_scope->workoutSettingsProvider()->setWeightUnit(weightUnitFromCode(unit)));
    startSession();
    if (field == QLatin1String("reps"))
        m_session->setPrimaryText(0, text);
    else
        m_session->setLoadText(0, text);
    // Read straight after typing, without a wait: the judgement belongs to the field and does not
    // depend on the store.
    const WorkoutRow row = m_session->rowsModel().rows().at(0);
    QCOMPARE(field == QLatin1String("reps") ? row.primaryMessage : row.loadMessage, message);
    // The mark and the message go together: an accepted text has neither.
    QCOMPARE(field == QLatin1String("reps") ? row.primaryInvalid : row.loadInvalid, !message.isEmpty());
    // What the store holds once every write is through (a refused text writes nothing).
    await(m_session->writeValues(0));
    const db::WorkoutSet set = benchSets().at(0);
    // A missing value becomes -1, which no row expects, so it fails instead of passing for a 0.
    const double held = field == QLatin1String("reps") ? double(set.reps.value_or(-1)) : set.weight.value_or(-1);
    // Allows for the rounding of the conversion, and prints 17 digits so that a tiny difference
    // can be seen in the failure.
    QVERIFY2(qAbs(held - stored) < 1e-9, qPrintable(QString::number(held, 'g', 17)));
}

void TestWorkoutScreens::finishShowsSummaryAndNewRecords()
{
    startSession();
    // Without reps and weight a logged set takes the prefilled plan values, so three calls give 3
    // × 10 × 60 = 1800 kg.
    for (int n = 1; n <= 3; ++n)
        run(QStringLiteral("workout_session.log_set"),
            McpJson::parse(
                QStringLiteral(R"({"exercise_name": "Bench press", "set_number": %1})").arg(n).toStdString()));
    await(m_session->finishWorkout());
    QVERIFY(m_session->finished());
    // The plank's set is left unchecked and is not counted.
    QCOMPARE(m_session->summarySets(), 3);
    QCOMPARE(m_session->summaryVolume(), QStringLiteral("1800 kg"));
    QVERIFY(m_session->summaryRecords().isEmpty()); // the first workout sets the figures
    // The page is dropped and the navigator emptied because startSession() expects its page to be
    // the only one pushed.
    m_session.reset();
    m_scope->navigator()->popToFirst();

    // The next one lifts more: new records, and the last-time line of the first.
    startSession();
    // The heads hold the texts of each exercise, looked up by its id. The line comes from the
    // workout finished above, since the new one has no checked sets yet.
    QCOMPARE(m_session->heads().value(m_bench).toMap().value(QStringLiteral("lastTime")).toString(),
             QStringLiteral("3 × 10 · 60 kg"));
    run(QStringLiteral("workout_session.log_set"),
        McpJson::parse(R"({"exercise_name": "Bench press", "set_number": 1, "reps": 10, "weight": 70})"));
    // Finishing does not require the other planned sets to be checked.
    await(m_session->finishWorkout());
    // 70 beats 60, and 70 × (1 + 10 / 30) = 93.33 beats 80. Ten reps merely equal the old figure
    // and are not listed.
    QCOMPARE(m_session->summaryRecords(),
             (QStringList{QStringLiteral("Bench press: heaviest load 70 kg"),
                          QStringLiteral("Bench press: best estimated one-rep max 93.33 kg")}));
}

void TestWorkoutScreens::setKindAndEffortAreMarkedAndWarmUpsCountForNothing()
{
    startSession();
    // What was planned is kept with the set.
    QCOMPARE(benchSets().at(0).targetReps, std::optional<qint64>(10));
    // The target is stored next to the actual figures, so later edits of the set do not change
    // what was planned.
    QCOMPARE(benchSets().at(0).targetWeight, std::optional<double>(60));
    // A tap on the number changes the kind in turn: warm-up, drop, failure, working.
    QCOMPARE(m_session->rowsModel().rows().at(0).setKindMark, QStringLiteral("1"));
    // Four taps lead back to the start, where the mark is the set's number again. The two lists
    // run side by side: marks[i] is shown for kinds[i].
    const QStringList marks{QStringLiteral("W"), QStringLiteral("D"), QStringLiteral("F"), QStringLiteral("1")};
    const QStringList kinds{QStringLiteral("warmup"), QStringLiteral("drop"), QStringLiteral("failure"),
                            QStringLiteral("working")};
    for (qsizetype i = 0; i < marks.size(); ++i) {
        m_session->cycleSetKind(0);
        // The row changes at once, while the store follows a little later and is waited for.
        QCOMPARE(m_session->rowsModel().rows().at(0).setKindMark, marks[i]);
        QVERIFY(test::waitUntil([&] { return benchSets().at(0).setType == kinds[i]; }));
    }
    // One more tap leaves set 1 as a warm-up, which the volume and record checks at the end build
    // on.
    m_session->cycleSetKind(0);
    QCOMPARE(m_session->rowsModel().rows().at(0).setKindName, QStringLiteral("Warm-up set"));

    // The effort field shows only when it is tracked; it takes 1 to 10 in halves.
    QVERIFY(!m_session->rowsModel().rows().at(1).showsRpe);
    // Switched on while the workout is open: the rows present must gain the field without being
    // loaded again.
    await(m_scope->workoutSettingsProvider()->setTrackEffort(true));
    QVERIFY(m_session->rowsModel().rows().at(1).showsRpe);
    // Above 10, so it gets a message and is not taken.
    m_session->setRpeText(1, QStringLiteral("11"));
    QVERIFY(!m_session->rowsModel().rows().at(1).rpeMessage.isEmpty());
    // Uses the page's own decimal point, so the test does not depend on the language. 8.4 is
    // accepted and stored as the nearest half, 8.5.
    m_session->setRpeText(1, QStringLiteral("8") + m_session->decimalPoint() + QStringLiteral("4"));
    QVERIFY(m_session->rowsModel().rows().at(1).rpeMessage.isEmpty());
    QVERIFY(test::waitUntil([&] { return benchSets().at(1).rpe == std::optional<double>(8.5); }));

    // The assistant marks a set as it logs it; a kind it does not know is refused.
    run(QStringLiteral("workout_session.log_set"),
        McpJson::parse(R"({"exercise_name": "Bench press", "set_number": 2, "set_type": "drop", "rpe": 9})"));
    // The logged values replace what was typed into the fields before: 8.5 becomes 9.
    QCOMPARE(benchSets().at(1).setType, QStringLiteral("drop"));
    QCOMPARE(benchSets().at(1).rpe, std::optional<double>(9));
    // The message lists the kinds that are valid, so the assistant can repeat the call with one of
    // them.
    QCOMPARE(
        runError(action(QStringLiteral("workout_session.log_set")),
                 McpJson::parse(R"({"exercise_name": "Bench press", "set_number": 2, "set_type": "superset"})")),
        QStringLiteral("Invalid set_type \"superset\". Must be \"warmup\", \"working\", \"drop\" or \"failure\"."));
    // A heavy warm-up counts for neither volume nor records; the two working sets do.
    run(QStringLiteral("workout_session.log_set"),
        McpJson::parse(R"({"exercise_name": "Bench press", "set_number": 1, "reps": 10, "weight": 100})"));
    // Logged without figures, so both sets take their prefilled 10 × 60.
    for (int n = 2; n <= 3; ++n)
        run(QStringLiteral("workout_session.log_set"),
            McpJson::parse(
                QStringLiteral(R"({"exercise_name": "Bench press", "set_number": %1})").arg(n).toStdString()));
    await(m_session->finishWorkout());
    // 2 × 10 × 60 = 1200. The warm-up would have added another 10 × 100 = 1000.
    QCOMPARE(m_session->summaryVolume(), QStringLiteral("1200 kg"));
    // There is one entry for each workout, and just one has been finished.
    const auto figures = await(workout::loadExerciseFigures(store(), m_bench));
    QCOMPARE(figures.size(), 1);
    // Not 100: the heaviest load of the day was lifted in the warm-up.
    QCOMPARE(figures.first().heaviest, std::optional<double>(60));
    // The history has its own volume figure and must leave out the warm-up just as the summary
    // does.
    QCOMPARE(await(store()->getWorkoutHistory(10, 0)).first().volume, 1200.0);
}

// Answers the question with no first and then with yes, and checks the store after each, since the
// dialog alone would not show whether something was deleted.
void TestWorkoutScreens::discardAsksFirst()
{
    startSession();
    const QString id = m_session->sessionId();
    // Returns before the question is answered; the dialog appears a little later, which is why it
    // is waited for.
    m_session->confirmDiscard();
    QVERIFY(test::waitUntil([&] { return m_scope->dialogHost()->isOpen(); }));
    QCOMPARE(m_scope->dialogHost()->current().value("title").toString(), QStringLiteral("Discard workout?"));
    m_scope->dialogHost()->answer(false);
    QVERIFY(test::waitUntil([&] { return !m_scope->dialogHost()->isOpen(); }));
    // After a no the workout is still there and still unfinished.
    QVERIFY(await(store()->getUnfinishedWorkout()));
    m_session->confirmDiscard();
    QVERIFY(test::waitUntil([&] { return m_scope->dialogHost()->isOpen(); }));
    m_scope->dialogHost()->answer(true);
    // The deletion runs on after the answer, so the store is asked until the workout is gone.
    QVERIFY(test::waitUntil([&] { return !await(store()->getUnfinishedWorkout()); }));
    // The detail is gone as well, so the workout was deleted and not just marked as finished.
    QVERIFY(!await(store()->getWorkoutDetail(id, {})));
    // The home notices by itself and takes back its offer to continue.
    QVERIFY(test::waitUntil([&] { return !m_home->hasUnfinished(); }));
}

void TestWorkoutScreens::unfinishedWorkoutIsOfferedAfterARestart()
{
    startSession();
    run(QStringLiteral("workout_session.log_set"),
        McpJson::parse(R"({"exercise_name": "Bench press", "set_number": 1, "reps": 9})"));
    // Copied before the page goes, as it is the proof later on that the same workout is continued.
    const QString id = m_session->sessionId();
    // Closes everything but the folder, pages before scope as in cleanup(). The database file
    // stays for the second start.
    m_session.reset();
    m_home.reset();
    m_scope.reset();
    // The app starts again over the same folder.
    m_scope = test::makeScope({m_dir->path()});
    // The new home knows nothing of the earlier run, so what it offers can come only from the
    // store.
    m_home = std::make_unique<WorkoutScreenState>();
    m_home->attach(m_scope.get());
    QVERIFY(test::waitUntil([&] { return m_home->hasUnfinished(); }));
    // The workout was started without a name and therefore carries the default one.
    QCOMPARE(m_home->unfinishedName(), m_home->defaultName());
    const McpJson result = run(QStringLiteral("workout.continue"), McpJson::object());
    QCOMPARE(QString::fromStdString(result["workout_id"].get<std::string>()), id);
    // The page pushed by the action opens the old workout and not a new one.
    QCOMPARE(m_scope->navigator()->pushedPages().last().properties.value("sessionId").toString(), id);
}

// The sub-route tells the assistant which page is on top. The page reports it after attaching and
// withdraws it when it is destroyed.
void TestWorkoutScreens::subRouteIsReported()
{
    startSession();
    QVERIFY(test::waitUntil([&] {
        const auto value = m_scope->mcpSubRouteProvider()->value();
        return value && value->route == QStringLiteral("workout_session");
    }));
    m_session.reset();
    // No wait here: the report has to be gone as soon as the page is, or the assistant would act
    // on a closed page.
    QVERIFY(!m_scope->mcpSubRouteProvider()->value());
}

void TestWorkoutScreens::progressShowsRecordsAndOnePointPerWorkout()
{
    // Changes how figures are shown and not how log_set reads them: without a weight_unit, the 60
    // and 70 below are kilograms.
    await(m_scope->workoutSettingsProvider()->setWeightUnit(WeightUnit::lbs));
    // Two workouts with one bench set each, 600 kg and 700 kg in volume, so the charts have two
    // points and the records come from the second.
    for (const char *weight : {"60", "70"}) {
        startSession();
        run(QStringLiteral("workout_session.log_set"),
            McpJson::parse(
                QStringLiteral(R"({"exercise_name": "Bench press", "set_number": 1, "reps": 10, "weight": %1})")
                    .arg(QLatin1String(weight))
                    .toStdString()));
        await(m_session->finishWorkout());
        // Clears the way for the next startSession(), which expects its page to be the only one
        // pushed.
        m_session.reset();
        m_scope->navigator()->popToFirst();
    }
    // A page of its own, apart from the one action() opens further down, so that one can be tested
    // before its first load.
    ExerciseProgressState progress;
    progress.setExerciseId(m_bench);
    progress.attach(m_scope.get());
    QVERIFY(test::waitUntil([&] { return !progress.loading(); }));
    QCOMPARE(progress.exerciseName(), QStringLiteral("Bench press"));
    QStringList records;
    for (const QVariant &r : progress.records())
        records << r.toMap().value("label").toString() + ": " + r.toMap().value("value").toString();
    // In the preferred unit: 70 kg is 154.3 lbs, its Epley estimate 93.33 kg is 205.8 lbs.
    QCOMPARE(records,
             (QStringList{QStringLiteral("Heaviest load: 154.3 lbs"),
                          QStringLiteral("Best estimated one-rep max: 205.8 lbs"), QStringLiteral("Most reps: 10")}));
    // The unchecked sets do not matter here: both workouts count as one point each.
    QCOMPARE(progress.workoutCount(), 2);
    // The charts come from a pool thread, for the width they are drawn in and the chosen range.
    const auto drawn = [&] { return progress.volumeChart().value(QStringLiteral("ys")).value<QList<double>>(); };
    // The chart is still empty when the page has finished loading, so it needs a wait of its own.
    QVERIFY(test::waitUntil([&] { return drawn().size() == 2; }));
    // The points are in the unit shown: 10 × 70 = 700 kg are 1543.2 lbs. They are not rounded,
    // only the texts are.
    QVERIFY(qAbs(drawn().last() - 700 / 0.45359237) < 1e-6);
    // The range changes at once, while the chart for it is computed again and arrives later.
    progress.chooseRange(0);
    QCOMPARE(progress.range(), 0);
    QVERIFY(test::waitUntil([&] {
        return progress.volumeChart().value(QStringLiteral("valueMarks")).toList().last().toMap().value("label")
               == QStringLiteral("2000 lbs"); // 1543.2 lbs, in steps of 500
    }));
    QCOMPARE(progress.unitSuffix(), QStringLiteral("lbs"));
    // The assistant reads the same, also right after the page opened (before its first load).
    const McpJson read = run(QStringLiteral("exercise_progress.read"), McpJson::object());
    // run() opens a second progress page on this first use and asks it straight away, so the
    // action itself has to make sure the data is there.
    QCOMPARE(read["workouts"].get<int>(), 2);
    QCOMPARE(QString::fromStdString(read["records"][0]["value"].get<std::string>()), QStringLiteral("154.3 lbs"));
    // Opened from the Workout route by name.
    run(QStringLiteral("workout.open_progress"), McpJson::parse(R"({"exercise_name": "bench PRESS"})"));
    // The name is matched regardless of case, and the page is given the exercise's id and not its
    // name.
    QCOMPARE(m_scope->navigator()->pushedPages().last().name, QStringLiteral("exercise_progress"));
    QCOMPARE(m_scope->navigator()->pushedPages().last().properties.value("exerciseId").toString(), m_bench);
    QVERIFY(qAbs(progress.maxVolume() - 700 / 0.45359237) < 1e-6);
    // The charts' headings: rounded for the unit, in the window's decimal point.
    QCOMPARE(progress.bestOneRepMaxText(), QStringLiteral("205.8 lbs"));
    QCOMPARE(progress.bestVolumeText(), QStringLiteral("1543.2 lbs"));
    // Both settings change while the page is open, so its texts must be rebuilt: decimal comma,
    // kilograms and two decimals.
    await(m_scope->localeProvider()->setLocale(QStringLiteral("de")));
    await(m_scope->workoutSettingsProvider()->setWeightUnit(WeightUnit::kg));
    QVERIFY(test::waitUntil([&] { return progress.bestOneRepMaxText() == QStringLiteral("93,33 kg"); }));
    QCOMPARE(progress.bestVolumeText(), QStringLiteral("700 kg"));
}

// Tells three cases apart: a search without a hit, a workout that already has every exercise, and
// a catalogue with nothing in it. Each needs another hint.
void TestWorkoutScreens::nothingToChooseSaysWhyAndLeadsToExercises()
{
    // A filter that leaves nothing says so; the catalogue itself is not empty.
    QVERIFY(!m_home->noMatch() && !m_home->catalogueEmpty());
    // The filter works on the loaded catalogue, so its result can be read without waiting.
    m_home->setSearchText(QStringLiteral("deadlift"));
    QVERIFY(m_home->noMatch() && !m_home->catalogueEmpty());
    // Blanks around the text and its case are ignored, so this finds the plank.
    m_home->setSearchText(QStringLiteral(" PLANK "));
    QVERIFY(!m_home->noMatch());

    // Every exercise already in the workout: the picker says so.
    startSession();
    // The workout was started with both exercises of the catalogue, so nothing is left to add.
    QVERIFY(test::waitUntil([&] { return m_session->addableHint() == QLatin1String("allAdded"); }));

    // An account without exercises: the home and the running workout's picker point to Exercises.
    m_session.reset();
    // The home and the scope go before the folder is replaced, so no database is open when its
    // folder is deleted.
    m_home.reset();
    m_scope.reset();
    m_dir = std::make_unique<QTemporaryDir>();
    // A second store without the phase and the exercises that init() writes.
    m_scope = test::makeScope({m_dir->path()});
    // The shell holds the current route. It has to be attached before openExercises() is called,
    // as it is what the route is read from.
    AppShellState shell;
    shell.attach(m_scope.get());
    m_home = std::make_unique<WorkoutScreenState>();
    m_home->attach(m_scope.get());
    QVERIFY(test::waitUntil([&] { return !m_home->loading(); }));
    QVERIFY(m_home->catalogueEmpty() && !m_home->noMatch());
    // A workout can be started without exercises. startSession() cannot be used here, because it
    // names two that this store does not have.
    run(QStringLiteral("workout.start"), McpJson::object());
    m_session = std::make_unique<WorkoutSessionState>();
    m_session->setSessionId(m_scope->navigator()->pushedPages().last().properties.value("sessionId").toString());
    m_session->attach(m_scope.get());
    QVERIFY(test::waitUntil([&] { return m_session->addableHint() == QLatin1String("catalogueEmpty"); }));
    // Does two things: it closes the workout's page and switches the shell to the Exercises route.
    m_session->openExercises();
    QVERIFY(!m_scope->navigator()->hasPushedPages());
    QCOMPARE(shell.routeId(), QStringLiteral("exercises"));
    QVERIFY(await(store()->getUnfinishedWorkout())); // left, not discarded
    // Moves the shell in between, as the last check would otherwise pass on the route left over
    // from the workout's page.
    shell.navigate(0);
    m_home->openExercises();
    QCOMPARE(shell.routeId(), QStringLiteral("exercises"));
}

// Compares the rows by name and counts the model's signals, since a view keeps its scroll position
// only if choosing does not reset the model.
void TestWorkoutScreens::catalogueRowsFollowTheFilterAndTheChosen()
{
    QAbstractItemModel *rows = m_home->catalogue();
    QAbstractItemModelTester tester(rows, QAbstractItemModelTester::FailureReportingMode::Fatal);
    // Reads the model again on each call, so the same lambda serves before and after each change.
    const auto names = [rows] {
        QStringList out;
        for (int i = 0; i < rows->rowCount(); ++i)
            out << rows->index(i, 0).data(WorkoutCatalogueModel::NameRole).toString();
        return out;
    };
    // The rows are in order of name, which the new exercise further down has to fit into.
    QCOMPARE(names(), (QStringList{QStringLiteral("Bench press"), QStringLiteral("Plank")}));
    QCOMPARE(rows->index(1, 0).data(WorkoutCatalogueModel::SymbolRole).toString(),
             exerciseTypeSymbol(QStringLiteral("timer")));

    // Choosing marks the row in place: the view keeps its rows and its position.
    QSignalSpy resets(rows, &QAbstractItemModel::modelReset);
    // Both spies start after the first reading, so they see what choosing does and nothing
    // earlier.
    QSignalSpy marks(rows, &QAbstractItemModel::dataChanged);
    m_home->toggleExercise(m_plank);
    QCOMPARE(resets.size(), 0);
    // One change signal for one chosen exercise; the row of the bench press is not announced as
    // changed.
    QCOMPARE(marks.size(), 1);
    QVERIFY(rows->index(1, 0).data(WorkoutCatalogueModel::ChosenRole).toBool());
    QVERIFY(!rows->index(0, 0).data(WorkoutCatalogueModel::ChosenRole).toBool());

    // A search shows other rows; the chosen one stays chosen.
    m_home->setSearchText(QStringLiteral("plank"));
    QCOMPARE(names(), QStringList{QStringLiteral("Plank")});
    // The plank is now row 0 instead of 1, so the choice must be tied to the exercise and not to
    // the row.
    QVERIFY(rows->index(0, 0).data(WorkoutCatalogueModel::ChosenRole).toBool());
    // A new exercise reaches the rows once the store delivers it.
    m_home->setSearchText(QString());
    await(store()->insertExercise(db::companions::exercise({}, QStringLiteral("Deadlift"))));
    // The home watches the store: nobody tells it about the new exercise.
    QVERIFY(test::waitUntil([&] { return rows->rowCount() == 3; }));
    // Sorted in between the two others and not appended.
    QCOMPARE(names(),
             (QStringList{QStringLiteral("Bench press"), QStringLiteral("Deadlift"), QStringLiteral("Plank")}));
}

void TestWorkoutScreens::backClosesTheAddExercisePickerFirst()
{
    startSession();
    Navigator *navigator = m_scope->navigator();
    // Normally the view connects a page's state to its depth in the navigator. Without a view the
    // test does it, so that the navigator can ask this state before it closes the page.
    navigator->attachState(navigator->depth(), m_session.get());
    m_session->setPickerOpen(true);
    // The first request is used up by the open picker, so the page stays.
    navigator->requestPop(); // Escape or the back button
    QVERIFY(!m_session->pickerOpen());
    QCOMPARE(navigator->pushedPages().size(), 1);
    // With the picker closed, nothing holds the request back and the page goes.
    navigator->requestPop();
    QVERIFY(!navigator->hasPushedPages());
}

// Follows one workout from being logged, through the recent list and the history, to its deletion.
// Two of three bench sets are checked, so the page has both done and open sets to show.
void TestWorkoutScreens::detailShowsTheWorkoutAsDoneAndDeletesAfterAsking()
{
    await(m_scope->workoutSettingsProvider()->setWeightUnit(WeightUnit::lbs));
    startSession();
    // Set 3 is left unchecked on purpose. It appears in the detail without "done" and adds nothing
    // to the volume.
    for (int n = 1; n <= 2; ++n)
        run(QStringLiteral("workout_session.log_set"),
            McpJson::parse(
                QStringLiteral(R"({"exercise_name": "Bench press", "set_number": %1})").arg(n).toStdString()));
    run(QStringLiteral("workout_session.log_set"), McpJson::parse(R"({"exercise_name": "Plank", "set_number": 1})"));
    m_session->setNotes(QStringLiteral("Felt strong"));
    QVERIFY(test::waitUntil([&] { return m_session->notes() == QLatin1String("Felt strong"); }));
    // Finished after the notes are in place, and the page is dropped so that nothing but the store
    // carries them over.
    await(m_session->finishWorkout());
    m_session.reset();
    m_scope->navigator()->popToFirst();

    // From the recent workouts (the history opens it the same way).
    QVERIFY(test::waitUntil([&] { return m_home->recent().size() == 1; }));
    const QString id = m_home->recent().first().toMap().value("id").toString();
    // The home pushes the page with the workout's id; the state is built from the same id below,
    // as a view would do.
    m_home->openWorkout(id);
    Navigator *navigator = m_scope->navigator();
    QCOMPARE(navigator->pushedPages().last().name, QStringLiteral("workout_detail"));
    QCOMPARE(navigator->pushedPages().last().properties.value("workoutId").toString(), id);
    // Held by pointer and kept through the whole test, so it can be connected again when the
    // history opens the same workout.
    auto detail = std::make_unique<WorkoutDetailState>();
    detail->setWorkoutId(id);
    detail->attach(m_scope.get());
    // Connects the state to the page on top, whose sub-route is then reported as the workout's
    // detail.
    navigator->attachState(navigator->depth(), detail.get());
    QVERIFY(test::waitUntil([&] { return !detail->loading(); }));
    QVERIFY(test::waitUntil([&] {
        const auto value = m_scope->mcpSubRouteProvider()->value();
        return value && value->route == QStringLiteral("workout_detail");
    }));
    QCOMPARE(detail->name(), m_home->defaultName());
    QCOMPARE(detail->notes(), QStringLiteral("Felt strong"));
    // Two bench sets and the plank's one.
    QCOMPARE(detail->setsDone(), 3);
    // 2 × 10 × 60 kg in the preferred unit.
    QCOMPARE(detail->volume(), QStringLiteral("2645.5 lbs"));
    const QVariantList exercises = detail->exercises();
    QCOMPARE(exercises.size(), 2);
    const QVariantMap bench = exercises[0].toMap();
    QCOMPARE(bench.value("volume").toString(), QStringLiteral("2645.5 lbs"));
    QStringList shown;
    // The texts show each set in the preferred unit, and the suffix makes a wrong mark visible in
    // the same comparison.
    for (const QVariant &set : bench.value("sets").toList())
        shown << set.toMap().value("text").toString() + (set.toMap().value("done").toBool() ? " done" : "");
    QCOMPARE(shown, (QStringList{QStringLiteral("10 × 132.3 lbs done"), QStringLiteral("10 × 132.3 lbs done"),
                                 QStringLiteral("10 × 132.3 lbs")}));
    const QVariantMap plank = exercises[1].toMap();
    QCOMPARE(plank.value("volume").toString(), QString()); // no weight lifted
    // 45 seconds, shown as minutes and seconds.
    QCOMPARE(plank.value("sets").toList().first().toMap().value("text").toString(), QStringLiteral("0:45"));

    // Deleting asks; no keeps it, yes deletes it and closes the page, and the history drops it.
    WorkoutHistoryState history;
    history.attach(m_scope.get());
    // Loaded before the deletion, so that the removal of the row can be seen at the end.
    QVERIFY(test::waitUntil([&] { return history.overviews().size() == 1; }));
    // The assistant opens it from the history by position.
    navigator->pop();
    // Uses the local history page and not run(), which would open another one. Position 1 is the
    // newest workout, here the only one.
    const McpJson opened = await(test::findAction(history.actions(), QStringLiteral("workout_history.open_workout"))
                                     .handler(McpJson::parse(R"({"position": 1})")));
    QCOMPARE(QString::fromStdString(opened["workout_id"].get<std::string>()), id);
    QCOMPARE(navigator->pushedPages().last().name, QStringLiteral("workout_detail"));
    // The page was popped and pushed again, so the state has to be connected to the new one before
    // it can close it.
    navigator->attachState(navigator->depth(), detail.get());
    detail->confirmDelete();
    QVERIFY(test::waitUntil([&] { return m_scope->dialogHost()->isOpen(); }));
    // After a no, the workout must still be complete in the store.
    m_scope->dialogHost()->answer(false);
    QVERIFY(test::waitUntil([&] { return !m_scope->dialogHost()->isOpen(); }));
    QVERIFY(await(store()->getWorkoutDetail(id, {})));
    detail->confirmDelete();
    QVERIFY(test::waitUntil([&] { return m_scope->dialogHost()->isOpen(); }));
    QCOMPARE(m_scope->dialogHost()->current().value("title").toString(), QStringLiteral("Delete workout?"));
    m_scope->dialogHost()->answer(true);
    // The page closes by itself once the deletion is through, as there is nothing left to show.
    QVERIFY(test::waitUntil([&] { return !navigator->hasPushedPages(); }));
    QVERIFY(!await(store()->getWorkoutDetail(id, {})));
    // History and home both follow the store and drop the workout without being opened again.
    QVERIFY(test::waitUntil([&] { return history.overviews().isEmpty(); }));
    QVERIFY(test::waitUntil([&] { return m_home->recent().isEmpty(); }));
}

void TestWorkoutScreens::historyAppendsPagesAndFormatsRowsAnew()
{
    // 60 finished workouts a day apart, each with one set of 10 × 50 kg.
    const QString bench = m_bench;
    // Wraps the store's call in a coroutine task, the form in which await() gets it here. The call
    // is passed by value, so it lives in the coroutine until it is done.
    const auto written = [](db::StoreCall<bool> call) -> QCoro::Task<bool> { co_return co_await call; };
    await(written(store()->call<bool>([bench](db::Connection &c) {
        // All 60 workouts are written in a single store call. Workout 59 has the latest date and
        // must be listed first.
        for (int w = 0; w < 60; ++w) {
            db::WorkoutSessionsCompanion session;
            session.id = db::newId();
            session.name = QStringLiteral("Workout %1").arg(w);
            session.startedAt = db::fromUnixSeconds(1700000000 + w * 86400);
            // An hour after the start. Without an end the workout would be unfinished and missing
            // from the history.
            session.finishedAt = db::fromUnixSeconds(1700000000 + w * 86400 + 3600);
            c.insert(session);
            db::WorkoutSetsCompanion set;
            set.id = db::newId();
            // Ties the set to the session inserted just before it.
            set.workoutSessionId = session.id.value();
            set.exerciseId = bench;
            set.setNumber = 1;
            set.reps = 10;
            set.weight = 50.0;
            // Marks the set as done, without which the volume would be 0 instead of 500.
            set.completedAt = db::fromUnixSeconds(1700000000 + w * 86400 + 60);
            c.insert(set);
        }
        return true;
    })));

    WorkoutHistoryState history;
    history.attach(m_scope.get());
    QAbstractItemModel *rows = history.rows();
    QAbstractItemModelTester tester(rows, QAbstractItemModelTester::FailureReportingMode::Fatal);
    // Finds the role by its name, as a QML delegate does, so renaming the role breaks this test
    // too.
    const int role = rows->roleNames().key("overview");
    const auto overview = [&](int row) { return rows->data(rows->index(row, 0), role).toMap(); };
    // The first load brings one page, although 60 workouts are there.
    QVERIFY(test::waitUntil([&] { return rows->rowCount() == WorkoutHistoryState::kPageSize; }));
    QCOMPARE(overview(0).value("name").toString(), QStringLiteral("Workout 59"));
    // 10 × 50 kg, in the unit set at first.
    QCOMPARE(overview(0).value("volume").toString(), QStringLiteral("500 kg"));
    QVERIFY(history.hasMore());

    // The next page joins the rows already shown instead of replacing them.
    QSignalSpy inserted(rows, &QAbstractItemModel::rowsInserted);
    QSignalSpy reset(rows, &QAbstractItemModel::modelReset);
    // Both spies are in place by now and have seen nothing of the first page.
    history.loadMore();
    QVERIFY(test::waitUntil([&] { return rows->rowCount() == 60; }));
    QCOMPARE(inserted.size(), 1);
    // The second and third argument of the signal are the first and last new row: 50 to 59, right
    // behind the 50 rows already shown.
    QCOMPARE(inserted.first().at(1).toInt(), 50);
    QCOMPARE(inserted.first().at(2).toInt(), 59);
    QCOMPARE(reset.size(), 0);
    QCOMPARE(overview(59).value("name").toString(), QStringLiteral("Workout 0"));
    // The second page holds just ten workouts, so there is nothing left to fetch.
    QVERIFY(!history.hasMore());

    // Another weight unit formats the shown rows anew.
    QSignalSpy changed(rows, &QAbstractItemModel::dataChanged);
    await(m_scope->workoutSettingsProvider()->setWeightUnit(WeightUnit::lbs));
    QVERIFY(test::waitUntil([&] { return !changed.isEmpty(); }));
    // 500 kg in pounds.
    QCOMPARE(overview(0).value("volume").toString(), QStringLiteral("1102.3 lbs"));
    // Both pages are still there: the change of unit formats the rows and does not go back to the
    // first page.
    QCOMPARE(rows->rowCount(), 60);
}

void TestWorkoutScreens::historyIsReportedAgainAfterADetailPage()
{
    startSession();
    // Finished without a checked set, and still listed in the history.
    await(m_session->finishWorkout());
    m_session.reset();
    Navigator *navigator = m_scope->navigator();
    navigator->popToFirst();
    // Gives an empty text when no page is reported, so a lost report fails the comparison.
    const auto subRoute = [&] {
        const auto value = m_scope->mcpSubRouteProvider()->value();
        return value ? value->route : QString();
    };

    m_home->openHistory();
    WorkoutHistoryState history;
    history.attach(m_scope.get());
    // Ties the history to its depth, so the navigator can find it again when the page above it
    // closes.
    navigator->attachState(navigator->depth(), &history);
    QVERIFY(test::waitUntil([&] { return history.overviews().size() == 1; }));
    QVERIFY(test::waitUntil([&] { return subRoute() == QStringLiteral("workout_history"); }));

    history.openWorkout(history.overviews().first().id);
    auto detail = std::make_unique<WorkoutDetailState>();
    // The same id that openWorkout() has just pushed a page for.
    detail->setWorkoutId(history.overviews().first().id);
    detail->attach(m_scope.get());
    navigator->attachState(navigator->depth(), detail.get());
    QVERIFY(test::waitUntil([&] { return subRoute() == QStringLiteral("workout_detail"); }));

    // The view drops the closed page's state after its transition, so after the pop.
    navigator->requestPop();
    // By now the history has reported itself again. The late end of the detail page must not clear
    // that report, so it is dropped after the pop and not before.
    detail.reset();
    // Lets pending events run, so that a late withdrawal by the detail page would show in the
    // check below.
    QTest::qWait(10);
    QCOMPARE(subRoute(), QStringLiteral("workout_history"));
}

// The page states run on a QCoreApplication and need no window. The moc include has to follow,
// since the class is declared in this .cpp file.
QTEST_GUILESS_MAIN(TestWorkoutScreens)
#include "tst_workout_screens.moc"
