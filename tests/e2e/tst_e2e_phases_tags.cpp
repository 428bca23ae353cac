// The settings route and the phases and tags pages as an assistant drives them: open a page from
// the settings, see its actions listed under its sub-route, create, activate and list through the
// bridge, and come back; a backup written and restored through the bridge. With LIFTORA_CAPTURE_DIR set, the captures
// are kept there.
#include "e2e_test_case.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>

using namespace liftora::e2e;

namespace {
// Takes the action's own values out of the two nested "result" objects. It gives an empty object
// when either is absent, so a failed action shows up as empty strings and zeros unless "ok" is
// checked first.
QJsonObject resultOf(const QJsonObject &answer)
{
    return answer.value("result").toObject().value("result").toObject();
}

// Makes the full answer readable in the message of a failed check.
QString describe(const QJsonObject &answer)
{
    return QString::fromUtf8(QJsonDocument(answer).toJson());
}
} // namespace

class TestE2ePhasesTags : public E2eTestCase {
    Q_OBJECT
private Q_SLOTS:
    void settingsListsItsActions_data();
    void settingsListsItsActions();
    void phasesThroughTheBridge();
    void tagsThroughTheBridge();
    void backupThroughTheBridge();

private:
    bool openFromSettings(const QString &action, const QString &route);
};

// Goes from the start route to the settings, runs the action that opens the page and waits for the
// page's route. It returns false at the first step that fails instead of using QVERIFY, which
// would leave only this helper; the caller's check then ends the test.
bool TestE2ePhasesTags::openFromSettings(const QString &action, const QString &route)
{
    if (!app().waitForRoute(QStringLiteral("workout")))
        return false;
    const QJsonObject navigated = app().runAction(QStringLiteral("app.navigate"), {{"route", "settings"}});
    if (!navigated.value("ok").toBool() || !app().waitForRoute(QStringLiteral("settings")))
        return false;
    // The opening actions are listed under the settings route and not under the pages they open,
    // so the settings route must be reached first.
    const QJsonObject opened = app().runAction(action);
    if (!opened.value("ok").toBool())
        return false;
    return app().waitForRoute(route);
}

// The slot runs once for each row, each time with its own launch. The theme is also part of the
// capture's name, so that the dark capture does not replace the light one.
void TestE2ePhasesTags::settingsListsItsActions_data()
{
    QTest::addColumn<QString>("theme");
    QTest::newRow("light") << "light";
    QTest::newRow("dark") << "dark";
}

void TestE2ePhasesTags::settingsListsItsActions()
{
    QFETCH(QString, theme);
    AppOptions options;
    // Handed over before the launch, so the app starts in the row's theme without
    // settings.set_theme being run.
    options.preferences.insert(QStringLiteral("theme_mode"), theme);
    options.preferences.insert(QStringLiteral("locale"), QStringLiteral("en"));
    options.windowSize = QSize(1100, 1000);
    E2E_VERIFY(launch(options));
    E2E_VERIFY(app().waitForRoute(QStringLiteral("workout")));
    QVERIFY(app().runAction(QStringLiteral("app.navigate"), {{"route", "settings"}}).value("ok").toBool());
    E2E_VERIFY(app().waitForRoute(QStringLiteral("settings")));
    // The whole list is compared, order included: a new settings action has to be entered here at
    // its place.
    QCOMPARE(app().listedActionIds(),
             QStringList({"app.navigate", "settings.set_theme", "settings.set_language", "settings.set_weight_unit",
                          "settings.set_active_phase", "settings.set_distance_unit", "settings.open_phases",
                          "settings.open_tags", "settings.export_backup", "settings.restore_backup",
                          "settings.export_history_csv", "settings.import_history_csv"}));

    // A refused value changes nothing; an accepted one answers with what it applied.
    const QJsonObject refused = app().runAction(QStringLiteral("settings.set_theme"), {{"mode", "Dark"}});
    QCOMPARE(refused.value("ok").toBool(true), false);
    // A mode must match exactly, so "Dark" is refused although "dark" is valid; phase names,
    // further down, are matched more loosely.
    QCOMPARE(refused.value("error").toString(),
             QStringLiteral("Exception: Invalid mode \"Dark\". Must be one of: \"system\", \"light\", \"dark\"."));
    const QJsonObject unit = app().runAction(QStringLiteral("settings.set_weight_unit"), {{"unit", "lbs"}});
    QVERIFY2(unit.value("ok").toBool(), qPrintable(describe(unit)));
    QCOMPARE(resultOf(unit).value("unit").toString(), QStringLiteral("lbs"));
    // The name is found despite the leading space and the small letter, and the answer carries the
    // stored spelling: " standard" comes back as "Standard".
    const QJsonObject phase =
        app().runAction(QStringLiteral("settings.set_active_phase"), {{"phase_name", " standard"}});
    QVERIFY2(phase.value("ok").toBool(), qPrintable(describe(phase)));
    QCOMPARE(resultOf(phase).value("phase_name").toString(), QStringLiteral("Standard"));
    keepCapture(QStringLiteral("e2e-settings-") + theme);
}

