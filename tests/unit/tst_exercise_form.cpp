// The exercise form with a real store: opening, the default phase, saving and leaving, copy and
// paste, and the sixteen assistant actions with their results and messages.
#include "features/exercises/screens/exercise_form_state.h"

#include "core/common/exception.h"
#include "core/database/database.h"
#include "core/navigation/dialog_host.h"
#include "core/navigation/navigator.h"
#include "core/mcp/mcp_app_state.h"
#include "core/providers/app_scope.h"
#include "core/l10n/locale_notifier.h"
#include "core/providers/workout_settings.h"
#include "core/navigation/notice_host.h"
#include "core/services/photo_service.h"
#include "action_harness.h"
#include "test_support.h"

#include "features/exercises/screens/exercises_screen_state.h"
#include "features/exercises/widgets/sets_for_phase_state.h"

#include <QFile>
#include <QImage>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtQml/qqmlextensionplugin.h>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

#if defined(Q_OS_UNIX)
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

// The QML module is linked in statically. Without this reference its plugin would not be
// registered, and "import Liftora" in the test windows would fail.
Q_IMPORT_QML_PLUGIN(LiftoraPlugin)

using namespace liftora;
using db::ExercisePhaseSet;

namespace {
// The store's message is this prefix followed by the reason. The form shows the reason alone next
// to the name field, so tests combine the two where the whole failure text is expected.
const QString kInvalidName = QStringLiteral("Invalid data for exercises: name: ");

// Gives entries such as "1:s1", the number and the notes. The notes serve as a set's identity
// here, because addSets() writes a different one into each set; a set without notes gives "1:".
QStringList numbersAndIds(const QList<ExercisePhaseSet> &sets)
{
    QStringList out;
    for (const ExercisePhaseSet &s : sets)
        out << QString::number(s.setNumber) + u':' + s.notes.value_or(QString());
    return out;
}
// Removes the configuration rows of every exercise outright, without a deleted mark. Tests use it
// to reach the state in which an exercise has no configuration for a phase, since opening a new
// form creates one per phase.
QCoro::Task<int> dropConfigs(db::AppDatabase *db)
{
    co_return co_await db->call<int>([](db::Connection &c) { return c.execute("DELETE FROM exercise_phase_configs"); });
}
// Live configurations of an exercise in a phase, however many there are.
QCoro::Task<qsizetype> liveConfigs(db::AppDatabase *db, QString exerciseId, QString phaseId)
{
    // Named before the wait: g++ 12 destroys a temporary of a co_await expression twice.
    auto counting = db->call<qsizetype>([exerciseId, phaseId](db::Connection &c) {
        // Counts rows with its own query because getPhaseConfig() hands back one configuration at
        // most and would not show a duplicate.
        return c
            .select<db::ExercisePhaseConfig>("WHERE exercise_id = ? AND phase_id = ? AND is_deleted = 0",
                                             {exerciseId, phaseId})
            .size();
    });
    co_return co_await counting;
}
// Every row of an exercise, its configurations and their sets, deleted or not, with its flags.
QCoro::Task<QStringList> rowsOfExercise(db::AppDatabase *db, QString exerciseId)
{
    // The lambda holds its own copy of the id, as it may run after this function has been
    // suspended. The task is named before the wait for the same reason as in liveConfigs().
    auto reading = db->call<QStringList>([exerciseId](db::Connection &c) {
        QStringList out;
        // The exercise's own line comes first, and tests rely on that when they look at
        // rows.first(). No filter on the deleted flag is used, so an empty result means that not
        // even a deletion mark is left.
        for (const db::Exercise &e : c.select<db::Exercise>("WHERE id = ?", {exerciseId}))
            out << QStringLiteral("exercise deleted=%1 synced=%2").arg(e.isDeleted).arg(e.isSynced);
        for (const db::ExercisePhaseConfig &g :
             c.select<db::ExercisePhaseConfig>("WHERE exercise_id = ?", {exerciseId})) {
            // Each configuration is followed directly by its sets, so the list shows which set
            // belongs where.
            out << QStringLiteral("config deleted=%1 synced=%2").arg(g.isDeleted).arg(g.isSynced);
            for (const db::ExercisePhaseSet &set :
                 c.select<db::ExercisePhaseSet>("WHERE exercise_phase_config_id = ?", {g.id}))
                out << QStringLiteral("set deleted=%1 synced=%2").arg(set.isDeleted).arg(set.isSynced);
        }
        return out;
    });
    co_return co_await reading;
}
// Puts the store into the state after a completed push by setting the flags directly. A draft
// marked this way is known to the server, so its removal has to leave rows behind that tell the
// server about it.
QCoro::Task<int> markEverythingSynced(db::AppDatabase *db)
{
    co_return co_await db->call<int>([](db::Connection &c) {
        return c.execute("UPDATE exercises SET is_synced = 1")
               + c.execute("UPDATE exercise_phase_configs SET is_synced = 1")
               + c.execute("UPDATE exercise_phase_sets SET is_synced = 1");
    });
}
// Keeps the order in which the store returned the sets, so a comparison with 1, 2, 3 checks the
// sorting as well as the numbers.
QList<qint64> setNumbers(const QList<ExercisePhaseSet> &sets)
{
    QList<qint64> out;
    for (const ExercisePhaseSet &s : sets)
        out << s.setNumber;
    return out;
}
// A small root window whose StackView mirrors the navigator. On a push it creates the page and
// gives the page's screenState back to the navigator under the new depth; on a pop it drops the
// top page. The empty initial Item makes the stack start at depth 1, like the navigator, and
// Immediate leaves out the transitions, so the page exists as soon as the signal has been handled.
const QString kRootWindow = QStringLiteral(R"(
    import QtQuick
    import QtQuick.Controls
    import Liftora
    Window {
        visible: true; width: 800; height: 700
        StackView {
            id: stack
            anchors.fill: parent
            initialItem: Item {}
            Connections {
                target: WindowHosts.navigator
                function onPushed(name, view, properties) {
                    const page = stack.push(view, properties, StackView.Immediate)
                    WindowHosts.navigator.attachState(stack.depth, page.screenState)
                }
                function onPopped(count) { stack.pop(StackView.Immediate) }
            }
        }
    })");
} // namespace

// Most tests drive ExerciseFormState directly, through openForm() and the assistant's actions,
// without a window. The tests with showWindow() let the QML page create its own form, so m_form
// stays empty there and setsOf(), run() and runError() cannot be used.
class TestExerciseForm : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void newExerciseIsStoredOnOpen();
    void defaultPhase_data();
    void defaultPhase();
    void fieldActions_data();
    void fieldActions();
    void actionsRightAfterOpeningWaitForTheForm();
    void addAndUpdateSets();
    void deletedSetsKeepTheirNumbers();
    void insertSet_data();
    void insertSet();
    void reorderSets_data();
    void reorderSets();
    void copyAndPasteThroughActions();
    void copyAndPasteButtons();
    void saveWritesTheFormAndClosesIt();
    void saveTakesControlCharactersOut();
    void fieldsGivenRightAfterOpeningAreSaved();
    void emptyOrLongNameKeepsTheFormOpen();
    void editingLoadsTagsAndReplacesThem();
    void discardKeepsTheNewRow();
    void leavingANewExercise_data();
    void leavingANewExercise();
    void discardingANewExercise_data();
    void discardingANewExercise();
    void discardButtonInTheWindow();
    void saveNeverRevivesADeletedExercise_data();
    void saveNeverRevivesADeletedExercise();
    void concurrentAddSetsShareOneConfiguration();
    void formFollowsWhatTheStoreReceives();
    void photos();
    void photoFilesThatAreNotPlainAreNeverOpened_data();
    void photoFilesThatAreNotPlainAreNeverOpened();
    void viewOfAPhoto_data();
    void viewOfAPhoto();
    void viewShowsTheExerciseAndSavesOnBack();
    void viewOfANewExercise();

private:
    ExerciseFormState *openForm(const std::optional<db::Exercise> &exercise = std::nullopt);
    McpJson run(const QString &id, McpJson params = McpJson::object());
    QString runError(const QString &id, McpJson params = McpJson::object());
    QList<ExercisePhaseSet> setsOf(const QString &phaseId);
    QList<ExercisePhaseSet> addSets(int count);
    QQuickWindow *showWindow(QQmlApplicationEngine &engine);

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<AppScope> m_scope;
    // Borrowed from m_scope and valid only while that lives: cleanup() destroys the database and
    // the next init() sets the pointer anew.
    db::AppDatabase *m_db = nullptr;
    QString m_phaseA, m_phaseB;
    QString m_tagLegs, m_tagCore;
    // The form under test. Closing the page does not destroy it, so tests can still ask for its
    // exerciseId() after a save; a test that needs the page to be gone resets it itself.
    std::unique_ptr<ExerciseFormState> m_form;
};

// Each test, and each data row, starts with a fresh folder, store, two phases and two tags. It
// runs after the _data slot, so rows cannot contain these ids and use placeholders instead.
void TestExerciseForm::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    m_scope = test::makeScope({m_dir->path()});
    m_db = m_scope->databaseProvider();
    // The last argument sets the order: Standard at 0 comes before Kraft at 1, which makes
    // Standard the phase a form falls back to.
    m_phaseA = test::await(m_db->insertPhase(db::companions::phase({}, QStringLiteral("Standard"), {}, 0)));
    m_phaseB = test::await(m_db->insertPhase(db::companions::phase({}, QStringLiteral("Kraft"), 0xFF8B5CF6, 1)));
    // Legs is added before Core, while the messages list "Core, Legs"; the tag list is therefore
    // not in the order of insertion.
    m_tagLegs = test::await(m_db->insertTag(db::companions::tag({}, QStringLiteral("Legs"), 0xFF10B981)));
    m_tagCore = test::await(m_db->insertTag(db::companions::tag({}, QStringLiteral("Core"), 12345)));
}

