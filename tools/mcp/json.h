#pragma once

// JSON as the adapter reads and writes it: keys keep their order, so answers read as written.

#include <nlohmann/json.hpp>

#include <QByteArray>
#include <QString>

#include <optional>
#include <string_view>

namespace liftora::adapter {

using Json = nlohmann::ordered_json;

inline Json toJson(const QString &text)
{
    return text.toStdString();
}
inline QString toQString(const Json &value)
{
    return value.is_string() ? QString::fromStdString(value.get<std::string>()) : QString();
}

// Parses text from outside the process: nothing when it is not JSON or nests deeper than the
// shared limit (refused before anything is built, so "[[[[..." cannot exhaust the stack).
std::optional<Json> parseOutsideJson(std::string_view text);

// Compact UTF-8 text; invalid UTF-8 inside strings is replaced rather than thrown on.
QByteArray dumpJson(const Json &value);

} // namespace liftora::adapter