void TestE2ePhasesTags::phasesThroughTheBridge()
{
    E2E_VERIFY(launch());
    E2E_VERIFY(openFromSettings(QStringLiteral("settings.open_phases"), QStringLiteral("phases")));
    QCOMPARE(app().appState().value("route_title").toString(), QStringLiteral("Phases"));
    // On the sub-route the settings actions are gone and app.navigate is what remains of them,
    // which is why the way back at the end goes through it.
    QCOMPARE(app().listedActionIds(), QStringList({"app.navigate", "phases.create", "phases.update", "phases.delete",
                                                   "phases.set_active", "phases.list"}));

    // The colour is trimmed and put in lower case before it is stored: "Purple " becomes "purple".
    // The name keeps its capital letter.
    const QJsonObject created =
        app().runAction(QStringLiteral("phases.create"), {{"name", "Kraft"}, {"color", "Purple "}});
    QVERIFY2(created.value("ok").toBool(), qPrintable(describe(created)));
    const QJsonObject phase = resultOf(created);
    QCOMPARE(phase.value("name").toString(), QStringLiteral("Kraft"));
    QCOMPARE(phase.value("color").toString(), QStringLiteral("purple"));
    // The id ties the steps together: activating by name and listing must both lead back to this
    // same phase.
    const QString id = phase.value("phase_id").toString();
    QCOMPARE(id.size(), 36);

    // Spaces on both sides and capitals do not matter for the lookup: " KRAFT " finds "Kraft".
    const QJsonObject active = app().runAction(QStringLiteral("phases.set_active"), {{"name", " KRAFT "}});
    QVERIFY2(active.value("ok").toBool(), qPrintable(describe(active)));
    QCOMPARE(resultOf(active).value("phase_id").toString(), id);

    const QJsonObject listed = app().runAction(QStringLiteral("phases.list"));
    QVERIFY2(listed.value("ok").toBool(), qPrintable(describe(listed)));
    const QJsonArray phases = resultOf(listed).value("phases").toArray();
    // The first-run phase Standard and the new one. Activating Kraft must also have switched
    // Standard off, for one call has to change both flags.
    QCOMPARE(phases.size(), 2);
    QCOMPARE(phases[0].toObject().value("name").toString(), QStringLiteral("Standard"));
    QCOMPARE(phases[0].toObject().value("is_active").toBool(true), false);
    // Compared as a whole object, so an extra or missing key fails as well as a wrong value.
    QCOMPARE(phases[1].toObject(),
             QJsonObject({{"id", id}, {"name", "Kraft"}, {"color", "purple"}, {"is_active", true}}));

    // The last-phase rule and the lookup message as the assistant reads them.
    const QJsonObject unknown = app().runAction(QStringLiteral("phases.delete"), {{"name", "Deload"}});
    // The names offered come in the order of the list above, Standard before Kraft.
    QCOMPARE(unknown.value("error").toString(),
             QStringLiteral("Exception: No phase named \"Deload\". Available: Standard, Kraft."));
    keepCapture(QStringLiteral("e2e-phases"));

    // Leaving the page withdraws its sub-route: the settings route is reported again.
    QVERIFY(app().runAction(QStringLiteral("app.navigate"), {{"route", "settings"}}).value("ok").toBool());
    E2E_VERIFY(app().waitForRoute(QStringLiteral("settings")));
}

