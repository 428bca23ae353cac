/*
 * Converts between a set's stored values and the texts of its editor row, builds the records that
 * edits write, and does the arithmetic of dragging rows. The functions keep no state; what they
 * need comes in as arguments. rowKind() decides which target a row edits, and the labels, units,
 * readers and savedSet() follow from it. Typed text goes through readPrimary() or readIntensity()
 * into stored units, then through held(), which yields a value or a message; an accepted value is
 * what savedSet() expects.
 */
#include "sets_editor_logic.h"

#include "core/widgets/value_input_logic.h"

#include <QCoreApplication>

#include <algorithm>
#include <cmath>

namespace liftora::sets_editor {

RowKind rowKind(SetType setType, ExerciseType exerciseType)
{
    // Tested before the exercise type, so a rest set of a distance exercise is still a time row.
    if (setType == SetType::rest)
        return RowKind::restTime;
    switch (exerciseType) {
    case ExerciseType::timer:
    case ExerciseType::stopwatch:
        return RowKind::workingTime;
    case ExerciseType::distance:
        return RowKind::workingDistance;
    case ExerciseType::reps:
        break;
    }
    return RowKind::workingReps;
}

QString primaryLabel(RowKind kind, const AppLocalizations &l10n)
{
    switch (kind) {
    case RowKind::workingReps:
        // QT_TRANSLATE_NOOP only marks the text for extraction and yields the literal; the lookup
        // happens in translate(). Both must name the same context, or the translation is not
        // found.
        return l10n.translate("SetRow", QT_TRANSLATE_NOOP("SetRow", "Reps"));
    case RowKind::workingDistance:
        return l10n.translate("SetRow", QT_TRANSLATE_NOOP("SetRow", "Distance"));
    case RowKind::restTime:
    case RowKind::workingTime:
        break;
    }
    return l10n.translate("SetRow", QT_TRANSLATE_NOOP("SetRow", "Time"));
}

QString loadLabel(LoadUnit unit, const AppLocalizations &l10n)
{
    switch (unit) {
    case LoadUnit::weight:
        return l10n.translate("SetRow", QT_TRANSLATE_NOOP("SetRow", "Weight"));
    case LoadUnit::percent:
        return l10n.translate("SetRow", QT_TRANSLATE_NOOP("SetRow", "Percent"));
    case LoadUnit::level:
        return l10n.translate("SetRow", QT_TRANSLATE_NOOP("SetRow", "Level"));
    case LoadUnit::color:
        return l10n.translate("SetRow", QT_TRANSLATE_NOOP("SetRow", "Band"));
    case LoadUnit::none:
        break;
    }
    return {};
}

ShownUnit primaryUnit(RowKind kind, const NumberFormat &format)
{
    return kind == RowKind::workingDistance ? shownUnit(format.distanceUnit) : ShownUnit{};
}

ShownUnit loadUnitShown(LoadUnit unit, const NumberFormat &format)
{
    // Percent, levels and bands are not converted; they show to two decimals like kilograms.
    return unit == LoadUnit::weight ? shownUnit(format.weightUnit) : ShownUnit{QString(), 1, 2};
}

// The percent sign comes from here, while loadUnitShown() leaves its suffix empty for percent.
QString loadSuffix(LoadUnit unit, const NumberFormat &format)
{
    switch (unit) {
    case LoadUnit::weight:
        return shownUnit(format.weightUnit).suffix;
    case LoadUnit::percent:
        return QStringLiteral("%");
    case LoadUnit::none:
    case LoadUnit::level:
    case LoadUnit::color:
        break;
    }
    return {};
}

void initFieldTexts(const db::ExercisePhaseSet &set, ExerciseType exerciseType, LoadUnit loadUnit,
                    const NumberFormat &format, QString &primary, QString &intensity)
{
    const RowKind kind = rowKind(setTypeFromCode(set.setType), exerciseType);
    switch (kind) {
    case RowKind::workingReps:
        primary = set.targetReps ? QString::number(*set.targetReps) : QString();
        break;
    case RowKind::workingDistance:
        primary = set.targetDistance ? formatShown(*set.targetDistance, primaryUnit(kind, format), format.decimalPoint)
                                     : QString();
        break;
    case RowKind::restTime:
    case RowKind::workingTime:
        break;
    }
    // Written for every row kind, unlike the primary text, so a set without an intensity clears
    // whatever the caller's string held.
    intensity =
        set.intensity ? formatShown(*set.intensity, loadUnitShown(loadUnit, format), format.decimalPoint) : QString();
}

namespace {
// Converts the value alone and passes the rest of the reading through, so unreadable text stays
// unreadable and an empty field stays empty.
FieldReading inStoredUnits(FieldReading reading, const ShownUnit &unit)
{
    if (reading.value)
        reading.value = toStored(*reading.value, unit);
    return reading;
}

// The slots every editor write carries; notes stay absent.
db::ExercisePhaseSetsCompanion baseRecord(const db::ExercisePhaseSet &set)
{
    db::ExercisePhaseSetsCompanion c;
    c.id = set.id;
    c.exercisePhaseConfigId = set.exercisePhaseConfigId;
    c.setNumber = set.setNumber;
    c.setType = set.setType;
    return c;
}
} // namespace

FieldReading readPrimary(RowKind kind, const QString &text, const NumberFormat &format)
{
    switch (kind) {
    case RowKind::workingReps:
        // The flag asks for a whole number. Repetitions have no unit to convert, so the reading is
        // returned as it is.
        return readField(text, true, format.decimalPoint);
    case RowKind::workingDistance:
        return inStoredUnits(readField(text, false, format.decimalPoint), primaryUnit(kind, format));
    case RowKind::restTime:
    case RowKind::workingTime:
        break;
    }
    return {}; // a time row has no typed primary value
}

FieldReading readIntensity(LoadUnit unit, const QString &text, const NumberFormat &format)
{
    return inStoredUnits(readField(text, false, format.decimalPoint), loadUnitShown(unit, format));
}

QString unreadableMessage(bool whole, const AppLocalizations &l10n)
{
    return whole ? l10n.translate("SetRow", QT_TRANSLATE_NOOP("SetRow", "Whole numbers only"))
                 : l10n.translate("SetRow", QT_TRANSLATE_NOOP("SetRow", "Not a number"));
}

QString negativeMessage(const AppLocalizations &l10n)
{
    return l10n.translate("SetRow", QT_TRANSLATE_NOOP("SetRow", "No negative values"));
}

QString atMostMessage(const QString &maximum, const AppLocalizations &l10n)
{
    //: A field's value is too large; %1 is the largest one with its unit, e.g. "1000 kg".
    return l10n.translate("SetRow", QT_TRANSLATE_NOOP("SetRow", "At most %1")).arg(maximum);
}

QString atLeastMessage(const QString &minimum, const AppLocalizations &l10n)
{
    //: A field's value is too small; %1 is the smallest one, e.g. "1".
    return l10n.translate("SetRow", QT_TRANSLATE_NOOP("SetRow", "At least %1")).arg(minimum);
}

namespace {
// Turns a reading into a value or a message. The order matters: unreadable text also has to be
// told apart from an empty field before the value is looked at.
FieldCheck held(const FieldReading &reading, bool whole, limits::Quantity quantity, WeightUnit typedIn,
                const ShownUnit &unit, const NumberFormat &format, const AppLocalizations &l10n)
{
    if (!reading.readable)
        return {std::nullopt, unreadableMessage(whole, l10n)};
    // An empty field is accepted: no value and no message, so saving it clears the stored number.
    if (!reading.value)
        return {};
    // The value is already in stored units here; typedIn tells the limits which weight unit the
    // user typed in.
    switch (limits::check(quantity, *reading.value, typedIn)) {
    case limits::Fault::none:
        return {reading.value, QString()};
    case limits::Fault::negative:
        return {std::nullopt, negativeMessage(l10n)};
    case limits::Fault::tooLarge:
        break;
    }
    // The limit as the field shows it: in the field's unit, with its suffix.
    const double max = limits::maximum(quantity, typedIn);
    // A distance limit is converted from metres to the shown unit, while the other limits are
    // formatted as they come. A weight maximum of 1000 in kilograms becomes "1000", then "1000 kg"
    // once the suffix is added.
    QString text = quantity == limits::Quantity::distance ? formatShown(max, unit, format.decimalPoint)
                                                          : formatNumber(max, format.decimalPoint);
    if (!unit.suffix.isEmpty())
        text += QLatin1Char(' ') + unit.suffix;
    return {std::nullopt, atMostMessage(text, l10n)};
}
} // namespace

FieldCheck checkPrimary(RowKind kind, const QString &text, const NumberFormat &format, const AppLocalizations &l10n)
{
    // Time rows have no typed text to judge, so they pass with no value; their seconds are written
    // through savedTime().
    if (isTimeRow(kind))
        return {};
    const bool distance = kind == RowKind::workingDistance;
    // Repetitions must be whole and distances may have decimals, hence the negated flag. Neither
    // is a weight, so the user's weight unit is not passed on.
    return held(readPrimary(kind, text, format), !distance,
                distance ? limits::Quantity::distance : limits::Quantity::reps, WeightUnit::kg,
                primaryUnit(kind, format), format, l10n);
}

FieldCheck checkIntensity(LoadUnit unit, const QString &text, const NumberFormat &format, const AppLocalizations &l10n)
{
    const bool weight = unit == LoadUnit::weight;
    ShownUnit shown = loadUnitShown(unit, format);
    // Adds the "%" that loadUnitShown() lacks, so that the message for a percent load names its
    // unit. The reading itself does not use this suffix.
    shown.suffix = loadSuffix(unit, format);
    return held(readIntensity(unit, text, format), false,
                weight ? limits::Quantity::weight : limits::Quantity::otherLoad,
                weight ? format.weightUnit : WeightUnit::kg, shown, format, l10n);
}

// Fills the one target that belongs to the row kind and assigns the other two as empty, so a
// number left from another kind is not carried along.
db::ExercisePhaseSetsCompanion savedSet(const db::ExercisePhaseSet &set, ExerciseType exerciseType,
                                        std::optional<double> primary, std::optional<double> intensity)
{
    db::ExercisePhaseSetsCompanion c = baseRecord(set);
    std::optional<qint64> reps;
    std::optional<qint64> seconds;
    std::optional<double> distance;
    switch (rowKind(setTypeFromCode(set.setType), exerciseType)) {
    case RowKind::restTime:
    case RowKind::workingTime:
        // The inline fields cannot edit a time, so the set's own seconds are kept and `primary` is
        // ignored.
        seconds = set.targetSeconds;
        break;
    case RowKind::workingReps:
        // 12.0 becomes 12, while 2.5 or a NaN leaves the repetitions empty. The bound lies just
        // under the largest qint64 (about 9.22e18), since converting a double beyond that range is
        // undefined.
        if (primary && *primary == std::trunc(*primary) && std::fabs(*primary) < 9.2e18)
            reps = qint64(*primary);
        break;
    case RowKind::workingDistance:
        distance = primary;
        break;
    }
    c.targetReps = reps;
    c.targetSeconds = seconds;
    c.targetDistance = distance;
    c.intensity = intensity;
    return c;
}

db::ExercisePhaseSetsCompanion newSetLike(const QList<db::ExercisePhaseSet> &sets, const QString &configId,
                                          const QString &setTypeCode)
{
    const qint64 number = sets.size() + 1;
    const SetType type = setTypeFromCode(setTypeCode);
    // Searched from the end, so the latest set of the type is copied. After working 10 reps, rest
    // 60 s and working 8 reps, a new working set gets number 4 and 8 reps.
    for (auto it = sets.crbegin(); it != sets.crend(); ++it) {
        if (setTypeFromCode(it->setType) == type)
            return db::companions::phaseSet({}, configId, number, setTypeCode, it->targetReps, it->targetSeconds,
                                            it->targetDistance, it->intensity);
    }
    return db::companions::phaseSet({}, configId, number, setTypeCode);
}

// Copies the other targets and the intensity unchanged, whereas savedSet() empties the targets
// that do not fit the row kind.
db::ExercisePhaseSetsCompanion savedTime(const db::ExercisePhaseSet &set, qint64 seconds)
{
    db::ExercisePhaseSetsCompanion c = baseRecord(set);
    c.targetReps = set.targetReps;
    c.targetSeconds = std::optional<qint64>(seconds);
    c.targetDistance = set.targetDistance;
    c.intensity = set.intensity;
    return c;
}

std::optional<QList<db::ExercisePhaseSet>> reordered(const QList<db::ExercisePhaseSet> &shown, int oldIndex,
                                                     int dropIndex)
{
    // Works on a copy, so the caller's list keeps its order. Lifting A from A, B, C with drop
    // index 3 gives B, C, A, numbered 1, 2, 3.
    auto moved = afterDrop(shown, oldIndex, dropIndex);
    if (!moved)
        return std::nullopt;
    // A reference into the optional, so the numbers written below are part of what is returned.
    QList<db::ExercisePhaseSet> &copy = *moved;
    // The numbers the reorder is about to write, so that an edit made before the store answers
    // does not write a set's old number back over the new one.
    for (qsizetype i = 0; i < copy.size(); ++i)
        copy[i].setNumber = i + 1;
    return moved;
}

QStringList idsOf(const QList<db::ExercisePhaseSet> &sets)
{
    QStringList ids;
    ids.reserve(sets.size());
    for (const auto &set : sets)
        ids << set.id;
    return ids;
}

// Compares position by position: the same ids in another order count as different, and changes to
// other fields go unnoticed.
bool sameIds(const QList<db::ExercisePhaseSet> &a, const QList<db::ExercisePhaseSet> &b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i)
        if (a[i].id != b[i].id)
            return false;
    return true;
}

