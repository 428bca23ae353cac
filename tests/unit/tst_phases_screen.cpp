// The phases screen's state against a real store: the five phases.* actions with their results and
// exact messages, the add-or-edit dialog, deletion with its last-phase rule, the active mark and
// the sub-route report.
#include "core/common/exception.h"
#include "core/database/database.h"
#include "core/mcp/mcp_app_state.h"
#include "core/navigation/dialog_host.h"
#include "core/navigation/notice_host.h"
#include "core/providers/app_scope.h"
#include "core/providers/workout_settings.h"
#include "features/phases/screens/phases_screen_state.h"
#include "action_harness.h"
#include "test_support.h"

#include <QTemporaryDir>
#include <QTest>

using namespace liftora;
using liftora::test::await;
using liftora::test::runError;

namespace {
constexpr qint64 kCyan = 0xFF00D9FF;
constexpr qint64 kPurple = 0xFF8B5CF6;
constexpr qint64 kRed = 0xFFEF4444;
constexpr qint64 kBlack = 0xFF000000; // no member has it
const QString kNoColor = QStringLiteral("none");

// A colour column as a test table writes it: a value, or "none" for SQL NULL.
std::optional<qint64> colorFrom(const QVariant &v)
{
    if (v.toString() == kNoColor)
        return std::nullopt;
    return v.toLongLong();
}

McpJson json(const char *text)
{
    return McpJson::parse(text);
}
} // namespace

class TestPhasesScreen : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void parseColor_data();
    void parseColor();
    void actionDescriptors();
    void actionLabels_data();
    void actionLabels();

    void createResults_data();
    void createResults();
    void createFailures_data();
    void createFailures();
    void createGoesLastWithCopiedSets();
    void updateResults_data();
    void updateResults();
    void updateFailures_data();
    void updateFailures();
    void deleteActions_data();
    void deleteActions();
    void setActiveAndList();
    void deletedActivePhaseMarksTheFirst();

    void dialogRefusesEmptyAndTooLongNames();
    void dialogAddsLastAndEditsInPlace();
    void editOfAPhaseDeletedMeanwhileKeepsItDeleted();
    void confirmDeleteOfTheLastPhaseWarns();
    void confirmDeleteWaitsForTheStore();
    void confirmDeleteRefusedByTheStoreWarns();
    void modelMarksTheActivePhase();
    void subRouteReport();

private:
    db::AppDatabase *store() const { return m_scope->databaseProvider(); }
    QString addPhase(const QString &name, std::optional<qint64> color, qint64 order);
    QList<db::Phase> phases() const { return await(store()->getAllPhases()); }
    const McpAction &action(const QString &id) const;
    McpJson run(const QString &id, const McpJson &params) const { return await(action(id).handler(params)); }
    bool waitForList();

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<AppScope> m_scope;
    std::unique_ptr<PhasesScreenState> m_screen;
    QString m_standard;
};

void TestPhasesScreen::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    m_scope = test::makeScope({m_dir->path()});
    m_standard = addPhase("Standard", kCyan, 0);
    m_screen = std::make_unique<PhasesScreenState>();
    m_screen->attach(m_scope.get());
    QVERIFY(waitForList());
}

void TestPhasesScreen::cleanup()
{
    m_screen.reset();
    m_scope.reset();
}

QString TestPhasesScreen::addPhase(const QString &name, std::optional<qint64> color, qint64 order)
{
    return await(store()->insertPhase(db::companions::phase(QString(), name, color, order)));
}

const McpAction &TestPhasesScreen::action(const QString &id) const
{
    return test::findAction(m_screen->actions(), id);
}

bool TestPhasesScreen::waitForList()
{
    return test::waitUntil([&] { return !m_screen->loading() && m_screen->phaseList() == phases(); });
}

void TestPhasesScreen::parseColor_data()
{
    QTest::addColumn<QString>("value"); // JSON
    QTest::addColumn<QString>("color"); // member name, "" for none
    QTest::newRow("Purple with a blank") << R"("Purple ")"
                                         << "purple";
    QTest::newRow("RED") << R"("RED")"
                         << "red";
    QTest::newRow("teal in blanks") << R"("  Teal  ")"
                                    << "teal";
    QTest::newRow("gray") << R"("gray")"
                          << "gray";
    QTest::newRow("grey") << R"("grey")"
                          << "";
    QTest::newRow("magenta") << R"("magenta")"
                             << "";
    QTest::newRow("number") << "5"
                            << "";
    QTest::newRow("colour value") << "4287317238"
                                  << "";
    QTest::newRow("null") << "null"
                          << "";
}

