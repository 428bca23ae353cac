// The shell: routes and titles per language, the layout by width, the route report and the
// app.navigate action.
#include "app/shell/app_shell_state.h"
#include "core/common/exception.h"
#include "core/database/database.h"
#include "core/database/records.h"
#include "core/l10n/locale_notifier.h"
#include "core/mcp/mcp_app_state.h"
#include "core/navigation/dialog_host.h"
#include "core/navigation/navigator.h"
#include "core/navigation/routes.h"
#include "core/design/app_theme.h"
#include "core/providers/app_scope.h"
#include "action_harness.h"
#include "test_support.h"
#include "window_test_support.h"

#include <QFile>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

// Pulls the statically linked QML plugin into the test program, so that "import Liftora" in the
// windows below can be resolved.
Q_IMPORT_QML_PLUGIN(LiftoraPlugin)

using namespace liftora;
using liftora::test::runError;

namespace {
// Suspends until the dialog is closed and then sets the flag, whichever answer came. The request
// lives in the coroutine's frame while it waits; the host and the flag are raw pointers and must
// outlive it.
QCoro::Task<void> confirmSomething(DialogHost *host, bool *answered)
{
    DialogRequest request;
    request.title = QStringLiteral("Delete?");
    co_await host->confirm(request);
    *answered = true;
}
} // namespace

class TestAppShell : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void titlesPerLanguage_data();
    void titlesPerLanguage();
    void everyRouteHasItsView();
    void layoutByWidth_data();
    void layoutByWidth();
    void routeReportFollowsNavigation();
    void navigateFailures_data();
    void navigateFailures();
    void navigateClosesEverythingStacked();
    void navigateLabels();
    void windowLayouts_data();
    void windowLayouts();
    void exercisesSearchKeepsTheKeyboard();
    void wideWindowCentresOneColumn_data();
    void wideWindowCentresOneColumn();

private:
    // Made anew by init() for each function and data row, so each starts from an empty directory.
    // The next init() replaces it once cleanup() has already ended the scope that used it.
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<AppScope> m_scope;
    std::unique_ptr<AppShellState> m_shell;
    // Relies on app.navigate being the first action the shell offers.
    const McpAction &navigateAction() const { return m_shell->actions().first(); }
};

void TestAppShell::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    m_scope = test::makeScope({m_dir->path()});
    m_shell = std::make_unique<AppShellState>();
    m_shell->attach(m_scope.get());
}

// The shell holds a raw pointer to the scope, so it is released first.
void TestAppShell::cleanup()
{
    m_shell.reset();
    m_scope.reset();
}

// The titles stand in the order of the route ids. The same order gives the indexes that navigate()
// takes: 0 is workout, 1 exercises, 5 settings.
void TestAppShell::titlesPerLanguage_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QStringList>("titles");
    QTest::newRow("en") << "en"
                        << QStringList{"Workout", "Exercises", "Routines", "Workout Plans", "Profile", "Settings"};
    QTest::newRow("de") << "de"
                        << QStringList{"Training", "Übungen", "Routinen", "Trainingspläne", "Profil", "Einstellungen"};
    QTest::newRow("fr") << "fr" << QStringList{"Entraînement",         "Exercices", "Routines",
                                               "Plans d'entraînement", "Profil",    "Paramètres"};
}

void TestAppShell::titlesPerLanguage()
{
    QFETCH(QString, language);
    QFETCH(QStringList, titles);
    // The shell was attached in init(), before this change, so the titles have to follow the
    // language of a running shell. The ids must stay the same in all three languages.
    test::await(m_scope->localeProvider()->setLocale(language));
    QCOMPARE(m_shell->titles(), titles);
    QCOMPARE(m_shell->routeIds(), QStringList({"workout", "exercises", "routines", "plans", "profile", "settings"}));
}

// Each route of the table names a view that the app carries (a moved or renamed screen
// without its row would open nothing), under an id of its own.
void TestAppShell::everyRouteHasItsView()
{
    QStringList ids;
    for (const Route &route : routes::all()) {
        QVERIFY2(!ids.contains(route.id), qPrintable(route.id));
        ids << route.id;
        QCOMPARE(route.view.scheme(), QStringLiteral("qrc"));
        // QFile addresses resources with a leading colon instead of the qrc scheme: "qrc:/a/B.qml"
        // is looked up as ":/a/B.qml".
        QVERIFY2(QFile::exists(QLatin1Char(':') + route.view.path()), qPrintable(route.view.toString()));
    }
    // The navigation entries and the route ids have to match in number, since one index serves
    // both.
    QCOMPARE(m_shell->entries().size(), m_shell->routeIds().size());
}

