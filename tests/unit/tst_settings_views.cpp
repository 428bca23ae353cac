// The settings route, the phases and tags pages and their dialogs, the Data card and the history
// import in the real window, driven by
// pointer and keyboard: what is shown, what a tap does, and no QML warning on the way. With
// LIFTORA_CAPTURE_DIR set, each scenario leaves PNG captures of the window there.
#include "app/liftora_root.h"
#include "core/auth/logout_flow.h"
#include "core/database/database.h"
#include "core/database/database_initializer.h"
#include "core/l10n/language_controller.h"
#include "core/navigation/dialog_host.h"
#include "core/mcp/mcp_action.h"
#include "core/mcp/mcp_app_state.h"
#include "core/navigation/navigator.h"
#include "core/navigation/notice_host.h"
#include "core/design/app_theme.h"
#include "core/providers/app_scope.h"
#include "core/providers/preferences_store.h"
#include "core/providers/workout_settings.h"
#include "core/services/file_chooser.h"
#include "core/transfer/backup.h"
#include "features/profile/models/user_profile.h"
#include "features/profile/screens/profile_screen_state.h"
#include "features/settings/screens/data_card_state.h"
#include "core/common/exception.h"
#include "core/common/pending.h"
#include "core/sync/sync_manager.h"
#include "test_support.h"
#include "window_test_support.h"

#include <QDir>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSemaphore>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

#include <functional>

Q_IMPORT_QML_PLUGIN(LiftoraPlugin)

using namespace liftora;

using test::findItem;

class TestSettingsViews : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void settingsCards_data();
    void settingsCards();
    void pushedPageTakesAndGivesBackTheKeyboard();
    // Escape in a text field leaves it (text kept) for its page or dialog, drawn with its ring;
    // only a second Escape closes that page or dialog.
    void escapeLeavesAFieldFirst_data();
    void escapeLeavesAFieldFirst();
    void phasesPageAndDialog_data();
    void phasesPageAndDialog();
    void tagsPageAndDialog_data();
    void tagsPageAndDialog();
    void syncCardStates_data();
    void syncCardStates();
    void pagesScroll_data();
    void pagesScroll();
    void aboutPage_data();
    void aboutPage();
    void dataCard_data();
    void dataCard();
    // The history CSV import: the Data card's button, the preview and the progress, by pointer
    // and keyboard (Enter imports, Escape cancels).
    void historyImport_data();
    void historyImport();
    void strongImportAndSetKinds_data();
    void strongImportAndSetKinds();

private:
    void openWindow(const QString &theme, const QString &language = QStringLiteral("en"));
    QQuickItem *item(const QString &name) const;
    QQuickItem *waitForItem(const QString &name);
    void tap(QQuickItem *target);
    void capture(const QString &name) { QVERIFY(test::captureWindow(m_window, name)); }
    void openSettings();
    void pickImport(const QString &file = QStringLiteral(LIFTORA_TEST_DATA_DIR "/csv/common_layout.csv"));

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<AppScope> m_scope;
    std::unique_ptr<LiftoraRoot> m_root;
    // Runs before the root is made (a session restored before the first frame syncs after it).
    std::function<void(AppScope *)> m_beforeRoot;
    std::unique_ptr<QQmlApplicationEngine> m_engine;
    QQuickWindow *m_window = nullptr;
};

void TestSettingsViews::initTestCase()
{
    test::QmlProblems::install();
}

void TestSettingsViews::init()
{
    test::QmlProblems::clear();
}

void TestSettingsViews::cleanup()
{
    m_engine.reset();
    m_window = nullptr;
    m_root.reset();
    m_scope.reset();
    m_beforeRoot = nullptr;
    QVERIFY2(test::QmlProblems::none(), qPrintable(test::QmlProblems::text()));
}