void TestE2ePhasesTags::tagsThroughTheBridge()
{
    E2E_VERIFY(launch());
    E2E_VERIFY(openFromSettings(QStringLiteral("settings.open_tags"), QStringLiteral("tags")));
    QCOMPARE(app().appState().value("route_title").toString(), QStringLiteral("Tags"));
    QCOMPARE(app().listedActionIds(),
             QStringList({"app.navigate", "tags.create", "tags.update", "tags.delete", "tags.list"}));

    // The name is trimmed as well: " Kraft" is stored as "Kraft".
    const QJsonObject created =
        app().runAction(QStringLiteral("tags.create"), {{"name", " Kraft"}, {"color", "Purple "}});
    QVERIFY2(created.value("ok").toBool(), qPrintable(describe(created)));
    QCOMPARE(resultOf(created).value("name").toString(), QStringLiteral("Kraft"));
    QCOMPARE(resultOf(created).value("color").toString(), QStringLiteral("purple"));
    const QString id = resultOf(created).value("tag_id").toString();

    // A new name of nothing but spaces means no renaming: the tag stays "Kraft" while its colour
    // changes. The answer holds just the id and the name, so the new colour has to be checked
    // through the list below.
    const QJsonObject updated =
        app().runAction(QStringLiteral("tags.update"), {{"name", "kraft"}, {"new_name", "  "}, {"color", "green"}});
    QVERIFY2(updated.value("ok").toBool(), qPrintable(describe(updated)));
    QCOMPARE(resultOf(updated), QJsonObject({{"tag_id", id}, {"name", "Kraft"}}));

    // The first-run tags and the new one, by name.
    const QJsonObject listed = app().runAction(QStringLiteral("tags.list"));
    QVERIFY2(listed.value("ok").toBool(), qPrintable(describe(listed)));
    QStringList names;
    // toArray() returns the array by value and the loop keeps it alive, although the objects it
    // was taken from are gone by the first pass.
    for (const QJsonValue &tag : resultOf(listed).value("tags").toArray()) {
        names << tag.toObject().value("name").toString();
        if (tag.toObject().value("id").toString() == id)
            QCOMPARE(tag.toObject().value("color").toString(), QStringLiteral("green"));
    }
    // Eight names for seven first-run tags and one new: Kraft stands between Core and Rücken,
    // where its name puts it and not at the end as the latest.
    QCOMPARE(names, QStringList({"Arme", "Beine", "Brust", "Cardio", "Core", "Kraft", "Rücken", "Schultern"}));

    // Deleting finds the tag whatever the case and answers with the stored name and the id, which
    // proves that the right tag went.
    const QJsonObject deleted = app().runAction(QStringLiteral("tags.delete"), {{"name", "KRAFT"}});
    QVERIFY2(deleted.value("ok").toBool(), qPrintable(describe(deleted)));
    QCOMPARE(resultOf(deleted), QJsonObject({{"tag_id", id}, {"name", "Kraft"}}));
    keepCapture(QStringLiteral("e2e-tags"));
}

void TestE2ePhasesTags::backupThroughTheBridge()
{
    E2E_VERIFY(launch());
    E2E_VERIFY(app().waitForRoute(QStringLiteral("workout")));
    QVERIFY(app().runAction(QStringLiteral("app.navigate"), {{"route", "settings"}}).value("ok").toBool());
    E2E_VERIFY(app().waitForRoute(QStringLiteral("settings")));
    // The first-run defaults are there once the phase Standard is.
    QTRY_COMPARE(
        app().runAction(QStringLiteral("settings.set_active_phase"), {{"phase_name", "Standard"}}).value("ok").toBool(),
        true);

    // The wait above comes before the export for a reason: a backup written while the defaults are
    // still being created could hold fewer rows than the store has a moment later.
    const QString file = QDir(app().documentsPath()).filePath(QStringLiteral("b.liftora.json"));
    const QJsonObject written = app().runAction(QStringLiteral("settings.export_backup"), {{"path", file}});
    QVERIFY2(written.value("ok").toBool(), qPrintable(describe(written)));
    // Kept as the measure for the restore, which must account for just as many rows.
    const qint64 rows = resultOf(written).value("rows").toInteger();
    // A lower bound and not an exact count, so that other rows in a fresh store do not break the
    // test.
    QVERIFY2(rows >= 8, qPrintable(describe(written))); // the phase Standard and seven tags
    QCOMPARE(resultOf(written).value("path").toString(), file);

    const QJsonObject restored = app().runAction(QStringLiteral("settings.restore_backup"), {{"path", file}});
    QVERIFY2(restored.value("ok").toBool(), qPrintable(describe(restored)));
    // The backup goes back into the store it came from, so each row is already there: none is
    // added and all are kept. With 8 rows written, that is 0 added and 8 kept.
    QCOMPARE(resultOf(restored).value("added").toInteger(), 0);
    QCOMPARE(resultOf(restored).value("kept").toInteger(), rows);
    keepCapture(QStringLiteral("e2e-backup-restored"));

    const QString notes = QDir(app().documentsPath()).filePath(QStringLiteral("notes.txt"));
    QFile text(notes);
    QVERIFY(text.open(QIODevice::WriteOnly));
    text.write("notes");
    // The app is another process and sees only what has left QFile's buffer; without the close it
    // could find an empty file.
    text.close();
    const QJsonObject refused = app().runAction(QStringLiteral("settings.export_backup"), {{"path", notes}});
    QCOMPARE(
        refused.value("error").toString(),
        QStringLiteral("Exception: \"%1\" exists and is not a Liftora backup; it was left as it is. Choose another "
                       "file name.")
            .arg(notes));
    // The same file serves for the other direction: what the export will not overwrite, the
    // restore will not read. Only the start of the message is compared, so the text after it can
    // change freely.
    const QJsonObject notABackup = app().runAction(QStringLiteral("settings.restore_backup"), {{"path", notes}});
    QVERIFY2(notABackup.value("error").toString().startsWith(
                 QStringLiteral("Exception: The file \"%1\" is not a Liftora backup").arg(notes)),
             qPrintable(describe(notABackup)));
}

// A main without a GUI application is enough, since the captures show the app's window and not one
// of the test's.
QTEST_GUILESS_MAIN(TestE2ePhasesTags)
#include "tst_e2e_phases_tags.moc"
