// The training history as CSV: the text form, reading other trackers' files, the preview, the
// import into a real store and the export, and every bad input leaving the store as it was.
#include "core/database/database.h"
#include "core/transfer/history_csv.h"
#include "core/transfer/history_csv_store.h"
#include "core/transfer/history_csv_transfer.h"
#include "core/transfer/shown_value.h"
#include "store_fixture.h"
#include "history_csv_fixture.h"
#include "test_support.h"

#include <QDir>
#include <QScopeGuard>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

#include <cmath>
#include <ctime>
#include <memory>

using namespace liftora;
using namespace liftora::db;
using namespace liftora::transfer;
using liftora::test::await;

namespace {

// Follows a training history from CSV text to the store and back. The plain tests call the reader
// and the field parsers directly; the store tests go through reading, preview, import and export
// in that order, handing one parsed result from step to step. They share the store in m_db and the
// folder m_dir of the fixture base, opened and closed around each test. Refusals are compared as
// message text obtained through errorOf, and a snapshot taken before and after an operation shows
// whether it changed the store. Sample files come from the folder compiled in as
// LIFTORA_TEST_DATA_DIR.
QString fixture(const char *name)
{
    return QStringLiteral(LIFTORA_TEST_DATA_DIR "/csv/") + QLatin1String(name);
}

// Wraps a store call in a task so that the tests' await can wait for it. The call is taken by
// value and so lives in the coroutine's frame until its result has arrived.
template <typename T>
QCoro::Task<T> awaited(StoreCall<T> call)
{
    co_return co_await call;
}

// Gives the description of whatever fn throws, or an empty string when it returns normally. A
// comparison with an expected message therefore also fails when nothing was thrown.
QString errorOf(const std::function<void()> &fn)
{
    try {
        fn();
    } catch (...) {
        return describeException(std::current_exception());
    }
    return {};
}

} // namespace

// QObject has to stay the first base, as moc requires. The second base brings the store, its
// folder and the helpers that write and import files.
class TestHistoryCsv : public QObject, protected test::HistoryCsvFixture {
    Q_OBJECT

private slots:
    // QTest calls init and cleanup around each data row, not just around each test function, so
    // what one row imports is not handed to the next by way of an open store.
    void init();
    void cleanup();

    void quotingSurvivesARoundTrip_data();
    void quotingSurvivesARoundTrip();
    void recordsStartOnTheirLines();
    void fieldForms_data();
    void fieldForms();
    void timesTheClocksSkipAreRead_data();
    void timesTheClocksSkipAreRead();
    void columnsAreFoundByName_data();
    void columnsAreFoundByName();
    void previewCountsTheFileAndNamesNewExercises();
    void unreadableLinesAreListedAndRefused();
    void importStoresTheValuesAsTheWorkoutLogDoes();
    void secondImportAddsNothing();
    void exportWritesTheCommonLayoutAndReadsBackTheSame();
    void exportReplacesOnlyItsOwnEarlierFiles();
    void cancelLeavesTheStoreUnchanged();
    void badInputLeavesTheStoreUnchanged_data();
    void badInputLeavesTheStoreUnchanged();
    void formulaCellsAreProtected_data();
    void formulaCellsAreProtected();
    void exportIsOwnerOnlyUnderAnyUmask();
    void refusalsQuoteAShortValue_data();
    void refusalsQuoteAShortValue();
    void longTextsRefuseTheirLine();
    void endlessLinesAreKeptOnlyInPart();

private:
    // The defaults describe an exercise counted in reps with a weight. The id of the new row is
    // returned, so that a test can check later whether an import used this same exercise.
    QString addExercise(const QString &name, const QString &type = QStringLiteral("reps"),
                        const QString &unit = QStringLiteral("weight"))
    {
        return test::addExercise(m_db.get(), name, type, unit);
    }
    // Every row of the tables an import writes, as text.
    QStringList snapshot()
    {
        return await(awaited(m_db->call<QStringList>([](Connection &c) {
            QStringList out;
            // The order by rowid makes two snapshots comparable as lists. Without it SQLite may
            // return the same rows in another order, and an unchanged store could look changed.
            for (const auto &r : c.select<Exercise>("ORDER BY rowid"))
                out << r.toString();
            for (const auto &r : c.select<ExercisePhaseConfig>("ORDER BY rowid"))
                out << r.toString();
            for (const auto &r : c.select<WorkoutSession>("ORDER BY rowid"))
                out << r.toString();
            for (const auto &r : c.select<WorkoutSet>("ORDER BY rowid"))
                out << r.toString();
            return out;
        })));
    }
};

void TestHistoryCsv::init()
{
    openStore();
}

void TestHistoryCsv::cleanup()
{
    closeStore();
}

void TestHistoryCsv::quotingSurvivesARoundTrip_data()
{
    QTest::addColumn<QStringList>("fields");
    QTest::newRow("plain") << QStringList{QStringLiteral("Bench Press"), QStringLiteral("60")};
    // The null string in the second place must come back as an empty field. QString compares null
    // and empty as equal, so the row holds whichever of them the reader gives.
    QTest::newRow("comma") << QStringList{QStringLiteral("Curl, hammer"), QString()};
    QTest::newRow("quotes") << QStringList{QStringLiteral("The \"big\" one"), QStringLiteral("\"")};
    // Breaks inside a quoted field are content: the CRLF must stay a CRLF and the LF an LF.
    QTest::newRow("CRLF and LF") << QStringList{QStringLiteral("one\r\ntwo\nthree"), QStringLiteral("x")};
    // The reader also ends lines at a CR alone, so this field has to be quoted like one with an
    // LF; unquoted it would fall into two records.
    QTest::newRow("lone CR") << QStringList{QStringLiteral("a\rb")};
    QTest::newRow("blanks kept") << QStringList{QStringLiteral("  padded  "), QStringLiteral(" ")};
    // Three empty fields are still a record of three and must not be taken for an empty line,
    // which the reader skips.
    QTest::newRow("empty fields") << QStringList{QString(), QString(), QString()};
    QTest::newRow("umlauts") << QStringList{QStringLiteral("Kniebeuge – tief, „schwer“"), QStringLiteral("ß")};
}

void TestHistoryCsv::quotingSurvivesARoundTrip()
{
    QFETCH(QStringList, fields);
    // The plain records on both sides show that the tested one ends where it should. A quote
    // written wrongly would swallow "last" or shift its fields.
    const QString text = csv::line({QStringLiteral("first")}) + csv::line(fields) + csv::line({QStringLiteral("last")});
    const QList<csv::Record> records = csv::read(text);
    QCOMPARE(records.size(), 3);
    QCOMPARE(records[1].fields, fields);
    QCOMPARE(records[2].fields, QStringList{QStringLiteral("last")});
}