void TestSettingsViews::openWindow(const QString &theme, const QString &language)
{
    m_dir = std::make_unique<QTemporaryDir>();
    // The restored session syncs at once: towards a port where nothing listens (a failed sync),
    // never towards a server that may run on the default ports.
    QTcpServer probe;
    QVERIFY(probe.listen(QHostAddress::LocalHost));
    const QString closed = QStringLiteral("http://127.0.0.1:%1").arg(probe.serverPort());
    probe.close();
    m_scope = test::makeScope({m_dir->path(), {QStringLiteral("en-US")}, closed, closed});
    test::storeSignedInSession(m_scope.get());
    m_scope->preferencesStore()->set(prefkeys::themeMode, theme);
    m_scope->preferencesStore()->set(prefkeys::locale, language);
    if (m_beforeRoot)
        m_beforeRoot(m_scope.get());
    m_root = std::make_unique<LiftoraRoot>(m_scope.get());
    m_engine = std::make_unique<QQmlApplicationEngine>();
    m_scope->attachToEngine(m_engine.get());
    m_engine->addImportPath(QStringLiteral("qrc:/qt/qml"));
    // As in main(): texts bound in QML follow a change of language.
    connect(m_scope->languageController(), &LanguageController::languageChanged, m_engine.get(),
            &QQmlEngine::retranslate);
    m_engine->load(QUrl(QStringLiteral("qrc:/qt/qml/Liftora/app/Main.qml")));
    QVERIFY(!m_engine->rootObjects().isEmpty());
    m_window = qobject_cast<QQuickWindow *>(m_engine->rootObjects().constFirst());
    QVERIFY(m_window);
    // As in main(): the bridge and the synchronisation start after the first frame; the bridge's
    // session file goes into the test's folder.
    qputenv("LOCALAPPDATA", QFile::encodeName(m_dir->path()));
    m_root->attachWindow(m_window);
    m_window->resize(1100, 1000);
    QVERIFY(QTest::qWaitForWindowExposed(m_window));
    // The first-run defaults: the phase Standard and seven tags.
    QVERIFY(test::waitUntil(
        [&] { return m_scope->databaseInitializerProvider()->state() == db::DatabaseInitializer::State::Done; }));
}

QQuickItem *TestSettingsViews::item(const QString &name) const
{
    return m_window ? findItem(m_window->contentItem(), name) : nullptr;
}

QQuickItem *TestSettingsViews::waitForItem(const QString &name)
{
    QQuickItem *found = nullptr;
    test::waitUntil([&] {
        found = item(name);
        return found && found->isVisible() && found->width() > 0;
    });
    return found;
}

void TestSettingsViews::tap(QQuickItem *target)
{
    QVERIFY(target);
    // The page stack takes no input while a page slides in or out.
    QQuickItem *stack = item("pageStack");
    QVERIFY(test::waitUntil([&] { return stack && !stack->property("busy").toBool(); }));
    // Scroll the settings list until the target is inside the window, down or back up.
    if (QQuickItem *list = item("settingsList"); list && list->isAncestorOf(target)) {
        const qreal top = target->mapToItem(list, QPointF(0, 0)).y();
        const qreal bottom = target->mapToItem(list, QPointF(0, target->height())).y();
        if (bottom > list->height())
            list->setProperty("contentY", list->property("contentY").toReal() + bottom - list->height() + 16);
        else if (top < 0)
            list->setProperty("contentY", std::max<qreal>(0, list->property("contentY").toReal() + top - 16));
    }
    const QPointF centre = target->mapToScene(QPointF(target->width() / 2, target->height() / 2));
    QTest::mouseClick(m_window, Qt::LeftButton, {}, centre.toPoint());
}

void TestSettingsViews::openSettings()
{
    QVERIFY(waitForItem("appShell"));
    QObject *shell = item("appShell");
    auto *shellState = shell->property("state").value<QObject *>();
    QVERIFY(shellState);
    QMetaObject::invokeMethod(shellState, "navigate", Q_ARG(int, 5));
    QVERIFY(waitForItem("settingsScreen"));
}

void TestSettingsViews::pushedPageTakesAndGivesBackTheKeyboard()
{
    openWindow(QStringLiteral("light"));
    openSettings();
    // The tags card opened by Enter: the keyboard is on the new page, and Tab goes on inside it.
    QQuickItem *card = waitForItem("tagsCard");
    QVERIFY(card);
    card->forceActiveFocus(Qt::TabFocusReason);
    QTest::keyClick(m_window, Qt::Key_Return);
    QQuickItem *page = waitForItem("tagsScreen");
    QVERIFY(page);
    const auto onPage = [&] {
        QQuickItem *focused = m_window->activeFocusItem();
        return focused && (focused == page || page->isAncestorOf(focused)) && focused->isVisible();
    };
    QQuickItem *stack = item("pageStack");
    QVERIFY(test::waitUntil([&] { return !stack->property("busy").toBool() && onPage(); }));
    QTest::keyClick(m_window, Qt::Key_Tab);
    QVERIFY(onPage());
    QVERIFY(m_window->activeFocusItem() != page);
    // Escape closes it, and the keyboard is back on the card that opened it.
    QTest::keyClick(m_window, Qt::Key_Escape);
    QVERIFY(test::waitUntil([&] { return card->hasActiveFocus(); }));
}

void TestSettingsViews::escapeLeavesAFieldFirst_data()
{
    QTest::addColumn<QString>("where"); // "dialog" (a tag's name) or "page" (the profile's name)
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("kept");
    QTest::newRow("dialog's field") << "dialog"
                                    << "Legs"
                                    << "Legs";
    QTest::newRow("page's field") << "page"
                                  << ""
                                  << "Ada";
}

