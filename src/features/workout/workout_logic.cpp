/*
 * Turns logged sets into figures and short texts. Completed sets that are no warm-ups and lie
 * within the value limits feed volume and records. Records and progress can also be built from
 * per-workout figures already computed by the store, and both ways give the same result types. The
 * text functions build on each other, from a single load or distance up to a set, a target and the
 * last-time line; an empty string from the inner ones means there is no value.
 */
#include "workout_logic.h"

#include "core/database/value_limits.h"
#include "core/database/workout_operations.h"

#include <QStringList>

#include <algorithm>
#include <cmath>

namespace liftora::workout {

namespace {
// A warm-up counts for neither records nor volume; drop and failure sets are working sets.
bool isWarmUp(const db::WorkoutSet &set)
{
    return set.setType == QLatin1String("warmup");
}
} // namespace

// Ten repetitions at 60 kg give 60 × (1 + 10 / 30) = 80 kg. A missing, zero or negative input
// gives nothing, so a half-filled set can be passed straight in.
std::optional<double> epleyOneRepMax(std::optional<double> weight, std::optional<qint64> reps)
{
    if (!weight || !reps || *reps <= 0 || *weight <= 0)
        return std::nullopt;
    // The formula would turn a single lift of 60 kg into 62 kg, so one repetition is answered
    // before it.
    if (*reps == 1)
        return *weight;
    return *weight * (1.0 + double(*reps) / 30.0);
}

// Both conditions matter: a reps exercise loaded by level, or a weight held for time, has no
// kilograms × reps to add up.
bool liftsWeight(const db::Exercise &exercise)
{
    return exerciseTypeFromCode(exercise.type) == ExerciseType::reps
           && loadUnitFromCode(exercise.intensityUnit) == LoadUnit::weight;
}

// Three completed sets of 10 × 60 kg give 1800. A set missing its load or its repetitions adds
// nothing instead of making the whole sum unknown.
double volume(const db::Exercise &exercise, const QList<db::WorkoutSet> &sets)
{
    if (!liftsWeight(exercise))
        return 0;
    double sum = 0;
    const ExerciseType type = exerciseTypeFromCode(exercise.type);
    for (const db::WorkoutSet &set : sets)
        if (set.completedAt && set.weight && set.reps && !isWarmUp(set) && limits::withinLimits(set, type))
            sum += *set.weight * double(*set.reps);
    return sum;
}

namespace {
// Raises best to value when value is larger. An absent value leaves best alone, so a set with a
// blank field cannot erase a figure found before it.
template <typename T>
void keepMax(std::optional<T> &best, std::optional<T> value)
{
    if (value && (!best || *value > *best))
        best = value;
}
template <typename T>
std::optional<T> better(std::optional<T> before, std::optional<T> now)
{
    // A first workout sets the figures; a record is beating an earlier one.
    return now && before && *now > *before ? now : std::nullopt;
}
} // namespace

// One pass over the sets, each raising the figures its exercise type has; the others stay empty.
// The load is tracked for any type with a load unit, so a timed exercise can hold both heaviest
// and longestSeconds.
ExerciseRecords records(const db::Exercise &exercise, const QList<db::WorkoutSet> &sets)
{
    ExerciseRecords out;
    const ExerciseType type = exerciseTypeFromCode(exercise.type);
    const bool hasLoad = loadUnitFromCode(exercise.intensityUnit) != LoadUnit::none;
    for (const db::WorkoutSet &set : sets) {
        // A row outside the limits (kept from before they applied) is no record.
        if (!set.completedAt || isWarmUp(set) || !limits::withinLimits(set, type))
            continue;
        if (hasLoad)
            keepMax(out.heaviest, set.weight);
        switch (type) {
        case ExerciseType::reps:
            keepMax(out.mostReps, set.reps);
            if (liftsWeight(exercise))
                keepMax(out.bestOneRepMax, epleyOneRepMax(set.weight, set.reps));
            break;
        case ExerciseType::timer:
        case ExerciseType::stopwatch:
            keepMax(out.longestSeconds, set.durationSeconds);
            break;
        case ExerciseType::distance:
            keepMax(out.longestDistance, set.distanceMeters);
            break;
        }
    }
    return out;
}

// Flattening the sessions first keeps the rules on which sets count in one place, the overload
// above.
ExerciseRecords records(const db::Exercise &exercise, const QList<db::ExerciseSession> &sessions)
{
    QList<db::WorkoutSet> all;
    for (const db::ExerciseSession &session : sessions)
        all += session.sets;
    return records(exercise, all);
}

// There are no sets here on which to repeat the completed, warm-up and limit checks, so the
// figures are taken as given. Type and load unit still decide which of them are passed on.
ExerciseRecords records(const db::Exercise &exercise, const QList<db::ExerciseSessionFigures> &sessions)
{
    ExerciseRecords out;
    const ExerciseType type = exerciseTypeFromCode(exercise.type);
    const bool hasLoad = loadUnitFromCode(exercise.intensityUnit) != LoadUnit::none;
    for (const db::ExerciseSessionFigures &f : sessions) {
        if (hasLoad)
            keepMax(out.heaviest, f.heaviest);
        switch (type) {
        case ExerciseType::reps:
            keepMax(out.mostReps, f.mostReps);
            if (liftsWeight(exercise))
                keepMax(out.bestOneRepMax, f.bestOneRepMax);
            break;
        case ExerciseType::timer:
        case ExerciseType::stopwatch:
            keepMax(out.longestSeconds, f.longestSeconds);
            break;
        case ExerciseType::distance:
            keepMax(out.longestDistance, f.longestDistance);
            break;
        }
    }
    return out;
}

// The braces fill ExerciseRecords by position, so this order must stay that of its fields. With 60
// kg before and 62.5 kg now the result holds 62.5; an equal load gives nothing.
ExerciseRecords improved(const ExerciseRecords &before, const ExerciseRecords &now)
{
    return {better(before.heaviest, now.heaviest), better(before.bestOneRepMax, now.bestOneRepMax),
            better(before.mostReps, now.mostReps), better(before.longestSeconds, now.longestSeconds),
            better(before.longestDistance, now.longestDistance)};
}

// One point per session in the order given. A session without a counting set still gets a point,
// with no one-rep max and a volume of 0.
QList<ProgressPoint> progress(const db::Exercise &exercise, const QList<db::ExerciseSession> &sessions)
{
    QList<ProgressPoint> out;
    out.reserve(sessions.size());
    for (const db::ExerciseSession &session : sessions)
        out.append({session.startedAt, records(exercise, session.sets).bestOneRepMax, volume(exercise, session.sets)});
    return out;
}

// An exercise that does not lift weight gets no one-rep max and a volume of 0 whatever the figures
// hold, as in the overload on sets.
QList<ProgressPoint> progress(const db::Exercise &exercise, const QList<db::ExerciseSessionFigures> &sessions)
{
    QList<ProgressPoint> out;
    out.reserve(sessions.size());
    const bool lifts = liftsWeight(exercise);
    for (const db::ExerciseSessionFigures &f : sessions)
        out.append({f.startedAt, lifts ? f.bestOneRepMax : std::nullopt, lifts ? f.volume : 0.0});
    return out;
}

QString loadText(double stored, LoadUnit unit, const NumberFormat &format)
{
    const ShownUnit shown = sets_editor::loadUnitShown(unit, format);
    const QString number = formatShown(stored, shown, format.decimalPoint);
    // A unit without a suffix must not leave a trailing space behind the number.
    const QString suffix = sets_editor::loadSuffix(unit, format);
    return suffix.isEmpty() ? number : number + QLatin1Char(' ') + suffix;
}

QString distanceText(double metres, const NumberFormat &format)
{
    const ShownUnit shown = sets_editor::primaryUnit(sets_editor::RowKind::workingDistance, format);
    return formatShown(metres, shown, format.decimalPoint) + QLatin1Char(' ') + shown.suffix;
}

namespace {
// The figure a set is counted in: repetitions, a time or a distance.
QString figureText(ExerciseType type, std::optional<qint64> reps, std::optional<qint64> seconds,
                   std::optional<double> distance, const NumberFormat &format)
{
    switch (type) {
    case ExerciseType::reps:
        return reps ? QString::number(*reps) : QString();
    case ExerciseType::timer:
    case ExerciseType::stopwatch:
        return seconds ? formatTime(seconds) : QString();
    case ExerciseType::distance:
        return distance ? distanceText(*distance, format) : QString();
    }
    return {};
}
const QString kTimes = QStringLiteral(" × ");
const QString kDot = QStringLiteral(" · ");
} // namespace

QString setText(const db::Exercise &exercise, std::optional<qint64> reps, std::optional<double> weight,
                std::optional<qint64> seconds, std::optional<double> distance, const NumberFormat &format)
{
    const ExerciseType type = exerciseTypeFromCode(exercise.type);
    const LoadUnit unit = loadUnitFromCode(exercise.intensityUnit);
    QString figure = figureText(type, reps, seconds, distance, format);
    if (unit != LoadUnit::none && weight) {
        // A set with a load but no figure shows the load alone, so no × stands without its left
        // side.
        const QString load = loadText(*weight, unit, format);
        return figure.isEmpty() ? load : figure + kTimes + load;
    }
    return figure;
}

QString lastTimeText(const db::Exercise &exercise, const QList<db::WorkoutSet> &sets, const NumberFormat &format)
{
    const ExerciseType type = exerciseTypeFromCode(exercise.type);
    const LoadUnit unit = loadUnitFromCode(exercise.intensityUnit);
    QStringList figures;
    std::optional<double> heaviest;
    for (const db::WorkoutSet &set : sets) {
        if (!set.completedAt)
            continue;
        // An empty figure is added too, so that the count below stays the number of completed
        // sets.
        figures << figureText(type, set.reps, set.durationSeconds, set.distanceMeters, format);
        keepMax(heaviest, set.weight);
    }
    if (figures.isEmpty())
        return {};
    QString text;
    const bool same =
        std::all_of(figures.cbegin(), figures.cend(), [&](const QString &f) { return f == figures.first(); });
    // Sets of 10, 10 and 10 give 3 × 10; three completed sets without a figure give 3 × —.
    if (same && !figures.first().isEmpty())
        text = QString::number(figures.size()) + kTimes + figures.first();
    else if (same)
        text = QString::number(figures.size()) + kTimes + QStringLiteral("—");
    else
        text = figures.join(QStringLiteral(", "));
    if (unit != LoadUnit::none && heaviest)
        text += kDot + loadText(*heaviest, unit, format);
    return text;
}

QString targetText(const db::Exercise &exercise, const db::PlannedSet *planned, const NumberFormat &format)
{
    if (!planned)
        return QStringLiteral("—");
    const QString text =
        setText(exercise, planned->reps, planned->intensity, planned->seconds, planned->distance, format);
    // A planned set that holds no values reads the same as no planned set.
    return text.isEmpty() ? QStringLiteral("—") : text;
}

// 3725 s gives 1:02:05 and 65 s gives 1:05. A negative span counts as 0:00.
QString elapsedText(qint64 seconds)
{
    seconds = std::max<qint64>(0, seconds);
    const qint64 h = seconds / 3600;
    const qint64 m = (seconds % 3600) / 60;
    const qint64 s = seconds % 60;
    if (h > 0)
        return QStringLiteral("%1:%2:%3").arg(h).arg(m, 2, 10, QLatin1Char('0')).arg(s, 2, 10, QLatin1Char('0'));
    return QStringLiteral("%1:%2").arg(m).arg(s, 2, 10, QLatin1Char('0'));
}

} // namespace liftora::workout
