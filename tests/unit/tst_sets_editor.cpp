// The sets editor's decisions, headless: number and time formats, swipe steps, the rows' labels
// and writes, the drop arithmetic, the delete zone and the auto-scroll; then the editor's state
// against a real store (reorder, delete by drop, configuration lookup, the rows' writes).
#include "core/l10n/locale_notifier.h"
#include "core/navigation/navigator.h"
#include "core/providers/workout_settings.h"
#include "features/exercises/screens/exercise_form_state.h"
#include "core/widgets/value_input_logic.h"
#include "core/widgets/value_inputs_qml.h"
#include "features/exercises/widgets/set_row_state.h"
#include "core/widgets/sets_editor_logic.h"
#include "features/exercises/widgets/sets_for_phase_state.h"
#include "sets_editor_fixture.h"

#include <QAbstractItemModelTester>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>

using namespace liftora;
using namespace liftora::sets_editor;
using liftora::test::await;
using liftora::test::waitUntil;
using OptInt = std::optional<qint64>;
using OptReal = std::optional<double>;

// The data tables use these optionals as column types, and QTest keeps column values through Qt's
// metatype system. An empty optional in a row means "no value", which is kept apart from a value
// of 0.
Q_DECLARE_METATYPE(OptInt)
Q_DECLARE_METATYPE(OptReal)
Q_DECLARE_METATYPE(std::optional<QRectF>)

namespace {
// Builds a set in memory only; nothing reaches a store. All targets, the intensity and the notes
// are left unset, so a test that needs them fills them in itself, and a target found afterwards
// must come from the code under test.
db::ExercisePhaseSet aSet(const QString &id, qint64 number, const QString &type = QStringLiteral("working"))
{
    db::ExercisePhaseSet s;
    s.id = id;
    s.exercisePhaseConfigId = QStringLiteral("config");
    s.setNumber = number;
    s.setType = type;
    return s;
}

// The numbers match the positions (a is 1, b is 2, c is 3), so after a move both the order of the
// ids and the renumbering can be checked.
QList<db::ExercisePhaseSet> threeSets()
{
    return {aSet("a", 1), aSet("b", 2), aSet("c", 3)};
}
} // namespace

// Qt Test runs each private slot as a test and feeds it from the slot of the same name ending in
// _data. init() and cleanup() surround every test function and every data row, so no store or
// editor state carries over from one row to the next, even when a check fails and leaves the
// function early.
class TestSetsEditor : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // ---- formats and swipes ----
    void formatNumericValue_data();
    void formatNumericValue();
    void parseNumbers_data();
    void parseNumbers();
    void numbersInTheWindowsLanguage_data();
    void numbersInTheWindowsLanguage();
    void preferredUnits_data();
    void preferredUnits();
    void formatTime_data();
    void formatTime();
    void wheelPosition_data();
    void wheelPosition();
    void typedTimeDigits_data();
    void typedTimeDigits();
    void wheelNotches_data();
    void wheelNotches();
    void swipeSteps_data();
    void swipeSteps();
    void swipeVelocity_data();
    void swipeVelocity();

    // ---- rows ----
    void labels_data();
    void labels();
    void loadLabelsAndSuffixes_data();
    void loadLabelsAndSuffixes();
    void savedSetPerRowKind_data();
    void savedSetPerRowKind();
    void savedTimeKeepsTheRow();
    void fieldTexts_data();
    void fieldTexts();
    void newSetCopiesTheLastOfItsType_data();
    void newSetCopiesTheLastOfItsType();

    // ---- dragging arithmetic ----
    void dropArithmetic_data();
    void dropArithmetic();
    void hitTest_data();
    void hitTest();
    void autoScrollStep_data();
    void autoScrollStep();

    // ---- the editor against a real store ----
    void init();
    void cleanup();
    void configurationLookup();
    void reorderThroughTheStore();
    void dropInPlaceWritesNothing();
    void dropOnDeleteZoneSoftDeletes();
    void zoneNotLaidOutIsNeverHit();
    void autoScrollMovesThePage();
    void rowWritesThroughTheStore();
    void rowFollowsTypeAndLanguage();
    void rowInGermanAndPounds();
    void formsAddButtonCopiesTheLastSet();

private:
    // An empty phaseId selects the fixture's main phase. The returned pointer belongs to m_editor,
    // so it is valid until the next openEditor() or cleanup(), and the caller must not delete it.
    SetsForPhaseState *openEditor(const QString &phaseId = {});
    // Declared before m_editor on purpose: members are destroyed in reverse order, so the editor,
    // which is attached to this store's scope, goes first.
    std::unique_ptr<test::SetsStore> m_store;
    std::unique_ptr<SetsForPhaseState> m_editor;
};

// ---- formats and swipes ----

void TestSetsEditor::formatNumericValue_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("text");
    QTest::newRow("3") << 3.0 << "3";
    QTest::newRow("2.5") << 2.5 << "2.5";
    QTest::newRow("0.75") << 0.75 << "0.75";
    QTest::newRow("0") << 0.0 << "0";
    // Negative zero must lose its sign in the text. The read-back check still holds, because -0.0
    // and 0.0 compare equal.
    QTest::newRow("-0") << -0.0 << "0";
    QTest::newRow("0.1") << 0.1 << "0.1";
    // A large round value is written out in full, without an exponent and without group
    // separators.
    QTest::newRow("100000") << 100000.0 << "100000";
    QTest::newRow("-1.25") << -1.25 << "-1.25";
}

// Checks both directions: the text for a value, and the value read from that text. If the text
// cannot be parsed, the fallback -99 takes its place; no row uses that value, so the failure
// shows.
void TestSetsEditor::formatNumericValue()
{
    QFETCH(double, value);
    QFETCH(QString, text);
    // The namespace is spelled out because the test slot has the same name, and inside the class
    // the member would hide the free function. formatTime, wheelPosition and autoScrollStep are
    // qualified for the same reason.
    QCOMPARE(liftora::formatNumericValue(value), text);
    // The text reads back as the value.
    QCOMPARE(parseDecimal(text).value_or(-99), value);
}

// Each text goes through both parsers, so the table shows where they differ: a point or an
// exponent is fine for a decimal but makes a whole number unreadable. Blanks around the number and
// a leading sign are accepted by both.
void TestSetsEditor::parseNumbers_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<OptInt>("whole");
    QTest::addColumn<OptReal>("decimal");
    QTest::newRow("12") << "12" << OptInt(12) << OptReal(12);
    QTest::newRow("blanks") << " 7 " << OptInt(7) << OptReal(7);
    QTest::newRow("plus") << "+3" << OptInt(3) << OptReal(3);
    QTest::newRow("minus") << "-2" << OptInt(-2) << OptReal(-2);
    QTest::newRow("empty") << "" << OptInt() << OptReal();
    QTest::newRow("letter") << "a" << OptInt() << OptReal();
    QTest::newRow("digits and letter") << "1a" << OptInt() << OptReal();
    QTest::newRow("2.5") << "2.5" << OptInt() << OptReal(2.5);
    QTest::newRow(".5") << ".5" << OptInt() << OptReal(0.5);
    // The exponent form has the value 1000, yet it is not taken as a whole number, although its
    // value is one.
    QTest::newRow("1e3") << "1e3" << OptInt() << OptReal(1000);
    // These parsers know only the point. The comma of German or French is handled one level up, by
    // readField with the language's decimal point.
    QTest::newRow("comma") << "2,5" << OptInt() << OptReal();
    QTest::newRow("nan") << "nan" << OptInt() << OptReal();
    QTest::newRow("inf") << "inf" << OptInt() << OptReal();
    // Twenty nines exceed the qint64 range (about 9.2e18), so the whole number is empty instead of
    // wrapped or cut off. As a double the text rounds to exactly 1e20.
    QTest::newRow("too large") << "99999999999999999999" << OptInt() << OptReal(1e20);
}

void TestSetsEditor::parseNumbers()
{
    QFETCH(QString, text);
    QFETCH(OptInt, whole);
    QFETCH(OptReal, decimal);
    QCOMPARE(parseWholeNumber(text), whole);
    QCOMPARE(parseDecimal(text), decimal);
}

// The columns readable and value together describe three outcomes: a number (true, value), an
// emptied field (true, no value) and refused text (false, no value). The row tests further down
// rely on the difference between the last two, because emptying a field is stored and refused text
// is not.
void TestSetsEditor::numbersInTheWindowsLanguage_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("whole");
    QTest::addColumn<bool>("readable");
    QTest::addColumn<OptReal>("value");
    QTest::newRow("German comma") << "de"
                                  << "105,5" << false << true << OptReal(105.5);
    // The point is accepted beside the comma, so someone typing 105.5 in German gets the same
    // value as with 105,5.
    QTest::newRow("German dot too") << "de"
                                    << "105.5" << false << true << OptReal(105.5);
    QTest::newRow("French comma") << "fr"
                                  << "0,75" << false << true << OptReal(0.75);
    QTest::newRow("English dot") << "en"
                                 << "105.5" << false << true << OptReal(105.5);
    // A comma in English may be a thousands separator: refused rather than guessed at.
    QTest::newRow("English comma") << "en"
                                   << "1,500" << false << false << OptReal();
    // With a point and a comma in one text it is unclear which one marks the decimals, so the text
    // is refused even in German, where 1.000,5 is ordinary notation.
    QTest::newRow("both separators") << "de"
                                     << "1.000,5" << false << false << OptReal();
    QTest::newRow("two commas") << "de"
                                << "1,2,3" << false << false << OptReal();
    QTest::newRow("letter") << "de"
                            << "105,5x" << false << false << OptReal();
    // A blank text is readable but carries no value. This is how a caller recognises a field that
    // was emptied on purpose.
    QTest::newRow("empty is no value") << "de"
                                       << " " << false << true << OptReal();
    QTest::newRow("whole") << "de"
                           << "12" << true << true << OptReal(12);
    // The same text would be fine in a decimal field. In a whole field it is refused, not rounded
    // to 12 or 13.
    QTest::newRow("decimal in a whole field") << "de"
                                              << "12,5" << true << false << OptReal();
}

