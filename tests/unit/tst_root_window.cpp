// The root window in a real offscreen window: title, the three-row frame and the environment
// strip for every flavour; the dialog layer: a closed dialog leaves nothing that takes input and
// gives the keyboard back, and a dialog whose view cannot be made closes with a notice.
#include "app/liftora_root.h"
#include "app_window.h"
#include "core/navigation/dialog_host.h"
#include "core/navigation/notice_host.h"
#include "core/services/file_chooser.h"
#include "core/services/photo_service.h"
#include "core/database/database_initializer.h"
#include "core/l10n/language_controller.h"
#include "core/l10n/locale_notifier.h"
#include "core/providers/app_scope.h"
#include "core/providers/preferences_store.h"
#include "core/theme/theme_notifier.h"
#include "test_support.h"
#include "window_test_support.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QQmlApplicationEngine>
#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

#include <cmath>

// Drives QML windows and checks them from outside, through item names, geometry, a grabbed image
// and synthetic keys and clicks. The frame test wires scope, root and engine by hand and the strip
// test compiles a small scene, while the dialog and file chooser tests start a whole app window
// over a fresh temporary directory. Those wait until the window is exposed and the email field
// shows, start a coroutine that opens a dialog, answer or fail that dialog, and then await the
// result. Small coroutines turn the answers into tasks that can be awaited, and two tree walks
// find leftover mouse areas and the open file dialog.
Q_IMPORT_QML_PLUGIN(LiftoraPlugin)

using namespace liftora;

class TestRootWindow : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void frameAndTitle();
    void toolkitTextsFollowTheWindowsLanguage();
    void strip_data();
    void strip();
    void closedDialogTakesNoInput();
    void dialogKeepsTheKeyboard();
    void dialogThatCannotBeMadeClosesWithANotice();
    void photoPickerOpensAndCancels();
    void photoPickerWithoutAFileDialogKeepsTheScreen();
    void saveChooserOffersTheSuggestedName();
    void fileDialogRowsStayReadable_data();
    void fileDialogRowsStayReadable();
    void emojiAreDrawnInColour();

private:
    // Data directory for the scope in frameAndTitle() only; the dialog tests make their own. It is
    // deleted with the test object, after that scope is gone.
    QTemporaryDir m_dir;
};

void TestRootWindow::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // The windows started here run the bridge: its session file goes to a folder of the test's
    // own, never over the one of a Liftora running beside the suite.
    qputenv("LOCALAPPDATA", QFile::encodeName(m_dir.filePath(QStringLiteral("appdata"))));
}

void TestRootWindow::frameAndTitle()
{
    auto scopeHolder = test::makeScope({m_dir.path()});
    AppScope &scope = *scopeHolder;
    LiftoraRoot root(&scope);
    QQmlApplicationEngine engine;
    scope.attachToEngine(&engine);
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    engine.load(QUrl(QStringLiteral("qrc:/qt/qml/Liftora/app/Main.qml")));
    QCOMPARE(engine.rootObjects().size(), 1);
    auto *window = qobject_cast<QQuickWindow *>(engine.rootObjects().constFirst());
    QVERIFY(window);
    QSignalSpy firstFrame(&root, &LiftoraRoot::firstFrameDone);
    QVERIFY(!root.firstFrameShown());
    root.attachWindow(window);
    QVERIFY(QTest::qWaitForWindowExposed(window));
    QVERIFY(firstFrame.wait(5000));
    QCOMPARE(window->title(), QStringLiteral("Liftora"));

    auto *banner = window->findChild<QQuickItem *>("bannerSlot");
    auto *content = window->findChild<QQuickItem *>("contentArea");
    auto *strip = window->findChild<QQuickItem *>("environmentIndicator");
    QVERIFY(banner && content && strip);
    QCOMPARE(banner->height(), 0.0);
    QCOMPARE(strip->height(), 3.0);
    QCOMPARE(strip->width(), qreal(window->width()));
    QCOMPARE(strip->y(), qreal(window->height() - 3));
    QCOMPARE(content->y() + content->height(), strip->y());

    // The root started the first-run seeding without waiting for it.
    QVERIFY(test::waitUntil(
        [&] { return scope.databaseInitializerProvider()->state() == db::DatabaseInitializer::State::Done; }));
}

