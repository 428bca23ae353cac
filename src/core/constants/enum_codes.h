#pragma once

#include <QString>

#include <array>
#include <cstddef>

namespace liftora {

// A member and its stored code; the array order is the member order.
template <typename E>
struct EnumCode {
    E member;
    const char *code;
};

template <typename E, std::size_t N>
const char *codeOf(const std::array<EnumCode<E>, N> &table, E member)
{
    for (const auto &entry : table)
        if (entry.member == member)
            return entry.code;
    return table[0].code;
}

// The first member whose code equals the text exactly (case-sensitive), else the fallback.
template <typename E, std::size_t N>
E parseCode(const std::array<EnumCode<E>, N> &table, const QString &text, E fallback)
{
    for (const auto &entry : table)
        if (text == QLatin1String(entry.code))
            return entry.member;
    return fallback;
}

} // namespace liftora
