/*
 * Works out what a key press means for buttons and lists, from the key, the modifiers and the list
 * position alone; moving the focus or the row is left to the caller. The modifiers are compared
 * through held(), so a keypad key counts like its main counterpart.
 */
#include "keyboard_keys.h"

#include <algorithm>

namespace liftora::keys {

namespace {
// Keypad keys carry KeypadModifier; it changes nothing here.
Qt::KeyboardModifiers held(Qt::KeyboardModifiers modifiers)
{
    return modifiers & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
}
} // namespace

bool activates(int key, Qt::KeyboardModifiers modifiers)
{
    if (held(modifiers) & ~Qt::KeyboardModifiers(Qt::ShiftModifier))
        return false;
    return key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space;
}

int listTarget(int key, Qt::KeyboardModifiers modifiers, int current, int count, int pageSize, bool horizontal)
{
    if (count <= 0 || held(modifiers) != Qt::NoModifier)
        return -1;
    const int back = horizontal ? Qt::Key_Left : Qt::Key_Up;
    const int forth = horizontal ? Qt::Key_Right : Qt::Key_Down;
    // A page size of 0 or less counts as one row, so Page Down still moves on.
    const int page = std::max(1, pageSize);
    // No row focused yet: any move starts at the first.
    const int from = std::clamp(current, 0, count - 1);
    int to;
    if (key == back)
        to = current < 0 ? 0 : from - 1;
    else if (key == forth)
        to = current < 0 ? 0 : from + 1;
    else if (key == Qt::Key_PageUp)
        to = from - page;
    else if (key == Qt::Key_PageDown)
        to = from + page;
    else if (key == Qt::Key_Home)
        to = 0;
    else if (key == Qt::Key_End)
        to = count - 1;
    else
        return -1;
    // With 10 rows and a page of 4, Page Down from row 7 gives 11, clamped to 9. At an end the
    // answer is the current row, not -1.
    return std::clamp(to, 0, count - 1);
}

int reorderStep(int key, Qt::KeyboardModifiers modifiers)
{
    // An exact match: Ctrl+Shift+Up gives 0.
    if (held(modifiers) != Qt::KeyboardModifiers(Qt::ControlModifier))
        return 0;
    if (key == Qt::Key_Up)
        return -1;
    if (key == Qt::Key_Down)
        return 1;
    return 0;
}

bool removes(int key, Qt::KeyboardModifiers modifiers)
{
    return held(modifiers) == Qt::NoModifier && key == Qt::Key_Delete;
}

} // namespace liftora::keys
