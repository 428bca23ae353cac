/*
 * Turns a time-ordered history of workout figures into two chart series ready to draw.
 * progressCharts() makes a one-rep-max and a volume point of each workout and picks one time span
 * for both charts; series() then filters by that span, thins the points through decimate() and
 * adds read-outs, a rounded value axis and four time marks. Nothing is kept between calls, but the
 * input has to be in time order, because both the span and the thinning rely on it.
 */
#include "progress_series.h"

#include "core/widgets/value_input_logic.h"

#include <QDateTime>

#include <algorithm>
#include <cmath>
#include <vector>

namespace liftora::workout {

QList<SeriesPoint> decimate(const QList<SeriesPoint> &points, qint64 from, qint64 to, int columns)
{
    columns = std::max(columns, 1);
    // An empty list also returns here, so first() below has a point to read. With 10 columns, up
    // to 22 points come back untouched.
    if (points.size() <= 2 * qsizetype(columns) + 2)
        return points;
    const double span = double(std::max<qint64>(1, to - from));
    const auto columnOf = [&](qint64 at) {
        // With from 0, to 1000 and 10 columns, 250 falls in column 2, while 1000 would give 10 and
        // is clamped to 9.
        return std::clamp(int(double(at - from) * columns / span), 0, columns - 1);
    };
    std::vector<qsizetype> kept;
    kept.reserve(std::size_t(2 * columns + 2));
    kept.push_back(0);
    qsizetype lowest = 0;
    qsizetype highest = 0;
    int column = columnOf(points.first().at);
    const auto flush = [&] {
        kept.push_back(std::min(lowest, highest));
        kept.push_back(std::max(lowest, highest));
    };
    for (qsizetype i = 0; i < points.size(); ++i) {
        const int c = columnOf(points.at(i).at);
        if (c != column) {
            flush();
            column = c;
            lowest = highest = i;
            continue;
        }
        if (points.at(i).value < points.at(lowest).value)
            lowest = i;
        if (points.at(i).value > points.at(highest).value)
            highest = i;
    }
    // The loop flushes a column only when the next one begins, so the last column is still pending
    // here.
    flush();
    kept.push_back(points.size() - 1);
    // An index can be in the list twice, for instance when a column holds a single point. unique()
    // drops only neighbours, so the sort has to come first; it also restores time order.
    std::sort(kept.begin(), kept.end());
    kept.erase(std::unique(kept.begin(), kept.end()), kept.end());
    QList<SeriesPoint> out;
    out.reserve(qsizetype(kept.size()));
    for (const qsizetype i : kept)
        out << points.at(i);
    return out;
}

namespace {

// A step of 1, 2, 2.5 or 5 times a power of ten that divides `top` into about four parts.
double niceStep(double top)
{
    // `top` must be above zero for the logarithm to be finite. For 110, raw is 27.5, magnitude 10
    // and normal 2.75, so the factor is 5 and the step 50.
    const double raw = top / 4;
    const double magnitude = std::pow(10.0, std::floor(std::log10(raw)));
    const double normal = raw / magnitude;
    const double factor = normal <= 1 ? 1 : normal <= 2 ? 2 : normal <= 2.5 ? 2.5 : normal <= 5 ? 5 : 10;
    return factor * magnitude;
}

ChartSeries series(const QList<SeriesPoint> &all, qint64 from, qint64 to, int columns, const ChartTexts &texts)
{
    ChartSeries out;
    out.from = from;
    // At least 1 ms wide, even for a history of one workout or none.
    out.to = std::max(to, from + 1);
    QList<SeriesPoint> shown;
    double highest = 0;
    for (const SeriesPoint &p : all) {
        if (p.at < from || p.at > to)
            continue;
        shown << p;
        highest = std::max(highest, p.value);
    }
    out.workouts = int(shown.size());
    out.points = decimate(shown, out.from, out.to, columns);
    const ShownUnit unit = sets_editor::loadUnitShown(texts.unit, texts.format);
    for (const SeriesPoint &p : std::as_const(out.points))
        out.readouts << texts.readout.arg(
            texts.locale.toString(QDateTime::fromMSecsSinceEpoch(p.at).date(), QLocale::ShortFormat),
            loadText(p.stored, texts.unit, texts.format));
    if (highest > 0) {
        const double step = niceStep(highest);
        // A highest value of 110 with step 50 gives a top of 150 and marks at 0, 50, 100 and 150.
        // The tolerance keeps a quotient a rounding error above a whole number from adding a step.
        out.top = std::ceil(highest / step - 1e-9) * step;
        for (int k = 0; k * step <= out.top + step * 1e-9; ++k)
            out.valueMarks << AxisMark{k * step, loadText(toStored(k * step, unit), texts.unit, texts.format)};
    }
    // Four marks on the time axis: months and years over a long span, days over a short one.
    const bool long_ = out.to - out.from > 300LL * 24 * 3600 * 1000;
    for (int k = 0; k < 4; ++k) {
        const qint64 at = out.from + (out.to - out.from) * k / 3;
        const QDate day = QDateTime::fromMSecsSinceEpoch(at).date();
        out.timeMarks << AxisMark{
            double(at), texts.locale.toString(day, long_ ? QStringLiteral("MMM yyyy") : QStringLiteral("d MMM"))};
    }
    return out;
}

} // namespace

ProgressCharts progressCharts(const QList<ProgressPoint> &progress, ChartRange range, qint64 now, int columns,
                              const ChartTexts &texts)
{
    const ShownUnit unit = sets_editor::loadUnitShown(texts.unit, texts.format);
    QList<SeriesPoint> oneRepMax;
    QList<SeriesPoint> volume;
    for (const ProgressPoint &p : progress) {
        const qint64 at = p.at.toMSecsSinceEpoch();
        // A workout without an estimate is missing from this chart only, so the two charts can
        // count different numbers of workouts.
        if (p.bestOneRepMax)
            oneRepMax << SeriesPoint{at, toShown(*p.bestOneRepMax, unit), *p.bestOneRepMax};
        volume << SeriesPoint{at, toShown(p.volume, unit), p.volume};
    }
    qint64 from = progress.isEmpty() ? now : progress.first().at.toMSecsSinceEpoch();
    qint64 to = progress.isEmpty() ? now : progress.last().at.toMSecsSinceEpoch();
    if (range != ChartRange::all) {
        const QDateTime end = QDateTime::fromMSecsSinceEpoch(now);
        from = (range == ChartRange::threeMonths ? end.addMonths(-3) : end.addYears(-1)).toMSecsSinceEpoch();
        to = now;
    }
    return {series(oneRepMax, from, to, columns, texts), series(volume, from, to, columns, texts)};
}

} // namespace liftora::workout
