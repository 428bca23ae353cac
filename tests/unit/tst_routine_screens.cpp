// The Routines route and the routine editor against a real store: the list, starting a workout
// from a routine (from the list and from the Workout home), the editor's save on back, its rows
// and drag, and every assistant action's labels and messages.
#include "core/common/exception.h"
#include "core/database/database.h"
#include "core/mcp/mcp_app_state.h"
#include "core/navigation/dialog_host.h"
#include "core/navigation/navigator.h"
#include "core/providers/app_scope.h"
#include "features/routines/screens/routine_editor_state.h"
#include "features/routines/screens/routines_screen_state.h"
#include "features/workout/screens/workout_screen_state.h"
#include "action_harness.h"
#include "store_fixture.h"
#include "test_support.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace liftora;
using liftora::test::await;

namespace {} // namespace

// The tests play the window's part: m_list pushes a page on the navigator, openPushedEditor()
// builds the editor state for it, and the tests then call methods or assistant actions on either.
// What was written is read back from the store. Each test begins with a new store of three
// exercises and no routines.
class TestRoutineScreens : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void actionLabels_data();
    void actionLabels();
    void actionFailures_data();
    void actionFailures();
    void listShowsRoutinesOrExplainsThem();
    void actionsBuildARoutineAndStartIt();
    void startFromTheWorkoutHome();
    void deleteAsksFirst();
    void backSavesNameAndDescriptionOrStaysOpen();
    void untouchedNewRoutineIsRemovedOnLeaving();
    void targetFieldsWriteAtOnceAndRefuseWhatTheyCannotRead();
    void draggingReordersWithTheSetsEditorsDrop();
    void keyboardMovesAndRemovesAfterAsking();
    void editorRowsChangeInPlace();
    void deletedExerciseIsNotShownAndTheRoutineStaysEditable();
    void subRouteIsReported();

private:
    // The scope owns the database, so the pointer must not be kept beyond cleanup().
    db::AppDatabase *store() const { return m_scope->databaseProvider(); }
    QString addExercise(const QString &name) { return test::addExercise(store(), name); }
    // Opens the editor the list pushed last, as the window would.
    RoutineEditorState *openPushedEditor();
    McpJson run(const QString &id, const McpJson &params);
    QString runError(const QString &id, const McpJson &params);
    // What the editor shows, in row order, where storedNames() gives what the database holds.
    // After a move the editor is ahead of the store for a moment, so tests compare the first at
    // once and wait for the second. Needs an open editor.
    QStringList shownNames() const
    {
        QStringList names;
        for (const db::RoutineExercise &e : m_editor->shown())
            names << e.exercise.name;
        return names;
    }
    // Takes the routine's id, so it also works when no editor is open; the routine must exist in
    // the store.
    QStringList storedNames(const QString &planId)
    {
        QStringList names;
        const auto detail = await(store()->getRoutineDetail(planId, {}));
        for (const db::RoutineExercise &e : detail->exercises)
            names << e.exercise.name;
        return names;
    }

    // Declared so that destruction in reverse order takes the editor and the list before the scope
    // they are attached to, and the scope before the directory of its store.
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<AppScope> m_scope;
    std::unique_ptr<RoutinesScreenState> m_list;
    // Null until openPushedEditor() has run. The test owns it, so it outlives its page: popping
    // the page leaves it in place until it is reset or replaced.
    std::unique_ptr<RoutineEditorState> m_editor;
};

void TestRoutineScreens::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    m_scope = test::makeScope({m_dir->path()});
    // Stored as Bench press, Squat, Row, but getAllExercises() returns them by name: Bench press,
    // Row, Squat. Tests that pick from the catalogue by index count on that: at(1) is Row and
    // at(2) is Squat.
    for (const char *name : {"Bench press", "Squat", "Row"})
        addExercise(QString::fromLatin1(name));
    m_list = std::make_unique<RoutinesScreenState>();
    m_list->attach(m_scope.get());
    // The list loads asynchronously; a test that began earlier could take a list still loading for
    // an empty one.
    QVERIFY(test::waitUntil([&] { return !m_list->loading(); }));
}

// Both screen states are attached to the scope, so they have to be gone before it is.
void TestRoutineScreens::cleanup()
{
    m_editor.reset();
    m_list.reset();
    m_scope.reset();
}

RoutineEditorState *TestRoutineScreens::openPushedEditor()
{
    Navigator *navigator = m_scope->navigator();
    const auto &pages = navigator->pushedPages();
    // QVERIFY leaves a function with a plain return, which does not compile in one that returns a
    // pointer, so a missing page ends the program with qFatal instead.
    if (pages.isEmpty() || pages.last().name != QLatin1String("routine_form"))
        qFatal("no editor pushed");
    m_editor = std::make_unique<RoutineEditorState>();
    // The id and the new flag come from the page's properties and are set before attach(), so that
    // the editor knows its routine when it starts to load.
    m_editor->setPlanId(pages.last().properties.value(QStringLiteral("planId")).toString());
    m_editor->setIsNew(pages.last().properties.value(QStringLiteral("isNew")).toBool());
    // depth() is that of the page on top, so the state is registered with the page it belongs to.
    navigator->attachState(navigator->depth(), m_editor.get());
    m_editor->attach(m_scope.get());
    // Waits for the catalogue as well as for the routine, since adding by name and the list of
    // addable exercises depend on it.
    if (!test::waitUntil([&] { return !m_editor->loading() && m_editor->catalogue(); }))
        qFatal("editor not loaded");
    return m_editor.get();
}

