// The exercises list with a real store: its states, the model's differences, the tag dots, the
// delete confirmation and the three assistant actions.
#include "features/exercises/screens/exercise_list_model.h"
#include "features/exercises/screens/exercise_tag_dots_state.h"
#include "features/exercises/screens/exercises_screen_state.h"

#include "core/common/exception.h"
#include "core/constants/exercise_type.h"
#include "core/database/database.h"
#include "core/navigation/dialog_host.h"
#include "core/navigation/navigator.h"
#include "core/mcp/mcp_app_state.h"
#include "core/providers/app_scope.h"
#include "store_fixture.h"
#include "test_support.h"

#include <QAbstractItemModelTester>
#include <QColor>
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

using namespace liftora;

namespace {
// Fields other than id, name and type keep their defaults, so two exercises built here from the
// same arguments compare equal. The comparisons of `model.rows()` with a freshly built list count
// on that.
db::Exercise exercise(const QString &id, const QString &name, const QString &type = QStringLiteral("reps"))
{
    db::Exercise e;
    e.id = id;
    e.name = name;
    e.type = type;
    return e;
}

// Before and after states are written as one string each, so a data row reads like the list it
// describes. The id doubles as the name unless a star follows: "a b*" gives a named "a" and b
// named "b renamed". Both keep their plain ids, which is how a renamed row can be told from a new
// one.
QList<db::Exercise> fromIds(const QString &ids)
{
    // "a b c" gives exercises with ids a, b, c; "b*" is b with a changed name.
    QList<db::Exercise> out;
    // Empty parts are skipped so that "" gives an empty list, not one exercise with an empty id;
    // the "first result" and "emptied" cases need that.
    for (const QString &token : ids.split(u' ', Qt::SkipEmptyParts)) {
        const bool changed = token.endsWith(u'*');
        const QString id = changed ? token.chopped(1) : token;
        out << exercise(id, changed ? id + QStringLiteral(" renamed") : id);
    }
    return out;
}

// Reads through the model's role rather than `rows()`, so a comparison covers both the order and
// the text a view would get. An empty model gives an empty string.
QString namesOf(const ExerciseListModel &model)
{
    QStringList names;
    for (int i = 0; i < model.rowCount(); ++i)
        names << model.index(i).data(ExerciseListModel::NameRole).toString();
    return names.join(u',');
}
} // namespace

// Qt Test runs `init()` and `cleanup()` around each test function and around each of its data
// rows, so every case starts with its own folder and store and no exercise leaks into the next.
// The screen is not built in `init()`: tests make it themselves, some after filling the store,
// some before, to watch the list change.
class TestExercisesScreen : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void modelAppliesDifferences_data();
    void modelAppliesDifferences();
    void aSearchOfManyRunsIsOneReset();
    void typeSymbols_data();
    void typeSymbols();
    void photoOnlyFromARegularFile_data();
    void photoOnlyFromARegularFile();
    void listFollowsTheStore();
    void searchAndTagChipsFilterTheList();
    void tagDots();
    void deleteAsksFirst();
    void actions_data();
    void actions();
    void createPushesTheForm();

private:
    QString addExercise(const QString &name);
    McpJson run(const QString &id, McpJson params = McpJson::object());

    // Declared first, so it is destroyed last: the folder has to be there for as long as the scope
    // whose store lives in it.
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<AppScope> m_scope;
    // Borrowed from `m_scope` and fetched anew by each `init()`; it must not be used once
    // `cleanup()` has reset the scope.
    db::AppDatabase *m_db = nullptr;
    std::unique_ptr<ExercisesScreenState> m_screen;
};

void TestExercisesScreen::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    m_scope = test::makeScope({m_dir->path()});
    m_db = m_scope->databaseProvider();
}

// The reverse of the order of use: the screen was attached to the scope by raw pointer, so it goes
// first, while the scope is still alive. The folder stays until the next `init()` replaces it, by
// which time the scope is gone.
void TestExercisesScreen::cleanup()
{
    m_screen.reset();
    m_scope.reset();
}