void TestRootWindow::toolkitTextsFollowTheWindowsLanguage()
{
    // A German system with English chosen in the app: the window loads while the stored choice
    // is still on its way, so the system's language is the one in effect then.
    QTemporaryDir dir;
    auto scope = test::makeScope({dir.path(), {QStringLiteral("de-DE")}});
    scope->preferencesStore()->set(QStringLiteral("locale"), QStringLiteral("en"));
    LiftoraRoot root(scope.get());
    QQmlApplicationEngine engine;
    scope->attachToEngine(&engine);
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    engine.load(QUrl(QStringLiteral("qrc:/qt/qml/Liftora/app/Main.qml")));
    LiftoraRoot::dropSystemLanguageCatalogue(engine);
    QVERIFY(test::waitUntil([&] { return scope->languageController()->language() == "en"; }));
    // Qt's own texts: the file dialog's buttons and a network error.
    const auto cancel = [] { return QCoreApplication::translate("QPlatformTheme", "Cancel"); };
    const auto refused = [] { return QCoreApplication::translate("QAbstractSocket", "Connection refused"); };
    QCOMPARE(cancel(), QStringLiteral("Cancel"));
    QCOMPARE(refused(), QStringLiteral("Connection refused"));
    test::await(scope->localeProvider()->setLocale(QStringLiteral("fr")));
    QCOMPARE(cancel(), QStringLiteral("Annuler"));
    test::await(scope->localeProvider()->setLocale(QStringLiteral("de")));
    QCOMPARE(cancel(), QStringLiteral("Abbrechen"));
    test::await(scope->localeProvider()->setLocale(QStringLiteral("en")));
    QCOMPARE(cancel(), QStringLiteral("Cancel"));
}

void TestRootWindow::strip_data()
{
    // An empty colour marks the row without a strip and makes strip() skip the width and pixel
    // checks.
    QTest::addColumn<int>("flavor");
    QTest::addColumn<qreal>("height");
    QTest::addColumn<QString>("color");
    QTest::newRow("local") << 0 << 3.0 << "#ef4444";
    QTest::newRow("dev") << 1 << 3.0 << "#3b82f6";
    QTest::newRow("int") << 2 << 3.0 << "#10b981";
    QTest::newRow("prod") << 3 << 0.0 << "";
}

void TestRootWindow::strip()
{
    QFETCH(int, flavor);
    QFETCH(qreal, height);
    QFETCH(QString, color);

    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    QQmlComponent component(&engine);
    component.setData(QStringLiteral(R"(
        import QtQuick
        import QtQuick.Layouts
        import Liftora
        Window {
            width: 400; height: 300; visible: true
            property alias strip: strip
            property alias content: content
            ColumnLayout {
                anchors.fill: parent
                spacing: 0
                Item { id: content; Layout.fillWidth: true; Layout.fillHeight: true }
                EnvironmentIndicator { id: strip; flavor: %1 }
            }
        })")
                          .arg(flavor)
                          .toUtf8(),
                      QUrl());
    std::unique_ptr<QObject> object(component.create());
    QVERIFY2(object, qPrintable(component.errorString()));
    auto *window = qobject_cast<QQuickWindow *>(object.get());
    QVERIFY(QTest::qWaitForWindowExposed(window));
    auto *strip = object->property("strip").value<QQuickItem *>();
    auto *content = object->property("content").value<QQuickItem *>();
    QTRY_COMPARE(strip->height(), height);
    QCOMPARE(strip->isVisible(), height > 0);
    // Without a strip the content reaches the window's lower edge.
    QCOMPARE(content->height(), 300.0 - height);
    if (!color.isEmpty()) {
        QCOMPARE(strip->width(), 400.0);
        const QImage frame = window->grabWindow();
        QCOMPARE(frame.pixelColor(200, 298).name(), color);
    }
}