// The prefix picks the owner: ids starting with "routine_form." are looked up in the editor, which
// must be open, and others in the list. Waits for the handler to finish, so what an action stores
// can be checked right after the call.
McpJson TestRoutineScreens::run(const QString &id, const McpJson &params)
{
    const QList<McpAction> &actions =
        id.startsWith(QLatin1String("routine_form.")) ? m_editor->actions() : m_list->actions();
    return await(test::findAction(actions, id).handler(params));
}

// Counterpart of run() for calls that must fail: the same lookup by prefix, but the result is the
// error message.
QString TestRoutineScreens::runError(const QString &id, const McpJson &params)
{
    const QList<McpAction> &actions =
        id.startsWith(QLatin1String("routine_form.")) ? m_editor->actions() : m_list->actions();
    return test::runError(test::findAction(actions, id), params);
}

void TestRoutineScreens::actionLabels_data()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<QStringList>("labels"); // de, en, fr
    // The first four rows are actions of the list, the eight from "name" on are the editor's;
    // actionLabels() tells them apart by the prefix of the id.
    QTest::newRow("create") << "routines.create"
                            << QStringList{"Routine erstellen", "Create routine", "Créer une routine"};
    QTest::newRow("edit") << "routines.edit_by_name"
                          << QStringList{"Routine bearbeiten", "Edit routine", "Modifier la routine"};
    QTest::newRow("delete") << "routines.delete_by_name"
                            << QStringList{"Routine löschen", "Delete routine", "Supprimer la routine"};
    QTest::newRow("start") << "routines.start_by_name"
                           << QStringList{"Routine starten", "Start routine", "Démarrer la routine"};
    QTest::newRow("name") << "routine_form.set_name"
                          << QStringList{"Routinennamen setzen", "Set routine name", "Définir le nom de la routine"};
    QTest::newRow("description") << "routine_form.set_description"
                                 << QStringList{"Beschreibung setzen", "Set description", "Définir la description"};
    QTest::newRow("add") << "routine_form.add_exercise"
                         << QStringList{"Übung hinzufügen", "Add exercise", "Ajouter un exercice"};
    QTest::newRow("remove") << "routine_form.remove_exercise"
                            << QStringList{"Übung entfernen", "Remove exercise", "Retirer l'exercice"};
    QTest::newRow("move") << "routine_form.move_exercise"
                          << QStringList{"Übung verschieben", "Move exercise", "Déplacer l'exercice"};
    QTest::newRow("targets") << "routine_form.set_targets"
                             << QStringList{"Ziele setzen", "Set targets", "Définir les objectifs"};
    QTest::newRow("save") << "routine_form.save"
                          << QStringList{"Speichern und schließen", "Save and close", "Enregistrer et fermer"};
    QTest::newRow("discard") << "routine_form.discard"
                             << QStringList{"Änderungen verwerfen", "Discard changes", "Annuler les modifications"};
}

void TestRoutineScreens::actionLabels()
{
    QFETCH(QString, id);
    QFETCH(QStringList, labels);
    // An editor is opened for the list's ids too, so that one setup serves every row of the table.
    m_list->addRoutine();
    QVERIFY(test::waitUntil([&] { return m_scope->navigator()->hasPushedPages(); }));
    openPushedEditor();
    const McpAction &a =
        test::findAction(id.startsWith(QLatin1String("routine_form.")) ? m_editor->actions() : m_list->actions(), id);
    // The description is checked for being there, not for its wording, which may change without
    // touching this test.
    QVERIFY(!a.description.isEmpty());
    // The labels get an empty object as parameters, so a label must be complete without any
    // argument of the call. The language is passed in, so one run checks all three whatever the
    // system is set to.
    QCOMPARE(a.label(AppLocalizations(AppLocalizations::Language::De), McpJson::object()), labels[0]);
    QCOMPARE(a.label(AppLocalizations(AppLocalizations::Language::En), McpJson::object()), labels[1]);
    QCOMPARE(a.label(AppLocalizations(AppLocalizations::Language::Fr), McpJson::object()), labels[2]);
}

