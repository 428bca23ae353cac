// The workout log's figures and texts: Epley, volume, records and the units they are shown in.
#include "features/workout/rest_sound.h"
#include "features/workout/rest_timer.h"
#include "features/workout/workout_logic.h"

#include <QSignalSpy>
#include <QTest>

using namespace liftora;
using namespace liftora::workout;

namespace {

db::Exercise exercise(const QString &type, const QString &unit)
{
    db::Exercise e;
    e.id = QStringLiteral("e");
    e.name = QStringLiteral("E");
    e.type = type;
    e.intensityUnit = unit;
    return e;
}

db::WorkoutSet set(std::optional<qint64> reps, std::optional<double> weight, bool done = true,
                   std::optional<qint64> seconds = std::nullopt)
{
    db::WorkoutSet s;
    s.reps = reps;
    s.weight = weight;
    s.durationSeconds = seconds;
    if (done)
        s.completedAt = QDateTime::fromSecsSinceEpoch(1000, Qt::UTC);
    return s;
}

db::WorkoutSet distanceSet(double metres)
{
    db::WorkoutSet s = set(std::nullopt, std::nullopt);
    s.distanceMeters = metres;
    return s;
}

NumberFormat format(WeightUnit unit, QChar point = QLatin1Char('.'))
{
    NumberFormat f;
    f.weightUnit = unit;
    f.decimalPoint = point;
    f.distanceUnit = DistanceUnit::meters;
    return f;
}

} // namespace

class WorkoutLogicTest : public QObject {
    Q_OBJECT

private slots:
    void epleyAndVolume_data();
    void epleyAndVolume();
    void textsInThePreferredUnit_data();
    void textsInThePreferredUnit();
    void recordsByExerciseType();
    void improvedNamesOnlyBeatenFigures();
    void restTimerCountsDownAdjustsAndSkips();
    void restSoundUsesWhatTheDesktopHas_data();
    void restSoundUsesWhatTheDesktopHas();
};

void WorkoutLogicTest::epleyAndVolume_data()
{
    QTest::addColumn<QVariant>("reps");
    QTest::addColumn<QVariant>("kg");
    QTest::addColumn<QVariant>("oneRepMax");
    QTest::newRow("10 × 60") << QVariant(10) << QVariant(60.0) << QVariant(80.0);
    QTest::newRow("5 × 100") << QVariant(5) << QVariant(100.0) << QVariant(100.0 * (1 + 5 / 30.0));
    QTest::newRow("a single is the load") << QVariant(1) << QVariant(140.0) << QVariant(140.0);
    QTest::newRow("no reps") << QVariant(0) << QVariant(60.0) << QVariant();
    QTest::newRow("no load") << QVariant(8) << QVariant() << QVariant();
}

void WorkoutLogicTest::epleyAndVolume()
{
    QFETCH(QVariant, reps);
    QFETCH(QVariant, kg);
    QFETCH(QVariant, oneRepMax);
    const std::optional<qint64> r = reps.isNull() ? std::nullopt : std::optional<qint64>(reps.toLongLong());
    const std::optional<double> w = kg.isNull() ? std::nullopt : std::optional<double>(kg.toDouble());
    const auto e1rm = epleyOneRepMax(w, r);
    QCOMPARE(e1rm.has_value(), !oneRepMax.isNull());
    if (e1rm)
        QVERIFY(qFuzzyCompare(*e1rm, oneRepMax.toDouble()));
    // Volume: load × reps of completed sets of weight exercises; an unchecked set adds nothing.
    const db::Exercise bench = exercise(QStringLiteral("reps"), QStringLiteral("weight"));
    const double expected = (r && w) ? double(*r) * *w : 0.0;
    QCOMPARE(volume(bench, {set(r, w), set(r, w, false)}), expected);
    QCOMPARE(volume(exercise(QStringLiteral("reps"), QStringLiteral("percent")), {set(r, w)}), 0.0);
}

void WorkoutLogicTest::textsInThePreferredUnit_data()
{
    QTest::addColumn<QString>("unit");
    QTest::addColumn<int>("weightUnit");
    QTest::addColumn<QString>("decimalPoint");
    QTest::addColumn<QString>("lastTime");
    QTest::addColumn<QString>("heaviest");
    // Stored: 3 × 10 at 60 kg (and 100 kg once as a heavier first set in the mixed row).
    QTest::newRow("kg") << "weight" << int(WeightUnit::kg) << "." << "3 × 10 · 60 kg" << "60 kg";
    QTest::newRow("lbs") << "weight" << int(WeightUnit::lbs) << "." << "3 × 10 · 132.3 lbs" << "132.3 lbs";
    QTest::newRow("lbs, German decimal point") << "weight" << int(WeightUnit::lbs) << ","
                                               << "3 × 10 · 132,3 lbs" << "132,3 lbs";
    QTest::newRow("percent stays as entered") << "percent" << int(WeightUnit::lbs) << "." << "3 × 10 · 60 %" << "60 %";
    QTest::newRow("bodyweight") << "none" << int(WeightUnit::kg) << "." << "3 × 10" << "";
}

