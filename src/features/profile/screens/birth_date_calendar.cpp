/*
 * Keeps the state of a month-grid date picker and computes what the view reads from it. setRange()
 * sets the bounds and the opening day; after that, paging (showMonth(), showYear()) and keyboard
 * moves (moveFocus()) shift the shown month and the focused day, while choose() moves the chosen
 * day. These paths keep the focused day inside the range through clamp() and announce their
 * changes through show() or setFocused(). Names and labels are worked out on each read from
 * m_language, so a language change only needs signals.
 */
#include "birth_date_calendar.h"

#include <QCoreApplication>
#include <QHash>
#include <QLibraryInfo>
#include <QTranslator>

#include <memory>
#include <QLocale>
#include <QVariantMap>

namespace liftora {

BirthDateCalendar::BirthDateCalendar(QObject *parent) : QObject(parent)
{
    const QDate today = QDate::currentDate();
    // m_shown is kept on the 1st of a month, which the comparisons in canShowPrevious(),
    // canShowNext() and showMonth() rely on.
    m_shown = QDate(today.year(), today.month(), 1);
    m_focused = today;
}

QLocale BirthDateCalendar::locale() const
{
    return QLocale(m_language);
}

void BirthDateCalendar::setLanguage(const QString &language)
{
    if (language.isEmpty() || language == m_language)
        return;
    m_language = language;
    // The month title notifies through shownChanged and the chosen day's text through daysChanged,
    // so both signals must follow a new language too.
    Q_EMIT languageChanged();
    Q_EMIT shownChanged();
    Q_EMIT daysChanged();
}

bool BirthDateCalendar::inRange(const QDate &day) const
{
    return day.isValid() && (!m_first.isValid() || day >= m_first) && (!m_last.isValid() || day <= m_last);
}

QDate BirthDateCalendar::clamp(const QDate &day) const
{
    if (m_first.isValid() && day < m_first)
        return m_first;
    if (m_last.isValid() && day > m_last)
        return m_last;
    return day;
}

void BirthDateCalendar::setRange(const QString &first, const QString &last, const QString &initial)
{
    m_first = QDate::fromString(first, Qt::ISODate);
    m_last = QDate::fromString(last, Qt::ISODate);
    // A reversed range shrinks to its first day; clamp() needs first <= last.
    if (m_first.isValid() && m_last.isValid() && m_last < m_first)
        m_last = m_first;
    const QDate wanted = QDate::fromString(initial, Qt::ISODate);
    // A day outside the range (the assistant can set one) opens on the nearest pickable day.
    const QDate start = clamp(wanted.isValid() ? wanted : QDate::currentDate());
    m_chosen = start;
    m_focused = start;
    Q_EMIT rangeChanged();
    // Called even when the month stays the same: the paging buttons notify through shownChanged
    // and the pickable flags through daysChanged, and both depend on the new range.
    show(QDate(start.year(), start.month(), 1));
}

void BirthDateCalendar::show(const QDate &monthStart)
{
    m_shown = monthStart;
    Q_EMIT shownChanged();
    Q_EMIT daysChanged();
}

bool BirthDateCalendar::canShowPrevious() const
{
    // With a first day of 20 May 1900 and May 1900 shown, 1 May is compared with 1 May and paging
    // back ends.
    return !m_first.isValid() || m_shown > QDate(m_first.year(), m_first.month(), 1);
}

bool BirthDateCalendar::canShowNext() const
{
    return !m_last.isValid() || m_shown < QDate(m_last.year(), m_last.month(), 1);
}

void BirthDateCalendar::showMonth(int delta)
{
    QDate target = m_shown.addMonths(delta);
    if (m_first.isValid() && target < QDate(m_first.year(), m_first.month(), 1))
        target = QDate(m_first.year(), m_first.month(), 1);
    if (m_last.isValid() && target > QDate(m_last.year(), m_last.month(), 1))
        target = QDate(m_last.year(), m_last.month(), 1);
    if (target == m_shown)
        return;
    // The keyboard's day keeps its day of the month where the month has it.
    const int day = std::min(m_focused.day(), target.daysInMonth());
    // From 31 January to February 2023 the day becomes min(31, 28) = 28; clamp() then moves it off
    // days outside the range in the month at either end.
    m_focused = clamp(QDate(target.year(), target.month(), day));
    show(target);
}

void BirthDateCalendar::showYear(int year)
{
    // Shown March 1990 and year 1988 give -24 months, so March 1988; the range limits of
    // showMonth() apply.
    showMonth((year - m_shown.year()) * 12);
}

void BirthDateCalendar::setFocused(const QDate &day)
{
    m_focused = clamp(day);
    const QDate month(m_focused.year(), m_focused.month(), 1);
    if (month != m_shown)
        show(month);
    else
        Q_EMIT daysChanged();
}

void BirthDateCalendar::moveFocus(int days)
{
    // The keyboard starts where the eye is: on the shown month when the day is elsewhere.
    QDate from = m_focused;
    if (from.year() != m_shown.year() || from.month() != m_shown.month())
        from = clamp(m_shown);
    setFocused(from.addDays(days));
}

bool BirthDateCalendar::choose(const QString &iso)
{
    const QDate day = QDate::fromString(iso, Qt::ISODate);
    if (!inRange(day))
        return false;
    // Set before setFocused(), whose daysChanged signal also announces chosenIso and chosenText.
    m_chosen = day;
    setFocused(day);
    return true;
}

QString BirthDateCalendar::monthTitle() const
{
    QString name = locale().standaloneMonthName(m_shown.month(), QLocale::LongFormat);
    if (!name.isEmpty())
        name[0] = name[0].toUpper();
    return name + u' ' + QString::number(m_shown.year());
}

QStringList BirthDateCalendar::weekdayNames() const
{
    const QLocale loc = locale();
    QStringList names;
    const int first = static_cast<int>(loc.firstDayOfWeek());
    // QLocale counts Monday as 1 and Sunday as 7. With a week from Sunday, i = 0 gives (7 - 1 + 0)
    // % 7 + 1 = 7 and i = 1 gives 1, Monday.
    for (int i = 0; i < 7; ++i)
        names << loc.standaloneDayName((first - 1 + i) % 7 + 1, QLocale::ShortFormat);
    return names;
}

QList<BirthDateCalendar::Cell> BirthDateCalendar::monthCells(int year, int month, const QLocale &locale,
                                                             const QDate &first, const QDate &last)
{
    const QDate start(year, month, 1);
    // Days from the start of the week to the 1st. A Wednesday (3) in a week from Sunday (7) gives
    // (3 - 7 + 7) % 7 = 3. At most 6 + 31 = 37 cells are needed, so the 42 always hold the whole
    // month.
    const int offset = (start.dayOfWeek() - static_cast<int>(locale.firstDayOfWeek()) + 7) % 7;
    QList<Cell> cells;
    cells.reserve(kCells);
    for (int i = 0; i < kCells; ++i) {
        Cell cell;
        cell.date = start.addDays(i - offset);
        cell.inMonth = cell.date.month() == month;
        // Days of the neighbouring months are shown but cannot be picked, even inside the range.
        cell.pickable =
            cell.inMonth && (!first.isValid() || cell.date >= first) && (!last.isValid() || cell.date <= last);
        cells << cell;
    }
    return cells;
}

QVariantList BirthDateCalendar::days() const
{
    const QLocale loc = locale();
    const QDate today = QDate::currentDate();
    QVariantList list;
    for (const Cell &cell : monthCells(m_shown.year(), m_shown.month(), loc, m_first, m_last)) {
        list << QVariantMap{{QStringLiteral("day"), cell.date.day()},
                            {QStringLiteral("iso"), cell.date.toString(Qt::ISODate)},
                            {QStringLiteral("inMonth"), cell.inMonth},
                            {QStringLiteral("pickable"), cell.pickable},
                            {QStringLiteral("chosen"), cell.inMonth && cell.date == m_chosen},
                            {QStringLiteral("focused"), cell.inMonth && cell.date == m_focused},
                            {QStringLiteral("today"), cell.date == today},
                            {QStringLiteral("name"), loc.toString(cell.date, QLocale::LongFormat)}};
    }
    return list;
}

QString BirthDateCalendar::chosenText() const
{
    return m_chosen.isValid() ? locale().toString(m_chosen, QLocale::LongFormat) : QString();
}

namespace {
// The platform's button texts from Qt's own catalogue of `language` (English is the source), read
// for the calendar's language rather than through whatever translator happens to be installed.
QString platformText(const QString &language, const char *text)
{
    // The names are kept in variables so the translation tools leave these texts to Qt's catalogue.
    static const char *const context = "QPlatformTheme";
    static QHash<QString, std::shared_ptr<QTranslator>> catalogues;
    if (language.isEmpty() || language == QLatin1String("en"))
        return QString::fromLatin1(text);
    auto found = catalogues.find(language);
    if (found == catalogues.end()) {
        auto catalogue = std::make_shared<QTranslator>();
        if (!catalogue->load(QLocale(language), QStringLiteral("qt"), QStringLiteral("_"),
                             QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
            catalogue.reset();
        // A failed load is stored as a null entry, so the file is not looked for again on each
        // read; such a language gets the English text.
        found = catalogues.insert(language, catalogue);
    }
    const QString translated = *found ? (*found)->translate(context, text) : QString();
    return translated.isEmpty() ? QString::fromLatin1(text) : translated;
}
} // namespace

QString BirthDateCalendar::okLabel() const
{
    static const char *const ok = "OK";
    return platformText(m_language, ok);
}

QString BirthDateCalendar::cancelLabel() const
{
    static const char *const cancel = "Cancel";
    return platformText(m_language, cancel);
}

} // namespace liftora
