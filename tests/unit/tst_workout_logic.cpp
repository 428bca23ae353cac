// The workout log's figures and texts: Epley, volume, records and the units they are shown in.
#include "features/workout/rest_sound.h"
#include "features/workout/rest_timer.h"
#include "catalogue/name_lookup.h"
#include "features/workout/progress_series.h"
#include "features/workout/workout_logic.h"

#include <QSignalSpy>
#include <QTest>

using namespace liftora;
using namespace liftora::workout;

namespace {

// The id and name are fixed, so two exercises built here differ only in type and intensity unit,
// the two values the tests vary.
db::Exercise exercise(const QString &type, const QString &unit)
{
    db::Exercise e;
    e.id = QStringLiteral("e");
    e.name = QStringLiteral("E");
    e.type = type;
    e.intensityUnit = unit;
    return e;
}

// Builds a set from optional figures. `done` stands before `seconds`, so a timed set has to pass
// it explicitly, as in set(std::nullopt, std::nullopt, true, 45).
db::WorkoutSet set(std::optional<qint64> reps, std::optional<double> weight, bool done = true,
                   std::optional<qint64> seconds = std::nullopt)
{
    db::WorkoutSet s;
    s.reps = reps;
    s.weight = weight;
    s.durationSeconds = seconds;
    // A set counts as done when completedAt is set. The fixed time keeps the data the same from
    // run to run.
    if (done)
        s.completedAt = QDateTime::fromSecsSinceEpoch(1000, Qt::UTC);
    return s;
}

// Completed by the default of set(), and without reps or load, so the distance is the one figure
// it can be judged by.
db::WorkoutSet distanceSet(double metres)
{
    db::WorkoutSet s = set(std::nullopt, std::nullopt);
    s.distanceMeters = metres;
    return s;
}

// The distance unit is pinned to metres whatever the weight unit, which is why 5000 is expected as
// "5000 m" and not in kilometres.
NumberFormat format(WeightUnit unit, QChar point = QLatin1Char('.'))
{
    NumberFormat f;
    f.weightUnit = unit;
    f.decimalPoint = point;
    f.distanceUnit = DistanceUnit::meters;
    return f;
}

} // namespace

// Qt Test runs a slot ending in _data before its namesake and then calls the namesake once per
// row. QFETCH finds a column by its name, so renaming a column means changing both. Nothing here
// opens a store: the inputs are built by the helpers above, and clocks, programs and files are
// passed in as lambdas.
class TestWorkoutLogic : public QObject {
    Q_OBJECT

private slots:
    void epleyAndVolume_data();
    void epleyAndVolume();
    void textsInThePreferredUnit_data();
    void textsInThePreferredUnit();
    void recordsByExerciseType();
    void improvedNamesOnlyBeatenFigures();
    void restTimerCountsDownAdjustsAndSkips();
    void decimatedSeriesKeepsRecordsAndEnds_data();
    void decimatedSeriesKeepsRecordsAndEnds();
    void chartsOfARange();
    void aMissListsTheClosestNames_data();
    void aMissListsTheClosestNames();
    void restSoundUsesWhatTheDesktopHas_data();
    void restSoundUsesWhatTheDesktopHas();
};

// The columns are QVariant so that a row can leave a figure out: a null variant becomes
// std::nullopt in the test. The estimate is load × (1 + reps / 30), so 10 × 60 gives 60 × 1.333 =
// 80.
void TestWorkoutLogic::epleyAndVolume_data()
{
    QTest::addColumn<QVariant>("reps");
    QTest::addColumn<QVariant>("kg");
    QTest::addColumn<QVariant>("oneRepMax");
    QTest::newRow("10 × 60") << QVariant(10) << QVariant(60.0) << QVariant(80.0);
    QTest::newRow("5 × 100") << QVariant(5) << QVariant(100.0) << QVariant(100.0 * (1 + 5 / 30.0));
    // The plain formula would give 140 × (1 + 1 / 30) = 144.67 here; one rep has to return the
    // load itself.
    QTest::newRow("a single is the load") << QVariant(1) << QVariant(140.0) << QVariant(140.0);
    // With 0 reps the formula would still yield the load, 60. No figure at all is expected
    // instead.
    QTest::newRow("no reps") << QVariant(0) << QVariant(60.0) << QVariant();
    QTest::newRow("no load") << QVariant(8) << QVariant() << QVariant();
}

