// The library page in the real window: reached from the empty exercises route, searched,
// an entry chosen and added by pointer, the added mark, and no QML warning on the way. With
// LIFTORA_CAPTURE_DIR set it leaves captures of the page in each language and theme at two sizes.
#include "app/liftora_root.h"
#include "core/database/database.h"
#include "core/database/database_initializer.h"
#include "core/l10n/language_controller.h"
#include "core/navigation/dialog_host.h"
#include "core/providers/app_scope.h"
#include "core/providers/preferences_store.h"
#include "test_support.h"
#include "window_test_support.h"

#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

// Starts the application's window from Main.qml and walks through the library page once for each
// theme and language. openWindow() builds store, root, engine and window in that order. The test
// then works by clicks on items found by name and by calls on the page's state object, and
// compares the outcome with the database. cleanup() takes everything down again and fails the test
// if QML reported a problem. The import below makes the linker keep the statically linked QML
// module, which is otherwise named only in URLs.
Q_IMPORT_QML_PLUGIN(LiftoraPlugin)

using namespace liftora;
using test::findItem;

class TestLibraryViews : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<AppScope> m_scope;
    std::unique_ptr<LiftoraRoot> m_root;
    // Declared after the scope and the root, so that without cleanup(), too, the QML objects would
    // be destroyed before what they use.
    std::unique_ptr<QQmlApplicationEngine> m_engine;
    // Belongs to the engine as its root object; it's valid from openWindow() until the engine is
    // reset.
    QQuickWindow *m_window = nullptr;

    QQuickItem *item(const QString &name) const { return m_window ? findItem(m_window->contentItem(), name) : nullptr; }
    // Existing is not enough, the item must also be visible. After a timeout the last lookup is
    // returned, which is null or an item that is still hidden.
    QQuickItem *waitForItem(const QString &name)
    {
        QQuickItem *found = nullptr;
        test::waitUntil([&] { return (found = item(name)) && found->isVisible(); });
        return found;
    }
    // Clicks at the centre as a user would, so an item that is covered does not get the click.
    void tap(QQuickItem *target)
    {
        QVERIFY(target);
        QQuickItem *stack = item(QStringLiteral("pageStack"));
        // While pages slide in or out the target is still moving, so its position is taken only
        // after the stack has come to rest.
        QVERIFY(test::waitUntil([&] { return stack && !stack->property("busy").toBool(); }));
        // For an item of 100 by 40 this is its point (50, 20), turned into the window's
        // coordinates, which the click needs.
        const QPointF centre = target->mapToScene(QPointF(target->width() / 2, target->height() / 2));
        QTest::mouseClick(m_window, Qt::LeftButton, {}, centre.toPoint());
    }

    void openWindow(const QString &theme, const QString &language)
    {
        m_dir = std::make_unique<QTemporaryDir>();
        m_scope = test::makeScope({m_dir->path()});
        test::storeSignedInSession(m_scope.get());
        // Theme and language are stored before the root and the engine exist, so the window comes
        // up with them.
        m_scope->preferencesStore()->set(prefkeys::themeMode, theme);
        m_scope->preferencesStore()->set(prefkeys::locale, language);
        m_root = std::make_unique<LiftoraRoot>(m_scope.get());
        m_engine = std::make_unique<QQmlApplicationEngine>();
        // Must come before load(): the bindings in Main.qml are evaluated while it loads and need
        // the scope by then.
        m_scope->attachToEngine(m_engine.get());
        m_engine->addImportPath(QStringLiteral("qrc:/qt/qml"));
        m_engine->load(QUrl(QStringLiteral("qrc:/qt/qml/Liftora/app/Main.qml")));
        // A failed load shows only as an empty list, and constFirst() may not be called on one.
        QVERIFY(!m_engine->rootObjects().isEmpty());
        m_window = qobject_cast<QQuickWindow *>(m_engine->rootObjects().constFirst());
        QVERIFY(m_window);
        // Set before the window is attached, so that code reading this variable from here on gets
        // the temporary directory and not the user's own.
        qputenv("LOCALAPPDATA", QFile::encodeName(m_dir->path()));
        m_root->attachWindow(m_window);
        m_window->resize(800, 600);
        QVERIFY(QTest::qWaitForWindowExposed(m_window));
        // The database is prepared alongside the window; the test's queries have to wait until
        // that is done.
        QVERIFY(test::waitUntil(
            [&] { return m_scope->databaseInitializerProvider()->state() == db::DatabaseInitializer::State::Done; }));
    }

