/*
 * Holds the out-of-line lookups for the exercise, load, distance and colour enums: translated
 * names, symbols, abbreviations and tag colours. The first three kinds are switches over the enum,
 * while the tag functions all read the one table kTagColors, by index from a member and by search
 * from a stored value or a name.
 */
#include "distance_unit.h"
#include "exercise_type.h"
#include "intensity_unit.h"
#include "tag_color.h"

#include <QtGlobal>

namespace liftora {

QString localizedName(ExerciseType type, const AppLocalizations &l10n)
{
    switch (type) {
    case ExerciseType::reps:
        // QT_TRANSLATE_NOOP only marks the text for Qt's translation tools and passes it on
        // unchanged; translate() does the look-up. The context must therefore be the same in both
        // places.
        return l10n.translate("ExerciseType", QT_TRANSLATE_NOOP("ExerciseType", "Repetitions"));
    case ExerciseType::timer:
        return l10n.translate("ExerciseType", QT_TRANSLATE_NOOP("ExerciseType", "Timer"));
    case ExerciseType::stopwatch:
        return l10n.translate("ExerciseType", QT_TRANSLATE_NOOP("ExerciseType", "Stopwatch"));
    case ExerciseType::distance:
        return l10n.translate("ExerciseType", QT_TRANSLATE_NOOP("ExerciseType", "Distance"));
    }
    return {};
}

QString exerciseTypeSymbol(ExerciseType type)
{
    switch (type) {
    case ExerciseType::timer:
        return QStringLiteral("timer");
    case ExerciseType::stopwatch:
        return QStringLiteral("av_timer");
    case ExerciseType::distance:
        return QStringLiteral("directions_run");
    // reps shares the symbol returned for values outside the enum.
    case ExerciseType::reps:
        break;
    }
    return QStringLiteral("fitness_center");
}

QString localizedName(LoadUnit unit, const AppLocalizations &l10n)
{
    switch (unit) {
    case LoadUnit::none:
        return l10n.translate("LoadUnit", QT_TRANSLATE_NOOP("LoadUnit", "Bodyweight"));
    case LoadUnit::weight:
        return l10n.translate("LoadUnit", QT_TRANSLATE_NOOP("LoadUnit", "Weight"));
    case LoadUnit::percent:
        return l10n.translate("LoadUnit", QT_TRANSLATE_NOOP("LoadUnit", "Percent"));
    case LoadUnit::level:
        return l10n.translate("LoadUnit", QT_TRANSLATE_NOOP("LoadUnit", "Level"));
    case LoadUnit::color:
        return l10n.translate("LoadUnit", QT_TRANSLATE_NOOP("LoadUnit", "Band Color"));
    }
    return {};
}

QString abbreviation(DistanceUnit u)
{
    switch (u) {
    case DistanceUnit::km:
        return QStringLiteral("km");
    case DistanceUnit::meters:
        return QStringLiteral("m");
    case DistanceUnit::miles:
        return QStringLiteral("mi");
    case DistanceUnit::feet:
        return QStringLiteral("ft");
    }
    return {};
}

std::uint32_t value(TagColor c)
{
    // Indexes by the enum's number, so kTagColors must stay in enum order: green is 3 and reads
    // the fourth row, 0xFF10B981.
    return kTagColors[std::size_t(c)].value;
}

QString name(TagColor c)
{
    return QString::fromLatin1(kTagColors[std::size_t(c)].name);
}

QColor color(TagColor c)
{
    // fromRgba() keeps the alpha byte, which the QColor constructor taking a QRgb ignores.
    return QColor::fromRgba(value(c));
}

std::optional<TagColor> tagColorFromValue(std::optional<std::int64_t> v)
{
    if (!v)
        return std::nullopt;
    // The table value is widened instead of `v` being narrowed, so a number beyond 32 bits such as
    // 0x1FFEF4444 does not pass for red.
    for (const auto &entry : kTagColors)
        if (std::int64_t(entry.value) == *v)
            return entry.member;
    return std::nullopt;
}

std::optional<TagColor> tagColorFromName(const QString &text)
{
    // " Red " becomes "red" and matches; "grey" finds nothing, as the table spells it "gray".
    const QString wanted = text.trimmed().toLower();
    for (const auto &entry : kTagColors)
        if (wanted == QLatin1String(entry.name))
            return entry.member;
    return std::nullopt;
}

} // namespace liftora
