// The birth-date picker's month grid: six weeks from the language's first weekday, the toolkit's
// names in the window's language, the pickable range, and the keyboard's day turning the month.
#include "birth_date_calendar.h"

#include <QLocale>
#include <QSignalSpy>
#include <QTest>

using namespace liftora;

class TestBirthDateCalendar : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void grid_data();
    void grid();
    void names_data();
    void names();
    void rangeBoundsPickingAndMonths();
    void keyboardTurnsTheMonth();
    void opensInsideTheRange();
};

void TestBirthDateCalendar::grid_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QDate>("month");
    QTest::addColumn<QDate>("firstCell");
    // 1 December 2025 is a Monday, 1 February 2026 a Sunday; English weeks start on Sunday.
    QTest::newRow("de, month starts on the week's first day") << "de" << QDate(2025, 12, 1) << QDate(2025, 12, 1);
    QTest::newRow("en, Monday") << "en" << QDate(2025, 12, 1) << QDate(2025, 11, 30);
    QTest::newRow("fr, Sunday") << "fr" << QDate(2026, 2, 1) << QDate(2026, 1, 26);
    QTest::newRow("en, Sunday") << "en" << QDate(2026, 2, 1) << QDate(2026, 2, 1);
}

void TestBirthDateCalendar::grid()
{
    QFETCH(QString, language);
    QFETCH(QDate, month);
    QFETCH(QDate, firstCell);
    const auto cells = BirthDateCalendar::monthCells(month.year(), month.month(), QLocale(language), {}, {});
    QCOMPARE(cells.size(), BirthDateCalendar::kCells);
    QCOMPARE(cells.first().date, firstCell);
    int inMonth = 0;
    for (int i = 0; i < cells.size(); ++i) {
        QCOMPARE(cells[i].date, firstCell.addDays(i));
        QCOMPARE(cells[i].inMonth, cells[i].date.month() == month.month());
        inMonth += cells[i].inMonth ? 1 : 0;
    }
    QCOMPARE(inMonth, month.daysInMonth());
}

void TestBirthDateCalendar::names_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("firstWeekday");
    QTest::addColumn<QString>("cancel");
    QTest::newRow("de") << "de"
                        << "Dezember 1990" << QLocale("de").standaloneDayName(1, QLocale::ShortFormat) << "Abbrechen";
    QTest::newRow("en") << "en"
                        << "December 1990" << QLocale("en").standaloneDayName(7, QLocale::ShortFormat) << "Cancel";
    QTest::newRow("fr") << "fr"
                        << "Décembre 1990" << QLocale("fr").standaloneDayName(1, QLocale::ShortFormat) << "Annuler";
}

void TestBirthDateCalendar::names()
{
    QFETCH(QString, language);
    QFETCH(QString, title);
    QFETCH(QString, firstWeekday);
    QFETCH(QString, cancel);
    BirthDateCalendar calendar;
    calendar.setRange("1900-01-01", "2025-12-15", "1990-12-10");
    QSignalSpy titles(&calendar, &BirthDateCalendar::shownChanged);
    calendar.setLanguage(language);
    QCOMPARE(calendar.monthTitle(), title);
    QCOMPARE(calendar.weekdayNames().size(), 7);
    QCOMPARE(calendar.weekdayNames().first(), firstWeekday);
    QCOMPARE(calendar.cancelLabel(), cancel);
    QCOMPARE(calendar.okLabel(), QStringLiteral("OK"));
    // The names follow a change of language at once.
    calendar.setLanguage(language == "de" ? "en" : "de");
    QVERIFY(!titles.isEmpty());
    QVERIFY(calendar.monthTitle() != title);
}

void TestBirthDateCalendar::rangeBoundsPickingAndMonths()
{
    BirthDateCalendar calendar;
    calendar.setRange("1900-01-01", "2025-12-15", "2025-12-10");
    QCOMPARE(calendar.chosen(), QDate(2025, 12, 10));
    // After the last day: shown, but not pickable.
    QVERIFY(!calendar.choose("2025-12-16"));
    QCOMPARE(calendar.chosen(), QDate(2025, 12, 10));
    QVERIFY(calendar.choose("2025-12-15"));
    const QVariantMap last = calendar.days().at(14).toMap();
    QCOMPARE(last.value("iso").toString(), QStringLiteral("2025-12-15"));
    QVERIFY(last.value("chosen").toBool());
    QVERIFY(!calendar.days().at(15).toMap().value("pickable").toBool());
    // No month after the last one.
    QVERIFY(!calendar.canShowNext());
    calendar.showMonth(1);
    QCOMPARE(calendar.shownMonth(), 12);
    // A year keeps the month; no month before the first one.
    calendar.showYear(1900);
    QCOMPARE(calendar.shownYear(), 1900);
    QCOMPARE(calendar.shownMonth(), 12);
    calendar.showMonth(-24);
    QCOMPARE(calendar.shownYear(), 1900);
    QCOMPARE(calendar.shownMonth(), 1);
    QVERIFY(!calendar.canShowPrevious());
}

void TestBirthDateCalendar::keyboardTurnsTheMonth()
{
    BirthDateCalendar calendar;
    calendar.setRange("1900-01-01", "2025-12-15", "1990-01-31");
    calendar.moveFocus(1);
    QCOMPARE(calendar.focused(), QDate(1990, 2, 1));
    QCOMPARE(calendar.shownMonth(), 2);
    calendar.moveFocus(-7);
    QCOMPARE(calendar.focused(), QDate(1990, 1, 25));
    QCOMPARE(calendar.shownMonth(), 1);
    QVERIFY(calendar.chooseFocused());
    QCOMPARE(calendar.chosenIso(), QStringLiteral("1990-01-25"));
    // A month without the 31st keeps the keyboard's day inside it.
    calendar.choose("1990-01-31");
    calendar.showMonth(1);
    QCOMPARE(calendar.focused(), QDate(1990, 2, 28));
    // Never past the last pickable day.
    calendar.setRange("1900-01-01", "2025-12-15", "2025-12-14");
    calendar.moveFocus(7);
    QCOMPARE(calendar.focused(), QDate(2025, 12, 15));
}

void TestBirthDateCalendar::opensInsideTheRange()
{
    // The assistant may have set a day after today: the picker opens on the last pickable day.
    BirthDateCalendar calendar;
    calendar.setRange("1900-01-01", "2025-12-15", "2030-05-01");
    QCOMPARE(calendar.shownYear(), 2025);
    QCOMPARE(calendar.shownMonth(), 12);
    QCOMPARE(calendar.chosen(), QDate(2025, 12, 15));
    calendar.setRange("1900-01-01", "2025-12-15", "1850-05-01");
    QCOMPARE(calendar.chosen(), QDate(1900, 1, 1));
}

QTEST_MAIN(TestBirthDateCalendar)
#include "tst_birth_date_calendar.moc"
