// The routine editor as the user meets it: the real page in a window over a real store, its
// exercises dragged by their handles with the mouse (reorder, drop on the delete zone). With
// LIFTORA_CAPTURE_DIR set (and a display), `captures` also writes PNGs of the editor in both
// themes, at rest and mid-drag.
#include "core/database/database.h"
#include "core/design/theme_qml.h"
#include "core/providers/app_scope.h"
#include "core/theme/theme_notifier.h"
#include "features/routines/screens/routine_editor_state.h"
#include "test_support.h"

#include <QDir>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

// Links the statically built QML plugin into this test program; without a reference to it the
// linker may drop it, and `import Liftora` in the harness would fail to resolve.
Q_IMPORT_QML_PLUGIN(LiftoraPlugin)

using namespace liftora;
using liftora::test::await;
using liftora::test::waitUntil;

namespace {

// The page's planId is bound to the window's, which show() fills as an initial property. The
// objectName is there for lookups, and the overlays get z 10 to lie above the page.
const char *const kHarness = R"(
import QtQuick
import Liftora
Window {
    id: window
    width: 900
    height: 760
    visible: true
    color: Theme.pageBackground
    property string planId
    RoutineEditorScreen {
        objectName: "editorPage"
        anchors.fill: parent
        planId: window.planId
    }
    WindowOverlays { anchors.fill: parent; z: 10 }
}
)";

// Scene coordinates match the window's own, which is what the QTest mouse calls expect, so the
// result can be used for a press or a move as it is.
QPointF centerOf(QQuickItem *item)
{
    return item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
}
QPoint pt(QPointF p)
{
    return p.toPoint();
}

// Depth-first search through the visual tree (childItems), which also holds the delegates made by
// views. The first match wins and the root itself is not compared. A null root gives null, so
// lookups can be nested.
QQuickItem *findItem(QQuickItem *root, const QString &name)
{
    if (!root)
        return nullptr;
    for (QQuickItem *child : root->childItems()) {
        if (child->objectName() == name)
            return child;
        if (QQuickItem *found = findItem(child, name))
            return found;
    }
    return nullptr;
}

} // namespace

class TestRoutineEditorView : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { ThemeQml::loadIconFont(); }
    void init();
    void cleanup();
    void dragByHandleReorders();
    void dropOnDeleteZoneRemoves();
    // An exercise added from the keyboard leaves the offered rows: the keyboard goes to the row
    // now in its place, else the one above, else the page's first control.
    void keyboardAddLeavesTheKeyboardOnAShownItem_data();
    void keyboardAddLeavesTheKeyboardOnAShownItem();
    void captures();

private:
    void show();
    // Reads the names in routine order from the store, not from the page, so a test that compares
    // them proves that the change was written. m_planId must name a stored routine.
    QStringList storedNames()
    {
        QStringList names;
        const auto detail = await(m_scope->databaseProvider()->getRoutineDetail(m_planId, {}));
        for (const db::RoutineExercise &e : detail->exercises)
            names << e.exercise.name;
        return names;
    }
    // The handle has the same objectName in the different rows, so the row (counted from 0) is
    // found first and the handle below it. Gives null until the delegate exists, which show()
    // polls for.
    QQuickItem *handleOf(int row) const
    {
        return findItem(findItem(m_window->contentItem(), QStringLiteral("routineRow%1").arg(row)),
                        QStringLiteral("dragHandleArea"));
    }
    void save(const QString &name)
    {
        const QString dir = qEnvironmentVariable("LIFTORA_CAPTURE_DIR");
        QVERIFY(QDir().mkpath(dir));
        QVERIFY(m_window->grabWindow().save(QDir(dir).filePath(name + QStringLiteral(".png"))));
    }

    // Members are destroyed in reverse order: the engine with its items goes before the scope they
    // use, and the scope with its store before the directory.
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<AppScope> m_scope;
    std::unique_ptr<QQmlApplicationEngine> m_engine;
    // Not owned here: it is the engine's root object and goes with it, so cleanup() clears the
    // pointer right after the engine.
    QQuickWindow *m_window = nullptr;
    QString m_planId;
};

