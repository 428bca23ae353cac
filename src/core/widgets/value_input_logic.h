#pragma once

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

// Vertical swipe over an inline field, by the release velocity in logical pixels per second
// (downward positive): +1 increments (faster than 100 upwards), -1 decrements (faster than
// 100 downwards), 0 does nothing.
int swipeDirection(double velocityY);
inline constexpr double kSwipeMinVelocity = 100.0;
// The field's text after one swipe step: the text read as a decimal (empty or not a number is
// 0) plus or minus the step (0.5 in decimal fields, else 1), never below 0 when stepping down.
QString steppedText(const QString &text, int direction, bool isDecimal);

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
