// Other trackers' exports as they come: each layout's quirks and what they store, the type an
// exercise gets from its lines, units the file leaves open, the same workouts from two trackers,
// the round trip of every column and the inputs that leave the store as it was.
#include "core/database/database.h"
#include "core/transfer/history_csv.h"
#include "core/transfer/history_csv_store.h"
#include "core/transfer/history_csv_transfer.h"
#include "history_csv_fixture.h"
#include "test_support.h"

#include <QFile>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace liftora;
using namespace liftora::db;
using namespace liftora::transfer;
using liftora::test::await;

namespace {

// LIFTORA_TEST_DATA_DIR has to expand to a quoted literal: the preprocessor joins it with "/csv/"
// into one literal before QStringLiteral takes it, so a run-time path would not compile here.
QString fixture(const QString &name)
{
    return QStringLiteral(LIFTORA_TEST_DATA_DIR "/csv/") + name;
}

// Wraps a store call in a QCoro task so that await() can take it, as history() does. The call is
// taken by value, so it lives in the coroutine's own frame and not in the caller's expression.
template <typename T>
QCoro::Task<T> awaited(StoreCall<T> call)
{
    co_return co_await call;
}

// Runs fn and turns whatever it throws into the text of describeException, or an empty string when
// nothing is thrown. A test that compares with a non-empty message therefore also fails when the
// import goes through.
QString errorOf(const std::function<void()> &fn)
{
    try {
        fn();
    } catch (...) {
        // std::current_exception() refers to the exception being handled, so the text must be made
        // inside the handler.
        return describeException(std::current_exception());
    }
    return {};
}

// Builds the options a user would choose. Any weight other than "kg" or "lbs", the empty string
// included, leaves the weight unit unset, and an empty distance does the same for distances; the
// data rows use that for "not chosen".
ImportOptions units(const QString &weight, const QString &distance)
{
    ImportOptions options;
    if (weight == QLatin1String("kg"))
        options.kilogramsPerWeightUnit = 1.0;
    else if (weight == QLatin1String("lbs"))
        options.kilogramsPerWeightUnit = kKilogramsPerPound;
    if (!distance.isEmpty())
        options.metresPerDistanceUnit = metresPerUnit(distance);
    return options;
}

// Keeps a missing value apart from a stored zero: no value gives an empty field, 0 with three
// decimals gives "0.000". The fixed number of decimals also lets converted values be compared as
// text.
QString optional(const std::optional<double> &v, int decimals)
{
    return v ? QString::number(*v, 'f', decimals) : QString();
}
QString optional(const std::optional<qint64> &v)
{
    return v ? QString::number(*v) : QString();
}

} // namespace

