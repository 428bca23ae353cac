// The assistant's settings.export_history_csv and settings.import_history_csv (descriptors, labels,
// results with their counts, the exact failure messages), and the import dialog's state and the
// file flows behind the Data card's CSV buttons.
#include "core/common/exception.h"
#include "core/database/database.h"
#include "core/navigation/dialog_host.h"
#include "core/navigation/notice_host.h"
#include "core/providers/app_scope.h"
#include "core/services/file_chooser.h"
#include "features/settings/screens/data_card_state.h"
#include "features/settings/screens/history_csv_flow.h"
#include "features/settings/screens/history_import_dialog_state.h"
#include "features/settings/screens/settings_screen_state.h"
#include "action_harness.h"
#include "test_support.h"

#include <QFile>

#include <SQLiteCpp/SQLiteCpp.h>

#include <cmath>
#include <QSemaphore>
#include <QTemporaryDir>
#include <QTest>

using namespace liftora;
using liftora::test::await;

namespace {

// What a file of no known layout is refused with.
const QString kNoLayout = QStringLiteral(
    "The file's header matches no layout Liftora reads. It reads the exports of Strong, Hevy and FitNotes and its own history CSV (Date, Workout Name, Duration, Exercise Name, Set Order, Weight, Weight Unit, Reps, Distance, Distance Unit, Seconds, Notes, Workout Notes, Set Type, RPE).");

QString fixture(const char *name)
{
    // Adjacent literals are joined at compile time, so LIFTORA_TEST_DATA_DIR must be defined by
    // the build as a quoted string. The fixtures lie outside the per-test folder and are only
    // read.
    return QStringLiteral(LIFTORA_TEST_DATA_DIR "/csv/") + QLatin1String(name);
}

McpJson json(const QString &text)
{
    return McpJson::parse(text.toStdString());
}

} // namespace

// The tests take two routes to the same history: they call the action handlers of the settings
// screen directly, or they run the file flows and drive the dialog and notice hosts. The work
// behind them is asynchronous, so a test awaits a task or polls with test::waitUntil before it
// looks at the outcome.
class TestHistoryCsvActions : public QObject {
    Q_OBJECT
private slots:
    // Qt Test runs init() and cleanup() around each test function and around each data row. Rows
    // therefore start with an empty history and cannot see what an earlier row imported.
    void init();
    void cleanup();

    void descriptorsAndLabels();
    void results_data();
    void results();
    void failures_data();
    void failures();
    void importDialogPreviewsThenImports();
    void importDialogOffersTheReadableWorkouts();
    void importDialogAsksTheUnitsAFileLeavesOpen();
    void closingTheDialogDuringTheImportCancelsIt();
    void unreadableFileAndExportAreNotices();
    void dataCardButtonsGoThroughTheFileDialogs();

private:
    // Looks the action up on the attached screen, so it can only be used between init() and
    // cleanup().
    const McpAction &action(const QString &id) const { return test::findAction(m_screen->actions(), id); }
    // `%dir%` in a parameter text stands for the test's folder.
    McpJson params(QString text) const { return json(text.replace(QStringLiteral("%dir%"), m_dir->path())); }

    // Opens the import dialog for `path` as the Data card's button does; the dialog's state.
    HistoryImportDialogState *openImport(const QString &path)
    {
        // The task is not awaited here. The caller needs the dialog while it is still open, so the
        // helper waits for the dialog host instead and returns nullptr if no dialog appears.
        auto task = historycsv::importFromFile(m_scope.get(), m_screen.get(), path);
        Q_UNUSED(task)
        if (!test::waitUntil([&] { return m_scope->dialogHost()->isOpen(); }))
            return nullptr;
        // The dialog's data map carries its state as a QObject pointer. The cast gives nullptr
        // when the entry is missing or of another type, which is why callers check the result
        // first. The pointer is borrowed and goes stale once the dialog has closed.
        const QVariantMap data = m_scope->dialogHost()->current().value(QStringLiteral("data")).toMap();
        return qobject_cast<HistoryImportDialogState *>(data.value(QStringLiteral("state")).value<QObject *>());
    }
    // Counts what is really stored, independently of the numbers that results, dialogs and notices
    // report.
    int workouts() { return await(m_scope->databaseProvider()->countLocalWorkouts()); }
    void pickerAnswers(const QString &picked)
    {
        // Replaces the picker, so that no file dialog opens and the answer is always `picked`. The
        // options are recorded at the time of the call, for the test to compare afterwards. The
        // picker stays in place until another call replaces it.
        m_scope->fileChooserProvider()->setPicker([this, picked](FileChooserOptions options) -> QCoro::Task<QString> {
            m_asked.append(options);
            // The answer is passed as a parameter because a coroutine copies its parameters into
            // its own frame. A capture would belong to the temporary lambda, which is gone once
            // this statement ends, while the task may still be running.
            return [](QString answer) -> QCoro::Task<QString> { co_return answer; }(picked);
        });
    }
    // Grows with each picker call and is not cleared within a test, so last() is the request made
    // most recently.
    QList<FileChooserOptions> m_asked;

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<AppScope> m_scope;
    std::unique_ptr<SettingsScreenState> m_screen;
};

