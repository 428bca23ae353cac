// The settings screen's data card and its assistant actions: the backup's export and restore
// through the file dialogs, the questions before a restore and before replacing a file, the
// notices with the counts, the actions' results and exact messages, and the sign-out and
// deletion questions that offer a backup first.
#include "core/auth/delete_account_flow.h"
#include "core/auth/logout_flow.h"
#include "core/common/exception.h"
#include "core/database/database.h"
#include "core/navigation/dialog_host.h"
#include "core/navigation/notice_host.h"
#include "core/providers/app_scope.h"
#include "core/services/file_chooser.h"
#include "core/transfer/backup.h"
#include "features/settings/screens/data_card_state.h"
#include "features/settings/screens/settings_screen_state.h"
#include "action_harness.h"
#include "test_support.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace liftora;
using liftora::test::await;
using liftora::test::runError;

namespace {
// Lets the data rows write parameters as plain JSON text, including wrong types such as a number
// for the path.
McpJson json(const QString &text)
{
    return McpJson::parse(text.toStdString());
}

// A missing or unreadable file gives an empty array, so comparing with the expected text fails if
// the file was removed as well as if it was changed.
QByteArray contentOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
} // namespace

// Each test and data row works on its own folder and scope. The file dialogs are replaced by a
// picker with a fixed answer, while questions and notices are read from the scope's hosts as the
// interface would show them.
class TestDataCard : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void actionsDescribeThemselves();
    void actionFailures_data();
    void actionFailures();
    void actionsAnswerWithTheCounts();
    void restoreButtonOffersBothModes();
    void exportButtonAsksBeforeReplacingAnotherFile();
    void csvButtonsWaitForTheirHandler();
    void fileDialogsOpenWhereTheirKindWasLastChosen();
    void signOutAndDeletionOfferABackupFirst_data();
    void signOutAndDeletionOfferABackupFirst();

private:
    db::AppDatabase *store() const { return m_scope->databaseProvider(); }
    // Places a name inside the test's temporary folder, so files from one test are not found by
    // another.
    QString path(const QString &name) const { return QDir(m_dir->path()).filePath(name); }
    const McpAction &action(const QString &id) const;
    // A phase, an exercise with one set in it, and a workout.
    void addRows();
    // Soft-deleted exercises are not counted, which is how the tests tell a deleted exercise from
    // a restored one although its row still exists.
    qint64 exerciseCount() { return await(store()->getAllExercises()).size(); }
    // The file dialog answers `picked` (empty: cancelled) and remembers what it was asked.
    void pickerAnswers(const QString &picked);
    // The flows run as coroutines, so a question may open some time after the call that leads to
    // it. A dialog that is already open satisfies this at once, so wait for the earlier one to
    // close or compare titles.
    bool waitForDialog()
    {
        return test::waitUntil([&] { return m_scope->dialogHost()->isOpen(); });
    }
    QVariantMap dialog() const { return m_scope->dialogHost()->current(); }

    // The screen and the card are attached to the scope by plain pointer, so they are declared
    // after it and destroyed before it.
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<AppScope> m_scope;
    std::unique_ptr<SettingsScreenState> m_screen;
    std::unique_ptr<DataCardState> m_card;
    // One entry per file dialog asked for since the last pickerAnswers(), so its size tells
    // whether and how often the card asked.
    QList<FileChooserOptions> m_asked;
};

void TestDataCard::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    m_scope = test::makeScope({m_dir->path()});
    m_screen = std::make_unique<SettingsScreenState>();
    m_screen->attach(m_scope.get());
    m_card = std::make_unique<DataCardState>();
    m_card->attach(m_scope.get());
    // The tests look up the actions on the screen, so the card has to be handed to it before any
    // of them can be found.
    m_screen->setDataCard(m_card.get());
    m_asked.clear();
}