void TestPhasesScreen::parseColor()
{
    QFETCH(QString, value);
    QFETCH(QString, color);
    const auto parsed = PhasesScreenState::parseColor(McpJson::parse(value.toStdString()));
    QCOMPARE(parsed ? name(*parsed) : QString(), color);
}

void TestPhasesScreen::actionDescriptors()
{
    QStringList ids;
    for (const McpAction &a : m_screen->actions())
        ids << a.id;
    QCOMPARE(ids, QStringList({"phases.create", "phases.update", "phases.delete", "phases.set_active", "phases.list"}));

    const McpJson create = action("phases.create").descriptor().toJson();
    QCOMPARE(QString::fromStdString(create["description"].get<std::string>()),
             QStringLiteral("Create a new workout phase. Requires a \"name\" string. Optionally accepts a \"color\" "
                            "string (one of: red, orange, yellow, green, teal, cyan, blue, purple, pink, gray). "
                            "Defaults to cyan."));
    QCOMPARE(
        create["params_schema"].dump(),
        std::string(R"({"name":{"type":"string","required":true,"description":"Phase name (1–50 chars)."},)"
                    R"("color":{"type":"string","required":false,"enum":["red","orange","yellow","green",)"
                    R"("teal","cyan","blue","purple","pink","gray"],"description":"Color name. Defaults to cyan."}})"));
    const McpJson update = action("phases.update").descriptor().toJson();
    QCOMPARE(update["description"].get<std::string>(),
             std::string(
                 "Update an existing phase by case-insensitive name. Pass \"new_name\" and/or \"color\" to change."));
    QCOMPARE(
        update["params_schema"].dump(),
        std::string(
            R"({"name":{"type":"string","required":true,"description":"Current phase name (case-insensitive lookup)."},)"
            R"("new_name":{"type":"string","required":false,"description":"New name for the phase."},)"
            R"("color":{"type":"string","required":false,"enum":["red","orange","yellow","green",)"
            R"("teal","cyan","blue","purple","pink","gray"]}})"));
    const std::string byName =
        R"({"name":{"type":"string","required":true,"description":"Phase name (case-insensitive)."}})";
    QCOMPARE(action("phases.delete").descriptor().toJson()["params_schema"].dump(), byName);
    QCOMPARE(action("phases.delete").description,
             QStringLiteral("Soft-delete a phase by name. At least one phase must remain."));
    QCOMPARE(action("phases.set_active").descriptor().toJson()["params_schema"].dump(), byName);
    QCOMPARE(action("phases.set_active").description,
             QStringLiteral("Set a phase as the active workout phase by name."));
    QCOMPARE(action("phases.list").descriptor().toJson()["params_schema"].dump(), std::string("{}"));
    QCOMPARE(action("phases.list").description,
             QStringLiteral("List all phases with their name, color, and active status."));
}

void TestPhasesScreen::actionLabels_data()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<QStringList>("labels"); // de, en, fr
    QTest::newRow("create") << "phases.create" << QStringList{"Phase erstellen", "Create phase", "Créer une phase"};
    QTest::newRow("update") << "phases.update"
                            << QStringList{"Phase aktualisieren", "Update phase", "Mettre à jour la phase"};
    QTest::newRow("delete") << "phases.delete" << QStringList{"Phase löschen", "Delete phase", "Supprimer la phase"};
    QTest::newRow("set_active") << "phases.set_active"
                                << QStringList{"Aktive Phase setzen", "Set active phase", "Définir la phase active"};
    QTest::newRow("list") << "phases.list" << QStringList{"Phasen auflisten", "List phases", "Lister les phases"};
}