QString TestExercisesScreen::addExercise(const QString &name)
{
    return test::addExercise(m_db, name);
}

// Runs an assistant action by its full id, such as "exercises.create", and waits for its result.
// `m_screen` must exist. An exception from the handler passes through to the caller, which
// `actions()` uses to read failure messages. Moving `params` inside the loop is fine because the
// first match returns. An unknown id ends the whole test program, since it is a mistake in the
// test and not a result to compare.
McpJson TestExercisesScreen::run(const QString &id, McpJson params)
{
    for (const McpAction &action : m_screen->actions())
        if (action.id == id)
            return test::await(action.handler(std::move(params)));
    qFatal("no action %s", qPrintable(id));
}

// Each row is a pair of lists for `fromIds()`. Exercise b has a second part: where it is present
// in `before`, the test also holds a persistent index on it, so the cases differ in whether b
// stays put, shifts, is renamed, moves or disappears.
void TestExercisesScreen::modelAppliesDifferences_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("after");
    QTest::newRow("first result") << ""
                                  << "a b c";
    QTest::newRow("insert in the middle") << "a c"
                                          << "a b c";
    QTest::newRow("remove runs") << "a b c d e"
                                 << "a d";
    QTest::newRow("change one") << "a b c"
                                << "a b* c";
    // Row 0 goes to the end while b and c keep their relative order. The name changes along with
    // the place, so the replayed copy is right only if both the move and the new text are
    // signalled.
    QTest::newRow("rename moves") << "a b c"
                                  << "b c a*";
    QTest::newRow("rename moves to the front") << "a b c d e"
                                               << "d* a b c e";
    QTest::newRow("two swap, one added, one gone") << "a b c d e"
                                                   << "a d c b f";
    // One row is added, one renamed and moved, and two removed, in a single call: a and c go, e
    // and x come, and d passes b. Row numbers in later signals depend on the earlier ones, which
    // is what the replay checks.
    QTest::newRow("everything at once") << "a b c d"
                                        << "e d* b x";
    QTest::newRow("emptied") << "a b"
                             << "";
    // A search narrows and widens the list without moving a row: every run of hidden or shown
    // rows, at the start, in between and at the end, is one range.
    QTest::newRow("search narrows") << "a b c d e f g h"
                                    << "b e f h";
    QTest::newRow("search narrows to one") << "a b c d e"
                                           << "c";
    QTest::newRow("search widens") << "b e f h"
                                   << "a b c d e f g h i";
    QTest::newRow("search cleared") << "c"
                                    << "a b c d e";
    QTest::newRow("search changed") << "a c e g"
                                    << "b c d g h";
    QTest::newRow("search changed, a row renamed") << "a c e g"
                                                   << "b c* g h";
}