void TestRoutineScreens::actionFailures_data()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("params");
    QTest::addColumn<QString>("message");
    // Every case runs with the routine "Push" holding Bench press and Squat, its editor open.
    QTest::newRow("create: name not text") << "routines.create"
                                           << R"({"name": 5})"
                                           << "routines.create takes \"name\" as a string.";
    QTest::newRow("create: description not text") << "routines.create"
                                                  << R"({"description": []})"
                                                  << "routines.create takes \"description\" as a string.";
    // 101 characters is one over the limit. The value is a string and so passes the type check of
    // the action; the refusal is the store's validation, which is why the message names the table
    // and the column.
    QTest::newRow("create: name too long")
        << "routines.create" << QStringLiteral(R"({"name": "%1"})").arg(QString(101, 'x'))
        << "Invalid data for workout_plans: name: Must be at most 100 characters long.";
    // Two cases for each of the three actions that find a routine by name, six rows in all; the id
    // is also part of the expected message.
    for (const char *id : {"routines.edit_by_name", "routines.delete_by_name", "routines.start_by_name"}) {
        // Two spaces count as no name, so the text is trimmed before it is tested for being empty.
        QTest::newRow(qPrintable(QStringLiteral("%1: no name").arg(QLatin1String(id))))
            << id << R"({"name": "  "})"
            << QStringLiteral("%1 requires a non-empty \"name\" string parameter.").arg(QLatin1String(id));
        // The message lists what could have been meant. Push is stored first, yet Empty comes
        // first in the list.
        QTest::newRow(qPrintable(QStringLiteral("%1: unknown").arg(QLatin1String(id))))
            << id << R"({"name": "Legs"})"
            << "No routine named \"Legs\". Available: Empty, Push.";
    }
    // Found although the case differs; the message then gives the name as it is stored, "Empty".
    QTest::newRow("start: no exercises") << "routines.start_by_name"
                                         << R"({"name": "empty"})"
                                         << "Routine \"Empty\" has no exercises yet.";
    QTest::newRow("set_name: empty") << "routine_form.set_name"
                                     << R"({"name": " "})"
                                     << "routine_form.set_name requires a non-empty \"name\".";
    QTest::newRow("set_name: not text") << "routine_form.set_name"
                                        << R"({"name": 1})"
                                        << "routine_form.set_name requires a non-empty \"name\".";
    // The key is absent here. The message asks for a string, not for a non-empty one as it does
    // with the name.
    QTest::newRow("set_description: missing") << "routine_form.set_description"
                                              << R"({})"
                                              << "routine_form.set_description requires a \"description\" string.";
    QTest::newRow("add: no name") << "routine_form.add_exercise"
                                  << R"({})"
                                  << "routine_form.add_exercise requires a non-empty \"exercise_name\".";
    // Nothing in the catalogue has this name, so the message offers the whole catalogue, with Row
    // in it although Row is not in the routine.
    QTest::newRow("add: unknown") << "routine_form.add_exercise"
                                  << R"({"exercise_name": "Deadlift"})"
                                  << "No exercise named \"Deadlift\". Available: Bench press, Row, Squat.";
    // The lower-case name finds Squat, and a routine holds an exercise once, so adding it again is
    // refused.
    QTest::newRow("add: already in") << "routine_form.add_exercise"
                                     << R"({"exercise_name": "squat"})"
                                     << "\"Squat\" is already in this routine.";
    QTest::newRow("remove: no name") << "routine_form.remove_exercise"
                                     << R"({"exercise_name": ""})"
                                     << "routine_form.remove_exercise requires a non-empty \"exercise_name\".";
    // Row is in the catalogue but not in the routine; removing looks at the routine's own rows,
    // and so the message lists just those two.
    QTest::newRow("remove: not in it") << "routine_form.remove_exercise"
                                       << R"({"exercise_name": "Row"})"
                                       << "No exercise named \"Row\" in this routine. Available: Bench press, Squat.";
    QTest::newRow("move: no position") << "routine_form.move_exercise"
                                       << R"({"exercise_name": "Squat"})"
                                       << "routine_form.move_exercise requires a non-empty \"exercise_name\" and a "
                                          "\"to_position\" int.";
    // A number given as text is not converted, and the answer is the same as when the position is
    // missing.
    QTest::newRow("move: position as text") << "routine_form.move_exercise"
                                            << R"({"exercise_name": "Squat", "to_position": "1"})"
                                            << "routine_form.move_exercise requires a non-empty \"exercise_name\" "
                                               "and a \"to_position\" int.";
    // Positions count from 1, so with two rows 3 is the first one past the end.
    QTest::newRow("move: out of range") << "routine_form.move_exercise"
                                        << R"({"exercise_name": "Squat", "to_position": 3})"
                                        << "to_position 3 out of range (1–2).";
    QTest::newRow("move: not in it") << "routine_form.move_exercise"
                                     << R"({"exercise_name": "Row", "to_position": 1})"
                                     << "No exercise named \"Row\" in this routine. Available: Bench press, Squat.";
    QTest::newRow("targets: no name") << "routine_form.set_targets"
                                      << R"({"sets": 3})"
                                      << "routine_form.set_targets requires a non-empty \"exercise_name\".";
    // Text is refused here too, while null is a valid value that clears the target.
    QTest::newRow("targets: sets as text") << "routine_form.set_targets"
                                           << R"({"exercise_name": "Squat", "sets": "3"})"
                                           << "routine_form.set_targets takes \"sets\" as an int (null clears it).";
    // Zero is just below the lower limit. To have no target, null is passed, not 0.
    QTest::newRow("targets: sets 0") << "routine_form.set_targets"
                                     << R"({"exercise_name": "Squat", "sets": 0})"
                                     << "Target sets must be between 1 and 50.";
    // One over the limit of 1000; the case before tests the lower end with sets.
    QTest::newRow("targets: reps too many") << "routine_form.set_targets"
                                            << R"({"exercise_name": "Squat", "reps": 1001})"
                                            << "Target reps must be between 1 and 1000.";
    // Rest differs from sets and reps in that 0 is allowed, so the test for its lower end needs a
    // negative number.
    QTest::newRow("targets: rest below 0") << "routine_form.set_targets"
                                           << R"({"exercise_name": "Squat", "rest_seconds": -5})"
                                           << "Rest seconds must be between 0 and 3600.";
    QTest::newRow("targets: not in it") << "routine_form.set_targets"
                                        << R"({"exercise_name": "Row", "sets": 3})"
                                        << "No exercise named \"Row\" in this routine. Available: Bench press, Squat.";
    // The action takes no parameters; the empty name is put into the editor by actionFailures()
    // before the call.
    QTest::newRow("save: empty name") << "routine_form.save"
                                      << R"({})"
                                      << "Invalid data for workout_plans: name: Must be at least 1 character long.";
}

