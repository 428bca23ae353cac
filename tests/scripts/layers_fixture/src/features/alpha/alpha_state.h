/*
 * Declares an empty QML element and includes headers by several path styles.
 */
#pragma once
#include "alpha_logic.h"
#include "catalogue/filter.h"
#include "../beta/beta_state.h"
#include "beta_state.h"
#include "generated_settings.h"
class AlphaState {
    QML_ELEMENT
};