namespace {
QCoro::Task<QVariant> answerOf(Pending<QVariant>::Awaiter answer)
{
    // The awaiter is taken by value and lives in the coroutine's frame until the answer comes. A
    // QCoro task starts at once, so it is already waiting when the caller gets it.
    co_return co_await answer;
}

// Pointer areas of the dialog layer that would still take a click.
QStringList liveMouseAreas(QQuickItem *item)
{
    QStringList found;
    // Visibility and enabled state pass down from parent to child, so a hidden or disabled item
    // rules out its whole subtree.
    if (!item || !item->isVisible() || !item->isEnabled())
        return found;
    // The class name is matched by its start because QML appends a suffix to it when a document
    // adds properties to the type.
    if (QByteArray(item->metaObject()->className()).startsWith("QQuickMouseArea"))
        found << (item->parentItem() ? item->parentItem()->objectName() : QString()) + QStringLiteral("/MouseArea");
    for (QQuickItem *child : item->childItems())
        found << liveMouseAreas(child);
    return found;
}
} // namespace

void TestRootWindow::dialogKeepsTheKeyboard()
{
    QTemporaryDir dir;
    e2e::AppWindow app(dir.path());
    QVERIFY(QTest::qWaitForWindowExposed(app.window()));
    QVERIFY(test::waitUntil([&] { return app.shows("emailField"); }));
    QVERIFY(app.type("emailField", "ab"));

    DialogRequest question;
    question.title = QStringLiteral("Discard?");
    question.confirmLabel = QStringLiteral("Discard");
    question.cancelLabel = QStringLiteral("Cancel");
    auto answered = app.scope()->dialogHost()->confirm(question);
    QVERIFY(test::waitUntil([&] { return app.shows("confirmDialogConfirm"); }));
    auto focused = [&] {
        QQuickItem *item = app.window()->activeFocusItem();
        return item ? item->objectName() : QString();
    };
    // Tab goes round the dialog's buttons, never to the page below the scrim.
    QTest::keyClick(app.window(), Qt::Key_Tab);
    QCOMPARE(focused(), QStringLiteral("confirmDialogCancel"));
    QTest::keyClick(app.window(), Qt::Key_Tab);
    QCOMPARE(focused(), QStringLiteral("confirmDialogConfirm"));
    QTest::keyClick(app.window(), Qt::Key_Tab);
    QCOMPARE(focused(), QStringLiteral("confirmDialogCancel"));
    QTest::keyClick(app.window(), Qt::Key_Backtab, Qt::ShiftModifier);
    QCOMPARE(focused(), QStringLiteral("confirmDialogConfirm"));
    QTest::keyClick(app.window(), Qt::Key_Return);
    QCOMPARE(test::await(std::move(answered)), true);
    QCOMPARE(app.item("emailField")->property("text").toString(), QStringLiteral("ab"));
}

