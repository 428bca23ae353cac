#pragma once

#include "enum_codes.h"

#include "../l10n/app_localizations.h"

namespace liftora {

// The unit of an exercise's load; stored in exercises.intensity_unit. `none` is bodyweight.
enum class LoadUnit { none, weight, percent, level, color };

inline constexpr std::array<EnumCode<LoadUnit>, 5> kLoadUnitCodes{{
    {LoadUnit::none, "none"},
    {LoadUnit::weight, "weight"},
    {LoadUnit::percent, "percent"},
    {LoadUnit::level, "level"},
    {LoadUnit::color, "color"},
}};

inline QString code(LoadUnit u)
{
    return QString::fromLatin1(codeOf(kLoadUnitCodes, u));
}
inline LoadUnit loadUnitFromCode(const QString &text)
{
    return parseCode(kLoadUnitCodes, text, LoadUnit::none);
}
QString localizedName(LoadUnit unit, const AppLocalizations &l10n);

} // namespace liftora