void TestExerciseForm::cleanup()
{
    // The form goes first because it was attached to the scope and works on its store. The folder
    // is replaced only in the next init(), when nothing has files open in it any more.
    m_form.reset();
    m_scope.reset();
}

// Does by hand what the root window does: push the page, register its state at the new depth,
// attach the scope. With an exercise the form edits it, without one it creates a new row. Returns
// before that row, the lists and the phase have arrived, so callers wait or use addSets(). The
// pointer belongs to m_form.
ExerciseFormState *TestExerciseForm::openForm(const std::optional<db::Exercise> &exercise)
{
    m_form = std::make_unique<ExerciseFormState>();
    // Has to come before attach(), which starts the form's work and needs to know whether there is
    // an exercise to edit.
    if (exercise)
        m_form->setExercise(*exercise);
    Navigator *navigator = m_scope->navigator();
    // An empty address: no view is wanted here, only the navigator's entry for the page.
    navigator->push(QStringLiteral("exercise_form"), QUrl());
    navigator->attachState(navigator->depth(), m_form.get());
    m_form->attach(m_scope.get());
    return m_form.get();
}

McpJson TestExerciseForm::run(const QString &id, McpJson params)
{
    // Looks the action up by id in the current form, waits for it and returns its result. The
    // action goes through the same handler an assistant would use.
    return test::runAction(test::findAction(m_form->actions(), id), std::move(params));
}

QString TestExerciseForm::runError(const QString &id, McpJson params)
{
    // For actions that must fail: returns the text of the failure, which tests compare word for
    // word.
    return test::runError(test::findAction(m_form->actions(), id), std::move(params));
}

// Reads from the store and not from the form, so it shows what was really written. An exercise
// without a configuration for the phase and one with an empty configuration both give an empty
// list.
QList<ExercisePhaseSet> TestExerciseForm::setsOf(const QString &phaseId)
{
    const auto config = test::await(m_db->getPhaseConfig(m_form->exerciseId(), phaseId));
    return config ? test::await(m_db->getSetsForPhaseConfig(config->id)) : QList<ExercisePhaseSet>();
}

// A ready new form with `count` working sets whose notes name them "s1", "s2", ...
QList<ExercisePhaseSet> TestExerciseForm::addSets(int count)
{
    openForm();
    // A selected phase is the last thing a test needs before it can add sets. QVERIFY cannot be
    // used in a function that returns a value, so a form that never gets ready ends the whole run.
    if (!test::waitUntil([&] { return !m_form->selectedPhaseId().isEmpty(); }))
        qFatal("form not ready");
    // The sets are written to the store at once, whatever happens to the form later. With a count
    // of 0 the loop does nothing and the call merely yields a form that is ready and untouched.
    for (int i = 1; i <= count; ++i)
        run(QStringLiteral("exercise_form.add_set"),
            {{"set_type", "working"}, {"notes", QStringLiteral("s%1").arg(i).toStdString()}});
    return setsOf(m_form->selectedPhaseId());
}

// The new row is created as soon as the form opens, so that sets have something to belong to. The
// test covers both sides of this: the row with its defaults, and its removal when the user leaves
// without a change.
void TestExerciseForm::newExerciseIsStoredOnOpen()
{
    openForm();
    // The row has not been stored yet. isEditing() turns true once there is an id, also for a new
    // exercise.
    QVERIFY(!m_form->isEditing());
    QVERIFY(test::waitUntil([&] { return !m_form->exerciseId().isEmpty(); }));
    QVERIFY(m_form->isEditing());
    QCOMPARE(m_form->name(), QStringLiteral("New"));
    QCOMPARE(m_scope->mcpSubRouteProvider()->value()->route, QStringLiteral("exercise_form"));

    // Stored with its defaults and one configuration per phase.
    const auto row = test::await(m_db->getExerciseById(m_form->exerciseId()));
    QVERIFY(row);
    QCOMPARE(row->isDeleted, false);
    QCOMPARE(row->name, QStringLiteral("New"));
    QCOMPARE(row->type, QStringLiteral("reps"));
    QCOMPARE(row->intensityUnit, QStringLiteral("none"));
    QCOMPARE(row->description, std::nullopt);
    // Both phases get a configuration although only one is selected, so adding sets elsewhere
    // finds a row to use.
    QVERIFY(test::await(m_db->getPhaseConfig(row->id, m_phaseA)));
    QVERIFY(test::await(m_db->getPhaseConfig(row->id, m_phaseB)));
    QVERIFY(setsOf(m_phaseA).isEmpty());

    // Back at once: closed, and the untouched row is gone again.
    QVERIFY(!m_form->requestClose());
    // requestClose() returned false because the form first has to deal with the store. It closes
    // the page itself afterwards, which is why the test waits for the depth.
    QVERIFY(test::waitUntil([&] { return m_scope->navigator()->depth() == 1; }));
    QVERIFY(!test::await(m_db->getExerciseById(row->id)));
    // The route is announced by the form's state, so it is withdrawn when that is destroyed.
    m_form.reset();
    QCOMPARE(m_scope->mcpSubRouteProvider()->value(), std::nullopt);
}

void TestExerciseForm::defaultPhase_data()
{
    // "B" stands for the id of the second phase, which does not exist yet when the rows are made;
    // the test puts the real one in.
    QTest::addColumn<QString>("active");
    QTest::addColumn<bool>("expectSecond");
    QTest::newRow("active phase listed") << QStringLiteral("B") << true;
    // An active phase that was deleted since must not leave the form without a phase: the first
    // one is taken.
    QTest::newRow("stale id") << QStringLiteral("gone") << false;
    QTest::newRow("none chosen") << QString() << false;
}

void TestExerciseForm::defaultPhase()
{
    QFETCH(QString, active);
    QFETCH(bool, expectSecond);
    WorkoutSettingsNotifier *settings = m_scope->workoutSettingsProvider();
    // Stored before the form opens, because the form chooses its phase while loading. An empty
    // column leaves the setting untouched.
    if (!active.isEmpty())
        test::await(settings->setActivePhaseId(active == u"B" ? m_phaseB : active));
    openForm();
    QVERIFY(test::waitUntil([&] { return !m_form->selectedPhaseId().isEmpty(); }));
    QCOMPARE(m_form->selectedPhaseId(), expectSecond ? m_phaseB : m_phaseA);
}

void TestExerciseForm::fieldActions_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("params");
    QTest::addColumn<QString>("expected"); // the result as JSON, or "!" and the failure

    QTest::newRow("name trimmed") << "set_name"
                                  << R"({"name":"  Squat "})"
                                  << R"({"name":"Squat"})";
    // The action accepts any length; the limit of 100 characters belongs to the store and shows up
    // on saving.
    QTest::newRow("name 300 characters") << "set_name" << QStringLiteral(R"({"name":"%1"})").arg(QString(300, u'x'))
                                         << QStringLiteral(R"({"name":"%1"})").arg(QString(300, u'x'));
    QTest::newRow("name blank") << "set_name"
                                << R"({"name":"   "})"
                                << R"(!exercise_form.set_name requires a non-empty "name".)";
    // A value of the wrong JSON type is treated like a missing one and gets the same message as
    // blank text.
    QTest::newRow("name a number") << "set_name"
                                   << R"({"name":3})"
                                   << R"(!exercise_form.set_name requires a non-empty "name".)";
    // Unlike the name, the description is not trimmed.
    QTest::newRow("description kept as given") << "set_description"
                                               << R"({"description":" a "})"
                                               << R"({"description":" a "})";
    QTest::newRow("description missing") << "set_description"
                                         << "{}"
                                         << R"(!exercise_form.set_description requires a "description" string.)";
    QTest::newRow("type") << "set_type"
                          << R"({"type":"distance"})"
                          << R"({"type":"distance"})";
    // Here case matters, while tags and phases further down are found in any case: types are
    // codes, the others are names a user typed.
    QTest::newRow("type is case-sensitive")
        << "set_type"
        << R"({"type":"Reps"})"
        << R"(!Invalid type "Reps". Must be one of: reps, timer, stopwatch, distance.)";
    QTest::newRow("type missing") << "set_type"
                                  << "{}"
                                  << R"(!exercise_form.set_type requires a "type" string.)";
    QTest::newRow("unit") << "set_intensity_unit"
                          << R"({"unit":"weight"})"
                          << R"({"unit":"weight"})";
    QTest::newRow("unit unknown") << "set_intensity_unit"
                                  << R"({"unit":"kg"})"
                                  << R"(!Invalid unit "kg". Must be one of: none, weight, percent, level, color.)";
    QTest::newRow("unit a number") << "set_intensity_unit"
                                   << R"({"unit":1})"
                                   << R"(!exercise_form.set_intensity_unit requires a "unit" string.)";
    QTest::newRow("photo blank") << "set_photo"
                                 << R"({"path":" "})"
                                 << R"(!exercise_form.set_photo requires a non-empty "path" string.)";
    // The path is trimmed before it is used, as the message shows it without its spaces.
    QTest::newRow("photo missing file") << "set_photo"
                                        << R"({"path":" /no/such/file.png "})"
                                        << "!File not found: /no/such/file.png";
    // Asked of no file system: looking up a share already contacts its host.
    QTest::newRow("photo on a share")
        << "set_photo"
        << R"({"path":"\\\\host\\share\\x.png"})"
        << "!exercise_form.set_photo requires an absolute path to a file on this computer.";
    // Only an absolute path is taken. Addresses and relative paths get the same message, before
    // any look-up for a file.
    QTest::newRow("photo URL") << "set_photo"
                               << R"({"path":"file:///etc/hostname"})"
                               << "!exercise_form.set_photo requires an absolute path to a file on this computer.";
    QTest::newRow("photo relative") << "set_photo"
                                    << R"({"path":"x.png"})"
                                    << "!exercise_form.set_photo requires an absolute path to a file on this computer.";
    // "<legs>" stands for the tag's id and is replaced in the test. The result carries the name as
    // stored, "Legs", and not as it was asked for.
    QTest::newRow("tag by any case") << "toggle_tag"
                                     << R"({"tag_name":" LEGS "})"
                                     << R"({"tag_id":"<legs>","tag_name":"Legs","selected":true})";
    // The message quotes the name as it was given, with its space, and lists what exists.
    QTest::newRow("tag unknown") << "toggle_tag"
                                 << R"({"tag_name":"Arms "})"
                                 << R"(!No tag named "Arms ". Available: Core, Legs.)";
    QTest::newRow("tag blank") << "toggle_tag"
                               << R"({"tag_name":""})"
                               << R"(!exercise_form.toggle_tag requires a non-empty "tag_name".)";
    QTest::newRow("phase by any case") << "select_phase"
                                       << R"({"phase_name":"kraft"})"
                                       << R"({"phase_id":"<kraft>","phase_name":"Kraft"})";
    QTest::newRow("phase unknown") << "select_phase"
                                   << R"({"phase_name":"Deload"})"
                                   << R"(!No phase named "Deload". Available: Standard, Kraft.)";
    QTest::newRow("phase not text") << "select_phase"
                                    << R"({"phase_name":null})"
                                    << R"(!exercise_form.select_phase requires a non-empty "phase_name".)";
}