int slotAt(double centerY, double pitch, int count)
{
    // Guards the division by the pitch, and the clamp, whose upper bound would be -1 for an empty
    // list.
    if (count <= 0 || pitch <= 0)
        return 0;
    // With a pitch of 60 and 4 rows, a centre at 130 gives slot 2, one at 250 is held at 3 and one
    // at -10 at 0.
    return std::clamp(int(std::floor(centerY / pitch)), 0, count - 1);
}

bool isOverZone(const std::optional<QRectF> &zone, QPointF p)
{
    if (!zone)
        return false;
    // Zone and point must share one coordinate system; RowDrag passes both in scene coordinates.
    return zone->left() <= p.x() && p.x() <= zone->left() + zone->width() && zone->top() <= p.y()
           && p.y() <= zone->top() + zone->height();
}

int autoScrollStep(double y, double windowHeight)
{
    // In a window 800 high, y = 721 scrolls down and y = 79 scrolls up, while 720 and 80
    // themselves give 0. The bottom is tested first, so it wins where the bands overlap in a
    // window lower than 160.
    if (y > windowHeight - kAutoScrollBand)
        return kAutoScrollStep;
    if (y < kAutoScrollBand)
        return -kAutoScrollStep;
    return 0;
}

double scrolledContentY(double contentY, int step, double minY, double maxY)
{
    // A page taller than its content has maxY below minY, and std::clamp is undefined for reversed
    // bounds. Content 300 high in a page of 600 gives a maxY of -300, which is raised to a minY of
    // 0, so the page stays at 0.
    return std::clamp(contentY + step, minY, std::max(minY, maxY));
}

} // namespace liftora::sets_editor