void TestSettingsViews::escapeLeavesAFieldFirst()
{
    QFETCH(QString, where);
    QFETCH(QString, typed);
    QFETCH(QString, kept);
    openWindow(QStringLiteral("light"));
    openSettings();
    QQuickItem *stack = item("pageStack");
    const auto settled = [&] { return test::waitUntil([&] { return !stack->property("busy").toBool(); }); };
    QQuickItem *input = nullptr;
    if (where == QLatin1String("dialog")) {
        QQuickItem *card = waitForItem("tagsCard");
        QVERIFY(card);
        card->forceActiveFocus(Qt::TabFocusReason);
        QTest::keyClick(m_window, Qt::Key_Return);
        QVERIFY(waitForItem("tagsScreen"));
        QVERIFY(settled());
        QQuickItem *add = waitForItem("addButton");
        QVERIFY(add);
        add->forceActiveFocus(Qt::TabFocusReason);
        QTest::keyClick(m_window, Qt::Key_Return);
        QQuickItem *field = waitForItem("nameField");
        QVERIFY(field);
        input = findItem(field, QStringLiteral("textFieldInput"));
    } else {
        UserProfile profile;
        profile.id = QStringLiteral("u1");
        profile.displayName = QStringLiteral("Ada");
        m_scope->navigator()->push(QStringLiteral("edit_profile"), QUrl(ProfileScreenState::editView()),
                                   {{QStringLiteral("profile"), QVariant::fromValue(profile)}});
        QQuickItem *field = waitForItem("displayNameField");
        QVERIFY(field);
        QVERIFY(settled());
        input = findItem(field, QStringLiteral("fieldInput"));
    }
    QVERIFY(input);
    const auto isOpen = [&] {
        return where == QLatin1String("dialog") ? m_scope->dialogHost()->isOpen()
                                                : m_scope->navigator()->pushedPages().size() == 1;
    };
    input->forceActiveFocus(Qt::TabFocusReason);
    QVERIFY(test::waitUntil([&] { return input->hasActiveFocus(); }));
    for (const QChar c : typed)
        QTest::keyClick(m_window, c.toLatin1());

    QTest::keyClick(m_window, Qt::Key_Escape);
    QQuickItem *home = m_window->activeFocusItem();
    QVERIFY(home && home != input && home->isVisible());
    QVERIFY2(home->isAncestorOf(input), qPrintable(home->objectName()));
    QCOMPARE(input->property("text").toString(), kept);
    QVERIFY(isOpen());
    // Visibly: a ring drawn round the field's home, with room to spare (the field's own hugs it).
    const QRectF fieldBox = input->mapRectToScene(QRectF(0, 0, input->width(), input->height()));
    const std::function<bool(QQuickItem *)> ringedHome = [&](QQuickItem *under) {
        for (QQuickItem *child : under->childItems()) {
            const QRectF box = child->mapRectToScene(QRectF(0, 0, child->width(), child->height()));
            if (child->objectName() == QLatin1String("focusRing") && child->isVisible()
                && box.adjusted(8, 8, -8, -8).contains(fieldBox))
                return true;
            if (ringedHome(child))
                return true;
        }
        return false;
    };
    QVERIFY(ringedHome(m_window->contentItem()));

    // From there, Escape closes the page or dialog as before.
    QTest::keyClick(m_window, Qt::Key_Escape);
    QVERIFY(test::waitUntil([&] { return !isOpen(); }));
}

void TestSettingsViews::settingsCards_data()
{
    QTest::addColumn<QString>("theme");
    QTest::newRow("light") << "light";
    QTest::newRow("dark") << "dark";
}

void TestSettingsViews::settingsCards()
{
    QFETCH(QString, theme);
    openWindow(theme);
    openSettings();
    QQuickItem *phaseName = waitForItem("activePhaseName");
    QVERIFY(phaseName);
    QTRY_COMPARE(phaseName->property("text").toString(), QStringLiteral("Standard"));
    QVERIFY(item("editActivePhaseButton")->isVisible());
    capture("settings-" + theme);

    // A segment changes the preference at once.
    tap(item("segment_lbs"));
    QTRY_COMPARE(m_scope->preferencesStore()->get(prefkeys::preferredWeightUnit), std::optional<QString>("lbs"));
    tap(item("segment_ft"));
    QTRY_COMPARE(m_scope->preferencesStore()->get(prefkeys::preferredDistanceUnit), std::optional<QString>("feet"));

    // The sheet lists the phases; a tap on a row chooses it and closes the sheet.
    tap(item("editActivePhaseButton"));
    QVERIFY(waitForItem("phaseSelectorSheet"));
    capture("settings-sheet-" + theme);
    tap(waitForItem("phaseOption_0"));
    QTRY_VERIFY(!m_scope->dialogHost()->isOpen());
    QVERIFY(!m_scope->workoutSettingsProvider()->settingsOrDefaults().activePhaseId.isEmpty());

    // The language selector switches the texts.
    tap(item("segment_DE"));
    QTRY_COMPARE(item("activePhaseCard")->property("title").toString(), QStringLiteral("Aktive Phase"));
}