void TestHistoryCsv::recordsStartOnTheirLines()
{
    // A BOM, LF and CRLF mixed, a quoted field spanning two lines, an empty line, no final break.
    const QString text = QStringLiteral("\uFEFFa,b\n\"x\ny\",2\r\n\r\nlast,3");
    const QList<csv::Record> records = csv::read(text);
    QCOMPARE(records.size(), 3);
    // The byte order mark is no part of the first field. Were it kept, the first column of a
    // header would not be found by its name.
    QCOMPARE(records[0].fields, (QStringList{QStringLiteral("a"), QStringLiteral("b")}));
    QCOMPARE(records[1].line, 2);
    QCOMPARE(records[1].fields.first(), QStringLiteral("x\ny"));
    QCOMPARE(records[2].line, 5);
    QCOMPARE(errorOf([] { csv::read(QStringLiteral("a\n\"open,1\n2")); }),
             QStringLiteral("Exception: Line 2: a quoted field is not closed."));
}

void TestHistoryCsv::fieldForms_data()
{
    // The kind picks one of four parsers in fieldForms, so that a single table can hold dates,
    // durations, numbers and units.
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected"); // empty: not readable

    // The expected time is turned into ISO text here. An invalid QDateTime becomes the empty
    // string, the table's sign for text that cannot be read.
    const auto date = [](const char *name, const char *text, QDateTime expected) {
        QTest::newRow(name) << QStringLiteral("date") << QString::fromUtf8(text)
                            << (expected.isValid() ? expected.toString(Qt::ISODate) : QString());
    };
    const QDateTime evening(QDate(2024, 3, 5), QTime(18, 30));
    date("ISO with seconds", "2024-03-05 18:30:00", evening);
    date("ISO without seconds", "2024-03-05 18:30", evening);
    date("ISO with T", "2024-03-05T18:30:00", evening);
    date("date only", "2024-03-05", QDateTime(QDate(2024, 3, 5), QTime(0, 0)));
    date("German", "05.03.2024 18:30", evening);
    // Dots mean day first and slashes mean month first: 5.3.2024 and 3/5/2024 are both the fifth
    // of March.
    date("German date only", "5.3.2024", QDateTime(QDate(2024, 3, 5), QTime(0, 0)));
    date("US with AM/PM", "3/5/2024 6:30 PM", evening);
    date("month name", "5 Mar 2024, 18:30", evening);
    date("month first", "Mar 5, 2024 18:30", evening);
    // An instant with a zone is converted to local time. The expected value goes through
    // toLocalTime as well, so the row holds in whatever zone the test runs; a result left in UTC
    // would end in Z and differ.
    date("UTC instant", "2024-03-05T18:30:00Z", QDateTime(QDate(2024, 3, 5), QTime(18, 30), Qt::UTC).toLocalTime());
    // A month of 13 is refused, and day and month are not swapped to make the date fit.
    date("no such month", "2024-13-05 18:30", QDateTime());
    date("words", "yesterday", QDateTime());

    const auto duration = [](const char *name, const char *text, const char *seconds) {
        QTest::newRow(name) << QStringLiteral("duration") << QString::fromUtf8(text) << QString::fromUtf8(seconds);
    };
    duration("hours and minutes", "1h 5m", "3900");
    duration("with seconds", "1h 5m 30s", "3930");
    duration("minutes only", "52m", "3120");
    duration("long words", "1 hour 5 min", "3900");
    duration("clock", "1:05:30", "3930");
    // Two parts are hours and minutes, not minutes and seconds: 1:05 gives 3600 + 300 = 3900. Only
    // a third part adds seconds, as in 1:05:30 with 3930.
    duration("hours:minutes", "1:05", "3900");
    // A number without a unit counts minutes, so 45 becomes 45 * 60 = 2700 seconds.
    duration("plain minutes", "45", "2700");
    duration("unknown unit", "3 days", "");
    // Refused instead of being carried over into 2 hours and 15 minutes.
    duration("minutes over 59", "1:75", "");

    const auto number = [](const char *name, const char *text, const char *value) {
        QTest::newRow(name) << QStringLiteral("number") << QString::fromUtf8(text) << QString::fromUtf8(value);
    };
    number("point", "62.5", "62.5");
    number("comma", "62,5", "62.5");
    number("blanks", " 100 ", "100");
    number("word", "sixty", "");
    // Qt's own conversion reads "inf" as infinity, so the parser has to turn it down itself;
    // otherwise an infinite weight could reach the store.
    number("infinity", "inf", "");

    const auto unit = [](const char *name, const char *text, const char *metres) {
        QTest::newRow(name) << QStringLiteral("unit") << QString::fromUtf8(text) << QString::fromUtf8(metres);
    };
    unit("m", "m", "1");
    unit("km", "KM", "1000");
    unit("mi", "mi", "1609.344");
    unit("miles", "miles", "1609.344");
    unit("ft", "ft", "0.3048");
    unit("yd", "yd", "0.9144");
    unit("furlong", "furlong", "");
}

void TestHistoryCsv::fieldForms()
{
    QFETCH(QString, kind);
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QString got;
    if (kind == QLatin1String("date")) {
        // The parsers return an empty optional for text they cannot read. `got` then stays empty
        // and matches the empty expectation of such rows.
        if (const auto d = parseDate(text))
            got = d->toString(Qt::ISODate);
    } else if (kind == QLatin1String("duration")) {
        if (const auto s = parseDuration(text))
            got = QString::number(*s);
    } else if (kind == QLatin1String("number")) {
        if (const auto n = parseNumber(text))
            got = QString::number(*n);
    } else if (const auto m = metresPerUnit(text)) {
        // Ten digits are asked for because the default of six would print 1609.344 as 1609.34 and
        // the rows for miles would fail.
        got = QString::number(*m, 'g', 10);
    }
    QCOMPARE(got, expected);
}