void TestDataCard::cleanup()
{
    // A check that failed midway can leave a question open. It is closed while the card, the
    // screen and the scope that it belongs to still exist.
    m_scope->dialogHost()->dismissAll();
    m_card.reset();
    m_screen.reset();
    m_scope.reset();
    m_dir.reset();
}

const McpAction &TestDataCard::action(const QString &id) const
{
    return test::findAction(m_screen->actions(), id);
}

// Leaves six rows for a backup: the phase, the exercise, its configuration for the phase, its set,
// the workout and the workout's set. The counts of 6 throughout the tests rest on this, so another
// row here changes them all.
void TestDataCard::addRows()
{
    const QString phase =
        await(store()->insertPhase(db::companions::phase({}, QStringLiteral("Standard"), std::nullopt, 0)));
    const QString exercise = await(store()->insertExercise(db::companions::exercise({}, QStringLiteral("Kniebeuge"))));
    await(store()->appendPhaseSet(exercise, phase, db::companions::phaseSet({}, {}, 0, QStringLiteral("working"), 5)));
    // Started after the set was appended, so that the workout comes out with one set of its own.
    const QString workout = await(store()->startWorkout(QStringLiteral("Beine"), {exercise}, phase));
    await(store()->finishWorkout(workout));
}

void TestDataCard::pickerAnswers(const QString &picked)
{
    // Starts the count anew, so that a size of 1 later means this picker was asked once.
    m_asked.clear();
    m_scope->fileChooserProvider()->setPicker([this, picked](FileChooserOptions options) -> QCoro::Task<QString> {
        m_asked.append(options);
        // The answer is passed as a parameter because a coroutine copies its parameters into its
        // own frame. A capture would stay in the temporary lambda, which is gone once this
        // statement ends, while the task may still need the text.
        return [](QString answer) -> QCoro::Task<QString> { co_return answer; }(picked);
    });
}

// The assistant chooses and fills in an action from these texts alone, so they are compared word
// for word.
void TestDataCard::actionsDescribeThemselves()
{
    const McpActionDescriptor exportBackup = action("settings.export_backup").descriptor();
    QCOMPARE(exportBackup.description,
             QStringLiteral("Write a backup of all data to a .liftora.json file: exercises with their sets per phase, "
                            "phases, tags, workouts and routines, soft-deleted rows included. Photos are not included. "
                            "Requires a \"path\" string parameter with an absolute file path on this computer; an "
                            "existing file there is only replaced when it is an earlier Liftora backup. Returns the "
                            "written path under \"path\", the number of rows under \"rows\" and the rows per table "
                            "under \"tables\"."));
    // Compared as dumped text, so the order of the keys counts as well as their values.
    QCOMPARE(QString::fromStdString(exportBackup.paramsSchema.dump()),
             QStringLiteral(R"({"path":{"type":"string","required":true,"description":"Absolute path of the backup )"
                            R"(file to write, for example /home/me/liftora-backup.liftora.json."}})"));
    const McpActionDescriptor restoreBackup = action("settings.restore_backup").descriptor();
    QVERIFY(restoreBackup.description.startsWith(QStringLiteral("Restore a Liftora backup (.liftora.json). With "
                                                                "\"mode\" \"merge\" (the default)")));
    QCOMPARE(QString::fromStdString(restoreBackup.paramsSchema["path"].dump()),
             QStringLiteral(R"({"type":"string","required":true,"description":"Absolute path of the backup )"
                            R"(file to restore."})"));
    QCOMPARE(QString::fromStdString(restoreBackup.paramsSchema["mode"]["enum"].dump()),
             QStringLiteral(R"(["merge","back_to_backup"])"));
    QCOMPARE(QString::fromStdString(restoreBackup.paramsSchema["remove_newer"]["type"].dump()),
             QStringLiteral(R"("bool")"));
    QCOMPARE(QString::fromStdString(restoreBackup.paramsSchema["preview"]["type"].dump()), QStringLiteral(R"("bool")"));

    // The order German, English, French has to match the columns of `labels` below, and the rows
    // there follow `ids`: labels[1][2] is the French label of the restore action.
    const QList<AppLocalizations> catalogues{AppLocalizations(AppLocalizations::Language::De),
                                             AppLocalizations(AppLocalizations::Language::En),
                                             AppLocalizations(AppLocalizations::Language::Fr)};
    const QList<QStringList> labels{{"Sicherung exportieren", "Export backup", "Exporter une sauvegarde"},
                                    {"Sicherung wiederherstellen", "Restore backup", "Restaurer une sauvegarde"}};
    const QStringList ids{"settings.export_backup", "settings.restore_backup"};
    for (qsizetype i = 0; i < ids.size(); ++i)
        for (qsizetype l = 0; l < catalogues.size(); ++l)
            QCOMPARE(action(ids[i]).label(catalogues[l], McpJson::object()), labels[i][l]);
}