void TestSettingsViews::aboutPage_data()
{
    settingsCards_data();
}

void TestSettingsViews::aboutPage()
{
    QFETCH(QString, theme);
    openWindow(theme);
    openSettings();
    tap(waitForItem("aboutCard"));
    QVERIFY(waitForItem("aboutScreen"));
    QCOMPARE(item("pageTitle")->property("text").toString(), QStringLiteral("About Liftora"));
    QVERIFY(item("aboutVersion")->property("text").toString().startsWith(QStringLiteral("Version ")));
    QVERIFY(waitForItem("licence_0"));
    QTRY_COMPARE(m_scope->mcpSubRouteProvider()->value().value_or(McpAppState{}).route, QStringLiteral("about"));
    capture("about-" + theme);
    // The page scrolls to its last library.
    QQuickItem *list = item("aboutList");
    list->setProperty("contentY", list->property("contentHeight").toReal() - list->height());
    capture("about-end-" + theme);

    // In German, back to the settings.
    tap(item("backButton"));
    QTRY_COMPARE(m_scope->navigator()->depth(), 1);
    tap(item("segment_DE"));
    tap(item("aboutCard"));
    QVERIFY(waitForItem("aboutScreen"));
    QTRY_COMPARE(item("pageTitle")->property("text").toString(), QStringLiteral("Über Liftora"));
    capture("about-de-" + theme);
}

void TestSettingsViews::phasesPageAndDialog_data()
{
    settingsCards_data();
}

void TestSettingsViews::phasesPageAndDialog()
{
    QFETCH(QString, theme);
    openWindow(theme);
    openSettings();
    tap(waitForItem("phasesCard"));
    QVERIFY(waitForItem("phasesScreen"));
    QQuickItem *card = waitForItem("phaseCard_0");
    QVERIFY(card);
    // One phase: no delete button; with none chosen it is the active one, as the card said.
    QVERIFY(!item("deletePhaseButton")->isVisible());
    QVERIFY(!item("setActiveButton")->isVisible());
    QVERIFY(item("activeMark")->isVisible());

    // The add button opens the dialog with the focus in the name field.
    tap(item("addButton"));
    QQuickItem *dialog = waitForItem("nameColorDialog");
    QVERIFY(dialog);
    QTRY_VERIFY(item("nameField")->hasActiveFocus());
    QCOMPARE(item("dialogTitle")->property("text").toString(), QStringLiteral("Add Phase"));
    // Save with an empty name does nothing.
    tap(item("dialogSave"));
    QVERIFY(m_scope->dialogHost()->isOpen());
    for (const char c : std::string("Kraft"))
        QTest::keyClick(m_window, c);
    tap(item("colorSwatch_purple"));
    QTRY_COMPARE(item("dialogColorPicker")->property("selected").toInt(), 7);
    capture("phases-dialog-" + theme);
    tap(item("dialogSave"));
    QTRY_VERIFY(!m_scope->dialogHost()->isOpen());
    QVERIFY(waitForItem("phaseCard_1"));
    QTRY_VERIFY(item("deletePhaseButton")->isVisible());

    // "Set as active" on the new phase marks it instead (the cards are made again meanwhile).
    auto shown = [&](const char *card, const char *name) {
        QQuickItem *found = item(card) ? findItem(item(card), name) : nullptr;
        return found && found->isVisible();
    };
    QVERIFY(shown("phaseCard_1", "setActiveButton"));
    QVERIFY(!shown("phaseCard_0", "setActiveButton"));
    tap(findItem(item("phaseCard_1"), "setActiveButton"));
    QTRY_VERIFY(shown("phaseCard_1", "activeMark"));
    QTRY_VERIFY(shown("phaseCard_0", "setActiveButton"));
    capture("phases-" + theme);

    // The delete confirmation, then the back button returns to the settings.
    QQuickItem *secondCard = item("phaseCard_1");
    QVERIFY(secondCard);
    tap(findItem(secondCard, "deletePhaseButton"));
    QVERIFY(waitForItem("phaseDeleteDialog"));
    capture("phases-delete-" + theme);
    tap(item("confirmDialogConfirm"));
    QTRY_VERIFY(!m_scope->dialogHost()->isOpen());
    QTRY_COMPARE(item("phasesScreen")->property("screenState").value<QObject *>()->property("count").toInt(), 1);
    tap(item("backButton"));
    QTRY_COMPARE(m_scope->navigator()->depth(), 1);
}

void TestSettingsViews::tagsPageAndDialog_data()
{
    settingsCards_data();
}

