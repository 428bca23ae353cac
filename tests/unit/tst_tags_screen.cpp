// The tags screen's state against a real store: the four tags.* actions with their results and
// exact messages, the add-or-edit dialog, the delete confirmation and the sub-route report.
#include "core/common/exception.h"
#include "core/database/database.h"
#include "core/mcp/mcp_app_state.h"
#include "core/navigation/dialog_host.h"
#include "core/navigation/notice_host.h"
#include "core/providers/app_scope.h"
#include "features/tags/screens/tags_screen_state.h"
#include "action_harness.h"
#include "test_support.h"

#include <QTemporaryDir>
#include <QTest>

using namespace liftora;
using liftora::test::await;
using liftora::test::runError;

namespace {
// Runs the tags screen against a real store in a temporary directory: init() builds directory,
// scope and screen anew for each test and data row, and waits until the screen's list matches the
// store. Tests seed tags straight into the store, act through the screen's actions or its dialogs,
// then read the store back. The screen's own list follows the store with a delay, so tests that
// read it wait first. Action results are compared as dumped JSON text, which fixes key order and
// rules out extra keys as well as wrong values.
constexpr qint64 kCyan = 0xFF00D9FF;
constexpr qint64 kPurple = 0xFF8B5CF6;
constexpr qint64 kGreen = 0xFF10B981;
constexpr qint64 kBlack = 0xFF000000; // no member has it
// Marks "no colour stored" in a test data column, where a row has to supply some value;
// colorFrom() turns it back into an empty optional.
const QString kNoColor = QStringLiteral("none");

// The text comparison comes first because a number also converts to text: kBlack reads as
// "4278190080", differs from "none" and goes on to toLongLong().
std::optional<qint64> colorFrom(const QVariant &v)
{
    if (v.toString() == kNoColor)
        return std::nullopt;
    return v.toLongLong();
}

// Key order survives the parse, so parsed text can stand as the expected side of a dump()
// comparison, as deleteAndList() does.
McpJson json(const QString &text)
{
    return McpJson::parse(text.toStdString());
}
} // namespace

// Qt Test runs the private slots as tests, except init() and cleanup(), which it calls around each
// of them, and the _data slots, which fill the rows for the test of the same name.
class TestTagsScreen : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void actionDescriptors();
    void actionLabels_data();
    void actionLabels();
    void createResults_data();
    void createResults();
    void updateResults_data();
    void updateResults();
    void failures_data();
    void failures();
    void deleteAndList();

    void dialogRefusesEmptyAndTooLongNames();
    void dialogAddsAndEdits();
    void editOfATagDeletedMeanwhileKeepsItDeleted();
    void confirmDelete();
    void modelIsByNameWithSlateTiles();
    void subRouteReport();

private:
    // The scope keeps ownership. The pointer is good only between init() and cleanup(), so don't
    // hold on to it across tests.
    db::AppDatabase *store() const { return m_scope->databaseProvider(); }
    // Writes to the store without passing through the actions or the dialog, so a test can seed
    // what those would not produce by themselves, such as a colour outside the palette. Returns
    // the id the store gave the tag.
    QString addTag(const QString &name, std::optional<qint64> color)
    {
        return await(store()->insertTag(db::companions::tag(QString(), name, color)));
    }
    // Reads the store afresh on each call and leaves out soft-deleted tags, which is why an empty
    // result serves as proof of deletion.
    QList<db::ExerciseTag> tags() const { return await(store()->getAllTags()); }
    const McpAction &action(const QString &id) const;
    // For calls that should succeed. Expected failures go through runError() instead, which hands
    // back the message.
    McpJson run(const QString &id, const McpJson &params) const { return await(action(id).handler(params)); }
    // A finished load is not enough, since the screen may still show the list from before the last
    // write. The second condition therefore compares with a fresh store read on each poll. Call it
    // after a write and before using tagList() or tagsModel().
    bool waitForList()
    {
        return test::waitUntil([&] { return !m_screen->loading() && m_screen->tagList() == tags(); });
    }

    // Declared in order of dependence: the store lives in the directory and the screen is attached
    // to the scope. Members are destroyed in reverse, so a reordering would pull the ground from
    // under the later ones.
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<AppScope> m_scope;
    std::unique_ptr<TagsScreenState> m_screen;
};

