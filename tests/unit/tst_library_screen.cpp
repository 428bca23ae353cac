// The library page with a real store: adding one and many, the question before adding one
// twice, the filters, the exercise form's facts and the two assistant actions.
#include "features/exercises/library/library_adding.h"
#include "features/exercises/library/library_facts_state.h"
#include "features/exercises/library/library_screen_state.h"

#include "core/database/database.h"
#include "core/navigation/dialog_host.h"
#include "core/providers/app_scope.h"
#include "action_harness.h"
#include "test_support.h"

#include <QTemporaryDir>
#include <QTest>

using namespace liftora;

// Drives the library page's state, the facts in the exercise form and the assistant actions
// against a database in a temporary directory. init() gives each test its own directory and scope,
// so no exercise is carried from one test to the next. Tests of the page call openPage() first,
// which waits until the status is ready. What was written is checked by reading the store again
// through stored() and the list model through rowValue(). Changes can reach the model later than
// the call that made them, so those checks poll with waitUntil.
class TestLibraryScreen : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;
    // Declared after m_dir and before m_screen: members are destroyed in reverse, so the page goes
    // before the scope and the scope before its directory.
    std::unique_ptr<AppScope> m_scope;
    // Taken from the scope in init() and not deleted here; use it only between init() and
    // cleanup().
    db::AppDatabase *m_db = nullptr;
    std::unique_ptr<LibraryScreenState> m_screen;

    void openPage()
    {
        m_screen = std::make_unique<LibraryScreenState>();
        m_screen->attach(m_scope.get());
        QVERIFY(test::waitUntil([&] { return m_screen->status() == u"ready"; }));
    }
    QList<db::Exercise> stored() { return test::await(m_db->getAllExercises()); }
    // Searches the rows that pass the current filters, so an entry filtered out gives "<no row>",
    // which can't be mistaken for an empty value. Every role is read as text, and a bool therefore
    // arrives as "true" or "false".
    QString rowValue(const QString &id, int role)
    {
        for (int i = 0; i < m_screen->model()->rowCount(); ++i) {
            const QModelIndex index = m_screen->model()->index(i);
            if (index.data(LibraryListModel::IdRole).toString() == id)
                return index.data(role).toString();
        }
        return QStringLiteral("<no row>");
    }

