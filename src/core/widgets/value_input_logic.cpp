#include "value_input_logic.h"

#include <QLocale>

#include <algorithm>

#include <cmath>

namespace liftora {

// The limit of 9.2e18 lies just under the largest qint64, about 9.223e18, so the cast cannot
// overflow. 80.0 gives "80", and negative zero gives "0" because the integer has no sign to keep.
QString formatNumericValue(double x)
{
    // Whole values inside the 64-bit range print as integers; everything else in the shortest
    // form that reads back exactly.
    if (std::isfinite(x) && x == std::trunc(x) && std::fabs(x) < 9.2e18)
        return QString::number(qint64(x));
    return QString::number(x, 'g', QLocale::FloatingPointShortest);
}

std::optional<qint64> parseWholeNumber(const QString &text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    // Checked by hand so that only ASCII digits pass, with a sign in the first place alone: "-12"
    // is read, "1-2" and "12.0" are not. A lone sign or a number beyond 64 bits gets through here
    // and fails in toLongLong.
    for (qsizetype i = 0; i < t.size(); ++i) {
        const QChar c = t.at(i);
        const bool sign = i == 0 && (c == QLatin1Char('+') || c == QLatin1Char('-'));
        if (!sign && (c < QLatin1Char('0') || c > QLatin1Char('9')))
            return std::nullopt;
    }
    bool ok = false;
    const qint64 value = t.toLongLong(&ok);
    return ok ? std::optional(value) : std::nullopt;
}

std::optional<double> parseDecimal(const QString &text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    // Digits, one point, an exponent and signs only: "inf" and "nan" are not numbers to store.
    for (const QChar c : t) {
        if (!(c.isDigit() && c.unicode() < 128) && c != QLatin1Char('.') && c != QLatin1Char('e')
            && c != QLatin1Char('E') && c != QLatin1Char('+') && c != QLatin1Char('-'))
            return std::nullopt;
    }
    bool ok = false;
    const double value = QLocale::c().toDouble(t, &ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

QChar decimalPointFor(const QString &languageCode)
{
    const QString point = QLocale(languageCode).decimalPoint();
    // The callers work with a single QChar, so a separator of any other length falls back to a
    // point.
    return point.size() == 1 ? point.at(0) : QLatin1Char('.');
}

QString formatNumber(double x, QChar decimalPoint)
{
    QString text = formatNumericValue(x);
    if (decimalPoint != QLatin1Char('.'))
        text.replace(QLatin1Char('.'), decimalPoint);
    return text;
}

std::optional<double> parseDecimal(const QString &text, QChar decimalPoint)
{
    if (decimalPoint == QLatin1Char('.'))
        return parseDecimal(text);
    // Only one separator may stand in a number: "1.000,5" is refused rather than guessed at.
    if (text.contains(decimalPoint) && text.contains(QLatin1Char('.')))
        return std::nullopt;
    QString t = text;
    // With a comma as separator, "80,5" and "80.5" both read as 80.5, while "1,2,3" becomes
    // "1.2.3" and is refused.
    t.replace(decimalPoint, QLatin1Char('.'));
    return parseDecimal(t);
}

// The first member tells whether the text is acceptable, the second holds the value. Empty text is
// acceptable without a value; unreadable text is neither.
FieldReading readField(const QString &text, bool whole, QChar decimalPoint)
{
    if (text.trimmed().isEmpty())
        return {true, std::nullopt};
    if (whole) {
        const auto value = parseWholeNumber(text);
        return value ? FieldReading{true, double(*value)} : FieldReading{false, std::nullopt};
    }
    const auto value = parseDecimal(text, decimalPoint);
    return value ? FieldReading{true, *value} : FieldReading{false, std::nullopt};
}

ShownUnit shownUnit(WeightUnit unit)
{
    switch (unit) {
    // A load shows to 0.01 kg or 0.1 lb: what a plate or a scale tells apart, and no tail of
    // digits after a conversion (135 lb is 61.23 kg).
    case WeightUnit::lbs:
        return {QStringLiteral("lbs"), kKilogramsPerPound, 1};
    case WeightUnit::kg:
        break;
    }
    return {QStringLiteral("kg"), 1, 2};
}

ShownUnit shownUnit(DistanceUnit unit)
{
    // Rounded to about a metre or a foot, so that a stored distance does not show as a long
    // tail of digits.
    switch (unit) {
    case DistanceUnit::km:
        return {QStringLiteral("km"), 1000, 3};
    case DistanceUnit::miles:
        return {QStringLiteral("mi"), kMetresPerMile, 3};
    case DistanceUnit::feet:
        return {QStringLiteral("ft"), kMetresPerFoot, 1};
    case DistanceUnit::meters:
        break;
    }
    return {QStringLiteral("m"), 1, -1};
}

double toShown(double stored, const ShownUnit &unit)
{
    return stored / unit.storedPerShown;
}

double toStored(double shown, const ShownUnit &unit)
{
    return shown * unit.storedPerShown;
}

QString formatShown(double stored, const ShownUnit &unit, QChar decimalPoint)
{
    double shown = toShown(stored, unit);
    if (unit.decimals >= 0) {
        // Rounds the number, not the text, so no trailing zeros appear: 100 kg shown in pounds is
        // 220.462..., times 100 and rounded 22046, shown as 220.46.
        const double scale = std::pow(10.0, unit.decimals);
        shown = std::round(shown * scale) / scale;
    }
    return formatNumber(shown, decimalPoint);
}

QString formatTime(std::optional<qint64> seconds)
{
    if (!seconds || *seconds == 0)
        return QStringLiteral("0:00");
    const qint64 s = *seconds;
    const qint64 minutes = s / 60; // toward zero
    const qint64 rest = ((s % 60) + 60) % 60; // 0 to 59
    return QStringLiteral("%1:%2").arg(minutes).arg(rest, 2, 10, QLatin1Char('0'));
}

WheelPosition wheelPosition(std::optional<qint64> seconds)
{
    const qint64 s = seconds.value_or(0);
    // A time beyond the wheel stops at its last minute but keeps its own seconds.
    const qint64 minutes = std::clamp<qint64>(s / 60, 0, kWheelItems - 1);
    return {int(minutes), int(((s % 60) + 60) % 60)};
}

bool TimeDigitEntry::type(int digit)
{
    if (digit < 0 || digit > 9 || m_digits.size() >= kMaxTimeDigits)
        return false;
    m_digits.append(QChar(u'0' + digit));
    return true;
}

bool TimeDigitEntry::backspace()
{
    if (m_digits.isEmpty())
        return false;
    m_digits.chop(1);
    return true;
}

int TimeDigitEntry::seconds() const
{
    const int value = m_digits.isEmpty() ? 0 : m_digits.toInt();
    const int total = value / 100 * 60 + value % 100;
    return std::min(total, kWheelItems * 60 - 1);
}

int swipeDirection(double velocityY)
{
    if (velocityY < -kSwipeMinVelocity)
        return 1;
    if (velocityY > kSwipeMinVelocity)
        return -1;
    return 0;
}

QString steppedText(const QString &text, int direction, bool isDecimal, QChar decimalPoint)
{
    const double step = isDecimal ? 0.5 : 1.0;
    double value = parseDecimal(text, decimalPoint).value_or(0.0) + direction * step;
    if (direction < 0 && value < 0)
        value = 0;
    // 61.23 + 0.5 is 61.730000000000004 in binary; the step adds no digits of its own.
    value = std::round(value * 1e6) / 1e6;
    return formatNumber(value, decimalPoint);
}

int WheelStepper::add(int angleDeltaY, double pixelDeltaY, double itemHeight)
{
    // Rolling away from the user (positive deltas) goes back towards the first item.
    int steps = 0;
    if (pixelDeltaY != 0 && itemHeight > 0) {
        m_pixels += pixelDeltaY;
        // The cast cuts toward zero and the remainder carries over to the next event. With items
        // 40 high, two deltas of 30 add up to 60: one step back, with 20 kept.
        const int whole = int(m_pixels / itemHeight);
        m_pixels -= whole * itemHeight;
        steps = -whole;
    } else if (angleDeltaY != 0) {
        // Notches of high-resolution wheels arrive in parts; a reversal starts afresh.
        if ((m_angle > 0 && angleDeltaY < 0) || (m_angle < 0 && angleDeltaY > 0))
            m_angle = 0;
        m_angle += angleDeltaY;
        const int whole = m_angle / kAnglePerNotch;
        m_angle -= whole * kAnglePerNotch;
        steps = -whole;
    }
    return steps;
}

int wheelIndexAt(int currentIndex, double offsetY, double itemHeight, int count)
{
    if (count <= 0 || itemHeight <= 0)
        return 0;
    // Rounds to the nearest item: with items 40 high, an offset of 70 is 1.75 items and moves two
    // on, as far as the ends allow.
    const int index = currentIndex + int(std::lround(offsetY / itemHeight));
    return std::clamp(index, 0, count - 1);
}

void VelocityTracker::add(double y, qint64 timeMs)
{
    m_samples.append({timeMs, y});
    // Only the recent past counts; a long drag need not keep every point.
    while (m_samples.size() > 2 && m_samples.first().first < timeMs - 100)
        m_samples.removeFirst();
}

double VelocityTracker::velocity(qint64 releaseTimeMs) const
{
    if (m_samples.size() < 2)
        return 0;
    const auto &last = m_samples.last();
    // A finger that rested for more than 40 ms before letting go is no swipe, however fast it
    // moved earlier.
    if (releaseTimeMs - last.first > 40)
        return 0;
    const std::pair<qint64, double> *oldest = nullptr;
    for (const auto &sample : m_samples) {
        if (sample.first >= last.first - 100) {
            oldest = &sample;
            break;
        }
    }
    // add() keeps two points even when the older is stale. If it lies more than 100 ms before the
    // last, the search ends at the last point itself and there is no distance to measure.
    if (!oldest || oldest == &last)
        return 0;
    // Points that arrive within the same millisecond still move the field.
    const double dt = std::max<qint64>(1, last.first - oldest->first) / 1000.0;
    // The result is per second and negative when y shrinks: from 100 to 80 within 50 ms is -20 /
    // 0.05 = -400.
    return (last.second - oldest->second) / dt;
}

} // namespace liftora