void TestTagsScreen::init()
{
    // Assigning the new directory removes the one from the previous test. cleanup() has already
    // dropped the scope that was using it.
    m_dir = std::make_unique<QTemporaryDir>();
    m_scope = test::makeScope({m_dir->path()});
    m_screen = std::make_unique<TagsScreenState>();
    m_screen->attach(m_scope.get());
    // If the list never settles, the check fails here and Qt Test skips the test itself, so a test
    // body can rely on a loaded, empty list.
    QVERIFY(waitForList());
}

void TestTagsScreen::cleanup()
{
    // The screen goes before the scope it is attached to. subRouteReport() has already reset it by
    // now, and a second reset() does nothing.
    m_screen.reset();
    m_scope.reset();
}

const McpAction &TestTagsScreen::action(const QString &id) const
{
    return test::findAction(m_screen->actions(), id);
}

void TestTagsScreen::actionDescriptors()
{
    // Collected into a list so that the comparison covers the order of the actions as well as
    // their ids.
    QStringList ids;
    for (const McpAction &a : m_screen->actions())
        ids << a.id;
    QCOMPARE(ids, QStringList({"tags.create", "tags.update", "tags.delete", "tags.list"}));
    // Spliced into the schemas of both create and update, so a palette change has to reach both.
    // It must stay free of spaces because dump() without an indent writes none.
    const std::string colors = R"(["red","orange","yellow","green","teal","cyan","blue","purple","pink","gray"])";
    QCOMPARE(action("tags.create").description,
             QStringLiteral("Create a new exercise tag. Requires a \"name\" string. Optionally accepts a \"color\" "
                            "string (one of: red, orange, yellow, green, teal, cyan, blue, purple, pink, gray). "
                            "Defaults to cyan."));
    // The keys are not in alphabetical order here: the JSON type keeps insertion order, so moving
    // a field in the schema code changes this text and fails the test.
    QCOMPARE(action("tags.create").paramsSchema.dump(),
             R"({"name":{"type":"string","required":true,"description":"Tag name (1–50 chars)."},)"
             R"("color":{"type":"string","required":false,"enum":)"
                 + colors + R"(,"description":"Color name. Defaults to cyan."}})");
    QCOMPARE(action("tags.update").description,
             QStringLiteral(
                 "Update an existing tag by case-insensitive name. Pass \"new_name\" and/or \"color\" to change."));
    QCOMPARE(action("tags.update").paramsSchema.dump(),
             R"({"name":{"type":"string","required":true,"description":"Current tag name (case-insensitive lookup)."},)"
             R"("new_name":{"type":"string","required":false,"description":"New name for the tag."},)"
             R"("color":{"type":"string","required":false,"enum":)"
                 + colors + "}}");
    QCOMPARE(action("tags.delete").description, QStringLiteral("Soft-delete a tag by case-insensitive name."));
    QCOMPARE(action("tags.delete").paramsSchema.dump(),
             std::string(R"({"name":{"type":"string","required":true,"description":"Tag name (case-insensitive)."}})"));
    QCOMPARE(action("tags.list").description, QStringLiteral("List all tags with their name and color."));
    QCOMPARE(action("tags.list").paramsSchema.dump(), std::string("{}"));
}

void TestTagsScreen::actionLabels_data()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<QStringList>("labels"); // de, en, fr
    QTest::newRow("create") << "tags.create" << QStringList{"Tag erstellen", "Create tag", "Créer un tag"};
    QTest::newRow("update") << "tags.update" << QStringList{"Tag aktualisieren", "Update tag", "Mettre à jour le tag"};
    QTest::newRow("delete") << "tags.delete" << QStringList{"Tag löschen", "Delete tag", "Supprimer le tag"};
    QTest::newRow("list") << "tags.list" << QStringList{"Tags auflisten", "List tags", "Lister les tags"};
}

