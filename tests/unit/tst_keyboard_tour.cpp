// The keyboard tour of every route: Tab from the top of the window until the focus comes back
// visits each control once, in the order of the route's table, each scrolled into view and shown
// with its focus ring (the pixels around it differ from the same place unfocused), and Shift+Tab
// goes the same way back.
#include "core/design/theme_qml.h"
#include "core/theme/theme_notifier.h"
#include "core/providers/app_scope.h"
#include "test_support.h"
#include "window_test_support.h"

#include <QAccessible>
#include <QImage>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(LiftoraPlugin)

using namespace liftora;

namespace {
// What a screen reader calls the item: its role and name ("Button: Add Exercise").
QString spoken(QQuickItem *item)
{
    QAccessibleInterface *iface = item ? QAccessible::queryAccessibleInterface(item) : nullptr;
    if (!iface)
        return item ? QStringLiteral("(no accessible) %1").arg(QString::fromLatin1(item->metaObject()->className()))
                    : QStringLiteral("(nothing)");
    return QStringLiteral("%1: %2").arg(
        QString::fromLatin1(
            QAccessible::staticMetaObject.enumerator(QAccessible::staticMetaObject.indexOfEnumerator("Role"))
                .valueToKey(iface->role())),
        iface->text(QAccessible::Name));
}

// Delegates hang in the item tree only, so the search follows child items.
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

// Until the window has drawn `frames` more frames.
bool waitForFrames(QQuickWindow *window, int frames)
{
    QSignalSpy swapped(window, &QQuickWindow::frameSwapped);
    for (int i = 0; i < frames; ++i) {
        window->update();
        if (!swapped.wait(5000))
            return false;
    }
    return true;
}

// The window's pixels around `item` (its box and a few pixels of ring around it).
QImage around(const QImage &grab, QQuickItem *item, qreal dpr)
{
    const QRectF box = item->mapRectToScene(QRectF(0, 0, item->width(), item->height())).adjusted(-4, -4, 4, 4);
    const QRect pixels(QPoint(int(box.left() * dpr), int(box.top() * dpr)),
                       QPoint(int(box.right() * dpr), int(box.bottom() * dpr)));
    return grab.copy(pixels.intersected(grab.rect()));
}
} // namespace

class TestKeyboardTour : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { ThemeQml::loadIconFont(); }
    void everyRouteByTab_data();
    void everyRouteByTab();
};

void TestKeyboardTour::everyRouteByTab_data()
{
    QTest::addColumn<int>("entry"); // the sidebar entry that opens the route
    QTest::addColumn<bool>("dark");
    QTest::addColumn<QStringList>("order"); // what a screen reader calls each, in Tab order

    const QStringList nav{"PageTab: Workout",       "PageTab: Exercises", "PageTab: Routines",
                          "PageTab: Workout Plans", "PageTab: Profile",   "PageTab: Settings"};
    // After the sidebar, each route's own controls in reading order (a fresh store, signed out of
    // the backend: the profile offers to try again).
    const QList<QPair<const char *, QStringList>> routes{
        {"workout",
         {"Button: Go to Exercises", "Button: Browse the library", "Button: Start empty workout", "Button: History"}},
        {"exercises", {"Button: Add Exercise", "Button: Browse the library"}},
        {"routines", {"Button: Create routine"}},
        {"plans", {}},
        {"profile", {"Button: Try again", "Button: Sign out", "Button: Delete account"}},
        {"settings",
         {"PageTabList: Theme", "PageTabList: Language", "PageTabList: Weight Unit", "PageTabList: Distance Unit",
          "PageTabList: Track effort (RPE)", "Button: Tags", "Button: Phases", "Button: Sync now",
          "Button: Export backup", "Button: Restore backup", "Button: Export history (CSV)",
          "Button: Import history (CSV)", "Button: About Liftora"}},
    };
    for (const bool dark : {false, true}) {
        for (int entry = 0; entry < routes.size(); ++entry)
            QTest::addRow("%s %s", routes[entry].first, dark ? "dark" : "light")
                << entry << dark << nav + routes[entry].second;
    }
}