void TestHistoryCsvActions::init()
{
    // The folder comes first because the scope is built on its path, and the scope comes before
    // the screen, which is attached to it.
    m_dir = std::make_unique<QTemporaryDir>();
    m_scope = test::makeScope({m_dir->path()});
    m_screen = std::make_unique<SettingsScreenState>();
    m_screen->attach(m_scope.get());
    // A file that is no history export. The tests use it as an import that must be refused and as
    // a user's file that an export must not overwrite unasked. The QFile destructor closes it, so
    // the text is on disk when the test starts.
    QFile notes(m_dir->filePath(QStringLiteral("notes.csv")));
    QVERIFY(notes.open(QIODevice::WriteOnly));
    notes.write("my own notes\n");
}

void TestHistoryCsvActions::cleanup()
{
    // Reverse order of init(): the screen holds a pointer to the scope, and the scope works in the
    // folder, so each goes before the thing it depends on.
    m_screen.reset();
    m_scope.reset();
    m_dir.reset();
}

void TestHistoryCsvActions::descriptorsAndLabels()
{
    const McpActionDescriptor exporting = action(QStringLiteral("settings.export_history_csv")).descriptor();
    // The schema is compared as dumped text, so the order of the keys and the wording of the
    // descriptions count as well as the structure. A changed description has to be changed here
    // too.
    QCOMPARE(QString::fromStdString(exporting.paramsSchema.dump()),
             QStringLiteral(R"({"path":{"type":"string","required":true,"description":"Full path of the CSV file to )"
                            R"(write, for example /home/me/liftora-history.csv."}})"));
    QVERIFY(exporting.description.startsWith(QStringLiteral("Export the training history")));
    const McpActionDescriptor importing = action(QStringLiteral("settings.import_history_csv")).descriptor();
    QCOMPARE(QString::fromStdString(importing.paramsSchema.dump()),
             QStringLiteral(R"({"path":{"type":"string","required":true,"description":"Full path of the CSV file to )"
                            R"(read."},"dry_run":{"type":"bool","required":false,"description":"true: only report )"
                            R"(what the import would do, without writing anything."},"weight_unit":{"type":"string",)"
                            R"("required":false,"enum":["kg","lbs"],"description":"The unit of the weights when the )"
                            R"j(file names none (Strong's current export)."},"distance_unit":{"type":"string",)j"
                            R"("required":false,"enum":["km","mi","m"],"description":"The unit of the distances when )"
                            R"j(the file names none (Strong's current export)."},"skip_unreadable":{"type":"bool",)j"
                            R"("required":false,"description":"true: import the readable workouts and leave out the )"
                            R"(lines that cannot be read."}})"));

    // Outer index is the action in the order of `ids`, inner index the language in the order of
    // `catalogues`. For example expected[1][2] is the French label of the import. The three lists
    // must be kept in step.
    const QList<QStringList> expected{
        {"Verlauf als CSV exportieren", "Export history as CSV", "Exporter l'historique en CSV"},
        {"Verlauf aus CSV importieren", "Import history from CSV", "Importer l'historique depuis un CSV"},
    };
    const QStringList ids{QStringLiteral("settings.export_history_csv"), QStringLiteral("settings.import_history_csv")};
    const QList<AppLocalizations> catalogues{AppLocalizations(AppLocalizations::Language::De),
                                             AppLocalizations(AppLocalizations::Language::En),
                                             AppLocalizations(AppLocalizations::Language::Fr)};
    for (qsizetype i = 0; i < ids.size(); ++i)
        for (qsizetype l = 0; l < catalogues.size(); ++l)
            QCOMPARE(action(ids[i]).label(catalogues[l], McpJson::object()), expected[i][l]);
}