void TestRootWindow::closedDialogTakesNoInput()
{
    // Done before the window is made, so that the check at the end covers its loading too and
    // carries nothing over from an earlier test.
    test::QmlProblems::install();
    test::QmlProblems::clear();
    // Declared before the app, so the directory outlives it.
    QTemporaryDir dir;
    e2e::AppWindow app(dir.path());
    QVERIFY(QTest::qWaitForWindowExposed(app.window()));
    QVERIFY(test::waitUntil([&] { return app.shows("emailField"); }));
    QVERIFY(app.type("emailField", "ab"));

    // A question over the sign-in screen (as sign-out asks one), answered with the pointer.
    DialogRequest question;
    question.title = QStringLiteral("Abmelden?");
    question.confirmLabel = QStringLiteral("Abmelden");
    question.cancelLabel = QStringLiteral("Abbrechen");
    auto answered = app.scope()->dialogHost()->confirm(question);
    QVERIFY(test::waitUntil([&] { return app.shows("confirmDialogCancel"); }));
    QVERIFY(app.click("confirmDialogCancel"));
    QCOMPARE(test::await(std::move(answered)), false);
    // The answer can arrive before the view has left the screen, so the search for leftovers has
    // to wait until it is gone.
    QVERIFY(test::waitUntil([&] { return !app.shows("confirmDialog"); }));

    QStringList live = liveMouseAreas(app.item("windowOverlays"));
    QVERIFY2(live.isEmpty(), qPrintable(live.join(", ")));
    // The keyboard is back in the field it was in.
    QQuickItem *email = app.item("emailField")->findChild<QQuickItem *>(QStringLiteral("fieldInput"));
    QVERIFY(test::waitUntil([&] { return email->hasActiveFocus(); }));
    // The keys go to the window, not to a named field, so they land wherever the focus is. "ab"
    // from before the dialog plus these two gives "abcd" only if focus and cursor position both
    // came back.
    QTest::keyClick(app.window(), Qt::Key_C);
    QTest::keyClick(app.window(), Qt::Key_D);
    QCOMPARE(app.item("emailField")->property("text").toString(), QStringLiteral("abcd"));
    // Controls where the dialog was react to the pointer and take typed text.
    QVERIFY(app.type("passwordField", "secret"));
    QVERIFY(app.click("forgotPasswordButton"));
    QVERIFY(test::waitUntil([&] { return app.shows("forgotPasswordDialog"); }));
    QVERIFY(app.click("resetCancelButton"));
    QVERIFY(test::waitUntil([&] { return !app.shows("forgotPasswordDialog"); }));
    live = liveMouseAreas(app.item("windowOverlays"));
    QVERIFY2(live.isEmpty(), qPrintable(live.join(", ")));
    // A second click on the same button proves that the closed dialog no longer covers it.
    QVERIFY(app.click("forgotPasswordButton"));
    QVERIFY(test::waitUntil([&] { return app.shows("forgotPasswordDialog"); }));
    QVERIFY2(test::QmlProblems::none(), qPrintable(test::QmlProblems::text()));
}

void TestRootWindow::dialogThatCannotBeMadeClosesWithANotice()
{
    QTemporaryDir dir;
    // A view that imports a module this machine does not have.
    const QString view = dir.filePath(QStringLiteral("BrokenDialog.qml"));
    {
        // The inner block closes the file, which flushes it to disk before the view is loaded.
        QFile file(view);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("import QtQuick\nimport Liftora.NoSuchModule\nItem { }\n");
    }
    e2e::AppWindow app(dir.path());
    QVERIFY(QTest::qWaitForWindowExposed(app.window()));
    QVERIFY(test::waitUntil([&] { return app.shows("emailField"); }));
    QVERIFY(app.type("emailField", "kept"));

    DialogRequest request;
    request.kind = QStringLiteral("broken");
    request.data.insert(QStringLiteral("view"), QUrl::fromLocalFile(view));
    // Both expectations are set before show(), since the failure may be reported during that call.
    // Qt Test also fails the test if an expected message never comes, so these lines check the
    // warnings as well as silence them.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("Liftora.NoSuchModule")));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("a dialog could not be shown")));
    auto answer = answerOf(app.scope()->dialogHost()->show(request));
    // Closed as dismissed: the caller goes on as after a cancel.
    QVERIFY(!test::await(std::move(answer)).isValid());
    QVERIFY(!app.scope()->dialogHost()->isOpen());
    NoticeHost *notices = app.scope()->noticeHost();
    QVERIFY(notices->isVisible());
    QCOMPARE(notices->kind(), QStringLiteral("warning"));
    QCOMPARE(notices->message(), QStringLiteral("The dialog could not be opened."));
    // The screen below is untouched and usable.
    QCOMPARE(app.item("emailField")->property("text").toString(), QStringLiteral("kept"));
    // Another dialog must still open after the failed one, which shows that the layer was not left
    // blocked.
    QVERIFY(app.click("forgotPasswordButton"));
    QVERIFY(test::waitUntil([&] { return app.shows("forgotPasswordDialog"); }));
}

namespace {
QCoro::Task<bool> pickedNothing(PhotoService *photos)
{
    // An empty optional is the cancelled pick; a path would make the result false.
    const std::optional<QString> picked = co_await photos->pickPhoto();
    co_return !picked.has_value();
}

// The toolkit's own file dialog (drawn where the platform has no native one, as offscreen): a
// popup whose item sits in the window's overlay.
QObject *shownFileDialog(QQuickWindow *window)
{
    // Looks exactly two levels down: the layers of the window, then the items in each. The popup
    // is not an item itself; it is the QObject parent of its item, whereas parentItem() would give
    // the overlay. The class is private to Qt, hence the check by name.
    for (QQuickItem *layer : window->contentItem()->childItems()) {
        for (QQuickItem *item : layer->childItems()) {
            QObject *popup = item->parent();
            if (item->isVisible() && popup && popup->inherits("QQuickFileDialogImpl"))
                return popup;
        }
    }
    return nullptr;
}
} // namespace