void TestSettingsViews::tagsPageAndDialog()
{
    QFETCH(QString, theme);
    openWindow(theme);
    openSettings();
    tap(waitForItem("tagsCard"));
    QVERIFY(waitForItem("tagsScreen"));
    QQuickItem *first = waitForItem("tagCard_0");
    QVERIFY(first);
    capture("tags-" + theme);
    // A tap on a card opens its edit dialog with its name.
    tap(first);
    QVERIFY(waitForItem("nameColorDialog"));
    QCOMPARE(item("dialogTitle")->property("text").toString(), QStringLiteral("Edit"));
    QCOMPARE(item("nameField")->property("text").toString(), QStringLiteral("Arme"));
    capture("tags-dialog-" + theme);
    tap(item("dialogCancel"));
    QTRY_VERIFY(!m_scope->dialogHost()->isOpen());

    // The delete button asks first; the confirmation closes at once and the tag goes.
    tap(findItem(item("tagCard_0"), "deleteTagButton"));
    QQuickItem *question = waitForItem("confirmDialog");
    QVERIFY(question);
    QCOMPARE(question->width(), 440.0);
    QCOMPARE(item("confirmDialogMessage")->property("text").toString(), QStringLiteral("Really delete this tag?"));
    tap(item("confirmDialogConfirm"));
    QTRY_COMPARE(test::await(m_scope->databaseProvider()->getAllTags()).size(), 6);

    // Deleting every tag leaves the empty state with its own add button.
    auto *tagsState = item("tagsScreen")->property("screenState").value<QObject *>();
    QVERIFY(tagsState);
    for (const db::ExerciseTag &tag : test::await(m_scope->databaseProvider()->getAllTags()))
        test::await(m_scope->databaseProvider()->softDeleteTag(tag.id));
    QVERIFY(waitForItem("tagsEmpty"));
    capture("tags-empty-" + theme);
    tap(item("emptyAddTagButton"));
    QVERIFY(waitForItem("nameColorDialog"));
    QCOMPARE(item("dialogTitle")->property("text").toString(), QStringLiteral("Add Tag"));
    capture("tags-empty-dialog-" + theme);
}

void TestSettingsViews::syncCardStates_data()
{
    settingsCards_data();
}

void TestSettingsViews::syncCardStates()
{
    QFETCH(QString, theme);
    // Synchronisations that end when the scenario says so; the restored session starts the first.
    QList<Pending<bool>> runs;
    m_beforeRoot = [&runs](AppScope *scope) {
        scope->syncManagerProvider()->replaceFullSync([&runs]() -> QCoro::Task<void> {
            runs.append(Pending<bool>());
            return [](Pending<bool>::Awaiter a) -> QCoro::Task<void> { co_await a; }(runs.last().awaiter());
        });
    };
    openWindow(theme);
    openSettings();
    QQuickItem *line = waitForItem("syncStatusLine");
    QVERIFY(line);
    QVERIFY(test::waitUntil([&] { return runs.size() == 1; }));
    QCOMPARE(line->property("text").toString(), QStringLiteral("Syncing…"));
    QQuickItem *button = item("syncButton");
    QVERIFY(!button->property("actionEnabled").toBool());
    // Scrolled to the end, where the card is.
    QQuickItem *list = item("settingsList");
    list->setProperty("contentY", std::max<qreal>(0, list->property("contentHeight").toReal() - list->height()));
    capture("sync-syncing-" + theme);

    runs.first().reject(std::make_exception_ptr(Exception(
        QStringLiteral("Request to http://127.0.0.1:5200/api/sync/push failed with status 503: the server is busy, "
                       "try again in a few minutes. This message is long so that it wraps onto more than three lines "
                       "in the card and shows where it is cut off with an ellipsis at the end of the third line. "
                       "It goes on and on, with more words than three lines of a wide window can hold, so that the "
                       "card has to cut it short and end it with an ellipsis. ")
            .repeated(3))));
    QTRY_COMPARE(line->property("text").toString(), QStringLiteral("Sync failed"));
    QQuickItem *errorText = item("syncErrorText");
    QVERIFY(errorText && errorText->isVisible());
    // The card says what to do; the long developer's text stays in the log.
    QTRY_COMPARE(errorText->property("text").toString(), QStringLiteral("Something went wrong. Try again later."));
    QVERIFY(!errorText->property("truncated").toBool());
    QVERIFY(button->property("actionEnabled").toBool());
    list->setProperty("contentY", std::max<qreal>(0, list->property("contentHeight").toReal() - list->height()));
    capture("sync-error-" + theme);

    tap(button);
    QTRY_COMPARE(runs.size(), 2);
    runs.last().resolve(true);
    QTRY_VERIFY(line->property("text").toString().startsWith(QStringLiteral("Successful — ")));
    QVERIFY(!item("syncErrorText")->isVisible());
    capture("sync-success-" + theme);

    // Before any synchronisation: a window whose manager never starts one.
    cleanup();
    m_beforeRoot = [](AppScope *scope) { scope->syncManagerProvider()->dispose(); };
    openWindow(theme);
    openSettings();
    line = waitForItem("syncStatusLine");
    QTRY_COMPARE(line->property("text").toString(), QStringLiteral("Not synced yet"));
    list = item("settingsList");
    list->setProperty("contentY", std::max<qreal>(0, list->property("contentHeight").toReal() - list->height()));
    capture("sync-idle-" + theme);
}

