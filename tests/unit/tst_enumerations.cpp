// Stored codes, their fallbacks, colour values and names, and the localized names.
#include "core/constants/distance_unit.h"
#include "core/constants/exercise_type.h"
#include "core/constants/intensity_unit.h"
#include "core/constants/set_type.h"
#include "core/constants/tag_color.h"
#include "core/constants/weight_unit.h"

#include <QTest>

using namespace liftora;

// The codes are what gets stored, so these tests pin their exact spelling and order, and what
// reading an unknown one gives.
class TestEnumerations : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void codesRoundTripInOrder();
    void unknownCodesFallBack_data();
    void unknownCodesFallBack();
    void tagColorFromValue();
    void tagColorAsColor();
    void tagColorNames_data();
    void tagColorNames();
    void localizedNames();
    void abbreviations();
};

// Walks the code tables and turns each member back into its code, so a renamed, missing or
// reordered entry changes the list. The single checks below cover the enumerations whose tables
// are not walked.
void TestEnumerations::codesRoundTripInOrder()
{
    QStringList codes;
    for (const auto &e : kExerciseTypeCodes)
        codes << code(e.member);
    QCOMPARE(codes, QStringList({"reps", "timer", "stopwatch", "distance"}));
    codes.clear();
    for (const auto &e : kLoadUnitCodes)
        codes << code(e.member);
    QCOMPARE(codes, QStringList({"none", "weight", "percent", "level", "color"}));
    QCOMPARE(code(SetType::rest), QStringLiteral("rest"));
    QCOMPARE(code(DistanceUnit::meters), QStringLiteral("meters"));
    QCOMPARE(exerciseTypeFromCode("stopwatch"), ExerciseType::stopwatch);
    QCOMPARE(loadUnitFromCode("color"), LoadUnit::color);
    QCOMPARE(weightUnitFromCode("lbs"), WeightUnit::lbs);
    QCOMPARE(distanceUnitFromCode("feet"), DistanceUnit::feet);
}

void TestEnumerations::unknownCodesFallBack_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    // Codes match exactly, case included: "Reps" is not recognised and gives the fallback, which
    // here happens to be reps as well.
    QTest::newRow("Reps with capital R") << "type"
                                         << "Reps"
                                         << "reps";
    QTest::newRow("empty type") << "type"
                                << ""
                                << "reps";
    // A valid weight unit but not a load unit: each enumeration knows its own codes only.
    QTest::newRow("kg as load unit") << "load"
                                     << "kg"
                                     << "none";
    QTest::newRow("unknown set type") << "set"
                                      << "warmup"
                                      << "working";
    QTest::newRow("unknown weight") << "weight"
                                    << "stone"
                                    << "kg";
    QTest::newRow("unknown distance") << "distance"
                                      << "m"
                                      << "km";
}

void TestEnumerations::unknownCodesFallBack()
{
    QFETCH(QString, kind);
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QString got;
    // Reads the text with the function for the row's kind and writes the result back as a code, so
    // expected values stay readable. A kind not named in the chain is treated as a distance.
    if (kind == "type")
        got = code(exerciseTypeFromCode(text));
    else if (kind == "load")
        got = code(loadUnitFromCode(text));
    else if (kind == "set")
        got = code(setTypeFromCode(text));
    else if (kind == "weight")
        got = code(weightUnitFromCode(text));
    else
        got = code(distanceUnitFromCode(text));
    QCOMPARE(got, expected);
}

void TestEnumerations::tagColorFromValue()
{
    // Written with the namespace because the test method of the same name would otherwise hide the
    // free function.
    QCOMPARE(liftora::tagColorFromValue(0xFF00D9FF), std::optional(TagColor::cyan));
    QCOMPARE(liftora::tagColorFromValue(0xFF64748B), std::optional(TagColor::gray));
    // Opaque black is not in the palette. There is no nearest match: a value that fits no entry
    // gives nothing, as does a missing one.
    QVERIFY(!liftora::tagColorFromValue(0xFF000000).has_value());
    QVERIFY(!liftora::tagColorFromValue(std::nullopt).has_value());
}

void TestEnumerations::tagColorAsColor()
{
    const QColor red = color(TagColor::red);
    QCOMPARE(red.alphaF(), 1.0f);
    // 239, 68, 68 is 0xEF4444 in hexadecimal; the alpha of 1.0 above shows that the top byte is
    // read as opacity.
    QCOMPARE(red.red(), 239);
    QCOMPARE(red.green(), 68);
    QCOMPARE(red.blue(), 68);
    QCOMPARE(red.spec(), QColor::Rgb);
}

void TestEnumerations::tagColorNames_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("expected"); // -1: none
    // Outer spaces and case are ignored when a name is looked up.
    QTest::newRow("Teal with spaces") << "  Teal " << int(TagColor::teal);
    QTest::newRow("purple") << "purple" << int(TagColor::purple);
    QTest::newRow("turquoise") << "turquoise" << -1;
    QTest::newRow("grey spelling") << "grey" << -1;
    // 4294967295 is 0xFFFFFFFF, but digits are not taken as a colour value; the look-up knows
    // names only.
    QTest::newRow("a number") << "4294967295" << -1;
}

void TestEnumerations::tagColorNames()
{
    QFETCH(QString, text);
    QFETCH(int, expected);
    const auto c = tagColorFromName(text);
    // The optional is flattened to an int so that one column can hold both outcomes, with -1 for
    // no match.
    QCOMPARE(c ? int(*c) : -1, expected);
}

void TestEnumerations::localizedNames()
{
    // The catalogues are built directly for one language each, so the result does not depend on
    // the locale of the machine.
    const AppLocalizations de(AppLocalizations::Language::De);
    const AppLocalizations en(AppLocalizations::Language::En);
    const AppLocalizations fr(AppLocalizations::Language::Fr);
    QCOMPARE(localizedName(LoadUnit::color, en), QStringLiteral("Band Color"));
    QCOMPARE(localizedName(LoadUnit::none, de), QStringLiteral("Körpergewicht"));
    QCOMPARE(localizedName(ExerciseType::timer, fr), QStringLiteral("Minuteur"));
    QCOMPARE(localizedName(ExerciseType::timer, de), QStringLiteral("Timer"));
    QCOMPARE(localizedName(ExerciseType::reps, fr), QStringLiteral("Répétitions"));
    // Any catalogue other than French or English shows German; unknown codes load English.
    QCOMPARE(AppLocalizations::forLanguageCode("es").language(), AppLocalizations::Language::En);
}

void TestEnumerations::abbreviations()
{
    QCOMPARE(abbreviation(DistanceUnit::meters), QStringLiteral("m"));
    QCOMPARE(abbreviation(DistanceUnit::miles), QStringLiteral("mi"));
    QCOMPARE(abbreviation(DistanceUnit::feet), QStringLiteral("ft"));
    QCOMPARE(abbreviation(WeightUnit::lbs), QStringLiteral("lbs"));
}

// QColor is a plain value type that needs no GUI application, so the core application is enough
// and the test runs without a display.
QTEST_GUILESS_MAIN(TestEnumerations)
#include "tst_enumerations.moc"
