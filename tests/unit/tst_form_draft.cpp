// The name-and-description draft of the editing pages, headless: which edits count as changes
// from the created row, the message a refused save leaves under the name, and the leave guard.
#include "core/database/errors.h"
#include "core/widgets/form_draft.h"
#include "test_support.h"
#ifndef Q_MOC_RUN // moc cannot read the standard library's concepts behind <coroutine>
#include "core/common/pending.h"
#endif

#include <QSignalSpy>
#include <QTest>

#include <functional>
#include <optional>
#include <stdexcept>

using namespace liftora;
using liftora::test::await;
using NameEdit = FormDraft::NameEdit;
using DraftSteps = std::function<void(FormDraft &)>;

// Puts a FormDraft through tables of small edits and reads its state back, with a new draft for
// each row and no state kept between tests. Edits travel through QTest's tables as functions,
// names as strings and the error policy as an enum, so one body serves a whole table. The leave
// test works with coroutines: a Pending gate keeps a leave unfinished until the test resolves it,
// which makes the time in between observable. The save helpers stand for the two ways a task can
// end, normally or by a throw.
Q_DECLARE_METATYPE(DraftSteps)
Q_DECLARE_METATYPE(std::optional<QString>)

namespace {
// A leave that counts its start and then waits until `gate` opens; throws when told to.
QCoro::Task<void> waitForGate(Pending<bool>::Awaiter gate, int *started, bool fails)
{
    // Counted before the first suspension, so the test can read the number of started leaves as
    // soon as leaveOnce returns.
    ++*started;
    co_await gate;
    if (fails)
        throw std::runtime_error("refused");
}

QCoro::Task<void> failingSave()
{
    throw std::runtime_error("refused");
    // Not reached, yet needed: co_return is what makes this a coroutine. Without it the throw
    // would leave the call itself instead of being kept in the returned task.
    co_return;
}

QCoro::Task<void> passingSave()
{
    co_return;
}
} // namespace

class TestFormDraft : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void asCreated_data();
    void asCreated();
    void refusedName_data();
    void refusedName();
    void nameEditAndItsMessage_data();
    void nameEditAndItsMessage();
    void leaveRunsOnceAtATime_data();
    void leaveRunsOnceAtATime();
    void succeededTellsAFailedSave();
};

void TestFormDraft::asCreated_data()
{
    QTest::addColumn<DraftSteps>("steps");
    QTest::addColumn<bool>("asCreated");
    QTest::addColumn<std::optional<QString>>("stored");

    QTest::newRow("loaded") << DraftSteps([](FormDraft &d) { d.load("Push", ""); }) << true << std::optional<QString>();
    QTest::newRow("renamed") << DraftSteps([](FormDraft &d) {
        d.load("Push", "");
        d.setName("Pull");
    }) << false << std::optional<QString>();
    // The state comes from comparing values, not from a flag set by edits: Push, Pull, Push ends
    // as created again.
    QTest::newRow("renamed back") << DraftSteps([](FormDraft &d) {
        d.load("Push", "");
        d.setName("Pull");
        d.setName("Push");
    }) << true << std::optional<QString>();
    // A description counts even when the row was stored with one.
    QTest::newRow("loaded with a description")
        << DraftSteps([](FormDraft &d) { d.load("Push", "Heavy"); }) << false << std::optional<QString>("Heavy");
    // A cleared description is stored as no value, not as an empty string.
    QTest::newRow("description cleared") << DraftSteps([](FormDraft &d) {
        d.load("Push", "Heavy");
        d.setDescription("");
    }) << true << std::optional<QString>();
    QTest::newRow("new under the default name")
        << DraftSteps([](FormDraft &d) { d.startNew("New"); }) << true << std::optional<QString>();
    QTest::newRow("new, named") << DraftSteps([](FormDraft &d) {
        d.startNew("New");
        d.setName("Squat");
    }) << false << std::optional<QString>();
    // A single blank is not trimmed: it counts as a change and is stored as typed.
    QTest::newRow("new, blank description typed") << DraftSteps([](FormDraft &d) {
        d.startNew("New");
        d.setDescription(" ");
    }) << false << std::optional<QString>(" ");
}

void TestFormDraft::asCreated()
{
    QFETCH(DraftSteps, steps);
    QFETCH(bool, asCreated);
    QFETCH(std::optional<QString>, stored);
    FormDraft draft(NameEdit::KeepsError);
    steps(draft);
    QCOMPARE(draft.isAsCreated(), asCreated);
    QCOMPARE(draft.storedDescription(), stored);
}