void TestPhasesScreen::actionLabels()
{
    QFETCH(QString, id);
    QFETCH(QStringList, labels);
    const McpAction &a = action(id);
    QCOMPARE(a.label(AppLocalizations(AppLocalizations::Language::De), McpJson::object()), labels[0]);
    QCOMPARE(a.label(AppLocalizations(AppLocalizations::Language::En), McpJson::object()), labels[1]);
    QCOMPARE(a.label(AppLocalizations(AppLocalizations::Language::Fr), McpJson::object()), labels[2]);
}

void TestPhasesScreen::createResults_data()
{
    QTest::addColumn<QString>("params");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("color");
    QTest::addColumn<qint64>("stored");
    QTest::newRow("Purple with a blank") << R"({"name": "Kraft", "color": "Purple "})"
                                         << "Kraft"
                                         << "purple" << kPurple;
    QTest::newRow("name trimmed") << R"({"name": "  Deload  "})"
                                  << "Deload"
                                  << "cyan" << kCyan;
    QTest::newRow("magenta is cyan") << R"({"name": "Kraft", "color": "magenta"})"
                                     << "Kraft"
                                     << "cyan" << kCyan;
    QTest::newRow("grey is cyan") << R"({"name": "Kraft", "color": "grey"})"
                                  << "Kraft"
                                  << "cyan" << kCyan;
    QTest::newRow("number is cyan") << R"({"name": "Kraft", "color": 7})"
                                    << "Kraft"
                                    << "cyan" << kCyan;
    QTest::newRow("RED") << R"({"name": "Kraft", "color": "RED"})"
                         << "Kraft"
                         << "red" << kRed;
}

void TestPhasesScreen::createResults()
{
    QFETCH(QString, params);
    QFETCH(QString, name);
    QFETCH(QString, color);
    QFETCH(qint64, stored);
    const McpJson result = run("phases.create", McpJson::parse(params.toStdString()));
    const QList<db::Phase> all = phases();
    QCOMPARE(all.size(), 2);
    const db::Phase &created = all.last();
    McpJson expected = McpJson::object();
    expected["phase_id"] = created.id.toStdString();
    expected["name"] = name.toStdString();
    expected["color"] = color.toStdString();
    QCOMPARE(result.dump(), expected.dump());
    QCOMPARE(created.name, name);
    QCOMPARE(created.color, std::optional<qint64>(stored));
    QCOMPARE(created.orderIndex, qint64(1));
}

void TestPhasesScreen::createFailures_data()
{
    QTest::addColumn<QString>("params");
    QTest::addColumn<QString>("message");
    const QString ask = QStringLiteral("phases.create requires a non-empty \"name\".");
    QTest::newRow("missing") << "{}" << ask;
    QTest::newRow("blank") << R"({"name": "   "})" << ask;
    QTest::newRow("empty") << R"({"name": ""})" << ask;
    QTest::newRow("number") << R"({"name": 5})" << ask;
    QTest::newRow("51 characters") << QStringLiteral(R"({"name": "%1"})").arg(QString(51, u'x'))
                                   << "Invalid data for phases: name: Must be at most 50 characters long.";
}

void TestPhasesScreen::createFailures()
{
    QFETCH(QString, params);
    QFETCH(QString, message);
    QCOMPARE(runError(action("phases.create"), McpJson::parse(params.toStdString())), message);
    QCOMPARE(phases().size(), 1);
}

void TestPhasesScreen::createGoesLastWithCopiedSets()
{
    // Order indexes with a gap: the new phase goes one above the last, not above the count.
    addPhase("Peak", kRed, 5);
    const QString exercise = await(store()->insertExercise(db::companions::exercise(QString(), "Squat")));
    const QString config =
        await(store()->insertPhaseConfig(db::companions::phaseConfig(QString(), exercise, m_standard)));
    await(store()->insertPhaseSet(db::companions::phaseSet(QString(), config, 1, "working", 10)));

    const McpJson result = run("phases.create", json(R"({"name": "Kraft", "color": "purple"})"));
    const QString id = QString::fromStdString(result["phase_id"].get<std::string>());
    const QList<db::Phase> all = phases();
    QCOMPARE(all.last().id, id);
    QCOMPARE(all.last().orderIndex, qint64(6));
    // Every exercise got a configuration for it, with the sets of the first phase.
    const auto created = await(store()->getPhaseConfig(exercise, id));
    QVERIFY(created);
    const auto sets = await(store()->getSetsForPhaseConfig(created->id));
    QCOMPARE(sets.size(), 1);
    QCOMPARE(sets.first().targetReps, std::optional<qint64>(10));
}