void TestSettingsViews::dataCard_data()
{
    settingsCards_data();
}

// The data card at the end of the settings, its work in progress, and the question before a
// restore, which says that photos are not part of a backup.
void TestSettingsViews::dataCard()
{
    QFETCH(QString, theme);
    openWindow(theme);
    openSettings();
    QQuickItem *card = waitForItem("dataCard");
    QVERIFY(card);
    QQuickItem *list = item("settingsList");
    list->setProperty("contentY", std::max<qreal>(0, list->property("contentHeight").toReal() - list->height()));
    QVERIFY(item("exportBackupButton")->property("actionEnabled").toBool());
    QVERIFY(item("restoreBackupButton")->property("actionEnabled").toBool());
    QVERIFY(item("exportHistoryCsvButton")->property("actionEnabled").toBool());
    QVERIFY(item("importHistoryCsvButton")->property("actionEnabled").toBool());
    QVERIFY(!item("dataCardProgress")->isVisible());
    capture("data-card-" + theme);

    auto *state = card->property("cardState").value<DataCardState *>();
    QVERIFY(state);
    QVERIFY(state->beginWork(QStringLiteral("Restoring the backup…")));
    state->setProgress(0.4);
    QTRY_VERIFY(item("dataCardProgressBar")->isVisible());
    QVERIFY(!item("exportBackupButton")->property("actionEnabled").toBool());
    list->setProperty("contentY", std::max<qreal>(0, list->property("contentHeight").toReal() - list->height()));
    capture("data-card-progress-" + theme);
    state->endWork();

    const QString file = m_dir->filePath(QStringLiteral("liftora-backup-2026-12-16.liftora.json"));
    test::await(transfer::exportBackup(m_scope->databaseProvider(), file, transfer::Overwrite::backupsOnly));
    m_scope->fileChooserProvider()->setPicker(
        [file](FileChooserOptions) { return [](QString path) -> QCoro::Task<QString> { co_return path; }(file); });
    tap(item("restoreBackupButton"));
    QQuickItem *message = waitForItem("confirmDialogMessage");
    QVERIFY(message);
    QVERIFY(message->property("text").toString().contains(QStringLiteral("Photos are not part of a backup")));
    capture("restore-confirm-" + theme);
    tap(item("confirmDialogCancel"));
    QTRY_VERIFY(!m_scope->dialogHost()->isOpen());

    // The sign-out question, while rows wait for their push, offers a backup first.
    test::await(
        m_scope->databaseProvider()->insertPhase(db::companions::phase({}, QStringLiteral("Kraft"), std::nullopt, 1)));
    auto signOut = performSafeLogout(m_window, m_scope.get());
    Q_UNUSED(signOut)
    QQuickItem *backupFirst = waitForItem("confirmDialogAlternative");
    QVERIFY(backupFirst);
    QCOMPARE(backupFirst->property("label").toString(), QStringLiteral("Export backup first"));
    capture("sign-out-backup-first-" + theme);
    tap(item("confirmDialogCancel"));
    QTRY_VERIFY(!m_scope->dialogHost()->isOpen());
}

void TestSettingsViews::pagesScroll_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("list");
    QTest::addColumn<bool>("touchpad");
    for (const bool touchpad : {false, true}) {
        const char *device = touchpad ? "touchpad" : "wheel";
        QTest::addRow("settings, %s", device) << ""
                                              << "settingsList" << touchpad;
        QTest::addRow("phases, %s", device) << "phasesCard"
                                            << "phasesList" << touchpad;
        QTest::addRow("tags, %s", device) << "tagsCard"
                                          << "tagsList" << touchpad;
        QTest::addRow("active-phase sheet, %s", device) << "editActivePhaseButton"
                                                        << "phaseOptions" << touchpad;
    }
}