void TestFormDraft::refusedName_data()
{
    QTest::addColumn<QString>("written");
    QTest::addColumn<QString>("reason");
    QTest::addColumn<QString>("shown");

    // An empty name gets the page's own text whatever the store said.
    QTest::newRow("empty") << "" << db::reasons::tooShort << "Name required";
    // 51 characters are one more than the limit of 50, and the message takes its number from the
    // reason, not from the name.
    QTest::newRow("too long") << QString(51, 'x') << db::reasons::tooLong(50) << "Must be at most 50 characters long.";
    // An empty reason means the name was not at fault, so the message left from before must go.
    QTest::newRow("refused for another column") << "Push"
                                                << ""
                                                << "";
}

void TestFormDraft::refusedName()
{
    QFETCH(QString, written);
    QFETCH(QString, reason);
    QFETCH(QString, shown);
    FormDraft draft(NameEdit::KeepsError);
    // The earlier message makes the outcome a change in every row, also where the result is empty,
    // so one signal can be expected throughout.
    draft.setNameError("earlier message");
    draft.setName(written);
    // Watching starts after the setup, so the count holds just what refuseName emits.
    QSignalSpy changed(&draft, &FormDraft::nameErrorChanged);
    draft.refuseName(written, reason, "Name required");
    QCOMPARE(draft.nameError(), shown);
    QCOMPARE(changed.size(), 1);
    // The save that succeeds afterwards takes the message away.
    draft.setNameError({});
    QVERIFY(draft.nameError().isEmpty());
}

void TestFormDraft::nameEditAndItsMessage_data()
{
    QTest::addColumn<NameEdit>("nameEdit");
    QTest::addColumn<QString>("after");

    QTest::newRow("keeps") << NameEdit::KeepsError << "Name required";
    QTest::newRow("clears") << NameEdit::ClearsError << "";
}

void TestFormDraft::nameEditAndItsMessage()
{
    QFETCH(NameEdit, nameEdit);
    QFETCH(QString, after);
    FormDraft draft(nameEdit);
    draft.load("Push", "");
    draft.setName("");
    draft.refuseName(draft.name(), db::reasons::tooShort, "Name required");
    QSignalSpy named(&draft, &FormDraft::nameChanged);
    // Setting the same name is no edit: the message stays either way.
    draft.setName("");
    QCOMPARE(named.size(), 0);
    QCOMPARE(draft.nameError(), QStringLiteral("Name required"));
    // This is a real edit, so nameChanged fires once and the policy given to the constructor
    // decides whether the message survives.
    draft.setName("Pull");
    QCOMPARE(named.size(), 1);
    QCOMPARE(draft.nameError(), after);
}

void TestFormDraft::leaveRunsOnceAtATime_data()
{
    QTest::addColumn<bool>("fails");
    QTest::newRow("saved") << false;
    // A failed save keeps the page open: the next back press must leave again.
    QTest::newRow("refused") << true;
}

void TestFormDraft::leaveRunsOnceAtATime()
{
    QFETCH(bool, fails);
    FormDraft draft(NameEdit::KeepsError);
    Pending<bool> first;
    Pending<bool> second;
    // The lambda holds this pointer by reference and reads it at each start, so a later leave can
    // wait on a new gate instead of the one already resolved.
    Pending<bool> *gate = &first;
    int started = 0;
    auto leave = [&gate, &started, fails] { return waitForGate(gate->awaiter(), &started, fails); };
    draft.leaveOnce(leave);
    // Ignored, as the first leave still waits at its gate: the count stays at 1.
    draft.leaveOnce(leave);
    QCOMPARE(started, 1);
    QVERIFY(draft.isLeaving());
    first.resolve(true);
    // Runs the event loop until the leave has ended. In the refused row the throw must reset the
    // flag too.
    QTRY_VERIFY(!draft.isLeaving());
    gate = &second;
    draft.leaveOnce(leave);
    QCOMPARE(started, 2);
    second.resolve(true);
    QTRY_VERIFY(!draft.isLeaving());
}

void TestFormDraft::succeededTellsAFailedSave()
{
    QVERIFY(await(FormDraft::succeeded(passingSave())));
    // The throw must arrive as false and not come out of the awaited task.
    QVERIFY(!await(FormDraft::succeeded(failingSave())));
}

// The drafts need an event loop but no window, so the test runs on QCoreApplication.
QTEST_GUILESS_MAIN(TestFormDraft)
#include "tst_form_draft.moc"