void TestHistoryCsvActions::results_data()
{
    // The steps are a flat list: an id at the even places, its parameter text at the odd ones.
    QTest::addColumn<QStringList>("steps"); // "id params" pairs run in order; the last one's result is checked
    QTest::addColumn<QString>("result");
    const QString common = fixture("common_layout.csv");
    // The same dry run is made twice. Had the first one stored anything, the second would report
    // workouts already present and fewer new exercises; the zeros and the five names show it did
    // not. The raw strings use the delimiter j because a text such as "Bench Press (Barbell)"
    // contains a bracket followed by a quote, which would end a plain raw string.
    QTest::newRow("dry run writes nothing")
        << QStringList{QStringLiteral("settings.import_history_csv"),
                       QStringLiteral(R"({"path": "%1", "dry_run": true})").arg(common),
                       QStringLiteral("settings.import_history_csv"),
                       QStringLiteral(R"({"path": "%1", "dry_run": true})").arg(common)}
        << QStringLiteral(
               R"j({"dry_run":true,"workouts":3,"sets":8,"exercises":5,"new_exercises":["Bench Press","Push-Up","Sq)j"
               R"j(uat","Plank","Running"],"workouts_already_present":0,"sets_already_present":0,"unreadable_lines")j"
               R"j(:[],"format":"liftora","first_workout":"2024-03-05T18:30:00Z","last_workout":"2024-03-09T10:00:0)j"
               R"j(0Z","weight_unit_needed":false,"distance_unit_needed":false,"exercises_matched":0,"exercises_to_)j"
               R"j(create":[{"name":"Bench Press","type":"reps","intensity_unit":"weight","library_id":"barbell_ben)j"
               R"j(ch_press","file_name":"Bench Press (Barbell)"},{"name":"Push-Up","type":"reps","intensity_unit":)j"
               R"j("none","library_id":"push_up","file_name":"Push Up"},{"name":"Squat","type":"reps","intensity_un)j"
               R"j(it":"weight","library_id":"barbell_back_squat","file_name":"squat (barbell)"},{"name":"Plank","t)j"
               R"j(ype":"timer","intensity_unit":"none","library_id":"plank","file_name":"Plank"},{"name":"Running")j"
               R"j(,"type":"distance","intensity_unit":"none","library_id":"running","file_name":"Running"}],"not_k)j"
               R"j(ept":{"rest_rows":0,"superset_groups":0,"sets_in_supersets":0,"categories":0}})j");
    // Without "dry_run" the import writes, and the result says so with "dry_run":false. The counts
    // match the dry run above: 3 workouts, 8 sets, 5 exercises.
    QTest::newRow("import") << QStringList{QStringLiteral("settings.import_history_csv"),
                                           QStringLiteral(R"({"path": "%1"})").arg(common)}
                            << QStringLiteral(R"({"dry_run":false,"workouts_added":3,"sets_added":8,)"
                                              R"("exercises_created":5,"workouts_skipped":0})");
    // This file names no units, so both are given. Without "weight_unit" the same file is refused,
    // as a row of failures_data() shows.
    QTest::newRow("import with the units the file leaves open")
        << QStringList{QStringLiteral("settings.import_history_csv"),
                       QStringLiteral(R"({"path": "%1", "weight_unit": "lbs", "distance_unit": "km"})")
                           .arg(fixture("strong.csv"))}
        << QStringLiteral(R"({"dry_run":false,"workouts_added":2,"sets_added":7,"exercises_created":4,)"
                          R"("workouts_skipped":0})");
    // Importing is repeatable: the three workouts are recognised and counted as skipped instead of
    // being stored twice. The second step also shows that an explicit false acts like a missing
    // "dry_run".
    QTest::newRow("second import adds nothing")
        << QStringList{QStringLiteral("settings.import_history_csv"), QStringLiteral(R"({"path": "%1"})").arg(common),
                       QStringLiteral("settings.import_history_csv"),
                       QStringLiteral(R"({"path": "%1", "dry_run": false})").arg(common)}
        << QStringLiteral(R"({"dry_run":false,"workouts_added":0,"sets_added":0,"exercises_created":0,)"
                          R"("workouts_skipped":3})");
    QTest::newRow("dry run lists unreadable lines")
        << QStringList{QStringLiteral("settings.import_history_csv"),
                       QStringLiteral(R"({"path": "%1", "dry_run": true})").arg(fixture("bad_lines.csv"))}
        << QStringLiteral(
               R"j({"dry_run":true,"workouts":1,"sets":1,"exercises":1,"new_exercises":["Bench Press"],"workouts_al)j"
               R"j(ready_present":0,"sets_already_present":0,"unreadable_lines":[{"line":3,"reason":"The date \"202)j"
               R"j(4-13-45 18:30\" cannot be read."},{"line":4,"reason":"The weight \"sixty\" is not a number."},{")j"
               R"j(line":5,"reason":"The weight unit \"stone\" is unknown (kg or lbs)."},{"line":6,"reason":"The ex)j"
               R"j(ercise name is missing."},{"line":7,"reason":"The reps \"-3\" is not a whole number of zero or m)j"
               R"j(ore."}],"format":"liftora","first_workout":"2024-03-05T18:30:00Z","last_workout":"2024-03-05T18:)j"
               R"j(30:00Z","weight_unit_needed":false,"distance_unit_needed":false,"exercises_matched":0,"exercises)j"
               R"j(_to_create":[{"name":"Bench Press","type":"reps","intensity_unit":"weight","library_id":"barbell)j"
               R"j(_bench_press","file_name":"Bench Press"}],"not_kept":{"rest_rows":0,"superset_groups":0,"sets_in)j"
               R"j(_supersets":0,"categories":0}})j");
    // Two placeholders are filled at different times: arg() puts the fixture's path in for %1
    // here, while %dir% stays until the row runs, because the folder is created anew for it. Both
    // steps share one database, so the export counts what the import stored.
    QTest::newRow("export") << QStringList{QStringLiteral("settings.import_history_csv"),
                                           QStringLiteral(R"({"path": "%1"})").arg(common),
                                           QStringLiteral("settings.export_history_csv"),
                                           QStringLiteral(R"({"path": "%dir%/h.csv"})")}
                            << QStringLiteral(R"({"path":"%dir%/h.csv","workouts":3,"sets":8})");
    // An empty history can be exported, with counts of zero. The second export also shows that
    // such a file is still recognised as an earlier export, since a foreign file at that path
    // would be refused.
    QTest::newRow("export replaces an earlier export")
        << QStringList{QStringLiteral("settings.export_history_csv"), QStringLiteral(R"({"path": "%dir%/h.csv"})"),
                       QStringLiteral("settings.export_history_csv"), QStringLiteral(R"({"path": "%dir%/h.csv"})")}
        << QStringLiteral(R"({"path":"%dir%/h.csv","workouts":0,"sets":0})");
}

