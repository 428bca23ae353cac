// The exercise picker in the pages that add exercises from it, the routine editor and the running
// workout, over a large catalogue: rows are made only where the page shows them, they follow the
// page as it scrolls, and a row tapped at the far end adds its exercise.
#include "catalogue/exercise_picker.h"
#include "core/database/database.h"
#include "core/design/theme_qml.h"
#include "core/providers/app_scope.h"
#include "test_support.h"
#include "window_test_support.h"

#include <QAbstractItemModelTester>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(LiftoraPlugin)

using namespace liftora;
using liftora::test::await;

namespace {

constexpr int kExercises = 2000;

QCoro::Task<bool> finished(db::StoreCall<bool> call)
{
    co_return co_await call;
}

// A window with one page; `page` is its type, `key` the property that names what it edits.
QByteArray harness(const QString &page, const QString &key)
{
    return QStringLiteral(R"(
import QtQuick
import Liftora
Window {
    id: window
    width: 900
    height: 760
    visible: true
    property string target
    %1 {
        objectName: "page"
        anchors.fill: parent
        %2: window.target
    }
    WindowOverlays { anchors.fill: parent; z: 10 }
}
)")
        .arg(page, key)
        .toUtf8();
}

// The rows a picker's list has made (its delegates carry `prefix` and the exercise's name).
int madeRows(QQuickItem *item, const QString &prefix)
{
    int n = item->objectName().startsWith(prefix) ? 1 : 0;
    for (QQuickItem *child : item->childItems())
        n += madeRows(child, prefix);
    return n;
}

} // namespace

class TestExercisePickerView : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { ThemeQml::loadIconFont(); }
    void rowsAreMadeOnlyInViewAndAddFromTheFarEnd_data();
    void rowsAreMadeOnlyInViewAndAddFromTheFarEnd();
    // The running workout's add list closes once a row adds its exercise: a row added by Enter
    // leaves the keyboard on the page's first control, not on the closed list.
    void workoutAddByKeyboardKeepsTheKeyboardShown();
    void runningWorkoutRowsAreInTheTabOrder();
};

void TestExercisePickerView::rowsAreMadeOnlyInViewAndAddFromTheFarEnd_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("flickable");
    QTest::addColumn<QString>("list");
    QTest::addColumn<QString>("prefix");
    QTest::newRow("routine editor") << "RoutineEditorScreen"
                                    << "routineEditorScroll"
                                    << "routineCatalogueList"
                                    << "addableExercise_";
    QTest::newRow("running workout") << "WorkoutSessionScreen"
                                     << "workoutSetList"
                                     << "addExerciseList"
                                     << "addExercise_";
}