private Q_SLOTS:
    void initTestCase() { test::QmlProblems::install(); }
    void init() { test::QmlProblems::clear(); }
    // The engine goes first, because its QML objects use the root and the scope. The problems are
    // read last, so that a warning raised during the teardown also fails the test.
    void cleanup()
    {
        m_engine.reset();
        m_window = nullptr;
        m_root.reset();
        m_scope.reset();
        QVERIFY2(test::QmlProblems::none(), qPrintable(test::QmlProblems::text()));
    }

    // Two themes by three languages give six rows. Each search is in the row's own language, so an
    // entry must be found by its translated name: "développé couché" leads to the same entry as
    // "bench press".
    void browseSearchAndAdd_data()
    {
        QTest::addColumn<QString>("theme");
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("search");
        QTest::addColumn<QString>("entry");
        for (const char *theme : {"light", "dark"}) {
            QTest::addRow("%s de", theme) << theme << "de"
                                          << "Kniebeuge"
                                          << "barbell_back_squat";
            QTest::addRow("%s en", theme) << theme << "en"
                                          << "bench press"
                                          << "barbell_bench_press";
            QTest::addRow("%s fr", theme) << theme << "fr"
                                          << "développé couché"
                                          << "barbell_bench_press";
        }
    }

    void browseSearchAndAdd()
    {
        QFETCH(QString, theme);
        QFETCH(QString, language);
        QFETCH(QString, search);
        QFETCH(QString, entry);
        // Gives names such as "library-de-light", to which each capture adds the size.
        const QString shot = QStringLiteral("library-%1-%2").arg(language, theme);
        openWindow(theme, language);
        QVERIFY(waitForItem(QStringLiteral("appShell")));
        auto *shellState = item(QStringLiteral("appShell"))->property("state").value<QObject *>();
        QVERIFY(shellState);
        // Index 1 leads to the exercises route. The state is known here only as a QObject, so its
        // methods are called by name.
        QMetaObject::invokeMethod(shellState, "navigate", Q_ARG(int, 1));

        // The empty route offers the library beside an own exercise; nothing is added by itself.
        tap(waitForItem(QStringLiteral("emptyLibraryButton")));
        QQuickItem *page = waitForItem(QStringLiteral("libraryScreen"));
        QVERIFY(page);
        QVERIFY(waitForItem(QStringLiteral("libraryList")));
        QVERIFY(test::captureWindow(m_window, shot + QStringLiteral("-800x600")));
        // Opening the library alone must not store anything.
        QCOMPARE(test::await(m_scope->databaseProvider()->getAllExercises()).size(), 0);

        QObject *state = page->property("screenState").value<QObject *>();
        // Set on the state instead of typed. The shorter list brings the wanted row up without
        // scrolling.
        state->setProperty("searchText", search);
        tap(waitForItem(QStringLiteral("libraryRow_") + entry));
        QVERIFY(waitForItem(QStringLiteral("libraryDetail")));
        QVERIFY(waitForItem(QStringLiteral("libraryHowTo")));
        QVERIFY(test::captureWindow(m_window, shot + QStringLiteral("-800x600-detail")));
        tap(waitForItem(QStringLiteral("libraryAddOneButton")));
        // Each poll reads the store again, since the click returns before the exercise is written.
        QVERIFY(
            test::waitUntil([&] { return test::await(m_scope->databaseProvider()->getAllExercises()).size() == 1; }));
        QVERIFY(waitForItem(QStringLiteral("libraryDetailAddedAs")));

        // Full screen of the display: list and detail side by side, entries chosen for adding.
        m_window->resize(1280, 800);
        tap(waitForItem(QStringLiteral("libraryDetailClose")));
        // The search would hide the other two entries. They are toggled through the state, so
        // their rows need not be on the screen.
        state->setProperty("searchText", QString());
        tap(waitForItem(QStringLiteral("librarySelect_") + entry));
        QMetaObject::invokeMethod(state, "toggleSelected", Q_ARG(QString, QStringLiteral("plank")));
        QMetaObject::invokeMethod(state, "toggleSelected", Q_ARG(QString, QStringLiteral("pull_up")));
        QVERIFY(waitForItem(QStringLiteral("libraryAddSelectedButton")));
        QMetaObject::invokeMethod(state, "showDetail", Q_ARG(QString, QStringLiteral("plank")));
        QVERIFY(test::captureWindow(m_window, shot + QStringLiteral("-1280x800")));
        tap(waitForItem(QStringLiteral("libraryAddSelectedButton")));
        // The one added before is asked about; adding it again is the user's choice.
        QVERIFY(test::waitUntil([&] { return m_scope->dialogHost()->isOpen(); }));
        m_scope->dialogHost()->answer(true);
        // One from before and three chosen, with the first entry now stored twice: 1 + 3 = 4.
        QVERIFY(
            test::waitUntil([&] { return test::await(m_scope->databaseProvider()->getAllExercises()).size() == 4; }));
    }
};

QTEST_MAIN(TestLibraryViews)
#include "tst_library_views.moc"
