// The page stack, dialogs awaited from coroutines, timed notices, a page's sub-route report,
// and the logging of tasks nobody awaits.
#include "core/navigation/dialog_host.h"
#include "core/navigation/navigator.h"
#include "core/common/exception.h"
#include "core/common/log_failure.h"
#include "core/mcp/mcp_app_state.h"
#include "core/navigation/notice_host.h"
#include "core/navigation/routes.h"
#include "core/navigation/sub_route_page.h"
#include "core/providers/app_scope.h"
#include "test_support.h"

#include <QElapsedTimer>
#include <QLoggingCategory>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace liftora;

namespace {
// Counts how often it is asked to close and, as no test sets allow, refuses each time. If such a
// page goes away all the same, it was closed on a path that does not need its consent.
class RefusingPage : public QObject, public ClosablePage {
public:
    int requests = 0;
    bool allow = false;
    bool requestClose() override
    {
        ++requests;
        return allow;
    }
};

// Lets a test report a sub-route at a moment of its choice. The route comes from the constructor,
// the title is fixed.
class ReportingPage : public SubRoutePage {
public:
    explicit ReportingPage(const char *route) : SubRoutePage(route) {}
    void show(AppScope *scope) { showSubRoute(scope, QStringLiteral("Title")); }
};

Q_LOGGING_CATEGORY(lcTest, "liftora.test")

QCoro::Task<int> failing()
{
    // The co_return below is never reached, but it makes this a coroutine. The exception is
    // therefore kept in the task and rethrown on await, instead of reaching the caller directly.
    throw Exception(QStringLiteral("boom"));
    co_return 0;
}

// Runs up to the co_await during the call itself, so the dialog is open when the call returns. The
// title is copied into the coroutine, while the host is used and out is written through plain
// pointers; out has to live until the answer comes.
QCoro::Task<void> confirmInto(DialogHost *host, QString title, std::optional<bool> *out)
{
    DialogRequest request;
    request.title = title;
    request.confirmLabel = QStringLiteral("Delete");
    request.cancelLabel = QStringLiteral("Cancel");
    *out = co_await host->confirm(request);
}
} // namespace

class TestNavigation : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void pushAndPop();
    void pushRouteTakesTheTablesView();
    void pageMayRefuseToClose();
    void popToFirstAsksNobody();
    void confirmAnswers_data();
    void confirmAnswers();
    void dismissAllAnswersEveryDialog();
    void noticeGoesAwayByItself();
    void noticesQueue();
    void subRouteIsWithdrawnOnlyWhileItIsOurs();
    void taskNobodyAwaitsLogsItsFailure();
};

void TestNavigation::pushAndPop()
{
    Navigator nav;
    QSignalSpy pushed(&nav, &Navigator::pushed);
    QSignalSpy popped(&nav, &Navigator::popped);
    // The home page counts, so an empty stack has depth 1 and the first pushed page sits at 2.
    QCOMPARE(nav.depth(), 1);
    nav.push("exercise_form", QUrl("qrc:/form.qml"), {{"exerciseId", "e1"}});
    QCOMPARE(nav.depth(), 2);
    QCOMPARE(pushed.count(), 1);
    // The third argument of the signal carries the properties for the new page.
    QCOMPARE(pushed.at(0).at(2).toMap().value("exerciseId").toString(), QStringLiteral("e1"));
    // No state is attached to this page, so there is nobody to refuse and it closes at once.
    nav.requestPop();
    QCOMPARE(nav.depth(), 1);
    QCOMPARE(popped.count(), 1);
    nav.pop(); // nothing above the home page: no effect
    QCOMPARE(popped.count(), 1);
}

