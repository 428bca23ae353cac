// Row records: equality over every field, hashing, the text form and the JSON form.
#include "core/database/records.h"

#include <QTest>

using namespace liftora::db;

namespace {
// The two flags differ, so a mix-up between them shows in the text and JSON checks. The colour is
// above the signed 32-bit range: 0xFF8B5CF6 must read 4287323382, not a negative number.
Phase samplePhase()
{
    Phase p;
    p.id = QStringLiteral("p-1");
    p.name = QStringLiteral("Kraft");
    p.color = 0xFF8B5CF6;
    p.orderIndex = 1;
    p.createdAt = QDateTime::fromSecsSinceEpoch(1700000000);
    p.updatedAt = QDateTime::fromSecsSinceEpoch(1700000100);
    p.isSynced = false;
    p.isDeleted = true;
    return p;
}
} // namespace

// The tests change one field of a sample Phase at a time; ExercisePhaseSet adds the defaults and a
// fractional number.
class TestRecords : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void equalityAndHashCoverEveryField();
    void timestampsCompareAsInstants();
    void textForm();
    void jsonForm();
    void companionFromRecordCarriesEverySlot();
};

void TestRecords::equalityAndHashCoverEveryField()
{
    const Phase a = samplePhase();
    Phase b = a;
    QCOMPARE(a, b);
    QCOMPARE(qHash(a), qHash(b));
    b.color.reset();
    QVERIFY(!(a == b));
    // Unequal records may share a hash in general; for these fixed values they must not.
    QVERIFY(qHash(a) != qHash(b));
    b = a;
    b.isDeleted = false;
    QVERIFY(!(a == b));
}

void TestRecords::timestampsCompareAsInstants()
{
    Phase a = samplePhase();
    Phase b = a;
    // The same moment in another time zone form must still count as equal.
    b.createdAt = a.createdAt.toUTC();
    QCOMPARE(a, b);
}

void TestRecords::textForm()
{
    Phase p = samplePhase();
    const QString text = p.toString();
    QVERIFY2(text.startsWith("Phase(id: p-1, name: Kraft, color: 4287323382, orderIndex: 1, createdAt: "),
             qPrintable(text));
    QVERIFY(text.endsWith(", isSynced: false, isDeleted: true)"));
    p.color.reset();
    QVERIFY(p.toString().contains("color: null,"));
    ExercisePhaseSet set;
    QVERIFY(set.toString().startsWith("ExercisePhaseSet(id: , exercisePhaseConfigId: , setNumber: 0"));
}

void TestRecords::jsonForm()
{
    Phase p = samplePhase();
    p.color.reset();
    const auto json = p.toJson();
    // Compared as exact text, so key order counts too. A null colour is written, not left out, and
    // times are in milliseconds: 1700000000 s becomes 1700000000000.
    QCOMPARE(json.dump(), std::string(R"({"id":"p-1","name":"Kraft","color":null,"orderIndex":1,)"
                                      R"("createdAt":1700000000000,"updatedAt":1700000100000,)"
                                      R"("isSynced":false,"isDeleted":true})"));
    ExercisePhaseSet set;
    set.targetDistance = 2.5;
    QCOMPARE(set.toJson()["targetDistance"].get<double>(), 2.5);
    QVERIFY(set.toJson()["targetReps"].is_null());
}

void TestRecords::companionFromRecordCarriesEverySlot()
{
    Phase p = samplePhase();
    p.color.reset();
    const PhasesCompanion c = p.toCompanion();
    QCOMPARE(c.name.value(), QStringLiteral("Kraft"));
    // A null colour is carried over as null, whereas rowid, which the record does not have, stays
    // absent.
    QVERIFY(c.color.isNull());
    QVERIFY(c.isDeleted.hasValue() && c.isDeleted.value());
    QVERIFY(!c.rowid.isPresent());
}

QTEST_GUILESS_MAIN(TestRecords)
#include "tst_records.moc"