void TestTagsScreen::actionLabels()
{
    QFETCH(QString, id);
    QFETCH(QStringList, labels);
    const McpAction &a = action(id);
    // The language is passed in explicitly, so the result doesn't depend on the locale of the
    // machine. The indices follow the column's order: de, en, fr.
    QCOMPARE(a.label(AppLocalizations(AppLocalizations::Language::De), McpJson::object()), labels[0]);
    QCOMPARE(a.label(AppLocalizations(AppLocalizations::Language::En), McpJson::object()), labels[1]);
    QCOMPARE(a.label(AppLocalizations(AppLocalizations::Language::Fr), McpJson::object()), labels[2]);
}

void TestTagsScreen::createResults_data()
{
    // "color" is the name the action reports and "stored" the value it writes, so a mismatch
    // between the two shows up.
    QTest::addColumn<QString>("params");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("color");
    QTest::addColumn<qint64>("stored");
    // The colour name is matched without regard to case or surrounding blanks, and the result
    // reports it in its plain form: "Purple " comes back as "purple".
    QTest::newRow("Purple with a blank") << R"({"name": "Kraft", "color": "Purple "})"
                                         << "Kraft"
                                         << "purple" << kPurple;
    QTest::newRow("trimmed, cyan") << R"({"name": "  Legs "})"
                                   << "Legs"
                                   << "cyan" << kCyan;
    // An unknown colour name is no error on create. "grey" is not in the list, only "gray" is, so
    // it falls back to the default.
    QTest::newRow("grey is cyan") << R"({"name": "Legs", "color": "grey"})"
                                  << "Legs"
                                  << "cyan" << kCyan;
    // A value of the wrong type is treated like a missing one rather than refused.
    QTest::newRow("number is cyan") << R"({"name": "Legs", "color": 3})"
                                    << "Legs"
                                    << "cyan" << kCyan;
}

void TestTagsScreen::createResults()
{
    QFETCH(QString, params);
    QFETCH(QString, name);
    QFETCH(QString, color);
    QFETCH(qint64, stored);
    // No test for a tag of the same name.
    addTag(name, kGreen);
    // The seeded tag has the same name but is green, a colour no row expects, so reusing it
    // instead of adding a second tag would be noticed.
    const McpJson result = run("tags.create", json(params));
    // The id is made during the call and can't be known beforehand. It is taken from the result,
    // put into the expected object, and used below to find the stored row.
    const QString id = QString::fromStdString(result["tag_id"].get<std::string>());
    McpJson expected = McpJson::object();
    expected["tag_id"] = id.toStdString();
    expected["name"] = name.toStdString();
    expected["color"] = color.toStdString();
    QCOMPARE(result.dump(), expected.dump());
    QCOMPARE(tags().size(), 2);
    // Both tags carry the same name, so only the id tells the new one from the seeded one.
    for (const db::ExerciseTag &tag : tags())
        if (tag.id == id)
            QCOMPARE(tag.color, std::optional<qint64>(stored));
}

void TestTagsScreen::updateResults_data()
{
    // A QVariant, because the column holds either a number or the kNoColor text; updateResults()
    // passes it through colorFrom().
    QTest::addColumn<QVariant>("storedColor");
    QTest::addColumn<QString>("params");
    QTest::addColumn<QString>("name");
    QTest::addColumn<qint64>("color");
    // Two rules in one row: the lookup trims and ignores case, so " zumba" finds "Zumba", and a
    // blank new name counts as not given.
    QTest::newRow("blank new name keeps the name") << QVariant(kGreen) << R"({"name": " zumba", "new_name": "   "})"
                                                   << "Zumba" << kGreen;
    // An update that names no colour still writes one when none was stored.
    QTest::newRow("no colour stored gets cyan") << QVariant(kNoColor) << R"({"name": "Zumba"})"
                                                << "Zumba" << kCyan;
    // Only a missing colour is filled with cyan. A stored value outside the palette passes through
    // an unrelated update unchanged.
    QTest::newRow("unknown colour is kept") << QVariant(kBlack) << R"({"name": "Zumba"})"
                                            << "Zumba" << kBlack;
    // The new name is trimmed before it is stored, and the colour is matched in any case.
    QTest::newRow("renamed and recoloured")
        << QVariant(kGreen) << R"({"name": "ZUMBA", "new_name": " Aerobic ", "color": "PURPLE"})"
        << "Aerobic" << kPurple;
}

