#pragma once

#include "features/workout/workout_logic.h"

#include <QList>
#include <QLocale>
#include <QString>

// The progress charts' series, drawable at any length: a lifetime of workouts is reduced to what
// the chart's pixel columns can show, with the axes' marks and each point's read-out. Pure, so
// it runs on a pool thread.
namespace liftora::workout {

struct SeriesPoint {
    qint64 at = 0; // ms since the epoch
    double value = 0; // in the unit shown
    double stored = 0; // as kept (kg for weight exercises)
    bool operator==(const SeriesPoint &) const = default;
};

// At most two points per pixel column of the span [from, to] (`columns` of them): each column's
// lowest and highest, in time order, and always the first and the last point. A record is the
// highest point of its column, so it is never smoothed away. Points must be in time order.
QList<SeriesPoint> decimate(const QList<SeriesPoint> &points, qint64 from, qint64 to, int columns);

enum class ChartRange { threeMonths = 0, year = 1, all = 2 };

struct AxisMark {
    double position = 0; // a value (the value axis) or ms since the epoch (the time axis)
    QString label;
};

struct ChartSeries {
    QList<SeriesPoint> points; // decimated
    QStringList readouts; // per point: "12.03.26: 92.5 kg"
    QList<AxisMark> valueMarks; // from 0 to `top`
    double top = 0;
    QList<AxisMark> timeMarks;
    qint64 from = 0;
    qint64 to = 0;
    int workouts = 0; // the points in the range before the reduction, for the text read out
};

struct ChartTexts {
    QLocale locale;
    NumberFormat format;
    LoadUnit unit = LoadUnit::weight;
    QString readout; // "%1: %2" in the window's language (the date, the value)
};

// The two charts of a page over `range` (up to `now`, ms), for `columns` pixel columns.
struct ProgressCharts {
    ChartSeries oneRepMax;
    ChartSeries volume;
};
ProgressCharts progressCharts(const QList<ProgressPoint> &progress, ChartRange range, qint64 now, int columns,
                              const ChartTexts &texts);

} // namespace liftora::workout