// One body for the good and the bad rows. The action is sent right after openForm() without
// waiting, so the rows also depend on actions waiting for the lists they need.
void TestExerciseForm::fieldActions()
{
    QFETCH(QString, action);
    QFETCH(QString, params);
    QFETCH(QString, expected);
    openForm();
    const McpJson p = McpJson::parse(params.toStdString());
    const QString id = QStringLiteral("exercise_form.") + action;
    if (expected.startsWith(u'!')) {
        // The leading "!" only marks the row as a failure and is cut off before comparing.
        QCOMPARE(runError(id, p), expected.mid(1));
        QCOMPARE(m_form->selectedTagIds(), QStringList());
        return;
    }
    // The ids are known only now, after init() has filled the store.
    expected.replace(QStringLiteral("<legs>"), m_tagLegs).replace(QStringLiteral("<kraft>"), m_phaseB);
    // Compared as text, so the order of the keys in the result is fixed as well as their values.
    QCOMPARE(QString::fromStdString(run(id, p).dump()), expected);
    // The change lives in the form only.
    if (action == u"set_name")
        QCOMPARE(m_form->name(), QString::fromStdString(McpJson::parse(expected.toStdString())["name"]));
    if (action == u"toggle_tag") {
        QCOMPARE(m_form->selectedTagIds(), QStringList{m_tagLegs});
        // A second call with the same name takes the tag out again and says so with selected as
        // false.
        QCOMPARE(QString::fromStdString(run(id, p).dump()),
                 QStringLiteral(R"({"tag_id":"%1","tag_name":"Legs","selected":false})").arg(m_tagLegs));
    }
    if (action == u"select_phase")
        QCOMPARE(m_form->selectedPhaseId(), m_phaseB);
}

void TestExerciseForm::actionsRightAfterOpeningWaitForTheForm()
{
    // An assistant sends add_set the moment the form is opened, before the new row, the lists
    // and the default phase have arrived: it waits for them, every time.
    for (int round = 0; round < 20; ++round) {
        // The previous round's form has been reset, so each round starts a new exercise and its
        // count of sets begins at 1 again.
        openForm();
        // Makes sure the test is testing something: openForm() has returned, but the row is not
        // there yet.
        QVERIFY(m_form->exerciseId().isEmpty());
        const McpJson added = run(QStringLiteral("exercise_form.add_set"), {{"set_type", "working"}});
        // The fallback of 0 turns a missing key into a failed comparison.
        QCOMPARE(added.value("set_number", 0), 1);
        QCOMPARE(m_form->selectedPhaseId(), m_phaseA);
        QCOMPARE(setsOf(m_phaseA).size(), 1);
        // Leaves the page and drops the form before the next round. The exercise itself is kept
        // because it has a set by now.
        m_scope->navigator()->popToFirst();
        m_form.reset();
    }
    // The tag list is there too for an action sent at once.
    openForm();
    // Tags are loaded on their own, so waiting for the row alone would not be enough for this
    // action.
    QCOMPARE(run(QStringLiteral("exercise_form.toggle_tag"), {{"tag_name", "legs"}}).value("selected", false), true);
    // The parameters are still checked.
    QCOMPARE(runError(QStringLiteral("exercise_form.add_set"), {{"set_type", "warmup"}}),
             QStringLiteral(R"(Invalid set_type "warmup". Must be "working" or "rest".)"));
}

void TestExerciseForm::addAndUpdateSets()
{
    addSets(0);
    // Numbers and text are mixed on purpose: 10.7 repetitions become 10, and "30" is not converted
    // but dropped, leaving the seconds empty.
    const McpJson added = run(QStringLiteral("exercise_form.add_set"), {{"set_type", "working"},
                                                                        {"target_reps", 10.7},
                                                                        {"target_seconds", "30"},
                                                                        {"intensity", 42.5},
                                                                        {"notes", "heavy"}});
    QVERIFY(added["set_number"] == 1);
    QVERIFY(added["set_type"] == "working");
    ExercisePhaseSet set = setsOf(m_phaseA).first();
    QCOMPARE(QString::fromStdString(added["set_id"]), set.id);
    QCOMPARE(set.targetReps, std::optional<qint64>(10)); // cut toward zero
    QCOMPARE(set.targetSeconds, std::nullopt); // text is not a number
    QCOMPARE(set.intensity, std::optional<double>(42.5));
    // Marked as not synced, so that the next sync sends the new set.
    QCOMPARE(set.isSynced, false);

    // Only the number: the stored values are written back.
    run(QStringLiteral("exercise_form.update_set"), {{"set_number", 1}});
    // Fields left out of an update keep their stored values; only a key that is present can change
    // something.
    ExercisePhaseSet same = setsOf(m_phaseA).first();
    QCOMPARE(same.targetReps, set.targetReps);
    QCOMPARE(same.intensity, set.intensity);
    QCOMPARE(same.notes, set.notes);
    QCOMPARE(same.setType, set.setType);

    // Null clears; a non-text type keeps the stored one; a bad type text fails.
    const McpJson updated = run(QStringLiteral("exercise_form.update_set"),
                                {{"set_number", 1.9}, {"target_reps", nullptr}, {"set_type", 5}, {"notes", 7}});
    // The position 1.9 is cut to 1. The notes were given as the number 7, which clears them,
    // whereas a number as the type leaves the type alone.
    QCOMPARE(QString::fromStdString(updated.dump()), QStringLiteral(R"({"set_id":"%1","set_number":1})").arg(set.id));
    set = setsOf(m_phaseA).first();
    QCOMPARE(set.targetReps, std::nullopt);
    QCOMPARE(set.notes, std::nullopt);
    QCOMPARE(set.setType, QStringLiteral("working"));
    // A type given as text has to be a known one, case included.
    QCOMPARE(runError(QStringLiteral("exercise_form.update_set"), {{"set_number", 1}, {"set_type", "Rest"}}),
             QStringLiteral(R"(Invalid set_type "Rest". Must be "working" or "rest".)"));
    // The set number is needed to find the set, so text such as "1" is refused and not converted.
    QCOMPARE(runError(QStringLiteral("exercise_form.update_set"), {{"set_number", "1"}}),
             QStringLiteral(R"(exercise_form.update_set requires a "set_number" int.)"));
}

void TestExerciseForm::deletedSetsKeepTheirNumbers()
{
    const QList<ExercisePhaseSet> sets = addSets(3);
    const McpJson deleted = run(QStringLiteral("exercise_form.delete_set"), {{"set_number", 2}});
    QCOMPARE(QString::fromStdString(deleted.dump()),
             QStringLiteral(R"({"set_id":"%1","set_number":2})").arg(sets[1].id));
    // Deleting leaves a gap: s3 stays number 3, so numbers an assistant has noted down still mean
    // the same sets.
    QCOMPARE(numbersAndIds(setsOf(m_phaseA)), (QStringList{"1:s1", "3:s3"}));
    // The failed update lists the numbers that exist, gap included; the failed deletion below
    // gives the short message only.
    QCOMPARE(runError(QStringLiteral("exercise_form.update_set"), {{"set_number", 2}}),
             QStringLiteral("Set #2 not found. Available: 1, 3."));
    QCOMPARE(runError(QStringLiteral("exercise_form.delete_set"), {{"set_number", 2}}),
             QStringLiteral("Set #2 not found."));
    // Positions, not numbers: the two remaining sets are at 1 and 2.
    run(QStringLiteral("exercise_form.reorder_sets"), {{"from_position", 2}, {"to_position", 1}});
    // The sets 1:s1 and 3:s3 stand at positions 1 and 2. Moving position 2 to 1 gives s3, s1, and
    // a move numbers the sets from 1 again, which closes the gap.
    QCOMPARE(numbersAndIds(setsOf(m_phaseA)), (QStringList{"1:s3", "2:s1"}));
    // A phase without a configuration row.
    test::await(dropConfigs(m_db));
    QCOMPARE(runError(QStringLiteral("exercise_form.delete_set"), {{"set_number", 1}}),
             QStringLiteral("No phase config found."));
}

void TestExerciseForm::insertSet_data()
{
    QTest::addColumn<McpJson>("position");
    // The expected list is written in the form that numbersAndIds() returns. Success rows have
    // four entries, so a single entry can only be a message.
    QTest::addColumn<QStringList>("order"); // or the failure as the only entry
    QTest::newRow("at the front") << McpJson(1) << QStringList{"1:new", "2:s1", "3:s2", "4:s3"};
    // 2.6 is cut to 2, so the new set takes the second place and s2 and s3 move up by one.
    QTest::newRow("in the middle") << McpJson(2.6) << QStringList{"1:s1", "2:new", "3:s2", "4:s3"};
    // With three sets position 4 is still valid and appends, so the allowed range is 1 to one more
    // than the count.
    QTest::newRow("at the end") << McpJson(4) << QStringList{"1:s1", "2:s2", "3:s3", "4:new"};
    QTest::newRow("past the end") << McpJson(5) << QStringList{"Position 5 out of range. Valid: 1–4."};
    QTest::newRow("zero") << McpJson(0) << QStringList{"Position 0 out of range. Valid: 1–4."};
    QTest::newRow("text") << McpJson("1") << QStringList{R"(exercise_form.insert_set requires a "position" int.)"};
}