// Reads a text with the language's decimal point, then writes the value back for decimal fields.
// The write-back uses the language's own point, so a German "105.5" is expected back as "105,5";
// the replace() in the last check builds that expectation.
void TestSetsEditor::numbersInTheWindowsLanguage()
{
    QFETCH(QString, language);
    QFETCH(QString, text);
    QFETCH(bool, whole);
    QFETCH(bool, readable);
    QFETCH(OptReal, value);
    const QChar point = decimalPointFor(language);
    // The table holds de, fr and en only, so "a comma unless English" covers its rows.
    QCOMPARE(point, language == "en" ? QLatin1Char('.') : QLatin1Char(','));
    const FieldReading reading = readField(text, whole, point);
    QCOMPARE(reading.readable, readable);
    QCOMPARE(reading.value, value);
    // What reads back is written back the same way.
    if (value && !whole)
        QCOMPARE(formatNumber(*value, point), QString(text).replace(QLatin1Char('.'), point));
}

// Each row goes both ways through one unit: stored is converted and formatted into shown, and
// typed is read and converted into written. The two directions use different numbers, so an error
// in one cannot cancel an error in the other.
void TestSetsEditor::preferredUnits_data()
{
    QTest::addColumn<QString>("field"); // "load" (a weight exercise) or "distance"
    QTest::addColumn<QString>("unit"); // the preference's code
    QTest::addColumn<QString>("point");
    QTest::addColumn<double>("stored"); // kilograms or metres
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("suffix");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<double>("written");
    QTest::newRow("kg") << "load"
                        << "kg"
                        << "." << 105.5 << "105.5"
                        << "kg"
                        << "102.5" << 102.5;
    QTest::newRow("kg, German") << "load"
                                << "kg"
                                << "," << 105.5 << "105,5"
                                << "kg"
                                << "102,5" << 102.5;
    // Loads show rounded for their unit (0.01 kg, 0.1 lb), also after a conversion.
    QTest::newRow("lbs") << "load"
                         << "lbs"
                         << "." << 105.5 << "232.6"
                         << "lbs"
                         << "232.5" << 232.5 * 0.45359237;
    // 20 kg divided by 0.45359237 is 44.092..., shown with one decimal as 44,1. Typing 45 gives
    // 20.41165665 kg, which is kept unrounded: rounding applies to the shown text, not to the
    // stored value.
    QTest::newRow("lbs, German") << "load"
                                 << "lbs"
                                 << "," << 20.0 << "44,1"
                                 << "lbs"
                                 << "45" << 45 * 0.45359237;
    // 135 lb is stored as 61.23496995 kg. Converting back must show plain 135, without digits left
    // over from the conversion.
    QTest::newRow("lbs, whole") << "load"
                                << "lbs"
                                << "." << 135 * 0.45359237 << "135"
                                << "lbs"
                                << "135" << 135 * 0.45359237;
    // The shown 61.23 is about 0.005 kg below the stored 61.23496995, so saving the shown text
    // would change the load. rowInGermanAndPounds checks that an untouched load is therefore not
    // rewritten from its text.
    QTest::newRow("kg from 135 lbs") << "load"
                                     << "kg"
                                     << "." << 135 * 0.45359237 << "61.23"
                                     << "kg"
                                     << "61.23" << 61.23;
    QTest::newRow("kg from 135 lbs, French") << "load"
                                             << "kg"
                                             << "," << 135 * 0.45359237 << "61,23"
                                             << "kg"
                                             << "61,23" << 61.23;
    // 60.004 rounds to 60.00 for kilograms, and the zeros and the separator are then dropped,
    // which leaves "60" and not "60,00".
    QTest::newRow("kg, trailing zero dropped") << "load"
                                               << "kg"
                                               << "," << 60.004 << "60"
                                               << "kg"
                                               << "60,5" << 60.5;
    // Distances are stored in metres: 400 m is 0,4 km on screen, and a typed 1,25 km is written as
    // 1250 m.
    QTest::newRow("km") << "distance"
                        << "km"
                        << "," << 400.0 << "0,4"
                        << "km"
                        << "1,25" << 1250.0;
    QTest::newRow("metres") << "distance"
                            << "meters"
                            << "." << 2.5 << "2.5"
                            << "m"
                            << "400" << 400.0;
    QTest::newRow("miles") << "distance"
                           << "miles"
                           << "." << 1609.344 << "1"
                           << "mi"
                           << "0.5" << 804.672;
    // 100 m is 328.08... ft, shown with one decimal as 328.1. In the other direction 10 ft is
    // exactly 3.048 m.
    QTest::newRow("feet") << "distance"
                          << "feet"
                          << "." << 100.0 << "328.1"
                          << "ft"
                          << "10" << 3.048;
}

void TestSetsEditor::preferredUnits()
{
    QFETCH(QString, field);
    QFETCH(QString, unit);
    QFETCH(QString, point);
    QFETCH(double, stored);
    QFETCH(QString, shown);
    QFETCH(QString, suffix);
    QFETCH(QString, typed);
    QFETCH(double, written);
    NumberFormat format;
    format.decimalPoint = point.at(0);
    // The one unit code is given to both converters although it fits only one of them. That does
    // no harm, because each row then looks only at the field whose unit it names.
    format.weightUnit = weightUnitFromCode(unit);
    format.distanceUnit = distanceUnitFromCode(unit);
    const bool load = field == "load";
    db::ExercisePhaseSet set = aSet("s", 1);
    (load ? set.intensity : set.targetDistance) = stored;
    QString primary;
    QString intensity;
    // The exercise type decides which text is compared: a reps exercise with a weight load shows
    // the value in the intensity text, a distance exercise shows it in the primary text.
    initFieldTexts(set, load ? ExerciseType::reps : ExerciseType::distance, LoadUnit::weight, format, primary,
                   intensity);
    QCOMPARE(load ? intensity : primary, shown);
    QCOMPARE(load ? loadSuffix(LoadUnit::weight, format) : primarySuffix(RowKind::workingDistance, format), suffix);
    const FieldReading reading =
        load ? readIntensity(LoadUnit::weight, typed, format) : readPrimary(RowKind::workingDistance, typed, format);
    QVERIFY(reading.readable);
    // The value read is a product of floating-point numbers, so a tolerance of 1e-9 is allowed
    // here. Dereferencing the optional assumes that the typed text gave a value, which holds for
    // the texts in the table.
    QVERIFY(qAbs(*reading.value - written) < 1e-9);
    // Loads in other units are never converted.
    QCOMPARE(*readIntensity(LoadUnit::percent, QStringLiteral("80"), format).value, 80.0);
    QCOMPARE(loadSuffix(LoadUnit::percent, format), QStringLiteral("%"));
}

void TestSetsEditor::formatTime_data()
{
    QTest::addColumn<OptInt>("seconds");
    QTest::addColumn<QString>("text");
    QTest::newRow("nothing") << OptInt() << "0:00";
    QTest::newRow("0") << OptInt(0) << "0:00";
    QTest::newRow("45") << OptInt(45) << "0:45";
    QTest::newRow("60") << OptInt(60) << "1:00";
    QTest::newRow("125") << OptInt(125) << "2:05";
    // Minutes are not folded into hours: 3600 seconds give 60:00, not 1:00:00.
    QTest::newRow("an hour") << OptInt(3600) << "60:00";
}

void TestSetsEditor::formatTime()
{
    QFETCH(OptInt, seconds);
    QFETCH(QString, text);
    QCOMPARE(liftora::formatTime(seconds), text);
}

void TestSetsEditor::wheelPosition_data()
{
    QTest::addColumn<OptInt>("seconds");
    QTest::addColumn<int>("minutes");
    QTest::addColumn<int>("rest");
    QTest::newRow("nothing") << OptInt() << 0 << 0;
    QTest::newRow("90") << OptInt(90) << 1 << 30;
    QTest::newRow("59:59") << OptInt(3599) << 59 << 59;
    // Beyond the minute wheel's last item: it opens there, seconds as stored.
    QTest::newRow("an hour") << OptInt(3600) << 59 << 0;
    // 7325 seconds are 122 minutes and 5 seconds. The minutes are held at 59 while the seconds
    // stay 5, so the wheels open at 59:05, which is not the stored time.
    QTest::newRow("2:02:05") << OptInt(7325) << 59 << 5;
}

