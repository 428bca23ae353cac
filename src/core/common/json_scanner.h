#pragma once

// One scanner of JSON text (RFC 8259, strings in valid UTF-8, an optional leading byte-order
// mark, nesting up to kMaxJsonDepth) for the syntax check and for readers that take the text
// as a stream of events. Within the nesting limit it accepts what nlohmann's parser accepts
// (NUL bytes aside, see kNulEndsText), and tells a sink the events nlohmann's SAX interface
// would, in the same order and each as soon as its token has ended, so a reader has done the
// same work as with nlohmann when the text turns out to be broken.
// Header-only, so the fuzz targets build it from this file alone.

#include "json_depth.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <concepts>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <system_error>
#include <type_traits>

namespace liftora::jsonscan {

// A sink that takes the values. Each call returns false to end the scan there (which then
// fails). A text view lasts only for the call: it points into the scanned text when the string
// has no escapes, else into a buffer the next string reuses.
template <typename Sink>
concept ValueSink = requires(Sink &sink, std::string_view text)
{
    // Whether a NUL byte where the text may end ends it, as in nlohmann's parser, which reads a
    // NUL outside strings as the end of its input. JSON allows none.
    {
        Sink::kNulEndsText
        } -> std::convertible_to<bool>;
    {
        sink.startObject()
        } -> std::same_as<bool>;
    {
        sink.key(text)
        } -> std::same_as<bool>;
    {
        sink.endObject()
        } -> std::same_as<bool>;
    {
        sink.startArray()
        } -> std::same_as<bool>;
    {
        sink.endArray()
        } -> std::same_as<bool>;
    {
        sink.string(text)
        } -> std::same_as<bool>;
    {
        sink.null()
        } -> std::same_as<bool>;
    {
        sink.boolean(true)
        } -> std::same_as<bool>;
    // As nlohmann's parser classifies numbers: without a fraction or an exponent, one that fits
    // is unsigned (no sign) or signed (a minus sign); every other one is a double, correctly
    // rounded, zero when too small, and refused when too large.
    {
        sink.unsignedInteger(std::uint64_t())
        } -> std::same_as<bool>;
    {
        sink.integer(std::int64_t())
        } -> std::same_as<bool>;
    {
        sink.floating(double())
        } -> std::same_as<bool>;
};

// No sink: the scan is a syntax check and decodes nothing.
struct SyntaxOnly {
    static constexpr bool kNulEndsText = false;
};

template <typename Sink>
requires ValueSink<Sink> || std::is_same_v<Sink, SyntaxOnly>
class Scanner {
    static constexpr bool kValues = !std::is_same_v<Sink, SyntaxOnly>;

public:
    Scanner(std::string_view text, Sink &sink) : m_p(text.data()), m_end(text.data() + text.size()), m_sink(sink) {}

    // The whole text: whether it is one JSON value and nothing more, the sink taking all of it.
    bool scan()
    {
        if (m_end - m_p >= 3 && std::memcmp(m_p, "\xEF\xBB\xBF", 3) == 0)
            m_p += 3;
        skipBlanks();
        while (true) {
            // A value.
            if (m_p == m_end)
                return false;
            switch (*m_p) {
            case '{':
            case '[': {
                const bool object = *m_p == '{';
                if (!open())
                    return false;
                skipBlanks();
                if (m_p != m_end && *m_p == (object ? '}' : ']')) {
                    if (!close())
                        return false;
                    break;
                }
                if (object && !member())
                    return false;
                continue;
            }
            case '"': {
                std::string_view text;
                if (!string(text) || !tell([&](auto &sink) { return sink.string(text); }))
                    return false;
                break;
            }
            case 't':
                if (!literal("true") || !tell([](auto &sink) { return sink.boolean(true); }))
                    return false;
                break;
            case 'f':
                if (!literal("false") || !tell([](auto &sink) { return sink.boolean(false); }))
                    return false;
                break;
            case 'n':
                if (!literal("null") || !tell([](auto &sink) { return sink.null(); }))
                    return false;
                break;
            default:
                if (!number())
                    return false;
            }
            // After a value: the end of the text, a separator or the end of containers.
            while (true) {
                skipBlanks();
                if (m_depth == 0)
                    return m_p == m_end || (Sink::kNulEndsText && *m_p == '\0');
                if (m_p == m_end)
                    return false;
                const bool inObject = m_open[std::size_t(m_depth - 1)] == '{';
                if (*m_p == ',') {
                    ++m_p;
                    skipBlanks();
                    if (inObject && !member())
                        return false;
                    break;
                }
                if (*m_p != (inObject ? '}' : ']') || !close())
                    return false;
            }
        }
    }

private:
    // Calls the sink, when there is one.
    template <typename Event>
    bool tell(Event &&event)
    {
        if constexpr (kValues)
            return event(m_sink);
        else
            return true;
    }

