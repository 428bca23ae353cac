/*
 * Checks an action's JSON parameters against its declared schema before the action's handler runs.
 * `withParamChecks` packs schema, checks and handler into one shared constant record and returns a
 * handler that starts `runChecked` on it for each call. There `checkParams` goes through the named
 * parameters in order and throws the first failure's text, so the wrapped handler starts only when
 * the checks have passed.
 */
#include "mcp_param_checks.h"

#include "core/common/exception.h"

#include <memory>

namespace liftora {

namespace {

bool hasDeclaredType(const McpJson &value, const std::string &type)
{
    if (type == "string")
        return value.is_string();
    if (type == "int" || type == "double")
        return value.is_number();
    if (type == "bool")
        return value.is_boolean();
    // Another type name, or an entry without "type" (read as an empty string), accepts whatever is
    // not null.
    return !value.is_null();
}

bool inEnum(const McpJson &entry, const McpJson &value)
{
    const auto values = entry.find("enum");
    if (values == entry.end())
        return true;
    for (const McpJson &allowed : *values)
        if (allowed == value)
            return true;
    return false;
}

struct Checked {
    McpJson schema;
    McpParamChecks checks;
    McpAction::Handler handler;
};

// Both arguments are taken by value, so the coroutine frame owns them; its share of `checked`
// keeps the handler alive until the awaited task ends, even if the wrapping handler is destroyed
// meanwhile.
QCoro::Task<McpJson> runChecked(std::shared_ptr<const Checked> checked, McpJson params)
{
    checkParams(checked->schema, checked->checks, params);
    QCoro::Task<McpJson> running = checked->handler(std::move(params));
    co_return co_await std::move(running);
}

} // namespace

void checkParams(const McpJson &schema, const McpParamChecks &checks, const McpJson &params)
{
    for (const auto &[name, check] : checks) {
        const auto declared = schema.find(name);
        Q_ASSERT_X(declared != schema.end(), "checkParams", "a check for a parameter the schema does not declare");
        // Q_ASSERT_X is compiled out of release builds, where an undeclared name is skipped
        // instead of dereferencing end().
        if (declared == schema.end())
            continue;
        const McpJson &entry = *declared;
        const std::string type = entry.value("type", std::string());
        const bool required = entry.value("required", false);
        // Parameters that are not a JSON object, such as null or an array, count as giving none of
        // the names.
        const auto given = params.is_object() ? params.find(name) : params.end();
        const McpJson *value = given == params.end() ? nullptr : &*given;
        const bool typed = value && hasDeclaredType(*value, type);
        if (!typed
            || (check.nonEmpty && value->is_string()
                && QString::fromStdString(value->get<std::string>()).trimmed().isEmpty())) {
            if (required)
                throw Exception(check.missing);
            // Blank text with `nonEmpty` also gets here but has the declared type, so an optional
            // one is passed over without `wrongType`.
            if (value && !value->is_null() && !typed && !check.wrongType.isEmpty())
                throw Exception(check.wrongType);
            continue;
        }
        if (!check.notInEnum.isEmpty() && value->is_string() && !inEnum(entry, *value))
            throw Exception(check.notInEnum.arg(QString::fromStdString(value->get<std::string>())));
    }
}

McpAction::Handler withParamChecks(McpJson schema, McpParamChecks checks, McpAction::Handler handler)
{
    auto checked = std::make_shared<const Checked>(Checked{std::move(schema), std::move(checks), std::move(handler)});
    return [checked](McpJson params) { return runChecked(checked, std::move(params)); };
}

} // namespace liftora