void TestSetsEditor::wheelPosition()
{
    QFETCH(OptInt, seconds);
    QFETCH(int, minutes);
    QFETCH(int, rest);
    const WheelPosition at = liftora::wheelPosition(seconds);
    QCOMPARE(at.minutes, minutes);
    QCOMPARE(at.seconds, rest);
}

// Digits fill the time from the right, as on a microwave oven: the last two are seconds and those
// before them are minutes. digits keeps what was typed, while minutes and seconds give the time
// that follows from it.
void TestSetsEditor::typedTimeDigits_data()
{
    // Keys as typed: a digit, "<" for Backspace, "x" for a letter (not taken).
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("digits");
    QTest::addColumn<int>("minutes");
    QTest::addColumn<int>("seconds");
    QTest::newRow("4 5 is 0:45") << "45"
                                 << "45" << 0 << 45;
    QTest::newRow("one digit is seconds") << "7"
                                          << "7" << 0 << 7;
    QTest::newRow("1 3 0 is 1:30") << "130"
                                   << "130" << 1 << 30;
    QTest::newRow("four digits") << "4512"
                                 << "4512" << 45 << 12;
    // The extra digit changes nothing, but the key still counts as taken; typedTimeDigits expects
    // false for the letter only.
    QTest::newRow("a fifth digit is ignored") << "45129"
                                              << "4512" << 45 << 12;
    // 90 seconds become 1 minute 30, while the digits stay "90". A following key therefore goes on
    // from what was typed, not from the carried time.
    QTest::newRow("seconds over 59 carry") << "90"
                                           << "90" << 1 << 30;
    // 99 minutes and 99 seconds would carry to 100:39, which the wheels cannot show, so the result
    // is held at 59:59.
    QTest::newRow("stops at the wheels' end") << "9999"
                                              << "9999" << 59 << 59;
    QTest::newRow("Backspace takes the last digit") << "451<"
                                                    << "45" << 0 << 45;
    // With nothing typed there is no digit to remove. The key is taken all the same, and the time
    // stays 0:00.
    QTest::newRow("Backspace on nothing") << "<"
                                          << "" << 0 << 0;
    QTest::newRow("letters are not taken") << "4x5"
                                           << "45" << 0 << 45;
}

void TestSetsEditor::typedTimeDigits()
{
    QFETCH(QString, keys);
    QFETCH(QString, digits);
    QFETCH(int, minutes);
    QFETCH(int, seconds);
    TimeDigits entry;
    for (const QChar c : keys) {
        const bool backspace = c == u'<';
        // Qt numbers Key_0 to Key_9 consecutively, so adding the digit's value gives the matching
        // key code. Key_X stands for any key that is not a digit here.
        const int key = backspace ? Qt::Key_Backspace : c.isDigit() ? Qt::Key_0 + c.digitValue() : Qt::Key_X;
        const bool taken = entry.key(key, backspace ? QString() : QString(c));
        // The return value is checked after each key, not once at the end, so a single key that is
        // wrongly taken or wrongly refused is noticed even if the final digits happen to match.
        QCOMPARE(taken, c != u'x');
    }
    QCOMPARE(entry.digits(), digits);
    QCOMPARE(entry.minutes(), minutes);
    QCOMPARE(entry.seconds(), seconds);
}

// Each event carries an angle delta, as sent by a mouse wheel, and a pixel delta, as sent by a
// touchpad; one of the two is 0 in these rows. Qt reports a usual wheel notch as 120. The expected
// list has one entry per event, 0 where the event does not yet add up to an item.
void TestSetsEditor::wheelNotches_data()
{
    QTest::addColumn<QList<QPointF>>("events"); // (angle delta, pixel delta)
    QTest::addColumn<QList<int>>("steps");
    QTest::newRow("one notch towards the user is one item on") << QList<QPointF>{{-120, 0}} << QList<int>{1};
    QTest::newRow("one notch away is one item back") << QList<QPointF>{{120, 0}} << QList<int>{-1};
    QTest::newRow("three quick notches are three items")
        << QList<QPointF>{{-120, 0}, {-120, 0}, {-120, 0}} << QList<int>{1, 1, 1};
    // The parts add up: -40 and -80 are not a notch yet, and -120 is, so the step comes with the
    // third event.
    QTest::newRow("a notch in parts moves once it is whole")
        << QList<QPointF>{{-40, 0}, {-40, 0}, {-40, 0}} << QList<int>{0, 0, 1};
    // The half notch of -60 is thrown away when the direction turns. If it were kept, the sum
    // would be 60 and the full notch back would not move the wheel.
    QTest::newRow("a reversal starts afresh") << QList<QPointF>{{-60, 0}, {120, 0}} << QList<int>{0, -1};
    // An item is 40 pixels high. -25 is too little, the second -25 makes -50 and gives one step,
    // and -20 is not enough for another. The turn to +70 gives one step back, since two would need
    // 80.
    QTest::newRow("touchpad pixels by the item")
        << QList<QPointF>{{0, -25}, {0, -25}, {0, -20}, {0, 70}} << QList<int>{0, 1, 0, -1};
}

void TestSetsEditor::wheelNotches()
{
    QFETCH(QList<QPointF>, events);
    QFETCH(QList<int>, steps);
    WheelStepper stepper;
    QList<int> got;
    // The x of each point is passed as the angle delta, the y as the pixel delta, and 40 is the
    // item height in pixels.
    for (const QPointF &e : events)
        got << stepper.add(int(e.x()), e.y(), 40);
    QCOMPARE(got, steps);
    // A click lands on the item under it, held within the wheel.
    QCOMPARE(wheelIndexAt(30, 41, 40, 60), 31);
    QCOMPARE(wheelIndexAt(30, -85, 40, 60), 28);
    QCOMPARE(wheelIndexAt(30, 10, 40, 60), 30);
    // 200 pixels are five items: from 1 that would lead to -4 and from 58 to 63, so the results
    // are held at 0 and at 59, the last of 60 items.
    QCOMPARE(wheelIndexAt(1, -200, 40, 60), 0);
    QCOMPARE(wheelIndexAt(58, 200, 40, 60), 59);
}

// An upward swipe has a negative velocity, as y grows downwards, and it raises the value. The step
// is 1 for whole numbers and 0.5 for decimals. An empty point column stands for the ordinary
// decimal point.
void TestSetsEditor::swipeSteps_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("velocity");
    QTest::addColumn<bool>("isDecimal");
    QTest::addColumn<QString>("result"); // "-": no change
    QTest::addColumn<QString>("point");
    QTest::newRow("up on empty reps") << "" << -500.0 << false << "1"
                                      << "";
    // The value does not go below 0, and the text stays "0"; it is not emptied.
    QTest::newRow("down on 0 keeps 0") << "0" << 500.0 << false << "0"
                                       << "";
    QTest::newRow("down on 0.5 decimal") << "0.5" << 500.0 << true << "0"
                                         << "";
    QTest::newRow("up on 2 decimal") << "2" << -500.0 << true << "2.5"
                                     << "";
    // 101 is just over the limit. Together with the rows at exactly 100 it fixes the comparison as
    // strict.
    QTest::newRow("down on 3 reps") << "3" << 101.0 << false << "2"
                                    << "";
    // Text that is no number counts as 0 for a swipe, so one step up gives 1, just as on an empty
    // field.
    QTest::newRow("up on letters") << "abc" << -101.0 << false << "1"
                                   << "";
    // 0.3 less 0.5 would be -0.2, which is held at 0.
    QTest::newRow("down on 0.3 decimal") << "0.3" << 500.0 << true << "0"
                                         << "";
    QTest::newRow("100 up is too slow") << "4" << -100.0 << false << "-"
                                        << "";
    QTest::newRow("100 down is too slow") << "4" << 100.0 << false << "-"
                                          << "";
    QTest::newRow("still") << "4" << 0.0 << false << "-"
                           << "";
    // 105,5 plus 0.5 is 106, written without a separator. The comma must be understood on reading
    // as well as used on writing.
    QTest::newRow("German up on 105,5") << "105,5" << -500.0 << true << "106"
                                        << ",";
    QTest::newRow("German up on 2") << "2" << -500.0 << true << "2,5"
                                    << ",";
    QTest::newRow("German down on 0,5") << "0,5" << 500.0 << true << "0"
                                        << ",";
}

void TestSetsEditor::swipeSteps()
{
    QFETCH(QString, text);
    QFETCH(double, velocity);
    QFETCH(bool, isDecimal);
    QFETCH(QString, result);
    QFETCH(QString, point);
    const int direction = swipeDirection(velocity);
    // Rows marked "-" are about speed alone. There is no direction, hence no step to apply, and
    // the test ends before steppedText.
    if (result == "-") {
        QCOMPARE(direction, 0);
        return;
    }
    QVERIFY(direction != 0);
    // QString::at(0) must not be called on an empty string, so the empty point column is replaced
    // here before it is used.
    QCOMPARE(steppedText(text, direction, isDecimal, point.isEmpty() ? QLatin1Char('.') : point.at(0)), result);
}