void TestRoutineScreens::actionFailures()
{
    QFETCH(QString, id);
    QFETCH(QString, params);
    QFETCH(QString, message);
    const QString push = await(store()->insertRoutine(QStringLiteral("Push"), std::nullopt));
    // Stays without exercises, for the case that starts it, and appears in the lists of available
    // routines.
    await(store()->insertRoutine(QStringLiteral("Empty"), std::nullopt));
    const QList<db::Exercise> catalogue = await(store()->getAllExercises());
    // Row is left out, which the "not in it" cases need. The rest go in by name, so Bench press is
    // position 1 and Squat position 2.
    for (const db::Exercise &e : catalogue)
        if (e.name != QLatin1String("Row"))
            await(store()->addRoutineExercise(push, e.id));
    m_list->openEditor(push, false);
    openPushedEditor();
    // The name loaded from the store is "Push", with which the save would succeed, so it is
    // emptied for this one case.
    if (id == QLatin1String("routine_form.save"))
        m_editor->setName(QString());
    // The parameters are kept as JSON text in the table, so a case can hold a wrong type or leave
    // a key out.
    QCOMPARE(runError(id, McpJson::parse(params.toStdString())), message);
    // A refused save keeps the editor open.
    QCOMPARE(m_scope->navigator()->pushedPages().size(), 1);
}

void TestRoutineScreens::listShowsRoutinesOrExplainsThem()
{
    QVERIFY(m_list->routines().isEmpty()); // the view shows what a routine is
    const QString push = await(store()->insertRoutine(QStringLiteral("Push"), QStringLiteral("Chest and triceps")));
    const auto rows = await(store()->getAllExercises());
    for (const db::Exercise &e : rows)
        await(store()->addRoutineExercise(push, e.id));
    // Waits for the count of three, not just for a card: the list follows the store while the
    // exercises are added one by one, so a card may first show fewer.
    QVERIFY(test::waitUntil([&] {
        return !m_list->routines().isEmpty()
               && m_list->routines().first().toMap().value("exercises").toString() == QLatin1String("3 exercises");
    }));
    // Read after the wait, when the three exercises are in. They last 3 × (45 + 90) = 405 seconds,
    // which is the duration expected below.
    const QVariantMap card = m_list->routines().first().toMap();
    QCOMPARE(card.value("name").toString(), QStringLiteral("Push"));
    QCOMPARE(card.value("description").toString(), QStringLiteral("Chest and triceps"));
    // No plans and no targets: one set each of 45 s and 90 s rest, 6 3/4 minutes.
    QCOMPARE(card.value("duration").toString(), QStringLiteral("about 7 min"));
    // Follows from the routine having exercises; one without any is refused by
    // routines.start_by_name.
    QVERIFY(card.value("startable").toBool());
}

void TestRoutineScreens::actionsBuildARoutineAndStartIt()
{
    // The spaces around the name are removed before storing, so the answer and the editor both
    // have "Push day".
    const McpJson created = run(QStringLiteral("routines.create"), {{"name", "  Push day "}, {"description", "Chest"}});
    QCOMPARE(QString::fromStdString(created["name"].get<std::string>()), QStringLiteral("Push day"));
    // Creating also pushes the editor's page; without it this call would end the program.
    openPushedEditor();
    QCOMPARE(m_editor->name(), QStringLiteral("Push day"));
    // Two of the three names differ in case from the catalogue. They are still found, and the
    // routine gets the catalogue's exercises, so the names read back have its spelling.
    for (const char *name : {"bench press", "Squat", "row"})
        run(QStringLiteral("routine_form.add_exercise"), {{"exercise_name", name}});
    QCOMPARE(storedNames(m_editor->planId()), (QStringList{"Bench press", "Squat", "Row"}));
    const McpJson targets = run(QStringLiteral("routine_form.set_targets"),
                                {{"exercise_name", "Squat"}, {"sets", 3}, {"reps", 5}, {"rest_seconds", 120}});
    // dump() gives text, so the order of the keys is compared as well as the values.
    QCOMPARE(targets.dump(), std::string(R"({"exercise_name":"Squat","sets":3,"reps":5,"rest_seconds":120})"));
    // Only what is given changes; null clears.
    run(QStringLiteral("routine_form.set_targets"), {{"exercise_name", "Squat"}, {"rest_seconds", nullptr}});
    // Positions are counted from 1 in the answer too: Row goes from the third place to the first,
    // and the other two move down by one.
    const McpJson moved =
        run(QStringLiteral("routine_form.move_exercise"), {{"exercise_name", "Row"}, {"to_position", 1}});
    QCOMPARE(moved.dump(), std::string(R"({"exercise_name":"Row","from":3,"to":1})"));
    QCOMPARE(shownNames(), (QStringList{"Row", "Bench press", "Squat"}));
    // The rows above are compared without a wait, as the editor reorders them itself; the store
    // follows later and has to be polled.
    QVERIFY(test::waitUntil([&] {
        return storedNames(m_editor->planId()) == QStringList{"Row", "Bench press", "Squat"};
    }));
    run(QStringLiteral("routine_form.remove_exercise"), {{"exercise_name", "bench PRESS"}});
    QCOMPARE(storedNames(m_editor->planId()), (QStringList{"Row", "Squat"}));
    run(QStringLiteral("routine_form.set_description"), {{"description", "Heavy"}});
    run(QStringLiteral("routine_form.save"), McpJson::object());
    // The save has finished when run() returns, and a successful one takes the page off the
    // navigator.
    QVERIFY(!m_scope->navigator()->hasPushedPages());
    // The editor object is still there although its page is gone, so its planId can be used to
    // read the routine back.
    const auto detail = await(store()->getRoutineDetail(m_editor ? m_editor->planId() : QString(), {}));
    QCOMPARE(detail->plan.description, QStringLiteral("Heavy"));
    // Squat is last after the move and the removal. Its 3 sets are still there, so the later call
    // that cleared the rest left the other targets alone.
    QCOMPARE(detail->exercises.last().row.targetSets, 3);
    QCOMPARE(detail->exercises.last().row.restSeconds, std::nullopt);
    // From here on the test uses the list's actions and the navigator, as after the user has left
    // the page.
    m_editor.reset();

    const McpJson started = run(QStringLiteral("routines.start_by_name"), {{"name", "PUSH DAY"}});
    const auto &pages = m_scope->navigator()->pushedPages();
    QCOMPARE(pages.last().name, QStringLiteral("workout_session"));
    const QString sessionId = pages.last().properties.value(QStringLiteral("sessionId")).toString();
    // The answer's id and that of the pushed session page are the same, so one workout was started
    // and opened, not two.
    QCOMPARE(QString::fromStdString(started["workout_id"].get<std::string>()), sessionId);
    const auto workout = await(store()->getWorkoutDetail(sessionId, {}));
    QCOMPARE(workout->session.name, QStringLiteral("Push day"));
    // The workout keeps the id of its routine besides a copy of the name, which links the two in
    // the history.
    QCOMPARE(workout->session.workoutPlanId, detail->plan.id);
    // Row and Squat; Bench press was removed before the start.
    QCOMPARE(workout->exercises.size(), 2);
    QCOMPARE(workout->exercises.last().sets.size(), 3); // Squat: 3 × 5
    // The targets became the values of the workout's sets: reps 5 in each of the 3 sets that the
    // target asked for.
    QCOMPARE(workout->exercises.last().sets.first().reps, 5);
}

