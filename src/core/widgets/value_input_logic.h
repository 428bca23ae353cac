#pragma once

#include "core/constants/distance_unit.h"
#include "core/constants/weight_unit.h"

#include <QList>
#include <QString>

#include <optional>
#include <utility>

namespace liftora {

// The number text of the inline fields: a whole number without a decimal point (3, not 3.0),
// otherwise the shortest decimal text that reads back as the same value (2.5, 0.75).
QString formatNumericValue(double x);

// A whole number typed into a field: optional sign and digits, surrounding blanks ignored;
// nothing when the text is anything else or out of range.
std::optional<qint64> parseWholeNumber(const QString &text);
// A decimal number typed into a field ("2.5", "-1", ".5", "1e3"); nothing when the text is not
// a finite number.
std::optional<double> parseDecimal(const QString &text);

// ---- numbers as the window's language writes them ----

// The decimal point of a window language: "," for German and French, "." for English.
QChar decimalPointFor(const QString &languageCode);
// formatNumericValue with `decimalPoint` in place of the point.
QString formatNumber(double x, QChar decimalPoint);
// A decimal typed with the language's decimal point; the dot is read as one too. Nothing when
// the text is not a finite number (a comma in English, "1.000,5", letters).
std::optional<double> parseDecimal(const QString &text, QChar decimalPoint);

// What a typed number field holds: empty text (no value), a number, or text that cannot be read.
// Unreadable text is refused: the field shows it as wrong and nothing is written from it.
struct FieldReading {
    bool readable = true;
    std::optional<double> value;
    bool operator==(const FieldReading &) const = default;
};
FieldReading readField(const QString &text, bool whole, QChar decimalPoint);

// How a preferred unit shows a quantity the store keeps in kilograms or metres: its suffix, how
// many stored units one shown unit is, and the decimals it is rounded to when shown (-1: as
// exact as the value is). Loads show to 0.01 kg or 0.1 lb; formatShown is the one way a load
// becomes text.
struct ShownUnit {
    QString suffix;
    double storedPerShown = 1;
    int decimals = -1;
};
inline constexpr double kKilogramsPerPound = 0.45359237;
inline constexpr double kMetresPerMile = 1609.344;
inline constexpr double kMetresPerFoot = 0.3048;
ShownUnit shownUnit(WeightUnit unit);
ShownUnit shownUnit(DistanceUnit unit);
// A stored quantity as the field shows it, and a shown number as the store keeps it.
double toShown(double stored, const ShownUnit &unit);
double toStored(double shown, const ShownUnit &unit);
QString formatShown(double stored, const ShownUnit &unit, QChar decimalPoint);

// A stored time as the picker field shows it: minutes, ":" and two-digit seconds; nothing and 0
// give "0:00" (125 gives "2:05").
QString formatTime(std::optional<qint64> seconds);

// Where the minute and second wheels of the time picker open for a stored time. The minute
// wheel ends at 59, so a time of an hour or more opens on its last item.
struct WheelPosition {
    int minutes = 0;
    int seconds = 0;
};
WheelPosition wheelPosition(std::optional<qint64> seconds);
inline constexpr int kWheelItems = 60;

// Digits typed into the time picker, filling from the right as on a microwave: the last two
// are the seconds, those before them the minutes ("4", "5" is 0:45; "1", "3", "0" is 1:30). At
// most four digits are kept (a fifth is ignored); seconds of 60 and more carry into the minutes
// ("9", "0" is 1:30) and the time stops at the wheels' end, 59:59.
class TimeDigitEntry {
public:
    // Adds a digit 0 to 9 on the right; false (and nothing changes) when four are there already.
    bool type(int digit);
    // Removes the rightmost digit; false when there is none.
    bool backspace();
    void clear() { m_digits.clear(); }
    bool isEmpty() const { return m_digits.isEmpty(); }
    QString digits() const { return m_digits; }
    // The time the digits give, in seconds (0 when there are none).
    int seconds() const;
    WheelPosition position() const { return wheelPosition(seconds()); }

private:
    QString m_digits;
};
inline constexpr int kMaxTimeDigits = 4;

// Mouse wheels report 120 units per notch; touchpads report pixels. One notch (or one item's
// height of pixels) moves a picker wheel by exactly one item, whatever the scroll speed.
class WheelStepper {
public:
    // Adds one wheel event; gives the whole items to move, positive towards higher values
    // (rolling the wheel towards the user).
    int add(int angleDeltaY, double pixelDeltaY, double itemHeight);
    void reset()
    {
        m_angle = 0;
        m_pixels = 0;
    }

private:
    int m_angle = 0;
    double m_pixels = 0;
};
inline constexpr int kAnglePerNotch = 120;
// The item a click at `offsetY` from the wheel's centre line lands on, held within the items.
int wheelIndexAt(int currentIndex, double offsetY, double itemHeight, int count);

// Vertical swipe over an inline field, by the release velocity in logical pixels per second
// (downward positive): +1 increments (faster than 100 upwards), -1 decrements (faster than
// 100 downwards), 0 does nothing.
int swipeDirection(double velocityY);
inline constexpr double kSwipeMinVelocity = 100.0;
// The field's text after one swipe step: the text read as a decimal (empty or not a number is
// 0) plus or minus the step (0.5 in decimal fields, else 1), never below 0 when stepping down.
// The text is read and written with `decimalPoint`.
QString steppedText(const QString &text, int direction, bool isDecimal, QChar decimalPoint = QLatin1Char('.'));

// The vertical velocity of a pointer drag from its recent positions: the movement over the last
// 100 ms before the last sample; 0 when fewer than two samples are that recent or the pointer
// rested for more than 40 ms before it was released.
class VelocityTracker {
public:
    void reset() { m_samples.clear(); }
    void add(double y, qint64 timeMs);
    double velocity(qint64 releaseTimeMs) const;

private:
    QList<std::pair<qint64, double>> m_samples;
};

} // namespace liftora