// Velocities are in pixels per second and negative upwards. In the first row the pointer goes from
// 200 to 100 in 50 ms, which is -100 px / 0.05 s = -2000.
void TestSetsEditor::swipeVelocity_data()
{
    QTest::addColumn<QList<QPointF>>("samples"); // (ms, y)
    QTest::addColumn<qint64>("releaseMs");
    QTest::addColumn<double>("velocity");
    QTest::newRow("100 px up in 50 ms") << QList<QPointF>{{0, 200}, {25, 150}, {50, 100}} << qint64(50) << -2000.0;
    // Seen from the release at 300 ms, the sample at 0 ms is too old. From 200 ms on the pointer
    // moves 40 px in 100 ms, which is 400. Measured from the first sample it would be 40 px in 300
    // ms, only about 133.
    QTest::newRow("only the last 100 ms count")
        << QList<QPointF>{{0, 0}, {200, 0}, {250, 20}, {300, 40}} << qint64(300) << 400.0;
    // Both samples are less than 100 ms old, yet the pointer has been still for 55 ms by the time
    // of the release. That counts as resting, so the fast movement before it does not end in a
    // swipe.
    QTest::newRow("rested before release") << QList<QPointF>{{0, 200}, {25, 100}} << qint64(80) << 0.0;
    // A single sample has no time span to divide by, so the velocity is 0.
    QTest::newRow("a press alone") << QList<QPointF>{{0, 200}} << qint64(0) << 0.0;
    // The first sample is exactly 100 ms old at the release and still counts; without it there
    // would be no movement to measure. The resulting -100 is just too slow for swipeDirection, as
    // the swipeSteps rows show.
    QTest::newRow("slow drag") << QList<QPointF>{{0, 100}, {100, 90}} << qint64(100) << -100.0;
}

void TestSetsEditor::swipeVelocity()
{
    QFETCH(QList<QPointF>, samples);
    QFETCH(qint64, releaseMs);
    QFETCH(double, velocity);
    VelocityTracker tracker;
    for (const QPointF &s : samples)
        tracker.add(s.y(), qint64(s.x()));
    QCOMPARE(tracker.velocity(releaseMs), velocity);
}

// ---- rows ----

void TestSetsEditor::labels_data()
{
    QTest::addColumn<QString>("setType");
    QTest::addColumn<QString>("exerciseType");
    QTest::addColumn<bool>("timeRow");
    QTest::addColumn<QStringList>("label"); // de, en, fr
    QTest::addColumn<QString>("suffix");
    const QStringList time{"Zeit", "Time", "Temps"};
    // For a rest the exercise type does not matter: the row shows a time in a reps exercise and in
    // a distance exercise alike.
    QTest::newRow("rest, reps") << "rest"
                                << "reps" << true << time << "";
    QTest::newRow("rest, distance") << "rest"
                                    << "distance" << true << time << "";
    QTest::newRow("working, reps") << "working"
                                   << "reps" << false << QStringList{"Wdh", "Reps", "Rép"} << "";
    QTest::newRow("working, timer") << "working"
                                    << "timer" << true << time << "";
    QTest::newRow("working, stopwatch") << "working"
                                        << "stopwatch" << true << time << "";
    QTest::newRow("working, distance") << "working"
                                       << "distance" << false << QStringList{"Distanz", "Distance", "Distance"} << "m";
    // Codes are matched with their case, so "Reps" is not the code "reps". It falls back to reps,
    // which is why this row looks the same as the ordinary one.
    QTest::newRow("unknown type reads as reps") << "working"
                                                << "Reps" << false << QStringList{"Wdh", "Reps", "Rép"} << "";
    // The set type "warmup" is treated as working, so here the exercise type decides, and a timer
    // gives a time row. A rest would have given the same label, but for a different reason.
    QTest::newRow("unknown set type reads as working") << "warmup"
                                                       << "timer" << true << time << "";
}

void TestSetsEditor::labels()
{
    QFETCH(QString, setType);
    QFETCH(QString, exerciseType);
    QFETCH(bool, timeRow);
    QFETCH(QStringList, label);
    QFETCH(QString, suffix);
    const RowKind kind = rowKind(setTypeFromCode(setType), exerciseTypeFromCode(exerciseType));
    QCOMPARE(isTimeRow(kind), timeRow);
    QCOMPARE(primaryLabel(kind, AppLocalizations(AppLocalizations::Language::De)), label[0]);
    QCOMPARE(primaryLabel(kind, AppLocalizations(AppLocalizations::Language::En)), label[1]);
    QCOMPARE(primaryLabel(kind, AppLocalizations(AppLocalizations::Language::Fr)), label[2]);
    QCOMPARE(primarySuffix(kind, NumberFormat{}), suffix);
    // Only distance rows have the suffix "m" in this table, so the suffix serves as the expected
    // answer to whether the field takes decimals. It is "m" because a default NumberFormat shows
    // metres.
    QCOMPARE(primaryIsDecimal(kind), suffix == "m");
}

void TestSetsEditor::loadLabelsAndSuffixes_data()
{
    QTest::addColumn<QString>("unit");
    QTest::addColumn<QStringList>("label"); // de, en, fr
    QTest::addColumn<QString>("suffix");
    QTest::addColumn<bool>("workingShowsLoad");
    QTest::newRow("none") << "none" << QStringList{"", "", ""} << "" << false;
    QTest::newRow("weight") << "weight" << QStringList{"Gewicht", "Weight", "Poids"} << "kg" << true;
    QTest::newRow("percent") << "percent" << QStringList{"Prozent", "Percent", "Pourcent"} << "%" << true;
    QTest::newRow("level") << "level" << QStringList{"Stufe", "Level", "Niveau"} << "" << true;
    QTest::newRow("color") << "color" << QStringList{"Band", "Band", "Bande"} << "" << true;
    // "kg" is a suffix and not a load unit code. It is read as "none", which hides the load field
    // altogether.
    QTest::newRow("unknown reads as none") << "kg" << QStringList{"", "", ""} << "" << false;
}

void TestSetsEditor::loadLabelsAndSuffixes()
{
    QFETCH(QString, unit);
    QFETCH(QStringList, label);
    QFETCH(QString, suffix);
    QFETCH(bool, workingShowsLoad);
    const LoadUnit u = loadUnitFromCode(unit);
    QCOMPARE(loadLabel(u, AppLocalizations(AppLocalizations::Language::De)), label[0]);
    QCOMPARE(loadLabel(u, AppLocalizations(AppLocalizations::Language::En)), label[1]);
    QCOMPARE(loadLabel(u, AppLocalizations(AppLocalizations::Language::Fr)), label[2]);
    QCOMPARE(loadSuffix(u, NumberFormat{}), suffix);
    QCOMPARE(showsLoad(SetType::working, u), workingShowsLoad);
    // A rest row hides the load whatever the unit, including those that a working row shows.
    QVERIFY(!showsLoad(SetType::rest, u));
}

// The primary and intensity columns are what the two fields hold when the row is saved. The last
// four columns are the targets expected in the write, where an empty optional means that the
// column is set to null.
void TestSetsEditor::savedSetPerRowKind_data()
{
    QTest::addColumn<QString>("setType");
    QTest::addColumn<QString>("exerciseType");
    QTest::addColumn<OptReal>("primary"); // the fields' values in stored units
    QTest::addColumn<OptReal>("intensity");
    QTest::addColumn<OptInt>("reps");
    QTest::addColumn<OptInt>("seconds");
    QTest::addColumn<OptReal>("distance");
    QTest::addColumn<OptReal>("load");
    // The stored set: reps 8, seconds 60, distance 2.5, intensity 40.
    QTest::newRow("rest") << "rest"
                          << "reps" << OptReal(12) << OptReal(40) << OptInt() << OptInt(60) << OptReal() << OptReal(40);
    // Saving a reps row clears the seconds and the distance of the stored set, so a set that was
    // timed before does not keep a target that its row no longer shows.
    QTest::newRow("working reps") << "working"
                                  << "reps" << OptReal(12) << OptReal(42.5) << OptInt(12) << OptInt() << OptReal()
                                  << OptReal(42.5);
    QTest::newRow("emptied reps") << "working"
                                  << "reps" << OptReal() << OptReal(40) << OptInt() << OptInt() << OptReal()
                                  << OptReal(40);
    // 2.5 is not a whole number of repetitions, so the reps become null; they are not cut to 2,
    // and the stored 8 is not kept either.
    QTest::newRow("decimal in reps") << "working"
                                     << "reps" << OptReal(2.5) << OptReal() << OptInt() << OptInt() << OptReal()
                                     << OptReal();
    // A time row has no number field, so the primary value 12 is ignored and the stored 60 seconds
    // are written back. A new time takes the other path, through savedTime.
    QTest::newRow("working timer") << "working"
                                   << "timer" << OptReal(12) << OptReal(40) << OptInt() << OptInt(60) << OptReal()
                                   << OptReal(40);
    QTest::newRow("working stopwatch") << "working"
                                       << "stopwatch" << OptReal() << OptReal() << OptInt() << OptInt(60) << OptReal()
                                       << OptReal();
    QTest::newRow("working distance") << "working"
                                      << "distance" << OptReal(0.75) << OptReal(40) << OptInt() << OptInt()
                                      << OptReal(0.75) << OptReal(40);
}