private Q_SLOTS:
    // The directory has to exist first, because the scope is built on its path.
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        m_scope = test::makeScope({m_dir->path()});
        m_db = m_scope->databaseProvider();
    }
    // The page was attached to the scope by raw pointer, so it goes first. The directory stays
    // until the next init() replaces it, when nothing of the old scope uses it any more.
    void cleanup()
    {
        m_screen.reset();
        m_scope.reset();
    }

    void addsOneAsANormalExercise()
    {
        // The phases are stored before the exercise, so that the add has two phases to make
        // configurations for.
        for (const char *name : {"Strength", "Hypertrophy"})
            test::await(m_db->insertPhase(db::companions::phase({}, QString::fromLatin1(name), std::nullopt, 0)));
        openPage();
        // The result is the number of exercises added.
        QCOMPARE(test::await(m_screen->add({QStringLiteral("dumbbell_farmers_walk")})), 1);
        const QList<db::Exercise> exercises = stored();
        QCOMPARE(exercises.size(), 1);
        const db::Exercise &added = exercises.first();
        QCOMPARE(added.name, QStringLiteral("Farmer's Walk"));
        // Type and unit are compared as stored text; a carry is measured by distance and loaded by
        // weight, so the two values differ and can't be swapped unnoticed.
        QCOMPARE(added.type, QStringLiteral("distance"));
        QCOMPARE(added.intensityUnit, QStringLiteral("weight"));
        QCOMPARE(added.libraryId.value_or(QString()), QStringLiteral("dumbbell_farmers_walk"));
        // One empty configuration per phase, as a new exercise gets.
        const QList<db::Phase> phases = test::await(m_db->getAllPhases());
        // Without this count an empty list of phases would let the loop below pass with nothing
        // checked.
        QCOMPARE(phases.size(), 2);
        for (const db::Phase &phase : phases)
            QVERIFY(test::await(m_db->getPhaseConfig(added.id, phase.id)).has_value());
        // The finished add says nothing yet about the model, so the row is polled until it carries
        // the name of the stored exercise.
        QVERIFY(test::waitUntil(
            [&] { return rowValue(added.libraryId.value(), LibraryListModel::AddedAsRole) == added.name; }));
    }

    void addsManyChosenAtOnce()
    {
        openPage();
        const QStringList ids{QStringLiteral("barbell_bench_press"), QStringLiteral("pull_up"),
                              QStringLiteral("plank")};
        for (const QString &id : ids)
            m_screen->toggleSelected(id);
        // Off and on again: the count goes from 3 to 2 and back to 3, so a repeated toggle neither
        // doubles an entry nor loses it.
        m_screen->toggleSelected(QStringLiteral("plank"));
        m_screen->toggleSelected(QStringLiteral("plank"));
        QCOMPARE(m_screen->selectedCount(), 3);
        QCOMPARE(rowValue(QStringLiteral("pull_up"), LibraryListModel::SelectedRole), QStringLiteral("true"));
        // Nothing is returned to wait for, so the outcome is read from the store first and then
        // from the page, which must drop its selection and stop being busy.
        m_screen->addSelected();
        QVERIFY(test::waitUntil([&] { return stored().size() == 3; }));
        QVERIFY(test::waitUntil([&] { return m_screen->selectedCount() == 0 && !m_screen->busy(); }));
        QStringList libraryIds;
        for (const db::Exercise &exercise : stored())
            libraryIds << exercise.libraryId.value_or(QString());
        // The order in which the store returns the exercises is not part of the test, so both
        // lists are compared in alphabetical order.
        libraryIds.sort();
        QCOMPARE(libraryIds, (QStringList{QStringLiteral("barbell_bench_press"), QStringLiteral("plank"),
                                          QStringLiteral("pull_up")}));
    }

    void asksBeforeAddingOneTwice()
    {
        openPage();
        QCOMPARE(test::await(m_screen->add({QStringLiteral("barbell_back_squat")})), 1);
        // The page must have seen the first add before the second is tried, and the mark on the
        // row is the sign of that.
        QVERIFY(test::waitUntil(
            [&] { return rowValue(QStringLiteral("barbell_back_squat"), LibraryListModel::AddedRole) == u"true"; }));
        DialogHost *dialogs = m_scope->dialogHost();

        m_screen->addOne(QStringLiteral("barbell_back_squat"));
        QVERIFY(test::waitUntil([&] { return dialogs->isOpen(); }));
        QCOMPARE(dialogs->current().value("message").toString(),
                 QStringLiteral("\"Squat\" is in your exercises already. Add it again?"));
        // Closing the question counts as a no. The count is read only after busy has ended, since
        // a count of 1 before that could also mean that the write was still to come.
        dialogs->dismiss();
        QVERIFY(test::waitUntil([&] { return !m_screen->busy(); }));
        QCOMPARE(stored().size(), 1);

        // One entry that is stored and one that is new: the question names just the stored one.
        m_screen->toggleSelected(QStringLiteral("barbell_back_squat"));
        m_screen->toggleSelected(QStringLiteral("plank"));
        m_screen->addSelected();
        QVERIFY(test::waitUntil([&] { return dialogs->isOpen(); }));
        QCOMPARE(dialogs->current().value("message").toString(),
                 QStringLiteral("These are in your exercises already: Squat. Add them again?"));
        // A yes adds the whole selection, the squat a second time and the plank: 1 + 2 = 3.
        dialogs->answer(true);
        QVERIFY(test::waitUntil([&] { return stored().size() == 3; }));
    }

    void filtersTheRows()
    {
        openPage();
        // The unfiltered count serves twice, as the upper bound while filtering and as the value
        // to return to at the end.
        const int all = m_screen->model()->rowCount();
        m_screen->setMuscle(QStringLiteral("calves"));
        m_screen->setEquipment(QStringLiteral("machine"));
        // Both bounds are needed: no rows would mean that the two filters exclude each other, and
        // all rows that they were ignored.
        QVERIFY(m_screen->model()->rowCount() > 0 && m_screen->model()->rowCount() < all);
        QCOMPARE(rowValue(QStringLiteral("machine_seated_calf_raise"), LibraryListModel::EquipmentRole),
                 QStringLiteral("Machine"));
        // The text narrows what muscle and equipment have left, so the three conditions hold
        // together and one row remains.
        m_screen->setSearchText(QStringLiteral("seated"));
        QCOMPARE(m_screen->model()->rowCount(), 1);
        m_screen->showDetail(QStringLiteral("machine_seated_calf_raise"));
        QCOMPARE(m_screen->detail().value("primary").toString(), QStringLiteral("Calves"));
        QVERIFY(m_screen->detail().value("howTo").toString().startsWith(QLatin1String("Sit with the pad")));
        // An empty string lifts a filter. All three are lifted before the count is compared with
        // the start.
        m_screen->setMuscle({});
        m_screen->setEquipment({});
        m_screen->setSearchText({});
        QCOMPARE(m_screen->model()->rowCount(), all);
    }

    void formShowsTheEntrysFacts()
    {
        LibraryFactsState facts;
        // The id comes before the scope here, so the facts can appear only after attach(), which
        // is why they are waited for.
        facts.setLibraryId(QStringLiteral("barbell_bench_press"));
        facts.attach(m_scope.get());
        QVERIFY(test::waitUntil([&] { return facts.shown(); }));
        QCOMPARE(facts.primary(), QStringLiteral("Chest"));
        QCOMPARE(facts.secondary(), QStringLiteral("Triceps, Shoulders"));
        QCOMPARE(facts.equipment(), QStringLiteral("Barbell, Bench"));
        // Clearing the id works at once, without a wait, and takes the texts of the previous entry
        // with it.
        facts.setLibraryId({});
        QVERIFY(!facts.shown());
        QVERIFY(facts.howTo().isEmpty());
    }

    // Each row is run by actions() against a store that already holds one exercise linked to
    // barbell_deadlift; the row "twice" depends on it.
    void actions_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("params");
        QTest::addColumn<QString>("expected"); // the first library id returned, or "!" and the failure
        QTest::newRow("search by name") << "exercises.library_search"
                                        << R"({"query": "romanian"})"
                                        << "barbell_romanian_deadlift";
        QTest::newRow("search with filters") << "exercises.library_search"
                                             << R"({"muscle": "chest", "equipment": "smith_machine"})"
                                             << "smith_machine_bench_press";
        QTest::newRow("unknown muscle")
            << "exercises.library_search"
            << R"({"muscle": "neck"})"
            << "!Unknown muscle \"neck\". Known: chest, shoulders, biceps, triceps, forearms, lats, upper_back, lower_back, abdominals, obliques, glutes, quadriceps, hamstrings, adductors, abductors, calves.";
        QTest::newRow("add") << "exercises.add_from_library"
                             << R"({"library_ids": ["plank", "running"]})"
                             << "plank";
        // The ids may also come as one text separated by commas, with the same outcome as the list
        // above.
        QTest::newRow("add as text") << "exercises.add_from_library"
                                     << R"({"library_ids": "plank, running"})"
                                     << "plank";
        // The valid id plank is in the call as well: one unknown id stops the whole call, and the
        // message names only the unknown ones.
        QTest::newRow("unknown ids listed")
            << "exercises.add_from_library"
            << R"({"library_ids": ["plank", "yoga", "tai_chi"]})"
            << "!Unknown library ids: yoga, tai_chi. Use exercises.library_search to find ids.";
        QTest::newRow("no ids")
            << "exercises.add_from_library"
            << R"({"library_ids": []})"
            << "!exercises.add_from_library requires a non-empty \"library_ids\" list of library ids.";
        QTest::newRow("twice") << "exercises.add_from_library"
                               << R"({"library_ids": ["barbell_deadlift", "plank"]})"
                               << "!Already in the catalogue: barbell_deadlift as \"My deadlift\". Nothing was added.";
    }

    void actions()
    {
        QFETCH(QString, action);
        QFETCH(QString, params);
        QFETCH(QString, expected);
        // A deadlift added from the library and renamed since.
        db::ExercisesCompanion own;
        // The name differs from the library's, so the duplicate can be recognised only by the
        // library id.
        own.name = QStringLiteral("My deadlift");
        own.libraryId = QStringLiteral("barbell_deadlift");
        test::await(m_db->insertExercisesWithConfigs({own}));
        // The list is held in a variable for as long as run is used, as run may refer to an
        // element of it.
        const QList<McpAction> actions = library::libraryActions(m_scope.get());
        const McpAction &run = test::findAction(actions, action);
        const McpJson given = McpJson::parse(params.toStdString());
        // The mark is cut off with mid(1) before comparing. The count of 1 then shows that a
        // refused call wrote nothing, not even the valid ids in it.
        if (expected.startsWith(u'!')) {
            QCOMPARE(test::runError(run, given), expected.mid(1));
            QCOMPARE(stored().size(), 1);
            return;
        }
        const McpJson result = test::runAction(run, given);
        QCOMPARE(QString::fromStdString(result.at("exercises").at(0).at("library_id").get<std::string>()), expected);
        if (action.endsWith(QLatin1String("add_from_library"))) {
            // The own deadlift plus the two added make 3, and the results come in the order of the
            // ids given: plank, then running.
            QCOMPARE(stored().size(), 3);
            QCOMPARE(QString::fromStdString(result.at("exercises").at(1).at("name").get<std::string>()),
                     QStringLiteral("Running"));
        }
    }

    void searchReportsWhatIsAdded()
    {
        db::ExercisesCompanion own;
        own.name = QStringLiteral("Plank");
        own.libraryId = QStringLiteral("plank");
        const QString id = test::await(m_db->insertExercisesWithConfigs({own})).first();
        const McpJson result = test::runAction(
            test::findAction(library::libraryActions(m_scope.get()), QStringLiteral("exercises.library_search")),
            McpJson::parse(R"({"query": "plank"})"));
        // The search reports the id of the stored exercise, not its name as the page's row does.
        // Entries not added carry the key with null, so at() finds it in each item.
        for (const McpJson &item : result.at("exercises"))
            if (item.at("library_id") == "plank")
                QCOMPARE(QString::fromStdString(item.at("added_as").get<std::string>()), id);
            else
                QVERIFY(item.at("added_as").is_null());
    }
};

QTEST_MAIN(TestLibraryScreen)
#include "tst_library_screen.moc"