void TestTagsScreen::updateResults()
{
    QFETCH(QVariant, storedColor);
    QFETCH(QString, params);
    QFETCH(QString, name);
    QFETCH(qint64, color);
    const QString id = addTag("Zumba", colorFrom(storedColor));
    const McpJson result = run("tags.update", json(params));
    // Unlike create, update reports no colour. The name is the one after the update, which for a
    // kept name is the stored spelling and not the caller's.
    McpJson expected = McpJson::object();
    expected["tag_id"] = id.toStdString();
    expected["name"] = name.toStdString();
    QCOMPARE(result.dump(), expected.dump());
    // The seeded tag is the only one in the store, so first() is the updated one.
    const db::ExerciseTag stored = tags().first();
    QCOMPARE(stored.name, name);
    QCOMPARE(stored.color, std::optional<qint64>(color));
}

void TestTagsScreen::failures_data()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("params");
    QTest::addColumn<QString>("message");
    QTest::newRow("create without name") << "tags.create"
                                         << "{}"
                                         << "tags.create requires a non-empty \"name\".";
    QTest::newRow("create blank") << "tags.create"
                                  << R"({"name": "  "})"
                                  << "tags.create requires a non-empty \"name\".";
    // One character over the limit of 50. The action lets it through its own check for an empty
    // name, and the message names the table and column that refused it.
    QTest::newRow("create 51") << "tags.create" << QStringLiteral(R"({"name": "%1"})").arg(QString(51, u'x'))
                               << "Invalid data for exercise_tags: name: Must be at most 50 characters long.";
    // A name that isn't a string gets the same answer as a missing one.
    QTest::newRow("update without name") << "tags.update"
                                         << R"({"name": 1})"
                                         << "tags.update requires a non-empty \"name\".";
    // The message quotes the name as the caller sent it, leading blank included, although the
    // lookup trims it. The tags on offer are listed by name.
    QTest::newRow("update unknown") << "tags.update"
                                    << R"({"name": " Yoga"})"
                                    << "No tag named \" Yoga\". Available: Arme, Beine.";
    // "arme" is found, so this failure comes from the write itself; the comparison in failures()
    // shows that the tag keeps its old name and colour.
    QTest::newRow("update 51") << "tags.update"
                               << QStringLiteral(R"({"name": "arme", "new_name": "%1"})").arg(QString(51, u'x'))
                               << "Invalid data for exercise_tags: name: Must be at most 50 characters long.";
    QTest::newRow("delete without name") << "tags.delete"
                                         << R"({"name": ""})"
                                         << "tags.delete requires a non-empty \"name\".";
    QTest::newRow("delete unknown") << "tags.delete"
                                    << R"({"name": "Yoga"})"
                                    << "No tag named \"Yoga\". Available: Arme, Beine.";
}

void TestTagsScreen::failures()
{
    QFETCH(QString, id);
    QFETCH(QString, params);
    QFETCH(QString, message);
    // Seeded in reverse alphabetical order, so "Available: Arme, Beine." can't come from insertion
    // order.
    addTag("Beine", kGreen);
    addTag("Arme", kPurple);
    // Taken before the call and compared whole afterwards: a refused action must not add, rename,
    // recolour or remove anything.
    const QList<db::ExerciseTag> before = tags();
    QCOMPARE(runError(action(id), json(params)), message);
    QCOMPARE(tags(), before);
}