// Every scrolling page follows the wheel and the touchpad and shows a scroll bar, like the
// exercise form.
void TestSettingsViews::pagesScroll()
{
    QFETCH(QString, page);
    QFETCH(QString, list);
    QFETCH(bool, touchpad);
    openWindow(QStringLiteral("light"));
    for (const char *name : {"Kraft", "Ausdauer", "Technik", "Aufbau", "Definition", "Erholung", "Wettkampf"})
        test::await(m_scope->databaseProvider()->insertPhase(
            db::companions::phase({}, QString::fromLatin1(name), std::nullopt, 5)));
    m_window->resize(1000, 380);
    openSettings();
    if (!page.isEmpty()) {
        tap(waitForItem(page));
        QVERIFY(waitForItem(page == "phasesCard" ? "phaseCard_1" : page == "tagsCard" ? "tagCard_1" : "phaseOption_1"));
    }
    if (QQuickItem *sheet = item("phaseSelectorSheet")) {
        // The sheet stands on the content area's bottom and leaves its top free, its title inside.
        QQuickItem *area = item("windowOverlays");
        QTRY_COMPARE(sheet->mapToScene(QPointF(0, sheet->height())).y(),
                     area->mapToScene(QPointF(0, area->height())).y());
        QVERIFY2(sheet->mapToScene(QPointF(0, 0)).y() >= 24,
                 qPrintable(QString::number(sheet->mapToScene(QPointF(0, 0)).y())));
    }
    QQuickItem *flickable = waitForItem(list);
    QVERIFY(flickable);
    QTRY_VERIFY(flickable->property("contentHeight").toReal() > flickable->height());
    QQuickItem *bar = test::verticalScrollBar(flickable);
    QVERIFY2(bar, "no vertical scroll bar");
    QTRY_VERIFY(bar->isVisible() && bar->property("size").toReal() < 1.0);

    const qreal before = flickable->property("contentY").toReal();
    const QPointF inside = flickable->mapToScene(QPointF(flickable->width() / 2, flickable->height() / 2));
    test::scrollDown(m_window, inside, touchpad);
    QTRY_VERIFY2(flickable->property("contentY").toReal() > before + 10,
                 qPrintable(QStringLiteral("contentY stays at %1").arg(flickable->property("contentY").toReal())));
    if (page.isEmpty()) {
        capture(QStringLiteral("settings-scrolled-") + (touchpad ? "touchpad" : "wheel"));
        return;
    }
    if (page == u"editActivePhaseButton")
        return; // the sheet has no add button to keep clear of
    // Scrolled to its end, the last card's delete button lies clear of the floating add button.
    for (int turn = 0; turn < 40 && !flickable->property("atYEnd").toBool(); ++turn)
        test::scrollDown(m_window, inside, touchpad);
    QTRY_VERIFY(flickable->property("atYEnd").toBool());
    const bool phases = page == "phasesCard";
    const int last = flickable->property("count").toInt() - 1;
    QQuickItem *card = waitForItem(QStringLiteral("%1_%2").arg(phases ? "phaseCard" : "tagCard").arg(last));
    QVERIFY(card);
    QQuickItem *remove = findItem(card, phases ? "deletePhaseButton" : "deleteTagButton");
    QQuickItem *add = item("addButton");
    QVERIFY(remove && add && add->isVisible());
    const auto sceneRect = [](QQuickItem *i) { return i->mapRectToScene(QRectF(0, 0, i->width(), i->height())); };
    // The cards form the page's one content column, centred in the window.
    QCOMPARE(card->width(), AppLayout::contentWidth(m_window->width()));
    QVERIFY(qAbs(sceneRect(card).center().x() - m_window->width() / 2.0) <= 1);
    QTRY_VERIFY2(!sceneRect(remove).intersects(sceneRect(add)),
                 qPrintable(QStringLiteral("delete button at %1, add button at %2")
                                .arg(sceneRect(remove).bottom())
                                .arg(sceneRect(add).top())));
}

void TestSettingsViews::pickImport(const QString &file)
{
    m_scope->fileChooserProvider()->setPicker(
        [file](FileChooserOptions) { return [](QString path) -> QCoro::Task<QString> { co_return path; }(file); });
    tap(item("importHistoryCsvButton"));
}

void TestSettingsViews::historyImport_data()
{
    QTest::addColumn<QString>("theme");
    QTest::newRow("light") << "light";
    QTest::newRow("dark") << "dark";
}

void TestSettingsViews::historyImport()
{
    QFETCH(QString, theme);
    openWindow(theme);
    openSettings();
    QVERIFY(waitForItem("dataCard"));

    // The preview, opened by a tap on the card's button.
    pickImport();
    QVERIFY(waitForItem("historyImportDialog"));
    QVERIFY(item("historyImportNewExercises")->property("text").toString().contains(QStringLiteral("Push Up")));
    QVERIFY(item("historyImportConfirm")->property("actionEnabled").toBool());
    capture("history-import-preview-" + theme);

    // Enter imports; with the store's worker held, the progress stays on screen.
    QSemaphore gate;
    auto holding = m_scope->databaseProvider()->call<bool>([&gate](db::Connection &) {
        gate.acquire();
        return true;
    });
    QTest::keyClick(m_window, Qt::Key_Return);
    QVERIFY(waitForItem("historyImportProgress"));
    QCOMPARE(item("historyImportProgressText")->property("text").toString(), QStringLiteral("0 of 8 sets"));
    capture("history-import-progress-" + theme);
    // Escape cancels it: nothing is written.
    QTest::keyClick(m_window, Qt::Key_Escape);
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
    QVERIFY(test::waitUntil([&] { return m_scope->noticeHost()->kind() == QStringLiteral("success"); }));
    QCOMPARE(test::await(m_scope->databaseProvider()->countLocalWorkouts()), 3);
    capture("history-import-done-" + theme);
}

