#pragma once

#include "enum_codes.h"

namespace liftora {

// The user's preferred unit of weight; its code is also the abbreviation shown.
enum class WeightUnit { kg, lbs };

inline constexpr std::array<EnumCode<WeightUnit>, 2> kWeightUnitCodes{{
    {WeightUnit::kg, "kg"},
    {WeightUnit::lbs, "lbs"},
}};

inline QString code(WeightUnit u)
{
    return QString::fromLatin1(codeOf(kWeightUnitCodes, u));
}
inline QString abbreviation(WeightUnit u)
{
    return code(u);
}
inline WeightUnit weightUnitFromCode(const QString &text)
{
    return parseCode(kWeightUnitCodes, text, WeightUnit::kg);
}

} // namespace liftora