void TestRootWindow::photoPickerOpensAndCancels()
{
    test::QmlProblems::install();
    test::QmlProblems::clear();
    QTemporaryDir dir;
    e2e::AppWindow app(dir.path());
    QVERIFY(QTest::qWaitForWindowExposed(app.window()));
    QVERIFY(test::waitUntil([&] { return app.shows("emailField"); }));

    // The photo box's path: the service asks the window for a file.
    auto picked = pickedNothing(app.scope()->photoServiceProvider());
    // The result is kept and not verified on the spot, because a failing QVERIFY returns from the
    // function at once, with the coroutine still suspended.
    const bool shown = test::waitUntil([&] { return shownFileDialog(app.window()) != nullptr; }, 5000);
    if (!shown) // the waiting service is answered before the window goes
        app.scope()->dialogHost()->dismissAll();
    QVERIFY2(shown, qPrintable(test::QmlProblems::text()));
    QObject *dialog = shownFileDialog(app.window());
    QCOMPARE(QUrl(dialog->property("currentFolder").toUrl()).toLocalFile(),
             PhotoService::pickerStartFolder().toLocalFile());
    QTest::keyClick(app.window(), Qt::Key_Escape);
    // True means the service came back without a file, so Escape reached the waiting caller as a
    // cancel.
    QVERIFY(test::await(std::move(picked)));
    QVERIFY(test::waitUntil([&] { return !app.scope()->dialogHost()->isOpen(); }));
    QVERIFY2(test::QmlProblems::none(), qPrintable(test::QmlProblems::text()));
}

void TestRootWindow::photoPickerWithoutAFileDialogKeepsTheScreen()
{
    QTemporaryDir dir;
    e2e::AppWindow app(dir.path());
    QVERIFY(QTest::qWaitForWindowExposed(app.window()));
    QVERIFY(test::waitUntil([&] { return app.shows("emailField"); }));
    QVERIFY(app.type("emailField", "kept"));

    // As on a machine without the module the toolkit's file dialog imports: no crash, a notice,
    // nothing picked, the screen as it was.
    FileChooserOptions options;
    options.mode = FileChooserOptions::Mode::Save;
    options.suggestedName = QStringLiteral("x.liftora.json");
    DialogRequest request = FileChooser::request(options);
    // Adds QML source with an import that cannot be resolved to an otherwise ordinary save
    // request, so the failure happens even where the file dialog module is installed.
    request.data.insert(QStringLiteral("fallbackCheck"), QStringLiteral("import Liftora.NoSuchModule\nItem { }\n"));
    // One pattern for one message: the notice about the dialog and the name of the module must
    // appear in the same warning, in this order.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("a dialog could not be shown.*NoSuchModule")));
    auto answer = answerOf(app.scope()->dialogHost()->show(request));
    QVERIFY(!test::await(std::move(answer)).isValid());
    QCOMPARE(app.scope()->noticeHost()->message(), QStringLiteral("The dialog could not be opened."));
    QCOMPARE(app.item("emailField")->property("text").toString(), QStringLiteral("kept"));
    // The keyboard comes back on a later turn, once the failed view is gone.
    QQuickItem *email = app.item("emailField")->findChild<QQuickItem *>(QStringLiteral("fieldInput"));
    QVERIFY(test::waitUntil([&] { return email->hasActiveFocus(); }));
    QTest::keyClick(app.window(), Qt::Key_X);
    QCOMPARE(app.item("emailField")->property("text").toString(), QStringLiteral("keptx"));
}

QCoro::Task<bool> choseNothing(FileChooser *chooser, FileChooserOptions options)
{
    // An empty string stands for a cancelled choice. The options are this coroutine's own copy, so
    // moving them leaves the caller's untouched, and the test can still compare with its
    // suggestedName afterwards.
    const QString chosen = co_await chooser->choose(std::move(options));
    co_return chosen.isEmpty();
}