// Each limit belongs to the wider layout: 900 is already collapsed and 1200 already expanded. The
// rows at 899.9 and 1199.9 would fail if the width were rounded before it is compared.
void TestAppShell::layoutByWidth_data()
{
    QTest::addColumn<double>("width");
    QTest::addColumn<QString>("layout");
    QTest::newRow("899.9") << 899.9 << "narrow";
    QTest::newRow("900") << 900.0 << "collapsed";
    QTest::newRow("1199.9") << 1199.9 << "collapsed";
    QTest::newRow("1200") << 1200.0 << "expanded";
}

void TestAppShell::layoutByWidth()
{
    QFETCH(double, width);
    QFETCH(QString, layout);
    QCOMPARE(AppShellState::layoutForWidth(width), layout);
}

void TestAppShell::routeReportFollowsNavigation()
{
    auto *route = m_scope->mcpCurrentRouteProvider();
    // The first report arrives through the event loop after attach(), so it is awaited instead of
    // read at once.
    QVERIFY(test::waitUntil([&] { return route->value().has_value(); }));
    QCOMPARE(route->value()->route, QStringLiteral("workout"));
    QCOMPARE(route->value()->routeTitle, QStringLiteral("Workout"));
    m_shell->navigate(5);
    QVERIFY(test::waitUntil([&] { return route->value()->route == "settings"; }));
    QCOMPARE(route->value()->routeTitle, QStringLiteral("Settings"));
    // The assistant reads every title in English, as it reads descriptions and failures: in a
    // German window too, and like the titles of the screens pushed above the shell.
    test::await(m_scope->localeProvider()->setLocale("de"));
    // The window's own title follows the language while the reported one stays English, so the two
    // are compared separately after this step.
    m_shell->navigate(1);
    QVERIFY(test::waitUntil([&] { return route->value()->route == "exercises"; }));
    QCOMPARE(m_shell->title(), QStringLiteral("Übungen"));
    QCOMPARE(route->value()->routeTitle, QStringLiteral("Exercises"));
    // The only registered action is app.navigate.
    const auto state =
        mcpAppStateJson(*m_scope->mcpActionRegistryProvider(), false, std::nullopt, route->value(), std::nullopt);
    QCOMPARE(state["available_actions"].size(), std::size_t(1));
    QCOMPARE(state["available_actions"][0]["id"].get<std::string>(), std::string("app.navigate"));
}

// A missing route, a number and null all get the same request for a string. A string that matches
// no id gets the other message, which quotes it; the capital S shows that ids are compared with
// regard to case.
void TestAppShell::navigateFailures_data()
{
    QTest::addColumn<QString>("params");
    QTest::addColumn<QString>("message");
    const QString ask =
        "app.navigate requires a \"route\" string parameter (one of: workout, exercises, routines, plans, profile, settings).";
    QTest::newRow("missing") << "{}" << ask;
    QTest::newRow("number") << R"({"route": 5})" << ask;
    QTest::newRow("null") << R"({"route": null})" << ask;
    QTest::newRow("capital S")
        << R"({"route": "Settings"})"
        << "Unknown route \"Settings\". Must be one of: workout, exercises, routines, plans, profile, settings.";
}

void TestAppShell::navigateFailures()
{
    QFETCH(QString, params);
    QFETCH(QString, message);
    // Leaves the start route first. On index 0 a failed action that fell back to the first route
    // would go unnoticed; from index 1 it would show.
    m_shell->navigate(1);
    QCOMPARE(runError(navigateAction(), McpJson::parse(params.toStdString())), message);
    QCOMPARE(m_shell->currentIndex(), 1);
}

