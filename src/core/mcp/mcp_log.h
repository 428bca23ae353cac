#pragma once

#include <QLoggingCategory>

namespace liftora {

// Every line of the assistant bridge; its messages keep their "[mcp] " prefix.
Q_DECLARE_LOGGING_CATEGORY(lcMcp)

} // namespace liftora