// Where a backup is saved: the save dialog opens in the given folder with the offered name.
void TestRootWindow::saveChooserOffersTheSuggestedName()
{
    test::QmlProblems::install();
    test::QmlProblems::clear();
    QTemporaryDir dir;
    e2e::AppWindow app(dir.path());
    QVERIFY(QTest::qWaitForWindowExposed(app.window()));
    QVERIFY(test::waitUntil([&] { return app.shows("emailField"); }));

    FileChooserOptions options;
    options.mode = FileChooserOptions::Mode::Save;
    options.title = QStringLiteral("Export backup");
    options.nameFilters = {QStringLiteral("Liftora backup (*.liftora.json)")};
    options.folder = QUrl::fromLocalFile(dir.path());
    options.suggestedName = QStringLiteral("liftora-backup-2026-12-16.liftora.json");
    options.acceptLabel = QStringLiteral("Save");
    auto chosen = choseNothing(app.scope()->fileChooserProvider(), options);
    const bool shown = test::waitUntil([&] { return shownFileDialog(app.window()) != nullptr; }, 5000);
    if (!shown)
        app.scope()->dialogHost()->dismissAll();
    QVERIFY2(shown, qPrintable(test::QmlProblems::text()));
    QObject *dialog = shownFileDialog(app.window());
    QCOMPARE(dialog->property("title").toString(), QStringLiteral("Export backup"));
    QCOMPARE(QUrl(dialog->property("currentFolder").toUrl()).toLocalFile(), dir.path());
    QCOMPARE(QUrl(dialog->property("selectedFile").toUrl()).fileName(), options.suggestedName);
    // The toolkit's dialog would say "Open" on its button even when saving.
    auto *popupItem = dialog->property("footer").value<QQuickItem *>();
    QVERIFY(popupItem);
    bool saveButton = false;
    const std::function<void(QQuickItem *)> look = [&](QQuickItem *item) {
        if (item->property("text").toString() == QStringLiteral("Save") && item->inherits("QQuickAbstractButton"))
            saveButton = true;
        for (QQuickItem *child : item->childItems())
            look(child);
    };
    look(popupItem);
    QVERIFY(saveButton);
    QVERIFY(test::captureWindow(app.window(), QStringLiteral("save-dialog")));
    QTest::keyClick(app.window(), Qt::Key_Escape);
    QVERIFY(test::await(std::move(chosen)));
    QVERIFY(test::waitUntil([&] { return !app.scope()->dialogHost()->isOpen(); }));
    QVERIFY2(test::QmlProblems::none(), qPrintable(test::QmlProblems::text()));
}

