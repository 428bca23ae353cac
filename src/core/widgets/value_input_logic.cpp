#include "value_input_logic.h"

#include <QLocale>

#include <algorithm>

#include <cmath>

namespace liftora {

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
        if (!(c.isDigit() && c.unicode() < 128) && c != QLatin1Char('.') && c != QLatin1Char('e') &&
            c != QLatin1Char('E') && c != QLatin1Char('+') && c != QLatin1Char('-'))
            return std::nullopt;
    }
    bool ok = false;
    const double value = QLocale::c().toDouble(t, &ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

QString formatTime(std::optional<qint64> seconds)
{
    if (!seconds || *seconds == 0)
        return QStringLiteral("0:00");
    const qint64 s = *seconds;
    const qint64 minutes = s / 60;          // toward zero
    const qint64 rest = ((s % 60) + 60) % 60; // 0 to 59
    return QStringLiteral("%1:%2").arg(minutes).arg(rest, 2, 10, QLatin1Char('0'));
}

WheelPosition wheelPosition(std::optional<qint64> seconds)
{
    const qint64 s = seconds.value_or(0);
    const qint64 minutes = std::clamp<qint64>(s / 60, 0, kWheelItems - 1);
    return {int(minutes), int(((s % 60) + 60) % 60)};
}

int swipeDirection(double velocityY)
{
    if (velocityY < -kSwipeMinVelocity)
        return 1;
    if (velocityY > kSwipeMinVelocity)
        return -1;
    return 0;
}

QString steppedText(const QString &text, int direction, bool isDecimal)
{
    const double step = isDecimal ? 0.5 : 1.0;
    double value = parseDecimal(text).value_or(0.0) + direction * step;
    if (direction < 0 && value < 0)
        value = 0;
    return formatNumericValue(value);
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
    if (releaseTimeMs - last.first > 40)
        return 0;
    const std::pair<qint64, double> *oldest = nullptr;
    for (const auto &sample : m_samples) {
        if (sample.first >= last.first - 100) {
            oldest = &sample;
            break;
        }
    }
    if (!oldest || oldest == &last)
        return 0;
    // Points that arrive within the same millisecond still move the field.
    const double dt = std::max<qint64>(1, last.first - oldest->first) / 1000.0;
    return (last.second - oldest->second) / dt;
}

} // namespace liftora
