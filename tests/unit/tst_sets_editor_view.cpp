// The sets editor as the user meets it: the real views inside a scrolling page in a window, a
// real store underneath, driven with the mouse and the keyboard. With LIFTORA_CAPTURE_DIR set
// (and a display), `captures` also writes PNGs of the editor in both themes and mid-drag.
#include "core/design/theme_qml.h"
#include "core/l10n/language_controller.h"
#include "core/l10n/locale_notifier.h"
#include "core/navigation/dialog_host.h"
#include "core/providers/workout_settings.h"
#include "core/theme/theme_notifier.h"
#include "core/widgets/value_input_logic.h"
#include "features/exercises/widgets/sets_for_phase_state.h"
#include "sets_editor_fixture.h"

#include <QDir>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>
#include <QWheelEvent>
#include <QtQml/qqmlextensionplugin.h>

// The QML module is linked in statically, so its plugin has to be named here. Without this line
// the linker may drop the plugin, and `import Liftora` in the harness would then fail to resolve.
Q_IMPORT_QML_PLUGIN(LiftoraPlugin)

using namespace liftora;
using liftora::test::await;
using liftora::test::waitUntil;

namespace {

// The form's page stand-in: a scrolling column with room above the editor, the editor, and
// the window's dialog layer on top.
const char *const kHarness = R"(
import QtQuick
import Liftora
Window {
    id: window
    width: 520
    height: 640
    visible: true
    color: Theme.pageBackground
    property string exerciseId
    property string phaseId
    property string exerciseType: "reps"
    property string loadUnit: "none"
    property real spaceAbove: 24
    Flickable {
        id: page
        objectName: "page"
        anchors.fill: parent
        contentHeight: column.height + 48
        Column {
            id: column
            x: 16
            y: 24
            width: page.width - 32
            spacing: 16
            // The field before the editor in the form (the exercise's name).
            Item {
                width: parent.width
                height: window.spaceAbove
                TextInput { objectName: "nameField"; width: parent.width; height: 20; activeFocusOnTab: true }
            }
            SetsForPhase {
                objectName: "editor"
                width: parent.width
                exerciseId: window.exerciseId
                phaseId: window.phaseId
                exerciseType: window.exerciseType
                loadUnit: window.loadUnit
                scrollFlickable: page
            }
            Item { width: 1; height: 24 }
        }
    }
    WindowOverlays { anchors.fill: parent; z: 10 }
}
)";

// Scene coordinates are what the mouse calls on the window expect. The result is a snapshot: it
// holds the position at the time of the call, so after a scroll, a resize or a reorder it has to
// be asked for again.
QPointF centerOf(QQuickItem *item)
{
    return item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
}

// QTest's mouse functions take whole pixels. The point is rounded to the nearest pixel rather than
// cut off, so 20.6 becomes 21.
QPoint pt(QPointF p)
{
    return p.toPoint();
}

// Key presses for each character, as a person types them (QTest::keyClicks is for widgets).
void typeText(QWindow *window, const QString &text)
{
    // The keys go to whichever item of the window has the keyboard, so a field must be focused
    // first. `toLatin1` limits the text to Latin-1 characters, which covers the digits, comma and
    // point typed here.
    for (const QChar c : text)
        QTest::keyClick(window, c.toLatin1());
}

// Items made by a Repeater hang in the item tree only, so the search follows child items.
QQuickItem *findItem(QQuickItem *root, const QString &name)
{
    // A null root gives null instead of a crash, so lookups can be chained: `inRow` passes on
    // whatever `row` found, even when that row does not exist.
    if (!root)
        return nullptr;
    // The search is depth first and the first match wins; the root's own name is not tested. Names
    // such as "inlineValueField" repeat in every input of every row, so a search for them has to
    // start at the row or input in question, not at the window.
    for (QQuickItem *child : root->childItems()) {
        if (child->objectName() == name)
            return child;
        if (QQuickItem *found = findItem(child, name))
            return found;
    }
    return nullptr;
}

} // namespace

// Each test runs the same course: `init` makes an empty store, the test opens it with its locale,
// adds sets, calls `show`, then sends input and compares the view's state with what was stored.
// The store, the engine and the window are shared through the members and are replaced for every
// test. Rows are looked up by index at each use, because a reorder or a delete changes which set
// an index stands for.
class TestSetsEditorView : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Qt Test calls the private slots by name: `initTestCase` once, `init` and `cleanup` around
    // every test and every data row, the rest as tests. A slot ending in `_data` is not a test but
    // fills the table for the slot it is named after.
    void initTestCase();
    void init();
    void cleanup();
    void dragByHandleReorders();
    void dropOnDeleteZoneDeletes();
    void pressWithoutMoveDoesNothing();
    void dragNearTheEdgeScrollsThePage();
    void typingAndSwiping();
    void timePicker();
    void timePickerBeyondAnHour();
    void germanLabelsInCapitals();
    void germanDecimalComma();
    void poundsInEnglish();
    void valueFitsItsField_data();
    void valueFitsItsField();
    void timeWheelByMouseAndKeyboard();
    void timeWheelTakesTypedDigits();
    void timeWheelSheetFitsAShortWindow();
    void tabGoesThroughTheSets();
    void keyboardMovesAndDeletesASet();
    void captures();

private:
    // The store must be open and filled before this call, since the ids passed to the page and the
    // number of rows waited for come from it. `extra` sets further properties of the harness
    // window, such as `spaceAbove`.
    void show(const QString &exerciseType, const QString &loadUnit, const QVariantMap &extra = {});
    QQuickItem *editor() const { return findItem(m_window->contentItem(), "editor"); }
    SetsForPhaseState *state() const;
    QQuickItem *row(int index) const;
    QQuickItem *inRow(int index, const char *name) const;
    void dragHandle(int index, const QList<QPointF> &path, bool release = true);
    void setDark(bool dark);
    void waitForFrame();
    void save(const QString &name);

    // Declared before the engine so that it is destroyed after it: members go in reverse order,
    // and the engine is attached to the scope that this store holds.
    std::unique_ptr<test::SetsStore> m_store;
    std::unique_ptr<QQmlApplicationEngine> m_engine;
    // Not owned here. The engine deletes its root objects, so this pointer dangles as soon as
    // `m_engine` is reset, until `show` sets it again.
    QQuickWindow *m_window = nullptr;
};

void TestSetsEditorView::initTestCase()
{
    ThemeQml::loadIconFont();
}

// The warning rule is set here and not in `initTestCase` because Qt Test clears it when a test
// function ends. The store is only constructed; opening it is left to each test, which picks the
// locale.
void TestSetsEditorView::init()
{
    // Any warning (a QML error, a failed write) fails the test.
    QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));
    m_store = std::make_unique<test::SetsStore>();
}

void TestSetsEditorView::cleanup()
{
    // The engine goes first, taking the window and its views with it, while the scope they are
    // attached to still exists. The window pointer is cleared since its object is gone by then.
    m_engine.reset();
    m_window = nullptr;
    m_store.reset();
}