// QObject has to stay the first base, as moc requires. Qt Test pairs each slot ending in _data
// with the test of the same name and runs that test once per row, so renaming one means renaming
// both.
class TestHistoryFormats : public QObject, protected test::HistoryCsvFixture {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void eachLayoutStoresWhatItHolds_data();
    void eachLayoutStoresWhatItHolds();
    void typeAndLoadComeFromAllLines_data();
    void typeAndLoadComeFromAllLines();
    void sameWorkoutsFromAnotherTrackerAddNothing();
    void libraryNamesTheExercisesItKnows();
    void everyColumnSurvivesTheRoundTrip();
    void previewReportsWhatIsNotKept();
    void unreadableLinesCanBeLeftOut();
    void badInputLeavesTheStoreUnchanged_data();
    void badInputLeavesTheStoreUnchanged();

private:
    // The stored history, a workout a line then its sets a line each:
    // "start|name|seconds|notes" and "  exercise|kind|reps|kg|m|s|rpe|notes".
    QStringList history(AppDatabase *db = nullptr)
    {
        // Reads from the given store, or from the fixture's own when db is null. The round trip
        // test passes its second store here.
        return await(awaited((db ? db : m_db.get())->call<QStringList>([](Connection &c) {
            QStringList out;
            // rowid breaks ties between workouts with the same start, so they come out in the
            // order they were stored and the lists can be compared position by position.
            for (const WorkoutSession &s : c.select<WorkoutSession>("ORDER BY \"started_at\", rowid")) {
                // The files hold wall-clock times, so the start is shown in local time and the
                // expected lines hold in any time zone. Seconds are not shown, and a missing name
                // looks the same as an empty one.
                out << QStringLiteral("%1|%2|%3|%4")
                           .arg(s.startedAt.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm")),
                                s.name.value_or(QString()))
                           .arg(s.finishedAt ? s.startedAt.secsTo(*s.finishedAt) : -1)
                           .arg(s.notes.value_or(QString()));
                // Sets come in the order they were stored, so the expected lines also pin the
                // order of exercises within a workout.
                for (const WorkoutSet &w :
                     c.select<WorkoutSet>("WHERE \"workout_session_id\" = ? ORDER BY rowid", {s.id})) {
                    // first() needs a non-empty list, so each set must refer to an exercise that
                    // is in the store.
                    const auto e = c.select<Exercise>("WHERE \"id\" = ?", {w.exerciseId}).first();
                    // All eight strings go into one arg() call, which fills the places in a single
                    // pass; with chained calls, a "%1" inside a name or note could be taken for a
                    // place to fill.
                    out << QStringLiteral("  %1|%2|%3|%4|%5|%6|%7|%8")
                               .arg(e.name, w.setType, optional(w.reps), optional(w.weight, 3),
                                    optional(w.distanceMeters, 1), optional(w.durationSeconds), optional(w.rpe, 1),
                                    w.notes.value_or(QString()));
                }
            }
            return out;
        })));
    }
    // Gives each exercise as "name: type/unit", for example "Dip: reps/weight". The lines are
    // sorted so that comparisons do not depend on the order in which the store returns them.
    QStringList exercises()
    {
        QStringList out;
        for (const Exercise &e : await(m_db->getAllExercises()))
            out << e.name + QStringLiteral(": ") + e.type + QLatin1Char('/') + e.intensityUnit;
        out.sort();
        return out;
    }
};

// Qt Test calls this before each test and before each data row, and cleanup() after it, so what
// one row imports is not there for the next. Expected counts such as workoutsAdded rely on that.
void TestHistoryFormats::init()
{
    openStore();
}

void TestHistoryFormats::cleanup()
{
    closeStore();
}