// A route id opens the view the route table names, with the properties; an unknown id opens
// nothing.
void TestNavigation::pushRouteTakesTheTablesView()
{
    Navigator nav;
    nav.pushRoute(QStringLiteral("workout_session"), {{"sessionId", "s1"}});
    QCOMPARE(nav.depth(), 2);
    QCOMPARE(nav.pushedPages().last().name, QStringLiteral("workout_session"));
    QCOMPARE(nav.pushedPages().last().view, routes::view(QStringLiteral("workout_session")));
    // The comparison above would also hold if the table and the navigator were wrong together; the
    // file name pins the actual view.
    QVERIFY(nav.pushedPages().last().view.toString().endsWith(QStringLiteral("/WorkoutSessionScreen.qml")));
    QCOMPARE(nav.pushedPages().last().properties.value("sessionId").toString(), QStringLiteral("s1"));
    // Has to be announced before the call. The test fails if the warning does not come, so this
    // also checks that it is logged.
    QTest::ignoreMessage(QtWarningMsg, "Navigator: no route \"nowhere\"");
    nav.pushRoute(QStringLiteral("nowhere"));
    QCOMPARE(nav.depth(), 2);
}

// Sets two ways of closing against each other: requestPop() asks the page and respects a refusal,
// while popIfTop() asks nobody but acts only if the given page is on top.
void TestNavigation::pageMayRefuseToClose()
{
    Navigator nav;
    RefusingPage page;
    nav.push("exercise_form", QUrl("qrc:/form.qml"));
    // The number is the page's depth, counted with the home page: 2 is the first pushed page.
    nav.attachState(2, &page);
    nav.requestPop();
    QCOMPARE(page.requests, 1);
    QCOMPARE(nav.depth(), 2);
    // A page pushed above it meanwhile stays when the page closes itself after its save.
    RefusingPage above;
    nav.push("exercise_progress", QUrl("qrc:/progress.qml"));
    nav.attachState(3, &above);
    // The page is at depth 2 and another one lies at 3, so this call does nothing.
    nav.popIfTop(&page);
    QCOMPARE(nav.depth(), 3);
    nav.popIfTop(&above);
    // The page saves, then closes itself.
    nav.popIfTop(&page);
    // Both pages are gone although both would have refused: popIfTop() took the upper one from
    // depth 3 to 2, then the lower one from 2 to 1.
    QCOMPARE(nav.depth(), 1);
    QCOMPARE(above.requests, 0);
}

void TestNavigation::popToFirstAsksNobody()
{
    Navigator nav;
    RefusingPage page;
    QSignalSpy popped(&nav, &Navigator::popped);
    nav.push("a", QUrl("qrc:/a.qml"));
    nav.push("b", QUrl("qrc:/b.qml"));
    nav.attachState(3, &page);
    nav.popToFirst();
    QCOMPARE(page.requests, 0);
    QCOMPARE(nav.depth(), 1);
    // The signal carries the number of pages removed: from depth 3 down to 1 makes 2.
    QCOMPARE(popped.at(0).at(0).toInt(), 2);
}

void TestNavigation::confirmAnswers_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<bool>("expected");
    QTest::newRow("confirm") << "true" << true;
    QTest::newRow("cancel") << "false" << false;
    // Closing a dialog without choosing counts as a no, so a deletion is never confirmed by
    // accident.
    QTest::newRow("dismiss") << "dismiss" << false;
}

void TestNavigation::confirmAnswers()
{
    QFETCH(QString, action);
    QFETCH(bool, expected);
    DialogHost host;
    std::optional<bool> answer;
    auto task = confirmInto(&host, "Delete?", &answer);
    QVERIFY(host.isOpen());
    QCOMPARE(host.current().value("title").toString(), QStringLiteral("Delete?"));
    QCOMPARE(host.current().value("kind").toString(), QStringLiteral("confirm"));
    // The coroutine is suspended at its co_await: the dialog is open and nothing has been written
    // yet.
    QVERIFY(!answer.has_value());
    if (action == "dismiss")
        host.dismiss();
    else
        host.answer(action == "true");
    // No event loop runs in between, so answer() and dismiss() have to resume the waiting
    // coroutine before they return.
    QVERIFY(answer.has_value());
    QCOMPARE(*answer, expected);
    QVERIFY(!host.isOpen());
}