void TestSetsEditorView::show(const QString &exerciseType, const QString &loadUnit, const QVariantMap &extra)
{
    // A fresh engine for every call, so a test can show the same store a second time and see what
    // a newly built editor reads from it.
    m_engine = std::make_unique<QQmlApplicationEngine>();
    // Everything the page depends on is in place before `loadData`, because the harness is created
    // there and resolves its import at that moment.
    m_store->scope->attachToEngine(m_engine.get());
    m_engine->addImportPath(QStringLiteral("qrc:/qt/qml"));
    // Text already bound in loaded QML changes language only when the engine is told to
    // retranslate. The engine is also the context object, so the connection ends with it.
    QObject::connect(m_store->scope->languageController(), &LanguageController::languageChanged, m_engine.get(),
                     &QQmlEngine::retranslate);
    QVariantMap properties{{"exerciseId", m_store->exerciseId},
                           {"phaseId", m_store->phaseId},
                           {"exerciseType", exerciseType},
                           {"loadUnit", loadUnit}};
    // Keys in `extra` replace those already in the map, so a caller can override the four standard
    // properties as well as add to them.
    properties.insert(extra);
    // Initial properties apply only to root objects created afterwards, so this must come before
    // `loadData`. The ids are then set before the editor's bindings are first evaluated.
    m_engine->setInitialProperties(properties);
    m_engine->loadData(kHarness);
    // `value(0)` yields null for an empty list, so a harness that fails to load ends at the check
    // below and not in an out-of-range access. The checks in this helper return from the helper
    // only, so the calling test carries on after a failure.
    m_window = qobject_cast<QQuickWindow *>(m_engine->rootObjects().value(0));
    QVERIFY(m_window);
    QVERIFY(QTest::qWaitForWindowExposed(m_window));
    // The state loads its sets asynchronously, so first the count has to match the store, then the
    // last row has to exist as an item. At least one set is needed: with none, the index would be
    // -1 and no row has that name.
    QVERIFY(waitUntil([&] { return state() && state()->sets()->count() == m_store->setIds.size(); }));
    QTRY_VERIFY(row(int(m_store->setIds.size()) - 1));
    waitForFrame();
}

// Call this before measuring positions that a change of size or order has just affected.
void TestSetsEditorView::waitForFrame()
{
    // Positioners lay their children out before the next frame is drawn.
    QSignalSpy frame(m_window, &QQuickWindow::frameSwapped);
    // The spy already exists when the frame is requested, so the signal cannot slip by. The
    // request itself is needed because an idle scene draws nothing, and the wait would then run
    // out after 5 seconds.
    m_window->update();
    QVERIFY(frame.wait(5000));
}

// Found by type among the editor's QObject children. It is null while the editor is not there yet,
// which is why the wait in `show` tests it before use.
SetsForPhaseState *TestSetsEditorView::state() const
{
    return editor() ? editor()->findChild<SetsForPhaseState *>() : nullptr;
}

// The index is the position in the list, counted from 0, while the stored set numbers start at 1.
// To know which set a row shows, read its `setId`.
QQuickItem *TestSetsEditorView::row(int index) const
{
    return findItem(m_window->contentItem(), QStringLiteral("setRow%1").arg(index));
}

QQuickItem *TestSetsEditorView::inRow(int index, const char *name) const
{
    QQuickItem *r = row(index);
    return findItem(r, QString::fromLatin1(name));
}

// Presses the middle of a row's handle and moves through the given scene points in turn. An empty
// path makes a plain press and release. With `release` false the button stays down, so the test
// can look at the state mid-drag and must send the release itself.
void TestSetsEditorView::dragHandle(int index, const QList<QPointF> &path, bool release)
{
    QQuickItem *handle = inRow(index, "dragHandleArea");
    QVERIFY(handle);
    const QPointF start = centerOf(handle);
    QTest::mousePress(m_window, Qt::LeftButton, {}, pt(start));
    for (const QPointF &p : path)
        QTest::mouseMove(m_window, pt(p));
    // Released at the last point of the path, or where it was pressed, so that the release adds no
    // movement of its own and the drop happens where the drag ended.
    if (release)
        QTest::mouseRelease(m_window, Qt::LeftButton, {}, pt(path.isEmpty() ? start : path.last()));
}

void TestSetsEditorView::setDark(bool dark)
{
    // The change of mode is awaited, and then the window's colour is polled until it matches. Only
    // then has the theme reached the QML side, so a picture taken next does not show the former
    // colours.
    auto *theme = m_store->scope->themeProvider();
    await(theme->setThemeMode(dark ? ThemeMode::dark : ThemeMode::light));
    // The harness's window takes the page background of the theme without an animation.
    QTRY_COMPARE(m_window->color(), QColor(dark ? "#0A0E1A" : "#F8FAFC"));
}

void TestSetsEditorView::dragByHandleReorders()
{
    m_store->open();
    m_store->addSets({{}, {}, {}});
    const QStringList ids = m_store->setIds;
    show("reps", "none");
    auto *zone = findItem(m_window->contentItem(), "deleteZone");
    QVERIFY(zone);
    // With nothing being dragged the delete zone takes no height; it opens to 48 for the length of
    // a drag, as checked further down.
    QCOMPARE(zone->height(), 0.0);

    // The first row's handle, pressed and moved below the third row (no long press).
    const QPointF third = centerOf(row(2));
    const QPointF handle = centerOf(inRow(0, "dragHandleArea"));
    QList<QPointF> path;
    // Six equal steps from the handle to 20 pixels below the middle of the third row. If that
    // middle lies 114 pixels down (two rows of 57), the way is 134 and each step is about 22, so
    // the pointer passes over the rows between as a hand would.
    for (int step = 1; step <= 6; ++step)
        path << QPointF(handle.x(), handle.y() + (third.y() + 20 - handle.y()) * step / 6);
    // Held, not released: the dragging state and the open delete zone exist only while the button
    // is down.
    dragHandle(0, path, false);
    QVERIFY(state()->isDragging());
    QCOMPARE(state()->draggingIndex(), 0);
    QTRY_COMPARE(zone->height(), 48.0);
    QTest::mouseRelease(m_window, Qt::LeftButton, {}, pt(path.last()));
    QVERIFY(!state()->isDragging());

    const QStringList expected{ids[1], ids[2], ids[0]};
    // The shown order is compared at once, without waiting, because the drop has to change the
    // view before the write is done. The stored order is waited for. The set numbers are then 1,
    // 2, 3 again in the new order, so a move renumbers the sets.
    QCOMPARE(test::idsOf(state()->shown()), expected);
    QVERIFY(waitUntil([&] { return test::idsOf(m_store->stored()) == expected; }));
    QCOMPARE(test::numbersOf(m_store->stored()), (QList<qint64>{1, 2, 3}));
    QTRY_COMPARE(zone->height(), 0.0);
    // The rows follow: the former first set is drawn last.
    QTRY_COMPARE(row(2)->property("setId").toString(), ids[0]);

    // And back up: the last row dragged above the first.
    waitForFrame();
    // Measured only after a new frame, since the rows have just changed places and old coordinates
    // would point at the wrong slots.
    const QPointF top = centerOf(row(0));
    // The first point, 30 pixels up, gets the drag going; the second lies 20 pixels above the
    // middle of the first row, which puts the set in front of it.
    dragHandle(2, {centerOf(inRow(2, "dragHandleArea")) - QPointF(0, 30), QPointF(top.x(), top.y() - 20)});
    QVERIFY(waitUntil([&] { return test::idsOf(m_store->stored()) == ids; }));
}