// In the rows without a notice the parameters are refused before work begins. In the others the
// card has started, and the user is told as well as the assistant.
void TestDataCard::actionFailures_data()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("params"); // %1: the test's folder
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("noticed"); // the user sees a warning too (the work had started)

    // A missing path, a number and a string of blanks share one message, so the texts are named
    // once for several rows.
    const QString exportAsk = R"(settings.export_backup requires a non-empty "path" string parameter.)";
    const QString exportAbsolute = R"(settings.export_backup requires an absolute path to a file on this computer.)";
    const QString restoreAsk = R"(settings.restore_backup requires a non-empty "path" string parameter.)";
    const QString restoreAbsolute = R"(settings.restore_backup requires an absolute path to a file on this computer.)";
    QTest::newRow("export, no path") << "settings.export_backup"
                                     << "{}" << exportAsk << false;
    QTest::newRow("export, number") << "settings.export_backup"
                                    << R"({"path": 3})" << exportAsk << false;
    QTest::newRow("export, blank") << "settings.export_backup"
                                   << R"({"path": "  "})" << exportAsk << false;
    QTest::newRow("export, relative") << "settings.export_backup"
                                      << R"({"path": "backup.liftora.json"})" << exportAbsolute << false;
    // The path begins with a slash but names a host and a share, so it is refused as not being a
    // file on this computer.
    QTest::newRow("export, another machine") << "settings.export_backup"
                                             << R"({"path": "//host/share/b.json"})" << exportAbsolute << false;
    // The action has nobody to ask about replacing a file, so it refuses where the export button
    // would open a question.
    QTest::newRow("export over another file")
        << "settings.export_backup"
        << R"({"path": "%1/notes.txt"})"
        << R"("%1/notes.txt" exists and is not a Liftora backup; it was left as it is. Choose another file name.)"
        << true;
    QTest::newRow("export into a missing folder") << "settings.export_backup"
                                                  << R"({"path": "%1/gone/b.liftora.json"})"
                                                  << R"(The folder "%1/gone" does not exist.)" << true;
    // A path under another key counts as no path: unknown parameters do not stand in for the
    // required one.
    QTest::newRow("restore, no path") << "settings.restore_backup"
                                      << R"({"file": "x"})" << restoreAsk << false;
    QTest::newRow("restore, relative") << "settings.restore_backup"
                                       << R"({"path": "b.liftora.json"})" << restoreAbsolute << false;
    QTest::newRow("restore, missing file") << "settings.restore_backup"
                                           << R"({"path": "%1/gone.liftora.json"})"
                                           << R"(The file "%1/gone.liftora.json" does not exist.)" << true;
    // The test does not create b.liftora.json, yet the message is about the mode and not about a
    // missing file. So the parameters are checked before the file is looked at.
    QTest::newRow("restore, unknown mode")
        << "settings.restore_backup"
        << R"({"path": "%1/b.liftora.json", "mode": "replace"})"
        << R"(settings.restore_backup: "mode" must be "merge" or "back_to_backup".)" << false;
    QTest::newRow("restore, removing while merging")
        << "settings.restore_backup"
        << R"({"path": "%1/b.liftora.json", "remove_newer": true})"
        << R"(settings.restore_backup: "remove_newer" needs "mode" "back_to_backup".)" << false;
    // The file holds "my notes", and its first letter cannot begin a JSON value here, hence the
    // error at byte 1.
    QTest::newRow("restore, not a backup")
        << "settings.restore_backup"
        << R"({"path": "%1/notes.txt"})"
        << R"(The file "%1/notes.txt" is not a Liftora backup: it is not JSON (error at byte 1).)" << true;
}