void TestAppShell::navigateClosesEverythingStacked()
{
    // The address names no real page. No QML engine runs in this test, so the navigator merely has
    // to hold the entry.
    m_scope->navigator()->push("exercise_form", QUrl("qrc:/nowhere.qml"));
    bool answered = false;
    // A QCoro task starts running when it is called, so the dialog is already requested when this
    // line ends. The task is kept in a variable while it waits for the answer.
    auto dialog = confirmSomething(m_scope->dialogHost(), &answered);
    // The route already shown still pops what is stacked.
    const McpJson result = test::await(navigateAction().handler(McpJson{{"route", "workout"}}));
    QCOMPARE(result.dump(), std::string(R"({"route":"workout"})"));
    QVERIFY(!m_scope->navigator()->hasPushedPages());
    QVERIFY(!m_scope->dialogHost()->isOpen());
    // The flag is set after the co_await, so this proves that closing the dialog resumed its
    // caller instead of leaving it suspended.
    QVERIFY(answered);

    // With nothing stacked any more, the same action has to change the index, which the first call
    // left at workout.
    const McpJson toSettings = test::await(navigateAction().handler(McpJson{{"route", "settings"}}));
    QCOMPARE(toSettings.dump(), std::string(R"({"route":"settings"})"));
    QCOMPARE(m_shell->currentIndex(), 5);
}

// A known id is shown by its translated title and an unknown string as it was given, so "gym"
// gives "Navigate to gym". A number or a missing route leaves just the bare word. The label has to
// cope with such parameters because it can be asked for with values that the handler would refuse.
void TestAppShell::navigateLabels()
{
    const McpAction &action = navigateAction();
    const AppLocalizations en(AppLocalizations::Language::En);
    const AppLocalizations de(AppLocalizations::Language::De);
    const AppLocalizations fr(AppLocalizations::Language::Fr);
    QCOMPARE(action.label(en, McpJson{{"route", "settings"}}), QStringLiteral("Navigate to Settings"));
    QCOMPARE(action.label(de, McpJson{{"route", "settings"}}), QStringLiteral("Wechsel zu Einstellungen"));
    QCOMPARE(action.label(fr, McpJson{{"route", "plans"}}), QStringLiteral("Naviguer vers Plans d'entraînement"));
    QCOMPARE(action.label(en, McpJson{{"route", "gym"}}), QStringLiteral("Navigate to gym"));
    QCOMPARE(action.label(en, McpJson{{"route", 3}}), QStringLiteral("Navigate"));
    QCOMPARE(action.label(de, McpJson::object()), QStringLiteral("Navigation"));
    // The schema offers the six route ids as the permitted values, the same number that
    // titlesPerLanguage() checks.
    QCOMPARE(action.descriptor().toJson()["params_schema"]["route"]["enum"].size(), std::size_t(6));
}

// The widths sit on the limits from layoutByWidth_data(). The sidebar width of the narrow row is a
// filler, since the test compares that width just when a sidebar is expected.
void TestAppShell::windowLayouts_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("sidebar");
    QTest::addColumn<qreal>("sidebarWidth");
    QTest::addColumn<bool>("brand");
    QTest::newRow("narrow") << 899 << false << 0.0 << false;
    QTest::newRow("collapsed") << 900 << true << 72.0 << false;
    QTest::newRow("expanded") << 1200 << true << 280.0 << true;
}