void TestExerciseForm::insertSet()
{
    QFETCH(McpJson, position);
    QFETCH(QStringList, order);
    addSets(3);
    McpJson params = {{"position", position}, {"set_type", "rest"}, {"notes", "new"}};
    if (order.size() == 1) {
        QCOMPARE(runError(QStringLiteral("exercise_form.insert_set"), params), order.first());
        // A refused position must not have shifted any numbers.
        QCOMPARE(numbersAndIds(setsOf(m_phaseA)), (QStringList{"1:s1", "2:s2", "3:s3"}));
        return;
    }
    const McpJson result = run(QStringLiteral("exercise_form.insert_set"), params);
    QVERIFY(result["set_type"] == "rest");
    QCOMPARE(numbersAndIds(setsOf(m_phaseA)), order);
}

void TestExerciseForm::reorderSets_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<QStringList>("order"); // or the failure as the only entry
    // The set is taken out first and then put in at the target: s1, s2, s3 becomes s2, s3 and then
    // s2, s3, s1. Unlike for an insertion, the count itself is the highest position allowed.
    QTest::newRow("first to last") << 1 << 3 << QStringList{"1:s2", "2:s3", "3:s1"};
    QTest::newRow("last to first") << 3 << 1 << QStringList{"1:s3", "2:s1", "3:s2"};
    QTest::newRow("in place") << 2 << 2 << QStringList{"1:s1", "2:s2", "3:s3"};
    QTest::newRow("from out of range") << 4 << 1 << QStringList{"from_position 4 out of range (1–3)."};
    QTest::newRow("to out of range") << 1 << 0 << QStringList{"to_position 0 out of range (1–3)."};
}

void TestExerciseForm::reorderSets()
{
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(QStringList, order);
    addSets(3);
    const McpJson params = {{"from_position", from}, {"to_position", to}};
    if (order.size() == 1) {
        QCOMPARE(runError(QStringLiteral("exercise_form.reorder_sets"), params), order.first());
        return;
    }
    // Taken before the action so that a move to the same place can be told apart from one that
    // wrote the same numbers again.
    const QDateTime before = setsOf(m_phaseA).first().updatedAt;
    QCOMPARE(QString::fromStdString(run(QStringLiteral("exercise_form.reorder_sets"), params).dump()),
             QStringLiteral(R"({"from":%1,"to":%2})").arg(from).arg(to));
    QCOMPARE(numbersAndIds(setsOf(m_phaseA)), order);
    // Moving a set to where it is writes nothing. A changed time stamp would make an unchanged set
    // look edited.
    if (from == to)
        QCOMPARE(setsOf(m_phaseA).first().updatedAt, before);
    // Both positions are needed; one alone is refused.
    QCOMPARE(runError(QStringLiteral("exercise_form.reorder_sets"), {{"from_position", 1}}),
             QStringLiteral(R"(exercise_form.reorder_sets requires "from_position" and "to_position" ints.)"));
}

void TestExerciseForm::copyAndPasteThroughActions()
{
    addSets(0);
    // Copying needs at least one set in the selected phase, and pasting needs an earlier copy;
    // both are checked before anything is written.
    QCOMPARE(runError(QStringLiteral("exercise_form.copy_sets")), QStringLiteral("No sets to copy."));
    QCOMPARE(runError(QStringLiteral("exercise_form.paste_sets")),
             QStringLiteral("Nothing copied. Call copy_sets first."));
    run(QStringLiteral("exercise_form.add_set"), {{"set_type", "working"}, {"notes", "a"}});
    run(QStringLiteral("exercise_form.add_set"), {{"set_type", "rest"}, {"notes", "b"}});
    // Copying reports the count and the source, but later steps show that it remembers the source
    // phase and not the sets as they are now.
    QCOMPARE(QString::fromStdString(run(QStringLiteral("exercise_form.copy_sets")).dump()),
             QStringLiteral(R"({"copied_set_count":2,"from_phase_id":"%1"})").arg(m_phaseA));
    QCOMPARE(runError(QStringLiteral("exercise_form.paste_sets")),
             QStringLiteral("Cannot paste into the same phase. Select a different phase."));

    // The target has sets of its own: replaced without asking. Edits to the source after
    // copying are what gets pasted.
    m_form->selectPhase(m_phaseB);
    run(QStringLiteral("exercise_form.add_set"), {{"set_type", "working"}, {"notes", "old"}});
    // The actions work on the selected phase, so the source has to be selected again before its
    // second set can be edited.
    m_form->selectPhase(m_phaseA);
    run(QStringLiteral("exercise_form.update_set"), {{"set_number", 2}, {"notes", "b2"}});
    m_form->selectPhase(m_phaseB);
    QCOMPARE(QString::fromStdString(run(QStringLiteral("exercise_form.paste_sets")).dump()),
             QStringLiteral(R"({"target_phase_id":"%1"})").arg(m_phaseB));
    // An assistant could not answer a question on the screen, so its paste must not open one. The
    // buttons do ask; see copyAndPasteButtons().
    QVERIFY(!m_scope->dialogHost()->isOpen());
    // The set "old" is gone, and "b2" shows that the source was read when pasting.
    QCOMPARE(numbersAndIds(setsOf(m_phaseB)), (QStringList{"1:a", "2:b2"}));
    // Pasted sets are new rows with ids of their own, so editing one phase later does not change
    // the other.
    QVERIFY(setsOf(m_phaseB).first().id != setsOf(m_phaseA).first().id);
    QCOMPARE(m_form->copiedFromPhaseId(), m_phaseA); // the clipboard stays
}

// The same copy and paste by way of the buttons, which differ in two points: the enabled states
// tell what is possible, and replacing existing sets needs a confirmation.
void TestExerciseForm::copyAndPasteButtons()
{
    addSets(0);
    QVERIFY(m_form->copyEnabled());
    QVERIFY(!m_form->pasteEnabled());
    m_form->copySets(); // no sets: nothing happens
    QVERIFY(!test::waitUntil([&] { return m_form->pasteEnabled(); }, 300));

    addSets(2); // a new form with two sets in its first phase
    m_form->copySets();
    QVERIFY(test::waitUntil([&] { return !m_form->copiedConfigId().isEmpty(); }));
    // In the phase that was copied from, neither button is of use: copying again changes nothing
    // and pasting would replace the sets with themselves.
    QVERIFY(!m_form->copyEnabled());
    QVERIFY(!m_form->pasteEnabled());
    m_form->selectPhase(m_phaseB);
    QVERIFY(m_form->copyEnabled());
    QVERIFY(m_form->pasteEnabled());

    // Into an empty phase: no question.
    m_form->pasteSets();
    // The button's method gives no result to wait for, so the test watches the store.
    QVERIFY(test::waitUntil([&] { return setsOf(m_phaseB).size() == 2; }));
    QVERIFY(!m_scope->dialogHost()->isOpen());

    // Into a phase with sets: asked first; Cancel changes nothing, Confirm replaces.
    run(QStringLiteral("exercise_form.add_set"), {{"set_type", "working"}, {"notes", "extra"}});
    m_form->pasteSets();
    QVERIFY(test::waitUntil([&] { return m_scope->dialogHost()->isOpen(); }));
    QCOMPARE(m_scope->dialogHost()->current().value("message").toString(),
             QStringLiteral("Replace existing sets with copied sets?"));
    m_scope->dialogHost()->answer(false);
    // Three is the two pasted sets plus "extra". The wait is turned round: it passes if the count
    // stays at three for the whole 300 ms.
    QVERIFY(!test::waitUntil([&] { return setsOf(m_phaseB).size() != 3; }, 300));
    m_form->pasteSets();
    QVERIFY(test::waitUntil([&] { return m_scope->dialogHost()->isOpen(); }));
    m_scope->dialogHost()->answer(true);
    // After confirming, the copied two replace all three sets; they are not added to them.
    QVERIFY(test::waitUntil([&] { return setsOf(m_phaseB).size() == 2; }));
    m_form->selectPhase(m_phaseA);
    // The clipboard still points at the first phase after two pastes, so both buttons are off
    // again there.
    QVERIFY(!m_form->copyEnabled());
    QVERIFY(!m_form->pasteEnabled());
}

void TestExerciseForm::saveTakesControlCharactersOut()
{
    // A tab pasted into the name would break look-ups by name; the description keeps its lines.
    addSets(0);
    m_form->setName(QStringLiteral("Kreuzheben\t\t\t"));
    m_form->setDescription(QStringLiteral("Langsam\tab\nund tief"));
    // Save gives null when the exercise was stored and the form closed.
    QVERIFY(run(QStringLiteral("exercise_form.save")).is_null());
    const auto row = test::await(m_db->getExerciseById(m_form->exerciseId()));
    QCOMPARE(row->name, QStringLiteral("Kreuzheben"));
    // In the description a tab turns into a space, so words stay apart, and the line break is
    // kept. In the name the trailing tabs leave no space behind.
    QCOMPARE(row->description, std::optional<QString>(QStringLiteral("Langsam ab\nund tief")));
}

