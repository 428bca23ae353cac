// The drag both row lists share, headless: rows measured as the list laid them out, a handle
// pressed and moved, then the slot under the lifted row, how far every row moves aside and the
// drop index the list reports.
#include "core/widgets/row_drag.h"

#include <QTest>

using namespace liftora;

namespace {

// Rows of one height with a one-pixel divider between them, as both lists lay them out.
QList<qreal> topsOf(int count, qreal height)
{
    QList<qreal> tops;
    for (int i = 0; i < count; ++i)
        tops.append(i * (height + 1));
    return tops;
}

} // namespace

class TestRowDrag : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void liftedRowOverSlots_data();
    void liftedRowOverSlots();
};

void TestRowDrag::liftedRowOverSlots_data()
{
    QTest::addColumn<qreal>("height"); // of every row, without its divider
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("from");
    QTest::addColumn<qreal>("dy"); // the pointer's move from the press
    QTest::addColumn<int>("slot");
    QTest::addColumn<QList<qreal>>("shifts");
    QTest::addColumn<int>("drop");
    // Sets rows: 56 high, 57 apart. The lifted row's centre lies 28 below its top.
    QTest::newRow("first, centre short of the second") << 56.0 << 3 << 0 << 28.0 << 0 << QList<qreal>{0, 0, 0} << 0;
    QTest::newRow("first, centre on the second's top") << 56.0 << 3 << 0 << 29.0 << 1 << QList<qreal>{0, -57, 0} << 2;
    QTest::newRow("first below the list") << 56.0 << 3 << 0 << 900.0 << 2 << QList<qreal>{0, -57, -57} << 3;
    // The last row has no divider of its own; the rows it passes still make room for row and divider.
    QTest::newRow("last to the top") << 56.0 << 3 << 2 << -114.0 << 0 << QList<qreal>{57, 57, 0} << 0;
    QTest::newRow("second above the list") << 56.0 << 3 << 1 << -500.0 << 0 << QList<qreal>{57, 0, 0} << 0;
    // Routine rows: 120 high, 121 apart.
    QTest::newRow("routine: two rows and a bit down")
        << 120.0 << 3 << 0 << 252.0 << 2 << QList<qreal>{0, -121, -121} << 3;
    QTest::newRow("routine: middle row in place") << 120.0 << 3 << 1 << 50.0 << 1 << QList<qreal>{0, 0, 0} << 1;
    QTest::newRow("routine: last one up") << 120.0 << 3 << 2 << -121.0 << 1 << QList<qreal>{0, 121, 0} << 1;
    QTest::newRow("a list of one") << 56.0 << 1 << 0 << 300.0 << 0 << QList<qreal>{0} << 0;
}

void TestRowDrag::liftedRowOverSlots()
{
    QFETCH(qreal, height);
    QFETCH(int, count);
    QFETCH(int, from);
    QFETCH(qreal, dy);
    QFETCH(int, slot);
    QFETCH(QList<qreal>, shifts);
    QFETCH(int, drop);
    RowDrag drag;
    const double pressY = 400;
    drag.press(pressY, topsOf(count, height), QList<qreal>(count, height));
    drag.start(from);
    // A window high enough that the pointer never reaches an auto-scroll band.
    drag.pointerMoved(10, pressY + dy, 100000);
    QCOMPARE(drag.offset(), dy);
    QCOMPARE(drag.slot(), slot);
    QList<qreal> shown;
    for (int i = 0; i < count; ++i)
        shown.append(drag.shiftAt(i));
    QCOMPARE(shown, shifts);
    QCOMPARE(drag.dropIndexAt(pressY + dy), drop);
    // After the drop nothing is lifted: no offset, no slot, no row aside.
    drag.end();
    QCOMPARE(drag.offset(), 0.0);
    QCOMPARE(drag.slot(), -1);
    QCOMPARE(drag.shiftAt(count - 1), 0.0);
}

QTEST_MAIN(TestRowDrag)
#include "tst_row_drag.moc"
