/*
 * Ties each distance unit to its text code and back; the code is not the abbreviation shown, as
 * meters has the code "meters" but shows "m".
 */
#pragma once

#include "enum_codes.h"

namespace liftora {

// The user's preferred unit of distance.
enum class DistanceUnit { km, meters, miles, feet };

inline constexpr std::array<EnumCode<DistanceUnit>, 4> kDistanceUnitCodes{{
    {DistanceUnit::km, "km"},
    {DistanceUnit::meters, "meters"},
    {DistanceUnit::miles, "miles"},
    {DistanceUnit::feet, "feet"},
}};

inline QString code(DistanceUnit u)
{
    return QString::fromLatin1(codeOf(kDistanceUnitCodes, u));
}
QString abbreviation(DistanceUnit u);
inline DistanceUnit distanceUnitFromCode(const QString &text)
{
    // Empty, unknown or differently cased text, such as "Miles", reads as km.
    return parseCode(kDistanceUnitCodes, text, DistanceUnit::km);
}

} // namespace liftora