void TestSetsEditorView::dropOnDeleteZoneDeletes()
{
    m_store->open();
    m_store->addSets({{}, {}, {}});
    const QStringList ids = m_store->setIds;
    show("reps", "none");
    auto *zone = findItem(m_window->contentItem(), "deleteZone");
    const QPointF handle = centerOf(inRow(1, "dragHandleArea"));
    // Ten pixels are enough to start the drag. The zone opens only then, so its centre cannot be
    // known before, and it is measured after the full height of 48 is reached and a frame is
    // drawn.
    dragHandle(1, {handle + QPointF(0, 10)}, false);
    QTRY_COMPARE(zone->height(), 48.0);
    waitForFrame();
    QVERIFY(!state()->deleteZoneHovered());
    // Hovering follows the pointer, so it must be true before the release: what the drop does,
    // delete or reorder, depends on where the pointer is at that time.
    QTest::mouseMove(m_window, pt(centerOf(zone)));
    QVERIFY(state()->deleteZoneHovered());
    QTest::mouseRelease(m_window, Qt::LeftButton, {}, pt(centerOf(zone)));
    QVERIFY(!state()->isDragging());

    QVERIFY(waitUntil([&] { return test::idsOf(m_store->stored()) == QStringList({ids[0], ids[2]}); }));
    // A delete does not renumber: sets 1 and 3 keep their numbers and leave a gap, unlike a
    // reorder, which counts from 1 again.
    QCOMPARE(test::numbersOf(m_store->stored()), (QList<qint64>{1, 3}));
    // The row is still in the database, marked as deleted. `stored` leaves such rows out, while
    // `row` still finds them by id.
    QVERIFY(m_store->row(ids[1]).isDeleted);
    QTRY_COMPARE(state()->sets()->count(), 2);
    QTRY_VERIFY(!row(2));
}

void TestSetsEditorView::pressWithoutMoveDoesNothing()
{
    m_store->open();
    m_store->addSets({{}, {}});
    show("reps", "none");
    // Created after `show`, so that the writes made while setting up are not counted. An unmoved
    // press must not cause even a write that leaves the order as it was.
    QSignalSpy writes(m_store->db(), &db::AppDatabase::tablesChanged);
    dragHandle(0, {});
    QVERIFY(!state()->isDragging());
    // The result is dropped on purpose; the count is compared after one more read of the store.
    m_store->stored();
    QCOMPARE(writes.count(), 0);
}

void TestSetsEditorView::dragNearTheEdgeScrollsThePage()
{
    m_store->open();
    m_store->addSets({{}, {}, {}});
    // The rows start low on the page, which can scroll.
    show("reps", "none", {{"spaceAbove", 460}});
    auto *page = findItem(m_window->contentItem(), "page");
    QCOMPARE(page->property("contentY").toDouble(), 0.0);
    const QPointF handle = centerOf(inRow(0, "dragHandleArea"));
    // Ten pixels above the bottom edge of the window, inside the band where a drag scrolls the
    // page. The pointer then stays still, so everything that moves from here on is the
    // auto-scroll.
    const QPointF nearBottom(handle.x(), m_window->height() - 10);
    dragHandle(0, {handle + QPointF(0, 5), nearBottom}, false);
    QCOMPARE(state()->autoScrollStep(), 8);
    // At 8 pixels a step, 40 takes five steps, so a single step on the first move would not be
    // enough to pass.
    QTRY_VERIFY(page->property("contentY").toDouble() >= 40);
    // The dragged row stays under the pointer while the page moves.
    QTRY_VERIFY(qAbs(centerOf(inRow(0, "dragHandleArea")).y() - nearBottom.y()) < 1);
    // It runs to the end of the page and stops there.
    QTRY_COMPARE(page->property("contentY").toDouble(), page->property("contentHeight").toDouble() - page->height());
    // Back out of the band: auto-scroll stops; the row is held over the third slot and dropped.
    auto *card = findItem(m_window->contentItem(), "setsCard");
    // The slot is computed from the card, since the rows themselves are shifted during a drag. 1 +
    // 2 * 57 + 28 + 10 = 153 pixels below the card's top: past two rows of 57, then 10 beyond half
    // of the third. It is mapped to the scene after the scrolling has ended, because the card has
    // moved with the page.
    const QPointF third(handle.x(), card->mapToScene(QPointF(0, 1 + 2 * 57 + 28 + 10)).y());
    QTest::mouseMove(m_window, pt(third));
    QCOMPARE(state()->autoScrollStep(), 0);
    QVERIFY(!state()->deleteZoneHovered());
    QTest::mouseRelease(m_window, Qt::LeftButton, {}, pt(third));
    QVERIFY(!state()->isDragging());
    // One frame later the page must be at the same place; a timer left running after the drop
    // would have moved it.
    const double stoppedAt = page->property("contentY").toDouble();
    waitForFrame();
    QCOMPARE(page->property("contentY").toDouble(), stoppedAt);
    const QStringList expected{m_store->setIds[1], m_store->setIds[2], m_store->setIds[0]};
    QVERIFY(waitUntil([&] { return test::idsOf(m_store->stored()) == expected; }));
}