void TestAppShell::windowLayouts()
{
    QFETCH(int, width);
    QFETCH(bool, sidebar);
    QFETCH(qreal, sidebarWidth);
    QFETCH(bool, brand);

    // The engine owns the window and is local, so both are gone before cleanup() ends the scope
    // that the QML objects work with.
    QQmlApplicationEngine engine;
    m_scope->attachToEngine(&engine);
    // The module's files are looked up below this resource path.
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    engine.loadData(QByteArrayLiteral(R"(
        import QtQuick
        import Liftora
        Window { visible: true; AppShell { anchors.fill: parent } })"));
    // If the QML fails to load there is no root object; value(0) then gives null and the check
    // below ends the test instead of a crash.
    auto *window = qobject_cast<QQuickWindow *>(engine.rootObjects().value(0));
    QVERIFY(window);
    // The window is resized before it is waited for, so the width under test is the one the shell
    // lays itself out for.
    window->resize(width, 700);
    QVERIFY(QTest::qWaitForWindowExposed(window));
    auto *side = window->findChild<QQuickItem *>("sidebar");
    auto *bottom = window->findChild<QQuickItem *>("bottomBar");
    auto *menu = window->findChild<QQuickItem *>("menuButton");
    auto *brandText = window->findChild<QQuickItem *>("brandText");
    // All four items have to exist in each layout, because the checks that follow read their
    // visibility. A layout that removed an item instead of hiding it would fail here.
    QVERIFY(side && bottom && menu && brandText);
    // The layout reaches the new width through the event loop, so this check is repeated until it
    // holds. The visibility checks after it read the settled result at once.
    QTRY_COMPARE(side->isVisible(), sidebar);
    QCOMPARE(bottom->isVisible(), !sidebar);
    QCOMPARE(menu->isVisible(), !sidebar);
    // The sidebar's width gets its own retry, because the sidebar can be visible before it has its
    // final width.
    if (sidebar)
        QTRY_COMPARE(side->width(), sidebarWidth);
    else
        QCOMPARE(bottom->height(), 56.0);
    QCOMPARE(brandText->isVisible(), brand);

    // The app bar shows the current route's title.
    auto *title = window->findChild<QQuickItem *>("appBarTitle");
    QVERIFY(title);
    QTRY_COMPARE(title->property("text").toString(), QStringLiteral("Workout"));
}

// The exercises route opens with its search field whole at the top, and typing into it keeps
// the keyboard while the list below shrinks and grows with every letter.
void TestAppShell::exercisesSearchKeepsTheKeyboard()
{
    db::AppDatabase *store = m_scope->databaseProvider();
    // One tag is enough for the row of tag chips to appear; the test waits for it later because
    // the chips come in beside the search field.
    test::await(store->insertTag(db::companions::tag({}, QStringLiteral("Legs"), 0xFF10B981)));
    for (const char *name : {"Klimmzug", "Kniebeuge", "Klappmesser", "Bankdr\u00FCcken", "Kreuzheben", "Dips", "Rudern",
                             "Liegest\u00FCtz", "Ausfallschritt", "Plank", "Burpee", "Crunch"}) {
        db::ExercisesCompanion record;
        record.name = QString::fromUtf8(name);
        test::await(store->insertExercise(record));
    }
    QQmlApplicationEngine engine;
    m_scope->attachToEngine(&engine);
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    engine.loadData(QByteArrayLiteral(R"(
        import QtQuick
        import Liftora
        Window { visible: true; AppShell { anchors.fill: parent } })"));
    auto *window = qobject_cast<QQuickWindow *>(engine.rootObjects().value(0));
    QVERIFY(window);
    // 1280 is above the limit of 1200, so this runs in the expanded layout.
    window->resize(1280, 800);
    QVERIFY(QTest::qWaitForWindowExposed(window));
    // The QML item exposes its state object as a property. It is handled as a plain QObject here,
    // so navigate() is called by name and its argument has to be passed as an int to match.
    auto *shellState =
        test::findItem(window->contentItem(), QStringLiteral("appShell"))->property("state").value<QObject *>();
    QMetaObject::invokeMethod(shellState, "navigate", Q_ARG(int, 1));

    // Looked up again on each try, as the route's items appear while its page loads. The wait ends
    // once the chips are visible and all twelve exercises are listed, so the position measured
    // below is the final one.
    QQuickItem *list = nullptr;
    QQuickItem *field = nullptr;
    QVERIFY(test::waitUntil([&] {
        list = test::findItem(window->contentItem(), QStringLiteral("exercisesList"));
        field = test::findItem(window->contentItem(), QStringLiteral("exerciseSearchField"));
        auto *chips = test::findItem(window->contentItem(), QStringLiteral("exerciseTagChips"));
        return list && field && chips && chips->isVisible() && list->property("count").toInt() == 12;
    }));
    // Once the tag chips have come in, the field is still whole below the list's top.
    QTRY_VERIFY(!list->property("moving").toBool());
    // The field's top edge in the list's own coordinates. A value of -20 would mean that the list
    // stands scrolled and 20 pixels of the field are cut off above.
    const qreal fieldTop = field->mapToItem(list, QPointF(0, 0)).y();
    QVERIFY2(fieldTop >= 0, qPrintable(QString::number(fieldTop)));

    auto *input = field->findChild<QQuickItem *>(QStringLiteral("textFieldInput"));
    QVERIFY(input);
    // The click takes window coordinates, which are the scene coordinates of the window's items,
    // so the centre of the input is mapped to the scene first.
    const QPointF centre = input->mapToScene(QPointF(input->width() / 2, input->height() / 2));
    QTest::mouseClick(window, Qt::LeftButton, {}, centre.toPoint());
    QTRY_VERIFY(input->hasActiveFocus());
    const QString typed = QStringLiteral("Klimm");
    for (qsizetype i = 0; i < typed.size(); ++i) {
        // The key goes to the window, not to the input, so it arrives in the field just as long as
        // the field has the focus. The letters are plain ASCII, so toLatin1() loses nothing.
        QTest::keyClick(window, typed.at(i).toLatin1());
        // The list follows each letter before the next one comes.
        const int expected = i == 0 ? 6 : (i == 1 ? 2 : 1);
        // The search ignores case and finds text anywhere in a name. "K" matches six: Klimmzug,
        // Kniebeuge, Klappmesser, Bankdrücken, Kreuzheben and Plank. "Kl" leaves Klimmzug and
        // Klappmesser, and from "Kli" on Klimmzug remains alone.
        QTRY_COMPARE(list->property("count").toInt(), expected);
    }
    // A focus lost for a moment would have swallowed letters, so the whole text is compared as
    // well as the focus.
    QCOMPARE(input->property("text").toString(), typed);
    QVERIFY(input->hasActiveFocus());
    // Five steps back for the five letters of "Klimm"; with the field empty, all twelve exercises
    // have to return. This is the growing direction, where the list gains rows under a focused
    // field.
    for (int i = 0; i < 5; ++i)
        QTest::keyClick(window, Qt::Key_Backspace);
    QTRY_COMPARE(list->property("count").toInt(), 12);
    QVERIFY(input->hasActiveFocus());
}

// Each row names a route by its index and one item whose width stands for that route's content
// column.
void TestAppShell::wideWindowCentresOneColumn_data()
{
    QTest::addColumn<int>("route");
    QTest::addColumn<QString>("content"); // an item as wide as the route's content column
    QTest::newRow("workout") << 0 << "startWorkoutCard";
    QTest::newRow("exercises") << 1 << "exerciseSearchField";
    QTest::newRow("settings") << 5 << "themeCard";
}

// At 1920 × 1080 every route lays its content out by the one rule: a readable column, centred
// in the body beside the sidebar, instead of a column pinned to the left or cards across 1,600 px.
void TestAppShell::wideWindowCentresOneColumn()
{
    QFETCH(int, route);
    QFETCH(QString, content);
    db::ExercisesCompanion record;
    record.name = QStringLiteral("Squat");
    test::await(m_scope->databaseProvider()->insertExercise(record));
    QQmlApplicationEngine engine;
    m_scope->attachToEngine(&engine);
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    engine.loadData(QByteArrayLiteral(R"(
        import QtQuick
        import Liftora
        Window { visible: true; AppShell { anchors.fill: parent } })"));
    auto *window = qobject_cast<QQuickWindow *>(engine.rootObjects().value(0));
    QVERIFY(window);
    window->resize(1920, 1080);
    QVERIFY(QTest::qWaitForWindowExposed(window));
    auto *shellState =
        test::findItem(window->contentItem(), QStringLiteral("appShell"))->property("state").value<QObject *>();
    QMetaObject::invokeMethod(shellState, "navigate", Q_ARG(int, route));

    // Looked up once, outside the wait. If it is missing, the condition below can never hold and
    // the test stops there, before the pointer is used.
    QQuickItem *body = test::findItem(window->contentItem(), QStringLiteral("body"));
    QQuickItem *item = nullptr;
    QVERIFY(test::waitUntil([&] {
        item = test::findItem(window->contentItem(), content);
        return body && item && item->isVisible() && item->width() > 0;
    }));
    // The body and the item have different parents, so both rectangles are mapped to the scene
    // before their centres are compared.
    const QRectF area = body->mapRectToScene(QRectF(0, 0, body->width(), body->height()));
    // Repeated until it holds, as the item may still be getting its width. The expected value
    // comes from the app's own rule, applied to the measured body.
    QTRY_COMPARE(item->width(), AppLayout::contentWidth(area.width()));
    // With 280 for the sidebar, 1640 of the 1920 remain. That is more than the readable column
    // needs, so the rule has to give the full readable width and not the width of the body.
    QCOMPARE(item->width(), AppLayout::readableWidth);
    const QRectF shown = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
    // One pixel of tolerance, because centring an odd remainder can land on half a pixel or be
    // rounded: a remainder of 941 gives 470.5 on each side.
    QVERIFY2(
        qAbs(shown.center().x() - area.center().x()) <= 1,
        qPrintable(QStringLiteral("column centred at %1, body at %2").arg(shown.center().x()).arg(area.center().x())));
}

QTEST_MAIN(TestAppShell)
#include "tst_app_shell.moc"