void TestHistoryFormats::eachLayoutStoresWhatItHolds_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("weightUnit"); // chosen by the user for a file that names none
    QTest::addColumn<QString>("distanceUnit");
    QTest::addColumn<QString>("format");
    // The lines history() must give after the import, in its format and order.
    QTest::addColumn<QStringList>("stored");

    // W/D/F and Rest Timer in the set order, zeros for what was not entered, RPE, "1h 2m".
    const QStringList strongPush{
        "2025-12-22 08:00|Push|3720|Felt good, \"fresh\"",
        "  Bench Press (Barbell)|warmup|10|61.235||||",
        "  Bench Press (Barbell)|working|5|83.915|||8.5|Paused",
        "  Bench Press (Barbell)|drop|8|61.235||||",
        "  Bench Press (Barbell)|failure|6|43.091|||10.0|",
        "  Pull Up|working|12|||||",
        "  Plank|working||||60||",
    };
    // The file's 135 becomes 135 × 0.45359237 = 61.23497, shown as 61.235, and 185 becomes 83.915.
    // The distance 5.2 in kilometres is 5200.0 m.
    QTest::newRow("Strong, weights in lbs")
        << "strong.csv"
        << "lbs"
        << "km"
        << "strong" << strongPush + QStringList{"2025-12-23 07:15|Run|2700|", "  Running|working|||5200.0|1800||"};
    // The same file with the other choice of units: weights pass through unchanged as 135.000 and
    // 185.000, while 5.2 miles become 5.2 × 1609.344 = 8368.59, shown as 8368.6. Repetitions,
    // times and RPE must not move.
    QTest::newRow("Strong, weights in kg, distances in miles")
        << "strong.csv"
        << "kg"
        << "mi"
        << "strong"
        << QStringList{"2025-12-22 08:00|Push|3720|Felt good, \"fresh\"",
                       "  Bench Press (Barbell)|warmup|10|135.000||||",
                       "  Bench Press (Barbell)|working|5|185.000|||8.5|Paused",
                       "  Bench Press (Barbell)|drop|8|135.000||||",
                       "  Bench Press (Barbell)|failure|6|95.000|||10.0|",
                       "  Pull Up|working|12|||||",
                       "  Plank|working||||60||",
                       "2025-12-23 07:15|Run|2700|",
                       "  Running|working|||8368.6|1800||"};
    // The ":utf16" suffix is not part of a file name. The test strips it, recodes the fixture and
    // expects exactly what the UTF-8 file gives.
    QTest::newRow("Strong, as UTF-16 with a BOM")
        << "strong.csv:utf16"
        << "lbs"
        << "km"
        << "strong" << strongPush + QStringList{"2025-12-23 07:15|Run|2700|", "  Running|working|||5200.0|1800||"};
    // Semicolons, a BOM, its units, and the workout's duration in its own column.
    QTest::newRow("Strong, older layout")
        << "strong_legacy.csv"
        << ""
        << ""
        << "strong_legacy"
        << QStringList{"2024-03-05 18:30|Legs|4200|", "  Squat (Barbell)|warmup|10|60.000||||",
                       "  Squat (Barbell)|working|5|100.000|||9.0|", "  Rowing (Machine)|working|||2000.0|480||"};
    // Set types, a superset, exercise notes on the exercise's first set, end − start.
    QTest::newRow("Hevy") << "hevy.csv"
                          << ""
                          << ""
                          << "hevy"
                          << QStringList{"2025-12-22 08:00|Upper|3900|Busy gym",
                                         "  Bench Press (Barbell)|warmup|10|60.000||||Elbows in",
                                         "  Bench Press (Barbell)|working|5|84.000|||8.0|",
                                         "  Bench Press (Barbell)|drop|8|60.000||||",
                                         "  Bent Over Row (Barbell)|working|8|70.000|||7.5|",
                                         "  Plank|working||||45||"};
    // An imperial account in German: pounds, miles, "05.06.2026, 07:30".
    QTest::newRow("Hevy, lbs and miles, German dates")
        << "hevy_lbs_de.csv"
        << ""
        << ""
        << "hevy"
        << QStringList{"2026-06-05 07:30|Beine|2700|", "  Squat (Barbell)|failure|3|102.058|||9.5|",
                       "  Running|working|||4989.0|1500||"};
    // One workout per date, the time as h:mm:ss, the kilograms in the header.
    QTest::newRow("FitNotes") << "fitnotes.csv"
                              << ""
                              << ""
                              << "fitnotes"
                              << QStringList{"2024-03-05 00:00||0|",
                                             "  Deadlift (Barbell)|working|3|140.000||||Belt, straps",
                                             "  Cycling|working|||12500.0|2400||", "  Plank|working||||90||"};
}