void TestRoutineScreens::startFromTheWorkoutHome()
{
    const QString legs = await(store()->insertRoutine(QStringLiteral("Legs"), std::nullopt));
    await(store()->insertRoutine(QStringLiteral("Nothing yet"), std::nullopt));
    // The inner await fetches the catalogue first, then the outer one adds its second exercise,
    // Row. The routine "Nothing yet" stays empty and so must not be offered.
    await(store()->addRoutineExercise(legs, await(store()->getAllExercises()).at(1).id));
    // A local object, so it is destroyed at the end of the test, before cleanup() takes the scope
    // away from it.
    WorkoutScreenState home;
    home.attach(m_scope.get());
    // Only routines with exercises are offered.
    QVERIFY(test::waitUntil([&] { return home.routines().size() == 1; }));
    QCOMPARE(home.routines().first().toMap().value("name").toString(), QStringLiteral("Legs"));
    home.startRoutine(legs);
    // startRoutine() gives no result to wait for; the pushed page is the sign that the workout was
    // stored and opened.
    QVERIFY(test::waitUntil([&] { return m_scope->navigator()->hasPushedPages(); }));
    QCOMPARE(m_scope->navigator()->pushedPages().last().name, QStringLiteral("workout_session"));
    // Read from the store as the unfinished workout, so the start is shown to have been saved and
    // not just displayed.
    const auto running = await(store()->getUnfinishedWorkout());
    QCOMPARE(running->workoutPlanId, legs);
    QCOMPARE(running->name, QStringLiteral("Legs"));
}

void TestRoutineScreens::deleteAsksFirst()
{
    const QString push = await(store()->insertRoutine(QStringLiteral("Push"), std::nullopt));
    QVERIFY(test::waitUntil([&] { return m_list->routines().size() == 1; }));
    // Opens the question and returns; the routine is deleted only once the dialog is answered with
    // yes, so the tests wait for the dialog and then act on it.
    m_list->confirmDelete(push);
    QVERIFY(test::waitUntil([&] { return m_scope->dialogHost()->isOpen(); }));
    QCOMPARE(m_scope->dialogHost()->current().value("message").toString(),
             QStringLiteral("Really delete the routine \"Push\"? Workouts you logged with it stay in the history."));
    m_scope->dialogHost()->dismiss();
    // Dismissing counts as no: the routine is still stored.
    QCOMPARE(await(store()->countLocalRoutines()), 1);
    m_list->confirmDelete(push);
    QVERIFY(test::waitUntil([&] { return m_scope->dialogHost()->isOpen(); }));
    m_scope->dialogHost()->answer(true);
    // The list is not told to reload: it follows the store, and the card goes once the routine has
    // been deleted there.
    QVERIFY(test::waitUntil([&] { return m_list->routines().isEmpty(); }));
    QCOMPARE(await(store()->countLocalRoutines()), 0);
}

