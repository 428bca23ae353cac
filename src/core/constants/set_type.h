#pragma once

#include "enum_codes.h"

namespace liftora {

// The kind of a configured set; stored in exercise_phase_sets.set_type.
enum class SetType { working, rest };

inline constexpr std::array<EnumCode<SetType>, 2> kSetTypeCodes{{
    {SetType::working, "working"},
    {SetType::rest, "rest"},
}};

inline QString code(SetType t)
{
    return QString::fromLatin1(codeOf(kSetTypeCodes, t));
}
inline SetType setTypeFromCode(const QString &text)
{
    return parseCode(kSetTypeCodes, text, SetType::working);
}

} // namespace liftora