void TestSettingsViews::strongImportAndSetKinds_data()
{
    QTest::addColumn<QString>("theme");
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("confirm");
    for (const char *theme : {"light", "dark"}) {
        QTest::newRow(qPrintable(QStringLiteral("en %1").arg(theme)))
            << theme << "en" << QStringLiteral("Import the 2 readable workouts");
        QTest::newRow(qPrintable(QStringLiteral("de %1").arg(theme)))
            << theme << "de" << QStringLiteral("Die 2 lesbaren Trainings importieren");
        QTest::newRow(qPrintable(QStringLiteral("fr %1").arg(theme)))
            << theme << "fr" << QStringLiteral("Importer les 2 séances lisibles");
    }
}

// A Strong export with a line that cannot be read: the units asked, the rest timer row passed
// over, the readable workouts offered; then the running workout with effort tracked, its sets
// marked as warm-up and drop.
void TestSettingsViews::strongImportAndSetKinds()
{
    QFETCH(QString, theme);
    QFETCH(QString, language);
    QFETCH(QString, confirm);
    openWindow(theme, language);
    openSettings();
    QVERIFY(waitForItem("dataCard"));
    QFile source(QStringLiteral(LIFTORA_TEST_DATA_DIR "/csv/strong.csv"));
    QVERIFY(source.open(QIODevice::ReadOnly));
    const QString file = m_dir->filePath(QStringLiteral("strong.csv"));
    QFile target(file);
    QVERIFY(target.open(QIODevice::WriteOnly));
    target.write(source.readAll() + "2025-12-24 08:00:00,Push,1h,Row,1,50,5,0,0,,,12\r\n");
    target.close();
    pickImport(file);
    QVERIFY(waitForItem("historyImportDialog"));
    QVERIFY(waitForItem("historyImportWeightUnit"));
    QVERIFY(waitForItem("historyImportDistanceUnit"));
    QCOMPARE(item("historyImportConfirm")->property("label").toString(), confirm);
    QVERIFY(item("historyImportConfirm")->property("actionEnabled").toBool());
    capture("history-import-strong-" + language + "-" + theme);
    tap(item("historyImportConfirm"));
    QVERIFY(test::waitUntil([&] { return !m_scope->dialogHost()->isOpen(); }));
    QCOMPARE(test::await(m_scope->databaseProvider()->countLocalWorkouts()), 2);

    // Effort tracked, then a workout of the imported bench press: its sets marked by a tap.
    m_scope->noticeHost()->dismiss();
    QVERIFY(waitForItem("trackEffortSelector"));
    test::await(m_scope->workoutSettingsProvider()->setTrackEffort(true));
    QObject *shellState = item("appShell")->property("state").value<QObject *>();
    const int workoutRoute = int(shellState->property("routeIds").toStringList().indexOf(QStringLiteral("workout")));
    QMetaObject::invokeMethod(shellState, "navigate", Q_ARG(int, workoutRoute));
    QVERIFY(test::waitUntil(
        [&] { return m_scope->mcpActionRegistryProvider()->find(QStringLiteral("workout.start")).has_value(); }));
    // The file's names became the library's entries, named in the window's language.
    QStringList names;
    for (const char *libraryId : {"barbell_bench_press", "plank"})
        for (const db::Exercise &e : test::await(m_scope->databaseProvider()->getAllExercises()))
            if (e.libraryId == QString::fromLatin1(libraryId))
                names << e.name;
    QCOMPARE(names.size(), 2);
    McpJson start = McpJson::object();
    start["exercise_names"] = names.join(QStringLiteral(", ")).toStdString();
    test::await(m_scope->mcpActionRegistryProvider()->find(QStringLiteral("workout.start"))->handler(start));
    QVERIFY(waitForItem("workoutRpeInput"));
    QQuickItem *firstKind = waitForItem("setKindButton");
    QVERIFY(firstKind);
    tap(firstKind);
    QVERIFY(test::waitUntil([&] {
        QQuickItem *mark = findItem(firstKind, QStringLiteral("setNumber"));
        return mark && mark->property("text").toString() == QStringLiteral("W");
    }));
    capture("workout-set-kinds-" + language + "-" + theme);
}

QTEST_MAIN(TestSettingsViews)
#include "tst_settings_views.moc"