void TestRoutineScreens::backSavesNameAndDescriptionOrStaysOpen()
{
    const QString push = await(store()->insertRoutine(QStringLiteral("Push"), std::nullopt));
    m_list->openEditor(push, false);
    openPushedEditor();
    m_editor->setName(QString());
    m_editor->setDescription(QStringLiteral("Chest"));
    // False means that the page does not close at this moment, since saving takes time; it does
    // not mean that the save failed. The call below with a valid name returns false as well, and
    // the editor then closes its page itself.
    QVERIFY(!m_editor->requestClose());
    QVERIFY(test::waitUntil([&] { return !m_editor->nameError().isEmpty(); }));
    QCOMPARE(m_editor->nameError(), QStringLiteral("Name is required"));
    QVERIFY(m_scope->navigator()->hasPushedPages());
    // The refused save has left the stored name as it was, while the editor keeps the empty one
    // for correction.
    QCOMPARE(await(store()->getRoutineDetail(push, {}))->plan.name, QStringLiteral("Push"));
    m_editor->setName(QStringLiteral("Push day"));
    QVERIFY(!m_editor->requestClose());
    QVERIFY(test::waitUntil([&] { return !m_scope->navigator()->hasPushedPages(); }));
    const auto stored = await(store()->getRoutineDetail(push, {}));
    QCOMPARE(stored->plan.name, QStringLiteral("Push day"));
    // The description was typed before the refused save and not entered again, so the failure did
    // not lose it.
    QCOMPARE(stored->plan.description, QStringLiteral("Chest"));
}

void TestRoutineScreens::untouchedNewRoutineIsRemovedOnLeaving()
{
    // Back right away: nothing stays.
    m_list->addRoutine();
    QVERIFY(test::waitUntil([&] { return m_scope->navigator()->hasPushedPages(); }));
    openPushedEditor();
    // The name given to a routine that is made by addRoutine(), before the user has typed one.
    QCOMPARE(m_editor->name(), QStringLiteral("New routine"));
    QVERIFY(!m_editor->requestClose());
    QVERIFY(test::waitUntil([&] { return !m_scope->navigator()->hasPushedPages(); }));
    // Counted without a wait after the page has gone, so the removal must be finished before the
    // editor leaves.
    QCOMPARE(await(store()->countLocalRoutines()), 0);
    // Discarded after adding an exercise: kept, with its default name.
    m_editor.reset();
    m_list->addRoutine();
    QVERIFY(test::waitUntil([&] { return m_scope->navigator()->hasPushedPages(); }));
    openPushedEditor();
    run(QStringLiteral("routine_form.add_exercise"), {{"exercise_name", "Squat"}});
    // The editor has to know of the new row before it is left, since that row is what sets this
    // routine apart from an untouched one.
    QVERIFY(test::waitUntil([&] { return m_editor->rowCount() == 1; }));
    run(QStringLiteral("routine_form.discard"), McpJson::object());
    m_editor.reset();
    // One routine in all: the first was removed and the second kept, though it was discarded,
    // because discarding gives up edits to name and description, not an added exercise.
    QCOMPARE(await(store()->countLocalRoutines()), 1);
    // Created with a name of its own: kept as it is, even empty.
    run(QStringLiteral("routines.create"), {{"name", "Legs"}});
    openPushedEditor();
    // A name given at creation makes the routine an ordinary one for the editor, so leaving it
    // without exercises does not remove it.
    QVERIFY(!m_editor->isNew());
    run(QStringLiteral("routine_form.discard"), McpJson::object());
    m_editor.reset();
    // The kept "New routine" with Squat, and the empty "Legs".
    QCOMPARE(await(store()->countLocalRoutines()), 2);
}

void TestRoutineScreens::targetFieldsWriteAtOnceAndRefuseWhatTheyCannotRead()
{
    const QString push = await(store()->insertRoutine(QStringLiteral("Push"), std::nullopt));
    // The first in the catalogue is Bench press; one row is enough, as the fields are addressed by
    // row index 0.
    await(store()->addRoutineExercise(push, await(store()->getAllExercises()).first().id));
    m_list->openEditor(push, false);
    openPushedEditor();
    QCOMPARE(m_editor->rowCount(), 1);
    m_editor->setSetsText(0, QStringLiteral("4"));
    m_editor->setRepsText(0, QStringLiteral("8"));
    m_editor->pickRest(0, 90);
    // The three fields are saved separately, so a poll may find some of them written and others
    // not; it goes on until all have arrived.
    QVERIFY(test::waitUntil([&] {
        const auto row = await(store()->getRoutineDetail(push, {}))->exercises.first().row;
        return row.targetSets == 4 && row.targetReps == 8 && row.restSeconds == 90;
    }));
    // Text that is no whole number, or out of range, is marked with the reason and not written.
    m_editor->setRepsText(0, QStringLiteral("8x"));
    // The text is checked in the setter, so the mark can be read at once, without waiting for the
    // store.
    QVERIFY(m_editor->rowsModel().rows().first().repsInvalid);
    QCOMPARE(m_editor->rowsModel().rows().first().repsMessage, QStringLiteral("Whole numbers only"));
    // One above the limit of 50. The last stored value, 4, stays in the store, which the end of
    // the test relies on.
    m_editor->setSetsText(0, QStringLiteral("51"));
    QVERIFY(m_editor->rowsModel().rows().first().setsInvalid);
    QCOMPARE(m_editor->rowsModel().rows().first().setsMessage, QStringLiteral("At most 50"));
    m_editor->setRepsText(0, QStringLiteral("1001"));
    QCOMPARE(m_editor->rowsModel().rows().first().repsMessage, QStringLiteral("At most 1000"));
    // The field now holds a refused text again, this time from below the range, and it is left so
    // until the end.
    m_editor->setSetsText(0, QStringLiteral("0"));
    QCOMPARE(m_editor->rowsModel().rows().first().setsMessage, QStringLiteral("At least 1"));
    // Emptied: the phase decides again.
    m_editor->setRepsText(0, QString());
    m_editor->setNotes(0, QStringLiteral("Slow"));
    // Sets are still 4, since neither "51" nor "0" was written. Reps are empty, so clearing a
    // field is a change that gets saved, unlike text that cannot be read. The notes arriving shows
    // that a bad field does not hold up the others.
    QVERIFY(test::waitUntil([&] {
        const auto row = await(store()->getRoutineDetail(push, {}))->exercises.first().row;
        return row.targetSets == 4 && !row.targetReps && row.notes == QStringLiteral("Slow");
    }));
    // The store reports the saved row back to the editor, which must not replace the refused "0"
    // with the stored 4: the user would lose both the text and the reason.
    QCOMPARE(m_editor->rowsModel().rows().first().setsText, QStringLiteral("0")); // kept as typed
    QCOMPARE(m_editor->rowsModel().rows().first().setsMessage, QStringLiteral("At least 1"));
}