void TestDataCard::actionFailures()
{
    QFETCH(QString, id);
    QFETCH(QString, params);
    QFETCH(QString, message);
    QFETCH(bool, noticed);
    // Gives the store an exercise, so that a failed restore that wiped or changed the data would
    // show in the count at the end.
    addRows();
    QFile notes(path(QStringLiteral("notes.txt")));
    QVERIFY(notes.open(QIODevice::WriteOnly));
    notes.write("my notes");
    notes.close();
    const qint64 exercises = exerciseCount();

    // An expected message that does not arrive fails the test in Qt, so it is announced for the
    // rows where work starts and not for the others.
    if (noticed)
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^backup not (written|restored)")));
    // Calling arg() on a text without a placeholder prints a Qt warning, so texts without %1 are
    // passed through as they are.
    const auto withFolder = [&](const QString &text) {
        return text.contains(QStringLiteral("%1")) ? text.arg(m_dir->path()) : text;
    };
    QCOMPARE(runError(action(id), json(withFolder(params))), withFolder(message));
    QCOMPARE(contentOf(path(QStringLiteral("notes.txt"))), QByteArray("my notes"));
    QCOMPARE(exerciseCount(), exercises);
    // A failure has to release the card too, or later exports and imports would be turned away.
    QVERIFY(!m_card->busy());
    // The notice appears exactly for the rows marked as noticed: a call refused for its parameters
    // does not disturb the user.
    QCOMPARE(m_scope->noticeHost()->isVisible(), noticed);
    if (noticed)
        QVERIFY(m_scope->noticeHost()->message().startsWith(QStringLiteral("The backup could not be ")));
}

