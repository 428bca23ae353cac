// The assistant's settings.export_history_csv and settings.import_history_csv: descriptors, labels,
// results with their counts and the exact failure messages.
#include "core/common/exception.h"
#include "core/database/database.h"
#include "core/providers/app_scope.h"
#include "features/settings/screens/settings_screen_state.h"
#include "test_support.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace liftora;
using liftora::test::await;

namespace {

QString fixture(const char *name) { return QStringLiteral(LIFTORA_TEST_DATA_DIR "/csv/") + QLatin1String(name); }

McpJson json(const QString &text) { return McpJson::parse(text.toStdString()); }

} // namespace

class HistoryCsvActionsTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void descriptorsAndLabels();
    void results_data();
    void results();
    void failures_data();
    void failures();

private:
    const McpAction &action(const QString &id) const
    {
        for (const McpAction &a : m_screen->actions())
            if (a.id == id)
                return a;
        qFatal("no action %s", qPrintable(id));
    }
    // `%dir%` in a parameter text stands for the test's folder.
    McpJson params(QString text) const { return json(text.replace(QStringLiteral("%dir%"), m_dir->path())); }

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<AppScope> m_scope;
    std::unique_ptr<SettingsScreenState> m_screen;
};

void HistoryCsvActionsTest::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    m_scope = test::makeScope({m_dir->path()});
    m_screen = std::make_unique<SettingsScreenState>();
    m_screen->attach(m_scope.get());
    QFile notes(m_dir->filePath(QStringLiteral("notes.csv")));
    QVERIFY(notes.open(QIODevice::WriteOnly));
    notes.write("my own notes\n");
}

void HistoryCsvActionsTest::cleanup()
{
    m_screen.reset();
    m_scope.reset();
    m_dir.reset();
}

void HistoryCsvActionsTest::descriptorsAndLabels()
{
    const McpActionDescriptor exporting = action(QStringLiteral("settings.export_history_csv")).descriptor();
    QCOMPARE(QString::fromStdString(exporting.paramsSchema.dump()),
             QStringLiteral(R"({"path":{"type":"string","required":true,"description":"Full path of the CSV file to )"
                            R"(write, for example /home/me/liftora-history.csv."}})"));
    QVERIFY(exporting.description.startsWith(QStringLiteral("Export the training history")));
    const McpActionDescriptor importing = action(QStringLiteral("settings.import_history_csv")).descriptor();
    QCOMPARE(QString::fromStdString(importing.paramsSchema.dump()),
             QStringLiteral(R"({"path":{"type":"string","required":true,"description":"Full path of the CSV file to )"
                            R"(read."},"dry_run":{"type":"bool","required":false,"description":"true: only report )"
                            R"(what the import would do, without writing anything."}})"));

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

void HistoryCsvActionsTest::results_data()
{
    QTest::addColumn<QStringList>("steps"); // "id params" pairs run in order; the last one's result is checked
    QTest::addColumn<QString>("result");
    const QString common = fixture("common_layout.csv");
    QTest::newRow("dry run writes nothing")
        << QStringList{QStringLiteral("settings.import_history_csv"),
                       QStringLiteral(R"({"path": "%1", "dry_run": true})").arg(common),
                       QStringLiteral("settings.import_history_csv"),
                       QStringLiteral(R"({"path": "%1", "dry_run": true})").arg(common)}
        << QStringLiteral(R"j({"dry_run":true,"workouts":3,"sets":8,"exercises":5,"new_exercises":["Bench Press )j"
                          R"j((Barbell)","Push Up","squat (barbell)","Plank","Running"],"workouts_already_present":0,)j"
                          R"j("sets_already_present":0,"unreadable_lines":[]})j");
    QTest::newRow("import") << QStringList{QStringLiteral("settings.import_history_csv"),
                                           QStringLiteral(R"({"path": "%1"})").arg(common)}
                            << QStringLiteral(R"({"dry_run":false,"workouts_added":3,"sets_added":8,)"
                                              R"("exercises_created":5,"workouts_skipped":0})");
    QTest::newRow("second import adds nothing")
        << QStringList{QStringLiteral("settings.import_history_csv"), QStringLiteral(R"({"path": "%1"})").arg(common),
                       QStringLiteral("settings.import_history_csv"),
                       QStringLiteral(R"({"path": "%1", "dry_run": false})").arg(common)}
        << QStringLiteral(R"({"dry_run":false,"workouts_added":0,"sets_added":0,"exercises_created":0,)"
                          R"("workouts_skipped":3})");
    QTest::newRow("dry run lists unreadable lines")
        << QStringList{QStringLiteral("settings.import_history_csv"),
                       QStringLiteral(R"({"path": "%1", "dry_run": true})").arg(fixture("bad_lines.csv"))}
        << QStringLiteral(R"({"dry_run":true,"workouts":1,"sets":1,"exercises":1,"new_exercises":["Bench Press"],)"
                          R"("workouts_already_present":0,"sets_already_present":0,"unreadable_lines":[)"
                          R"({"line":3,"reason":"The date \"2024-13-45 18:30\" cannot be read."},)"
                          R"({"line":4,"reason":"The weight \"sixty\" is not a number."},)"
                          R"j({"line":5,"reason":"The weight unit \"stone\" is unknown (kg or lbs)."},)j"
                          R"({"line":6,"reason":"The exercise name is missing."},)"
                          R"({"line":7,"reason":"The reps \"-3\" is not a whole number of zero or more."}]})");
    QTest::newRow("export")
        << QStringList{QStringLiteral("settings.import_history_csv"), QStringLiteral(R"({"path": "%1"})").arg(common),
                       QStringLiteral("settings.export_history_csv"), QStringLiteral(R"({"path": "%dir%/h.csv"})")}
        << QStringLiteral(R"({"path":"%dir%/h.csv","workouts":3,"sets":8})");
    QTest::newRow("export replaces an earlier export")
        << QStringList{QStringLiteral("settings.export_history_csv"), QStringLiteral(R"({"path": "%dir%/h.csv"})"),
                       QStringLiteral("settings.export_history_csv"), QStringLiteral(R"({"path": "%dir%/h.csv"})")}
        << QStringLiteral(R"({"path":"%dir%/h.csv","workouts":0,"sets":0})");
}

