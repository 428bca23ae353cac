#pragma once

#include <QColor>
#include <QString>

#include <array>
#include <cstdint>
#include <optional>

namespace liftora {

// The ten colours of tags and phases; the value is the stored 32-bit ARGB colour.
enum class TagColor { red, orange, yellow, green, teal, cyan, blue, purple, pink, gray };

struct TagColorEntry {
    TagColor member;
    const char *name;
    std::uint32_t value;
};

inline constexpr std::array<TagColorEntry, 10> kTagColors{{
    {TagColor::red, "red", 0xFFEF4444u},
    {TagColor::orange, "orange", 0xFFF59E0Bu},
    {TagColor::yellow, "yellow", 0xFFEAB308u},
    {TagColor::green, "green", 0xFF10B981u},
    {TagColor::teal, "teal", 0xFF14B8A6u},
    {TagColor::cyan, "cyan", 0xFF00D9FFu},
    {TagColor::blue, "blue", 0xFF3B82F6u},
    {TagColor::purple, "purple", 0xFF8B5CF6u},
    {TagColor::pink, "pink", 0xFFEC4899u},
    {TagColor::gray, "gray", 0xFF64748Bu},
}};

std::uint32_t value(TagColor c);
QString name(TagColor c);
// The displayable colour: the four bytes of the value as alpha, red, green, blue in sRGB.
QColor color(TagColor c);
// The first member with that ARGB value; nothing for no value or an unknown one.
std::optional<TagColor> tagColorFromValue(std::optional<std::int64_t> value);
// An assistant's colour name: trimmed, lower-cased, then matched against the names.
std::optional<TagColor> tagColorFromName(const QString &text);

} // namespace liftora