void TestPhasesScreen::updateResults_data()
{
    QTest::addColumn<QVariant>("storedColor");
    QTest::addColumn<QString>("params");
    QTest::addColumn<QString>("name");
    QTest::addColumn<qint64>("color");
    QTest::newRow("blank new name keeps the name") << QVariant(kRed) << R"({"name": " kraft ", "new_name": "   "})"
                                                   << "Kraft" << kRed;
    QTest::newRow("new name trimmed") << QVariant(kRed) << R"({"name": "KRAFT", "new_name": "  Power "})"
                                      << "Power" << kRed;
    QTest::newRow("no colour stored gets cyan") << QVariant(kNoColor) << R"({"name": "Kraft"})"
                                                << "Kraft" << kCyan;
    QTest::newRow("unknown colour is kept") << QVariant(kBlack) << R"({"name": "Kraft"})"
                                            << "Kraft" << kBlack;
    QTest::newRow("bad colour keeps the stored one") << QVariant(kRed) << R"({"name": "Kraft", "color": "grey"})"
                                                     << "Kraft" << kRed;
    QTest::newRow("colour given") << QVariant(kNoColor) << R"({"name": "Kraft", "color": " Purple"})"
                                  << "Kraft" << kPurple;
    QTest::newRow("new name not text") << QVariant(kRed) << R"({"name": "Kraft", "new_name": 3})"
                                       << "Kraft" << kRed;
}

void TestPhasesScreen::updateResults()
{
    QFETCH(QVariant, storedColor);
    QFETCH(QString, params);
    QFETCH(QString, name);
    QFETCH(qint64, color);
    const QString id = addPhase("Kraft", colorFrom(storedColor), 3);
    const McpJson result = run("phases.update", McpJson::parse(params.toStdString()));
    McpJson expected = McpJson::object();
    expected["phase_id"] = id.toStdString();
    expected["name"] = name.toStdString();
    QCOMPARE(result.dump(), expected.dump());
    const db::Phase stored = *await(store()->getPhaseById(id));
    QCOMPARE(stored.name, name);
    QCOMPARE(stored.color, std::optional<qint64>(color));
    QCOMPARE(stored.orderIndex, qint64(3));
    QCOMPARE(stored.isSynced, false);
}

void TestPhasesScreen::updateFailures_data()
{
    QTest::addColumn<QString>("params");
    QTest::addColumn<QString>("message");
    const QString ask = QStringLiteral("phases.update requires a non-empty \"name\".");
    QTest::newRow("missing") << R"({"new_name": "X"})" << ask;
    QTest::newRow("blank") << R"({"name": " "})" << ask;
    QTest::newRow("not text") << R"({"name": true})" << ask;
    // The parameter is quoted unchanged, blanks and case kept.
    QTest::newRow("unknown") << R"({"name": " Nope "})"
                             << "No phase named \" Nope \". Available: Standard, Kraft.";
    QTest::newRow("stored names are not trimmed") << R"({"name": "Kraft"})"
                                                  << "No phase named \"Kraft\". Available: Standard, Kraft .";
    QTest::newRow("51 characters") << QStringLiteral(R"({"name": "Standard", "new_name": "%1"})").arg(QString(51, u'y'))
                                   << "Invalid data for phases: name: Must be at most 50 characters long.";
}

void TestPhasesScreen::updateFailures()
{
    QFETCH(QString, params);
    QFETCH(QString, message);
    const bool trailingBlank = QString::fromLatin1(QTest::currentDataTag()).startsWith("stored");
    addPhase(trailingBlank ? "Kraft " : "Kraft", kRed, 1);
    const QList<db::Phase> before = phases();
    QCOMPARE(runError(action("phases.update"), McpJson::parse(params.toStdString())), message);
    QCOMPARE(phases(), before);
}