void TestWorkoutLogic::epleyAndVolume()
{
    QFETCH(QVariant, reps);
    QFETCH(QVariant, kg);
    QFETCH(QVariant, oneRepMax);
    const std::optional<qint64> r = reps.isNull() ? std::nullopt : std::optional<qint64>(reps.toLongLong());
    const std::optional<double> w = kg.isNull() ? std::nullopt : std::optional<double>(kg.toDouble());
    // The load goes in first and the reps second, the reverse of set().
    const auto e1rm = epleyOneRepMax(w, r);
    // Checks presence before value: a failing QCOMPARE leaves the function, so the estimate is
    // read further down only when one is expected too.
    QCOMPARE(e1rm.has_value(), !oneRepMax.isNull());
    if (e1rm)
        QVERIFY(qFuzzyCompare(*e1rm, oneRepMax.toDouble()));
    // Volume: load × reps of completed sets of weight exercises; an unchecked set adds nothing.
    const db::Exercise bench = exercise(QStringLiteral("reps"), QStringLiteral("weight"));
    // For 10 × 60 this is 600, not 1200, because the second of the two sets passed below is
    // unchecked. A missing figure makes it 0.
    const double expected = (r && w) ? double(*r) * *w : 0.0;
    QCOMPARE(volume(bench, {set(r, w), set(r, w, false)}), expected);
    // A percentage is no weight, so 10 reps at 60 percent must add 0 and not 600.
    QCOMPARE(volume(exercise(QStringLiteral("reps"), QStringLiteral("percent")), {set(r, w)}), 0.0);
}

void TestWorkoutLogic::textsInThePreferredUnit_data()
{
    QTest::addColumn<QString>("unit");
    QTest::addColumn<int>("weightUnit");
    QTest::addColumn<QString>("decimalPoint");
    QTest::addColumn<QString>("lastTime");
    QTest::addColumn<QString>("heaviest");
    // Stored: 3 × 10 at 60 kg (and 100 kg once as a heavier first set in the mixed row).
    QTest::newRow("kg") << "weight" << int(WeightUnit::kg) << "."
                        << "3 × 10 · 60 kg"
                        << "60 kg";
    QTest::newRow("lbs") << "weight" << int(WeightUnit::lbs) << "."
                         << "3 × 10 · 132.3 lbs"
                         << "132.3 lbs";
    QTest::newRow("lbs, German decimal point") << "weight" << int(WeightUnit::lbs) << ","
                                               << "3 × 10 · 132,3 lbs"
                                               << "132,3 lbs";
    // The preferred unit is pounds on purpose: a percentage must come out as 60 and not be
    // converted to 132.3.
    QTest::newRow("percent stays as entered") << "percent" << int(WeightUnit::lbs) << "."
                                              << "3 × 10 · 60 %"
                                              << "60 %";
    // The sets still carry a weight of 60, yet an exercise with the unit "none" shows no load and
    // has no heaviest one.
    QTest::newRow("bodyweight") << "none" << int(WeightUnit::kg) << "."
                                << "3 × 10"
                                << "";
}

void TestWorkoutLogic::textsInThePreferredUnit()
{
    QFETCH(QString, unit);
    QFETCH(int, weightUnit);
    QFETCH(QString, decimalPoint);
    QFETCH(QString, lastTime);
    QFETCH(QString, heaviest);
    const db::Exercise e = exercise(QStringLiteral("reps"), unit);
    // Takes the first character of the column, so each row needs a non-empty decimal point.
    const NumberFormat f = format(WeightUnit(weightUnit), decimalPoint.at(0));
    // The fourth set is unchecked. If it counted, the figures would be mixed and the text could no
    // longer read 3 × 10 at 60.
    QCOMPARE(lastTimeText(e, {set(10, 60), set(10, 60), set(10, 60), set(12, 200, false)}, f), lastTime);
    // The unchecked 200 must not become the heaviest load.
    const ExerciseRecords r = records(e, QList<db::WorkoutSet>{set(10, 60), set(12, 200, false)});
    // A missing record is compared as an empty text, which is what the bodyweight row expects.
    QCOMPARE(r.heaviest ? loadText(*r.heaviest, loadUnitFromCode(unit), f) : QString(), heaviest);
    // Mixed figures are listed, the heaviest load named once.
    if (unit == QLatin1String("weight") && weightUnit == int(WeightUnit::kg))
        QCOMPARE(lastTimeText(e, {set(10, 60), set(8, 70), set(6, 80)}, f), QStringLiteral("10, 8, 6 · 80 kg"));
}