// Applies `before`, then `after`, and checks the signals in between as well as the final rows. A
// model that ended with the right rows but announced wrong ranges would leave a view showing
// something else; here that shows up as `seen` differing from `expected`.
void TestExercisesScreen::modelAppliesDifferences()
{
    QFETCH(QString, before);
    QFETCH(QString, after);
    ExerciseListModel model;
    // Checks the model contract on each signal and stops the program at the first breach, so a
    // failure points at the signal that caused it.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    model.apply(fromIds(before));
    // A row that stays keeps its persistent index (so its delegate and tag query survive).
    const qsizetype keptAt = model.rows().indexOf(exercise(QStringLiteral("b"), QStringLiteral("b")));
    // Invalid when `before` has no b. The index is taken before the second `apply()`, because only
    // an index that lives through the change can show whether the row was kept or removed and
    // inserted again.
    const QPersistentModelIndex kept =
        keptAt >= 0 ? QPersistentModelIndex(model.index(int(keptAt))) : QPersistentModelIndex();
    // Created after the first fill, so only the step from `before` to `after` is counted.
    QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
    // What a view sees: each signal replayed on a copy, reading the rows as they are at that moment.
    QStringList seen;
    const auto shown = [&](int row) {
        return model.index(row).data(ExerciseListModel::IdRole).toString() + u':'
               + model.index(row).data(ExerciseListModel::NameRole).toString();
    };
    for (int row = 0; row < model.rowCount(); ++row)
        seen << shown(row);
    // Rows are inserted in ascending order, so each index is already right when it is reached: for
    // first 1 and last 2, row 1 goes in and then row 2 behind it. `shown()` reads the model during
    // the signal, so the new rows must be in place by then.
    connect(&model, &QAbstractItemModel::rowsInserted, &model, [&](const QModelIndex &, int first, int last) {
        for (int row = first; row <= last; ++row)
            seen.insert(row, shown(row));
    });
    connect(&model, &QAbstractItemModel::rowsRemoved, &model,
            [&](const QModelIndex &, int first, int last) { seen.remove(first, last - first + 1); });
    // Qt gives the destination as it was before the move, while `QList::move` wants the final
    // index. Moving row 0 of three to the end is announced with destination 3 and must become
    // `move(0, 2)`; moving up needs no correction. The replay moves a single row per signal, so a
    // longer range would show as a mismatch.
    connect(&model, &QAbstractItemModel::rowsMoved, &model,
            [&](const QModelIndex &, int first, int, const QModelIndex &, int to) {
                seen.move(first, to > first ? to - 1 : to);
            });
    connect(&model, &QAbstractItemModel::dataChanged, &model, [&](const QModelIndex &from, const QModelIndex &to) {
        for (int row = from.row(); row <= to.row(); ++row)
            seen[row] = shown(row);
    });
    model.apply(fromIds(after));
    QCOMPARE(model.rows(), fromIds(after));
    QStringList expected;
    for (const db::Exercise &e : fromIds(after))
        expected << e.id + u':' + e.name;
    QCOMPARE(seen, expected);
    // A reset would make the replay meaningless, as no handler here listens for it, and would drop
    // the persistent index. These small changes must therefore be announced row by row.
    QCOMPARE(resets.count(), 0);
    // When b was there and still is, the index must still lead to it, renamed or not. When b is
    // new, `kept` was invalid from the start and reads as an empty string. When b was removed,
    // neither condition holds and nothing is compared.
    if (kept.isValid() || fromIds(after).contains(exercise(QStringLiteral("b"), QStringLiteral("b"))))
        QCOMPARE(kept.data(ExerciseListModel::IdRole).toString(), keptAt >= 0 ? QStringLiteral("b") : QString());
}

// Every other row of many hidden: as ranges a view would spend the square of their number.
void TestExercisesScreen::aSearchOfManyRunsIsOneReset()
{
    QStringList all;
    QStringList everyOther;
    // The size follows the limit so that the test stays above it if the limit changes. With a
    // limit of 10 there would be 40 rows, 20 of them kept, and the 20 hidden ones would form 20
    // separate runs, twice what is allowed.
    for (int i = 0; i < 4 * int(ExerciseListModel::kMaxRanges); ++i) {
        all << QStringLiteral("r%1").arg(i, 4, 10, QLatin1Char('0'));
        if (i % 2 == 0)
            everyOther << all.last();
    }
    ExerciseListModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    model.apply(fromIds(all.join(u' ')));
    QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
    QSignalSpy removals(&model, &QAbstractItemModel::rowsRemoved);
    model.apply(fromIds(everyOther.join(u' ')));
    QCOMPARE(model.rows(), fromIds(everyOther.join(u' ')));
    model.apply(fromIds(all.join(u' ')));
    QCOMPARE(model.rows(), fromIds(all.join(u' ')));
    // One reset for narrowing and one for widening again. The first fill is not among them,
    // because the spies were made after it.
    QCOMPARE(resets.count(), 2);
    QCOMPARE(removals.count(), 0);
}