void TestExerciseForm::saveWritesTheFormAndClosesIt()
{
    // Starts with a ready form, sets fields both directly and by action, and compares the stored
    // row after the form has closed.
    addSets(0);
    // Set as the text field would, without trimming. The set_name action trims, so it could not
    // show that saving keeps the leading spaces.
    m_form->setName(QStringLiteral("  Lunge"));
    m_form->setDescription(QStringLiteral("slow"));
    run(QStringLiteral("exercise_form.set_type"), {{"type", "timer"}});
    run(QStringLiteral("exercise_form.set_intensity_unit"), {{"unit", "percent"}});
    run(QStringLiteral("exercise_form.toggle_tag"), {{"tag_name", "core"}});
    run(QStringLiteral("exercise_form.toggle_tag"), {{"tag_name", "legs"}});
    // Clears the description given before. Empty text must be stored as no description, not as an
    // empty string.
    m_form->setDescription(QString());
    QVERIFY(run(QStringLiteral("exercise_form.save")).is_null());
    QCOMPARE(m_scope->navigator()->depth(), 1);

    const auto row = test::await(m_db->getExerciseById(m_form->exerciseId()));
    QCOMPARE(row->name, QStringLiteral("  Lunge")); // as typed
    QCOMPARE(row->description, std::nullopt);
    QCOMPARE(row->type, QStringLiteral("timer"));
    QCOMPARE(row->intensityUnit, QStringLiteral("percent"));
    // Cleared together with is_synced on saving, so the next sync looks at the picture as well as
    // the row.
    QCOMPARE(row->isImageSynced, false);
    QCOMPARE(row->isSynced, false);
    QList<QString> tagIds;
    for (const auto &tag : test::await(m_db->getTagsForExercise(row->id)))
        tagIds << tag.id;
    // Compared as sets because the order in which the tags come back does not matter here.
    QCOMPARE(QSet<QString>(tagIds.begin(), tagIds.end()), (QSet<QString>{m_tagCore, m_tagLegs}));
}

// An assistant sends its actions without waiting for the new row: the name must not be
// replaced by the default when the row arrives, and save must not close with nothing written.
void TestExerciseForm::fieldsGivenRightAfterOpeningAreSaved()
{
    openForm();
    QVERIFY(m_form->exerciseId().isEmpty());
    // Sent before the row exists. When the row arrives with the default name "New", the form has
    // to keep what was given in the meantime.
    run(QStringLiteral("exercise_form.set_name"), {{"name", "Pull-up"}});
    run(QStringLiteral("exercise_form.set_intensity_unit"), {{"unit", "weight"}});
    QVERIFY(run(QStringLiteral("exercise_form.save")).is_null());
    QCOMPARE(m_scope->navigator()->depth(), 1);

    const auto row = test::await(m_db->getExerciseById(m_form->exerciseId()));
    // The id was empty when save was called, so a row with this name shows that save waited for
    // it.
    QVERIFY(row);
    QCOMPARE(row->name, QStringLiteral("Pull-up"));
    QCOMPARE(row->intensityUnit, QStringLiteral("weight"));
    QCOMPARE(row->isDeleted, false);
}

void TestExerciseForm::emptyOrLongNameKeepsTheFormOpen()
{
    addSets(0);
    // A long name is accepted by the action and refused by the store on save.
    run(QStringLiteral("exercise_form.set_name"), {{"name", std::string(300, 'x')}});
    QCOMPARE(runError(QStringLiteral("exercise_form.save")), kInvalidName + "Must be at most 100 characters long.");
    // Depth 2 means that the form is still open: a save the store refuses must not lose what was
    // typed.
    QCOMPARE(m_scope->navigator()->depth(), 2);
    QCOMPARE(m_form->name().size(), 300);
    // The same failure as the action reports, without the store's prefix, for display next to the
    // field.
    QCOMPARE(m_form->nameError(), QStringLiteral("Must be at most 100 characters long."));

    // A new exercise with an empty name: back asks whether to discard it; no keeps it open.
    m_form->setName(QString());
    // Any change of the name clears the old message, so it does not stay beside text it no longer
    // fits.
    QVERIFY(m_form->nameError().isEmpty());
    QVERIFY(!m_form->requestClose());
    QVERIFY(test::waitUntil([&] { return m_scope->dialogHost()->isOpen(); }));
    // Dismissing the question counts as no, just like Cancel.
    m_scope->dialogHost()->dismiss();
    QCOMPARE(m_scope->navigator()->depth(), 2);
    // The stored name is still the default; neither the refused save nor the question wrote
    // anything.
    QCOMPARE(test::await(m_db->getExerciseById(m_form->exerciseId()))->name, QStringLiteral("New"));

    // Typing a name and pressing back again saves and closes.
    m_form->setName(QStringLiteral("Row"));
    QVERIFY(m_form->nameError().isEmpty());
    QVERIFY(!m_form->requestClose());
    QVERIFY(test::waitUntil([&] { return m_scope->navigator()->depth() == 1; }));
    const QString id = m_form->exerciseId();
    QCOMPARE(test::await(m_db->getExerciseById(id))->name, QStringLiteral("Row"));

    // A stored exercise with an empty name by the back button: stays open with the message,
    // writes nothing.
    m_form.reset();
    // Opened from the stored row this time. The same empty name now has another outcome, because
    // an exercise that existed before is not a draft to be thrown away.
    openForm(*test::await(m_db->getExerciseById(id)));
    m_form->setName(QString());
    QVERIFY(!m_form->discardable());
    QVERIFY(!m_form->requestClose());
    // The message appears after requestClose() has returned, so the test waits for it before
    // checking that page, dialog and store are unchanged.
    QVERIFY(test::waitUntil([&] { return !m_form->nameError().isEmpty(); }));
    QCOMPARE(m_form->nameError(), QStringLiteral("Name is required"));
    QCOMPARE(m_scope->navigator()->depth(), 2);
    QVERIFY(!m_scope->dialogHost()->isOpen());
    QCOMPARE(test::await(m_db->getExerciseById(id))->name, QStringLiteral("Row"));
}

void TestExerciseForm::editingLoadsTagsAndReplacesThem()
{
    db::ExercisesCompanion record;
    record.name = QStringLiteral("Plank");
    // A code that no version of the enumeration knows here. The form reads it as reps, the
    // fallback of exerciseTypeFromCode().
    record.type = QStringLiteral("no-such-type");
    record.intensityUnit = QStringLiteral("level");
    record.description = QStringLiteral("hold");
    const QString id = test::await(m_db->insertExercise(record));
    test::await(m_db->setTagsForExercise(id, {m_tagLegs, m_tagCore}));
    const db::Exercise exercise = *test::await(m_db->getExerciseById(id));

    openForm(exercise);
    QVERIFY(m_form->isEditing());
    QCOMPARE(m_form->exerciseId(), id);
    QCOMPARE(m_form->description(), QStringLiteral("hold"));
    QCOMPARE(m_form->selectedType(), ExerciseType::reps);
    QCOMPARE(m_form->selectedLoadUnit(), LoadUnit::level);
    // The tags are loaded after opening. Toggling before they are there would select Legs in place
    // of taking it out.
    QVERIFY(test::waitUntil([&] { return m_form->selectedTagIds().size() == 2; }));
    m_form->toggleTag(m_tagLegs);
    // Calls the saving step directly and waits for it, without closing the page.
    test::await(m_form->saveOnExit());
    const auto tags = test::await(m_db->getTagsForExercise(id));
    // The stored tags are replaced by the selection: Legs is removed, not just Core added again.
    QCOMPARE(tags.size(), 1);
    QCOMPARE(tags.first().id, m_tagCore);
    QCOMPARE(test::await(m_db->getAllExercises()).size(), 1); // no new row for an edit
}

// Discarding drops what is only in the form, here the name, but an exercise that already has a set
// is no longer an untouched draft. Its row and set stay, under the name it was created with.
void TestExerciseForm::discardKeepsTheNewRow()
{
    addSets(1);
    run(QStringLiteral("exercise_form.set_name"), {{"name", "Unsaved"}});
    // Null here, because the exercise stays. When the draft itself is removed, the action answers
    // with a message; see discardingANewExercise().
    QVERIFY(run(QStringLiteral("exercise_form.discard")).is_null());
    QCOMPARE(m_scope->navigator()->depth(), 1);
    const auto rows = test::await(m_db->getAllExercises());
    QCOMPARE(rows.size(), 1);
    QCOMPARE(rows.first().name, QStringLiteral("New"));
    QCOMPARE(setsOf(m_phaseA).size(), 1);
}

void TestExerciseForm::leavingANewExercise_data()
{
    // The first column says what happens to the draft while the form is open, the second how it is
    // left. Whether the row survives depends on the change and not on the way out.
    QTest::addColumn<QString>("change");
    QTest::addColumn<QString>("leave");
    QTest::addColumn<bool>("kept");
    QTest::newRow("untouched, back") << "none"
                                     << "back" << false;
    QTest::newRow("untouched, assistant saves") << "none"
                                                << "save" << false;
    QTest::newRow("untouched, assistant discards") << "none"
                                                   << "discard" << false;
    QTest::newRow("untouched, navigation") << "none"
                                           << "navigate" << false;
    // A sync pushed the draft while the form was open: its removal has to be pushed too.
    QTest::newRow("untouched and pushed, back") << "pushed"
                                                << "back" << false;
    QTest::newRow("renamed, back") << "name"
                                   << "back" << true;
    QTest::newRow("tagged, back") << "tag"
                                  << "back" << true;
    QTest::newRow("photo, back") << "photo"
                                 << "back" << true;
    QTest::newRow("set added, back") << "set"
                                     << "back" << true;
    QTest::newRow("set added, navigation") << "set"
                                           << "navigate" << true;
    // Changed but not saved: the row stays as created, as before.
    QTest::newRow("type changed, assistant discards") << "type"
                                                      << "discard" << true;
}

