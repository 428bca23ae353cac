#pragma once

#include <QDate>
#include <QObject>
#include <QStringList>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace liftora {

// The month grid of the birth-date picker: which days a month shows (six weeks from the
// language's first day of the week), which of them can be picked, the chosen day and the day the
// keyboard is on, and the toolkit's month and weekday names in the window's language. The view
// only draws `days` and forwards clicks and keys.
class BirthDateCalendar : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // "de", "en" or "fr": the names and the first day of the week follow it.
    Q_PROPERTY(QString language READ language WRITE setLanguage NOTIFY languageChanged)
    Q_PROPERTY(QString monthTitle READ monthTitle NOTIFY shownChanged)
    Q_PROPERTY(QStringList weekdayNames READ weekdayNames NOTIFY languageChanged)
    // 42 entries {day, iso, inMonth, pickable, chosen, focused, today, name}.
    Q_PROPERTY(QVariantList days READ days NOTIFY daysChanged)
    Q_PROPERTY(int shownYear READ shownYear NOTIFY shownChanged)
    Q_PROPERTY(int shownMonth READ shownMonth NOTIFY shownChanged)
    Q_PROPERTY(int firstYear READ firstYear NOTIFY rangeChanged)
    Q_PROPERTY(int lastYear READ lastYear NOTIFY rangeChanged)
    Q_PROPERTY(bool canShowPrevious READ canShowPrevious NOTIFY shownChanged)
    Q_PROPERTY(bool canShowNext READ canShowNext NOTIFY shownChanged)
    Q_PROPERTY(QString chosenIso READ chosenIso NOTIFY daysChanged)
    // The chosen day written out ("Mo., 10. Dez. 1990"), for the picker's heading.
    Q_PROPERTY(QString chosenText READ chosenText NOTIFY daysChanged)
    // The platform's button texts from Qt's own catalogue, in the calendar's language.
    Q_PROPERTY(QString okLabel READ okLabel NOTIFY languageChanged)
    Q_PROPERTY(QString cancelLabel READ cancelLabel NOTIFY languageChanged)

public:
    static constexpr int kCells = 42;

    struct Cell {
        QDate date;
        bool inMonth = false;
        bool pickable = false;
    };

    explicit BirthDateCalendar(QObject *parent = nullptr);

    // The first and last pickable day and the day it opens on (ISO texts; an invalid first or
    // last leaves that side open). A day outside the range opens on the nearest pickable one.
    Q_INVOKABLE void setRange(const QString &first, const QString &last, const QString &initial);

    // Shows the month `delta` months away, kept inside the range; the keyboard's day follows.
    Q_INVOKABLE void showMonth(int delta);
    Q_INVOKABLE void showYear(int year);
    // Moves the keyboard's day by `days`, within the range, turning the month when it leaves it.
    Q_INVOKABLE void moveFocus(int days);
    // Chooses a day; false (and nothing changes) when it cannot be picked.
    Q_INVOKABLE bool choose(const QString &iso);
    Q_INVOKABLE bool chooseFocused() { return choose(m_focused.toString(Qt::ISODate)); }

    QString language() const { return m_language; }
    void setLanguage(const QString &language);
    QString monthTitle() const;
    QStringList weekdayNames() const;
    QVariantList days() const;
    int shownYear() const { return m_shown.year(); }
    int shownMonth() const { return m_shown.month(); }
    int firstYear() const { return m_first.isValid() ? m_first.year() : 1900; }
    int lastYear() const { return m_last.isValid() ? m_last.year() : QDate::currentDate().year(); }
    bool canShowPrevious() const;
    bool canShowNext() const;
    QDate chosen() const { return m_chosen; }
    QDate focused() const { return m_focused; }
    QString chosenIso() const { return m_chosen.toString(Qt::ISODate); }
    QString chosenText() const;
    QString okLabel() const;
    QString cancelLabel() const;

    // The 42 days shown for `month` of `year`: from the first day of the week on or before the
    // 1st, in `locale`'s week.
    static QList<Cell> monthCells(int year, int month, const QLocale &locale, const QDate &first, const QDate &last);

Q_SIGNALS:
    void languageChanged();
    void shownChanged();
    void rangeChanged();
    void daysChanged();

private:
    QLocale locale() const;
    bool inRange(const QDate &day) const;
    QDate clamp(const QDate &day) const;
    void show(const QDate &monthStart);
    void setFocused(const QDate &day);

    QString m_language = QStringLiteral("de");
    QDate m_first;
    QDate m_last;
    QDate m_shown; // the 1st of the shown month
    QDate m_chosen;
    QDate m_focused;
};

} // namespace liftora