void TestHistoryCsvActions::results()
{
    QFETCH(QStringList, steps);
    QFETCH(QString, result);
    McpJson last;
    // Takes the steps in pairs: four entries run at i = 0 and i = 2, and a last id without
    // parameters would be passed over. `last` is overwritten each time, so earlier steps only
    // prepare the state.
    for (qsizetype i = 0; i + 1 < steps.size(); i += 2)
        last = await(action(steps[i]).handler(params(steps[i + 1])));
    // replace() edits the string in place, so it works on a copy of the fetched value. The dumped
    // result is compared as a whole, key order included.
    QCOMPARE(QString::fromStdString(last.dump()), QString(result).replace(QStringLiteral("%dir%"), m_dir->path()));
}

void TestHistoryCsvActions::failures_data()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("params");
    QTest::addColumn<QString>("message");
    const QString exportId = QStringLiteral("settings.export_history_csv");
    const QString importId = QStringLiteral("settings.import_history_csv");
    // A missing path and one of the wrong type, in the next row, get the same message, so the
    // caller learns what is required either way.
    QTest::newRow("export without path") << exportId << QStringLiteral("{}")
                                         << QStringLiteral("settings.export_history_csv requires a non-empty \"path\" "
                                                           "string parameter.");
    QTest::newRow("export path a number") << exportId << QStringLiteral(R"({"path": 3})")
                                          << QStringLiteral("settings.export_history_csv requires a non-empty \"path\" "
                                                            "string parameter.");
    QTest::newRow("export relative path") << exportId << QStringLiteral(R"({"path": "h.csv"})")
                                          << QStringLiteral("\"h.csv\" is not a full path of a file on this computer.");
    // The target is the file written by init(). Nobody can be asked during an action, so it
    // refuses a file that is no export, whereas the data card asks whether to replace it.
    QTest::newRow("export over another file")
        << exportId << QStringLiteral(R"({"path": "%dir%/notes.csv"})")
        << QStringLiteral(
               "\"%dir%/notes.csv\" already exists and is not a Liftora history export; nothing was written.");
    QTest::newRow("export onto a folder") << exportId << QStringLiteral(R"({"path": "%dir%"})")
                                          << QStringLiteral("\"%dir%\" is not a regular file; nothing was written.");
    // A path of blanks counts as empty and is not looked up as a file name.
    QTest::newRow("import blank path") << importId << QStringLiteral(R"({"path": "  "})")
                                       << QStringLiteral("settings.import_history_csv requires a non-empty \"path\" "
                                                         "string parameter.");
    // The file named here is no history either, yet the message is about "dry_run": the parameters
    // are checked before the file's layout is. A text is not converted to a truth value.
    QTest::newRow("import dry_run a text")
        << importId << QStringLiteral(R"({"path": "%dir%/notes.csv", "dry_run": "yes"})")
        << QStringLiteral("settings.import_history_csv: \"dry_run\" must be true or false.");
    QTest::newRow("import missing file") << importId << QStringLiteral(R"({"path": "%dir%/none.csv"})")
                                         << QStringLiteral("The file \"%dir%/none.csv\" does not exist.");
    // The distance unit is missing as well, but the weight unit is the one reported.
    QTest::newRow("import without the weight unit")
        << importId << QStringLiteral(R"({"path": "%1"})").arg(fixture("strong.csv"))
        << QStringLiteral("The file does not say in which unit its weights are: \"weight_unit\" (kg or lbs) is "
                          "required.");
    QTest::newRow("import weight unit unknown")
        << importId << QStringLiteral(R"({"path": "%1", "weight_unit": "stone"})").arg(fixture("strong.csv"))
        << QStringLiteral("Invalid weight_unit \"stone\". Must be \"kg\" or \"lbs\".");
    QTest::newRow("import not a history")
        << importId << QStringLiteral(R"({"path": "%dir%/notes.csv"})") << QStringLiteral("%1").arg(kNoLayout);
    // The message lists all five lines at once, so the file can be corrected in one go. One
    // workout would be readable, but nothing of it is stored unless the caller asks for that.
    QTest::newRow("import unreadable lines")
        << importId << QStringLiteral(R"({"path": "%1"})").arg(fixture("bad_lines.csv"))
        << QStringLiteral("The file has lines that cannot be read, so nothing was imported. Line 3: The date "
                          "\"2024-13-45 18:30\" cannot be read. Line 4: The weight \"sixty\" is not a number. Line 5: "
                          "The weight unit \"stone\" is unknown (kg or lbs). Line 6: The exercise name is missing. "
                          "Line 7: The reps \"-3\" is not a whole number of zero or more.");
}

