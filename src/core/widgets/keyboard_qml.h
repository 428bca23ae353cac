#pragma once

#include "keyboard_keys.h"

#include <QObject>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

namespace liftora {

// The keys every control shares, for QML: `Keyboard.activates(event.key, event.modifiers)` and
// the list moves, so each view handles a key the same way instead of its own list of keys.
class KeyboardQml : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(Keyboard)
    QML_SINGLETON

public:
    using QObject::QObject;

    Q_INVOKABLE static bool activates(int key, int modifiers)
    {
        return keys::activates(key, Qt::KeyboardModifiers(modifiers));
    }
    Q_INVOKABLE static int listTarget(int key, int modifiers, int current, int count, int pageSize,
                                      bool horizontal = false)
    {
        return keys::listTarget(key, Qt::KeyboardModifiers(modifiers), current, count, pageSize, horizontal);
    }
    Q_INVOKABLE static int reorderStep(int key, int modifiers)
    {
        return keys::reorderStep(key, Qt::KeyboardModifiers(modifiers));
    }
    Q_INVOKABLE static bool removes(int key, int modifiers)
    {
        return keys::removes(key, Qt::KeyboardModifiers(modifiers));
    }

    // Moves the focus on from `item` as Tab (or Shift+Tab) does elsewhere: a text area would
    // otherwise type the tab into its text.
    Q_INVOKABLE static void moveFocus(QQuickItem *item, bool forward)
    {
        if (!item)
            return;
        QQuickItem *next = item->nextItemInFocusChain(forward);
        if (next && next != item)
            next->forceActiveFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    }
};

} // namespace liftora