// Takes one file through reading, preview and import, and checks that the three agree before
// comparing the stored history.
void TestHistoryFormats::eachLayoutStoresWhatItHolds()
{
    QFETCH(QString, file);
    QFETCH(QString, weightUnit);
    QFETCH(QString, distanceUnit);
    QFETCH(QString, format);
    QFETCH(QStringList, stored);
    QString path = fixture(file);
    if (file.endsWith(QLatin1String(":utf16"))) {
        // The suffix is cut from the bare name before the directory is put in front, so a colon in
        // the directory path cannot be mistaken for the separator.
        QFile source(fixture(file.section(QLatin1Char(':'), 0, 0)));
        QVERIFY(source.open(QIODevice::ReadOnly));
        QStringEncoder encoder(QStringEncoder::Utf16LE, QStringEncoder::Flag::WriteBom);
        path = writeTemp(QStringLiteral("utf16.csv"), encoder(QString::fromUtf8(source.readAll())));
    }
    auto parsed = await(readHistoryCsv(path));
    // Without this check, a fixture line that could not be read would show up later as a less
    // clear difference in the import or the history.
    QCOMPARE(parsed->problems, QList<LineProblem>());
    const HistoryImportPreview preview = await(previewHistoryCsv(m_db.get(), parsed, units(weightUnit, distanceUnit)));
    QCOMPARE(preview.format, format);
    // The flag describes the file and not the options: it stays true for Strong's current layout
    // even though these rows pass a weight unit.
    QCOMPARE(preview.weightUnitMissing, format == QLatin1String("strong"));
    // The preview was taken while the workouts were not yet stored, so the number of sets it
    // announces must equal the number the import adds.
    QCOMPARE(importFile(path, units(weightUnit, distanceUnit)).setsAdded, preview.sets);
    QCOMPARE(history(), stored);
}

void TestHistoryFormats::typeAndLoadComeFromAllLines_data()
{
    QTest::addColumn<QByteArray>("lines"); // Strong's current layout, after its header
    QTest::addColumn<QString>("exercise");
    // Each line continues with exercise, set order, weight, reps, distance, seconds, notes,
    // workout notes and RPE. All lines of a row share one workout, so they differ just in the
    // values that decide the type.
    const QByteArray row = "2025-01-01 08:00:00,W,1m,";
    // The first line has distance and seconds but no reps, the second has 10 reps. Reps in one
    // line outweigh the rest, so the type cannot be settled from the first line alone.
    QTest::newRow("any reps: reps") << row + "Sled,1,0,0,20,30,,,\n" + row + "Sled,2,0,10,0,0,,,\n"
                                    << "Sled: reps/none";
    QTest::newRow("only seconds: timer") << row + "Plank,1,0,0,0,60,,,\n" + row + "Plank,2,0,0,0,45,,,\n"
                                         << "Plank: timer/none";
    // The first line has just a time and the second just a distance; distance wins over time.
    QTest::newRow("any distance: distance") << row + "Row,1,0,0,0,300,,,\n" + row + "Row,2,0,0,2,0,,,\n"
                                            << "Row: distance/none";
    // The unladen first set does not settle the load: the 20 in the second line makes the exercise
    // one with weight.
    QTest::newRow("one load above zero: weight") << row + "Dip,1,0,10,0,0,,,\n" + row + "Dip,2,20,8,0,0,,,\n"
                                                 << "Dip: reps/weight";
    QTest::newRow("zeros only: bodyweight reps") << row + "Hang,1,0,0,0,0,,,\n"
                                                 << "Hang: reps/none";
}

void TestHistoryFormats::typeAndLoadComeFromAllLines()
{
    QFETCH(QByteArray, lines);
    QFETCH(QString, exercise);
    const QString path = writeTemp(QStringLiteral("strong.csv"),
                                   "Date,Workout Name,Duration,Exercise Name,Set Order,Weight,Reps,Distance,Seconds,"
                                   "Notes,Workout Notes,RPE\n"
                                       + lines);
    // Both units are given even where the values are zero, because this layout names neither and
    // an import without them is refused.
    importFile(path, units(QStringLiteral("kg"), QStringLiteral("km")));
    // Comparing with a list of one also shows that both lines went to the same exercise.
    QCOMPARE(exercises(), QStringList{exercise});
}