    // The bracket at m_p opens a container. An empty one counts as a level too.
    bool open()
    {
        if (m_depth == kMaxJsonDepth)
            return false;
        const char bracket = *m_p++;
        m_open[std::size_t(m_depth++)] = bracket;
        return bracket == '{' ? tell([](auto &sink) { return sink.startObject(); })
                              : tell([](auto &sink) { return sink.startArray(); });
    }
    // The bracket at m_p closes the innermost container.
    bool close()
    {
        ++m_p;
        return m_open[std::size_t(--m_depth)] == '{' ? tell([](auto &sink) { return sink.endObject(); })
                                                     : tell([](auto &sink) { return sink.endArray(); });
    }

    void skipBlanks()
    {
        while (m_p != m_end && (*m_p == ' ' || *m_p == '\n' || *m_p == '\r' || *m_p == '\t'))
            ++m_p;
    }
    // A member's name and colon, leaving its value next.
    bool member()
    {
        std::string_view name;
        if (m_p == m_end || *m_p != '"' || !string(name) || !tell([&](auto &sink) { return sink.key(name); }))
            return false;
        skipBlanks();
        if (m_p == m_end || *m_p != ':')
            return false;
        ++m_p;
        skipBlanks();
        return true;
    }
    bool literal(std::string_view word)
    {
        if (std::size_t(m_end - m_p) < word.size() || std::string_view(m_p, word.size()) != word)
            return false;
        m_p += word.size();
        return true;
    }