void TestHistoryCsv::timesTheClocksSkipAreRead_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("utc");
    // Berlin's clocks went from 02:00 to 03:00 that night: a 02:30 a tracker wrote in another
    // zone is read as two and a half hours after midnight, not refused.
    QTest::newRow("before the jump") << "2025-03-30 01:30:00"
                                     << "2025-03-30T00:30:00Z";
    // Midnight in Berlin was 23:00 UTC the day before, and two and a half hours later it is 01:30
    // UTC.
    QTest::newRow("in the jump, with seconds") << "2025-03-30 02:30:00"
                                               << "2025-03-30T01:30:00Z";
    QTest::newRow("in the jump, German") << "30.03.2025, 02:30"
                                         << "2025-03-30T01:30:00Z";
    QTest::newRow("in the jump, AM/PM") << "3/30/2025 2:30 AM"
                                        << "2025-03-30T01:30:00Z";
    // Berlin is now two hours ahead of UTC, so 03:30 is the same instant as the skipped 02:30
    // above.
    QTest::newRow("after the jump") << "2025-03-30 03:30"
                                    << "2025-03-30T01:30:00Z";
}

void TestHistoryCsv::timesTheClocksSkipAreRead()
{
    QFETCH(QString, text);
    QFETCH(QString, utc);
    const QByteArray zone = qgetenv("TZ");
    // qgetenv returns an empty array both for an unset variable and for an empty one. This flag
    // tells them apart, so that the guard can remove a variable that was not there before.
    const bool hadZone = qEnvironmentVariableIsSet("TZ");
    // The guard also runs when a check below fails and returns early. TZ belongs to the whole
    // process, so the tests that follow would otherwise go on in Berlin's time.
    const auto restore = qScopeGuard([&] {
        if (hadZone)
            qputenv("TZ", zone);
        else
            qunsetenv("TZ");
        tzset();
    });
    qputenv("TZ", "Europe/Berlin");
    // The C library may go on using the zone it read earlier until tzset makes it look at TZ
    // again.
    tzset();
    const auto parsed = parseDate(text);
    QVERIFY2(parsed, "not read");
    // Compared in UTC, because the local time 02:30 does not exist on that day and could not be
    // shown as it was written.
    QCOMPARE(parsed->toUTC().toString(Qt::ISODate), utc);
}

void TestHistoryCsv::columnsAreFoundByName_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("expected"); // exercise|reps|kg|metres|seconds, or the failure

    // The file has no weight unit column, and the 40 is then taken as kilograms.
    QTest::newRow("any order, case and blanks")
        << QByteArray("reps , EXERCISE NAME,weight,date\n8,Row,40,2024-03-05\n") << QStringLiteral("Row|8|40||");
    // Loads are kept in kilograms: 100 lbs are 45.359237 kg, shown with five digits as 45.359.
    QTest::newRow("semicolons") << QByteArray("Date;Exercise Name;Weight;Weight Unit;Reps\n2024-03-05;Row;100;lbs;5\n")
                                << QStringLiteral("Row|5|45.359||");
    // The separator is decided on the first line, also where lines end in CR alone.
    QTest::newRow("semicolons, CR-only lines, a comma in a note")
        << QByteArray("Date;Exercise Name;Weight;Weight Unit;Reps;Notes\r2024-03-05;Row;100;kg;5;slow, then fast\r")
        << QStringLiteral("Row|5|100||");
    // An empty weight means no load at all. A zero would appear between the separators as 0.
    QTest::newRow("bodyweight: no weight")
        << QByteArray("Date,Exercise Name,Weight,Weight Unit,Reps\n2024-03-05,Dip,,,12\n")
        << QStringLiteral("Dip|12|||");
    // Distances are kept in metres: 100 * 0.3048 = 30.48.
    QTest::newRow("distance in feet") << QByteArray(
        "Date,Exercise Name,Distance,Distance Unit,Seconds\n2024-03-05,Sled,100,ft,40\n")
                                      << QStringLiteral("Sled|||30.48|40");
    QTest::newRow("distance without unit: metres")
        << QByteArray("Date,Exercise Name,Distance\n2024-03-05,Row,2000\n") << QStringLiteral("Row|||2000|");
    QTest::newRow("no date column") << QByteArray("Day,Exercise Name\n2024-03-05,Row\n")
                                    << QStringLiteral(
                                           "Exception: The file is not a history CSV: the column \"Date\" is missing.");
    QTest::newRow("no exercise column")
        << QByteArray("Date,Exercise\n2024-03-05,Row\n")
        << QStringLiteral("Exception: The file is not a history CSV: the column \"Exercise Name\" is missing.");
}

void TestHistoryCsv::columnsAreFoundByName()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, expected);
    QString got;
    try {
        const ParsedHistory parsed = parseHistoryCsv(file);
        // A row that expects values must parse without problems. A missing column does not get
        // this far: it throws, and the catch below turns the message into the text that is
        // compared.
        QCOMPARE(parsed.problems, QList<LineProblem>());
        QCOMPARE(parsed.workouts.size(), 1);
        const ImportedSet &set = parsed.workouts.first().sets.first();
        // Gives an empty text for a value that is not set. The cast lets the same lambda take
        // whole numbers and fractions, and five digits hide the rounding of converted units.
        const auto n = [](const auto &v) { return v ? QString::number(double(*v), 'g', 5) : QString(); };
        got = QStringList{set.exerciseName, n(set.reps), n(set.load), n(set.distanceMetres), n(set.seconds)}.join(
            QLatin1Char('|'));
    } catch (...) {
        got = describeException(std::current_exception());
    }
    QCOMPARE(got, expected);
}

void TestHistoryCsv::previewCountsTheFileAndNamesNewExercises()
{
    // The catalogue's spelling differs in case and blanks: still the same exercise.
    addExercise(QStringLiteral("Squat (Barbell)"));
    // The file is read once, and the parsed result is handed on to the preview, which compares it
    // with the store.
    const auto parsed = await(readHistoryCsv(fixture("common_layout.csv")));
    const HistoryImportPreview preview = await(previewHistoryCsv(m_db.get(), parsed));
    QCOMPARE(preview.workouts, 3);
    QCOMPARE(preview.sets, 8);
    QCOMPARE(preview.exercises, 5);
    // Five exercises less the squat already in the catalogue leave four.
    QCOMPARE(preview.newExercises, (QStringList{QStringLiteral("Bench Press (Barbell)"), QStringLiteral("Push Up"),
                                                QStringLiteral("Plank"), QStringLiteral("Running")}));
    QCOMPARE(preview.workoutsAlreadyPresent, 0);
    QCOMPARE(preview.problems, QList<LineProblem>());

    // Another tracker's layout: three sets in two workouts.
    const auto other = await(readHistoryCsv(fixture("other_tracker.csv")));
    const HistoryImportPreview second = await(previewHistoryCsv(m_db.get(), other));
    QCOMPARE(second.workouts, 2);
    QCOMPARE(second.sets, 3);
    // The bench press is listed as new again: the preview of the first file named it but did not
    // add it to the catalogue.
    QCOMPARE(second.newExercises, (QStringList{QStringLiteral("Bench Press (Barbell)"), QStringLiteral("Cycling")}));
}