void TestExercisesScreen::typeSymbols_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("symbol");
    QTest::addColumn<QString>("name");
    QTest::newRow("reps") << "reps"
                          << "fitness_center"
                          << "Repetitions";
    QTest::newRow("timer") << "timer"
                           << "timer"
                           << "Timer";
    QTest::newRow("stopwatch") << "stopwatch"
                               << "av_timer"
                               << "Stopwatch";
    QTest::newRow("distance") << "distance"
                              << "directions_run"
                              << "Distance";
    // A type the table does not know must still give a usable row, so it borrows both the symbol
    // and the name of "reps".
    QTest::newRow("unknown counts as reps") << "yoga"
                                            << "fitness_center"
                                            << "Repetitions";
}

void TestExercisesScreen::typeSymbols()
{
    QFETCH(QString, type);
    QFETCH(QString, symbol);
    QFETCH(QString, name);
    ExerciseListModel model;
    // The type name is translated text, so the language is fixed for the comparison.
    model.setLocalizations(AppLocalizations(AppLocalizations::Language::En));
    model.apply({exercise(QStringLiteral("x"), QStringLiteral("X"), type)});
    QCOMPARE(model.index(0).data(ExerciseListModel::TypeSymbolRole).toString(), symbol);
    // The pickers, the routine editor and the running workout read the same table.
    QCOMPARE(exerciseTypeSymbol(type), symbol);
    QCOMPARE(model.index(0).data(ExerciseListModel::TypeNameRole).toString(), name);
}

void TestExercisesScreen::photoOnlyFromARegularFile_data()
{
    QTest::addColumn<QString>("path"); // under the test's folder unless absolute or empty
    QTest::addColumn<bool>("shown");
    QTest::newRow("picture") << "photo.png" << true;
    QTest::newRow("none") << "" << false;
    QTest::newRow("missing") << "gone.png" << false;
    QTest::newRow("folder") << "folder" << false;
    QTest::newRow("pipe") << "pipe.png" << false;
    // Starts with a dot, so the test hands it over as written. The file name exists in the test's
    // folder, yet a relative path must not be shown.
    QTest::newRow("relative") << "./photo.png" << false;
    QTest::newRow("share") << "//host/share/photo.png" << false;
}

// The list shows a photo by the same rule as the form: a pipe among the paths must never reach
// the image loader, whose thread would wait on it for ever.
void TestExercisesScreen::photoOnlyFromARegularFile()
{
    QFETCH(QString, path);
    QFETCH(bool, shown);
    // The files are made afresh for each data row, since `init()` gives each one a new folder.
    // photo.png is left empty and still counts as a picture: the rule looks at the kind of file
    // and the form of its path, not at the contents.
    QDir folder(m_dir->path());
    QFile picture(folder.filePath(QStringLiteral("photo.png")));
    QVERIFY(picture.open(QIODevice::WriteOnly));
    picture.close();
    QVERIFY(folder.mkdir(QStringLiteral("folder")));
    QCOMPARE(::mkfifo(QFile::encodeName(folder.filePath(QStringLiteral("pipe.png"))).constData(), 0600), 0);
    // Plain names are placed in the test's folder; an empty path, a leading dot or a leading slash
    // is kept as it is. "gone.png" thus becomes a full path to nothing, while
    // "//host/share/photo.png" reaches the model unchanged.
    const bool inFolder = !path.isEmpty() && !path.startsWith(u'.') && !path.startsWith(u'/');
    const QString stored = inFolder ? folder.filePath(path) : path;

    db::Exercise row = exercise(QStringLiteral("a"), QStringLiteral("Squat"));
    if (!stored.isEmpty())
        row.imagePath = stored;
    ExerciseListModel model;
    model.apply({row});
    // A photo that may be shown comes back as exactly the stored path; a refused one comes back as
    // an empty string.
    QCOMPARE(model.index(0).data(ExerciseListModel::PhotoRole).toString(), shown ? stored : QString());
}

