#pragma once

// Running a screen's assistant actions in a test as the bridge would: found by id, run to
// their end, a refusal read as its message.

#include "core/common/exception.h"
#include "core/mcp/mcp_action.h"
#include "test_support.h"

#include <QList>
#include <QString>

namespace liftora::test {

// The action `id` of `actions`. A missing one ends the run: it is a wrong id in the test, not a
// result to compare.
inline const McpAction &findAction(const QList<McpAction> &actions, const QString &id)
{
    for (const McpAction &action : actions)
        if (action.id == id)
            return action;
    qFatal("no action %s", qPrintable(id));
}

// Runs `action` with `params` to its end; its result.
inline McpJson runAction(const McpAction &action, McpJson params = McpJson::object())
{
    return await(action.handler(std::move(params)));
}

// Runs `action` with `params` to its end; the message it was refused with, or an empty text when
// it succeeded. Anything thrown but a refusal comes back as "unexpected: ...", so that it can
// never compare equal to an expected message.
inline QString runError(const McpAction &action, McpJson params = McpJson::object())
{
    try {
        runAction(action, std::move(params));
    } catch (const Exception &e) {
        return e.message();
    } catch (const std::exception &e) {
        return QStringLiteral("unexpected: ") + QString::fromUtf8(e.what());
    }
    return {};
}

} // namespace liftora::test