void TestSetsEditor::savedSetPerRowKind()
{
    QFETCH(QString, setType);
    QFETCH(QString, exerciseType);
    QFETCH(OptReal, primary);
    QFETCH(OptReal, intensity);
    QFETCH(OptInt, reps);
    QFETCH(OptInt, seconds);
    QFETCH(OptReal, distance);
    QFETCH(OptReal, load);
    // Number 4 and the "config" id from aSet are recognisable values, so the checks below show
    // that the set's identity and place pass through the save unchanged.
    db::ExercisePhaseSet set = aSet("s1", 4, setType);
    set.targetReps = 8;
    set.targetSeconds = 60;
    set.targetDistance = 2.5;
    set.intensity = 40;
    set.notes = QStringLiteral("slow");
    const auto c = savedSet(set, exerciseTypeFromCode(exerciseType), primary, intensity);
    QCOMPARE(c.id.value(), QStringLiteral("s1"));
    QCOMPARE(c.exercisePhaseConfigId.value(), QStringLiteral("config"));
    QCOMPARE(c.setNumber.value(), qint64(4));
    QCOMPARE(c.setType.value(), setType);
    // Every target is written (null where there is none); the notes are left alone.
    QVERIFY(c.targetReps.isPresent() && c.targetSeconds.isPresent() && c.targetDistance.isPresent()
            && c.intensity.isPresent());
    // The notes are not part of the write at all. Were they written as null, every edit of a
    // number would wipe them in the store.
    QVERIFY(!c.notes.isPresent());
    // isPresent() tells that a column takes part in the write, hasValue() that it is also not
    // null. A column that is present without a value is therefore turned into an empty optional
    // before it is compared.
    QCOMPARE(c.targetReps.hasValue() ? OptInt(c.targetReps.value()) : OptInt(), reps);
    QCOMPARE(c.targetSeconds.hasValue() ? OptInt(c.targetSeconds.value()) : OptInt(), seconds);
    QCOMPARE(c.targetDistance.hasValue() ? OptReal(c.targetDistance.value()) : OptReal(), distance);
    QCOMPARE(c.intensity.hasValue() ? OptReal(c.intensity.value()) : OptReal(), load);
}

// Unlike savedSet, savedTime keeps the targets it is not about: the reps and the distance stay as
// stored, and only the seconds change.
void TestSetsEditor::savedTimeKeepsTheRow()
{
    db::ExercisePhaseSet set = aSet("s1", 2, "warmup");
    set.targetReps = 8;
    set.targetDistance = 2.5;
    set.intensity = 40;
    set.notes = QStringLiteral("slow");
    const auto c = savedTime(set, 90);
    QCOMPARE(c.setType.value(), QStringLiteral("warmup")); // the code as stored
    QCOMPARE(c.setNumber.value(), qint64(2));
    QCOMPARE(c.targetSeconds.value(), qint64(90));
    QCOMPARE(c.targetReps.value(), qint64(8));
    QCOMPARE(c.targetDistance.value(), 2.5);
    QCOMPARE(c.intensity.value(), 40.0);
    QVERIFY(!c.notes.isPresent());
    set.intensity.reset();
    // A missing intensity is written as null, not as 0, which would be a real load.
    QVERIFY(savedTime(set, 90).intensity.isNull());
}

void TestSetsEditor::fieldTexts_data()
{
    QTest::addColumn<QString>("setType");
    QTest::addColumn<QString>("exerciseType");
    QTest::addColumn<QString>("primary");
    QTest::addColumn<QString>("intensity");
    // The set: reps 8, distance 2.5, intensity 42.5; the primary text was "old".
    QTest::newRow("working reps") << "working"
                                  << "reps"
                                  << "8"
                                  << "42.5";
    QTest::newRow("working distance") << "working"
                                      << "distance"
                                      << "2.5"
                                      << "42.5";
    QTest::newRow("working timer keeps its text") << "working"
                                                  << "timer"
                                                  << "old"
                                                  << "42.5";
    QTest::newRow("rest keeps its text") << "rest"
                                         << "reps"
                                         << "old"
                                         << "42.5";
}

// Both texts start as "old", so a text that initFieldTexts leaves alone can be told from one that
// it sets to empty. For time rows the primary text must still be "old" afterwards, while the
// intensity is filled for each row kind.
void TestSetsEditor::fieldTexts()
{
    QFETCH(QString, setType);
    QFETCH(QString, exerciseType);
    QFETCH(QString, primary);
    QFETCH(QString, intensity);
    db::ExercisePhaseSet set = aSet("s", 1, setType);
    set.targetReps = 8;
    set.targetDistance = 2.5;
    set.intensity = 42.5;
    QString p = QStringLiteral("old");
    QString i = QStringLiteral("old");
    initFieldTexts(set, exerciseTypeFromCode(exerciseType), LoadUnit::weight, NumberFormat{}, p, i);
    QCOMPARE(p, primary);
    QCOMPARE(i, intensity);
    // No values give empty texts.
    db::ExercisePhaseSet empty = aSet("e", 1);
    // p and i still hold the texts of the set before. A set without values has to clear them, or
    // the field would show another set's numbers.
    initFieldTexts(empty, ExerciseType::reps, LoadUnit::weight, NumberFormat{}, p, i);
    QCOMPARE(p, QString());
    QCOMPARE(i, QString());
}

void TestSetsEditor::newSetCopiesTheLastOfItsType_data()
{
    QTest::addColumn<QString>("setType");
    QTest::addColumn<OptInt>("reps");
    QTest::addColumn<OptInt>("seconds");
    QTest::addColumn<OptReal>("load");
    // The sets: working 10 x 60, rest 90 s, working 8 x 62.5.
    QTest::newRow("working copies the last working set") << "working" << OptInt(8) << OptInt() << OptReal(62.5);
    QTest::newRow("rest copies the last rest") << "rest" << OptInt() << OptInt(90) << OptReal();
}

void TestSetsEditor::newSetCopiesTheLastOfItsType()
{
    QFETCH(QString, setType);
    QFETCH(OptInt, reps);
    QFETCH(OptInt, seconds);
    QFETCH(OptReal, load);
    db::ExercisePhaseSet w1 = aSet("w1", 1);
    w1.targetReps = 10;
    w1.intensity = 60;
    db::ExercisePhaseSet r1 = aSet("r1", 2, "rest");
    r1.targetSeconds = 90;
    db::ExercisePhaseSet w2 = aSet("w2", 3);
    w2.targetReps = 8;
    w2.intensity = 62.5;
    w2.notes = QStringLiteral("slow");
    // The list is searched for the last set of the wanted type, while the new number follows from
    // the whole list: after three sets it is 4, also for a rest whose model is number 2. The notes
    // stay behind, since w2 has some and the copy must not.
    const auto c = newSetLike({w1, r1, w2}, QStringLiteral("config"), setType);
    QCOMPARE(c.setNumber.value(), qint64(4));
    QCOMPARE(c.setType.value(), setType);
    QCOMPARE(c.exercisePhaseConfigId.value(), QStringLiteral("config"));
    QCOMPARE(c.targetReps.hasValue() ? OptInt(c.targetReps.value()) : OptInt(), reps);
    QCOMPARE(c.targetSeconds.hasValue() ? OptInt(c.targetSeconds.value()) : OptInt(), seconds);
    QCOMPARE(c.intensity.hasValue() ? OptReal(c.intensity.value()) : OptReal(), load);
    QVERIFY(!c.notes.hasValue());
    // The first set of its type starts empty.
    const auto first = newSetLike({w1}, QStringLiteral("config"), QStringLiteral("rest"));
    // There is no rest to copy from, so the targets are empty. The number still follows the
    // existing working set.
    QCOMPARE(first.setNumber.value(), qint64(2));
    QVERIFY(!first.targetSeconds.hasValue() && !first.targetReps.hasValue() && !first.intensity.hasValue());
}

// ---- dragging arithmetic ----

void TestSetsEditor::dropArithmetic_data()
{
    QTest::addColumn<int>("oldIndex");
    QTest::addColumn<double>("centerY"); // of the dragged row, rows 57 apart
    QTest::addColumn<int>("dropIndex");
    QTest::addColumn<QStringList>("order"); // empty: nothing changes
    // The centre 142.5 divided by 57 is 2.5, which is slot 2. The row comes from index 0 and moves
    // down, so the drop index is 3.
    QTest::newRow("first below the third") << 0 << 2.5 * 57 << 3 << QStringList{"b", "c", "a"};
    // 900 would be slot 15, so it is held at the last slot, 2, and the result equals the row
    // above.
    QTest::newRow("first far below the list") << 0 << 900.0 << 3 << QStringList{"b", "c", "a"};
    QTest::newRow("first one down") << 0 << 1.5 * 57 << 2 << QStringList{"b", "a", "c"};
    // Moving up needs no correction: the slot 0 is also the drop index 0.
    QTest::newRow("third to the top") << 2 << 10.0 << 0 << QStringList{"c", "a", "b"};
    QTest::newRow("third above the list") << 2 << -300.0 << 0 << QStringList{"c", "a", "b"};
    QTest::newRow("second in place") << 1 << 1.5 * 57 << 1 << QStringList{};
    QTest::newRow("first in place") << 0 << 28.0 << 0 << QStringList{};
}

