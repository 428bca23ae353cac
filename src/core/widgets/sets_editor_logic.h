#pragma once

#include "core/constants/exercise_type.h"
#include "core/constants/intensity_unit.h"
#include "core/constants/set_type.h"
#include "core/database/records.h"
#include "core/database/value_limits.h"
#include "core/design/app_theme.h"
#include "core/l10n/app_localizations.h"
#include "core/widgets/value_input_logic.h"

#include <QList>
#include <QStringList>
#include <QPointF>
#include <QRectF>
#include <QRgb>

#include <optional>

// What the sets editor decides, apart from its views: the kind of each row, its labels, the
// records it writes, and the arithmetic of dragging (drop index, delete zone, auto-scroll).
namespace liftora::sets_editor {

// ---- rows ----

// What a row's primary input edits: a time (rest sets of any exercise, and working sets of
// timer and stopwatch exercises), repetitions or a distance.
enum class RowKind { restTime, workingReps, workingTime, workingDistance };
RowKind rowKind(SetType setType, ExerciseType exerciseType);
inline bool isTimeRow(RowKind kind)
{
    return kind == RowKind::restTime || kind == RowKind::workingTime;
}

inline QRgb typeColor(SetType type)
{
    return type == SetType::rest ? AppColors::restSet : AppColors::workingSet;
}

QString primaryLabel(RowKind kind, const AppLocalizations &l10n);
// The load input is shown for working sets of exercises that have a load unit.
inline bool showsLoad(SetType type, LoadUnit unit)
{
    return type == SetType::working && unit != LoadUnit::none;
}
QString loadLabel(LoadUnit unit, const AppLocalizations &l10n);

// How a row shows and reads its numbers: the window language's decimal point and the user's
// preferred units. The store keeps kilograms and metres whatever is shown.
struct NumberFormat {
    QChar decimalPoint = QLatin1Char('.');
    WeightUnit weightUnit = WeightUnit::kg;
    DistanceUnit distanceUnit = DistanceUnit::meters;
    bool operator==(const NumberFormat &) const = default;
};
// The unit a field shows: loads of weight exercises and distances in the preferred units; other
// load units (percent, level, band) and repetitions as stored.
ShownUnit primaryUnit(RowKind kind, const NumberFormat &format);
ShownUnit loadUnitShown(LoadUnit unit, const NumberFormat &format);
// The preferred weight unit for weight loads, "%" for percent; the other units have none.
QString loadSuffix(LoadUnit unit, const NumberFormat &format);
// Distance rows carry the preferred distance unit and take decimals.
inline QString primarySuffix(RowKind kind, const NumberFormat &format)
{
    return kind == RowKind::workingDistance ? primaryUnit(kind, format).suffix : QString();
}
inline bool primaryIsDecimal(RowKind kind)
{
    return kind == RowKind::workingDistance;
}

// The texts a row's fields start with for a set. The primary text is only set for working
// sets of reps and distance exercises; other rows leave `primary` as it is.
void initFieldTexts(const db::ExercisePhaseSet &set, ExerciseType exerciseType, LoadUnit loadUnit,
                    const NumberFormat &format, QString &primary, QString &intensity);
// A field's text read as the value the store keeps (whole repetitions, metres, kilograms).
FieldReading readPrimary(RowKind kind, const QString &text, const NumberFormat &format);
FieldReading readIntensity(LoadUnit unit, const QString &text, const NumberFormat &format);

// ---- limits ----

// A typed field read and held to the limits (value_limits.h): the value to store, or why the
// text is refused. A refused text writes nothing; the field shows the message.
struct FieldCheck {
    std::optional<double> value; // in stored units; nothing for an empty field
    QString message; // empty when the text is taken
    bool accepted() const { return message.isEmpty(); }
};
FieldCheck checkPrimary(RowKind kind, const QString &text, const NumberFormat &format, const AppLocalizations &l10n);
FieldCheck checkIntensity(LoadUnit unit, const QString &text, const NumberFormat &format, const AppLocalizations &l10n);
// The field messages: "Not a number" (or "Whole numbers only"), "No negative values",
// "At most 1000 kg", "At least 1".
QString unreadableMessage(bool whole, const AppLocalizations &l10n);
QString negativeMessage(const AppLocalizations &l10n);
QString atMostMessage(const QString &maximum, const AppLocalizations &l10n);
QString atLeastMessage(const QString &minimum, const AppLocalizations &l10n);

// The whole set as an inline field writes it: targets by row kind from the primary value (in
// stored units), the intensity, notes absent (the stored notes stay).
db::ExercisePhaseSetsCompanion savedSet(const db::ExercisePhaseSet &set, ExerciseType exerciseType,
                                        std::optional<double> primary, std::optional<double> intensity);
// The whole set as the time picker writes it: the row's values with the picked seconds.
db::ExercisePhaseSetsCompanion savedTime(const db::ExercisePhaseSet &set, qint64 seconds);

// The set the form's add buttons insert as number `sets.size() + 1`: the targets and intensity
// of the last set of the same type (as logging apps do), empty when there is none yet.
db::ExercisePhaseSetsCompanion newSetLike(const QList<db::ExercisePhaseSet> &sets, const QString &configId,
                                          const QString &setTypeCode);

// ---- dragging ----

// The position a dragged row takes: the drop index (counted in the list before the row was
// lifted) less 1 when it lies below the row's old index.
inline int newIndexFor(int oldIndex, int dropIndex)
{
    return dropIndex > oldIndex ? dropIndex - 1 : dropIndex;
}
// Any shown list after a drop: the row lifted from `oldIndex` put where it lands; nothing when
// it lands in its own place or an index is out of range.
template <typename Row>
std::optional<QList<Row>> afterDrop(const QList<Row> &shown, int oldIndex, int dropIndex)
{
    const int newIndex = newIndexFor(oldIndex, dropIndex);
    if (newIndex == oldIndex || oldIndex < 0 || oldIndex >= shown.size() || newIndex < 0 || newIndex >= shown.size())
        return std::nullopt;
    QList<Row> copy = shown;
    copy.move(oldIndex, newIndex);
    return copy;
}
// The shown sets after a drop, with the numbers the reorder gives them; nothing when the row
// lands in its own place or an index is out of range.
std::optional<QList<db::ExercisePhaseSet>> reordered(const QList<db::ExercisePhaseSet> &shown, int oldIndex,
                                                     int dropIndex);
QStringList idsOf(const QList<db::ExercisePhaseSet> &sets);
bool sameIds(const QList<db::ExercisePhaseSet> &a, const QList<db::ExercisePhaseSet> &b);

// The slot (0 to count - 1) under the dragged row's centre, with rows `pitch` apart.
int slotAt(double centerY, double pitch, int count);
// The drop index the list reports for a row lifted from `oldIndex` and held over `slot`.
inline int dropIndexForSlot(int oldIndex, int slot)
{
    return slot > oldIndex ? slot + 1 : slot;
}

// Whether a window position lies on the delete zone; the zone's edges count as inside, and a
// zone that has not been laid out is never hit.
bool isOverZone(const std::optional<QRectF> &zone, QPointF windowPos);

// The auto-scroll step for a pointer at window height y: +8 within 80 of the bottom edge,
// -8 within 80 of the top, else 0 (stop).
inline constexpr int kAutoScrollStep = 8;
inline constexpr double kAutoScrollBand = 80;
inline constexpr int kAutoScrollIntervalMs = 16;
int autoScrollStep(double y, double windowHeight);
// The page position after one tick, held inside its scroll range.
double scrolledContentY(double contentY, int step, double minY, double maxY);

} // namespace liftora::sets_editor