void TestDataCard::actionsAnswerWithTheCounts()
{
    addRows();
    const QString file = path(QStringLiteral("all.liftora.json"));
    // Records the card's busy flag at each change. One export must give exactly true, then false.
    QList<bool> busy;
    connect(m_card.get(), &DataCardState::workChanged, this, [&] { busy.append(m_card->busy()); });

    const McpJson written = await(action("settings.export_backup").handler(McpJson{{"path", file.toStdString()}}));
    // A phase, an exercise, its configuration and set, a workout and its set.
    QCOMPARE(QString::fromStdString(written.dump()),
             QStringLiteral(R"({"path":"%1","rows":6,"tables":{"phases":1,"exercise_tags":0,"exercises":1,)"
                            R"("exercise_tag_assignments":0,"exercise_phase_configs":1,"exercise_phase_sets":1,)"
                            R"("workout_plans":0,"workout_plan_exercises":0,"workout_sessions":1,"workout_sets":1}})")
                 .arg(file));
    QCOMPARE(m_scope->noticeHost()->message(), QStringLiteral("Backup saved: all.liftora.json (6 rows)"));
    // Clears the export's notice so that the one read after the restore is new.
    m_scope->noticeHost()->dismiss();
    // The card showed the work while it ran.
    QCOMPARE(busy, QList<bool>({true, false}));

    // With an empty store each row of the backup is missing, so the restore must report six added
    // and none replaced or kept.
    await(store()->wipeAllUserData());
    const McpJson restored = await(action("settings.restore_backup").handler(McpJson{{"path", file.toStdString()}}));
    QCOMPARE(restored["added"].get<int>(), 6);
    QCOMPARE(restored["replaced"].get<int>(), 0);
    QCOMPARE(restored["kept"].get<int>(), 0);
    QCOMPARE(QString::fromStdString(restored["tables"]["exercise_phase_sets"].dump()),
             QStringLiteral(R"({"added":1,"replaced":0,"kept":0,"removed":0})"));
    QCOMPARE(m_scope->noticeHost()->message(), QStringLiteral("Backup restored: 6 added, 0 replaced, 0 kept"));
    QCOMPARE(exerciseCount(), qint64(1));
    // Restored rows count as not yet synchronised, so they reach the server later. The figure is
    // lower than the six rows added.
    QCOMPARE(await(store()->countUnsyncedItems()), 4);

    // Deleted since: the preview says what each mode would do, and going back brings it back.
    await(store()->softDeleteExercise(await(store()->getAllExercises()).first().id));
    const McpJson preview =
        await(action("settings.restore_backup").handler(McpJson{{"path", file.toStdString()}, {"preview", true}}));
    // The deletion is newer than the backup, so merging keeps it: one kept, nothing replaced.
    QCOMPARE(QString::fromStdString(preview["merge"]["tables"]["exercises"].dump()),
             QStringLiteral(R"({"added":0,"replaced":0,"kept":1,"removed":0})"));
    // A soft-deleted exercise still has its row, so going back to the backup replaces that row and
    // does not add one.
    QCOMPARE(QString::fromStdString(preview["back_to_backup"]["tables"]["exercises"].dump()),
             QStringLiteral(R"({"added":0,"replaced":1,"kept":0,"removed":0})"));
    // Still none: the preview worked out both outcomes without changing the store.
    QCOMPARE(exerciseCount(), qint64(0));
    const McpJson back = await(
        action("settings.restore_backup").handler(McpJson{{"path", file.toStdString()}, {"mode", "back_to_backup"}}));
    QCOMPARE(back["replaced"].get<int>(), 1);
    QCOMPARE(exerciseCount(), qint64(1));

    // While other work runs on the card, the assistant is told to wait.
    QVERIFY(m_card->beginWork(QStringLiteral("CSV")));
    QCOMPARE(runError(action("settings.restore_backup"), McpJson{{"path", file.toStdString()}}),
             QStringLiteral("Another export or import is running; try again when it has finished."));
    m_card->endWork();
}