void TestSetsEditorView::typingAndSwiping()
{
    m_store->open();
    test::SetValues weighted;
    weighted.intensity = 40;
    m_store->addSets({{}, weighted});
    show("reps", "weight");

    // Typing into the empty reps field writes every keystroke; a letter stores no reps.
    QQuickItem *reps = inRow(0, "setPrimaryInput");
    // The field needs the click first, as key presses go to the item with the keyboard. Both
    // digits have to be stored without leaving the field or pressing Enter.
    QVERIFY(reps && reps->isVisible());
    QTest::mouseClick(m_window, Qt::LeftButton, {}, pt(centerOf(reps)));
    QTest::keyClick(m_window, Qt::Key_1);
    QTest::keyClick(m_window, Qt::Key_2);
    QVERIFY(waitUntil([&] { return m_store->stored()[0].targetReps == std::optional<qint64>(12); }));
    // A letter is refused where it is typed (the field turns red) and never stored as empty.
    QTest::keyClick(m_window, Qt::Key_X);
    QVERIFY(reps->property("invalid").toBool());
    QCOMPARE(findItem(reps, "inlineValueField")->property("color").value<QColor>(), QColor("#EF4444"));
    // Reads the store once more before comparing, then checks that the last readable value, 12, is
    // still there while the field shows "12x".
    m_store->stored();
    QCOMPARE(m_store->stored()[0].targetReps, std::optional<qint64>(12));
    // A swipe up on the typed "12x" (not a number, so 0) writes 1 into the same field.
    const QPointF r = centerOf(reps);
    // The swipe covers 30 pixels, yet gives a single step of 1, from 0 to 1. Two moves are sent so
    // that the field sees a movement under way and not just a jump to the end.
    QTest::mousePress(m_window, Qt::LeftButton, {}, pt(r));
    QTest::mouseMove(m_window, pt(r - QPointF(0, 15)));
    QTest::mouseMove(m_window, pt(r - QPointF(0, 30)));
    QTest::mouseRelease(m_window, Qt::LeftButton, {}, pt(r - QPointF(0, 30)));
    QCOMPARE(findItem(reps, "inlineValueField")->property("text").toString(), QStringLiteral("1"));
    QVERIFY(!reps->property("invalid").toBool());
    QVERIFY(waitUntil([&] { return m_store->stored()[0].targetReps == std::optional<qint64>(1); }));

    // A quick swipe up over the second row's load field adds 0.5.
    QQuickItem *load = inRow(1, "setLoadInput");
    QVERIFY(load && load->isVisible());
    const QPointF c = centerOf(load);
    QTest::mousePress(m_window, Qt::LeftButton, {}, pt(c));
    QTest::mouseMove(m_window, pt(c - QPointF(0, 10)));
    QTest::mouseMove(m_window, pt(c - QPointF(0, 20)));
    QTest::mouseRelease(m_window, Qt::LeftButton, {}, pt(c - QPointF(0, 20)));
    // 40 + 0.5 = 40.5: one swipe is one step here too, but the load's step is half a unit where
    // the reps' step is 1.
    QVERIFY(waitUntil([&] { return m_store->stored()[1].intensity == std::optional<double>(40.5); }));
    QCOMPARE(inRow(1, "setLoadInput")->property("text").toString(), QStringLiteral("40.5"));
    // The page itself did not scroll with the swipe.
    QCOMPARE(findItem(m_window->contentItem(), "page")->property("contentY").toDouble(), 0.0);
}

void TestSetsEditorView::timePicker()
{
    m_store->open();
    test::SetValues rest;
    rest.type = QStringLiteral("rest");
    m_store->addSets({rest});
    show("reps", "weight");
    QQuickItem *time = inRow(0, "setTimeInput");
    QVERIFY(time && time->isVisible());
    // The reps and load inputs exist in a rest's row as well and are only hidden, so the test has
    // to ask for visibility, not for existence.
    QVERIFY(!inRow(0, "setPrimaryInput")->isVisible());
    QVERIFY(!inRow(0, "setLoadInput")->isVisible());
    auto *value = findItem(time, "timeWheelValue");
    // The rest was added without seconds, and an unset time reads the same as zero.
    QCOMPARE(value->property("text").toString(), QStringLiteral("0:00"));

    // Dismissing the sheet changes nothing.
    auto *dialogs = m_store->scope->dialogHost();
    QTest::mouseClick(m_window, Qt::LeftButton, {}, pt(centerOf(time)));
    QTRY_VERIFY(findItem(m_window->contentItem(), "timeWheelSheet"));
    QCOMPARE(dialogs->current().value("title").toString(), QStringLiteral("Time"));
    dialogs->dismiss();
    // The sheet has to be gone before the next click, otherwise the click could land on the dialog
    // layer, which lies above the page.
    QTRY_VERIFY(!findItem(m_window->contentItem(), "timeWheelSheet"));

    // Picking 1 minute 30 seconds and pressing "OK" stores 90 seconds.
    QTest::mouseClick(m_window, Qt::LeftButton, {}, pt(centerOf(time)));
    QQuickItem *sheet = nullptr;
    // The assignment sits inside the polled expression, so the lookup is repeated until the sheet
    // exists and `sheet` keeps the item found. The extra parentheses mark the assignment as
    // intended.
    QTRY_VERIFY((sheet = findItem(m_window->contentItem(), "timeWheelSheet")));
    QCOMPARE(sheet->height(), 300.0);
    // Inside the window, at its bottom.
    QCOMPARE(sheet->mapToScene(QPointF(0, sheet->height())).y(), qreal(m_window->height()));
    auto *minutes = findItem(sheet, "minuteWheel");
    auto *seconds = findItem(sheet, "secondWheel");
    QCOMPARE(minutes->property("currentIndex").toInt(), 0);
    // The wheels are set directly through their index, which for both equals the value shown: 1
    // minute and 30 seconds, 1 * 60 + 30 = 90. Turning them by hand is tested in
    // `timeWheelByMouseAndKeyboard`.
    minutes->setProperty("currentIndex", 1);
    seconds->setProperty("currentIndex", 30);
    QTest::mouseClick(m_window, Qt::LeftButton, {}, pt(centerOf(findItem(sheet, "timeWheelOk"))));
    QTRY_VERIFY(!findItem(m_window->contentItem(), "timeWheelSheet"));
    QVERIFY(waitUntil([&] { return m_store->stored()[0].targetSeconds == std::optional<qint64>(90); }));
    QTRY_COMPARE(value->property("text").toString(), QStringLiteral("1:30"));
}

void TestSetsEditorView::timePickerBeyondAnHour()
{
    m_store->open();
    test::SetValues longRest;
    longRest.type = QStringLiteral("rest");
    // 7205 seconds. The field has no hours, so it shows 7205 / 60 = 120 whole minutes and the 5
    // seconds left. The minute wheel ends at 59, so confirming the sheet stores 59 * 60 + 5 =
    // 3545.
    longRest.seconds = 2 * 3600 + 5;
    m_store->addSets({longRest});
    show("reps", "none");
    QQuickItem *time = inRow(0, "setTimeInput");
    QCOMPARE(findItem(time, "timeWheelValue")->property("text").toString(), QStringLiteral("120:05"));
    QTest::mouseClick(m_window, Qt::LeftButton, {}, pt(centerOf(time)));
    QQuickItem *sheet = nullptr;
    QTRY_VERIFY((sheet = findItem(m_window->contentItem(), "timeWheelSheet")));
    // The minute wheel opens on its last item; "OK" stores what the wheels show.
    QCOMPARE(findItem(sheet, "minuteWheel")->property("currentIndex").toInt(), 59);
    QCOMPARE(findItem(sheet, "secondWheel")->property("currentIndex").toInt(), 5);
    QTest::keyClick(m_window, Qt::Key_Return);
    QVERIFY(waitUntil([&] { return m_store->stored()[0].targetSeconds == std::optional<qint64>(59 * 60 + 5); }));
}

