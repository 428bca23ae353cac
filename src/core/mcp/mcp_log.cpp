#include "mcp_log.h"

namespace liftora {

Q_LOGGING_CATEGORY(lcMcp, "liftora.mcp")

} // namespace liftora