void TestDataCard::restoreButtonOffersBothModes()
{
    addRows();
    const QString file = path(QStringLiteral("b.liftora.json"));
    // Written directly and not through the card, so no file dialog, notice or busy state is left
    // over from preparing the file.
    await(transfer::exportBackup(store(), file, transfer::Overwrite::backupsOnly));
    // Since the backup: its exercise deleted, another one added.
    const QString kept = await(store()->getAllExercises()).first().id;
    await(store()->softDeleteExercise(kept));
    await(store()->insertExercise(db::companions::exercise({}, QStringLiteral("Neu"))));
    pickerAnswers(file);

    // The open dialog offers backups first, from the documents folder; the question has the
    // counts of both modes.
    m_card->restoreBackup();
    QVERIFY(waitForDialog());
    QCOMPARE(m_asked.size(), 1);
    QCOMPARE(m_asked[0].mode, FileChooserOptions::Mode::Open);
    QCOMPARE(m_asked[0].nameFilters.first(), QStringLiteral("Liftora backup (*.liftora.json)"));
    QCOMPARE(dialog().value("title").toString(), QStringLiteral("Restore this backup?"));
    QCOMPARE(dialog().value("confirmLabel").toString(), QStringLiteral("Merge"));
    QCOMPARE(dialog().value("data").toMap().value("alternativeLabel").toString(), QStringLiteral("Back to the backup"));
    // The backup has six rows. Merging leaves all six as they are, the later deletion included.
    // Going back replaces the deleted exercise's row and leaves the other five, hence 1 replaced
    // and 5 kept.
    QCOMPARE(dialog().value("message").toString(),
             QStringLiteral("How should \"b.liftora.json\" be restored?\n\nMerge\n\nWhat is missing here is added, and "
                            "what the backup holds in a newer version is replaced. Later changes stay, and what was "
                            "deleted since stays deleted: 0 added, 0 replaced, 6 kept.\n\nBack to the backup\n\nEvery "
                            "row of the backup is put back as it was then, and what was deleted since comes back: 0 "
                            "added, 1 replaced, 5 kept.\n\nPhotos are not part of a backup and are not restored."));
    // Closing the question without an answer cancels the restore.
    m_scope->dialogHost()->dismiss();
    // Waits for the card as well as the dialog, because the next restore is not taken while the
    // card is busy.
    QVERIFY(test::waitUntil([&] { return !m_scope->dialogHost()->isOpen() && !m_card->busy(); }));
    // The one live exercise is the one added since the backup; the deleted one stayed deleted.
    QCOMPARE(exerciseCount(), qint64(1));

    // Back to the backup, and what was added since goes too: the new exercise and its
    // (none here) rows.
    m_card->restoreBackup();
    QVERIFY(waitForDialog());
    m_scope->dialogHost()->answer(QStringLiteral("alternative"));
    // Waits for the title and not just for an open dialog, because the first question may still be
    // the current one right after it was answered.
    QVERIFY(test::waitUntil(
        [&] { return dialog().value("title").toString() == QStringLiteral("Keep what was added since?"); }));
    QCOMPARE(dialog().value("message").toString(),
             QStringLiteral("Rows added after the backup was written (exercises, sets, workouts and the like): 1. "
                            "They stay unless they are removed too; the running workout always stays."));
    // Here the third button means removing the newer rows too. The one row counted in the question
    // is the exercise added after the backup.
    m_scope->dialogHost()->answer(QStringLiteral("alternative"));
    QVERIFY(test::waitUntil([&] { return !m_card->busy() && m_scope->noticeHost()->isVisible(); }));
    // The replaced row is the deleted exercise coming back, and the removed one is the exercise
    // added since.
    QCOMPARE(m_scope->noticeHost()->message(),
             QStringLiteral("Backup restored: 0 added, 1 replaced, 5 kept, 1 removed"));
    const QList<db::Exercise> live = await(store()->getAllExercises());
    QCOMPARE(live.size(), 1);
    QCOMPARE(live.first().id, kept);
    // Leaves no old notice for the next restore's message to be confused with.
    m_scope->noticeHost()->dismiss();

    // Into an empty store, merging adds everything.
    await(store()->wipeAllUserData());
    m_card->restoreBackup();
    QVERIFY(waitForDialog());
    // A plain `true` is the confirm button, here "Merge". The second question is not asked on this
    // path.
    m_scope->dialogHost()->answer(true);
    QVERIFY(test::waitUntil([&] { return exerciseCount() == 1 && !m_card->busy(); }));
    QCOMPARE(m_scope->noticeHost()->message(), QStringLiteral("Backup restored: 6 added, 0 replaced, 0 kept"));

    // Cancelling the file dialog does nothing at all.
    pickerAnswers(QString());
    m_card->restoreBackup();
    // Waits until the file dialog was asked, since checking at once for a missing question would
    // pass before the restore had got that far.
    QVERIFY(test::waitUntil([&] { return m_asked.size() == 1; }));
    QVERIFY(!m_scope->dialogHost()->isOpen());
}