void TestSetsEditorView::germanLabelsInCapitals()
{
    m_store->open({QStringLiteral("de-DE")});
    test::SetValues working;
    working.distance = 2.5;
    working.intensity = 20;
    m_store->addSets({working});
    // The unit is set before the page is shown, so the first suffix drawn is already the right
    // one.
    await(m_store->scope->workoutSettingsProvider()->setDistanceUnit(DistanceUnit::meters));
    show("distance", "weight");
    QTRY_COMPARE(m_store->scope->languageController()->language(), QStringLiteral("de"));
    // These look the item up on every call, so the polling comparison below reads the current text
    // each time and not one remembered from before the language arrived.
    auto labelOf = [&](const char *input) {
        return findItem(inRow(0, input), "inlineValueLabel")->property("text").toString();
    };
    auto suffixOf = [&](const char *input) {
        return findItem(inRow(0, input), "inlineValueSuffix")->property("text").toString();
    };
    QTRY_COMPARE(labelOf("setPrimaryInput"), QStringLiteral("DISTANZ"));
    QCOMPARE(labelOf("setLoadInput"), QStringLiteral("GEWICHT"));
    QCOMPARE(suffixOf("setPrimaryInput"), QStringLiteral("m"));
    QCOMPARE(suffixOf("setLoadInput"), QStringLiteral("kg"));
    QCOMPARE(inRow(0, "setPrimaryInput")->property("text").toString(), QStringLiteral("2,5"));

    // The form switches to reps: the label follows at once, the text stays, nothing is looked
    // up again. "2,5" is no whole number: the field says so where its label stood.
    m_window->setProperty("exerciseType", "reps");
    QCOMPARE(inRow(0, "setPrimaryInput")->property("label").toString(), QStringLiteral("Wdh"));
    QCOMPARE(labelOf("setPrimaryInput"), QStringLiteral("Nur ganze Zahlen"));
    QCOMPARE(suffixOf("setPrimaryInput"), QString());
    QCOMPARE(inRow(0, "setPrimaryInput")->property("text").toString(), QStringLiteral("2,5"));
    // Still not loading: a change of type must only change how the sets already there are shown.
    QVERIFY(!state()->loading());
}

void TestSetsEditorView::germanDecimalComma()
{
    m_store->open({QStringLiteral("de-DE")});
    m_store->addSets({{}});
    show("reps", "weight");
    QTRY_COMPARE(m_store->scope->languageController()->language(), QStringLiteral("de"));
    QQuickItem *load = inRow(0, "setLoadInput");
    QTest::mouseClick(m_window, Qt::LeftButton, {}, pt(centerOf(load)));
    // Every keystroke may be stored, so half-typed values can reach the store before the final
    // one. That is why the result is waited for and not read once.
    typeText(m_window, QStringLiteral("105,5"));
    QVERIFY(!load->property("invalid").toBool());
    QVERIFY(waitUntil([&] { return m_store->stored()[0].intensity == std::optional<double>(105.5); }));
    // A swipe steps in German too.
    const QPointF c = centerOf(load);
    QTest::mousePress(m_window, Qt::LeftButton, {}, pt(c));
    QTest::mouseMove(m_window, pt(c - QPointF(0, 10)));
    QTest::mouseMove(m_window, pt(c - QPointF(0, 20)));
    QTest::mouseRelease(m_window, Qt::LeftButton, {}, pt(c - QPointF(0, 20)));
    // 105.5 + 0.5 = 106. The field now holds "106" without a comma, which the next step builds on.
    QVERIFY(waitUntil([&] { return m_store->stored()[0].intensity == std::optional<double>(106); }));
    // The swipe has left the keyboard in the field with the cursor at the end: "106" loses its
    // last digit and becomes "10", and "5,5" makes it "105,5" again.
    QTest::keyClick(m_window, Qt::Key_Backspace);
    typeText(m_window, QStringLiteral("5,5"));
    QVERIFY(waitUntil([&] { return m_store->stored()[0].intensity == std::optional<double>(105.5); }));
    if (!qEnvironmentVariableIsEmpty("LIFTORA_CAPTURE_DIR"))
        save(QStringLiteral("german-decimal-comma"));

    // Reopened, the load reads as it was typed.
    m_engine.reset();
    show("reps", "weight");
    QCOMPARE(inRow(0, "setLoadInput")->property("text").toString(), QStringLiteral("105,5"));
    // Two separators cannot be read: refused, and the stored load stays.
    QQuickItem *field = findItem(inRow(0, "setLoadInput"), "inlineValueField");
    QTest::mouseClick(m_window, Qt::LeftButton, {}, pt(centerOf(field)));
    // The click puts the cursor wherever it lands, so End moves it behind the last digit. The
    // point then makes "105,5.", with a comma and a point in one number.
    QTest::keyClick(m_window, Qt::Key_End);
    QTest::keyClick(m_window, Qt::Key_Period);
    QVERIFY(inRow(0, "setLoadInput")->property("invalid").toBool());
    QCOMPARE(m_store->stored()[0].intensity, std::optional<double>(105.5));
}

void TestSetsEditorView::poundsInEnglish()
{
    m_store->open();
    test::SetValues working;
    working.reps = 5;
    // The store holds kilograms, so the load is given as the kilograms of 232.5 pounds. The field
    // has to show exactly "232.5", with no trace of the conversion in its last digits.
    working.intensity = 232.5 * kKilogramsPerPound;
    m_store->addSets({working});
    await(m_store->scope->workoutSettingsProvider()->setWeightUnit(WeightUnit::lbs));
    show("reps", "weight");
    QQuickItem *load = inRow(0, "setLoadInput");
    QCOMPARE(load->property("text").toString(), QStringLiteral("232.5"));
    QCOMPARE(findItem(load, "inlineValueSuffix")->property("text").toString(), QStringLiteral("lbs"));
    if (!qEnvironmentVariableIsEmpty("LIFTORA_CAPTURE_DIR"))
        save(QStringLiteral("pounds-english"));
    // Typed in pounds, kept in kilograms.
    QTest::mouseDClick(m_window, Qt::LeftButton, {}, pt(centerOf(load)));
    typeText(m_window, QStringLiteral("100"));
    // Compared within a tiny margin because the conversion is done in floating point. An unset
    // load counts as 0 and simply keeps the wait going.
    QVERIFY(
        waitUntil([&] { return qAbs(m_store->stored()[0].intensity.value_or(0) - 100 * kKilogramsPerPound) < 1e-9; }));

    // A distance exercise in miles.
    await(m_store->scope->workoutSettingsProvider()->setDistanceUnit(DistanceUnit::miles));
    m_window->setProperty("exerciseType", "distance");
    QCOMPARE(findItem(inRow(0, "setPrimaryInput"), "inlineValueSuffix")->property("text").toString(),
             QStringLiteral("mi"));
}

void TestSetsEditorView::valueFitsItsField_data()
{
    QTest::addColumn<int>("windowWidth");
    QTest::addColumn<QString>("language");
    QTest::addColumn<double>("load"); // kilograms
    QTest::addColumn<bool>("pounds");
    // The loads are kilograms in every row. The pounds row converts 500 to about 1102.3, which
    // makes the text longer and the suffix wider at the same time.
    QTest::newRow("102.5 at the narrowest window") << 360 << "en-US" << 102.5 << false;
    QTest::newRow("102.5 wide") << 1280 << "en-US" << 102.5 << false;
    QTest::newRow("pounds, German, narrow") << 360 << "de-DE" << 500.0 << true;
    QTest::newRow("a long value, narrow") << 360 << "fr-FR" << 12345.25 << false;
}

