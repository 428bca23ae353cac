#include "distance_unit.h"
#include "exercise_type.h"
#include "intensity_unit.h"
#include "tag_color.h"

namespace liftora {

QString localizedName(ExerciseType type, const AppLocalizations &l10n)
{
    switch (type) {
    case ExerciseType::reps:
        return l10n.pick(QStringLiteral("Wiederholungen"), QStringLiteral("Repetitions"),
                         QStringLiteral("Répétitions"));
    case ExerciseType::timer:
        return l10n.pick(QStringLiteral("Timer"), QStringLiteral("Timer"),
                         QStringLiteral("Minuteur"));
    case ExerciseType::stopwatch:
        return l10n.pick(QStringLiteral("Stoppuhr"), QStringLiteral("Stopwatch"),
                         QStringLiteral("Chronomètre"));
    case ExerciseType::distance:
        return l10n.pick(QStringLiteral("Distanz"), QStringLiteral("Distance"),
                         QStringLiteral("Distance"));
    }
    return {};
}

QString localizedName(LoadUnit unit, const AppLocalizations &l10n)
{
    switch (unit) {
    case LoadUnit::none:
        return l10n.pick(QStringLiteral("Körpergewicht"), QStringLiteral("Bodyweight"),
                         QStringLiteral("Poids du corps"));
    case LoadUnit::weight:
        return l10n.pick(QStringLiteral("Gewicht"), QStringLiteral("Weight"),
                         QStringLiteral("Poids"));
    case LoadUnit::percent:
        return l10n.pick(QStringLiteral("Prozent"), QStringLiteral("Percent"),
                         QStringLiteral("Pourcentage"));
    case LoadUnit::level:
        return l10n.pick(QStringLiteral("Stufe"), QStringLiteral("Level"),
                         QStringLiteral("Niveau"));
    case LoadUnit::color:
        return l10n.pick(QStringLiteral("Bandfarbe"), QStringLiteral("Band Color"),
                         QStringLiteral("Couleur de bande"));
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

std::uint32_t value(TagColor c) { return kTagColors[std::size_t(c)].value; }

QString name(TagColor c) { return QString::fromLatin1(kTagColors[std::size_t(c)].name); }

QColor color(TagColor c) { return QColor::fromRgba(value(c)); }

std::optional<TagColor> tagColorFromValue(std::optional<std::int64_t> v)
{
    if (!v)
        return std::nullopt;
    for (const auto &entry : kTagColors)
        if (std::int64_t(entry.value) == *v)
            return entry.member;
    return std::nullopt;
}

std::optional<TagColor> tagColorFromName(const QString &text)
{
    const QString wanted = text.trimmed().toLower();
    for (const auto &entry : kTagColors)
        if (wanted == QLatin1String(entry.name))
            return entry.member;
    return std::nullopt;
}

} // namespace liftora