// Unlike the assistant's action, the button may replace a file that is not a backup, but only
// after a yes. A no leaves the file's content untouched.
void TestDataCard::exportButtonAsksBeforeReplacingAnotherFile()
{
    addRows();
    const QString file = path(QStringLiteral("thesis.txt"));
    QFile other(file);
    QVERIFY(other.open(QIODevice::WriteOnly));
    other.write("chapter 1");
    other.close();
    pickerAnswers(file);

    m_card->exportBackup();
    QVERIFY(waitForDialog());
    QCOMPARE(m_asked[0].mode, FileChooserOptions::Mode::Save);
    QCOMPARE(m_asked[0].suggestedName, transfer::suggestedBackupName(QDate::currentDate()));
    QCOMPARE(dialog().value("title").toString(), QStringLiteral("Replace this file?"));
    QCOMPARE(dialog().value("message").toString(),
             QStringLiteral("\"thesis.txt\" exists and is not a Liftora backup. Replace it with the backup?"));
    // The refusal has to keep the file byte for byte, so its content is compared and not just its
    // existence.
    m_scope->dialogHost()->answer(false);
    QVERIFY(test::waitUntil([&] { return !m_scope->dialogHost()->isOpen(); }));
    QCOMPARE(contentOf(file), QByteArray("chapter 1"));

    m_card->exportBackup();
    QVERIFY(waitForDialog());
    m_scope->dialogHost()->answer(true);
    // The file and the notice are waited for separately: the file becomes a valid backup before
    // the notice about it is shown.
    QVERIFY(test::waitUntil([&] { return transfer::isLiftoraBackup(file); }));
    QVERIFY(test::waitUntil([&] { return m_scope->noticeHost()->message() == "Backup saved: thesis.txt (6 rows)"; }));

    // An earlier backup is replaced without a question; a bare name gets the backup's ending.
    pickerAnswers(path(QStringLiteral("plain")));
    m_card->exportBackup();
    // The card takes the next export once this one has ended, not as soon as its file exists.
    QVERIFY(test::waitUntil(
        [&] { return transfer::isLiftoraBackup(path(QStringLiteral("plain.liftora.json"))) && !m_card->busy(); }));
    pickerAnswers(path(QStringLiteral("plain.liftora.json")));
    m_card->exportBackup();
    // Needs both conditions: the card is also idle before it has begun, so the idle state alone
    // would not show that the export ran.
    QVERIFY(test::waitUntil([&] { return m_asked.size() == 1 && !m_card->busy(); }));
    QVERIFY(!m_scope->dialogHost()->isOpen());
}

void TestDataCard::csvButtonsWaitForTheirHandler()
{
    // The history CSV's handler is attached with the card (tst_history_csv_actions follows it
    // through the dialogs); without it the buttons do nothing.
    QVERIFY(m_card->historyCsvAvailable());
    // Counts the requests the card sends out, which keeps this test apart from what the handler
    // does with them.
    int exports = 0;
    int imports = 0;
    connect(m_card.get(), &DataCardState::historyCsvExportRequested, this, [&] { ++exports; });
    connect(m_card.get(), &DataCardState::historyCsvImportRequested, this, [&] { ++imports; });
    m_card->setHistoryCsvAvailable(false);
    m_card->exportHistoryCsv();
    m_card->importHistoryCsv();
    // Neither button sends a request while the handler is marked as missing.
    QCOMPARE(exports + imports, 0);
    m_card->setHistoryCsvAvailable(true);
    // The real handler is attached and answers the requests below, so its dialogs need an answer
    // that ends them without a file.
    pickerAnswers(QString()); // the file dialogs are cancelled
    m_card->exportHistoryCsv();
    m_card->importHistoryCsv();
    QCOMPARE(exports, 1);
    QCOMPARE(imports, 1);
}

