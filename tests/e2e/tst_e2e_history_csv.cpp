// The training history as CSV as an assistant moves it through the real app: a preview without
// writing, the import, the export, a second import that adds nothing, and a clear failure; the
// export safe to open in a spreadsheet and owner-only, and a huge field refused in one line.
#include "e2e_test_case.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>

#include <sys/stat.h>

using namespace liftora::e2e;

namespace {
// The bridge wraps an answer twice: its "result" holds an object whose own "result" is what the
// action returned. A level that is absent or no object becomes an empty object, and a count read
// from that is 0, so check "ok" before trusting a number taken from here.
QJsonObject resultOf(const QJsonObject &answer)
{
    return answer.value("result").toObject().value("result").toObject();
}
// The whole answer as text for QVERIFY2, so that a failed check prints the app's own error along
// with it.
QString describe(const QJsonObject &answer)
{
    return QString::fromUtf8(QJsonDocument(answer).toJson());
}
} // namespace

class TestE2eHistoryCsv : public E2eTestCase {
    Q_OBJECT
private Q_SLOTS:
    void importAndExportThroughTheBridge();
    void exportIsSafeToOpenAndRefusalsStayShort();
};

void TestE2eHistoryCsv::importAndExportThroughTheBridge()
{
    E2E_VERIFY(launch());
    E2E_VERIFY(app().waitForRoute(QStringLiteral("workout")));
    // The "ok" of app.navigate is not taken as arrival: the route is awaited on its own before a
    // settings action runs.
    QVERIFY(app().runAction(QStringLiteral("app.navigate"), {{"route", "settings"}}).value("ok").toBool());
    E2E_VERIFY(app().waitForRoute(QStringLiteral("settings")));
    const QString file = QStringLiteral(LIFTORA_TEST_DATA_DIR "/csv/common_layout.csv");

    // That the dry run writes nothing is proved by the real import further down: had the preview
    // stored the workouts, that import would find them present and not report 3 added.
    const QJsonObject preview =
        app().runAction(QStringLiteral("settings.import_history_csv"), {{"path", file}, {"dry_run", true}});
    QVERIFY2(preview.value("ok").toBool(), qPrintable(describe(preview)));
    QCOMPARE(resultOf(preview).value("sets").toInt(), 8);
    QCOMPARE(resultOf(preview).value("new_exercises").toArray().size(), 5);

    const QJsonObject imported = app().runAction(QStringLiteral("settings.import_history_csv"), {{"path", file}});
    QVERIFY2(imported.value("ok").toBool(), qPrintable(describe(imported)));
    // These counts belong to common_layout.csv and change with it; the 8 sets must equal what the
    // preview announced.
    QCOMPARE(resultOf(imported).value("workouts_added").toInt(), 3);
    QCOMPARE(resultOf(imported).value("sets_added").toInt(), 8);

    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("history.csv"));
    const QJsonObject exported = app().runAction(QStringLiteral("settings.export_history_csv"), {{"path", target}});
    QVERIFY2(exported.value("ok").toBool(), qPrintable(describe(exported)));
    // Three workouts out for three imported: the store held no others to export.
    QCOMPARE(resultOf(exported).value("workouts").toInt(), 3);
    QVERIFY(QFile::exists(target));

    // This reads the app's own export, not the first file again, so it checks the round trip: a
    // workout that came back changed in what identifies it would be added a second time.
    const QJsonObject again = app().runAction(QStringLiteral("settings.import_history_csv"), {{"path", target}});
    QVERIFY2(again.value("ok").toBool(), qPrintable(describe(again)));
    // A missing key would read as 0 as well; the 3 skipped workouts on the next line show that the
    // file was really read.
    QCOMPARE(resultOf(again).value("workouts_added").toInt(), 0);
    QCOMPARE(resultOf(again).value("workouts_skipped").toInt(), 3);

    const QString missing = dir.filePath(QStringLiteral("none.csv"));
    const QJsonObject failed = app().runAction(QStringLiteral("settings.import_history_csv"), {{"path", missing}});
    // The default of true makes an answer without "ok" fail here instead of passing as a refusal.
    QCOMPARE(failed.value("ok").toBool(true), false);
    QCOMPARE(failed.value("error").toString(),
             QStringLiteral("Exception: The file \"%1\" does not exist.").arg(missing));
}