void TestWorkoutLogic::recordsByExerciseType()
{
    // The longest time is 90 seconds, but that set is unchecked, so 60 is the record.
    const ExerciseRecords timed = records(exercise(QStringLiteral("timer"), QStringLiteral("none")),
                                          QList<db::WorkoutSet>{set(std::nullopt, std::nullopt, true, 45),
                                                                set(std::nullopt, std::nullopt, true, 60),
                                                                set(std::nullopt, std::nullopt, false, 90)});
    QCOMPARE(timed.longestSeconds, std::optional<qint64>(60));
    QVERIFY(!timed.mostReps && !timed.heaviest && !timed.bestOneRepMax);
    // Distances are kept in whole metres.
    const ExerciseRecords run = records(exercise(QStringLiteral("distance"), QStringLiteral("none")),
                                        QList<db::WorkoutSet>{distanceSet(5000), distanceSet(3000)});
    // The longer run comes first in the list, so taking the last one would give 3000 and fail.
    QCOMPARE(run.longestDistance, std::optional<double>(5000));
    QCOMPARE(distanceText(5000, format(WeightUnit::kg)), QStringLiteral("5000 m"));
}

void TestWorkoutLogic::improvedNamesOnlyBeatenFigures()
{
    ExerciseRecords before;
    before.heaviest = 100;
    before.mostReps = 12;
    ExerciseRecords now;
    now.heaviest = 100; // equal is no record
    now.mostReps = 13;
    now.bestOneRepMax = 110; // none before: the first workout sets it, no record yet
    // The result carries the new figure where it beats the old one (13 over 12) and stays empty
    // elsewhere.
    const ExerciseRecords better = improved(before, now);
    QVERIFY(!better.heaviest);
    QCOMPARE(better.mostReps, std::optional<qint64>(13));
    QVERIFY(!better.bestOneRepMax);
}

void TestWorkoutLogic::restTimerCountsDownAdjustsAndSkips()
{
    // The timer reads this variable through the lambda, in milliseconds. The test moves time by
    // assigning it and calls tick() itself, so no real waiting is involved.
    qint64 now = 0;
    RestTimer timer(
        nullptr, [&] { return now; }, 1000000);
    QSignalSpy elapsed(&timer, &RestTimer::elapsed);
    timer.start(90);
    QCOMPARE(timer.remaining(), 90);
    // 30.5 of 90 seconds have passed, which leaves 59.5.
    now = 30500;
    timer.tick();
    QCOMPARE(timer.remaining(), 60); // rounded up
    timer.adjust(15);
    QCOMPARE(timer.remaining(), 75);
    timer.adjust(-15);
    // The two adjustments cancel out, so the rest ends at 90000 again. A tick at exactly that
    // moment must end it and report it once.
    now = 90000;
    timer.tick();
    QVERIFY(!timer.running());
    QCOMPARE(elapsed.size(), 1);
    // Taking off more than is left ends it as if it had run out; a skip ends it silently.
    timer.start(10);
    // 10 − 15 is below zero, so the rest ends at once, without a tick, and the signal count goes
    // from 1 to 2.
    timer.adjust(-15);
    QCOMPARE(elapsed.size(), 2);
    timer.start(10);
    timer.skip();
    QVERIFY(!timer.running());
    QCOMPARE(timer.remaining(), 0);
    // Still 2: the skip has stopped the timer without a signal.
    QCOMPARE(elapsed.size(), 2);
}

void TestWorkoutLogic::restSoundUsesWhatTheDesktopHas_data()
{
    QTest::addColumn<QStringList>("programs");
    QTest::addColumn<bool>("themeFile");
    QTest::addColumn<QString>("expected"); // program and arguments, blank-separated; empty: no sound
    const QString file = QStringLiteral("/usr/share/sounds/freedesktop/stereo/complete.oga");
    // This player is given a sound id and no path, so it works although the sound file is reported
    // missing.
    QTest::newRow("canberra first") << QStringList{"canberra-gtk-play", "paplay"} << false
                                    << "/bin/canberra-gtk-play --id=complete";
    // Both players are there and paplay wins. Unlike the first row, these players need the file
    // itself.
    QTest::newRow("pulse player") << QStringList{"paplay", "pw-play"} << true << "/bin/paplay " + file;
    QTest::newRow("pipewire player") << QStringList{"pw-play"} << true << "/bin/pw-play " + file;
    QTest::newRow("player without the sound file") << QStringList{"paplay"} << false << "";
    QTest::newRow("nothing to play with") << QStringList{} << true << "";
}