void TestPhasesScreen::deleteActions_data()
{
    QTest::addColumn<bool>("twoPhases");
    QTest::addColumn<QString>("params");
    QTest::addColumn<QString>("message"); // empty: succeeds
    const QString last = QStringLiteral("Cannot delete the last phase. At least one must remain.");
    // The last-phase rule comes before the lookup.
    QTest::newRow("last, unknown name") << false << R"({"name": "Nope"})" << last;
    QTest::newRow("last, its own name") << false << R"({"name": "standard"})" << last;
    QTest::newRow("missing name") << false << "{}"
                                  << "phases.delete requires a non-empty \"name\".";
    QTest::newRow("blank name") << true << R"({"name": "  "})"
                                << "phases.delete requires a non-empty \"name\".";
    QTest::newRow("unknown") << true << R"({"name": "Nope"})"
                             << "No phase named \"Nope\". Available: Standard, Kraft.";
    QTest::newRow("deletes") << true << R"({"name": " KRAFT "})"
                             << "";
}

void TestPhasesScreen::deleteActions()
{
    QFETCH(bool, twoPhases);
    QFETCH(QString, params);
    QFETCH(QString, message);
    const QString kraft = twoPhases ? addPhase("Kraft", kRed, 1) : QString();
    const QList<db::Phase> before = phases();
    if (!message.isEmpty()) {
        QCOMPARE(runError(action("phases.delete"), McpJson::parse(params.toStdString())), message);
        QCOMPARE(phases(), before);
        return;
    }
    const McpJson result = run("phases.delete", McpJson::parse(params.toStdString()));
    McpJson expected = McpJson::object();
    expected["phase_id"] = kraft.toStdString();
    expected["name"] = "Kraft";
    QCOMPARE(result.dump(), expected.dump());
    QCOMPARE(phases().size(), 1);
    QVERIFY(await(store()->getPhaseById(kraft))->isDeleted);
}

void TestPhasesScreen::setActiveAndList()
{
    const QString kraft = addPhase("Kraft", std::nullopt, 1);
    addPhase("Black", kBlack, 2);
    QCOMPARE(runError(action("phases.set_active"), json("{}")),
             QStringLiteral("phases.set_active requires a non-empty \"name\"."));
    QCOMPARE(runError(action("phases.set_active"), json(R"({"name": "Deload"})")),
             QStringLiteral("No phase named \"Deload\". Available: Standard, Kraft, Black."));

    const McpJson result = run("phases.set_active", json(R"({"name": "  standard "})"));
    QCOMPARE(result.dump(), McpJson({{"phase_id", m_standard.toStdString()}, {"name", "Standard"}}).dump());
    QCOMPARE(m_scope->workoutSettingsProvider()->settingsOrDefaults().activePhaseId, m_standard);

    const McpJson list = run("phases.list", McpJson::object());
    const McpJson expected =
        McpJson::parse(QStringLiteral(R"({"phases":[{"id":"%1","name":"Standard","color":"cyan","is_active":true},)"
                                      R"({"id":"%2","name":"Kraft","color":"unknown","is_active":false},)"
                                      R"({"id":"%3","name":"Black","color":"unknown","is_active":false}]})")
                           .arg(m_standard, kraft, phases().last().id)
                           .toStdString());
    QCOMPARE(list.dump(), expected.dump());
}

void TestPhasesScreen::deletedActivePhaseMarksTheFirst()
{
    const QString kraft = addPhase("Kraft", kPurple, 1);
    run("phases.set_active", json(R"({"name": "Kraft"})"));
    run("phases.delete", json(R"({"name": "Kraft"})"));
    // The stored id stays; the first phase counts as active, as workouts use it.
    QCOMPARE(m_scope->workoutSettingsProvider()->settingsOrDefaults().activePhaseId, kraft);
    const McpJson list = run("phases.list", McpJson::object());
    QCOMPARE(list["phases"].size(), std::size_t(1));
    QCOMPARE(list["phases"][0]["is_active"].get<bool>(), true);
    QVERIFY(test::waitUntil([&] { return m_screen->phasesModel().size() == 1; }));
    QCOMPARE(m_screen->phasesModel().first().toMap().value("active").toBool(), true);
}