void TestHistoryCsvActions::failures()
{
    QFETCH(QString, id);
    QFETCH(QString, params);
    QFETCH(QString, message);
    // Stays empty when the handler does not throw, so an action that wrongly succeeds fails the
    // comparison below.
    QString got;
    try {
        // The fetched column `params` hides the method of the same name, hence `this->`. Creating
        // the task and awaiting it both lie inside the try, so an exception from either is caught.
        await(action(id).handler(this->params(params)));
    } catch (const Exception &e) {
        got = e.message();
    }
    QCOMPARE(got, message.replace(QStringLiteral("%dir%"), m_dir->path()));
    // A failed action changes nothing.
    QCOMPARE(await(m_scope->databaseProvider()->countLocalWorkouts()), 0);
    // Exercises are checked apart from workouts, because an import creates both and a
    // half-finished one could leave exercises behind.
    QCOMPARE(await(m_scope->databaseProvider()->getAllExercises()).size(), 0);
}

void TestHistoryCsvActions::importDialogPreviewsThenImports()
{
    HistoryImportDialogState *dialog = openImport(fixture("common_layout.csv"));
    QVERIFY(dialog);
    QCOMPARE(dialog->fileName(), QStringLiteral("common_layout.csv"));
    QCOMPARE(dialog->counts().size(), 4);
    QCOMPARE(dialog->formatText(), QStringLiteral("Liftora history CSV"));
    QVERIFY(!dialog->asksWeightUnit());
    QCOMPARE(dialog->confirmLabel(), QStringLiteral("Import"));
    // The list keeps the order of the dry run's new exercises, so index 3 is Plank after Bench
    // Press, Push-Up and Squat. The brackets add the type and the intensity unit that the exercise
    // would be created with.
    QCOMPARE(dialog->newExercises().at(3), QStringLiteral("Plank (Timer, Bodyweight)"));
    QCOMPARE(dialog->counts().first().toMap().value(QStringLiteral("label")).toString(), QStringLiteral("Workouts"));
    QCOMPARE(dialog->counts().first().toMap().value(QStringLiteral("value")).toString(), QStringLiteral("3"));
    QCOMPARE(dialog->newExerciseCount(), 5);
    QVERIFY(dialog->canImport());
    QCOMPARE(dialog->hint(), QString());
    QCOMPARE(workouts(), 0); // the preview writes nothing

    // The dialog's state is destroyed along with the dialog, so the raw pointer must not be used
    // after the import has closed it. QPointer turns null at that moment and lets the test see it
    // happen.
    QPointer<HistoryImportDialogState> guard(dialog);
    dialog->startImport();
    // The import goes on in the background: right after the call it is already marked as running,
    // and canImport() is false so that it cannot be started a second time.
    QVERIFY(dialog->importing());
    QVERIFY(!dialog->canImport());
    // A finished import closes the dialog by itself; the outcome is then told by the notice.
    QVERIFY(test::waitUntil([&] { return !m_scope->dialogHost()->isOpen(); }));
    QCOMPARE(m_scope->noticeHost()->kind(), QStringLiteral("success"));
    QCOMPARE(m_scope->noticeHost()->message(),
             QStringLiteral("History imported: 3 workouts, 8 sets, 5 new exercises; 0 workouts were already there."));
    QCOMPARE(workouts(), 3);
    QVERIFY(test::waitUntil([&] { return guard.isNull(); })); // the state goes with its dialog

    // The same file again: nothing left to import, and the dialog says why.
    HistoryImportDialogState *again = openImport(fixture("common_layout.csv"));
    QVERIFY(again);
    QVERIFY(!again->canImport());
    QCOMPARE(again->hint(), QStringLiteral("Everything in this file is already in your history."));
    QCOMPARE(again->counts().last().toMap().value(QStringLiteral("value")).toString(), QStringLiteral("3"));
    again->cancel();
    QVERIFY(test::waitUntil([&] { return !m_scope->dialogHost()->isOpen(); }));
}