void TestHistoryCsv::unreadableLinesAreListedAndRefused()
{
    const QStringList before = snapshot();
    // Reading does not throw for a bad line. It collects the line number and the reason and goes
    // on, so that the preview can show all problems at once; the import is what refuses the file.
    const auto parsed = await(readHistoryCsv(fixture("bad_lines.csv")));
    const QList<LineProblem> expected{
        {3, QStringLiteral("The date \"2024-13-45 18:30\" cannot be read.")},
        {4, QStringLiteral("The weight \"sixty\" is not a number.")},
        {5, QStringLiteral("The weight unit \"stone\" is unknown (kg or lbs).")},
        {6, QStringLiteral("The exercise name is missing.")},
        {7, QStringLiteral("The reps \"-3\" is not a whole number of zero or more.")},
    };
    QCOMPARE(parsed->problems, expected);
    const HistoryImportPreview preview = await(previewHistoryCsv(m_db.get(), parsed));
    // The one readable line is still counted, although the import will not take it without the
    // others.
    QCOMPARE(preview.sets, 1);
    QCOMPARE(preview.problems, expected);
    const QString error =
        errorOf([&] { await(importHistoryCsv(m_db.get(), parsed, std::make_shared<ImportControl>())); });
    // Only the beginning is compared: the message opens with the first bad line and may go on
    // after it.
    QVERIFY2(error.startsWith(QStringLiteral("Exception: The file has lines that cannot be read, so nothing was "
                                             "imported. Line 3: The date \"2024-13-45 18:30\" cannot be read.")),
             qPrintable(error));
    QCOMPARE(snapshot(), before);
}

void TestHistoryCsv::importStoresTheValuesAsTheWorkoutLogDoes()
{
    const QString squat = addExercise(QStringLiteral("Squat (Barbell)"));
    const HistoryImportResult result = importFile(fixture("common_layout.csv"));
    // Three workouts and eight sets are added and four exercises created, one fewer than the file
    // names because the squat exists; no workout was there before.
    QCOMPARE(result, (HistoryImportResult{3, 8, 4, 0}));

    const QList<WorkoutOverview> history = await(m_db->getWorkoutHistory(10, 0));
    QCOMPARE(history.size(), 3);
    // The history comes newest first, so the workout of 5 March is the last entry and the run is
    // the first.
    const WorkoutOverview &push = history.last();
    QCOMPARE(push.name, QStringLiteral("Push Day"));
    QCOMPARE(push.startedAt, QDateTime(QDate(2024, 3, 5), QTime(18, 30)));
    // The store keeps a finish time, not a duration: 1h 5m puts it 65 * 60 = 3900 seconds after
    // the start.
    QCOMPARE(push.startedAt.secsTo(*push.finishedAt), qint64(65 * 60));
    QCOMPARE(push.setsDone, 4);

    const auto detail = await(m_db->getWorkoutDetail(push.id, QString()));
    QVERIFY(detail);
    QCOMPARE(detail->session.notes, std::optional<QString>(QStringLiteral("Felt strong, slept 8h")));
    QCOMPARE(detail->exercises.size(), 2);
    const WorkoutExercise &bench = detail->exercises[0];
    QCOMPARE(bench.exercise.type, QStringLiteral("reps"));
    QCOMPARE(bench.exercise.intensityUnit, QStringLiteral("weight"));
    QCOMPARE(bench.sets[1].weight, std::optional<double>(62.5));
    QCOMPARE(bench.sets[1].reps, std::optional<qint64>(8));
    // The line break inside the quoted note and the quotes doubled in the file must reach the
    // store as the user wrote them.
    QCOMPARE(bench.sets[1].notes, std::optional<QString>(QStringLiteral("Paused reps\r\nlast one \"grindy\"")));
    const WorkoutExercise &pushUp = detail->exercises[1];
    // A new exercise without any weight gets the unit "none", and its sets keep an unset weight
    // instead of zero.
    QCOMPARE(pushUp.exercise.intensityUnit, QStringLiteral("none"));
    QCOMPARE(pushUp.sets[0].weight, std::optional<double>());
    QCOMPARE(pushUp.sets[0].reps, std::optional<qint64>(15));

    const auto legs = await(m_db->getWorkoutDetail(history[1].id, QString()));
    QCOMPARE(legs->exercises[0].exercise.id, squat); // matched without case and blanks
    // The file gives 225 pounds, stored as about 102.06 kg. The conversion is done in floating
    // point, so a tiny difference is allowed.
    QVERIFY(std::fabs(*legs->exercises[0].sets[0].weight - 225 * kKilogramsPerPound) < 1e-9);
    QCOMPARE(legs->exercises[1].exercise.type, QStringLiteral("timer"));
    QCOMPARE(legs->exercises[1].sets[0].durationSeconds, std::optional<qint64>(60));

    const auto run = await(m_db->getWorkoutDetail(history[0].id, QString()));
    // The file has no column for an exercise's type, so it has to follow from the values: a
    // distance decides it even where seconds are given too, and both values are kept.
    QCOMPARE(run->exercises[0].exercise.type, QStringLiteral("distance"));
    QCOMPARE(run->exercises[0].sets[0].distanceMeters, std::optional<double>(5200));
    QCOMPARE(run->exercises[0].sets[0].reps, std::optional<qint64>());
    QCOMPARE(run->exercises[0].sets[0].durationSeconds, std::optional<qint64>(1930));
    // New exercises get their configurations like those made in the form.
    QVERIFY(await(m_db->getPhaseConfig(run->exercises[0].exercise.id, await(m_db->getAllPhases()).first().id)));
}