void TestNavigation::dismissAllAnswersEveryDialog()
{
    DialogHost host;
    std::optional<bool> first, second;
    auto a = confirmInto(&host, "first", &first);
    auto b = confirmInto(&host, "second", &second);
    // The dialog opened last is the current one; the first waits beneath it.
    QCOMPARE(host.current().value("title").toString(), QStringLiteral("second"));
    host.dismissAll();
    QCOMPARE(first, std::optional(false));
    QCOMPARE(second, std::optional(false));
    QVERIFY(!host.isOpen());

    // A host that goes away with dialogs open ends their waits the same way (else the waiting
    // coroutines stayed suspended, and leaked, for ever).
    std::optional<bool> left;
    // The host dies as the lambda returns, after the task has been created. The answer goes to a
    // variable outside the lambda, so the resumed coroutine still has a valid place to write to.
    auto c = [&] {
        DialogHost gone;
        return confirmInto(&gone, "left open", &left);
    }();
    QCOMPARE(left, std::optional(false));
    QVERIFY(c.isReady());
}

void TestNavigation::noticeGoesAwayByItself()
{
    NoticeHost notices(50);
    notices.success("Saved");
    QVERIFY(notices.isVisible());
    QCOMPARE(notices.kind(), QStringLiteral("success"));
    QCOMPARE(notices.message(), QStringLiteral("Saved"));
    QElapsedTimer shown;
    shown.start();
    QVERIFY(test::waitUntil([&] { return !notices.isVisible(); }, 2000));
    // The clock starts just after the notice is shown, and a timer may fire slightly early, so 5
    // of the 50 ms are allowed for.
    QVERIFY(shown.elapsed() >= 45);
}

void TestNavigation::noticesQueue()
{
    // A minute per notice rules out a timeout during the test, so only dismiss() moves the queue
    // on.
    NoticeHost notices(60000);
    notices.success("one");
    notices.warning("two");
    QCOMPARE(notices.message(), QStringLiteral("one"));
    notices.dismiss(); // swiped away
    QCOMPARE(notices.message(), QStringLiteral("two"));
    QCOMPARE(notices.kind(), QStringLiteral("warning"));
    notices.dismiss();
    QVERIFY(!notices.isVisible());
}

// None of these tests opens a window, so an application object without GUI is enough. The slots
// defined below belong to the class all the same, as it is declared above.
QTEST_GUILESS_MAIN(TestNavigation)
// A page withdraws its report when it goes, but never the report of a page shown after it, nor
// anything once the scope is gone.
void TestNavigation::subRouteIsWithdrawnOnlyWhileItIsOurs()
{
    QTemporaryDir dir;
    std::unique_ptr<AppScope> scope = test::makeScope({dir.path()});
    auto *subRoute = scope->mcpSubRouteProvider();
    // Gives an empty text when no report is present, so both cases can be compared as strings.
    const auto route = [&] { return subRoute->value() ? subRoute->value()->route : QString(); };

    auto history = std::make_unique<ReportingPage>("workout_history");
    history->show(scope.get());
    QCOMPARE(route(), QStringLiteral("workout_history"));
    QCOMPARE(subRoute->value()->routeTitle, QStringLiteral("Title"));
    auto detail = std::make_unique<ReportingPage>("workout_detail");
    detail->show(scope.get());
    history.reset(); // replaced by the detail's report: kept
    QCOMPARE(route(), QStringLiteral("workout_detail"));
    // This page's own report is still the current one, so it is withdrawn, and the earlier history
    // report does not return.
    detail.reset();
    QCOMPARE(route(), QString());

    auto outlived = std::make_unique<ReportingPage>("about");
    outlived->show(scope.get());
    // The page still knows the scope it reported to, so its destructor has to notice that the
    // scope is gone.
    scope.reset();
    outlived.reset(); // the scope went first: nothing to withdraw from
}

void TestNavigation::taskNobodyAwaitsLogsItsFailure()
{
    // The expected line is the given prefix, then the kind of exception, then its message. It has
    // to be announced before the task runs.
    QTest::ignoreMessage(QtWarningMsg, "saving failed: Exception: boom");
    auto task = logFailure(failing(), lcTest, QStringLiteral("saving failed:"));
    // The wrapper has dealt with the failure, so awaiting it must not throw again.
    test::await(std::move(task));
}

#include "tst_navigation.moc"