    bool digits()
    {
        const char *start = m_p;
        while (m_p != m_end && *m_p >= '0' && *m_p <= '9')
            ++m_p;
        return m_p != start;
    }
    bool number()
    {
        const char *const start = m_p;
        const bool negative = *m_p == '-';
        if (negative)
            ++m_p;
        if (m_p == m_end)
            return false;
        if (*m_p == '0')
            ++m_p;
        else if (!digits())
            return false;
        bool integral = true;
        if (m_p != m_end && *m_p == '.') {
            integral = false;
            ++m_p;
            if (!digits())
                return false;
        }
        bool exponent = false;
        if (m_p != m_end && (*m_p == 'e' || *m_p == 'E')) {
            integral = false;
            exponent = true;
            ++m_p;
            if (m_p != m_end && (*m_p == '+' || *m_p == '-'))
                ++m_p;
            if (!digits())
                return false;
        }
        if constexpr (kValues) {
            if (integral) {
                std::uint64_t magnitude = 0;
                bool fits = true;
                for (const char *d = start + (negative ? 1 : 0); d != m_p && fits; ++d) {
                    const auto digit = std::uint64_t(*d - '0');
                    fits = magnitude <= (UINT64_MAX - digit) / 10;
                    magnitude = magnitude * 10 + digit;
                }
                if (fits && !negative)
                    return m_sink.unsignedInteger(magnitude);
                if (fits && magnitude <= std::uint64_t(1) << 63)
                    return m_sink.integer(std::int64_t(0 - magnitude)); // wraps to INT64_MIN at 2^63
            }
            double value = 0;
            return toDouble(start, m_p, value) && m_sink.floating(value);
        } else {
            // Only a number that may be too large for a double is converted: one with an
            // exponent or more digits than the largest double has.
            double value = 0;
            return (!exponent && m_p - start <= 308) || toDouble(start, m_p, value);
        }
    }
    // The number in [begin, end) as the nearest double, false when it is too large for one.
    static bool toDouble(const char *begin, const char *end, double &value)
    {
        if (std::from_chars(begin, end, value).ec != std::errc::result_out_of_range)
            return true;
        if (!tiny(begin, end))
            return false;
        value = *begin == '-' ? -0.0 : 0.0;
        return true;
    }
    // Whether a number out of a double's range is too small rather than too large: its first
    // significant digit stands below the decimal point once the exponent is applied (out of
    // range, it stands hundreds of places away from the point either way).
    static bool tiny(const char *p, const char *end)
    {
        const char *e = std::find_if(p, end, [](char c) { return c == 'e' || c == 'E'; });
        long long exponent = 0;
        if (e != end) {
            const char *d = e + 1;
            const bool negative = *d == '-';
            if (*d == '-' || *d == '+')
                ++d;
            for (; d != end; ++d)
                exponent = std::min(exponent * 10 + (*d - '0'), 1000000000000LL);
            if (negative)
                exponent = -exponent;
        }
        const char *point = std::find(p, e, '.');
        const char *first = std::find_if(p, e, [](char c) { return c >= '1' && c <= '9'; });
        // Places of the first significant digit above the point: "123" 3, "0.01" -1.
        const long long places = first < point ? point - first : -(first - point - 1);
        return places + exponent < 0;
    }

    static int hexDigit(char c)
    {
        if (c >= '0' && c <= '9')
            return c - '0';
        if (c >= 'a' && c <= 'f')
            return c - 'a' + 10;
        if (c >= 'A' && c <= 'F')
            return c - 'A' + 10;
        return -1;
    }
    // The four hex digits after "\u" as a UTF-16 unit, or -1.
    int hexUnit()
    {
        if (m_end - m_p < 4)
            return -1;
        int unit = 0;
        for (int i = 0; i < 4; ++i) {
            const int digit = hexDigit(m_p[i]);
            if (digit < 0)
                return -1;
            unit = unit * 16 + digit;
        }
        m_p += 4;
        return unit;
    }

    // Bytes that stand for themselves in a string: not a quote, a backslash, a control
    // character or part of a multi-byte sequence.
    static constexpr std::array<bool, 256> kPlain = [] {
        std::array<bool, 256> plain{};
        for (int c = 0x20; c < 0x80; ++c)
            plain[std::size_t(c)] = c != '"' && c != '\\';
        return plain;
    }();