void TestHistoryCsv::secondImportAddsNothing()
{
    QCOMPARE(importFile(fixture("common_layout.csv")).workoutsAdded, 3);
    const QStringList once = snapshot();
    const auto parsed = await(readHistoryCsv(fixture("common_layout.csv")));
    const HistoryImportPreview preview = await(previewHistoryCsv(m_db.get(), parsed));
    // Workouts are recognised in the preview already, before anything is written, so the user sees
    // in advance that nothing will be added.
    QCOMPARE(preview.workoutsAlreadyPresent, 3);
    QCOMPARE(preview.newExercises, QStringList());
    QCOMPARE(importFile(fixture("common_layout.csv")), (HistoryImportResult{0, 0, 0, 3}));
    // The result counts workouts, sets and exercises; the snapshot also shows that no phase
    // configuration was added or altered on the second run.
    QCOMPARE(snapshot(), once);

    // Our own export of that history, read back into the same store, adds nothing either.
    const QString exported = m_dir->filePath(QStringLiteral("history.csv"));
    await(exportHistoryCsv(m_db.get(), exported, ExistingFile::keepUnlessEarlierExport));
    // The export writes weights in kilograms, so the sets first read in pounds come back as other
    // text. They must still be recognised as the same workouts.
    QCOMPARE(importFile(exported), (HistoryImportResult{0, 0, 0, 3}));
    QCOMPARE(snapshot(), once);

    // A workout with the same date and name but other sets is a workout of its own.
    const QByteArray changed = QByteArray("Date,Workout Name,Exercise Name,Weight,Reps\n"
                                          "2024-03-07 07:15:00,Legs,Squat (Barbell),100,5\n");
    // Same start and same name as the stored leg day, but a single set of 100 kg, so it is added
    // and not taken for a repetition.
    QCOMPARE(importFile(writeTemp(QStringLiteral("changed.csv"), changed)).workoutsAdded, 1);
}

void TestHistoryCsv::exportWritesTheCommonLayoutAndReadsBackTheSame()
{
    importFile(fixture("common_layout.csv"));
    // A set left unchecked is not part of the history.
    const QString running = await(m_db->getWorkoutHistory(1, 0)).first().id;
    const auto detail = await(m_db->getWorkoutDetail(running, QString()));
    await(m_db->setWorkoutSetCompleted(detail->exercises[0].sets[0].id, false));

    const QString first = m_dir->filePath(QStringLiteral("first.csv"));
    const HistoryExportSummary summary =
        await(exportHistoryCsv(m_db.get(), first, ExistingFile::keepUnlessEarlierExport));
    // Three workouts less the run leave two, and eight sets less its one leave seven.
    QCOMPARE(summary.workouts, 2);
    QCOMPARE(summary.sets, 7);
    QFile file(first);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // The file starts with the UTF-8 byte order mark, which tells spreadsheet programs the
    // encoding, and its lines end in CRLF. The column order is part of the layout, so a changed
    // header fails here.
    QVERIFY(bytes.startsWith("\xEF\xBB\xBF"
                             "Date,Workout Name,Duration,Exercise Name,Set Order,Weight,Weight Unit,"
                             "Reps,Distance,Distance Unit,Seconds,Notes,Workout Notes,Set Type,RPE\r\n"));
    // Quotes inside a note are doubled and its line break stays inside the quoted field. The two
    // distance columns, the seconds and the last column are empty because the set has no such
    // values.
    QVERIFY2(bytes.contains("2024-03-05 18:30:00,Push Day,1h 5m,Bench Press (Barbell),2,62.5,kg,8,,,,"
                            "\"Paused reps\r\nlast one \"\"grindy\"\"\",\"Felt strong, slept 8h\",working,\r\n"),
             bytes.constData());
    // Without a weight the unit stays empty too, so that the set reads back as having no load.
    QVERIFY(bytes.contains(",Push Up,1,,,15,"));

    // Into an empty store and out again: the same file.
    m_db.reset();
    m_db = std::make_unique<AppDatabase>(m_dir->filePath(QStringLiteral("other.sqlite")));
    QCOMPARE(importFile(first).setsAdded, 7);
    const QString second = m_dir->filePath(QStringLiteral("second.csv"));
    await(exportHistoryCsv(m_db.get(), second, ExistingFile::keepUnlessEarlierExport));
    QFile again(second);
    QVERIFY(again.open(QIODevice::ReadOnly));
    // Comparing the bytes covers the order of workouts and sets, the number format and the quoting
    // together. A load that changed by one digit on its way through text and store would show
    // here.
    QCOMPARE(again.readAll(), bytes);
}

void TestHistoryCsv::exportReplacesOnlyItsOwnEarlierFiles()
{
    importFile(fixture("common_layout.csv"));
    const QString notes = writeTemp(QStringLiteral("notes.csv"), QByteArray("my,own\nfile,here\n"));
    // In this mode an existing file is replaced only if it is recognised as an export of this
    // program. The comparison below shows that the refusal left its bytes alone.
    QCOMPARE(errorOf([&] { await(exportHistoryCsv(m_db.get(), notes, ExistingFile::keepUnlessEarlierExport)); }),
             QStringLiteral("Exception: \"%1\" already exists and is not a Liftora history export; nothing was "
                            "written.")
                 .arg(notes));
    QFile kept(notes);
    QVERIFY(kept.open(QIODevice::ReadOnly));
    QCOMPARE(kept.readAll(), QByteArray("my,own\nfile,here\n"));
    kept.close();

    // An earlier export is replaced; so is any file once the user said so.
    const QString earlier = m_dir->filePath(QStringLiteral("earlier.csv"));
    await(exportHistoryCsv(m_db.get(), earlier, ExistingFile::keepUnlessEarlierExport));
    // The first call creates the file; the second finds it, recognises it as an earlier export and
    // writes it again with all eight sets.
    QCOMPARE(await(exportHistoryCsv(m_db.get(), earlier, ExistingFile::keepUnlessEarlierExport)).sets, 8);
    QCOMPARE(await(exportHistoryCsv(m_db.get(), notes, ExistingFile::replace)).sets, 8);

    // Consent to replace covers regular files only: a folder is refused even with
    // ExistingFile::replace.
    QCOMPARE(errorOf([&] { await(exportHistoryCsv(m_db.get(), m_dir->path(), ExistingFile::replace)); }),
             QStringLiteral("Exception: \"%1\" is not a regular file; nothing was written.").arg(m_dir->path()));
    // A bare name would depend on the directory the program was started in, so a full path is
    // required in this mode as well.
    QCOMPARE(
        errorOf([&] { await(exportHistoryCsv(m_db.get(), QStringLiteral("history.csv"), ExistingFile::replace)); }),
        QStringLiteral("Exception: \"history.csv\" is not a full path of a file on this computer."));
}