// Each step waits for the list to change by itself after a write, with no call to reload. Before
// `attach()` the state is "loading", which keeps it apart from a store known to be empty. Squat is
// added first but Bench is expected first, so the order is by name and not by time of adding.
void TestExercisesScreen::listFollowsTheStore()
{
    m_screen = std::make_unique<ExercisesScreenState>();
    QCOMPARE(m_screen->status(), QStringLiteral("loading"));
    m_screen->attach(m_scope.get());
    QVERIFY(test::waitUntil([&] { return m_screen->status() == u"empty"; }));
    const QString squat = addExercise(QStringLiteral("Squat"));
    addExercise(QStringLiteral("Bench"));
    QVERIFY(test::waitUntil([&] { return namesOf(*m_screen->model()) == u"Bench,Squat"; }));
    QCOMPARE(m_screen->status(), QStringLiteral("list"));
    test::await(m_db->softDeleteExercise(squat));
    QVERIFY(test::waitUntil([&] { return namesOf(*m_screen->model()) == u"Bench"; }));
}

void TestExercisesScreen::searchAndTagChipsFilterTheList()
{
    const QString squat = addExercise(QStringLiteral("Squat"));
    addExercise(QStringLiteral("Bench press"));
    addExercise(QStringLiteral("Front squat"));
    const QString legs = test::await(m_db->insertTag(db::companions::tag({}, QStringLiteral("Legs"), 0xFF10B981)));
    test::await(m_db->setTagsForExercise(squat, {legs}));
    m_screen = std::make_unique<ExercisesScreenState>();
    m_screen->attach(m_scope.get());
    // Wait for the tag to arrive before toggling it. Only Squat carries it, which lets the next
    // steps tell the tag filter from the search.
    QVERIFY(test::waitUntil([&] { return m_screen->tags().size() == 1; }));
    // The search ignores case and blanks; the order stays the list's.
    m_screen->setSearchText(QStringLiteral(" SQUAT "));
    QVERIFY(test::waitUntil([&] { return namesOf(*m_screen->model()) == u"Front squat,Squat"; }));
    // Search and tag apply together: "squat" alone leaves two rows, and the tag takes away Front
    // squat, which has none.
    m_screen->toggleTag(legs);
    QVERIFY(test::waitUntil([&] { return namesOf(*m_screen->model()) == u"Squat"; }));
    QVERIFY(m_screen->tags().first().toMap().value(QStringLiteral("selected")).toBool());
    // No match: the list (with its search) stays, saying so; clearing shows everything again.
    m_screen->setSearchText(QStringLiteral("row"));
    QVERIFY(test::waitUntil([&] { return m_screen->model()->rowCount() == 0; }));
    // The status stays "list" with no rows, because "empty" is for a store without exercises.
    // `noMatch()` is what tells the two apart.
    QCOMPARE(m_screen->status(), QStringLiteral("list"));
    QVERIFY(m_screen->noMatch());
    m_screen->setSearchText(QString());
    // A second toggle takes the selection back. Both filters have to be cleared before the three
    // rows return.
    m_screen->toggleTag(legs);
    QVERIFY(test::waitUntil([&] { return namesOf(*m_screen->model()) == u"Bench press,Front squat,Squat"; }));
    QVERIFY(!m_screen->noMatch());
}

void TestExercisesScreen::tagDots()
{
    QList<db::ExerciseTag> tags;
    // Five tags for at most three dots. The unknown code 42 sits second, so the test sees that it
    // takes up a dot in its place and is not skipped in favour of the next known colour.
    for (qint64 color : {qint64(0xFFEF4444), qint64(42), qint64(0xFF3B82F6), qint64(0xFF10B981), qint64(0xFFEC4899)}) {
        db::ExerciseTag tag;
        tag.color = color;
        tags << tag;
    }
    const QVariantList colors = ExerciseTagDotsState::dotColors(tags);
    QCOMPARE(colors.size(), 3);
    QCOMPARE(colors[0].value<QColor>(), QColor::fromRgba(0xFFEF4444));
    QCOMPARE(colors[1].value<QColor>(), QColor::fromRgba(0xFF64748B)); // unknown code: grey
    QVERIFY(ExerciseTagDotsState::dotColors({}).isEmpty());

    // A card observes its exercise's tags while it exists.
    const QString id = addExercise(QStringLiteral("Squat"));
    const QString tagId = test::await(m_db->insertTag(db::companions::tag({}, QStringLiteral("Legs"), 0xFF10B981)));
    ExerciseTagDotsState dots;
    dots.setExerciseId(id);
    dots.attach(m_scope.get());
    QVERIFY(test::waitUntil([&] { return dots.colors().isEmpty() && dots.property("colors").isValid(); }));
    // The tag is set after the dots were attached, so the new colour can only arrive through the
    // observation; nothing here asks for it again.
    test::await(m_db->setTagsForExercise(id, {tagId}));
    QVERIFY(test::waitUntil([&] { return dots.colors().size() == 1; }));
}