void TestExerciseForm::leavingANewExercise()
{
    QFETCH(QString, change);
    QFETCH(QString, leave);
    QFETCH(bool, kept);
    addSets(0);
    // Remembered now, since the form is gone by the time the rows are read.
    const QString id = m_form->exerciseId();
    // Each branch makes one kind of change. Name, tag, photo and type live in the form, the set
    // goes straight into the store, and "pushed" changes only the sync flags.
    if (change == u"name")
        m_form->setName(QStringLiteral("Squat"));
    else if (change == u"tag")
        m_form->toggleTag(m_tagCore);
    else if (change == u"photo")
        m_form->setImagePath(m_dir->filePath(QStringLiteral("me.png")));
    else if (change == u"set")
        run(QStringLiteral("exercise_form.add_set"), {{"set_type", "rest"}});
    else if (change == u"type")
        m_form->setSelectedType(ExerciseType::timer);
    else if (change == u"pushed")
        test::await(markEverythingSynced(m_db));

    if (leave == u"back") {
        QVERIFY(!m_form->requestClose());
        QVERIFY(test::waitUntil([&] { return m_scope->navigator()->depth() == 1; }));
    } else if (leave == u"save") {
        QVERIFY(run(QStringLiteral("exercise_form.save")).is_null());
    } else if (leave == u"discard") {
        // The result says whether the draft went (checked where discarding is tested).
        run(QStringLiteral("exercise_form.discard"));
    } else {
        // Navigation elsewhere pops the page without asking the form, so requestClose() is not
        // called and the form has to tidy up regardless.
        m_scope->navigator()->popToFirst();
    }
    QCOMPARE(m_scope->navigator()->depth(), 1);
    // From here on the checks see what is left in the store with no form alive to change it.
    m_form.reset(); // the page goes with its view

    // Counts the exercises a user would see; rows marked as deleted are not among them, so those
    // are checked separately below.
    QCOMPARE(test::await(m_db->getAllExercises()).size(), kept ? 1 : 0);
    const QStringList rows = test::await(rowsOfExercise(m_db, id));
    // A kept draft is live and still to be synced. A pushed draft leaves the exercise and its two
    // configurations, one per phase, marked as deleted and unsynced, so that the server hears of
    // it.
    if (kept)
        QCOMPARE(rows.first(), QStringLiteral("exercise deleted=0 synced=0"));
    else if (change == u"pushed")
        QCOMPARE(rows, QStringList(
                           {"exercise deleted=1 synced=0", "config deleted=1 synced=0", "config deleted=1 synced=0"}));
    else // never pushed: nothing is left behind that a sync would send
        QCOMPARE(rows, QStringList());
}

void TestExerciseForm::discardingANewExercise_data()
{
    // "unnamed" adds a set and blanks the name. Such a draft cannot be saved, so it may be
    // discarded although it is no longer untouched.
    QTest::addColumn<QString>("change");
    QTest::addColumn<QString>("how");
    QTest::addColumn<bool>("gone");
    QTest::newRow("untouched, button") << "none"
                                       << "button" << true;
    QTest::newRow("unnamed with a set, button") << "unnamed"
                                                << "button" << true;
    QTest::newRow("unnamed with a set, back confirmed") << "unnamed"
                                                        << "back yes" << true;
    QTest::newRow("unnamed with a set, back cancelled") << "unnamed"
                                                        << "back no" << false;
    QTest::newRow("unnamed with a set, assistant") << "unnamed"
                                                   << "action" << true;
    QTest::newRow("untouched, assistant") << "none"
                                          << "action" << true;
}

void TestExerciseForm::discardingANewExercise()
{
    QFETCH(QString, change);
    QFETCH(QString, how);
    QFETCH(bool, gone);
    addSets(0);
    const QString id = m_form->exerciseId();
    // A new exercise can be discarded from the start, before anything has been entered.
    QVERIFY(m_form->discardable());
    if (change == u"unnamed") {
        run(QStringLiteral("exercise_form.add_set"), {{"set_type", "working"}});
        // Spaces only count as no name.
        m_form->setName(QStringLiteral("  "));
        QVERIFY(m_form->discardable());
    }
    if (how == u"button") {
        // The button discards at once; only leaving by back asks first.
        m_form->discard();
    } else if (how == u"action") {
        const McpJson result = run(QStringLiteral("exercise_form.discard"));
        // The assistant has no screen to look at, so the result has to say that the draft is gone.
        QCOMPARE(result.dump(),
                 std::string(R"({"discarded":true,"message":"The new exercise was discarded; nothing was stored."})"));
    } else {
        QVERIFY(!m_form->requestClose());
        QVERIFY(test::waitUntil([&] { return m_scope->dialogHost()->isOpen(); }));
        QCOMPARE(m_scope->dialogHost()->current().value("title").toString(),
                 QStringLiteral("Discard the new exercise?"));
        if (how == u"back yes")
            m_scope->dialogHost()->answer(true);
        else
            m_scope->dialogHost()->dismiss();
    }
    if (gone) {
        QVERIFY(test::waitUntil([&] { return m_scope->navigator()->depth() == 1; }));
        // The user gets a notice, as the page closes in the same way when an exercise is saved.
        QCOMPARE(m_scope->noticeHost()->message(), QStringLiteral("New exercise discarded"));
        m_form.reset();
        // Draft, configurations and set are removed without deletion marks, as none of them was
        // ever pushed.
        QCOMPARE(test::await(rowsOfExercise(m_db, id)), QStringList());
    } else {
        QVERIFY(test::waitUntil([&] { return !m_scope->dialogHost()->isOpen(); }));
        QCOMPARE(m_scope->navigator()->depth(), 2);
        // After cancelling, the set added above is still stored, so nothing was removed before the
        // answer came.
        QCOMPARE(setsOf(m_phaseA).size(), 1);
    }
}