void TestHistoryCsvActions::importDialogOffersTheReadableWorkouts()
{
    HistoryImportDialogState *dialog = openImport(fixture("bad_lines.csv"));
    QVERIFY(dialog);
    QCOMPARE(dialog->problemCount(), 5);
    QCOMPARE(dialog->problems().first(), QStringLiteral("Line 3: The date \"2024-13-45 18:30\" cannot be read."));
    QCOMPARE(dialog->hint(), QStringLiteral("These lines are left out; the rest can be imported."));
    // The label states how much would be imported, so the user knows before confirming that the
    // file is taken in part. Five lines are left out here and one workout remains.
    QCOMPARE(dialog->confirmLabel(), QStringLiteral("Import the 1 readable workouts"));
    QVERIFY(dialog->canImport());
    // Confirming in the dialog is consent to leave lines out. The action needs "skip_unreadable"
    // for that and otherwise rejects the same file.
    dialog->startImport();
    QVERIFY(test::waitUntil([&] { return !m_scope->dialogHost()->isOpen(); }));
    QCOMPARE(m_scope->noticeHost()->message(),
             QStringLiteral("History imported: 1 workouts, 1 sets, 1 new exercises; 0 workouts were already there."));
    QCOMPARE(workouts(), 1);
}

void TestHistoryCsvActions::importDialogAsksTheUnitsAFileLeavesOpen()
{
    HistoryImportDialogState *dialog = openImport(fixture("strong.csv"));
    QVERIFY(dialog);
    QCOMPARE(dialog->formatText(), QStringLiteral("Strong export"));
    // Both questions appear because the file names neither unit; common_layout.csv, which has
    // them, is not asked about its weights.
    QVERIFY(dialog->asksWeightUnit() && dialog->asksDistanceUnit());
    // Preselected from the preferences (kilograms and kilometres by default).
    QCOMPARE(dialog->weightUnit(), QStringLiteral("kg"));
    QCOMPARE(dialog->distanceUnit(), QStringLiteral("km"));
    QCOMPARE(dialog->notKept(),
             QStringList{QStringLiteral("Rest timer rows passed over (they are pauses, not sets): 1")});
    dialog->setWeightUnit(QStringLiteral("lbs"));
    dialog->setWeightUnit(QStringLiteral("stone")); // not offered: ignored
    QCOMPARE(dialog->weightUnit(), QStringLiteral("lbs"));
    dialog->startImport();
    QVERIFY(test::waitUntil([&] { return !m_scope->dialogHost()->isOpen(); }));
    // Wraps the store call in a coroutine to get a Task for await(). The call is handed over as a
    // parameter, so it lives in the coroutine's frame for as long as it is awaited.
    const double heaviest = await([](db::StoreCall<double> call) -> QCoro::Task<double> {
        co_return co_await call;
    }(m_scope->databaseProvider()->call<double>([](db::Connection &c) {
                                      return c.db().execAndGet("SELECT MAX(weight) FROM workout_sets").getDouble();
                                  })));
    // The chosen unit must reach the conversion: 185 lbs are stored as about 83.9 kg. Had the
    // preselected kilograms been used, the value would be 185. The tolerance allows for
    // floating-point rounding.
    QVERIFY2(std::fabs(heaviest - 185 * transfer::kKilogramsPerPound) < 1e-9, qPrintable(QString::number(heaviest)));
}