void TestSetsEditorView::valueFitsItsField()
{
    QFETCH(int, windowWidth);
    QFETCH(QString, language);
    QFETCH(double, load);
    QFETCH(bool, pounds);
    m_store->open({language});
    test::SetValues working;
    working.reps = 12;
    working.intensity = load;
    m_store->addSets({working});
    if (pounds)
        await(m_store->scope->workoutSettingsProvider()->setWeightUnit(WeightUnit::lbs));
    show("reps", "weight");
    m_window->setWidth(windowWidth);
    // On a real display the new size arrives from the window system a moment later.
    QTRY_COMPARE(editor()->width(), windowWidth - 32.0);
    waitForFrame();
    QQuickItem *input = inRow(0, "setLoadInput");
    QQuickItem *field = findItem(input, "inlineValueField");
    // Guards the measurements below: an empty or cut-off value would fit any field and prove
    // nothing.
    QVERIFY(field->property("text").toString().size() >= 5);
    // Every character is drawn: the text is no wider than the field inside its padding.
    const double room =
        field->width() - field->property("leftPadding").toDouble() - field->property("rightPadding").toDouble();
    // The half pixel allows for rounding in the text layout; the same margin is used for the edges
    // of the control below.
    QVERIFY2(field->property("contentWidth").toDouble() <= room + 0.5,
             qPrintable(QStringLiteral("%1 in %2").arg(field->property("contentWidth").toDouble()).arg(room)));
    // And the control, suffix included, stays in its half of the row.
    QQuickItem *slot = input->parentItem();
    // Taken into the parent's coordinates, where 0 and the parent's width are the limits. The
    // suffix is checked on its own as well, since an item may be drawn outside the bounds of the
    // one that holds it.
    const QRectF inSlot = input->mapRectToItem(slot, QRectF(0, 0, input->width(), input->height()));
    QVERIFY2(inSlot.left() >= -0.5 && inSlot.right() <= slot->width() + 0.5,
             qPrintable(QStringLiteral("%1 to %2 in %3 (field %4, suffix %5)")
                            .arg(inSlot.left())
                            .arg(inSlot.right())
                            .arg(slot->width())
                            .arg(field->width())
                            .arg(findItem(input, "inlineValueSuffix")->width())));
    QQuickItem *suffix = findItem(input, "inlineValueSuffix");
    QVERIFY(suffix->mapToItem(slot, QPointF(suffix->width(), 0)).x() <= slot->width() + 0.5);
    if (!qEnvironmentVariableIsEmpty("LIFTORA_CAPTURE_DIR"))
        save(QStringLiteral("fits-%1").arg(windowWidth) + (pounds ? QStringLiteral("-lbs") : QString()));
}