void TestExerciseForm::discardButtonInTheWindow()
{
    // Local to the test, so the window and its page are destroyed before cleanup() takes away the
    // scope they use.
    QQmlApplicationEngine engine;
    QQuickWindow *window = showWindow(engine);
    QVERIFY(window);
    Navigator *navigator = m_scope->navigator();
    // With the real view the page creates its own form state, so the test finds that one through
    // the page.
    navigator->push(QStringLiteral("exercise_form"), ExercisesScreenState::formView());
    auto find = [&](const char *name) { return window->findChild<QQuickItem *>(QLatin1String(name)); };
    // The item does not exist until the page has been pushed, so find() may give null at first.
    // The macro tries again while events are handled.
    QTRY_VERIFY(find("setsSection") && find("setsSection")->isVisible());
    QQuickItem *discard = find("discardButton");
    QVERIFY(discard);
    QTRY_VERIFY(discard->isVisible());
    // Fetched from the page's screenState property; m_form is not set in this test.
    auto *form =
        qobject_cast<ExerciseFormState *>(find("exerciseFormScreen")->property("screenState").value<QObject *>());
    QVERIFY(form);
    const QString id = form->exerciseId();

    // Named: nothing to abandon, the button goes; the name cleared with the keyboard brings it back.
    QQuickItem *nameInput = find("nameField")->findChild<QQuickItem *>(QStringLiteral("fieldInput"));
    nameInput->forceActiveFocus();
    // Moves the cursor behind the default name, so the key adds a letter. Any change to a real
    // name takes the draft out of reach of the button.
    QTest::keyClick(window, Qt::Key_End);
    QTest::keyClick(window, Qt::Key_X);
    QTRY_VERIFY(!discard->isVisible());
    // Selects the whole text, so one key press empties the field the way a user would.
    QTest::keyClick(window, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(window, Qt::Key_Backspace);
    QTRY_VERIFY(discard->isVisible());
    // A click with the pointer: the draft goes with everything of it.
    QTest::mouseClick(window, Qt::LeftButton, {},
                      discard->mapToScene(QPointF(discard->width() / 2, discard->height() / 2)).toPoint());
    QTRY_COMPARE(navigator->depth(), 1);
    // The store is asked repeatedly, because the page may be closed before the last row has been
    // removed.
    QTRY_VERIFY(test::await(rowsOfExercise(m_db, id)).isEmpty());
}

void TestExerciseForm::saveNeverRevivesADeletedExercise_data()
{
    // Two ways in which the row can vanish under an open form, each left by the back button and by
    // the assistant's save.
    QTest::addColumn<bool>("byPull");
    QTest::addColumn<bool>("assistantSaves");
    QTest::newRow("deleted by action, back") << false << false;
    QTest::newRow("deleted by action, assistant saves") << false << true;
    QTest::newRow("deleted by pull, back") << true << false;
    QTest::newRow("deleted by pull, assistant saves") << true << true;
}

void TestExerciseForm::saveNeverRevivesADeletedExercise()
{
    QFETCH(bool, byPull);
    QFETCH(bool, assistantSaves);
    addSets(1);
    const QString id = m_form->exerciseId();
    // Unsaved changes that a save would write. They must not bring the deleted exercise back.
    m_form->setName(QStringLiteral("Squat"));
    m_form->toggleTag(m_tagLegs);

    if (byPull) {
        // Another device deleted it; the pull writes its row as the server holds it.
        db::ExercisesCompanion pulled = test::await(m_db->getExerciseById(id))->toCompanion();
        // Marked as synced as well, since a pulled row already matches the server.
        pulled.isDeleted = true;
        pulled.isSynced = true;
        auto rows = std::make_shared<db::PulledRows>();
        rows->exercises << pulled;
        test::await(m_db->applyPulledRows({rows}, {}, 1000, 1000));
    } else {
        // A second screen state on the same store plays the list from which the exercise is
        // deleted. It finds the row as "new", because the rename to Squat is not stored.
        ExercisesScreenState list;
        list.attach(m_scope.get());
        for (const McpAction &action : list.actions())
            if (action.id == u"exercises.delete_by_name")
                test::await(action.handler({{"name", "new"}}));
    }
    // Confirms the starting point: the row still exists but is marked as deleted.
    QCOMPARE(test::await(m_db->getExerciseById(id))->isDeleted, true);

    if (assistantSaves) {
        // The assistant gets an error, as its save did not happen. By back the user just sees the
        // page close and the warning that is checked below.
        QCOMPARE(runError(QStringLiteral("exercise_form.save")),
                 QStringLiteral("The exercise was deleted elsewhere; nothing was saved."));
    } else {
        QVERIFY(!m_form->requestClose());
        QVERIFY(test::waitUntil([&] { return m_scope->navigator()->depth() == 1; }));
    }
    // The form closes in each case, as there is nothing left that it could save to.
    QCOMPARE(m_scope->navigator()->depth(), 1);
    QCOMPARE(m_scope->noticeHost()->kind(), QStringLiteral("warning"));
    QCOMPARE(m_scope->noticeHost()->message(), QStringLiteral("This exercise was deleted elsewhere"));
    const auto row = test::await(m_db->getExerciseById(id));
    QCOMPARE(row->isDeleted, true);
    // Still the name it had before, and no tag either further down: not a single field was
    // written.
    QCOMPARE(row->name, QStringLiteral("New"));
    QVERIFY(test::await(m_db->getAllExercises()).isEmpty());
    QVERIFY(test::await(m_db->getTagsForExercise(id)).isEmpty());
}

void TestExerciseForm::concurrentAddSetsShareOneConfiguration()
{
    addSets(0);
    const QString exerciseId = m_form->exerciseId();
    // Opening the form has made the configurations already. Without them, each call finds none and
    // has to create one, which is the situation where duplicates could arise.
    test::await(dropConfigs(m_db)); // a fresh pair: no configuration yet

    // An assistant sending add_set ten times without waiting for the answers.
    const McpAction *addSet = nullptr;
    for (const McpAction &action : m_form->actions())
        if (action.id == u"exercise_form.add_set")
            addSet = &action;
    QVERIFY(addSet);
    // Tasks of QCoro start when they are created, so ten handlers are under way before the first
    // result is awaited.
    std::vector<QCoro::Task<McpJson>> running;
    for (int i = 1; i <= 10; ++i)
        running.push_back(addSet->handler({{"set_type", "working"}, {"target_reps", i}}));
    QList<qint64> answered;
    for (auto &task : running)
        answered << test::await(std::move(task))["set_number"].get<qint64>();
    // Which call gets which number is not promised, only that the numbers are 1 to 10 without a
    // gap or a repeat.
    std::sort(answered.begin(), answered.end());
    const QList<qint64> oneToTen{1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    QCOMPARE(answered, oneToTen);
    // One configuration for ten calls. With two, the sets would be spread over them and part of
    // them would not show.
    QCOMPARE(test::await(liveConfigs(m_db, exerciseId, m_phaseA)), qsizetype(1));
    QCOMPARE(setNumbers(setsOf(m_phaseA)), oneToTen);

    // Three quick clicks on the working-set button of a phase without a configuration.
    m_form->selectPhase(m_phaseB);
    // The button's method returns at once, so the three calls overlap like the actions above.
    for (int i = 0; i < 3; ++i)
        m_form->addSet(QStringLiteral("working"));
    QVERIFY(test::waitUntil([&] { return setsOf(m_phaseB).size() == 3; }));
    QCOMPARE(test::await(liveConfigs(m_db, exerciseId, m_phaseB)), qsizetype(1));
    QCOMPARE(setNumbers(setsOf(m_phaseB)), (QList<qint64>{1, 2, 3}));
}

void TestExerciseForm::formFollowsWhatTheStoreReceives()
{
    // The first session after sign-in: the form opens on an empty store.
    test::await(m_db->wipeAllUserData());
    // The row can be created even without phases; it then has no configurations, which matters for
    // the last part of this test.
    openForm();
    QVERIFY(test::waitUntil([&] { return !m_form->exerciseId().isEmpty(); }));
    QVERIFY(m_form->tags().isEmpty());
    QVERIFY(m_form->phases().isEmpty());
    // The sets editor, bound to the form as its view binds it.
    SetsForPhaseState editor;
    editor.attach(m_scope.get());
    editor.setExerciseId(m_form->exerciseId());
    // The editor is also the context object, so the connection ends when it goes out of scope,
    // before the form does.
    connect(m_form.get(), &ExerciseFormState::selectedPhaseChanged, &editor,
            [&] { editor.setPhaseId(m_form->selectedPhaseId()); });

    // Seeding or the first pull brings a phase and a tag; no phase is active yet.
    const QString phase = test::await(m_db->insertPhase(db::companions::phase({}, QStringLiteral("Standard"), {}, 0)));
    const QString tag = test::await(m_db->insertTag(db::companions::tag({}, QStringLiteral("Beine"), 0xFF10B981)));
    // Nobody calls the form here: it has to notice the new rows in the store by itself.
    QVERIFY(test::waitUntil([&] { return m_form->tags().size() == 1 && m_form->phases().size() == 1; }));
    QCOMPARE(m_form->tags().first().toMap().value("id").toString(), tag);
    // The default phase is chosen late as well, once the first phase arrives.
    QVERIFY(test::waitUntil([&] { return m_form->selectedPhaseId() == phase; }));
    QVERIFY(test::waitUntil([&] { return !editor.loading(); }));
    QVERIFY(!editor.hasConfig()); // the exercise was made before the phase existed

    // Three working sets: the editor shows them without reopening.
    for (int i = 0; i < 3; ++i)
        m_form->addSet(QStringLiteral("working"));
    // Adding the first set creates the missing configuration, and the open editor has to pick up
    // both.
    QVERIFY(test::waitUntil([&] { return editor.sets()->count() == 3; }));
    QVERIFY(editor.hasConfig());
}

void TestExerciseForm::photos()
{
    // The ending keeps its case, only the last one counts, and a leading dot alone does not make
    // one, so ".hidden" has none.
    QCOMPARE(PhotoService::extensionOf(QStringLiteral("me.JPG")), QStringLiteral(".JPG"));
    QCOMPARE(PhotoService::extensionOf(QStringLiteral("a.tar.gz")), QStringLiteral(".gz"));
    QCOMPARE(PhotoService::extensionOf(QStringLiteral("noext")), QString());
    QCOMPARE(PhotoService::extensionOf(QStringLiteral(".hidden")), QString());

    const QString source = m_dir->filePath(QStringLiteral("pic.png"));
    QFile file(source);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // Plain text is enough, as copying does not look into the file.
    file.write("not really a png");
    file.close();

    PhotoService *photos = m_scope->photoServiceProvider();
    // The picker captures this variable by reference, so changing it later decides what the next
    // selectPhoto() gets.
    QString picked = source;
    photos->setFilePicker([&picked]() -> QCoro::Task<QString> { co_return picked; });
    openForm();
    m_form->selectPhoto();
    QVERIFY(test::waitUntil([&] { return !m_form->imagePath().isEmpty(); }));
    const QFileInfo copy(m_form->imagePath());
    // The picture is copied into the app's own folder, so the exercise does not depend on a file
    // the user may move or delete.
    QCOMPARE(copy.dir().path(), QDir(m_dir->path()).filePath(QStringLiteral("exercise_photos")));
    // The copy gets a new name of 36 hexadecimal digits and dashes and keeps the ending, so two
    // pictures with the same name cannot overwrite each other.
    QVERIFY(QRegularExpression(QStringLiteral("^[0-9a-f-]{36}\\.png$")).match(copy.fileName()).hasMatch());
    QVERIFY(QFile::exists(source)); // the original stays

    // Cancelled, or a file that cannot be copied: the photo stays as it was.
    const QString before = m_form->imagePath();
    // An empty path is what a cancelled picker returns.
    picked.clear();
    m_form->selectPhoto();
    picked = m_dir->filePath(QStringLiteral("gone.png"));
    m_form->selectPhoto();
    QTest::qWait(0);
    QVERIFY(!test::waitUntil([&] { return m_form->imagePath() != before; }, 300));

    // The assistant's photo is used where it is.
    QCOMPARE(
        QString::fromStdString(run(QStringLiteral("exercise_form.set_photo"), {{"path", source.toStdString()}}).dump()),
        QStringLiteral(R"({"path":"%1"})").arg(source));
    // Unlike a picked file, a path from the assistant is not copied.
    QCOMPARE(m_form->imagePath(), source);
    // The window loads it through the photo provider, which gets the path back unchanged.
    const QString odd = QStringLiteral("/home/ada/a %23 b?c#d%.png");
    QCOMPARE(PhotoService::imageUrl(odd).scheme(), QStringLiteral("image"));
    // The path contains '%', '#' and '?', which a URL would read as syntax, so it is encoded into
    // the id. mid(1) drops the slash that starts the URL's path.
    QCOMPARE(PhotoService::pathOfImageId(PhotoService::imageUrl(odd).path().mid(1)), odd);

    // A pulled path in another form is kept as stored but shows no photo.
    QVERIFY(PhotoService::imageUrl(QStringLiteral("//host/share/x.png")).isEmpty());
    // The way back refuses such a path as well, so an id that was not made by imageUrl() does not
    // reach a share either.
    QVERIFY(PhotoService::pathOfImageId(QStringLiteral("Ly9ob3N0L3NoYXJl")).isEmpty()); // "//host/share"
}

// Opening a named pipe waits for a writer: picked, restored or pulled, neither the copy nor the
// picture opens one (nor a device), and both say so at once.
void TestExerciseForm::photoFilesThatAreNotPlainAreNeverOpened_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("named pipe") << "pipe";
    QTest::newRow("link to a named pipe") << "link";
    QTest::newRow("device") << "device";
    QTest::newRow("folder") << "folder";
}

void TestExerciseForm::photoFilesThatAreNotPlainAreNeverOpened()
{
#if !defined(Q_OS_UNIX)
    QSKIP("Named pipes and devices of this form are POSIX");
#else
    // Builds one special file per row and gives it to both readers of photos: readImage(), which
    // decodes for display, and importPhoto(), which copies.
    QFETCH(QString, kind);
    const QString pipe = m_dir->filePath(QStringLiteral("pipe.png"));
    // The pipe has no writer, so a plain open for reading would block. It is created in every row,
    // because the clean-up further down opens it.
    QCOMPARE(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    QString path = pipe;
    if (kind == u"link") {
        path = m_dir->filePath(QStringLiteral("link.png"));
        // The link has an ordinary name and only its target is a pipe, so the check has to follow
        // links.
        QVERIFY(QFile::link(pipe, path));
    } else if (kind == u"device") {
        // Reading from this device never reaches an end, so a copy of it would go on until the
        // disk is full.
        path = QStringLiteral("/dev/zero");
    } else if (kind == u"folder") {
        path = m_dir->filePath(QStringLiteral("folder.png"));
        QVERIFY(QDir().mkdir(path));
    }
    QString error;
    // Called directly on the test's thread: opening the pipe would hang here.
    QVERIFY(PhotoService::readImage(path, QSize(100, 100), &error).isNull());
    QVERIFY2(error.contains(QStringLiteral("not a regular file")), qPrintable(error));
    // The service and the path are arguments and not captures: the lambda object is destroyed at
    // the end of this expression, while the arguments are kept in the coroutine. The wait ends
    // after 5000 ms at the latest.
    const QString copyError = test::awaitError(
        [](PhotoService *photos, QString from) -> QCoro::Task<void> {
            co_await photos->importPhoto(from);
        }(m_scope->photoServiceProvider(), path),
        5000);
    // A reader that did wait is let go, so the test ends either way.
    const int writer = ::open(QFile::encodeName(pipe).constData(), O_WRONLY | O_NONBLOCK);
    // With O_NONBLOCK, opening a pipe for writing fails at once when nobody reads from it, so a
    // valid descriptor here means that a reader was waiting.
    if (writer >= 0)
        ::close(writer);
    QVERIFY2(copyError.contains(QStringLiteral("not a regular file")), qPrintable(copyError));
    // A refused file must not leave an empty or partial copy in the photo folder.
    QCOMPARE(QDir(m_scope->photoServiceProvider()->photoFolder()).entryList(QDir::Files), QStringList());
#endif
}

void TestExerciseForm::viewOfAPhoto_data()
{
    QTest::addColumn<bool>("pipe");
    QTest::newRow("a picture") << false;
    QTest::newRow("a named pipe") << true;
}

// A picture is shown; a named pipe (a restored or pulled path) fails at once and the placeholder
// stays, and the window goes without waiting for an image thread.
void TestExerciseForm::viewOfAPhoto()
{
#if !defined(Q_OS_UNIX)
    QSKIP("Named pipes of this form are POSIX");
#else
    QFETCH(bool, pipe);
    const QString path = m_dir->filePath(pipe ? QStringLiteral("pipe.png") : QStringLiteral("photo.png"));
    // The pipe row stores a path that looks like any other picture, as a restore or a pull could
    // bring it.
    if (pipe) {
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    } else {
        // The size of 8 by 8 is compared with the item's implicit width at the end, which shows
        // that this very picture was loaded.
        QImage picture(8, 8, QImage::Format_RGB32);
        picture.fill(Qt::red);
        QVERIFY(picture.save(path));
    }
    db::ExercisesCompanion record;
    record.name = QStringLiteral("Pictured");
    record.imagePath = path;
    const QString id = test::await(m_db->insertExercise(record));
    const db::Exercise exercise = *test::await(m_db->getExerciseById(id));
    // Declared outside the block, so that it can be checked after the engine has been destroyed. A
    // failed check inside would leave the function before the engine had been let go.
    bool released = false;
    {
        QQmlApplicationEngine engine;
        QQuickWindow *window = showWindow(engine);
        QVERIFY(window);
        m_scope->navigator()->push(QStringLiteral("exercise_form"), ExercisesScreenState::formView(),
                                   {{QStringLiteral("exercise"), QVariant::fromValue(exercise)}});
        QQuickItem *photo = nullptr;
        // The assignment is part of the condition: the item is looked up again on each try and
        // kept once it is there.
        QTRY_VERIFY((photo = window->findChild<QQuickItem *>(QStringLiteral("photo"))));
        // Image.Ready is 1, Image.Error 3.
        const int wanted = pipe ? 3 : 1;
        // Only recorded here and checked after the pipe has been released; failing at once would
        // destroy the engine while an image thread might still be blocked.
        const bool settled = test::waitUntil([&] { return photo->property("status").toInt() == wanted; }, 5000);
        // An image thread stuck in opening the pipe is let go, so the engine can end.
        if (pipe) {
            const int writer = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_NONBLOCK);
            released = writer >= 0;
            if (writer >= 0)
                ::close(writer);
        }
        QVERIFY2(settled, qPrintable(QStringLiteral("status %1").arg(photo->property("status").toInt())));
        // The placeholder shows exactly when the picture could not be loaded.
        QCOMPARE(window->findChild<QQuickItem *>(QStringLiteral("photoPlaceholder"))->isVisible(), pipe);
        if (!pipe)
            QCOMPARE(photo->property("implicitWidth").toDouble(), 8.0);
    }
    // Nobody was waiting on the pipe.
    QVERIFY(!released);
#endif
}

// An existing exercise in the real page: the stored values have to appear in the fields, and
// typing and going back have to reach the store.
void TestExerciseForm::viewShowsTheExerciseAndSavesOnBack()
{
    db::ExercisesCompanion record;
    record.name = QStringLiteral("Plank");
    record.type = QStringLiteral("timer");
    record.intensityUnit = QStringLiteral("weight");
    const QString id = test::await(m_db->insertExercise(record));
    const db::Exercise exercise = *test::await(m_db->getExerciseById(id));

    // In German the drop-downs get new names once the form starts: the stored choice must stay.
    test::await(m_scope->localeProvider()->setLocale(QStringLiteral("de")));
    QQmlApplicationEngine engine;
    QQuickWindow *window = showWindow(engine);
    QVERIFY(window);
    Navigator *navigator = m_scope->navigator();
    // The exercise travels as a property of the pushed page, in place of the setExercise() call in
    // openForm().
    navigator->push(QStringLiteral("exercise_form"), ExercisesScreenState::formView(),
                    {{QStringLiteral("exercise"), QVariant::fromValue(exercise)}});

    auto find = [&](const char *name) { return window->findChild<QQuickItem *>(QLatin1String(name)); };
    QTRY_VERIFY(find("formTitle"));
    // The editing title (qsTr here has no German catalogue installed, so it reads in English).
    QTRY_COMPARE(find("formTitle")->property("text").toString(), QStringLiteral("Edit"));
    QQuickItem *nameField = find("nameField");
    QVERIFY(nameField);
    QQuickItem *nameInput = nameField->findChild<QQuickItem *>(QStringLiteral("fieldInput"));
    QCOMPARE(nameInput->property("text").toString(), QStringLiteral("Plank"));
    QTRY_VERIFY(find("setsSection")->isVisible());
    // The sets editor gets its phase from the form once that has chosen one, so it is empty for a
    // moment.
    QTRY_VERIFY(!find("setsEditor")->property("phaseId").toString().isEmpty());
    // The editor receives the stored code and not the translated name, so this value stays the
    // same in German.
    QCOMPARE(find("setsEditor")->property("exerciseType").toString(), QStringLiteral("timer"));
    // The drop-downs show the stored type and load unit.
    QTRY_COMPARE(find("typeField")->property("displayText").toString(), QStringLiteral("Timer"));
    // "Gewicht" is the German name of the stored unit weight. A drop-down that lost its choice
    // when the names changed would show another entry.
    QTRY_COMPARE(find("loadField")->property("displayText").toString(), QStringLiteral("Gewicht"));
    QCOMPARE(find("setsEditor")->property("loadUnit").toString(), QStringLiteral("weight"));

    // Typing goes into the form; back saves and closes.
    nameInput->forceActiveFocus();
    // The cursor goes to the end, so the letters are appended to "Plank" wherever focusing had put
    // it.
    QTest::keyClick(window, Qt::Key_End);
    for (const char c : std::string(" hold"))
        QTest::keyClick(window, c);
    QTRY_COMPARE(nameInput->property("text").toString(), QStringLiteral("Plank hold"));
    // Asks to go back as the back button does, so the form can save before it closes.
    navigator->requestPop();
    QTRY_COMPARE(navigator->depth(), 1);
    QCOMPARE(test::await(m_db->getExerciseById(id))->name, QStringLiteral("Plank hold"));
}

// The window's page stack, as the root window mirrors the navigator.
QQuickWindow *TestExerciseForm::showWindow(QQmlApplicationEngine &engine)
{
    // Comes before the QML is loaded, because the root window refers to WindowHosts.navigator from
    // the start.
    m_scope->attachToEngine(&engine);
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    engine.loadData(kRootWindow.toUtf8());
    // The list of root objects is empty when the QML could not be loaded; value(0) then gives null
    // and the caller's QVERIFY reports it.
    auto *window = qobject_cast<QQuickWindow *>(engine.rootObjects().value(0));
    // Keyboard and mouse events need a window that is on the screen, so a window that does not
    // appear counts as a failure.
    if (window && !QTest::qWaitForWindowExposed(window))
        return nullptr;
    return window;
}

void TestExerciseForm::viewOfANewExercise()
{
    QQmlApplicationEngine engine;
    QQuickWindow *window = showWindow(engine);
    QVERIFY(window);
    Navigator *navigator = m_scope->navigator();
    navigator->push(QStringLiteral("exercise_form"), ExercisesScreenState::formView());
    auto find = [&](const char *name) { return window->findChild<QQuickItem *>(QLatin1String(name)); };
    QTRY_VERIFY(find("formTitle"));
    // Checked again after the sets have appeared: by then the row is stored and isEditing() is
    // true, but the title must not switch to "Edit".
    QCOMPARE(find("formTitle")->property("text").toString(), QStringLiteral("New exercise"));
    QTRY_VERIFY(find("setsSection")->isVisible());
    QCOMPARE(find("formTitle")->property("text").toString(), QStringLiteral("New exercise"));
    // The name of the load unit none, the default of a new exercise.
    QCOMPARE(find("loadField")->property("displayText").toString(), QStringLiteral("Bodyweight"));

    // Back without a change: the draft does not stay in the list.
    navigator->requestPop();
    QTRY_COMPARE(navigator->depth(), 1);
    // The draft is removed by the form itself, possibly a moment after the page has closed, so the
    // store is asked until it is empty.
    QTRY_VERIFY(test::await(m_db->getAllExercises()).isEmpty());
}

// Some tests open real windows and need a GUI application, so the guiless variant would not do
// here.
QTEST_MAIN(TestExerciseForm)
#include "tst_exercise_form.moc"