void TestTagsScreen::deleteAndList()
{
    // One tag for each case of the colour lookup: nothing stored, a value outside the palette and
    // a palette colour. They are inserted out of name order to show that the list sorts.
    const QString beine = addTag("Beine", std::nullopt);
    const QString arme = addTag("Arme", kBlack);
    const QString core = addTag("Core", kGreen);
    const McpJson list = run("tags.list", McpJson::object());
    // By name; colours that match no member are "unknown".
    QCOMPARE(list.dump(), json(QStringLiteral(R"({"tags":[{"id":"%1","name":"Arme","color":"unknown"},)"
                                              R"({"id":"%2","name":"Beine","color":"unknown"},)"
                                              R"({"id":"%3","name":"Core","color":"green"}]})")
                                   .arg(arme, beine, core))
                              .dump());
    const McpJson deleted = run("tags.delete", json(R"({"name": " core "})"));
    // The name in the result is the stored "Core", not the " core " that was asked for.
    QCOMPARE(deleted.dump(), json(QStringLiteral(R"({"tag_id":"%1","name":"Core"})").arg(core)).dump());
    // The last remaining tag can go too.
    run("tags.delete", json(R"({"name": "arme"})"));
    run("tags.delete", json(R"({"name": "Beine"})"));
    QVERIFY(tags().isEmpty());
    // With no tags left the key is still there and holds an empty array.
    QCOMPARE(run("tags.list", McpJson::object()).dump(), std::string(R"({"tags":[]})"));
}

void TestTagsScreen::dialogRefusesEmptyAndTooLongNames()
{
    // An empty optional opens the dialog for adding; passing a tag opens it for editing.
    TagDialogState *dialog = m_screen->openTagDialog(std::nullopt);
    QVERIFY(dialog && dialog->isShown());
    QCOMPARE(dialog->title(), QStringLiteral("Add Tag"));
    QCOMPARE(dialog->colorIndex(), int(TagColor::cyan));
    // A refused name makes submit() return false and leaves the dialog open, so the user can
    // correct the input.
    QCOMPARE(await(dialog->submit()), false);
    QVERIFY(dialog->isShown());
    // One over the limit, the same boundary the actions have.
    dialog->setName(QString(51, u't'));
    QCOMPARE(await(dialog->submit()), false);
    QVERIFY(dialog->isShown());
    QVERIFY(tags().isEmpty());
}

void TestTagsScreen::dialogAddsAndEdits()
{
    TagDialogState *dialog = m_screen->openTagDialog(std::nullopt);
    dialog->setName(QStringLiteral("Zumba"));
    dialog->setColorIndex(int(TagColor::green));
    QCOMPARE(await(dialog->submit()), true);
    // A successful submit closes the dialog by itself.
    QVERIFY(!m_scope->dialogHost()->isOpen());
    QCOMPARE(tags().size(), 1);
    QCOMPARE(tags().first().color, std::optional<qint64>(kGreen));

    // Renamed from Z to A, it moves to the top.
    addTag("Beine", std::nullopt);
    QVERIFY(waitForList());
    // "Zumba" sorts after "Beine", so last() is the tag added above. This call takes an id and
    // returns no state, unlike openTagDialog().
    m_screen->showTagDialog(m_screen->tagList().last().id);
    // The state is dug out of the host's current entry under "data" and "state". The cast gives
    // null if something else is there, hence the check before use.
    auto *edit = qobject_cast<TagDialogState *>(
        m_scope->dialogHost()->current().value("data").toMap().value("state").value<QObject *>());
    QVERIFY(edit);
    QCOMPARE(edit->title(), QStringLiteral("Edit"));
    QCOMPARE(edit->name(), QStringLiteral("Zumba"));
    QCOMPARE(edit->colorIndex(), int(TagColor::green));
    edit->setName(QStringLiteral("Aerobic"));
    QCOMPARE(await(edit->submit()), true);
    // submit() has finished with the store, but the screen's list may lag behind it.
    QVERIFY(waitForList());
    QCOMPARE(m_screen->tagList().first().name, QStringLiteral("Aerobic"));
}