void WorkoutLogicTest::textsInThePreferredUnit()
{
    QFETCH(QString, unit);
    QFETCH(int, weightUnit);
    QFETCH(QString, decimalPoint);
    QFETCH(QString, lastTime);
    QFETCH(QString, heaviest);
    const db::Exercise e = exercise(QStringLiteral("reps"), unit);
    const NumberFormat f = format(WeightUnit(weightUnit), decimalPoint.at(0));
    QCOMPARE(lastTimeText(e, {set(10, 60), set(10, 60), set(10, 60), set(12, 200, false)}, f), lastTime);
    const ExerciseRecords r = records(e, QList<db::WorkoutSet>{set(10, 60), set(12, 200, false)});
    QCOMPARE(r.heaviest ? loadText(*r.heaviest, loadUnitFromCode(unit), f) : QString(), heaviest);
    // Mixed figures are listed, the heaviest load named once.
    if (unit == QLatin1String("weight") && weightUnit == int(WeightUnit::kg))
        QCOMPARE(lastTimeText(e, {set(10, 60), set(8, 70), set(6, 80)}, f), QStringLiteral("10, 8, 6 · 80 kg"));
}

void WorkoutLogicTest::recordsByExerciseType()
{
    const ExerciseRecords timed = records(exercise(QStringLiteral("timer"), QStringLiteral("none")),
                                          QList<db::WorkoutSet>{set(std::nullopt, std::nullopt, true, 45),
                                                                set(std::nullopt, std::nullopt, true, 60),
                                                                set(std::nullopt, std::nullopt, false, 90)});
    QCOMPARE(timed.longestSeconds, std::optional<qint64>(60));
    QVERIFY(!timed.mostReps && !timed.heaviest && !timed.bestOneRepMax);
    // Distances are kept in whole metres.
    const ExerciseRecords run = records(exercise(QStringLiteral("distance"), QStringLiteral("none")),
                                        QList<db::WorkoutSet>{distanceSet(5000), distanceSet(3000)});
    QCOMPARE(run.longestDistance, std::optional<double>(5000));
    QCOMPARE(distanceText(5000, format(WeightUnit::kg)), QStringLiteral("5000 m"));
}

void WorkoutLogicTest::improvedNamesOnlyBeatenFigures()
{
    ExerciseRecords before;
    before.heaviest = 100;
    before.mostReps = 12;
    ExerciseRecords now;
    now.heaviest = 100; // equal is no record
    now.mostReps = 13;
    now.bestOneRepMax = 110; // none before: the first workout sets it, no record yet
    const ExerciseRecords better = improved(before, now);
    QVERIFY(!better.heaviest);
    QCOMPARE(better.mostReps, std::optional<qint64>(13));
    QVERIFY(!better.bestOneRepMax);
}

void WorkoutLogicTest::restTimerCountsDownAdjustsAndSkips()
{
    qint64 now = 0;
    RestTimer timer(nullptr, [&] { return now; }, 1000000);
    QSignalSpy elapsed(&timer, &RestTimer::elapsed);
    timer.start(90);
    QCOMPARE(timer.remaining(), 90);
    now = 30500;
    timer.tick();
    QCOMPARE(timer.remaining(), 60); // rounded up
    timer.adjust(15);
    QCOMPARE(timer.remaining(), 75);
    timer.adjust(-15);
    now = 90000;
    timer.tick();
    QVERIFY(!timer.running());
    QCOMPARE(elapsed.size(), 1);
    // Taking off more than is left ends it as if it had run out; a skip ends it silently.
    timer.start(10);
    timer.adjust(-15);
    QCOMPARE(elapsed.size(), 2);
    timer.start(10);
    timer.skip();
    QVERIFY(!timer.running());
    QCOMPARE(timer.remaining(), 0);
    QCOMPARE(elapsed.size(), 2);
}

void WorkoutLogicTest::restSoundUsesWhatTheDesktopHas_data()
{
    QTest::addColumn<QStringList>("programs");
    QTest::addColumn<bool>("themeFile");
    QTest::addColumn<QString>("expected"); // program and arguments, blank-separated; empty: no sound
    const QString file = QStringLiteral("/usr/share/sounds/freedesktop/stereo/complete.oga");
    QTest::newRow("canberra first") << QStringList{"canberra-gtk-play", "paplay"} << false
                                    << "/bin/canberra-gtk-play --id=complete";
    QTest::newRow("pulse player") << QStringList{"paplay", "pw-play"} << true << "/bin/paplay " + file;
    QTest::newRow("pipewire player") << QStringList{"pw-play"} << true << "/bin/pw-play " + file;
    QTest::newRow("player without the sound file") << QStringList{"paplay"} << false << "";
    QTest::newRow("nothing to play with") << QStringList{} << true << "";
}

void WorkoutLogicTest::restSoundUsesWhatTheDesktopHas()
{
    QFETCH(QStringList, programs);
    QFETCH(bool, themeFile);
    QFETCH(QString, expected);
    const auto command = workout::restSoundCommand(
        [&](const QString &name) { return programs.contains(name) ? QStringLiteral("/bin/") + name : QString(); },
        [&](const QString &) { return themeFile; });
    const QString shown =
        command ? (QStringList{command->program} + command->arguments).join(QLatin1Char(' ')) : QString();
    QCOMPARE(shown, expected);
}

QTEST_GUILESS_MAIN(WorkoutLogicTest)
#include "tst_workout_logic.moc"
