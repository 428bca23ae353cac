#pragma once
#include "core/widgets/shared.h"
#include "features/alpha/alpha_state.h"