// Each kind of file keeps the folder it was last chosen in; a cancelled dialog or a folder gone
// since leaves the documents folder.
void TestDataCard::fileDialogsOpenWhereTheirKindWasLastChosen()
{
    addRows();
    const QString documents = FileChooser::documentsFolder().toLocalFile();
    QVERIFY(QDir(m_dir->path()).mkpath(QStringLiteral("backups")));
    const QString backups = path(QStringLiteral("backups"));
    // Opens a dialog, cancels it and returns the folder it was told to start in. If no dialog
    // comes, the text "not asked" makes the comparison fail with a readable reason.
    const auto askedFolder = [&](const std::function<void()> &open) {
        pickerAnswers(QString());
        open();
        return test::waitUntil([&] { return m_asked.size() == 1 && !m_card->busy(); }) ? m_asked[0].folder.toLocalFile()
                                                                                       : QStringLiteral("not asked");
    };
    QCOMPARE(askedFolder([&] { m_card->exportBackup(); }), documents);
    // Asked a second time to show that the cancelled dialog before it left no folder behind.
    QCOMPARE(askedFolder([&] { m_card->exportBackup(); }), documents);

    pickerAnswers(QDir(backups).filePath(QStringLiteral("b.liftora.json")));
    m_card->exportBackup();
    QVERIFY(test::waitUntil([&] { return transfer::isLiftoraBackup(QDir(backups).filePath("b.liftora.json")); }));
    // The file exists before the export has ended, and a dialog asked for while the card is still
    // busy would not open.
    QVERIFY(test::waitUntil([&] { return !m_card->busy(); }));
    // Export and restore count as one kind of file, so a folder chosen while exporting is offered
    // for restoring too.
    QCOMPARE(askedFolder([&] { m_card->restoreBackup(); }), backups);
    QCOMPARE(askedFolder([&] { m_card->exportBackup(); }), backups);
    // The history CSV is a different kind and has not been chosen anywhere yet, so the backups'
    // folder does not carry over to it.
    QCOMPARE(askedFolder([&] { m_card->exportHistoryCsv(); }), documents);

    // Removes the remembered folder from the disk; the next dialog must fall back to the documents
    // folder instead of opening at a path that is gone.
    QVERIFY(QDir(backups).removeRecursively());
    QCOMPARE(askedFolder([&] { m_card->restoreBackup(); }), documents);
}

void TestDataCard::signOutAndDeletionOfferABackupFirst_data()
{
    QTest::addColumn<bool>("deletion");
    QTest::addColumn<QString>("label");
    QTest::newRow("sign-out") << false << "Export backup first";
    QTest::newRow("deletion") << true << "Export backup first";
}

void TestDataCard::signOutAndDeletionOfferABackupFirst()
{
    QFETCH(bool, deletion);
    QFETCH(QString, label);
    QObject screen;
    // Starts either flow without awaiting it. The flow stops at its question, and the test has to
    // go on in order to answer it, so awaiting here would wait forever.
    const auto start = [&] {
        auto task = deletion ? performDeleteAccount(&screen, m_scope.get()) : performSafeLogout(&screen, m_scope.get());
        Q_UNUSED(task)
    };

    // Nothing would be lost: no third button.
    start();
    QVERIFY(waitForDialog());
    // The store is empty at this point, so there is nothing to back up and the offer would be
    // pointless.
    QVERIFY(!dialog().value("data").toMap().contains("alternativeLabel"));
    m_scope->dialogHost()->answer(false);
    QVERIFY(test::waitUntil([&] { return !m_scope->dialogHost()->isOpen(); }));

    // With a workout and unsynchronised rows: a backup first, then the same question again.
    addRows();
    const QString file = path(QStringLiteral("before.liftora.json"));
    pickerAnswers(file);
    start();
    QVERIFY(waitForDialog());
    // Sign-out and deletion have different titles, so the first one is kept and compared with the
    // question that returns after the backup.
    const QString title = dialog().value("title").toString();
    QCOMPARE(dialog().value("data").toMap().value("alternativeLabel").toString(), label);
    m_scope->dialogHost()->answer(QStringLiteral("alternative"));
    QVERIFY(test::waitUntil([&] { return transfer::isLiftoraBackup(file); }));
    // Choosing the backup does not count as agreeing: the flow asks again and nothing has been
    // signed out or deleted yet.
    QVERIFY(waitForDialog());
    QCOMPARE(dialog().value("title").toString(), title);
    m_scope->dialogHost()->answer(false);
    QVERIFY(test::waitUntil([&] { return !m_scope->dialogHost()->isOpen(); }));
    // After the final no, the exercise is still there, so neither the backup nor the refusal
    // touched the data.
    QCOMPARE(exerciseCount(), qint64(1));
}

QTEST_MAIN(TestDataCard)
#include "tst_data_card.moc"
