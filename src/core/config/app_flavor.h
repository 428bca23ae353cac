#pragma once

namespace liftora {

// The deployment environments, in index order. On its own so that code which only names a
// flavour (the rules for outside addresses) needs none of the environment's Qt Gui types.
enum class AppFlavor { local, dev, int_, prod };

} // namespace liftora