void TestHistoryCsv::cancelLeavesTheStoreUnchanged()
{
    const QStringList before = snapshot();
    const auto parsed = await(readHistoryCsv(fixture("common_layout.csv")));
    // The control is shared between the caller and the running import, so that a cancel can be
    // asked for from outside while the import holds on to it.
    auto control = std::make_shared<ImportControl>();
    // Asked before the first workout is written: the new exercises are already in the
    // transaction and must go again.
    control->cancelRequested = true;
    QCOMPARE(errorOf([&] { await(importHistoryCsv(m_db.get(), parsed, control)); }),
             QStringLiteral("Exception: The import was cancelled; nothing was changed."));
    // The snapshot includes exercises and phase configurations, so an equal one shows that the
    // rollback took those rows along and not just the workouts.
    QCOMPARE(snapshot(), before);
}

void TestHistoryCsv::badInputLeavesTheStoreUnchanged_data()
{
    // The word chooses the branch that makes the file. In the expected text %1 stands for the
    // file's path, which is known only once the test runs.
    QTest::addColumn<QString>("setup"); // how the file is made
    QTest::addColumn<QString>("expected");
    QTest::newRow("missing") << QStringLiteral("missing")
                             << QStringLiteral("Exception: The file \"%1\" does not exist.");
    QTest::newRow("folder") << QStringLiteral("folder") << QStringLiteral("Exception: \"%1\" is not a regular file.");
    QTest::newRow("pipe") << QStringLiteral("pipe") << QStringLiteral("Exception: \"%1\" is not a regular file.");
    // The file is one byte over the limit, which disappears in the rounding: that is why the
    // message gives 200 MB for both sizes.
    QTest::newRow("over 200 MB") << QStringLiteral("huge")
                                 << QStringLiteral(
                                        "Exception: The file \"%1\" is 200 MB, larger than the 200 MB an import reads; "
                                        "nothing was read.");
    QTest::newRow("empty") << QStringLiteral("empty") << QStringLiteral("Exception: The file is empty.");
    QTest::newRow("binary") << QStringLiteral("binary")
                            << QStringLiteral("Exception: The file is not a text file: it holds binary data (line 2).");
    QTest::newRow("not UTF-8") << QStringLiteral("latin1")
                               << QStringLiteral("Exception: The file is not UTF-8 text (line 2).");
    // Lines ended by CR alone are counted as the reader counts them.
    QTest::newRow("binary, CR-only lines") << QStringLiteral("binary cr")
                                           << QStringLiteral("Exception: The file is not a text file: it holds binary "
                                                             "data (line 3).");
    QTest::newRow("not UTF-8, CR-only lines")
        << QStringLiteral("latin1 cr") << QStringLiteral("Exception: The file is not UTF-8 text (line 3).");
    // The first line is taken as the header, whatever the file holds, and since no layout matches
    // the message lists what can be read.
    QTest::newRow("JSON") << QStringLiteral("json")
                          << QStringLiteral(
                                 "Exception: The file's header matches no layout Liftora reads. It reads the "
                                 "exports of Strong, Hevy and FitNotes and its own history CSV (Date, Workout "
                                 "Name, Duration, Exercise Name, Set Order, Weight, Weight Unit, Reps, "
                                 "Distance, Distance Unit, Seconds, Notes, Workout Notes, Set Type, RPE).");
    QTest::newRow("open quote") << QStringLiteral("quote")
                                << QStringLiteral("Exception: Line 3: a quoted field is not closed.");
    QTest::newRow("unreadable date") << QStringLiteral("date")
                                     << QStringLiteral("Exception: The file has lines that cannot be read, so nothing "
                                                       "was imported. Line 3: The date \"31.02.2024\" cannot be read.");
    QTest::newRow("unreadable number")
        << QStringLiteral("number")
        << QStringLiteral("Exception: The file has lines that cannot be read, so nothing was imported. Line 2: The "
                          "seconds \"1e\" is not a number.");
    QTest::newRow("long name") << QStringLiteral("name")
                               << QStringLiteral("Exception: The file has lines that cannot be read, so nothing was "
                                                 "imported. Line 2: The exercise name is longer than 100 characters.");
}

void TestHistoryCsv::badInputLeavesTheStoreUnchanged()
{
    QFETCH(QString, setup);
    QFETCH(QString, expected);
    // The store is filled first, so that a refused import is checked against existing rows and not
    // just against empty tables.
    importFile(fixture("common_layout.csv"));
    const QStringList before = snapshot();
    const QByteArray header("Date,Workout Name,Exercise Name,Reps,Seconds\n");
    // The setup "missing" has no branch below: the path is used as it is, with no file behind it.
    QString path = m_dir->filePath(QStringLiteral("input.csv"));
    if (setup == QLatin1String("folder")) {
        path = m_dir->filePath(QStringLiteral("folder.csv"));
        QVERIFY(QDir().mkpath(path));
    } else if (setup == QLatin1String("pipe")) {
        // Opening a pipe for reading waits until someone writes to it. The kind of file has to be
        // checked before it is opened, or the import would hang here.
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    } else if (setup == QLatin1String("huge")) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QVERIFY(file.resize(kMaxHistoryCsvBytes + 1)); // sparse: nothing is written
    } else if (setup == QLatin1String("empty")) {
        // Not a file of zero bytes: it holds a byte order mark and one line break, which is still
        // no content.
        writeTemp(QStringLiteral("input.csv"), "\xEF\xBB\xBF\r\n");
    } else if (setup == QLatin1String("binary")) {
        writeTemp(QStringLiteral("input.csv"), header + QByteArray("\x89PNG\0\0\x1a", 7));
    } else if (setup == QLatin1String("latin1")) {
        // The byte FC cannot occur in UTF-8. The letters b and e are written as escapes because
        // both are hex digits and would otherwise be read as part of the escape before them.
        writeTemp(QStringLiteral("input.csv"), header + "2024-03-05,Gym,Kniebeuge \xfc\x62\x65r,5,\n");
    } else if (setup == QLatin1String("binary cr")) {
        writeTemp(QStringLiteral("input.csv"),
                  "Date,Exercise Name,Reps\r2024-03-05,Row,5\r" + QByteArray("\x89PNG\0\0", 6));
    } else if (setup == QLatin1String("latin1 cr")) {
        writeTemp(QStringLiteral("input.csv"),
                  "Date,Exercise Name,Reps\r2024-03-05,Row,5\r2024-03-05,K\xfc\x62\x65r,5\r");
    } else if (setup == QLatin1String("json")) {
        writeTemp(QStringLiteral("input.csv"), "{\"format\": \"liftora-backup\", \"rows\": []}\n");
    } else if (setup == QLatin1String("quote")) {
        writeTemp(QStringLiteral("input.csv"), header + "2024-03-05,Gym,Row,5,\n2024-03-05,\"Gym,Row,5,\n");
    } else if (setup == QLatin1String("date")) {
        writeTemp(QStringLiteral("input.csv"), header + "05.03.2024,Gym,Row,5,\n31.02.2024,Gym,Row,5,\n");
    } else if (setup == QLatin1String("number")) {
        writeTemp(QStringLiteral("input.csv"), header + "2024-03-05,Gym,Plank,,1e\n");
    } else if (setup == QLatin1String("name")) {
        // 101 characters are one more than an exercise name may have.
        writeTemp(QStringLiteral("input.csv"), header + "2024-03-05,Gym," + QByteArray(101, 'x') + ",5,\n");
    }
    const QString error = errorOf([&] { importFile(path); });
    // QString::arg warns when its text has no place marker, so the path is filled in only where
    // the message names it.
    QCOMPARE(error, expected.contains(QLatin1String("%1")) ? expected.arg(path) : expected);
    QCOMPARE(snapshot(), before);
}

