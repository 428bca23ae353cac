#pragma once

// The nesting limit of JSON read from outside the process. Readers that build a document, and
// code that copies or prints one, recurse once per level: a few tens of kilobytes of "[[[[..."
// would overflow the stack. Header-only, so the stand-in (which does not link the app's core)
// uses this same function.

#include <string_view>

namespace liftora {

// No message of the bridge, the backend or the identity server nests deeper than a few levels.
inline constexpr int kMaxJsonDepth = 64;

// Whether the text opens more than `limit` objects and arrays inside one another. Brackets
// inside strings do not count; nothing else is checked (malformed text is left to the parser,
// which agrees with this scan up to its first error). Linear, allocates nothing.
constexpr bool jsonNestsDeeperThan(std::string_view text, int limit = kMaxJsonDepth) noexcept
{
    int depth = 0;
    bool inString = false;
    bool escaped = false;
    for (const char c : text) {
        if (inString) {
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
            continue;
        }
        switch (c) {
        case '"':
            inString = true;
            break;
        case '{':
        case '[':
            if (++depth > limit)
                return true;
            break;
        case '}':
        case ']':
            if (depth > 0)
                --depth;
            break;
        default:
            break;
        }
    }
    return false;
}

} // namespace liftora
