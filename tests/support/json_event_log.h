/*
 * Turns the callbacks of two JSON parsers into texts that can be compared as plain strings.
 * scannerEvents() and parserEvents() each run one parser with its own handler, and both handlers
 * map their differing callbacks onto the same words in JsonEventLines, which holds the text.
 * Events told before a refusal stay in the log, so two refusals match only if the same events came
 * first.
 */
#pragma once

// A JSON text's events, one line each, as the app's scanner tells them and as nlohmann's SAX
// parser does, for comparing the two: values in full (strings byte for byte, doubles to the
// bit) and, last, whether the text was accepted. Header-only, for the unit tests and the fuzz
// targets alike.

#include "core/common/json_scanner.h"

#include <nlohmann/json.hpp>

#include <charconv>
#include <cstdint>
#include <string>
#include <string_view>

namespace liftora::test {

namespace detail {

class JsonEventLines {
public:
    // The result is always true so that a handler can return it straight to its parser, where true
    // means carry on.
    bool line(std::string_view kind)
    {
        m_lines.append(kind).push_back('\n');
        return true;
    }
    // Escaping keeps one event on one line: a value of "a", newline becomes a\x0a. The backslash
    // is escaped too, so a value that spells out \x0a itself cannot look the same.
    bool text(std::string_view kind, std::string_view value)
    {
        m_lines.append(kind).push_back(' ');
        for (const char c : value) {
            // Plain char may be signed; without the cast a byte such as 0xC3 could be negative and
            // index outside the hex digits.
            const auto byte = static_cast<unsigned char>(c);
            if (byte >= 0x20 && byte < 0x7F && c != '\\') {
                m_lines.push_back(c);
            } else {
                constexpr char hex[] = "0123456789abcdef";
                m_lines.append("\\x").append(1, hex[byte >> 4]).append(1, hex[byte & 15]);
            }
        }
        return line({});
    }
    template <typename Number>
    bool number(std::string_view kind, Number value)
    {
        // Ample room: a 64-bit integer needs at most 20 characters and a shortest-form double
        // about 24. The kind in front tells "unsigned 1" from "double 1", whose digits are alike.
        char digits[64];
        const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr; // shortest exact form
        return text(kind, std::string_view(digits, std::size_t(end - digits)));
    }
    // Call it last, as it moves the collected text out.
    std::string end(bool accepted)
    {
        line(accepted ? "accepted" : "refused");
        return std::move(m_lines);
    }

private:
    std::string m_lines;
};

class ScannerEvents : public JsonEventLines {
public:
    static constexpr bool kNulEndsText = true; // as nlohmann's parser

    bool startObject() { return line("{"); }
    bool key(std::string_view k) { return text("key", k); }
    bool endObject() { return line("}"); }
    bool startArray() { return line("["); }
    bool endArray() { return line("]"); }
    bool string(std::string_view v) { return text("string", v); }
    bool null() { return line("null"); }
    bool boolean(bool v) { return line(v ? "true" : "false"); }
    bool unsignedInteger(std::uint64_t v) { return number("unsigned", v); }
    bool integer(std::int64_t v) { return number("integer", v); }
    bool floating(double v) { return number("double", v); }
};

class ParserEvents final : public JsonEventLines, public nlohmann::json_sax<nlohmann::json> {
public:
    bool start_object(std::size_t) override { return line("{"); }
    bool key(string_t &k) override { return text("key", k); }
    bool end_object() override { return line("}"); }
    bool start_array(std::size_t) override { return line("["); }
    bool end_array() override { return line("]"); }
    bool string(string_t &v) override { return text("string", v); }
    // JSON text has no binary values, but the interface demands the override.
    bool binary(binary_t &) override { return line("binary"); }
    bool null() override { return line("null"); }
    bool boolean(bool v) override { return line(v ? "true" : "false"); }
    bool number_unsigned(number_unsigned_t v) override { return number("unsigned", v); }
    bool number_integer(number_integer_t v) override { return number("integer", v); }
    bool number_float(number_float_t v, const string_t &) override { return number("double", v); }
    // Returning false makes sax_parse report a refusal. The error's position and wording stay out
    // of the log, as they are the parser's own.
    bool parse_error(std::size_t, const std::string &, const nlohmann::detail::exception &) override { return false; }
};

} // namespace detail

inline std::string scannerEvents(std::string_view text)
{
    detail::ScannerEvents events;
    const bool accepted = jsonscan::scan(text, events);
    return events.end(accepted);
}

inline std::string parserEvents(std::string_view text)
{
    detail::ParserEvents events;
    const bool accepted = nlohmann::json::sax_parse(text.begin(), text.end(), &events);
    return events.end(accepted);
}

} // namespace liftora::test