void HistoryCsvActionsTest::results()
{
    QFETCH(QStringList, steps);
    QFETCH(QString, result);
    McpJson last;
    for (qsizetype i = 0; i + 1 < steps.size(); i += 2)
        last = await(action(steps[i]).handler(params(steps[i + 1])));
    QCOMPARE(QString::fromStdString(last.dump()), QString(result).replace(QStringLiteral("%dir%"), m_dir->path()));
}

void HistoryCsvActionsTest::failures_data()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("params");
    QTest::addColumn<QString>("message");
    const QString exportId = QStringLiteral("settings.export_history_csv");
    const QString importId = QStringLiteral("settings.import_history_csv");
    QTest::newRow("export without path") << exportId << QStringLiteral("{}")
                                         << QStringLiteral("settings.export_history_csv requires a non-empty \"path\" "
                                                           "string parameter.");
    QTest::newRow("export path a number") << exportId << QStringLiteral(R"({"path": 3})")
                                          << QStringLiteral("settings.export_history_csv requires a non-empty \"path\" "
                                                            "string parameter.");
    QTest::newRow("export relative path") << exportId << QStringLiteral(R"({"path": "h.csv"})")
                                          << QStringLiteral("\"h.csv\" is not a full path of a file on this computer.");
    QTest::newRow("export over another file")
        << exportId << QStringLiteral(R"({"path": "%dir%/notes.csv"})")
        << QStringLiteral("\"%dir%/notes.csv\" already exists and is not a Liftora history export; nothing was written.");
    QTest::newRow("export onto a folder") << exportId << QStringLiteral(R"({"path": "%dir%"})")
                                          << QStringLiteral("\"%dir%\" is not a regular file; nothing was written.");
    QTest::newRow("import blank path") << importId << QStringLiteral(R"({"path": "  "})")
                                       << QStringLiteral("settings.import_history_csv requires a non-empty \"path\" "
                                                         "string parameter.");
    QTest::newRow("import dry_run a text")
        << importId << QStringLiteral(R"({"path": "%dir%/notes.csv", "dry_run": "yes"})")
        << QStringLiteral("settings.import_history_csv: \"dry_run\" must be true or false.");
    QTest::newRow("import missing file") << importId << QStringLiteral(R"({"path": "%dir%/none.csv"})")
                                         << QStringLiteral("The file \"%dir%/none.csv\" does not exist.");
    QTest::newRow("import not a history")
        << importId << QStringLiteral(R"({"path": "%dir%/notes.csv"})")
        << QStringLiteral("The file is not a history CSV: the column \"Date\" is missing.");
    QTest::newRow("import unreadable lines")
        << importId << QStringLiteral(R"({"path": "%1"})").arg(fixture("bad_lines.csv"))
        << QStringLiteral("The file has lines that cannot be read, so nothing was imported. Line 3: The date "
                          "\"2024-13-45 18:30\" cannot be read. Line 4: The weight \"sixty\" is not a number. Line 5: "
                          "The weight unit \"stone\" is unknown (kg or lbs). Line 6: The exercise name is missing. "
                          "Line 7: The reps \"-3\" is not a whole number of zero or more.");
}

void HistoryCsvActionsTest::failures()
{
    QFETCH(QString, id);
    QFETCH(QString, params);
    QFETCH(QString, message);
    QString got;
    try {
        await(action(id).handler(this->params(params)));
    } catch (const Exception &e) {
        got = e.message();
    }
    QCOMPARE(got, message.replace(QStringLiteral("%dir%"), m_dir->path()));
    // A failed action changes nothing.
    QCOMPARE(await(m_scope->databaseProvider()->countLocalWorkouts()), 0);
    QCOMPARE(await(m_scope->databaseProvider()->getAllExercises()).size(), 0);
}

QTEST_MAIN(HistoryCsvActionsTest)
#include "tst_history_csv_actions.moc"