void TestHistoryCsv::formulaCellsAreProtected_data()
{
    QTest::addColumn<QString>("value"); // a name or note in the store
    QTest::addColumn<QString>("cell"); // as the export writes it

    QTest::newRow("command") << QStringLiteral("=cmd|' /C calc'!A0") << QStringLiteral("'=cmd|' /C calc'!A0");
    QTest::newRow("plus") << QStringLiteral("+1 set") << QStringLiteral("'+1 set");
    QTest::newRow("minus") << QStringLiteral("-5 kg, failed") << QStringLiteral("'-5 kg, failed");
    QTest::newRow("at") << QStringLiteral("@SUM(A1)") << QStringLiteral("'@SUM(A1)");
    QTest::newRow("tab") << QStringLiteral("\t=1+1") << QStringLiteral("'\t=1+1");
    // A carriage return in front is covered like a tab: the cell is protected although the formula
    // sign is only its second character.
    QTest::newRow("carriage return") << QStringLiteral("\r=1+1") << QStringLiteral("'\r=1+1");
    // Reading our own file takes one apostrophe away from such a cell. Without a third one here
    // the stored text ''=1 would come back as '=1.
    QTest::newRow("apostrophes before a formula") << QStringLiteral("''=1") << QStringLiteral("'''=1");
    // An apostrophe in front of ordinary text gets no addition and, read back from our own file,
    // is not taken away either.
    QTest::newRow("apostrophe before text") << QStringLiteral("'Tis heavy") << QStringLiteral("'Tis heavy");
    QTest::newRow("formula sign inside") << QStringLiteral("Curl = 3x8") << QStringLiteral("Curl = 3x8");
}

void TestHistoryCsv::formulaCellsAreProtected()
{
    QFETCH(QString, value);
    QFETCH(QString, cell);
    QCOMPARE(protectedCell(value), cell);

    // Every text column of an export, while a negative load the export writes stays a number.
    HistoryExportSet set;
    set.sessionId = QStringLiteral("s1");
    set.startedAt = QDateTime(QDate(2024, 3, 5), QTime(18, 30));
    set.finishedAt = set.startedAt.addSecs(600);
    set.workoutName = value;
    set.workoutNotes = value;
    set.exerciseName = value;
    set.exerciseType = QStringLiteral("reps");
    set.intensityUnit = QStringLiteral("weight");
    set.setNumber = 1;
    set.reps = 8;
    // A number that starts with a minus looks like the protected texts, which is why the weight is
    // set negative here.
    set.weight = -2.5;
    set.notes = value;
    const QByteArray bytes = writeHistoryCsv({set});
    const QList<csv::Record> records = csv::read(QString::fromUtf8(bytes));
    QCOMPARE(records.size(), 2);
    const QStringList &fields = records[1].fields;
    // Counted from zero these are the workout name, the exercise name, the notes and the workout
    // notes.
    for (const int column : {1, 3, 11, 12})
        QCOMPARE(fields[column], cell);
    // An apostrophe would turn the number into text for a spreadsheet, so number columns are
    // written without one.
    QCOMPARE(fields[5], QStringLiteral("-2.5"));

    // Our own file reads back without the apostrophe (blanks around are trimmed as always).
    const ParsedHistory parsed = parseHistoryCsv(bytes);
    QCOMPARE(parsed.problems, QList<LineProblem>());
    const ImportedWorkout &workout = parsed.workouts.first();
    // The apostrophe goes first and the blanks after it: a tab followed by =1+1 is written with an
    // apostrophe in front and comes back as =1+1, without the tab.
    QCOMPARE(workout.name, value.trimmed());
    QCOMPARE(workout.notes, value.trimmed());
    QCOMPARE(workout.sets.first().exerciseName, value.trimmed());
    QCOMPARE(workout.sets.first().notes, value.trimmed());
    QCOMPARE(*workout.sets.first().load, -2.5);

    // Another tracker's file is taken as it is: the apostrophe was its user's.
    const ParsedHistory other =
        parseHistoryCsv("Date,Exercise Name,Notes\n2024-03-05," + csv::field(cell).toUtf8() + ",x\n");
    // The three columns of this header are not our layout, so nothing marks the apostrophe as ours
    // and it stays part of the name.
    QCOMPARE(other.workouts.first().sets.first().exerciseName, cell.trimmed());
}

void TestHistoryCsv::exportIsOwnerOnlyUnderAnyUmask()
{
    importFile(fixture("common_layout.csv"));
    const QString created = m_dir->filePath(QStringLiteral("new.csv"));
    const QString replaced = writeTemp(QStringLiteral("open.csv"), "my,own\n");
    // The file to be replaced starts out readable and writable by others, to show that an export
    // does not take over the old permissions.
    QVERIFY(QFile::setPermissions(replaced, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup
                                                | QFileDevice::ReadOther | QFileDevice::WriteOther));
    // With a umask of 0 the system takes no permissions away, so the mode seen below must come
    // from the export itself. The old value is put back before the checks, since a failing check
    // returns from the function.
    const mode_t previous = ::umask(0);
    await(exportHistoryCsv(m_db.get(), created, ExistingFile::keepUnlessEarlierExport));
    await(exportHistoryCsv(m_db.get(), replaced, ExistingFile::replace));
    ::umask(previous);
    for (const QString &path : {created, replaced}) {
        struct stat info {};
        QCOMPARE(::stat(QFile::encodeName(path).constData(), &info), 0);
        // The mask drops the bits for the kind of file and keeps the permissions, which must be
        // reading and writing for the owner and nothing else.
        QCOMPARE(info.st_mode & 07777, mode_t(0600));
    }
}