void TestHistoryCsvActions::closingTheDialogDuringTheImportCancelsIt()
{
    HistoryImportDialogState *dialog = openImport(fixture("common_layout.csv"));
    QVERIFY(dialog);
    // Hold the store's worker, so the import is still queued when the dialog goes.
    QSemaphore gate;
    // The semaphore starts at zero, so this job blocks the worker until gate.release(). It refers
    // to `gate` on the stack, so the release must come before the test function ends.
    auto holding = m_scope->databaseProvider()->call<bool>([&gate](db::Connection &) {
        gate.acquire();
        return true;
    });
    dialog->startImport();
    // The order matters: dismissing before the release makes sure the import has not run yet. The
    // other way round it could finish first, and the result would depend on timing.
    m_scope->dialogHost()->dismiss(); // a tap outside
    gate.release();
    QVERIFY(test::waitUntil([&] { return m_scope->noticeHost()->isVisible(); }));
    QCOMPARE(m_scope->noticeHost()->kind(), QStringLiteral("warning"));
    QCOMPARE(m_scope->noticeHost()->message(), QStringLiteral("Import cancelled; nothing was changed."));
    // Neither workouts nor exercises may be there, as the notice promises that nothing was
    // changed.
    QCOMPARE(workouts(), 0);
    QCOMPARE(await(m_scope->databaseProvider()->getAllExercises()).size(), 0);
    Q_UNUSED(holding)
}

void TestHistoryCsvActions::unreadableFileAndExportAreNotices()
{
    auto importing =
        historycsv::importFromFile(m_scope.get(), m_screen.get(), m_dir->filePath(QStringLiteral("notes.csv")));
    QVERIFY(test::waitUntil([&] { return m_scope->noticeHost()->isVisible(); }));
    // The file is read before any dialog is shown, so a file of unknown layout ends in a notice
    // and opens no preview.
    QVERIFY(!m_scope->dialogHost()->isOpen());
    QCOMPARE(m_scope->noticeHost()->message(), QStringLiteral("The file cannot be imported: %1").arg(kNoLayout));
    // Clears the notice so that the wait after the export sees the export's own notice and not
    // this one.
    m_scope->noticeHost()->dismiss();

    // Fills the history through the action, which gives the export below its 3 workouts and 8
    // sets.
    await(action(QStringLiteral("settings.import_history_csv"))
              .handler(params(QStringLiteral(R"({"path": "%1"})").arg(fixture("common_layout.csv")))));
    // The save dialog asked already: the user's own file is replaced.
    const QString target = m_dir->filePath(QStringLiteral("notes.csv"));
    await(historycsv::exportToFile(m_scope.get(), target));
    QVERIFY(test::waitUntil([&] { return m_scope->noticeHost()->isVisible(); }));
    QCOMPARE(m_scope->noticeHost()->message(), QStringLiteral("History exported: 3 workouts, 8 sets."));
    QFile written(target);
    QVERIFY(written.open(QIODevice::ReadOnly));
    // The file begins with the UTF-8 byte order mark. The literal is split after it because a hex
    // escape takes in as many hex digits as follow, and the D and a of "Date" would be read as
    // part of \xBF.
    QVERIFY(written.readAll().startsWith("\xEF\xBB\xBF"
                                         "Date,Workout Name,"));
}

