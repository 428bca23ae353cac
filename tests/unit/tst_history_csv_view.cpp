// The history CSV import in the real window: the Data card's button, the preview dialog and the
// progress, by pointer and keyboard (Enter imports, Escape cancels), in both themes and without a
// QML warning. With LIFTORA_CAPTURE_DIR set, it leaves PNG captures of the preview and progress.
#include "app/liftora_root.h"
#include "core/database/database.h"
#include "core/database/database_initializer.h"
#include "core/navigation/dialog_host.h"
#include "core/navigation/notice_host.h"
#include "core/providers/app_scope.h"
#include "core/providers/preferences_store.h"
#include "core/services/file_chooser.h"
#include "test_support.h"
#include "window_test_support.h"

#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSemaphore>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

// Loads the application's Main.qml over a signed-in AppScope and plays one import scenario per
// theme through real mouse and key events. openWindow() brings the window to the page with the
// data card; after that each step finds its item by name, waits until it is shown, acts on it and
// checks the dialog host, the notice or the stored count. QML warnings are collected during the
// whole row and fail it in cleanup(). The import macro is there because a statically linked QML
// plugin is not registered by itself.
Q_IMPORT_QML_PLUGIN(LiftoraPlugin)

using namespace liftora;
using test::findItem;

class HistoryCsvViewTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { test::QmlProblems::install(); }
    void init() { test::QmlProblems::clear(); }
    void cleanup();
    void previewAndProgress_data();
    void previewAndProgress();

private:
    void openWindow(const QString &theme);
    // Null before the window exists and when nothing has that name, so callers can poll while the
    // QML is still loading.
    QQuickItem *item(const QString &name) const { return m_window ? findItem(m_window->contentItem(), name) : nullptr; }
    // Looks the item up again on each poll, since it may be created late. A width above zero means
    // that layout has reached it, which a click position depends on.
    QQuickItem *waitForItem(const QString &name)
    {
        QQuickItem *found = nullptr;
        test::waitUntil([&] {
            found = item(name);
            return found && found->isVisible() && found->width() > 0;
        });
        return found;
    }
    void tap(QQuickItem *target);
    void pickImport();

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<AppScope> m_scope;
    std::unique_ptr<LiftoraRoot> m_root;
    std::unique_ptr<QQmlApplicationEngine> m_engine;
    // Belongs to the engine as its root object, so it is cleared as soon as the engine is gone and
    // never deleted here.
    QQuickWindow *m_window = nullptr;
};

void HistoryCsvViewTest::cleanup()
{
    // The engine goes first, because its QML objects use the root and the scope. The warnings are
    // checked last, so that those raised during teardown count too.
    m_engine.reset();
    m_window = nullptr;
    m_root.reset();
    m_scope.reset();
    QVERIFY2(test::QmlProblems::none(), qPrintable(test::QmlProblems::text()));
}

void HistoryCsvViewTest::openWindow(const QString &theme)
{
    m_dir = std::make_unique<QTemporaryDir>();
    // Borrows a free port from the system and closes it again, so that requests to the servers
    // meet a refused connection. The port is read before close(), as serverPort() is 0 afterwards.
    QTcpServer probe;
    QVERIFY(probe.listen(QHostAddress::LocalHost));
    const QString closed = QStringLiteral("http://127.0.0.1:%1").arg(probe.serverPort());
    probe.close();
    m_scope = test::makeScope({m_dir->path(), {QStringLiteral("en-US")}, closed, closed});
    // Session, theme and language are stored before the root and the QML exist, so the window
    // comes up signed in and in the right look.
    test::storeSignedInSession(m_scope.get());
    m_scope->preferencesStore()->set(prefkeys::themeMode, theme);
    m_scope->preferencesStore()->set(prefkeys::locale, QStringLiteral("en"));
    m_root = std::make_unique<LiftoraRoot>(m_scope.get());
    m_engine = std::make_unique<QQmlApplicationEngine>();
    m_scope->attachToEngine(m_engine.get());
    m_engine->addImportPath(QStringLiteral("qrc:/qt/qml"));
    m_engine->load(QUrl(QStringLiteral("qrc:/qt/qml/Liftora/app/Main.qml")));
    QVERIFY(!m_engine->rootObjects().isEmpty());
    m_window = qobject_cast<QQuickWindow *>(m_engine->rootObjects().constFirst());
    QVERIFY(m_window);
    m_window->resize(1100, 900);
    QVERIFY(QTest::qWaitForWindowExposed(m_window));
    QVERIFY(test::waitUntil([&] {
        return m_scope->databaseInitializerProvider()->state() == db::DatabaseInitializer::State::Done;
    }));
    QVERIFY(waitForItem("appShell"));
    auto *shellState = item("appShell")->property("state").value<QObject *>();
    QVERIFY(shellState);
    // Called by name, as the test doesn't know the state's C++ type. The wait for the data card
    // below is what proves the page change.
    QMetaObject::invokeMethod(shellState, "navigate", Q_ARG(int, 5));
    QVERIFY(waitForItem("dataCard"));
}