void TestRoutineScreens::draggingReordersWithTheSetsEditorsDrop()
{
    const QString push = await(store()->insertRoutine(QStringLiteral("Push"), std::nullopt));
    for (const db::Exercise &e : await(store()->getAllExercises()))
        await(store()->addRoutineExercise(push, e.id));
    m_list->openEditor(push, false);
    openPushedEditor();
    QCOMPARE(shownNames(), (QStringList{"Bench press", "Row", "Squat"}));
    // The first row held over the third slot: the list reports drop index 3.
    m_editor->startDrag(0);
    QVERIFY(m_editor->isDragging());
    // The middle of the dragged row is at 2 × 121 + 60 = 302, which lies in the slot from 242 to
    // 363, so the slot is 2. A drop index counts gaps with the dragged row still in place; moving
    // down from row 0, slot 2 is therefore index 3.
    const int drop = RoutineEditorState::dropIndexForSlot(0, RoutineEditorState::slotAt(2 * 121 + 60, 121, 3));
    QCOMPARE(drop, 3);
    m_editor->finishDrag(0, 0, drop);
    QVERIFY(!m_editor->isDragging());
    // The row is taken out of position 0 and, with two rows left above the gap, ends at position
    // 2.
    QCOMPARE(shownNames(), (QStringList{"Row", "Squat", "Bench press"}));
    QVERIFY(test::waitUntil([&] { return storedNames(push) == QStringList{"Row", "Squat", "Bench press"}; }));
    // Dropped back in its own place: nothing is written.
    m_editor->startDrag(1);
    // Row 1 dropped at index 1 is the gap just above itself, so the order stays as it is.
    m_editor->finishDrag(0, 0, 1);
    QCOMPARE(shownNames(), (QStringList{"Row", "Squat", "Bench press"}));
}

void TestRoutineScreens::keyboardMovesAndRemovesAfterAsking()
{
    const QString push = await(store()->insertRoutine(QStringLiteral("Push"), std::nullopt));
    for (const db::Exercise &e : await(store()->getAllExercises()))
        await(store()->addRoutineExercise(push, e.id));
    m_list->openEditor(push, false);
    openPushedEditor();
    // Ctrl+Down on the first row, Ctrl+Up on the last: nothing moves past either end.
    QVERIFY(!m_editor->moveBy(0, -1));
    // Together with the call above this covers both ends: the row index is 0 or 2 of three, the
    // step leads outside, and the answer is false.
    QVERIFY(!m_editor->moveBy(2, 1));
    QVERIFY(m_editor->moveBy(0, 1));
    // The first two rows have changed places, and the last one is untouched.
    QCOMPARE(shownNames(), (QStringList{"Row", "Bench press", "Squat"}));
    QVERIFY(test::waitUntil([&] { return storedNames(push) == QStringList{"Row", "Bench press", "Squat"}; }));
    // Delete asks with the exercise's name; no keeps it, yes removes it.
    m_editor->askRemove(2);
    QVERIFY(test::waitUntil([&] { return m_scope->dialogHost()->isOpen(); }));
    QCOMPARE(m_scope->dialogHost()->current().value("message").toString(),
             QStringLiteral("Remove \"Squat\" from this routine?"));
    m_scope->dialogHost()->dismiss();
    // Waits for the first question to close; otherwise the next wait for an open dialog could be
    // satisfied by the old one, and the answer would go to that.
    QVERIFY(test::waitUntil([&] { return !m_scope->dialogHost()->isOpen(); }));
    QCOMPARE(shownNames().size(), 3);
    m_editor->askRemove(2);
    QVERIFY(test::waitUntil([&] { return m_scope->dialogHost()->isOpen(); }));
    // Yes removes the exercise by the row asked about: row 2 was Squat, so Row and Bench press
    // stay.
    m_scope->dialogHost()->answer(true);
    QVERIFY(test::waitUntil([&] { return storedNames(push) == QStringList{"Row", "Bench press"}; }));
}

