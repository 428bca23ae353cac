// The suites' own helpers: a wait that gave up on its coroutine must leave nothing behind that
// the coroutine still writes into when it ends later (run under the sanitizers to see it).
#include "core/common/exception.h"
#include "core/common/pending.h"
#include "test_support.h"

#include <QTest>

using namespace liftora;

namespace {
QCoro::Task<int> valueOf(Pending<int>::Awaiter answer)
{
    co_return co_await answer;
}

QCoro::Task<void> endOf(Pending<int>::Awaiter answer)
{
    co_await answer;
}
} // namespace

class TestTestSupport : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void lateCompletionAfterTimeOut_data();
    void lateCompletionAfterTimeOut();
};

void TestTestSupport::lateCompletionAfterTimeOut_data()
{
    QTest::addColumn<bool>("valued"); // a task with a result, else one without
    QTest::addColumn<bool>("fails"); // it ends with an exception
    QTest::newRow("result") << true << false;
    QTest::newRow("result, fails") << true << true;
    QTest::newRow("no result") << false << false;
    QTest::newRow("no result, fails") << false << true;
}

void TestTestSupport::lateCompletionAfterTimeOut()
{
    QFETCH(bool, valued);
    QFETCH(bool, fails);
    Pending<int> answer;
    if (valued)
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, test::await(valueOf(answer.awaiter()), 1));
    else
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, test::await(endOf(answer.awaiter()), 1));
    // The abandoned wait resumes now: the helper's frame is long gone.
    if (fails)
        answer.reject(std::make_exception_ptr(Exception(QStringLiteral("late failure"))));
    else
        answer.resolve(42);
    // A wait that does not give up still gets its result.
    Pending<int> next;
    next.resolve(7);
    QCOMPARE(test::await(valueOf(next.awaiter())), 7);
}

QTEST_GUILESS_MAIN(TestTestSupport)
#include "tst_test_support.moc"