void TestRoutineEditorView::init()
{
    // Turns any warning, such as a failed QML binding, into a test failure. QtTest forgets this
    // setting after each test function, so it has to be made again here.
    QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));
    m_dir = std::make_unique<QTemporaryDir>();
    m_scope = test::makeScope({m_dir->path()});
    db::AppDatabase *store = m_scope->databaseProvider();
    m_planId = await(store->insertRoutine(QStringLiteral("Push day"), QStringLiteral("Chest and back")));
    // The order of adding is the order in the routine: Bench press is row 0, Squat row 1, Row row
    // 2. Just the first gets targets, so the page shows both filled and empty target fields.
    for (const char *name : {"Bench press", "Squat", "Row"}) {
        const QString id = await(store->insertExercise(db::companions::exercise({}, QString::fromLatin1(name))));
        const db::WorkoutPlanExercise row = await(store->addRoutineExercise(m_planId, id));
        if (QLatin1String(name) == QLatin1String("Bench press"))
            await(store->setRoutineTargets(row.id, {3, 8, 120}));
    }
    // Stored but not put into the routine, so the page has an exercise to offer for adding.
    await(store->insertExercise(db::companions::exercise({}, QStringLiteral("Plank"))));
}

void TestRoutineEditorView::cleanup()
{
    m_engine.reset();
    m_window = nullptr;
    m_scope.reset();
}

// Scope, import path and planId must all be set before loadData(), because the page is created in
// that call and reads them while it is being built.
void TestRoutineEditorView::show()
{
    m_engine = std::make_unique<QQmlApplicationEngine>();
    m_scope->attachToEngine(m_engine.get());
    m_engine->addImportPath(QStringLiteral("qrc:/qt/qml"));
    m_engine->setInitialProperties({{"planId", m_planId}});
    m_engine->loadData(kHarness);
    // A failed load leaves no root object; value(0) then gives null and the next check reports it.
    m_window = qobject_cast<QQuickWindow *>(m_engine->rootObjects().value(0));
    QVERIFY(m_window);
    QVERIFY(QTest::qWaitForWindowExposed(m_window));
    // Row 2 is the last of the three, so its handle is a sign that the list has been filled.
    QTRY_VERIFY(handleOf(2));
    // The spy exists before update() asks for a frame, so the swap cannot be missed. After one
    // drawn frame the rows are laid out, and the handle positions that the tests measure hold.
    QSignalSpy frame(m_window, &QQuickWindow::frameSwapped);
    m_window->update();
    QVERIFY(frame.wait(5000));
}

void TestRoutineEditorView::dragByHandleReorders()
{
    show();
    const QPointF start = centerOf(handleOf(0));
    QTest::mousePress(m_window, Qt::LeftButton, {}, pt(start));
    // Two rows and a bit further down: over the third slot.
    for (int dy = 20; dy <= 2 * 121 + 10; dy += 20)
        QTest::mouseMove(m_window, pt(start + QPointF(0, dy)));
    // The loop ends at 240, the last multiple of 20 within 2 * 121 + 10 = 252, so the release
    // comes 12 pixels lower. 121 is the distance from one row to the next.
    QTest::mouseRelease(m_window, Qt::LeftButton, {}, pt(start + QPointF(0, 2 * 121 + 10)));
    QTRY_COMPARE(storedNames(), (QStringList{"Squat", "Row", "Bench press"}));
}

void TestRoutineEditorView::dropOnDeleteZoneRemoves()
{
    show();
    auto *zone = findItem(m_window->contentItem(), QStringLiteral("deleteZone"));
    QVERIFY(zone);
    const QPointF start = centerOf(handleOf(1));
    QTest::mousePress(m_window, Qt::LeftButton, {}, pt(start));
    // Two short moves begin the drag. The zone opens to its 48 pixels during a drag, so its centre
    // is measured after the wait below; taken earlier, it would be another point.
    QTest::mouseMove(m_window, pt(start + QPointF(0, 20)));
    QTest::mouseMove(m_window, pt(start + QPointF(0, 40)));
    QTRY_COMPARE(zone->height(), 48.0);
    QTest::mouseMove(m_window, pt(centerOf(zone)));
    QTest::mouseRelease(m_window, Qt::LeftButton, {}, pt(centerOf(zone)));
    QTRY_COMPARE(storedNames(), (QStringList{"Bench press", "Row"}));
}