void TestWorkoutLogic::restSoundUsesWhatTheDesktopHas()
{
    QFETCH(QStringList, programs);
    QFETCH(bool, themeFile);
    QFETCH(QString, expected);
    // The first lambda answers with a program's path, or an empty string when it is not installed;
    // the second says whether a file exists. So the choice is tested without looking at the real
    // desktop.
    const auto command = workout::restSoundCommand(
        [&](const QString &name) { return programs.contains(name) ? QStringLiteral("/bin/") + name : QString(); },
        [&](const QString &) { return themeFile; });
    // No command becomes an empty string, which compares equal to the "" of the rows that expect
    // no sound.
    const QString shown =
        command ? (QStringList{command->program} + command->arguments).join(QLatin1Char(' ')) : QString();
    QCOMPARE(shown, expected);
}

void TestWorkoutLogic::decimatedSeriesKeepsRecordsAndEnds_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("columns");
    QTest::addColumn<QString>("shape");
    // 40 points are within 2 × 30 + 2 = 62, so this series must come back unchanged. The other
    // rows are all above their limit, for example 1000 points against 2 × 1 + 2 = 4.
    QTest::newRow("short: as it is") << 40 << 30 << "noise";
    QTest::newRow("noise") << 20000 << 300 << "noise";
    QTest::newRow("one spike among many") << 20000 << 120 << "spike";
    QTest::newRow("rising records") << 5000 << 50 << "rising";
    QTest::newRow("one column") << 1000 << 1 << "noise";
    QTest::newRow("the highest first and last") << 3000 << 40 << "ends";
}

// Whatever the series, at most two points a column, the first and the last, and each column's
// highest point (so no record is smoothed away) stay; the points keep their time order.
void TestWorkoutLogic::decimatedSeriesKeepsRecordsAndEnds()
{
    QFETCH(int, count);
    QFETCH(int, columns);
    QFETCH(QString, shape);
    QList<workout::SeriesPoint> points;
    // A fixed start value makes the "random" series the same on each run, so a failure can be
    // repeated.
    quint32 seed = 7;
    // Points lie a day apart, shifted by 0 to 4 hours. Neighbours are therefore at least 20 hours
    // apart, and the times rise strictly, as the order check below needs.
    for (int i = 0; i < count; ++i) {
        seed = seed * 1664525u + 1013904223u;
        // The upper 16 bits give a value from 50 to just under 70, far below the spike of 500.
        double value = 50 + double(seed >> 16) / 65536.0 * 20;
        if (shape == u"spike" && i == count / 3 + 1)
            value = 500;
        if (shape == u"rising")
            value = i % 97 == 0 ? 100 + i : 50;
        if (shape == u"ends" && (i == 0 || i == count - 1))
            value = 1000;
        // Irregular gaps between workouts, as a life has them.
        points << workout::SeriesPoint{qint64(i) * 86'400'000 + (seed % 5) * 3'600'000, value, value};
    }
    const qint64 from = points.first().at;
    const qint64 to = points.last().at;
    const QList<workout::SeriesPoint> out = workout::decimate(points, from, to, columns);
    if (count <= 2 * columns + 2) {
        QCOMPARE(out, points);
        return;
    }
    QVERIFY(out.size() <= 2 * columns + 2);
    QCOMPARE(out.first(), points.first());
    QCOMPARE(out.last(), points.last());
    // Strictly rising times also rule out a point listed twice, for instance a first point that is
    // its column's highest as well.
    for (qsizetype i = 1; i < out.size(); ++i)
        QVERIFY(out.at(i - 1).at < out.at(i).at);
    QHash<int, workout::SeriesPoint> highest;
    for (const workout::SeriesPoint &p : points) {
        // Columns are equal spans of time, not equal numbers of points. The last point computes to
        // `columns` itself, for example 300 of 300, and std::min puts it into column 299.
        const int column = std::min(columns - 1, int(double(p.at - from) * columns / double(to - from)));
        // The strict comparison keeps the earliest of equal highs.
        if (!highest.contains(column) || p.value > highest.value(column).value)
            highest.insert(column, p);
    }
    for (const workout::SeriesPoint &p : std::as_const(highest))
        QVERIFY2(out.contains(p), qPrintable(QStringLiteral("the highest point at %1 is gone").arg(p.at)));
}