void TestExercisesScreen::deleteAsksFirst()
{
    addExercise(QStringLiteral("Squat"));
    m_screen = std::make_unique<ExercisesScreenState>();
    m_screen->attach(m_scope.get());
    QVERIFY(test::waitUntil([&] { return m_screen->status() == u"list"; }));
    DialogHost *dialogs = m_scope->dialogHost();

    m_screen->confirmDelete(0);
    QVERIFY(test::waitUntil([&] { return dialogs->isOpen(); }));
    QCOMPARE(dialogs->current().value("title").toString(), QStringLiteral("Delete"));
    QCOMPARE(dialogs->current().value("message").toString(), QStringLiteral("Really delete the exercise \"Squat\"?"));
    QCOMPARE(dialogs->current().value("cancelLabel").toString(), QStringLiteral("Cancel"));
    dialogs->dismiss();
    // Waits for something that must not happen: dismissing leaves the exercise in place, so a
    // passing run uses up the whole limit. The limit is short for that reason.
    QVERIFY(!test::waitUntil([&] { return m_screen->status() != u"list"; }, 300));

    // The dialog is opened a second time, which also shows that a dismissed question does not
    // block the next one.
    m_screen->confirmDelete(0);
    QVERIFY(test::waitUntil([&] { return dialogs->isOpen(); }));
    dialogs->answer(true);
    QVERIFY(!dialogs->isOpen()); // closes at once, before the write lands
    QVERIFY(test::waitUntil([&] { return m_screen->status() == u"empty"; }));
    QCOMPARE(test::await(m_db->getAllExercises()).size(), 0);
}

void TestExercisesScreen::actions_data()
{
    QTest::addColumn<QStringList>("stored");
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("params");
    QTest::addColumn<QString>("expected"); // result name, or "!" and the failure
    const QStringList two{QStringLiteral("squat"), QStringLiteral("Squat")};
    // The given name matches both exercises when case is ignored. The first in list order wins,
    // and there "Squat" precedes "squat", the reverse of the order in which they were stored.
    QTest::newRow("edit: capitalised comes first") << two << "edit_by_name"
                                                   << R"({"name":"SQUAT"})"
                                                   << "Squat";
    QTest::newRow("edit: missing name") << two << "edit_by_name"
                                        << "{}"
                                        << R"(!exercises.edit_by_name requires a non-empty "name" string parameter.)";
    QTest::newRow("edit: blank name") << two << "edit_by_name"
                                      << R"({"name":"  "})"
                                      << R"(!exercises.edit_by_name requires a non-empty "name" string parameter.)";
    // The failure quotes the name as it was given, leading blank included, although the search
    // itself trims it. The available names follow in list order.
    QTest::newRow("edit: no match lists all") << two << "edit_by_name"
                                              << R"({"name":" Lunge"})"
                                              << R"(!No exercise named " Lunge". Available: Squat, squat.)";
    QTest::newRow("delete: given name trimmed") << QStringList{QStringLiteral("row")} << "delete_by_name"
                                                << R"({"name":"  ROW "})"
                                                << "row";
    // Only the given name is trimmed. The stored "row " keeps its blank and so does not equal
    // "row"; the blank is still visible before the full stop in the message.
    QTest::newRow("delete: stored blank not trimmed") << QStringList{QStringLiteral("row ")} << "delete_by_name"
                                                      << R"({"name":"row"})"
                                                      << R"(!No exercise named "row". Available: row .)";
    QTest::newRow("delete: empty store") << QStringList{} << "delete_by_name"
                                         << R"({"name":"x"})"
                                         << R"(!No exercise named "x". Available: .)";
    // A number counts as a missing name. With an empty store, a lookup would have reported no
    // match, so this message shows that the parameter is checked first.
    QTest::newRow("delete: not text") << QStringList{} << "delete_by_name"
                                      << R"({"name":1})"
                                      << R"(!exercises.delete_by_name requires a non-empty "name" string parameter.)";
}