void TestPhasesScreen::dialogRefusesEmptyAndTooLongNames()
{
    auto *host = m_scope->dialogHost();
    PhaseDialogState *dialog = m_screen->openPhaseDialog(std::nullopt);
    QVERIFY(dialog && dialog->isShown());
    QCOMPARE(dialog->title(), QStringLiteral("Add Phase"));
    QCOMPARE(dialog->colorIndex(), int(TagColor::cyan));
    QCOMPARE(dialog->name(), QString());

    // Empty: nothing happens, the dialog stays.
    QCOMPARE(await(dialog->submit()), false);
    QVERIFY(dialog->isShown());
    // The store refuses 51 characters: still open, nothing stored, no notice.
    dialog->setName(QString(51, u'n'));
    QCOMPARE(await(dialog->submit()), false);
    QVERIFY(dialog->isShown());
    QVERIFY(host->isOpen());
    QCOMPARE(phases().size(), 1);
    QVERIFY(!m_scope->noticeHost()->isVisible());
    // Cancel closes without saving; the dialog's state goes with it.
    QPointer<PhaseDialogState> gone(dialog);
    host->dismiss();
    QVERIFY(test::waitUntil([&] {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return gone.isNull();
    }));
    QCOMPARE(phases().size(), 1);
}

void TestPhasesScreen::dialogAddsLastAndEditsInPlace()
{
    addPhase("Peak", kRed, 4);
    QVERIFY(waitForList());
    PhaseDialogState *dialog = m_screen->openPhaseDialog(std::nullopt);
    // Taken as typed, blanks included.
    dialog->setName(QStringLiteral(" Kraft "));
    dialog->setColorIndex(int(TagColor::purple));
    QCOMPARE(await(dialog->submit()), true);
    QVERIFY(!m_scope->dialogHost()->isOpen());
    const db::Phase added = phases().last();
    QCOMPARE(added.name, QStringLiteral(" Kraft "));
    QCOMPARE(added.color, std::optional<qint64>(kPurple));
    QCOMPARE(added.orderIndex, qint64(5));

    // Editing starts from the stored values; an unknown colour shows as cyan.
    const QString black = addPhase("Black", kBlack, 9);
    QVERIFY(waitForList());
    m_screen->showPhaseDialog(black);
    auto *edit = qobject_cast<PhaseDialogState *>(
        m_scope->dialogHost()->current().value("data").toMap().value("state").value<QObject *>());
    QVERIFY(edit);
    QCOMPARE(edit->title(), QStringLiteral("Edit"));
    QCOMPARE(edit->name(), QStringLiteral("Black"));
    QCOMPARE(edit->colorIndex(), int(TagColor::cyan));
    edit->setName(QStringLiteral("Deload"));
    QCOMPARE(await(edit->submit()), true);
    const db::Phase edited = *await(store()->getPhaseById(black));
    QCOMPARE(edited.name, QStringLiteral("Deload"));
    QCOMPARE(edited.color, std::optional<qint64>(kCyan));
    QCOMPARE(edited.orderIndex, qint64(9));
    QCOMPARE(phases().size(), 4);
}

void TestPhasesScreen::editOfAPhaseDeletedMeanwhileKeepsItDeleted()
{
    const QString kraft = addPhase("Kraft", kRed, 1);
    QVERIFY(waitForList());
    PhaseDialogState *edit = m_screen->openPhaseDialog(*await(store()->getPhaseById(kraft)));
    // Deleted while the dialog is open (another screen, the assistant, a pull).
    await(store()->softDeletePhase(kraft));
    edit->setName(QStringLiteral("Deload"));
    QCOMPARE(await(edit->submit()), false);
    QVERIFY(!m_scope->dialogHost()->isOpen());
    QCOMPARE(m_scope->noticeHost()->kind(), QStringLiteral("warning"));
    QCOMPARE(m_scope->noticeHost()->message(), QStringLiteral("This phase was deleted elsewhere"));
    const db::Phase stored = *await(store()->getPhaseById(kraft));
    QVERIFY(stored.isDeleted);
    QCOMPARE(stored.name, QStringLiteral("Kraft"));
    QCOMPARE(phases().size(), 1);
}

void TestPhasesScreen::confirmDeleteOfTheLastPhaseWarns()
{
    m_screen->confirmDelete(m_standard);
    QVERIFY(!m_scope->dialogHost()->isOpen());
    QCOMPARE(m_scope->noticeHost()->kind(), QStringLiteral("warning"));
    QCOMPARE(m_scope->noticeHost()->message(), QStringLiteral("Cannot delete the last phase"));
}