// A range shows only its workouts, up to now; its axes are marked with values in the unit and
// with dates, and each point reads out its date and value.
void TestWorkoutLogic::chartsOfARange()
{
    const QDateTime now(QDate(2026, 12, 31), QTime(12, 0), Qt::UTC);
    QList<workout::ProgressPoint> progress;
    // 105 weekly points, oldest first. The one-rep max repeats 80, 81, 82, and week 0, which is
    // today, has 80.
    for (int week = 104; week >= 0; --week)
        progress << workout::ProgressPoint{now.addDays(-7 * week), 80.0 + (week % 3), 1000.0 + week};
    workout::ChartTexts texts{QLocale(QStringLiteral("en")), {}, LoadUnit::weight, QStringLiteral("%1: %2")};
    const auto all = workout::progressCharts(progress, workout::ChartRange::all, now.toMSecsSinceEpoch(), 600, texts);
    QCOMPARE(all.volume.points.size(), 105);
    const auto recent =
        workout::progressCharts(progress, workout::ChartRange::threeMonths, now.toMSecsSinceEpoch(), 600, texts);
    // 13 weeks before 31 December is 1 October; one week more is 24 September, which lies outside
    // the three months.
    QCOMPARE(recent.volume.points.size(), 14); // 13 weeks back and today
    QCOMPARE(recent.volume.to, now.toMSecsSinceEpoch());
    QCOMPARE(recent.oneRepMax.readouts.last(), QStringLiteral("12/31/26: 80 kg"));
    QStringList values;
    for (const workout::AxisMark &m : recent.oneRepMax.valueMarks)
        values << m.label;
    QCOMPARE(values, (QStringList{"0 kg", "25 kg", "50 kg", "75 kg", "100 kg"})); // the highest is 82 kg
    QCOMPARE(recent.oneRepMax.timeMarks.size(), 4);
    QCOMPARE(recent.oneRepMax.timeMarks.last().label, QStringLiteral("31 Dec"));
    // 104 weeks are 728 days, so the oldest point falls on 2 January 2025. The long range is
    // marked by month and year, the short one by day.
    QCOMPARE(all.oneRepMax.timeMarks.first().label, QStringLiteral("Jan 2025"));
}

void TestWorkoutLogic::aMissListsTheClosestNames_data()
{
    QTest::addColumn<int>("filler"); // "Exercise 0000" ... beside three bench exercises
    QTest::addColumn<QString>("given");
    QTest::addColumn<QString>("answer");
    // With five names in total all are listed, although none resembles "Squat", and the closing
    // count is left out.
    QTest::newRow("a short list: every name")
        << 2 << "Squat"
        << "Bench press, Bench dip, Incline bench press, Exercise 0000, Exercise 0001";
    // Blanks and case are ignored. The three matches come first, and the remaining seven of the
    // ten places are filled in list order.
    QTest::newRow("containing it first")
        << 5000 << " BENCH "
        << "Bench press, Bench dip, Incline bench press, Exercise 0000, Exercise 0001, Exercise 0002, Exercise 0003, "
           "Exercise 0004, Exercise 0005, Exercise 0006 (the 10 closest of 5003)";
    // No name contains this text, so the bench names have to come first by similarity alone.
    QTest::newRow("misspelt")
        << 5000 << "bnech pres"
        << "Bench press, Bench dip, Incline bench press, Exercise 0000, Exercise 0001, Exercise 0002, "
           "Exercise 0003, Exercise 0004, Exercise 0005, Exercise 0006 (the 10 closest of 5003)";
}

// A miss answers with a sentence, however large the catalogue: the closest names and how many.
void TestWorkoutLogic::aMissListsTheClosestNames()
{
    QFETCH(int, filler);
    QFETCH(QString, given);
    QFETCH(QString, answer);
    QStringList names{QStringLiteral("Bench press"), QStringLiteral("Bench dip"),
                      QStringLiteral("Incline bench press")};
    // Four digits with leading zeros, from 0000 to 4999, so the filler names are all equally long.
    for (int i = 0; i < filler; ++i)
        names << QStringLiteral("Exercise %1").arg(i, 4, 10, QLatin1Char('0'));
    QCOMPARE(nearestNames(names, given), answer);
}

// Runs on a QCoreApplication without a display. The moc include below it is needed because the
// Q_OBJECT class is declared in a .cpp file.
QTEST_GUILESS_MAIN(TestWorkoutLogic)
#include "tst_workout_logic.moc"