void TestTagsScreen::editOfATagDeletedMeanwhileKeepsItDeleted()
{
    const QString legs = addTag(QStringLiteral("Legs"), std::nullopt);
    QVERIFY(waitForList());
    // The dialog is opened with the tag as it was before the deletion, so submit() works from
    // outdated data.
    TagDialogState *edit = m_screen->openTagDialog(tags().first());
    // Deleted while the dialog is open (another screen, the assistant, a pull).
    QCOMPARE(await(store()->softDeleteTag(legs)), 1);
    edit->setName(QStringLiteral("Beine"));
    // False here comes with a closed dialog, unlike a refused name: there is nothing left to
    // correct, so a notice explains it instead.
    QCOMPARE(await(edit->submit()), false);
    QVERIFY(!m_scope->dialogHost()->isOpen());
    QCOMPARE(m_scope->noticeHost()->kind(), QStringLiteral("warning"));
    QCOMPARE(m_scope->noticeHost()->message(), QStringLiteral("This tag was deleted elsewhere"));
    QVERIFY(tags().isEmpty()); // not brought back
}

void TestTagsScreen::confirmDelete()
{
    const QString only = addTag("Core", kGreen);
    QVERIFY(waitForList());
    // Cancelled: nothing happens.
    auto cancelled = m_screen->askAndDelete(only);
    // The question is already up when askAndDelete() returns, before anything awaits it. The
    // answer has to be given before the await below, which would otherwise wait for an answer
    // nobody gives.
    QCOMPARE(m_scope->dialogHost()->current().value("message").toString(), QStringLiteral("Really delete this tag?"));
    QCOMPARE(m_scope->dialogHost()->current().value("title").toString(), QStringLiteral("Delete"));
    m_scope->dialogHost()->answer(false);
    QCOMPARE(await(std::move(cancelled)), false);
    QCOMPARE(tags().size(), 1);
    // Confirmed: the dialog closes at once and the last tag goes.
    auto confirmed = m_screen->askAndDelete(only);
    m_scope->dialogHost()->answer(true);
    QVERIFY(!m_scope->dialogHost()->isOpen());
    QCOMPARE(await(std::move(confirmed)), true);
    // Polled, so the check holds however soon the deletion reaches the store.
    QVERIFY(test::waitUntil([&] { return tags().isEmpty(); }));
}

void TestTagsScreen::modelIsByNameWithSlateTiles()
{
    addTag("Zumba", std::nullopt);
    addTag("Arme", kPurple);
    QVERIFY(waitForList());
    // Each row is a map. "Zumba" was added first but comes second, by name.
    const QVariantList rows = m_screen->tagsModel();
    QCOMPARE(rows.size(), 2);
    QCOMPARE(rows[0].toMap().value("name").toString(), QStringLiteral("Arme"));
    QCOMPARE(rows[0].toMap().value("tileColor").value<QColor>(), QColor::fromRgba(0xFF8B5CF6));
    // The tag without a colour still gets a tile, in a slate that isn't one of the colours stored
    // above.
    QCOMPARE(rows[1].toMap().value("tileColor").value<QColor>(), QColor::fromRgba(0xFF64748B));
}

void TestTagsScreen::subRouteReport()
{
    auto *subRoute = m_scope->mcpSubRouteProvider();
    // The report may arrive after the screen is attached, so wait for it before the optional is
    // dereferenced below.
    QVERIFY(test::waitUntil([&] { return subRoute->value().has_value(); }));
    QCOMPARE(*subRoute->value(), (McpAppState{"tags", "Tags"}));
    // The main route is deliberately another one, settings, with the tags screen's report passed
    // as the sub-route. The four actions come from the registry.
    const McpJson state = mcpAppStateJson(*m_scope->mcpActionRegistryProvider(), false, std::nullopt,
                                          McpAppState{"settings", "Settings"}, subRoute->value());
    QCOMPARE(state["available_actions"].size(), std::size_t(4));
    // Destroying the screen must withdraw both its sub-route and its actions. Otherwise the
    // registry would go on offering handlers of a screen that is gone.
    m_screen.reset();
    QVERIFY(!subRoute->value().has_value());
    QVERIFY(m_scope->mcpActionRegistryProvider()->actions().empty());
}

QTEST_MAIN(TestTagsScreen)
#include "tst_tags_screen.moc"