namespace {
// The contrast ratio of two opaque colours as accessibility guidelines define it (4.5 and more
// reads as body text).
double contrast(const QColor &a, const QColor &b)
{
    const auto luminance = [](const QColor &c) {
        const auto channel = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
        return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
    };
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QQuickItem *labelWithText(QQuickItem *item, const QString &text)
{
    if (item->inherits("QQuickText") && item->property("text").toString() == text)
        return item;
    for (QQuickItem *child : item->childItems())
        if (QQuickItem *found = labelWithText(child, text))
            return found;
    return nullptr;
}
} // namespace

void TestRootWindow::fileDialogRowsStayReadable_data()
{
    QTest::addColumn<bool>("dark");
    QTest::newRow("light") << false;
    QTest::newRow("dark") << true;
}

// The toolkit's file dialog marks the chosen row with a tint of the window's highlight and draws
// its name in the highlighted text colour: both themes keep that row readable.
void TestRootWindow::fileDialogRowsStayReadable()
{
    QFETCH(bool, dark);
    QTemporaryDir dir;
    QTemporaryDir folder;
    for (const char *name : {"a-first.png", "b-second.png"}) {
        QFile file(folder.filePath(QLatin1String(name)));
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    e2e::AppWindow app(dir.path());
    test::await(app.scope()->themeProvider()->setThemeMode(dark ? ThemeMode::dark : ThemeMode::light));
    QVERIFY(QTest::qWaitForWindowExposed(app.window()));
    QVERIFY(test::waitUntil([&] { return app.shows("emailField"); }));

    FileChooserOptions options;
    options.folder = QUrl::fromLocalFile(folder.path());
    auto chosen = choseNothing(app.scope()->fileChooserProvider(), options);
    QQuickItem *row = nullptr;
    QQuickItem *name = nullptr;
    QQuickItem *background = nullptr;
    // The row, its label and its background come in over several frames on a busy machine.
    const bool shown = test::waitUntil(
        [&] {
            row = test::findItem(app.window()->contentItem(), QStringLiteral("fileDialogDelegate0"));
            if (!row || !row->property("highlighted").toBool() || !row->isVisible())
                return false;
            name = labelWithText(row, QStringLiteral("a-first.png"));
            background = row->property("background").value<QQuickItem *>();
            return name && background && background->isVisible();
        },
        5000);
    if (!shown)
        app.scope()->dialogHost()->dismissAll();
    QVERIFY(shown);
    const QColor text = name->property("color").value<QColor>();
    const QColor fill = background->property("color").value<QColor>();
    QVERIFY2(contrast(text, fill) >= 4.5,
             qPrintable(QStringLiteral("%1 on %2: %3").arg(text.name(), fill.name()).arg(contrast(text, fill))));
    // The folder path above the rows reads on its bar too.
    const std::function<QQuickItem *(QQuickItem *)> pathBar = [&](QQuickItem *item) -> QQuickItem * {
        if (item->property("upButton").isValid() && item->property("textField").isValid())
            return item;
        for (QQuickItem *child : item->childItems())
            if (QQuickItem *found = pathBar(child))
                return found;
        return nullptr;
    };
    QQuickItem *bar = pathBar(app.window()->contentItem()->parentItem() ? app.window()->contentItem()->parentItem()
                                                                        : app.window()->contentItem());
    QVERIFY(bar);
    QQuickItem *crumb = labelWithText(bar, QDir(folder.path()).dirName());
    auto *barBackground = bar->property("background").value<QQuickItem *>();
    QVERIFY(crumb && barBackground);
    QTRY_VERIFY2(contrast(crumb->property("color").value<QColor>(), barBackground->property("color").value<QColor>())
                     >= 4.5,
                 qPrintable(crumb->property("color").value<QColor>().name() + QStringLiteral(" on ")
                            + barBackground->property("color").value<QColor>().name()));
    QVERIFY(test::captureWindow(app.window(), QStringLiteral("file-dialog-") + QTest::currentDataTag()));
    QTest::keyClick(app.window(), Qt::Key_Escape);
    QVERIFY(test::await(std::move(chosen)));
}

// A name with an emoji shows the emoji itself, drawn from the colour emoji font the system's
// font fallback finds, not a box in the text's colour.
void TestRootWindow::emojiAreDrawnInColour()
{
    QQmlApplicationEngine engine;
    engine.loadData(QByteArrayLiteral(R"(
        import QtQuick
        Window {
            width: 120; height: 80; visible: true; color: "white"
            Text { x: 10; y: 10; text: "\u{1F4AA}\u{1F3CB}"; font.pixelSize: 40; color: "black" }
        })"));
    auto *window = qobject_cast<QQuickWindow *>(engine.rootObjects().value(0));
    QVERIFY(window);
    QVERIFY(QTest::qWaitForWindowExposed(window));
    int coloured = 0;
    const bool drawn = test::waitUntil([&] {
        const QImage image = window->grabWindow();
        coloured = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                coloured += image.pixelColor(x, y).hsvSaturation() > 100 ? 1 : 0;
        return coloured > 100;
    });
    QVERIFY2(drawn,
             qPrintable(QStringLiteral("%1 coloured pixels: is fonts-noto-color-emoji installed?").arg(coloured)));
}

// These tests need a GUI application for windows, focus and key events, so the guiless variant
// would not do. The moc include after it is required because the Q_OBJECT class is declared in a
// source file.
QTEST_MAIN(TestRootWindow)
#include "tst_root_window.moc"