void TestPhasesScreen::confirmDeleteWaitsForTheStore()
{
    const QString kraft = addPhase("Kraft", kRed, 1);
    QVERIFY(waitForList());
    m_screen->confirmDelete(kraft);
    const QVariantMap shown = m_scope->dialogHost()->current();
    QCOMPARE(shown.value("title").toString(), QStringLiteral("Delete"));
    QCOMPARE(shown.value("message").toString(), QStringLiteral("Really delete this phase?"));
    QCOMPARE(shown.value("cancelLabel").toString(), QStringLiteral("Cancel"));
    QCOMPARE(shown.value("confirmLabel").toString(), QStringLiteral("Delete"));

    await(m_screen->deletePhaseFromDialog(kraft));
    QVERIFY(!m_scope->dialogHost()->isOpen());
    QCOMPARE(phases().size(), 1);
    QVERIFY(!m_scope->noticeHost()->isVisible());
}

void TestPhasesScreen::confirmDeleteRefusedByTheStoreWarns()
{
    const QString kraft = addPhase("Kraft", kRed, 1);
    QVERIFY(waitForList());
    m_screen->confirmDelete(kraft);
    QVERIFY(m_scope->dialogHost()->isOpen());
    // Meanwhile another deletion left a single phase: the store refuses.
    await(store()->softDeletePhase(m_standard));
    await(m_screen->deletePhaseFromDialog(kraft));
    QVERIFY(!m_scope->dialogHost()->isOpen());
    QCOMPARE(m_scope->noticeHost()->message(), QStringLiteral("Cannot delete the last phase"));
    QCOMPARE(phases().size(), 1);
    QCOMPARE(phases().first().id, kraft);
}

void TestPhasesScreen::modelMarksTheActivePhase()
{
    const QString kraft = addPhase("Kraft", std::nullopt, 1);
    QVERIFY(waitForList());
    // No active id: the first phase is the active one, as Settings names it.
    QList<bool> marks;
    for (const QVariant &row : m_screen->phasesModel())
        marks << row.toMap().value("active").toBool();
    QCOMPARE(marks, QList<bool>({true, false}));
    const McpJson listed = run("phases.list", McpJson::object());
    QCOMPARE(listed["phases"][0]["is_active"].get<bool>(), true);
    QCOMPARE(listed["phases"][1]["is_active"].get<bool>(), false);
    m_screen->setActivePhase(kraft);
    QVERIFY(test::waitUntil([&] { return m_screen->phasesModel().last().toMap().value("active").toBool(); }));
    QVERIFY(!m_screen->phasesModel().first().toMap().value("active").toBool());
    // A phase without a colour shows a cyan tile.
    QCOMPARE(m_screen->phasesModel().last().toMap().value("tileColor").value<QColor>(), QColor::fromRgba(0xFF00D9FF));
}

void TestPhasesScreen::subRouteReport()
{
    auto *subRoute = m_scope->mcpSubRouteProvider();
    QVERIFY(test::waitUntil([&] { return subRoute->value().has_value(); }));
    QCOMPARE(*subRoute->value(), (McpAppState{"phases", "Phases"}));
    const McpJson state = mcpAppStateJson(*m_scope->mcpActionRegistryProvider(), false, std::nullopt,
                                          McpAppState{"settings", "Settings"}, subRoute->value());
    QCOMPARE(state["route"].get<std::string>(), std::string("phases"));
    QCOMPARE(state["available_actions"].size(), std::size_t(5));

    // Going away withdraws the report and the actions.
    m_screen.reset();
    QVERIFY(!subRoute->value().has_value());
    QVERIFY(m_scope->mcpActionRegistryProvider()->actions().empty());

    // A screen shown meanwhile keeps its own report.
    auto screen = std::make_unique<PhasesScreenState>();
    screen->attach(m_scope.get());
    QVERIFY(test::waitUntil([&] { return subRoute->value().has_value(); }));
    subRoute->setValue(McpAppState{"tags", "Tags"});
    screen.reset();
    QCOMPARE(subRoute->value()->route, QStringLiteral("tags"));
}

QTEST_MAIN(TestPhasesScreen)
#include "tst_phases_screen.moc"
