// The training history as CSV as an assistant moves it through the real app: a preview without
// writing, the import, the export, a second import that adds nothing, and a clear failure.
#include "e2e_test_case.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>

using namespace liftora::e2e;

namespace {
// Unwraps the action's own values from the two nested "result" objects. If either is missing, the
// outcome is an empty object, and counts read from it are 0.
QJsonObject resultOf(const QJsonObject &answer)
{
    return answer.value("result").toObject().value("result").toObject();
}
// The whole answer as text for failure messages, so that the app's error is shown along with the
// failed check.
QString describe(const QJsonObject &answer) { return QString::fromUtf8(QJsonDocument(answer).toJson()); }
} // namespace

class TstE2eHistoryCsv : public E2eTestCase {
    Q_OBJECT
private Q_SLOTS:
    void importAndExportThroughTheBridge();
};

void TstE2eHistoryCsv::importAndExportThroughTheBridge()
{
    E2E_VERIFY(launch());
    E2E_VERIFY(app().waitForRoute(QStringLiteral("workout")));
    QVERIFY(app().runAction(QStringLiteral("app.navigate"), {{"route", "settings"}}).value("ok").toBool());
    E2E_VERIFY(app().waitForRoute(QStringLiteral("settings")));
    // The macro has to be a string literal, because it is joined with the rest of the path at
    // compile time.
    const QString file = QStringLiteral(LIFTORA_TEST_DATA_DIR "/csv/common_layout.csv");

    // The preview must come before the import: its five exercises are new only while the store
    // does not have them. That it wrote nothing shows in the next step, where all 3 workouts and 8
    // sets still count as added.
    const QJsonObject preview =
        app().runAction(QStringLiteral("settings.import_history_csv"), {{"path", file}, {"dry_run", true}});
    QVERIFY2(preview.value("ok").toBool(), qPrintable(describe(preview)));
    QCOMPARE(resultOf(preview).value("sets").toInt(), 8);
    QCOMPARE(resultOf(preview).value("new_exercises").toArray().size(), 5);

    const QJsonObject imported = app().runAction(QStringLiteral("settings.import_history_csv"), {{"path", file}});
    QVERIFY2(imported.value("ok").toBool(), qPrintable(describe(imported)));
    QCOMPARE(resultOf(imported).value("workouts_added").toInt(), 3);
    QCOMPARE(resultOf(imported).value("sets_added").toInt(), 8);

    // The directory is new and is removed with its content at the end of the test. The target
    // therefore cannot exist beforehand, and its existence after the export proves that the app
    // wrote it.
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("history.csv"));
    const QJsonObject exported = app().runAction(QStringLiteral("settings.export_history_csv"), {{"path", target}});
    QVERIFY2(exported.value("ok").toBool(), qPrintable(describe(exported)));
    QCOMPARE(resultOf(exported).value("workouts").toInt(), 3);
    QVERIFY(QFile::exists(target));

    // Reads back the app's own export rather than the first file, so this also checks that
    // exported workouts are recognised: of 3 exported, 0 are added and 3 skipped.
    const QJsonObject again = app().runAction(QStringLiteral("settings.import_history_csv"), {{"path", target}});
    QVERIFY2(again.value("ok").toBool(), qPrintable(describe(again)));
    QCOMPARE(resultOf(again).value("workouts_added").toInt(), 0);
    QCOMPARE(resultOf(again).value("workouts_skipped").toInt(), 3);

    const QString missing = dir.filePath(QStringLiteral("none.csv"));
    const QJsonObject failed = app().runAction(QStringLiteral("settings.import_history_csv"), {{"path", missing}});
    // A missing "ok" would read as true and fail the comparison.
    QCOMPARE(failed.value("ok").toBool(true), false);
    // The message names the full path as it was passed in, so the expected text is built from the
    // same variable.
    QCOMPARE(failed.value("error").toString(), QStringLiteral("Exception: The file \"%1\" does not exist.").arg(missing));
}

QTEST_GUILESS_MAIN(TstE2eHistoryCsv)
#include "tst_e2e_history_csv.moc"