// Imports the same training from Hevy, from Strong and from the app's own export, and expects one
// stored workout. It then changes one value to show where the match ends.
void TestHistoryFormats::sameWorkoutsFromAnotherTrackerAddNothing()
{
    QCOMPARE(importFile(fixture(QStringLiteral("hevy.csv"))).workoutsAdded, 1);
    const QStringList before = history();
    // The same workout as Strong exported it: the same minute, exercises, order and values, in kg.
    const QString strong = writeTemp(
        QStringLiteral("strong.csv"),
        "Date,Workout Name,Duration,Exercise Name,Set Order,Weight,Reps,Distance,Seconds,Notes,Workout Notes,RPE\n"
        "2025-12-22 08:00:41,Upper body,1h 5m,bench press (barbell),W,60,10,0,0,,,\n"
        "2025-12-22 08:00:41,Upper body,1h 5m,bench press (barbell),1,84,5,0,0,,,\n"
        "2025-12-22 08:00:41,Upper body,1h 5m,bench press (barbell),D,60,8,0,0,,,\n"
        "2025-12-22 08:00:41,Upper body,1h 5m,Bent Over Row (Barbell),1,70,8,0,0,,,\n"
        "2025-12-22 08:00:41,Upper body,1h 5m,Plank,1,0,0,0,45,,,\n");
    const auto parsed = await(readHistoryCsv(strong));
    const HistoryImportPreview preview = await(previewHistoryCsv(m_db.get(), parsed, units("kg", "km")));
    // The match holds although the workout name, the seconds of the start, the letter case of an
    // exercise, the notes and the RPE differ from what Hevy gave.
    QCOMPARE(preview.workoutsAlreadyPresent, 1);
    QCOMPARE(preview.exercisesMatched, 3);
    QCOMPARE(importFile(strong, units("kg", "km")).workoutsAdded, 0);
    // Our own export of it, read back: nothing either.
    const QString own = m_dir->filePath(QStringLiteral("own.csv"));
    await(exportHistoryCsv(m_db.get(), own, ExistingFile::replace));
    QCOMPARE(importFile(own).workoutsAdded, 0);
    // The stored workout also keeps its own name, notes and RPE: the later files neither replace
    // nor clear them.
    QCOMPARE(history(), before);
    // A value that differs makes it another workout.
    QByteArray other;
    {
        QFile file(strong);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // The pattern fits one line, the working set of 84 kg, and turns its 5 reps into 6. That
        // single difference is enough for a whole new workout at the same start; nothing is merged
        // into the stored one.
        other = file.readAll().replace(",1,84,5,", ",1,84,6,");
    }
    QCOMPARE(importFile(writeTemp(QStringLiteral("other.csv"), other), units("kg", "km")).workoutsAdded, 1);
}