void TestSetsEditorView::timeWheelByMouseAndKeyboard()
{
    m_store->open();
    test::SetValues rest;
    rest.type = QStringLiteral("rest");
    rest.seconds = 95;
    m_store->addSets({rest});
    show("reps", "none");
    QTest::mouseClick(m_window, Qt::LeftButton, {}, pt(centerOf(inRow(0, "setTimeInput"))));
    QQuickItem *sheet = nullptr;
    QTRY_VERIFY((sheet = findItem(m_window->contentItem(), "timeWheelSheet")));
    waitForFrame();
    QQuickItem *minutes = findItem(sheet, "minuteWheel");
    QQuickItem *seconds = findItem(sheet, "secondWheel");
    // Opens on 1:35 with those items in the middle, under the highlight, which stays inside.
    auto middleText = [&](QQuickItem *wheel) {
        QQuickItem *highlight = findItem(wheel, wheel->objectName() + "Highlight");
        const QPointF centre = centerOf(highlight);
        for (QQuickItem *item : wheel->childItems()) {
            const QVariant text = item->property("text");
            if (text.isValid() && item->isVisible() && qAbs(centerOf(item).y() - centre.y()) < 0.5)
                return text.toString();
        }
        return QString();
    };
    QCOMPARE(minutes->property("currentIndex").toInt(), 1);
    QCOMPARE(seconds->property("currentIndex").toInt(), 35);
    QCOMPARE(middleText(minutes), QStringLiteral("1"));
    QCOMPARE(middleText(seconds), QStringLiteral("35"));
    for (QQuickItem *wheel : {minutes, seconds}) {
        QQuickItem *highlight = findItem(wheel, wheel->objectName() + "Highlight");
        QVERIFY(highlight->x() >= 0 && highlight->x() + highlight->width() <= wheel->width());
    }

    // One notch of the mouse wheel is one step, however fast the notches come.
    auto notch = [&](QQuickItem *wheel, int angle) {
        // An angle of 120 is one notch of an ordinary mouse wheel in Qt. The event is sent
        // directly and handled before the call returns, so the index can be compared on the next
        // line. A negative angle turns towards higher numbers.
        const QPointF at = centerOf(wheel);
        QWheelEvent event(at, m_window->mapToGlobal(at), QPoint(), QPoint(0, angle), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(m_window, &event);
    };
    notch(seconds, -120);
    QCOMPARE(seconds->property("currentIndex").toInt(), 36);
    // Two notches with no wait between them, while the first may still be animating: 36 has to
    // become 38, neither notch lost.
    notch(seconds, -120);
    notch(seconds, -120);
    QCOMPARE(seconds->property("currentIndex").toInt(), 38);
    notch(seconds, 120);
    QCOMPARE(seconds->property("currentIndex").toInt(), 37);
    QTRY_COMPARE(middleText(seconds), QStringLiteral("37"));

    // A click on an item two below the middle selects it.
    QTest::mouseClick(m_window, Qt::LeftButton, {}, pt(centerOf(minutes) + QPointF(0, 80)));
    QCOMPARE(minutes->property("currentIndex").toInt(), 3);
    QTRY_COMPARE(middleText(minutes), QStringLiteral("3"));

    // The keyboard: arrows step the wheel that has it, Right goes to the seconds, Enter confirms.
    QVERIFY(minutes->hasActiveFocus());
    QTest::keyClick(m_window, Qt::Key_Down);
    QCOMPARE(minutes->property("currentIndex").toInt(), 4);
    QTest::keyClick(m_window, Qt::Key_Right);
    QVERIFY(seconds->hasActiveFocus());
    QTest::keyClick(m_window, Qt::Key_Up);
    // The notches left the seconds on 37, so one step up gives 36. With the minutes at 4 that
    // makes 4 * 60 + 36 = 276 seconds.
    QCOMPARE(seconds->property("currentIndex").toInt(), 36);
    if (!qEnvironmentVariableIsEmpty("LIFTORA_CAPTURE_DIR")) {
        waitForFrame();
        // Gives the wheels time to come to rest, so the picture does not show them between two
        // items.
        QTest::qWait(200);
        save(QStringLiteral("time-wheel-open"));
    }
    QTest::keyClick(m_window, Qt::Key_Return);
    QVERIFY(waitUntil([&] { return m_store->stored()[0].targetSeconds == std::optional<qint64>(4 * 60 + 36); }));
}

void TestSetsEditorView::timeWheelTakesTypedDigits()
{
    m_store->open();
    test::SetValues rest;
    rest.type = QStringLiteral("rest");
    rest.seconds = 95;
    m_store->addSets({rest});
    show("reps", "none");
    QTest::mouseClick(m_window, Qt::LeftButton, {}, pt(centerOf(inRow(0, "setTimeInput"))));
    QQuickItem *sheet = nullptr;
    QTRY_VERIFY((sheet = findItem(m_window->contentItem(), "timeWheelSheet")));
    QQuickItem *minutes = findItem(sheet, "minuteWheel");
    QQuickItem *seconds = findItem(sheet, "secondWheel");
    // The plain indexes without a leading zero, so four seconds read "0:4" here and not "0:04".
    const auto shown = [&] {
        return QStringLiteral("%1:%2")
            .arg(minutes->property("currentIndex").toInt())
            .arg(seconds->property("currentIndex").toInt());
    };
    QCOMPARE(shown(), QStringLiteral("1:35"));

    // The typed digits replace the opened time, filling from the right.
    QTest::keyClick(m_window, Qt::Key_4);
    QCOMPARE(shown(), QStringLiteral("0:4"));
    QTest::keyClick(m_window, Qt::Key_5);
    QCOMPARE(shown(), QStringLiteral("0:45"));
    QTest::keyClick(m_window, Qt::Key_1);
    QCOMPARE(shown(), QStringLiteral("4:51"));
    QTest::keyClick(m_window, Qt::Key_Backspace);
    QCOMPARE(shown(), QStringLiteral("0:45"));
    // A wheel turned by the keyboard starts the typing afresh.
    QTest::keyClick(m_window, Qt::Key_Down);
    QCOMPARE(shown(), QStringLiteral("1:45"));
    QTest::keyClick(m_window, Qt::Key_3);
    QCOMPARE(shown(), QStringLiteral("0:3"));
    QTest::keyClick(m_window, Qt::Key_0);
    QCOMPARE(shown(), QStringLiteral("0:30"));
    // The Enter key of the number pad is a different key from Return, and has to confirm the sheet
    // as well.
    QTest::keyClick(m_window, Qt::Key_Enter, Qt::KeypadModifier);
    QTRY_VERIFY(!findItem(m_window->contentItem(), "timeWheelSheet"));
    QVERIFY(waitUntil([&] { return m_store->stored()[0].targetSeconds == std::optional<qint64>(30); }));
}

void TestSetsEditorView::timeWheelSheetFitsAShortWindow()
{
    m_store->open();
    test::SetValues rest;
    rest.type = QStringLiteral("rest");
    m_store->addSets({rest});
    show("reps", "none");
    // Shorter than the 300 pixels the sheet takes in a taller window, so it has to shrink to fit.
    m_window->setHeight(260);
    QTRY_COMPARE(m_window->contentItem()->height(), 260.0);
    QTest::mouseClick(m_window, Qt::LeftButton, {}, pt(centerOf(inRow(0, "setTimeInput"))));
    QQuickItem *sheet = nullptr;
    QTRY_VERIFY((sheet = findItem(m_window->contentItem(), "timeWheelSheet")));
    waitForFrame();
    // Whole inside the window, its "OK" too, with the window's top left uncovered.
    const QPointF top = sheet->mapToScene(QPointF(0, 0));
    // With its bottom at 260 and its top at 24 or lower, the sheet is at most 236 high.
    QVERIFY2(top.y() >= 24, qPrintable(QString::number(top.y())));
    QCOMPARE(sheet->mapToScene(QPointF(0, sheet->height())).y(), 260.0);
    QQuickItem *ok = findItem(sheet, "timeWheelOk");
    QVERIFY(ok->mapToScene(QPointF(0, 0)).y() >= top.y());
    // The wheels still show their item in the middle, under the highlight.
    QQuickItem *minutes = findItem(sheet, "minuteWheel");
    // 40 pixels is the height of one item, the least a wheel needs to show its selected value
    // whole.
    QVERIFY2(minutes->height() >= 40, qPrintable(QString::number(minutes->height())));
    QTest::keyClick(m_window, Qt::Key_Return);
    QVERIFY(waitUntil([&] { return !findItem(m_window->contentItem(), "timeWheelSheet"); }));
}

void TestSetsEditorView::tabGoesThroughTheSets()
{
    m_store->open();
    test::SetValues rest;
    rest.type = QStringLiteral("rest");
    m_store->addSets({{}, rest, {}});
    show("reps", "weight");
    auto fieldOf = [&](int row, const char *input) { return findItem(inRow(row, input), "inlineValueField"); };
    QTest::mouseClick(m_window, Qt::LeftButton, {}, pt(centerOf(inRow(0, "setPrimaryInput"))));
    QVERIFY(fieldOf(0, "setPrimaryInput")->hasActiveFocus());
    // Reps, load, the set's handle (its keyboard reorder and delete), the rest's time and
    // handle, then the next set's reps and load.
    const QList<QQuickItem *> order{fieldOf(0, "setLoadInput"),    inRow(0, "dragHandle"),
                                    inRow(1, "setTimeInput"),      inRow(1, "dragHandle"),
                                    fieldOf(2, "setPrimaryInput"), fieldOf(2, "setLoadInput")};
    for (QQuickItem *next : order) {
        QTest::keyClick(m_window, Qt::Key_Tab);
        QVERIFY2(next->hasActiveFocus(), qPrintable(next->objectName()));
    }
    // Shift+Tab goes back the same way.
    for (qsizetype i = order.size() - 2; i >= 0; --i) {
        QTest::keyClick(m_window, Qt::Key_Backtab, Qt::ShiftModifier);
        QVERIFY2(order[i]->hasActiveFocus(), qPrintable(order[i]->objectName()));
    }

    // What is typed after Tab from the reps lands in the load, never in the name above.
    QTest::keyClick(m_window, Qt::Key_Backtab, Qt::ShiftModifier);
    typeText(m_window, QStringLiteral("8"));
    QTest::keyClick(m_window, Qt::Key_Tab);
    typeText(m_window, QStringLiteral("60"));
    QVERIFY(waitUntil([&] {
        const auto set = m_store->stored()[0];
        return set.targetReps == std::optional<qint64>(8) && set.intensity == std::optional<double>(60);
    }));
    QCOMPARE(findItem(m_window->contentItem(), "nameField")->property("text").toString(), QString());
}

void TestSetsEditorView::keyboardMovesAndDeletesASet()
{
    m_store->open();
    m_store->addSets({{}, {}, {}});
    const QStringList ids = m_store->setIds;
    show("reps", "none");
    // The handle is focused directly, as if reached with Tab, so this test does not depend on the
    // tab order.
    inRow(0, "dragHandle")->forceActiveFocus(Qt::TabFocusReason);

    // Ctrl+Up on the first set moves nothing; Ctrl+Down moves it below the second, and the
    // keyboard stays with it.
    QTest::keyClick(m_window, Qt::Key_Up, Qt::ControlModifier);
    QCOMPARE(test::idsOf(state()->shown()), ids);
    QTest::keyClick(m_window, Qt::Key_Down, Qt::ControlModifier);
    const QStringList moved{ids[1], ids[0], ids[2]};
    QCOMPARE(test::idsOf(state()->shown()), moved);
    QVERIFY(waitUntil([&] { return test::idsOf(m_store->stored()) == moved; }));
    QCOMPARE(test::numbersOf(m_store->stored()), (QList<qint64>{1, 2, 3}));
    // The set moved from index 0 to 1, and the focus must be found at its new index. It is polled
    // for because the rows follow the new order a moment later.
    QTRY_VERIFY(inRow(1, "dragHandle")->hasActiveFocus());
    QCOMPARE(row(1)->property("setId").toString(), ids[0]);
    // Keys the row does not use do nothing; End steps to the last set.
    QTest::keyClick(m_window, Qt::Key_W);
    QTest::keyClick(m_window, Qt::Key_Space);
    QCOMPARE(test::idsOf(state()->shown()), moved);
    QTest::keyClick(m_window, Qt::Key_End);
    QVERIFY(inRow(2, "dragHandle")->hasActiveFocus());

    // Delete asks first; Escape keeps the set and gives the keyboard back to its handle.
    auto *dialogs = m_store->scope->dialogHost();
    QTest::keyClick(m_window, Qt::Key_Delete);
    QTRY_VERIFY(dialogs->isOpen());
    QCOMPARE(dialogs->current().value("title").toString(), QStringLiteral("Delete set"));
    // The number in the question is that of the focused set, the last of three. After the move it
    // is still `ids[2]`, the one checked as deleted below.
    QCOMPARE(dialogs->current().value("message").toString(), QStringLiteral("Delete set 3?"));
    QTest::keyClick(m_window, Qt::Key_Escape);
    QTRY_VERIFY(!dialogs->isOpen());
    QTRY_VERIFY(inRow(2, "dragHandle")->hasActiveFocus());
    QCOMPARE(state()->sets()->count(), 3);
    // Yes deletes it.
    QTest::keyClick(m_window, Qt::Key_Delete);
    QTRY_VERIFY(dialogs->isOpen());
    // Answers through the dialog host and not with a click, so this part tests what follows a yes,
    // not the dialog's buttons.
    dialogs->answer(true);
    QVERIFY(waitUntil([&] { return test::idsOf(m_store->stored()) == QStringList({ids[1], ids[0]}); }));
    QVERIFY(m_store->row(ids[2]).isDeleted);
    // Its handle had the keyboard: the set above has it now, never nothing.
    QTRY_VERIFY(inRow(1, "dragHandle")->hasActiveFocus());
}

// Callers check that the variable is set before calling this; with an empty directory name the
// first check here would fail. A picture of the same name is overwritten.
void TestSetsEditorView::save(const QString &name)
{
    const QString dir = qEnvironmentVariable("LIFTORA_CAPTURE_DIR");
    QVERIFY(QDir().mkpath(dir));
    QVERIFY(m_window->grabWindow().save(QDir(dir).filePath(name + QStringLiteral(".png"))));
}

void TestSetsEditorView::captures()
{
    if (qEnvironmentVariableIsEmpty("LIFTORA_CAPTURE_DIR"))
        QSKIP("set LIFTORA_CAPTURE_DIR to write captures");
    for (const bool dark : {false, true}) {
        const QString theme = dark ? QStringLiteral("dark") : QStringLiteral("light");
        // The framework has already run `init` once, and one test function takes several scenes.
        // Each scene therefore clears up and starts over by hand, to get an empty store and a new
        // window.
        cleanup();
        init();
        m_store->open();
        test::SetValues w1, w2, r1, w3;
        w1.reps = 10;
        w1.intensity = 60;
        r1.type = QStringLiteral("rest");
        r1.seconds = 90;
        w2.reps = 8;
        w2.intensity = 62.5;
        w3.reps = 6;
        m_store->addSets({w1, r1, w2, {}, w3});
        show("reps", "weight");
        setDark(dark);
        save(QStringLiteral("reps-weight-") + theme);

        // Mid-drag: the second row lifted over the third, then over the delete zone.
        const QPointF handle = centerOf(inRow(1, "dragHandleArea"));
        // The resting place of the third row, noted before the drag so that its shift can be
        // measured against it.
        const qreal thirdAt = row(2)->mapToScene(QPointF()).y();
        // The second point is 70 pixels down, more than the 57 of one row, so the dragged set has
        // passed the third one, and that one moves up by exactly a row.
        dragHandle(1, {handle + QPointF(0, 20), handle + QPointF(0, 70)}, false);
        auto *zone = findItem(m_window->contentItem(), "deleteZone");
        QTRY_COMPARE(zone->height(), 48.0);
        // The third row has made room.
        QTRY_COMPARE(row(2)->mapToScene(QPointF()).y(), thirdAt - 57);
        save(QStringLiteral("drag-") + theme);
        QTest::mouseMove(m_window, pt(centerOf(zone)));
        // The lifted row fades and shrinks over the zone. Waiting for the final values of opacity,
        // scale and the zone's tint keeps the picture from catching them halfway.
        QTRY_COMPARE(row(1)->opacity(), 0.4);
        QTRY_COMPARE(row(1)->scale(), 0.7);
        QTRY_VERIFY(qAbs(zone->property("color").value<QColor>().alphaF() - 0.3) < 0.01);
        save(QStringLiteral("drag-delete-zone-") + theme);
        // Moved back off the zone before letting go, so the drag ends at its start and deletes
        // nothing.
        QTest::mouseMove(m_window, pt(handle));
        QTest::mouseRelease(m_window, Qt::LeftButton, {}, pt(handle));

        cleanup();
        init();
        m_store->open();
        test::SetValues d1, d2, d3;
        d1.distance = 400;
        d1.intensity = 5;
        d2.type = QStringLiteral("rest");
        d2.seconds = 125;
        d3.distance = 0.75;
        m_store->addSets({d1, d2, d3, {}});
        show("distance", "weight");
        setDark(dark);
        save(QStringLiteral("distance-") + theme);

        // The time picker sheet.
        QTest::mouseClick(m_window, Qt::LeftButton, {}, pt(centerOf(inRow(1, "setTimeInput"))));
        QTRY_VERIFY(findItem(m_window->contentItem(), "timeWheelSheet"));
        save(QStringLiteral("time-picker-") + theme);
        // Closes the sheet while its window is still there, before the next round or the
        // framework's `cleanup` takes the engine down.
        m_store->scope->dialogHost()->dismiss();
    }
}

// The class with `Q_OBJECT` is declared in a .cpp file, so the generated moc code has to be
// included here, after the class. Without it the meta-object through which the test slots are
// found would be undefined at link time.
QTEST_MAIN(TestSetsEditorView)
#include "tst_sets_editor_view.moc"