// Adding, moving, editing and removing an exercise touch only the rows concerned, so the fields
// of the others keep their delegates (and the one being typed in its focus).
void TestRoutineScreens::editorRowsChangeInPlace()
{
    const QList<db::Exercise> catalogue = await(store()->getAllExercises());
    const QString push = await(store()->insertRoutine(QStringLiteral("Push"), std::nullopt));
    await(store()->addRoutineExercise(push, catalogue.at(0).id));
    await(store()->addRoutineExercise(push, catalogue.at(1).id));
    m_list->openEditor(push, false);
    openPushedEditor();
    QAbstractItemModel *rows = m_editor->rows();
    // Watches the model from before the first change and ends the program at the first signal or
    // index that breaks the rules of an item model, where the failure is easiest to trace.
    QAbstractItemModelTester tester(rows, QAbstractItemModelTester::FailureReportingMode::Fatal);
    QSignalSpy resets(rows, &QAbstractItemModel::modelReset);
    QSignalSpy inserted(rows, &QAbstractItemModel::rowsInserted);
    QSignalSpy moved(rows, &QAbstractItemModel::rowsMoved);
    QSignalSpy removed(rows, &QAbstractItemModel::rowsRemoved);
    // A persistent index follows its row through inserts, moves and removals as long as the model
    // reports them properly; a reset would make it invalid. It stands for what a delegate in the
    // view would go through.
    const QPersistentModelIndex first(rows->index(0, 0));
    const QString firstName = first.data(RoutineRowsModel::NameRole).toString();

    m_editor->addExercise(catalogue.at(2).id);
    QVERIFY(test::waitUntil([&] { return rows->rowCount() == 3; }));
    QCOMPARE(inserted.size(), 1);
    // Argument 1 of rowsInserted is the first new row: 2, so the exercise was added at the end and
    // the two rows before it were not touched.
    QCOMPARE(inserted.first().at(1).toInt(), 2);

    m_editor->startDrag(0);
    // Index 3 is the gap after the last of three rows, so the tracked row goes from 0 to 2.
    m_editor->finishDrag(0, 0, 3);
    QVERIFY(test::waitUntil([&] { return first.row() == 2; }));
    // Asks for at least one move, not for an exact number; what matters is that the row was moved
    // and not removed and inserted again.
    QVERIFY(!moved.isEmpty());
    QCOMPARE(first.data(RoutineRowsModel::NameRole).toString(), firstName);

    m_editor->setSetsText(2, QStringLiteral("5"));
    // Row 2 is the tracked one after the move, so the edit must show through the index that was
    // taken when it was row 0.
    QCOMPARE(first.data(RoutineRowsModel::SetsTextRole).toString(), QStringLiteral("5"));

    m_editor->removeExercise(0);
    QVERIFY(test::waitUntil([&] { return rows->rowCount() == 2; }));
    QCOMPARE(removed.size(), 1);
    // Removing the row at the top moves the tracked one up from 2 to 1.
    QCOMPARE(first.row(), 1);
    // A reset anywhere above would have rebuilt the delegates and taken the focus from the field
    // being typed in.
    QCOMPARE(resets.size(), 0);
}

void TestRoutineScreens::deletedExerciseIsNotShownAndTheRoutineStaysEditable()
{
    const QString legs = await(store()->insertRoutine(QStringLiteral("Legs"), std::nullopt));
    const QList<db::Exercise> catalogue = await(store()->getAllExercises());
    await(store()->addRoutineExercise(legs, catalogue.at(2).id)); // Squat
    m_list->openEditor(legs, false);
    openPushedEditor();
    QCOMPARE(shownNames(), QStringList{"Squat"});
    await(store()->softDeleteExercise(catalogue.at(2).id));
    // The editor is not told of the deletion: it follows the store, and the row goes while the
    // page is open.
    QVERIFY(test::waitUntil([&] { return m_editor->rowCount() == 0; }));
    // Squat is neither shown nor offered; the others can be added.
    QVERIFY(test::waitUntil([&] { return m_editor->addableExercises().size() == 2; }));
    run(QStringLiteral("routine_form.add_exercise"), {{"exercise_name", "Row"}});
    run(QStringLiteral("routine_form.set_name"), {{"name", "Legs and back"}});
    run(QStringLiteral("routine_form.save"), McpJson::object());
    // The routine as read from the store leaves Squat out too, so editor and store agree after the
    // save.
    QCOMPARE(storedNames(legs), QStringList{"Row"});
    // The list stayed attached behind the editor and leaves the deleted exercise out of its count,
    // which is 1 and so uses the singular.
    QVERIFY(test::waitUntil([&] {
        return !m_list->routines().isEmpty()
               && m_list->routines().first().toMap().value("exercises").toString() == QLatin1String("1 exercise");
    }));
}

void TestRoutineScreens::subRouteIsReported()
{
    m_list->addRoutine();
    QVERIFY(test::waitUntil([&] { return m_scope->navigator()->hasPushedPages(); }));
    openPushedEditor();
    // The value is empty while no sub-page is reported, and has one once the editor is attached
    // and loaded.
    QVERIFY(test::waitUntil([&] { return m_scope->mcpSubRouteProvider()->value().has_value(); }));
    QCOMPARE(m_scope->mcpSubRouteProvider()->value()->route, QStringLiteral("routine_form"));
    QCOMPARE(m_scope->mcpSubRouteProvider()->value()->routeTitle, QStringLiteral("Routine Editor"));
    // Destroying the editor withdraws its report in the same call, so the check after it does not
    // wait. An entry left behind would tell the assistant of a page that is no longer there.
    m_editor.reset();
    QVERIFY(!m_scope->mcpSubRouteProvider()->value().has_value());
}

QTEST_MAIN(TestRoutineScreens)
#include "tst_routine_screens.moc"