// Names a library knows become its entries: two spellings of one entry are one exercise under the
// entry's name, a name the user's own exercise already carries is that exercise, the rest keep
// the file's names.
void TestHistoryFormats::libraryNamesTheExercisesItKnows()
{
    // This exercise has to be stored before the preview, since it is the one that "Squat
    // (Barbell)" must meet through the name of its library entry.
    await(m_db->insertExercise(companions::exercise({}, QStringLiteral("Kniebeuge"))));
    ImportOptions options = units("kg", "km");
    // Stands in for the library: it compares names without regard to case, gives both bench press
    // spellings the same id, and returns nothing for a name it does not know, such as "Cable
    // Crunch".
    options.library = [](const QString &name) -> std::optional<LibraryEntryForImport> {
        const QString folded = name.toLower();
        if (folded == u"bench press (barbell)" || folded == u"barbell bench press")
            return LibraryEntryForImport{QStringLiteral("barbell_bench_press"), QStringLiteral("Bankdrücken")};
        if (folded == u"squat (barbell)")
            return LibraryEntryForImport{QStringLiteral("barbell_back_squat"), QStringLiteral("Kniebeuge")};
        return std::nullopt;
    };
    const QString file = writeTemp(
        QStringLiteral("strong.csv"),
        "Date,Workout Name,Duration,Exercise Name,Set Order,Weight,Reps,Distance,Seconds,Notes,Workout Notes,RPE\n"
        "2025-12-22 08:00:00,A,1h,Bench Press (Barbell),1,80,5,0,0,,,\n"
        "2025-12-22 08:00:00,A,1h,Squat (Barbell),1,100,5,0,0,,,\n"
        "2025-12-23 08:00:00,B,1h,Barbell Bench Press,1,82.5,5,0,0,,,\n"
        "2025-12-23 08:00:00,B,1h,Cable Crunch,1,30,12,0,0,,,\n");
    const auto parsed = await(readHistoryCsv(file));
    const HistoryImportPreview preview = await(previewHistoryCsv(m_db.get(), parsed, options));
    QCOMPARE(preview.exercisesMatched, 1);
    // The file has four exercise names: one meets the stored "Kniebeuge" and two share an entry,
    // which leaves two to create.
    QCOMPARE(preview.created.size(), 2);
    QCOMPARE(preview.created[0].name, QStringLiteral("Bankdrücken"));
    QCOMPARE(preview.created[0].libraryId, std::optional<QString>(QStringLiteral("barbell_bench_press")));
    // Of the two spellings, the one that comes first in the file is reported.
    QCOMPARE(preview.created[0].importedName, QStringLiteral("Bench Press (Barbell)"));
    QCOMPARE(preview.created[1].name, QStringLiteral("Cable Crunch"));
    QCOMPARE(preview.created[1].libraryId, std::optional<QString>());
    QCOMPARE(importFile(file, options).workoutsAdded, 2);
    // "Kniebeuge" stays without a load although a set of 100 kg was added to it: a matched
    // exercise keeps its settings, and just new ones take theirs from the lines.
    QCOMPARE(exercises(),
             (QStringList{QStringLiteral("Bankdrücken: reps/weight"), QStringLiteral("Cable Crunch: reps/weight"),
                          QStringLiteral("Kniebeuge: reps/none")}));
    // One set from each workout, so both spellings ended up under the entry's name.
    QCOMPARE(history().filter(QStringLiteral("Bankdrücken|")).size(), 2);
    // Imported again, the entry's exercise is found by its library id: nothing is added.
    QCOMPARE(importFile(file, options).workoutsAdded, 0);
}

// Exports a mixed store, imports the file into an empty one and exports that again. Both the
// history and the two files must be equal.
void TestHistoryFormats::everyColumnSurvivesTheRoundTrip()
{
    importFile(fixture(QStringLiteral("hevy.csv")));
    // Both trackers have a workout that starts on 2025-12-22 at 08:00, with different sets, so
    // both are kept. The export has to preserve their order too, since history() falls back on
    // rowid for equal starts.
    importFile(fixture(QStringLiteral("strong.csv")), units(QStringLiteral("lbs"), QStringLiteral("km")));
    const QStringList stored = history();
    const QString first = m_dir->filePath(QStringLiteral("first.csv"));
    await(exportHistoryCsv(m_db.get(), first, ExistingFile::replace));

    // A second database under its own file name, so everything in it must come from the exported
    // file.
    AppDatabase fresh(m_dir->filePath(QStringLiteral("fresh.sqlite")));
    const auto parsed = await(readHistoryCsv(first));
    QCOMPARE(parsed->format, HistoryFormat::liftora);
    // No units are passed: the app's own export must be readable without a choice by the user.
    importFile(first, {}, &fresh);
    QCOMPARE(history(&fresh), stored);
    const QString second = m_dir->filePath(QStringLiteral("second.csv"));
    await(exportHistoryCsv(&fresh, second, ExistingFile::replace));
    QFile a(first), b(second);
    QVERIFY(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly));
    // Comparing bytes is stricter than comparing histories, because history() rounds weights to
    // three decimals and does not show exercise types.
    QCOMPARE(b.readAll(), a.readAll());
}