    // A string from its opening quote. With a sink, `text` is its content unescaped.
    bool string(std::string_view &text)
    {
        ++m_p;
        const char *run = m_p; // the plain bytes since the last escape
        bool escaped = false;
        while (true) {
            while (m_p != m_end && kPlain[static_cast<unsigned char>(*m_p)])
                ++m_p;
            if (m_p == m_end)
                return false;
            const auto c = static_cast<unsigned char>(*m_p);
            if (c == '"') {
                if constexpr (kValues) {
                    if (escaped) {
                        m_text.append(run, m_p);
                        text = m_text;
                    } else {
                        text = std::string_view(run, std::size_t(m_p - run));
                    }
                }
                ++m_p;
                return true;
            }
            if (c == '\\') {
                if constexpr (kValues) {
                    if (!escaped)
                        m_text.clear();
                    m_text.append(run, m_p);
                }
                escaped = true;
                if (!escape())
                    return false;
                run = m_p;
                continue;
            }
            if (c < 0x20 || !utf8Sequence())
                return false;
        }
    }
    // One escape from its backslash. With a sink, what it stands for goes into m_text.
    bool escape()
    {
        if (++m_p == m_end)
            return false;
        const char e = *m_p++;
        if (e == 'u') {
            // A surrogate escape counts only as a high and low pair.
            const int unit = hexUnit();
            if (unit < 0 || (unit >= 0xDC00 && unit <= 0xDFFF))
                return false;
            char32_t point = char32_t(unit);
            if (unit >= 0xD800 && unit <= 0xDBFF) {
                if (m_end - m_p < 2 || m_p[0] != '\\' || m_p[1] != 'u')
                    return false;
                m_p += 2;
                const int low = hexUnit();
                if (low < 0xDC00 || low > 0xDFFF)
                    return false;
                point = 0x10000 + ((char32_t(unit) - 0xD800) << 10) + (char32_t(low) - 0xDC00);
            }
            if constexpr (kValues)
                appendUtf8(point);
            return true;
        }
        constexpr std::string_view escapes = "\"\\/bfnrt";
        const std::size_t at = escapes.find(e);
        if (at == std::string_view::npos)
            return false;
        if constexpr (kValues)
            m_text.push_back("\"\\/\b\f\n\r\t"[at]);
        return true;
    }
    void appendUtf8(char32_t point)
    {
        if (point < 0x80) {
            m_text.push_back(char(point));
            return;
        }
        const int tail = point < 0x800 ? 1 : point < 0x10000 ? 2 : 3; // continuation bytes
        constexpr unsigned char leads[] = {0, 0xC0, 0xE0, 0xF0};
        m_text.push_back(char(leads[tail] | (point >> (6 * tail))));
        for (int i = tail - 1; i >= 0; --i)
            m_text.push_back(char(0x80 | ((point >> (6 * i)) & 0x3F)));
    }
    // One multi-byte UTF-8 sequence: no overlong forms, no surrogates, nothing above U+10FFFF.
    bool utf8Sequence()
    {
        const auto at = [&](std::ptrdiff_t i) { return static_cast<unsigned char>(m_p[i]); };
        const auto lead = at(0);
        int length;
        if (lead >= 0xC2 && lead <= 0xDF)
            length = 2;
        else if (lead >= 0xE0 && lead <= 0xEF)
            length = 3;
        else if (lead >= 0xF0 && lead <= 0xF4)
            length = 4;
        else
            return false;
        // The allowed range of the second byte: the leads of overlong forms, surrogates and
        // points above U+10FFFF narrow it.
        unsigned char low = 0x80, high = 0xBF;
        switch (lead) {
        case 0xE0:
            low = 0xA0;
            break;
        case 0xED:
            high = 0x9F;
            break;
        case 0xF0:
            low = 0x90;
            break;
        case 0xF4:
            high = 0x8F;
            break;
        default:
            break;
        }
        if (m_end - m_p < length || at(1) < low || at(1) > high)
            return false;
        for (int i = 2; i < length; ++i) {
            if (at(i) < 0x80 || at(i) > 0xBF)
                return false;
        }
        m_p += length;
        return true;
    }

    const char *m_p;
    const char *const m_end;
    Sink &m_sink;
    int m_depth = 0; // containers open
    std::array<char, kMaxJsonDepth> m_open{}; // '{' or '[' of each, outermost first
    std::string m_text; // an unescaped string, its buffer reused
};

// Whether `text` is JSON.
inline bool isWellFormed(std::string_view text)
{
    SyntaxOnly none;
    return Scanner<SyntaxOnly>(text, none).scan();
}

// Scans `text` into `sink`; whether it is JSON and the sink took all of it.
template <ValueSink Sink>
bool scan(std::string_view text, Sink &sink)
{
    return Scanner<Sink>(text, sink).scan();
}

} // namespace liftora::jsonscan