void TestE2eHistoryCsv::exportIsSafeToOpenAndRefusalsStayShort()
{
    // The app inherits the widest umask: its export must still be the owner's alone.
    const mode_t previous = ::umask(0);
    // A child process takes its umask when it is created, so the launch has to lie between the two
    // umask calls. The result is kept and checked only after the old mask is back, because a check
    // that returns early would leave the test process itself at 0.
    const bool launched = launch();
    ::umask(previous);
    E2E_VERIFY(launched);
    E2E_VERIFY(app().waitForRoute(QStringLiteral("workout")));
    QVERIFY(app().runAction(QStringLiteral("app.navigate"), {{"route", "settings"}}).value("ok").toBool());
    E2E_VERIFY(app().waitForRoute(QStringLiteral("settings")));

    QTemporaryDir dir;
    // Writes a file into the temporary folder and returns its path. A short write counts as a
    // failure too. It ends in qFatal because QVERIFY returns without a value, which a lambda
    // returning a QString cannot do. The file is closed when the lambda ends, so the bytes are on
    // disk before the app gets the path.
    const auto write = [&](const QString &name, const QByteArray &bytes) {
        QFile file(dir.filePath(name));
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            qFatal("cannot write %s", qPrintable(file.fileName()));
        return file.fileName();
    };
    // Another tracker's file, whose names and notes start like formulas.
    const QString other =
        write(QStringLiteral("other.csv"), "Date,Workout Name,Exercise Name,Weight,Reps,Notes\n"
                                           "2024-03-05 18:30,\"=cmd|' /C calc'!A0\",@SUM(A1),-2.5,8,+1 rep\n");
    const QJsonObject imported = app().runAction(QStringLiteral("settings.import_history_csv"), {{"path", other}});
    QVERIFY2(imported.value("ok").toBool(), qPrintable(describe(imported)));

    const QString target = dir.filePath(QStringLiteral("history.csv"));
    const QJsonObject exported = app().runAction(QStringLiteral("settings.export_history_csv"), {{"path", target}});
    QVERIFY2(exported.value("ok").toBool(), qPrintable(describe(exported)));
    struct stat info {};
    QCOMPARE(::stat(QFile::encodeName(target).constData(), &info), 0);
    // The mask drops the file type and keeps the permission, setuid, setgid and sticky bits: a
    // mode of 0100600 becomes 0600. With a umask of 0 nothing but the app itself can have taken
    // the group and other bits away.
    QCOMPARE(info.st_mode & 07777, mode_t(0600));
    QFile file(target);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // The workout name, the exercise name and the note get a leading apostrophe, while -2.5 stays
    // bare: it starts with a minus but is a number. The text compared begins after the date, so
    // the date's format is not pinned here.
    QVERIFY2(bytes.contains("'=cmd|' /C calc'!A0,0s,'@SUM(A1),1,-2.5,kg,8,,,,'+1 rep,,working,\r\n"),
             bytes.constData());

    // Read back, the same workout: the apostrophes are ours and go again.
    const QJsonObject again =
        app().runAction(QStringLiteral("settings.import_history_csv"), {{"path", target}, {"dry_run", true}});
    QVERIFY2(again.value("ok").toBool(), qPrintable(describe(again)));
    // A dry run counts known workouts under "workouts_already_present", the real import under
    // "workouts_skipped".
    QCOMPARE(resultOf(again).value("workouts_already_present").toInt(), 1);

    // A field of a megabyte is refused with a message of one line.
    const QString big = write(QStringLiteral("big.csv"),
                              "Date,Exercise Name,Weight\n2024-03-05,Row," + QByteArray(1 << 20, '9') + "x\n");
    const QJsonObject refused = app().runAction(QStringLiteral("settings.import_history_csv"), {{"path", big}});
    QCOMPARE(refused.value("ok").toBool(true), false);
    QCOMPARE(refused.value("error").toString(),
             QStringLiteral("Exception: The file has lines that cannot be read, so nothing was imported. Line 2: The "
                            "weight \"%1…%2x\" is not a number.")
                 .arg(QString(50, u'9'), QString(28, u'9')));
}

// The test process needs no display of its own, for the window belongs to the app it launches.
QTEST_GUILESS_MAIN(TestE2eHistoryCsv)
#include "tst_e2e_history_csv.moc"