// Runs one action by name and checks its answer along with its effects on navigation, dialogs and
// the store. There is no wait for the list after `attach()`, so the outcome must not depend on the
// rows having been loaded.
void TestExercisesScreen::actions()
{
    QFETCH(QStringList, stored);
    QFETCH(QString, action);
    QFETCH(QString, params);
    QFETCH(QString, expected);
    // Keyed by exact name, so "squat" and "Squat" keep separate ids and the result shows which of
    // the two was picked.
    QHash<QString, QString> ids;
    for (const QString &name : stored)
        ids.insert(name, addExercise(name));
    m_screen = std::make_unique<ExercisesScreenState>();
    m_screen->attach(m_scope.get());
    const QString id = QStringLiteral("exercises.") + action;
    if (expected.startsWith(u'!')) {
        QString error;
        try {
            run(id, McpJson::parse(params.toStdString()));
        } catch (const Exception &e) {
            error = e.message();
        }
        QCOMPARE(error, expected.mid(1));
        // A failed action leaves no trace: only the first page is on the navigator, and the store
        // holds as many exercises as were added.
        QCOMPARE(m_scope->navigator()->depth(), 1);
        QCOMPARE(test::await(m_db->getAllExercises()).size(), stored.size());
        return;
    }
    const McpJson result = run(id, McpJson::parse(params.toStdString()));
    // Compared as text, so the keys, their order and the absence of spaces are all part of the
    // expectation.
    QCOMPARE(QString::fromStdString(result.dump()),
             QStringLiteral(R"({"exercise_id":"%1","name":"%2"})").arg(ids.value(expected), expected));
    if (action == u"edit_by_name") {
        QCOMPARE(m_scope->navigator()->depth(), 2);
        const auto &page = m_scope->navigator()->pushedPages().last();
        QCOMPARE(page.name, QStringLiteral("exercise_form"));
        // The form receives the exercise itself as a property. Checking its id makes sure that the
        // page opened for the same one the result names.
        QCOMPARE(page.properties.value("exercise").value<db::Exercise>().id, ids.value(expected));
    } else {
        QCOMPARE(m_scope->navigator()->depth(), 1); // no dialog, no form
        QVERIFY(!m_scope->dialogHost()->isOpen());
        // The row is still found by its id and only marked as deleted. Unlike `confirmDelete()`,
        // the action does this without asking.
        QCOMPARE(test::await(m_db->getExerciseById(ids.value(expected)))->isDeleted, true);
    }
}

void TestExercisesScreen::createPushesTheForm()
{
    m_screen = std::make_unique<ExercisesScreenState>();
    m_screen->attach(m_scope.get());
    QVERIFY(run(QStringLiteral("exercises.create")).is_null());
    QCOMPARE(m_scope->navigator()->depth(), 2);
    // The missing "exercise" property is what sets creating apart from editing, where the same
    // kind of push carries one.
    QVERIFY(!m_scope->navigator()->pushedPages().last().properties.contains("exercise"));
    // Labels follow the language; none depends on the params.
    const McpAction &create = m_screen->actions().first();
    QCOMPARE(create.label(AppLocalizations(AppLocalizations::Language::En), McpJson::object()),
             QStringLiteral("Create new exercise"));
    // Once the screen is gone, the action does nothing.
    const McpAction kept = create;
    m_screen.reset();
    QVERIFY(test::await(kept.handler(McpJson::object())).is_null());
    QCOMPARE(m_scope->navigator()->depth(), 2);
}

QTEST_MAIN(TestExercisesScreen)
#include "tst_exercises_screen.moc"
