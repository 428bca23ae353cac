#pragma once

#include "mcp_action.h"

#include <QString>

#include <string>
#include <utility>
#include <vector>

namespace liftora {

// What a declared parameter schema ({"type", "required", "enum"}) does not say but a failure
// needs: the action's own plain-English texts, and whether blank text counts as missing. Kept
// beside the schema, not in it, because the schema is reported to the assistant as it is.
struct McpParamCheck {
    // Thrown when a required parameter is missing, null or not of the declared type (or blank
    // text, with nonEmpty).
    QString missing;
    // Thrown when a text is not one of the declared enum values; "%1" is the text given.
    QString notInEnum;
    // Thrown when an optional parameter is given, not null, but not of the declared type; when
    // empty, such a value is taken as not given, as most handlers do.
    QString wrongType;
    bool nonEmpty = false; // text that is empty after trimming counts as missing
};

// Parameter name and its check, in the order the action checks them.
using McpParamChecks = std::vector<std::pair<std::string, McpParamCheck>>;

// The check of a required parameter, and of a required text that counts as missing when blank.
inline std::pair<std::string, McpParamCheck> requiredParam(std::string name, QString missing, QString notInEnum = {})
{
    return {std::move(name), McpParamCheck{std::move(missing), std::move(notInEnum), {}, false}};
}
inline std::pair<std::string, McpParamCheck> nonBlankParam(std::string name, QString missing)
{
    return {std::move(name), McpParamCheck{std::move(missing), {}, {}, true}};
}
inline std::pair<std::string, McpParamCheck> optionalParam(std::string name, QString wrongType)
{
    return {std::move(name), McpParamCheck{{}, {}, std::move(wrongType), false}};
}

// Checks `params` against `schema` (McpAction::param's form) for the named parameters, in
// order, throwing liftora::Exception with the first failure's text. "int" and "double" take
// any JSON number (a whole-number parameter cuts a fraction later), "bool" a JSON boolean.
void checkParams(const McpJson &schema, const McpParamChecks &checks, const McpJson &params);

// `handler` with checkParams run first, inside the task, so that a failure reaches the caller
// the way the handler's own would.
McpAction::Handler withParamChecks(McpJson schema, McpParamChecks checks, McpAction::Handler handler);

} // namespace liftora