void TestSetsEditor::dropArithmetic()
{
    QFETCH(int, oldIndex);
    QFETCH(double, centerY);
    QFETCH(int, dropIndex);
    QFETCH(QStringList, order);
    const int drop = dropIndexForSlot(oldIndex, slotAt(centerY, 57, 3));
    QCOMPARE(drop, dropIndex);
    // reordered() returns nothing when the row stays where it is, which lets a caller skip the
    // write. The rows with an empty order check exactly this.
    const auto moved = reordered(threeSets(), oldIndex, drop);
    if (order.isEmpty()) {
        QVERIFY(!moved);
        return;
    }
    QVERIFY(moved);
    QCOMPARE(idsOf(*moved), order);
    // The local order carries the numbers the reorder writes.
    QCOMPARE(test::numbersOf(*moved), (QList<qint64>{1, 2, 3}));
}

void TestSetsEditor::hitTest_data()
{
    QTest::addColumn<std::optional<QRectF>>("zone");
    QTest::addColumn<QPointF>("pointer");
    QTest::addColumn<bool>("over");
    // The zone reaches from x 10 to 210 and from y 100 to 148, and its edges belong to it. The
    // rows with a fraction lie 0.1 outside an edge.
    const std::optional<QRectF> zone = QRectF(10, 100, 200, 48);
    QTest::newRow("inside") << zone << QPointF(100, 120) << true;
    QTest::newRow("left edge") << zone << QPointF(10, 120) << true;
    QTest::newRow("right edge") << zone << QPointF(210, 120) << true;
    QTest::newRow("top edge") << zone << QPointF(100, 100) << true;
    QTest::newRow("bottom edge") << zone << QPointF(100, 148) << true;
    QTest::newRow("corner") << zone << QPointF(210, 148) << true;
    QTest::newRow("left of it") << zone << QPointF(9.9, 120) << false;
    QTest::newRow("below it") << zone << QPointF(100, 148.1) << false;
    QTest::newRow("above it") << zone << QPointF(100, 99.9) << false;
    // Without a rectangle there is no hit, although the same pointer is inside the zone in the
    // first row.
    QTest::newRow("not laid out") << std::optional<QRectF>() << QPointF(100, 120) << false;
}

void TestSetsEditor::hitTest()
{
    QFETCH(std::optional<QRectF>, zone);
    QFETCH(QPointF, pointer);
    QFETCH(bool, over);
    QCOMPARE(isOverZone(zone, pointer), over);
}

void TestSetsEditor::autoScrollStep_data()
{
    QTest::addColumn<double>("y");
    QTest::addColumn<int>("step");
    // A window 800 high.
    QTest::newRow("bottom edge") << 800.0 << 8;
    // The band is 80 pixels high, so in a window of 800 it lies below 720. The borders themselves,
    // 720 and 80, give no scrolling.
    QTest::newRow("inside the bottom band") << 721.0 << 8;
    QTest::newRow("bottom band's border") << 720.0 << 0;
    QTest::newRow("middle") << 400.0 << 0;
    QTest::newRow("top band's border") << 80.0 << 0;
    QTest::newRow("inside the top band") << 79.0 << -8;
    QTest::newRow("top edge") << 0.0 << -8;
    // A pointer dragged out past the top still scrolls, at the same step as inside the band.
    QTest::newRow("above the window") << -20.0 << -8;
}

void TestSetsEditor::autoScrollStep()
{
    QFETCH(double, y);
    QFETCH(int, step);
    QCOMPARE(sets_editor::autoScrollStep(y, 800), step);
    // A tick stays inside the page's range.
    QCOMPARE(scrolledContentY(4, -8, 0, 500), 0.0);
    // 496 plus 8 would be 504, so it is held at 500, the end of the range. At the other end 4 less
    // 8 is held at 0.
    QCOMPARE(scrolledContentY(496, 8, 0, 500), 500.0);
    QCOMPARE(scrolledContentY(100, 8, 0, 500), 108.0);
    QCOMPARE(scrolledContentY(0, 8, 0, -50), 0.0); // content shorter than the page
}

// ---- the editor against a real store ----

void TestSetsEditor::init()
{
    m_store = std::make_unique<test::SetsStore>();
}

void TestSetsEditor::cleanup()
{
    // The editor goes before the store because it is attached to the store's scope and must not
    // outlive it.
    m_editor.reset();
    m_store.reset();
}

SetsForPhaseState *TestSetsEditor::openEditor(const QString &phaseId)
{
    m_editor = std::make_unique<SetsForPhaseState>();
    // The exercise and the phase are set before attach(), so both are known by the time the editor
    // gets access to the store.
    m_editor->setExerciseId(m_store->exerciseId);
    m_editor->setPhaseId(phaseId.isEmpty() ? m_store->phaseId : phaseId);
    m_editor->attach(m_store->scope.get());
    return m_editor.get();
}

void TestSetsEditor::configurationLookup()
{
    m_store->open();
    m_store->addSets({{}, {}});
    // A set of another configuration in the same store. The count of 2 below shows that it is left
    // out while the first phase is open.
    const QString otherSet = m_store->addSet(m_store->otherConfigId, 1, {});
    auto *editor = openEditor();
    // The lookup answers later, through the event loop, so right after attach() the editor must
    // say that it is loading and not that there are no sets.
    QVERIFY(editor->loading());
    QVERIFY(waitUntil([&] { return editor->sets()->count() == 2; }));
    QCOMPARE(editor->configId(), m_store->configId);
    QVERIFY(!editor->loading());

    // Another phase repeats the lookup and shows its sets.
    editor->setPhaseId(m_store->otherPhaseId);
    QVERIFY(editor->loading());
    // Both conditions are needed, because the two sets of the previous phase may still be shown
    // while the new lookup runs.
    QVERIFY(waitUntil([&] { return !editor->loading() && editor->sets()->count() == 1; }));
    QCOMPARE(test::idsOf(editor->shown()), QStringList{otherSet});

    // A phase without a configuration: nothing to show.
    editor->setPhaseId(QStringLiteral("no-such-phase"));
    // Loading has to end here too. An editor that waited for a configuration to turn up would stay
    // in the loading state.
    QVERIFY(waitUntil([&] { return !editor->loading(); }));
    QVERIFY(!editor->hasConfig());
    QCOMPARE(editor->sets()->count(), 0);
}