void TestKeyboardTour::everyRouteByTab()
{
    QFETCH(int, entry);
    QFETCH(bool, dark);
    QFETCH(QStringList, order);

    QTemporaryDir dir;
    std::unique_ptr<AppScope> scope = test::makeScope({dir.path()});
    test::await(scope->themeProvider()->setThemeMode(dark ? ThemeMode::dark : ThemeMode::light));
    QQmlApplicationEngine engine;
    scope->attachToEngine(&engine);
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    engine.loadData(QByteArrayLiteral(R"(
        import QtQuick
        import Liftora
        Window { width: 1280; height: 800; visible: true; color: Theme.pageBackground; AppShell { anchors.fill: parent } })"));
    auto *window = qobject_cast<QQuickWindow *>(engine.rootObjects().value(0));
    QVERIFY(window);
    QVERIFY(QTest::qWaitForWindowExposed(window));

    // The route opened from its sidebar entry by the keyboard.
    QQuickItem *navEntry = nullptr;
    QVERIFY(test::waitUntil([&] {
        navEntry = findItem(window->contentItem(), QStringLiteral("navEntry_%1").arg(entry));
        return navEntry != nullptr;
    }));
    QVERIFY(navEntry);
    navEntry->forceActiveFocus(Qt::TabFocusReason);
    QTest::keyClick(window, Qt::Key_Return);
    QTRY_COMPARE(navEntry->property("selected").toBool(), true);
    // From the top: the first sidebar entry, then Tab until the focus is back on it.
    auto *first = findItem(window->contentItem(), QStringLiteral("navEntry_0"));
    QVERIFY(first);
    // No ring anywhere for the unfocused grab: the entry pressed gives up the keyboard.
    navEntry->setFocus(false);
    QTRY_VERIFY(!navEntry->hasActiveFocus());
    // Settled: the route's content is loaded and the selection's fade has run.
    QVERIFY(waitForFrames(window, 20));
    const qreal dpr = window->devicePixelRatio();
    const QImage unfocused = window->grabWindow();
    first->forceActiveFocus(Qt::TabFocusReason);

    QStringList visited;
    QList<QQuickItem *> items;
    for (int step = 0; step < 200; ++step) {
        QQuickItem *focused = window->activeFocusItem();
        QVERIFY2(focused && focused->isVisible(), qPrintable(visited.join(QStringLiteral(" | "))));
        if (!items.isEmpty() && focused == items.first())
            break;
        QVERIFY2(!items.contains(focused), qPrintable(QStringLiteral("%1 reached twice after: %2")
                                                          .arg(spoken(focused), visited.join(QStringLiteral(" | ")))));
        items << focused;
        visited << spoken(focused);
        QVERIFY(waitForFrames(window, 2));
        // Scrolled into view: the keyboard is never on something off the screen.
        const QRectF box = focused->mapRectToScene(QRectF(0, 0, focused->width(), focused->height()));
        QVERIFY2(QRectF(0, 0, window->width(), window->height()).contains(box),
                 qPrintable(QStringLiteral("%1 is off the screen").arg(visited.last())));
        QVERIFY2(around(window->grabWindow(), focused, dpr) != around(unfocused, focused, dpr),
                 qPrintable(QStringLiteral("no focus ring on %1").arg(visited.last())));
        QTest::keyClick(window, Qt::Key_Tab);
    }
    QVERIFY2(visited == order, qPrintable(visited.join(QStringLiteral(" | "))));

    // Shift+Tab goes back the same way.
    for (qsizetype i = items.size() - 1; i >= 0; --i) {
        QTest::keyClick(window, Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(spoken(window->activeFocusItem()), visited.at(i));
    }
}

QTEST_MAIN(TestKeyboardTour)
#include "tst_keyboard_tour.moc"
