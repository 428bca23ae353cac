/*
 * Guards both directions of the adapter's JSON: nesting is checked before the parser runs, and bad
 * input yields nullopt, bad UTF-8 a replacement, neither an exception.
 */
#include "json.h"

#include "core/common/json_depth.h"

namespace liftora::adapter {

std::optional<Json> parseOutsideJson(std::string_view text)
{
    if (jsonNestsDeeperThan(text))
        return std::nullopt;
    Json value = Json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (value.is_discarded())
        return std::nullopt;
    return value;
}

QByteArray dumpJson(const Json &value)
{
    return QByteArray::fromStdString(value.dump(-1, ' ', false, Json::error_handler_t::replace));
}

} // namespace liftora::adapter