void TestSetsEditor::reorderThroughTheStore()
{
    m_store->open();
    m_store->addSets({{}, {}, {}});
    const QStringList ids = m_store->setIds;
    auto *editor = openEditor();
    // The tester checks the model's signals and indexes at each change and aborts on a violation,
    // so a move announced wrongly fails here and not later in a view.
    QAbstractItemModelTester tester(editor->sets(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    QVERIFY(waitUntil([&] { return editor->sets()->count() == 3; }));
    // The dragged row is moved, not made anew, so its delegate stays.
    const QPersistentModelIndex dragged(editor->sets()->index(0));

    // The first of three dropped below the third: the list reports drop index 3.
    editor->startDrag(0);
    QVERIFY(editor->isDragging());
    // The first two arguments are the pointer's position, here far from anything, and the third is
    // the drop index. 3 means after the last row, counted with the dragged row still at 0.
    editor->finishDrag(-1000, -1000, 3);
    QVERIFY(!editor->isDragging());
    QCOMPARE(editor->draggingIndex(), -1);
    // Shown at once, before the store answers.
    const QStringList expected{ids[1], ids[2], ids[0]};
    // There is deliberately no wait before this check: the list must show the new order by itself,
    // or the row would jump back until the store has answered.
    QCOMPARE(test::idsOf(editor->shown()), expected);
    QVERIFY(waitUntil([&] { return test::idsOf(m_store->stored()) == expected; }));
    QCOMPARE(test::numbersOf(m_store->stored()), (QList<qint64>{1, 2, 3}));
    // Compares whole rows, not just ids, so it waits until the editor has taken over what the
    // store made of the write.
    QVERIFY(waitUntil([&] { return editor->shown() == m_store->stored(); }));
    // A persistent index follows its row only through a proper move. Had the model been reset or
    // the row removed and inserted again, it would be invalid and give -1.
    QCOMPARE(dragged.row(), 2);
}

void TestSetsEditor::dropInPlaceWritesNothing()
{
    m_store->open();
    m_store->addSets({{}, {}, {}});
    auto *editor = openEditor();
    QVERIFY(waitUntil([&] { return editor->sets()->count() == 3; }));
    // The spy is created after the sets have arrived, so the writes that prepared the test are not
    // counted.
    QSignalSpy writes(m_store->db(), &db::AppDatabase::tablesChanged);
    editor->startDrag(1);
    // For row 1 two drop indexes mean "in place": 1 is just before the row itself and 2 just after
    // it. Both are tried.
    editor->finishDrag(-1000, -1000, 1);
    editor->startDrag(1);
    editor->finishDrag(-1000, -1000, 2);
    // A read queued after them answers after any write they started.
    m_store->stored();
    QCOMPARE(writes.count(), 0);
    QCOMPARE(test::idsOf(editor->shown()), m_store->setIds);
}

void TestSetsEditor::dropOnDeleteZoneSoftDeletes()
{
    m_store->open();
    m_store->addSets({{}, {}, {}});
    const QStringList ids = m_store->setIds;
    auto *editor = openEditor();
    QAbstractItemModelTester tester(editor->sets(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    QVERIFY(waitUntil([&] { return editor->sets()->count() == 3; }));

    // The zone needs a window, because its rectangle is worked out from its place on screen;
    // zoneNotLaidOutIsNeverHit covers the case without one.
    QQuickWindow window;
    window.resize(400, 800);
    // Declared after the window, so it is destroyed first. The window's content item is its parent
    // and would otherwise delete an object that lives on the stack.
    QQuickItem zone(window.contentItem());
    zone.setPosition({0, 500});
    zone.setSize({400, 48});
    editor->setDeleteZone(&zone);

    editor->startDrag(1);
    // The zone covers y from 500 to 548, so 480 is above it.
    editor->pointerMoved(100, 480, 800);
    QVERIFY(!editor->deleteZoneHovered());
    editor->pointerMoved(100, 548, 800); // the bottom edge counts
    QVERIFY(editor->deleteZoneHovered());
    // Dropped there: the list still reports a drop index, which is ignored.
    editor->finishDrag(100, 548, 3);
    QVERIFY(!editor->deleteZoneHovered());
    QVERIFY(!editor->isDragging());

    // The deleted row leaves the editor's list first; the checks after this look at what the store
    // has kept.
    QVERIFY(waitUntil([&] { return test::idsOf(editor->shown()) == QStringList({ids[0], ids[2]}); }));
    const auto left = m_store->stored();
    QCOMPARE(test::idsOf(left), QStringList({ids[0], ids[2]}));
    // No reorder: the remaining sets keep their numbers until the next one.
    QCOMPARE(test::numbersOf(left), (QList<qint64>{1, 3}));
    // Looked up by its id, since stored() no longer lists it. The row itself stays, marked as
    // deleted and not synced, with its old number 2.
    const auto deleted = m_store->row(ids[1]);
    QVERIFY(deleted.isDeleted);
    QVERIFY(!deleted.isSynced);
    QCOMPARE(deleted.setNumber, qint64(2));

    // The next reorder renumbers from 1.
    editor->startDrag(1);
    // Index 1 is now the former third set. Dropped at 0 it goes to the front, and the numbers 1
    // and 3 become 1 and 2.
    editor->finishDrag(-1000, -1000, 0);
    QVERIFY(waitUntil([&] { return test::numbersOf(m_store->stored()) == QList<qint64>({1, 2}); }));
    QCOMPARE(test::idsOf(m_store->stored()), QStringList({ids[2], ids[0]}));
}

void TestSetsEditor::zoneNotLaidOutIsNeverHit()
{
    m_store->open();
    m_store->addSets({{}, {}});
    auto *editor = openEditor();
    QVERIFY(waitUntil([&] { return editor->sets()->count() == 2; }));
    // An item outside any window has no place on screen.
    QQuickItem zone;
    zone.setSize({400, 48});
    editor->setDeleteZone(&zone);
    editor->startDrag(0);
    // The point 10, 10 lies within the item's own 400 x 48 rectangle, so only the missing window
    // keeps it from being a hit.
    editor->pointerMoved(10, 10, 800);
    QVERIFY(!editor->deleteZoneHovered());
    QSignalSpy writes(m_store->db(), &db::AppDatabase::tablesChanged);
    // Drop index 0 for row 0 is in place. Any write would therefore be a deletion that must not
    // happen.
    editor->finishDrag(10, 10, 0);
    m_store->stored();
    QCOMPARE(writes.count(), 0);
}

void TestSetsEditor::autoScrollMovesThePage()
{
    m_store->open();
    m_store->addSets({{}, {}});
    auto *editor = openEditor();
    QVERIFY(waitUntil([&] { return editor->sets()->count() == 2; }));
    QQmlEngine engine;
    QQmlComponent component(&engine);
    // 800 of 1000 pixels are visible, so contentY runs from 0 to 200. The numbers checked below
    // follow from that.
    component.setData("import QtQuick\nFlickable { width: 300; height: 800; contentHeight: 1000 }", {});
    std::unique_ptr<QQuickItem> page(qobject_cast<QQuickItem *>(component.create()));
    QVERIFY(page);
    editor->setScrollFlickable(page.get());

    // Not while no row is dragged.
    editor->pointerMoved(10, 790, 800);
    // The pointer is in the bottom band, but without a drag this is an ordinary movement.
    QCOMPARE(editor->autoScrollStep(), 0);

    editor->startDrag(0);
    editor->pointerMoved(10, 790, 800);
    QCOMPARE(editor->autoScrollStep(), 8);
    // 24 is three ticks of 8, so the scrolling goes on by a timer while the pointer rests; a
    // single step at the move would stop at 8.
    QVERIFY(waitUntil([&] { return page->property("contentY").toDouble() >= 24; }));
    // A running auto-scroll keeps its step, even when the pointer jumps to the other band.
    editor->pointerMoved(10, 10, 800);
    QCOMPARE(editor->autoScrollStep(), 8);
    // It runs up to the end of the page and stays there.
    QVERIFY(waitUntil([&] { return page->property("contentY").toDouble() == 200; }));
    // Outside the bands it stops; then the top band scrolls up.
    editor->pointerMoved(10, 400, 800);
    // Passing through the middle resets the step. Only after that can the top band set -8, since a
    // running scroll keeps its direction.
    QCOMPARE(editor->autoScrollStep(), 0);
    editor->pointerMoved(10, 40, 800);
    QCOMPARE(editor->autoScrollStep(), -8);
    QVERIFY(waitUntil([&] { return page->property("contentY").toDouble() <= 150; }));
    // The release stops it.
    editor->pointerReleased(10, 40);
    QCOMPARE(editor->autoScrollStep(), 0);
    const double stoppedAt = page->property("contentY").toDouble();
    m_store->stored(); // a turn of the event loop
    QCOMPARE(page->property("contentY").toDouble(), stoppedAt);
    // So does the drag's end.
    editor->pointerMoved(10, 790, 800);
    // pointerReleased() stopped the scrolling but did not end the drag, so moving into the band
    // starts it again. endDrag() has to stop it on its own account.
    QCOMPARE(editor->autoScrollStep(), 8);
    editor->endDrag();
    QCOMPARE(editor->autoScrollStep(), 0);
}

void TestSetsEditor::rowWritesThroughTheStore()
{
    m_store->open();
    test::SetValues working;
    working.reps = 8;
    working.intensity = 40;
    working.notes = QStringLiteral("slow");
    test::SetValues rest;
    rest.type = QStringLiteral("rest");
    rest.seconds = 45;
    rest.notes = QStringLiteral("breathe");
    m_store->addSets({working, rest});
    auto *editor = openEditor();
    QVERIFY(waitUntil([&] { return editor->sets()->count() == 2; }));

    SetRowState row;
    // The row gets its set through the editor, so the order is editor, then set id. The field
    // texts are filled from the set at that point, as the next checks show.
    row.setEditor(editor);
    row.setSetId(m_store->setIds[0]);
    row.setLoadUnit(QStringLiteral("weight"));
    QCOMPARE(row.primaryText(), QStringLiteral("8"));
    QCOMPARE(row.intensityText(), QStringLiteral("40"));

    // Each keystroke writes; text that is no number is refused: the field shows it as wrong and
    // the store keeps the last number (never an empty value); intensity and notes stay.
    row.setPrimaryText(QStringLiteral("1"));
    row.saveSet();
    row.setPrimaryText(QStringLiteral("12"));
    // The two saves follow each other without a wait, as in fast typing. The store must end up
    // with 12, the later one.
    row.saveSet();
    QVERIFY(waitUntil([&] { return m_store->stored()[0].targetReps == OptInt(12); }));
    QVERIFY(!row.primaryInvalid());
    row.setPrimaryText(QStringLiteral("12x"));
    QVERIFY(row.primaryInvalid());
    row.saveSet();
    // Values outside the limits are refused the same way, with the reason in the field.
    row.setPrimaryText(QStringLiteral("9999999"));
    // The limit is 1000 repetitions. The message belongs to the field, so the text stays as typed
    // and is not cut to the limit.
    QCOMPARE(row.primaryMessage(), QStringLiteral("At most 1000"));
    row.saveSet();
    row.setIntensityText(QStringLiteral("-5"));
    QCOMPARE(row.intensityMessage(), QStringLiteral("No negative values"));
    row.saveSet();
    row.setIntensityText(QStringLiteral("42.5"));
    QCOMPARE(row.intensityMessage(), QString());
    // The primary text is still the refused 9999999 at this point. The save has to write the valid
    // load and leave the 12 reps alone, so one bad field does not block the other.
    row.saveSet();
    QVERIFY(waitUntil([&] { return m_store->stored()[0].intensity == OptReal(42.5); }));
    auto stored = m_store->stored()[0];
    QCOMPARE(stored.targetReps, OptInt(12));
    QCOMPARE(stored.notes, std::optional<QString>(QStringLiteral("slow")));
    QVERIFY(!stored.isSynced);
    // A new value of the same set leaves the typed text alone.
    QVERIFY(waitUntil([&] { return editor->setById(m_store->setIds[0])->intensity == OptReal(42.5); }));
    // The store's answer brings a new value of the set to the editor. The row must not refill its
    // fields from it, or text would change under the user's cursor.
    QCOMPARE(row.primaryText(), QStringLiteral("9999999"));
    // Emptying the field is a choice: it stores no reps.
    row.setPrimaryText(QString());
    QVERIFY(!row.primaryInvalid());
    row.saveSet();
    // Here the reps do become null, in contrast to the refused texts above, which left the 12 in
    // place.
    QVERIFY(waitUntil([&] { return !m_store->stored()[0].targetReps; }));

    // The rest row picks a time: 1 minute 30 seconds.
    SetRowState restRow;
    restRow.setEditor(editor);
    restRow.setSetId(m_store->setIds[1]);
    QVERIFY(restRow.isTimeRow());
    QVERIFY(!restRow.showsLoad());
    // Comes back as a variant, hence the conversion before it is compared.
    QCOMPARE(restRow.targetSeconds().toLongLong(), qint64(45));
    restRow.saveTimeValue(90);
    QVERIFY(waitUntil([&] { return m_store->stored()[1].targetSeconds == OptInt(90); }));
    QCOMPARE(m_store->stored()[1].notes, std::optional<QString>(QStringLiteral("breathe")));
    QCOMPARE(m_store->stored()[1].setType, QStringLiteral("rest"));

    // Showing another set reads the texts again.
    row.setSetId(m_store->setIds[1]);
    // The rest has no intensity, so the text is emptied. The 42.5 typed for the other set must not
    // be carried over.
    QCOMPARE(row.intensityText(), QString());
}

void TestSetsEditor::rowFollowsTypeAndLanguage()
{
    m_store->open({QStringLiteral("de-DE")});
    test::SetValues working;
    working.reps = 5;
    working.distance = 2.5;
    m_store->addSets({working});
    auto *editor = openEditor();
    QVERIFY(waitUntil([&] { return editor->sets()->count() == 1; }));
    // The language arrives asynchronously. Without this wait the first label could be read before
    // German is known.
    QVERIFY(waitUntil([&] { return m_store->scope->localeProvider()->value().hasData(); }));

    SetRowState row;
    row.setEditor(editor);
    row.setSetId(m_store->setIds[0]);
    // No exercise type or load unit has been set on the row yet, so it reads as reps and hides the
    // load.
    QCOMPARE(row.primaryLabel(), QStringLiteral("Wdh"));
    QVERIFY(!row.showsLoad());

    // The form switches to distance with weight, unsaved: labels and suffixes follow at once,
    // the field keeps its text until it is edited.
    QSignalSpy changed(&row, &SetRowState::changed);
    row.setExerciseType(QStringLiteral("distance"));
    row.setLoadUnit(QStringLiteral("weight"));
    // Each of the two setters has to announce its change, or a binding would keep the old label or
    // suffix.
    QVERIFY(changed.count() >= 2);
    QCOMPARE(row.primaryLabel(), QStringLiteral("Distanz"));
    QCOMPARE(row.primarySuffix(), QStringLiteral("km")); // the preferred distance unit
    QVERIFY(row.primaryIsDecimal());
    QVERIFY(row.showsLoad());
    QCOMPARE(row.loadLabel(), QStringLiteral("Gewicht"));
    QCOMPARE(row.loadSuffix(), QStringLiteral("kg"));
    // The stored distance is 2.5, but the field goes on showing 5: a switch of type does not
    // refill it.
    QCOMPARE(row.primaryText(), QStringLiteral("5"));

    // A change of language relabels the row.
    changed.clear();
    test::await(m_store->scope->localeProvider()->setLocale(QStringLiteral("fr")));
    QVERIFY(changed.count() >= 1);
    QCOMPARE(row.primaryLabel(), QStringLiteral("Distance"));
    QCOMPARE(row.loadLabel(), QStringLiteral("Poids"));
}

void TestSetsEditor::rowInGermanAndPounds()
{
    m_store->open({QStringLiteral("de-DE")});
    test::SetValues working;
    working.reps = 5;
    working.intensity = 100;
    m_store->addSets({working});
    auto *editor = openEditor();
    QVERIFY(waitUntil([&] { return editor->sets()->count() == 1; }));
    auto *settings = m_store->scope->workoutSettingsProvider();
    // Both are needed: the language gives the decimal comma and the settings give the weight unit.
    // If either came later, the texts would be checked in the wrong format.
    QVERIFY(
        waitUntil([&] { return m_store->scope->localeProvider()->value().hasData() && settings->value().hasData(); }));

    SetRowState row;
    row.setEditor(editor);
    row.setLoadUnit(QStringLiteral("weight"));
    row.setSetId(m_store->setIds[0]);
    QCOMPARE(row.decimalPoint(), QStringLiteral(","));
    // The German decimal comma is read as a decimal point, not thrown away.
    row.setIntensityText(QStringLiteral("105,5"));
    QVERIFY(!row.intensityInvalid());
    row.saveSet();
    QVERIFY(waitUntil([&] { return m_store->stored()[0].intensity == OptReal(105.5); }));

    // In pounds the load is shown and taken in pounds and kept in kilograms.
    test::await(settings->setWeightUnit(WeightUnit::lbs));
    QCOMPARE(row.loadSuffix(), QStringLiteral("lbs"));
    // 105.5 kg divided by 0.45359237 is 232.587..., shown as 232,6. The text changes because the
    // unit did, although the set is the same.
    QCOMPARE(row.intensityText(), QStringLiteral("232,6"));
    // Editing the reps writes the load back exactly, not as its rounded text.
    row.setPrimaryText(QStringLiteral("6"));
    row.saveSet();
    QVERIFY(waitUntil([&] { return m_store->stored()[0].targetReps == OptInt(6); }));
    // Reading the shown 232,6 lb back would give about 105.5056 kg. The load must be exactly
    // 105.5, so a field that was not edited is saved from its stored value.
    QCOMPARE(m_store->stored()[0].intensity, OptReal(105.5));
    row.setIntensityText(QStringLiteral("232,5"));
    row.saveSet();
    QVERIFY(waitUntil([&] { return qAbs(m_store->stored()[0].intensity.value_or(0) - 232.5 * 0.45359237) < 1e-9; }));

    // In English the same load reads with a point.
    test::await(m_store->scope->localeProvider()->setLocale(QStringLiteral("en")));
    QCOMPARE(row.decimalPoint(), QStringLiteral("."));
    // The text has to be written anew with the point. Left as "232,5" it would be refused in
    // English, where a comma is not read as a decimal mark.
    QCOMPARE(row.intensityText(), QStringLiteral("232.5"));
}

void TestSetsEditor::formsAddButtonCopiesTheLastSet()
{
    m_store->open();
    test::SetValues working;
    working.reps = 10;
    working.intensity = 60;
    test::SetValues rest;
    rest.type = QStringLiteral("rest");
    rest.seconds = 90;
    m_store->addSets({working, rest});
    const auto exercise = await(m_store->db()->getExerciseById(m_store->exerciseId));
    QVERIFY(exercise);
    ExerciseFormState form;
    form.setExercise(*exercise);
    Navigator *navigator = m_store->scope->navigator();
    navigator->push(QStringLiteral("exercise_form"), QUrl());
    // depth() is read after the push, so the form's state is attached to the page that was just
    // added.
    navigator->attachState(navigator->depth(), &form);
    form.attach(m_store->scope.get());
    // addSet() adds to the selected phase, which is found asynchronously, so the test waits until
    // the selection is made.
    QVERIFY(waitUntil([&] { return form.selectedPhaseId() == m_store->phaseId; }));

    // "Working set" and "Rest" add a set with the values of the last one of their kind.
    form.addSet(QStringLiteral("working"));
    // The second set is added only once the first is stored. Its number follows from the sets
    // already there, so this makes it 4 and not a second 3.
    QVERIFY(waitUntil([&] { return m_store->stored().size() == 3; }));
    form.addSet(QStringLiteral("rest"));
    QVERIFY(waitUntil([&] { return m_store->stored().size() == 4; }));
    const auto sets = m_store->stored();
    QCOMPARE(sets[2].setType, QStringLiteral("working"));
    QCOMPARE(sets[2].targetReps, OptInt(10));
    QCOMPARE(sets[2].intensity, OptReal(60));
    QCOMPARE(sets[3].setType, QStringLiteral("rest"));
    QCOMPARE(sets[3].targetSeconds, OptInt(90));
    QCOMPARE(test::numbersOf(sets), (QList<qint64>{1, 2, 3, 4}));
}

// The tests create a QQuickWindow and Quick items, which need a GUI application object;
// QTEST_GUILESS_MAIN would not provide one.
QTEST_MAIN(TestSetsEditor)
#include "tst_sets_editor.moc"