void TestHistoryCsvActions::dataCardButtonsGoThroughTheFileDialogs()
{
    // The card is local to the test, so it is destroyed before cleanup() takes away the scope it
    // is attached to.
    DataCardState card;
    card.attach(m_scope.get());
    QVERIFY(card.historyCsvAvailable());

    // Import: the open dialog, the card busy while the file is read, then the preview.
    pickerAnswers(fixture("common_layout.csv"));
    card.importHistoryCsv();
    QVERIFY(test::waitUntil([&] { return m_scope->dialogHost()->isOpen(); }));
    QCOMPARE(m_asked.last().mode, FileChooserOptions::Mode::Open);
    QCOMPARE(m_asked.last().title, QStringLiteral("Import history from CSV"));
    QCOMPARE(m_asked.last().nameFilters,
             (QStringList{QStringLiteral("CSV files (*.csv)"), QStringLiteral("All files (*)")}));
    // The card is busy only while the file is read. Once the preview is open it is free again,
    // although the import has not been confirmed yet.
    QVERIFY(!card.busy());
    auto *dialog = qobject_cast<HistoryImportDialogState *>(m_scope->dialogHost()
                                                                ->current()
                                                                .value(QStringLiteral("data"))
                                                                .toMap()
                                                                .value(QStringLiteral("state"))
                                                                .value<QObject *>());
    QVERIFY(dialog);
    dialog->startImport();
    QVERIFY(test::waitUntil([&] { return !m_scope->dialogHost()->isOpen(); }));
    QCOMPARE(workouts(), 3);

    // Export over a file of the user's own: asked first; "Cancel" keeps it.
    const QString notes = m_dir->filePath(QStringLiteral("notes.csv"));
    // From here on the picker answers with the user's file. The history already holds the three
    // imported workouts, so the export has something to write.
    pickerAnswers(notes);
    card.exportHistoryCsv();
    QVERIFY(test::waitUntil([&] { return m_scope->dialogHost()->isOpen(); }));
    QCOMPARE(m_asked.last().mode, FileChooserOptions::Mode::Save);
    QVERIFY(m_asked.last().suggestedName.startsWith(QStringLiteral("liftora-history-")));
    // The dialog host is now showing the question and not the import preview, which the title
    // tells apart. The request recorded from the picker was for saving.
    QCOMPARE(m_scope->dialogHost()->current().value(QStringLiteral("title")).toString(),
             QStringLiteral("Replace this file?"));
    // Closing the question without an answer counts as "Cancel".
    m_scope->dialogHost()->dismiss();
    QVERIFY(test::waitUntil([&] { return !m_scope->dialogHost()->isOpen(); }));
    QFile kept(notes);
    QVERIFY(kept.open(QIODevice::ReadOnly));
    QCOMPARE(kept.readAll(), QByteArray("my own notes\n"));
    // The file is closed before the next export writes to the same path.
    kept.close();
    // "Replace" writes it; an earlier export is then replaced without a question.
    card.exportHistoryCsv();
    QVERIFY(test::waitUntil([&] { return m_scope->dialogHost()->isOpen(); }));
    m_scope->dialogHost()->answer(true);
    // Waits for the text and not just for a visible notice, because the notice of the earlier
    // import may still be showing.
    QVERIFY(test::waitUntil(
        [&] { return m_scope->noticeHost()->message() == QStringLiteral("History exported: 3 workouts, 8 sets."); }));
    // The notice can appear while the card is still finishing, so the test waits until it is idle
    // before using the button again.
    QVERIFY(test::waitUntil([&] { return !card.busy(); }));
    // The next export gives exactly the same text, so only a notice that was hidden first and
    // appears again proves that it ran.
    m_scope->noticeHost()->dismiss();
    card.exportHistoryCsv();
    QVERIFY(test::waitUntil([&] { return m_scope->noticeHost()->isVisible(); }));
    // The file at this path is now an export written by the step before, so it is replaced without
    // a dialog.
    QVERIFY(!m_scope->dialogHost()->isOpen());
    QCOMPARE(m_scope->noticeHost()->message(), QStringLiteral("History exported: 3 workouts, 8 sets."));
}

// QTEST_MAIN supplies the application object and runs the private slots as tests. The .moc file
// has to be included because the Q_OBJECT class is defined in this source file and not in a
// header.
QTEST_MAIN(TestHistoryCsvActions)
#include "tst_history_csv_actions.moc"