void TestExercisePickerView::rowsAreMadeOnlyInViewAndAddFromTheFarEnd()
{
    QFETCH(QString, page);
    QFETCH(QString, flickable);
    QFETCH(QString, list);
    QFETCH(QString, prefix);
    const bool routine = page == QLatin1String("RoutineEditorScreen");

    QTemporaryDir dir;
    const std::unique_ptr<AppScope> scope = test::makeScope({dir.path()});
    db::AppDatabase *store = scope->databaseProvider();
    await(finished(store->call<bool>([](db::Connection &c) {
        c.keepingTransaction([&] {
            for (int i = 0; i < kExercises; ++i)
                c.insert(db::companions::exercise(db::newId(),
                                                  QStringLiteral("Exercise %1").arg(i, 4, 10, QLatin1Char('0'))));
        });
        return true;
    })));
    const QString target = routine ? await(store->insertRoutine(QStringLiteral("Legs"), std::nullopt))
                                   : await(store->startWorkout(QStringLiteral("Today"), {}, QString()));

    QQmlApplicationEngine engine;
    scope->attachToEngine(&engine);
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    engine.setInitialProperties({{"target", target}});
    engine.loadData(harness(page, routine ? QStringLiteral("planId") : QStringLiteral("sessionId")));
    auto *window = qobject_cast<QQuickWindow *>(engine.rootObjects().value(0));
    QVERIFY(window);
    QVERIFY(QTest::qWaitForWindowExposed(window));
    QQuickItem *root = window->contentItem();
    QObject *state = test::findItem(root, QStringLiteral("page"))->property("screenState").value<QObject *>();
    QVERIFY(state);
    if (!routine)
        state->setProperty("pickerOpen", true);
    auto *picker = state->property("picker").value<ExercisePickerState *>();
    QVERIFY(picker);
    // The rows keep the model contract through loading, scrolling and adding.
    QAbstractItemModelTester contract(picker->rows(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    QTRY_COMPARE(picker->count(), kExercises);

    QQuickItem *rows = nullptr;
    QTRY_VERIFY((rows = test::findItem(root, list)) && rows->height() == kExercises * 44.0);
    // At the top of the page: a window's worth of rows at most, not one per exercise.
    QTRY_VERIFY(madeRows(rows, prefix) > 0);
    QVERIFY2(madeRows(rows, prefix) < 100, qPrintable(QString::number(madeRows(rows, prefix))));

    // At the page's end: the last exercises are made there, on screen, still a window's worth.
    auto *flick = test::findItem(root, flickable);
    QVERIFY(flick);
    const QString last = picker->shown().last().name;
    QQuickItem *lastRow = nullptr;
    QTRY_VERIFY([&] {
        flick->setProperty("contentY", flick->property("contentHeight").toReal() - flick->height()
                                           + flick->property("originY").toReal());
        lastRow = test::findItem(rows, prefix + last);
        return lastRow != nullptr;
    }());
    QVERIFY2(madeRows(rows, prefix) < 100, qPrintable(QString::number(madeRows(rows, prefix))));
    QVERIFY(!test::findItem(rows, prefix + picker->shown().first().name));
    const QPointF centre = lastRow->mapToScene(QPointF(lastRow->width() / 2, lastRow->height() / 2));
    QVERIFY2(centre.y() > 0 && centre.y() < window->height(), qPrintable(QString::number(centre.y())));

    // Tapped there, the row adds its exercise: it is no longer offered.
    QTest::mouseClick(window, Qt::LeftButton, {}, centre.toPoint());
    QTRY_COMPARE(picker->count(), kExercises - 1);
    QVERIFY(std::none_of(picker->shown().cbegin(), picker->shown().cend(),
                         [&](const db::Exercise &e) { return e.name == last; }));
}

void TestExercisePickerView::workoutAddByKeyboardKeepsTheKeyboardShown()
{
    QTemporaryDir dir;
    const std::unique_ptr<AppScope> scope = test::makeScope({dir.path()});
    db::AppDatabase *store = scope->databaseProvider();
    for (const char *name : {"Curl", "Dip"})
        await(store->insertExercise(db::companions::exercise({}, QString::fromLatin1(name))));
    const QString session = await(store->startWorkout(QStringLiteral("Today"), {}, QString()));
    QQmlApplicationEngine engine;
    scope->attachToEngine(&engine);
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    engine.setInitialProperties({{"target", session}});
    engine.loadData(harness(QStringLiteral("WorkoutSessionScreen"), QStringLiteral("sessionId")));
    auto *window = qobject_cast<QQuickWindow *>(engine.rootObjects().value(0));
    QVERIFY(window);
    QVERIFY(QTest::qWaitForWindowExposed(window));
    QQuickItem *page = test::findItem(window->contentItem(), QStringLiteral("page"));
    QObject *state = page->property("screenState").value<QObject *>();
    QVERIFY(state);
    state->setProperty("pickerOpen", true);
    QQuickItem *row = nullptr;
    QTRY_VERIFY((row = test::findItem(page, QStringLiteral("addExercise_Dip"))) && row->isVisible());
    row->forceActiveFocus(Qt::TabFocusReason);
    QTest::keyClick(window, Qt::Key_Return);
    QTRY_VERIFY(!state->property("pickerOpen").toBool());
    QTRY_VERIFY(window->activeFocusItem() && window->activeFocusItem()->isVisible()
                && page->isAncestorOf(window->activeFocusItem())
                && window->activeFocusItem()->objectName() == QLatin1String("backButton"));
}

// The running workout's list makes its header and footer before its rows: Tab from the name must
// still meet the exercise's add-set button and its sets before "Add exercise", in reading order.
void TestExercisePickerView::runningWorkoutRowsAreInTheTabOrder()
{
    QTemporaryDir dir;
    const std::unique_ptr<AppScope> scope = test::makeScope({dir.path()});
    db::AppDatabase *store = scope->databaseProvider();
    const QString curl = await(store->insertExercise(db::companions::exercise({}, QStringLiteral("Curl"))));
    const QString session = await(store->startWorkout(QStringLiteral("Today"), {curl}, QString()));
    QQmlApplicationEngine engine;
    scope->attachToEngine(&engine);
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    engine.setInitialProperties({{"target", session}});
    engine.loadData(harness(QStringLiteral("WorkoutSessionScreen"), QStringLiteral("sessionId")));
    auto *window = qobject_cast<QQuickWindow *>(engine.rootObjects().value(0));
    QVERIFY(window);
    QVERIFY(QTest::qWaitForWindowExposed(window));
    QQuickItem *page = test::findItem(window->contentItem(), QStringLiteral("page"));
    QObject *state = page->property("screenState").value<QObject *>();
    QVERIFY(state);
    QTRY_VERIFY(test::findItem(page, QStringLiteral("addWorkoutSetButton")));
    QMetaObject::invokeMethod(state, "addSet", Q_ARG(QString, curl));
    const auto shownSets = [&] {
        int n = 0;
        std::function<void(QQuickItem *)> walk = [&](QQuickItem *item) {
            n += item->objectName() == QLatin1String("setKindButton") && item->isVisible();
            for (QQuickItem *child : item->childItems())
                walk(child);
        };
        walk(page);
        return n;
    };
    QTRY_VERIFY(shownSets() >= 2);
    QQuickItem *name = test::findItem(page, QStringLiteral("workoutNameField"));
    QVERIFY(name);
    name->forceActiveFocus(Qt::TabFocusReason);
    // The named items the keyboard passes, up to "Add exercise".
    QStringList visited;
    for (int press = 0; press < 20 && !visited.contains(QStringLiteral("addExerciseButton")); ++press) {
        QTest::keyClick(window, Qt::Key_Tab);
        for (QQuickItem *at = window->activeFocusItem(); at && at != page; at = at->parentItem()) {
            if (!at->objectName().isEmpty()) {
                if (visited.isEmpty() || visited.last() != at->objectName())
                    visited << at->objectName();
                break;
            }
        }
    }
    const qsizetype add = visited.indexOf(QStringLiteral("addExerciseButton"));
    QVERIFY2(add > 0, qPrintable(visited.join(u", ")));
    const qsizetype addSet = visited.indexOf(QStringLiteral("addWorkoutSetButton"));
    const qsizetype firstSet = visited.indexOf(QStringLiteral("setKindButton"));
    QVERIFY2(addSet >= 0 && firstSet > addSet && firstSet < add, qPrintable(visited.join(u", ")));
    QCOMPARE(visited.mid(0, add).count(QStringLiteral("setKindButton")), qsizetype(shownSets()));
}

QTEST_MAIN(TestExercisePickerView)
#include "tst_exercise_picker_view.moc"