void HistoryCsvViewTest::tap(QQuickItem *target)
{
    QVERIFY(target);
    QQuickItem *stack = item("pageStack");
    // During a page transition items are still moving, and a position worked out now would miss
    // its target.
    QVERIFY(test::waitUntil([&] { return stack && !stack->property("busy").toBool(); }));
    if (QQuickItem *list = item("settingsList"); list && list->isAncestorOf(target)) {
        const qreal bottom = target->mapToItem(list, QPointF(0, target->height())).y();
        // Scrolls just far enough to show a target below the list's edge. With a height of 700, a
        // bottom at 760 and contentY 0, the new contentY is 76 and the target ends 16 above the
        // edge.
        if (bottom > list->height())
            list->setProperty("contentY", list->property("contentY").toReal() + bottom - list->height() + 16);
    }
    // Computed after the scrolling, which has moved the target.
    const QPointF centre = target->mapToScene(QPointF(target->width() / 2, target->height() / 2));
    QTest::mouseClick(m_window, Qt::LeftButton, {}, centre.toPoint());
}

void HistoryCsvViewTest::pickImport()
{
    const QString file = QStringLiteral(LIFTORA_TEST_DATA_DIR "/csv/common_layout.csv");
    m_scope->fileChooserProvider()->setPicker([file](FileChooserOptions) {
        // The path is a parameter so that it is copied into the coroutine frame; a capture would
        // be lost with the temporary lambda.
        return [](QString path) -> QCoro::Task<QString> { co_return path; }(file);
    });
    tap(item("importHistoryCsvButton"));
}

void HistoryCsvViewTest::previewAndProgress_data()
{
    QTest::addColumn<QString>("theme");
    QTest::newRow("light") << "light";
    QTest::newRow("dark") << "dark";
}

void HistoryCsvViewTest::previewAndProgress()
{
    QFETCH(QString, theme);
    openWindow(theme);

    // The preview, opened by a tap on the card's button.
    pickImport();
    QVERIFY(waitForItem("historyImportDialog"));
    QVERIFY(item("historyImportNewExercises")->property("text").toString().contains(QStringLiteral("Push Up")));
    QVERIFY(item("historyImportConfirm")->property("actionEnabled").toBool());
    QVERIFY(test::captureWindow(m_window, "history-import-preview-" + theme));

    // Enter imports; with the store's worker held, the progress stays on screen.
    QSemaphore gate;
    // The import queues behind this job, so the progress can neither move nor vanish while it is
    // checked and captured.
    auto holding = m_scope->databaseProvider()->call<bool>([&gate](db::Connection &) {
        gate.acquire();
        return true;
    });
    QTest::keyClick(m_window, Qt::Key_Return);
    QVERIFY(waitForItem("historyImportProgress"));
    // The total of 8 comes from the preview; the 0 is certain because the worker is held.
    QCOMPARE(item("historyImportProgressText")->property("text").toString(), QStringLiteral("0 of 8 sets"));
    QVERIFY(test::captureWindow(m_window, "history-import-progress-" + theme));
    // Escape cancels it: nothing is written.
    QTest::keyClick(m_window, Qt::Key_Escape);
    // Released only after Escape, so the cancel reaches the import while it is still queued.
    gate.release();
    QVERIFY(test::waitUntil([&] { return !m_scope->dialogHost()->isOpen(); }));
    QCOMPARE(m_scope->noticeHost()->message(), QStringLiteral("Import cancelled; nothing was changed."));
    QCOMPARE(test::await(m_scope->databaseProvider()->countLocalWorkouts()), 0);
    Q_UNUSED(holding)

    // Again, by pointer: the Import button stores the file.
    m_scope->noticeHost()->dismiss();
    pickImport();
    QVERIFY(waitForItem("historyImportConfirm"));
    tap(item("historyImportConfirm"));
    QVERIFY(test::waitUntil([&] { return !m_scope->dialogHost()->isOpen(); }));
    // The dialog closes after a cancel too; only the kind "success" shows that the import went
    // through.
    QVERIFY(test::waitUntil([&] { return m_scope->noticeHost()->kind() == QStringLiteral("success"); }));
    QCOMPARE(test::await(m_scope->databaseProvider()->countLocalWorkouts()), 3);
    QVERIFY(test::captureWindow(m_window, "history-import-done-" + theme));
}

QTEST_MAIN(HistoryCsvViewTest)
#include "tst_history_csv_view.moc"