void TestHistoryFormats::previewReportsWhatIsNotKept()
{
    const auto strong = await(readHistoryCsv(fixture(QStringLiteral("strong.csv"))));
    const HistoryImportPreview s = await(previewHistoryCsv(m_db.get(), strong, units("kg", "km")));
    QCOMPARE(s.restRowsSkipped, 1);
    QCOMPARE(s.workouts, 2);
    // Six sets of the first workout and one of the second; the rest timer row is counted above and
    // not as a set.
    QCOMPARE(s.sets, 7);
    QCOMPARE(s.firstWorkout->toLocalTime(), QDateTime(QDate(2025, 12, 22), QTime(8, 0)));
    QCOMPARE(s.lastWorkout->toLocalTime(), QDateTime(QDate(2025, 12, 23), QTime(7, 15)));
    // New exercises are listed in the order in which the file first names them. The last two
    // fields are empty because no library was given.
    QCOMPARE(s.created, (QList<NewExercise>{{"Bench Press (Barbell)", "reps", "weight", {}, {}},
                                            {"Pull Up", "reps", "none", {}, {}},
                                            {"Plank", "timer", "none", {}, {}},
                                            {"Running", "distance", "none", {}, {}}}));
    const auto hevy = await(readHistoryCsv(fixture(QStringLiteral("hevy.csv"))));
    const HistoryImportPreview h = await(previewHistoryCsv(m_db.get(), hevy));
    QCOMPARE(h.supersetGroups, 1);
    QCOMPARE(h.setsInSupersets, 2);
    // Strong's file, previewed just before, also has "Bench Press (Barbell)". Zero matches here
    // show that a preview stores no exercises.
    QCOMPARE(h.exercisesMatched, 0);
    const auto fitnotes = await(readHistoryCsv(fixture(QStringLiteral("fitnotes.csv"))));
    QCOMPARE(await(previewHistoryCsv(m_db.get(), fitnotes)).categories, 3);
}

// One good line and two bad ones, each on its own date: by default the whole file is refused, and
// with skipUnreadable the good line alone is imported.
void TestHistoryFormats::unreadableLinesCanBeLeftOut()
{
    const QString path = writeTemp(QStringLiteral("mixed.csv"),
                                   "Date,Exercise Name,Reps,RPE\n2024-03-05 18:30,Row,8,\n2024-03-06 18:30,Row,8,11\n"
                                   "2024-03-07 18:30,Row,-1,\n");
    const auto parsed = await(readHistoryCsv(path));
    QCOMPARE(parsed->problems,
             (QList<LineProblem>{{3, QStringLiteral("The RPE \"11\" is not a number from 1 to 10.")},
                                 {4, QStringLiteral("The reps \"-1\" is not a whole number of zero or more.")}}));
    const QString refused = errorOf([&] { importFile(path); });
    QVERIFY2(refused.contains(QLatin1String("nothing was imported")), qPrintable(refused));
    // The readable line must not have been stored either: a refusal covers the whole file.
    QCOMPARE(history(), QStringList());
    ImportOptions skip;
    skip.skipUnreadable = true;
    QCOMPARE(importFile(path, skip).workoutsAdded, 1);
    // Without columns for name, duration and set type, the workout has no name and lasts 0
    // seconds, and its set counts as working.
    QCOMPARE(history(), (QStringList{"2024-03-05 18:30||0|", "  Row|working|8|||||"}));
}

