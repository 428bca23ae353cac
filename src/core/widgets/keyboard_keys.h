#pragma once

#include <Qt>

namespace liftora::keys {

// Enter, Return or Space with no Ctrl, Alt or Meta: what presses a button, opens a card or
// toggles a chip. Shift is let through, as a held Shift after Shift+Tab is common.
bool activates(int key, Qt::KeyboardModifiers modifiers);

// Where a list's keyboard focus goes from `current` among `count` rows for a plain key: Up/Down
// (or Left/Right when `horizontal`) by one, Page Up/Down by `pageSize`, Home/End to the ends;
// clamped, never wrapping. -1 for a key that moves nothing or an empty list, so the caller lets
// the key pass on.
int listTarget(int key, Qt::KeyboardModifiers modifiers, int current, int count, int pageSize, bool horizontal = false);

// A row moved by keyboard: Ctrl+Up is -1, Ctrl+Down is +1, anything else 0.
int reorderStep(int key, Qt::KeyboardModifiers modifiers);

// Delete with no modifier: removes the focused row, after the house's question.
bool removes(int key, Qt::KeyboardModifiers modifiers);

} // namespace liftora::keys