void TestRoutineEditorView::keyboardAddLeavesTheKeyboardOnAShownItem_data()
{
    QTest::addColumn<QStringList>("picks"); // offered: Curl, Dip, Plank
    QTest::addColumn<QStringList>("lands"); // what has the keyboard after each
    // Picks and lands are paired by index. Here Dip goes from Curl, Dip, Plank, and Plank moves up
    // into its place.
    QTest::newRow("a middle row: the next") << QStringList{"Dip"} << QStringList{"addableExercise_Plank"};
    QTest::newRow("the last row: the one above") << QStringList{"Plank"} << QStringList{"addableExercise_Dip"};
    // Adds until nothing is offered: after Curl its place is taken by Dip, after Dip by Plank, and
    // after Plank no row is left, so the focus goes to backButton.
    QTest::newRow("the only row: the page's first control")
        << QStringList{"Curl", "Dip", "Plank"}
        << QStringList{"addableExercise_Dip", "addableExercise_Plank", "backButton"};
}

void TestRoutineEditorView::keyboardAddLeavesTheKeyboardOnAShownItem()
{
    QFETCH(QStringList, picks);
    QFETCH(QStringList, lands);
    for (const char *name : {"Curl", "Dip"})
        await(m_scope->databaseProvider()->insertExercise(db::companions::exercise({}, QString::fromLatin1(name))));
    show();
    QQuickItem *scroll = findItem(m_window->contentItem(), QStringLiteral("routineEditorScroll"));
    QVERIFY(scroll);
    for (int i = 0; i < picks.size(); ++i) {
        // The offered rows are made only in view: the page scrolled down to them.
        scroll->setProperty("contentY",
                            std::max<qreal>(0, scroll->property("contentHeight").toReal() - scroll->height()));
        // Looked up afresh in each pass and at each poll, as scrolling and adding create and
        // destroy the delegates; a pointer kept from the pass before could be dangling.
        QQuickItem *row = nullptr;
        QVERIFY(waitUntil([&] {
            row = findItem(m_window->contentItem(), QStringLiteral("addableExercise_") + picks[i]);
            return row && row->isVisible();
        }));
        row->forceActiveFocus(Qt::TabFocusReason);
        QTest::keyClick(m_window, Qt::Key_Return);
        // The store is checked first, so the focus check that follows judges the state after the
        // add, not the focus the row had before.
        QVERIFY(waitUntil([&] { return storedNames().contains(picks[i]); }));
        QVERIFY2(waitUntil([&] {
                     QQuickItem *focused = m_window->activeFocusItem();
                     return focused && focused->isVisible() && focused->objectName() == lands[i];
                 }),
                 qPrintable(m_window->activeFocusItem() ? m_window->activeFocusItem()->objectName()
                                                        : QStringLiteral("nothing")));
    }
    // Tab goes on from there to a shown control.
    QTest::keyClick(m_window, Qt::Key_Tab);
    QVERIFY(m_window->activeFocusItem() && m_window->activeFocusItem()->isVisible());
}

void TestRoutineEditorView::captures()
{
    if (qEnvironmentVariableIsEmpty("LIFTORA_CAPTURE_DIR"))
        QSKIP("set LIFTORA_CAPTURE_DIR to write captures");
    for (const bool dark : {false, true}) {
        const QString theme = dark ? QStringLiteral("dark") : QStringLiteral("light");
        // QtTest runs init() once for the whole function, but each theme needs its own store and
        // window, so both are rebuilt by hand. The last set is left to QtTest's own cleanup().
        cleanup();
        init();
        await(m_scope->themeProvider()->setThemeMode(dark ? ThemeMode::dark : ThemeMode::light));
        show();
        // The window's colour comes from the theme, so waiting for it keeps a picture from being
        // taken in the old colours.
        QTRY_COMPARE(m_window->color(), QColor(dark ? "#0A0E1A" : "#F8FAFC"));
        save(QStringLiteral("routine-editor-") + theme);
        const QPointF start = centerOf(handleOf(0));
        QTest::mousePress(m_window, Qt::LeftButton, {}, pt(start));
        // Ends at 140, one row distance of 121 and 19 more, so the picture shows the first row
        // lifted over the second slot.
        for (int dy = 20; dy <= 140; dy += 20)
            QTest::mouseMove(m_window, pt(start + QPointF(0, dy)));
        QTRY_COMPARE(findItem(m_window->contentItem(), QStringLiteral("deleteZone"))->height(), 48.0);
        save(QStringLiteral("routine-editor-drag-") + theme);
        // Goes back to the start before the release, so the drag ends with the row over its own
        // slot.
        QTest::mouseMove(m_window, pt(start));
        QTest::mouseRelease(m_window, Qt::LeftButton, {}, pt(start));
    }
}

QTEST_MAIN(TestRoutineEditorView)
#include "tst_routine_editor_view.moc"