void TestHistoryFormats::badInputLeavesTheStoreUnchanged_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("weightUnit");
    QTest::addColumn<QString>("expected");
    const QByteArray strong =
        "Date,Workout Name,Duration,Exercise Name,Set Order,Weight,Reps,Distance,Seconds,Notes,Workout Notes,RPE\n";
    // Neither unit is given here, yet the message is about the weight: that unit is asked for
    // first.
    QTest::newRow("weight unit not given") << strong + "2025-01-01 08:00:00,A,1m,Row,1,50,5,0,0,,,\n"
                                           << ""
                                           << "Exception: The file does not say in which unit its weights are: "
                                              "\"weight_unit\" (kg or lbs) is required.";
    // The distance in this line is 0, and the unit is still required.
    QTest::newRow("distance unit not given")
        << strong + "2025-01-01 08:00:00,A,1m,Row,1,50,5,0,0,,,\n"
        << "kg"
        << "Exception: The file does not say in which unit its distances are: \"distance_unit\" (km, mi or m) is "
           "required.";
    // The last line leaves its unit empty. With both kg and lbs elsewhere in the file there is no
    // single unit to take over, so 50 cannot be interpreted.
    QTest::newRow("units mixed without saying which")
        << QByteArray("Date,Exercise Name,Weight,Weight Unit,Reps\n2024-03-05,Row,50,kg,5\n2024-03-05,Row,110,lbs,5\n"
                      "2024-03-05,Row,50,,5\n")
        << ""
        << "Exception: The file has lines that cannot be read, so nothing was imported. Line 4: The weight has no "
           "unit, and the file has weights in both kg and lbs.";
    QTest::newRow("date in none of the forms")
        << QByteArray("title,start_time,end_time,description,exercise_title,superset_id,exercise_notes,set_index,"
                      "set_type,weight_kg,reps,distance_km,duration_seconds,rpe\n"
                      "A,\"32 Dec 2025, 08:00\",,,Row,,,0,normal,50,5,,,\n")
        << ""
        << "Exception: The file has lines that cannot be read, so nothing was imported. Line 2: The date \"32 Dec "
           "2025, 08:00\" cannot be read.";
    // No distance unit is given in this row or the next two, but the message names the bad line:
    // unreadable lines are reported before a missing unit.
    QTest::newRow("negative distance") << strong + "2025-01-01 08:00:00,A,1m,Run,1,0,0,-5,0,,,\n"
                                       << "kg"
                                       << "Exception: The file has lines that cannot be read, so nothing was "
                                          "imported. Line 2: The distance \"-5\" is below zero.";
    QTest::newRow("negative weight from another tracker")
        << strong + "2025-01-01 08:00:00,A,1m,Dip,1,-20,5,0,0,,,\n"
        << "kg"
        << "Exception: The file has lines that cannot be read, so nothing was imported. Line 2: The weight \"-20\" is "
           "below zero.";
    QTest::newRow("RPE outside 1 to 10") << strong + "2025-01-01 08:00:00,A,1m,Row,1,50,5,0,0,,,0.5\n"
                                         << "kg"
                                         << "Exception: The file has lines that cannot be read, so nothing was "
                                            "imported. Line 2: The RPE \"0.5\" is not a number from 1 to 10.";
    QTest::newRow("set kind unknown")
        << QByteArray("Date,Exercise Name,Reps,Set Type\n2024-03-05,Row,5,superset\n") << ""
        << "Exception: The file has lines that cannot be read, so nothing was imported. Line 2: The set type "
           "\"superset\" is unknown (warmup, working, drop or failure).";
}

void TestHistoryFormats::badInputLeavesTheStoreUnchanged()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, weightUnit);
    QFETCH(QString, expected);
    // The store gets a workout first, so that "unchanged" means more than "still empty".
    importFile(fixture(QStringLiteral("hevy.csv")));
    const QStringList before = history();
    const QString path = writeTemp(QStringLiteral("bad.csv"), file);
    // The distance unit is left unset for every row, which is what the "distance unit not given"
    // row depends on.
    ImportOptions options = units(weightUnit, QString());
    QCOMPARE(errorOf([&] { importFile(path, options); }), expected);
    QCOMPARE(history(), before);
}

QTEST_GUILESS_MAIN(TestHistoryFormats)

#include "tst_history_formats.moc"