void TestHistoryCsv::refusalsQuoteAShortValue_data()
{
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("reason"); // %1: the value as shown

    QTest::newRow("date") << QStringLiteral("Date") << QStringLiteral("The date \"%1\" cannot be read.");
    QTest::newRow("weight") << QStringLiteral("Weight") << QStringLiteral("The weight \"%1\" is not a number.");
    QTest::newRow("weight unit") << QStringLiteral("Weight Unit")
                                 << QStringLiteral("The weight unit \"%1\" is unknown (kg or lbs).");
    // The value is no number at all, so the message differs from the one for a negative count such
    // as -3.
    QTest::newRow("reps") << QStringLiteral("Reps") << QStringLiteral("The reps \"%1\" is not a number.");
    QTest::newRow("distance unit") << QStringLiteral("Distance Unit")
                                   << QStringLiteral("The distance unit \"%1\" is unknown (m, km, mi, ft or yd).");
    QTest::newRow("duration") << QStringLiteral("Duration") << QStringLiteral("The duration \"%1\" cannot be read.");
}

void TestHistoryCsv::refusalsQuoteAShortValue()
{
    QFETCH(QString, column);
    QFETCH(QString, reason);
    // A megabyte in one field, with a line break in it.
    const QString value = QStringLiteral("x\ny") + QString(1 << 20, u'9') + QStringLiteral("end");
    QStringList header{QStringLiteral("Date"), QStringLiteral("Exercise Name"), QStringLiteral("Weight"),
                       QStringLiteral("Distance")};
    QStringList fields{QStringLiteral("2024-03-05"), QStringLiteral("Row"), QStringLiteral("40"), QStringLiteral("5")};
    // A column already in the header gets the long value in place of its valid one; any other is
    // appended. The remaining fields stay readable, so exactly one problem can be expected.
    if (const qsizetype at = header.indexOf(column); at >= 0) {
        fields[at] = value;
    } else {
        header << column;
        fields << value;
    }
    // Written through csv::line because the value contains a line break and has to be quoted to
    // stay one field.
    const ParsedHistory parsed = parseHistoryCsv((csv::line(header) + csv::line(fields)).toUtf8());
    QCOMPARE(parsed.problems.size(), 1);
    // The line break is shown as a blank. The start keeps 3 + 47 = 50 characters and the end 26 +
    // 3 = 29; with the ellipsis between them that makes 80, the size checked below.
    const QString shown =
        QStringLiteral("x y") + QString(47, u'9') + QChar(0x2026) + QString(26, u'9') + QStringLiteral("end");
    QCOMPARE(shown.size(), kMaxShownValue);
    QCOMPARE(shownValue(value), shown);
    QCOMPARE(parsed.problems.first().reason, reason.arg(shown));

    // A path of any length is quoted short too.
    const QString path = m_dir->filePath(QString(4000, u'p') + QStringLiteral(".csv"));
    const QString missing = errorOf([&] { readHistoryFile(path); });
    QCOMPARE(missing, QStringLiteral("Exception: The file \"%1\" does not exist.").arg(shownValue(path)));
}

void TestHistoryCsv::longTextsRefuseTheirLine()
{
    // A text of exactly the limit is accepted and one character more is refused, so the pair holds
    // the limit from both sides.
    const QString longest(kMaxImportedText, u'n');
    const QString over = longest + QLatin1Char('!');
    // Builds a file of one set with the three given texts and returns just its problems.
    // Everything else in the line is valid, so a problem can only come from the text under test.
    const auto problemsOf = [](const QString &workoutName, const QString &notes, const QString &workoutNotes) {
        return parseHistoryCsv(
                   (csv::line({QStringLiteral("Date"), QStringLiteral("Workout Name"), QStringLiteral("Exercise Name"),
                               QStringLiteral("Notes"), QStringLiteral("Workout Notes")})
                    + csv::line(
                        {QStringLiteral("2024-03-05"), workoutName, QStringLiteral("Row"), notes, workoutNotes}))
                       .toUtf8())
            .problems;
    };
    QCOMPARE(problemsOf(longest, longest, longest), QList<LineProblem>());
    // An overlong text is not cut to fit: its line is refused with a message naming the field, so
    // no note is shortened unnoticed.
    QCOMPARE(problemsOf(QString(), over, QString()),
             (QList<LineProblem>{{2, QStringLiteral("The notes are longer than 10000 characters.")}}));
    QCOMPARE(problemsOf(QString(), QString(), over),
             (QList<LineProblem>{{2, QStringLiteral("The workout notes are longer than 10000 characters.")}}));
    QCOMPARE(problemsOf(over, QString(), QString()),
             (QList<LineProblem>{{2, QStringLiteral("The workout name is longer than 10000 characters.")}}));
}

void TestHistoryCsv::endlessLinesAreKeptOnlyInPart()
{
    // A field of millions of characters, then a line of separators alone: each is kept only up
    // to what a line can hold (four megabytes of text, 1024 fields), its line refused, the rest read.
    constexpr qsizetype longest = 1 << 22;
    constexpr qsizetype most = 1024;
    // The field is three times as long as a line may be, and 3 * 1024 separators alone would make
    // 3073 fields. The last line is ordinary and shows that reading goes on.
    const QString text = QStringLiteral("Date,Exercise Name,Notes\n2024-03-05,Row,") + QString(3 * longest, u'x')
                         + QStringLiteral("\n") + QString(3 * most, u',') + QStringLiteral("\n2024-03-06,Row,ok\n");
    const QList<csv::Record> records = csv::read(text);
    // The header and three lines: the overlong ones remain as records, so the numbers of the lines
    // after them stay right.
    QCOMPARE(records.size(), 4);
    QVERIFY(records[1].fields.last().size() <= longest);
    // Fields after the 1024th are dropped while the line is still being read, which bounds the
    // memory a line of separators can take.
    QCOMPARE(records[2].fields.size(), most);
    QCOMPARE(records[3].fields.last(), QStringLiteral("ok"));

    const QString reason =
        QStringLiteral("The line holds more than 4194304 characters or 1024 fields, more than any history's line.");
    const ParsedHistory parsed = parseHistoryCsv(text.toUtf8());
    // Both shortened lines are reported, so what was kept of them is not taken for a complete set;
    // the one set counted is that of the last line.
    QCOMPARE(parsed.problems, (QList<LineProblem>{{2, reason}, {3, reason}}));
    QCOMPARE(parsed.setCount, 1);
}

QTEST_GUILESS_MAIN(TestHistoryCsv)
#include "tst_history_csv.moc"
