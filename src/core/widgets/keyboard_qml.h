#pragma once

#include "keyboard_keys.h"

#include <algorithm>

#include <QObject>
#include <QQuickItem>
#include <QQuickWindow>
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

    // Puts the children of `parent` (a list's content item) into reading order, top to bottom and
    // then left to right. Tab follows the order of the children, and a list makes its header and
    // footer before its rows and a row as it scrolls in: without this the keyboard would pass
    // from the header to the footer and meet the rows after it, or never.
    Q_INVOKABLE static void orderChildrenByPosition(QQuickItem *parent)
    {
        if (!parent)
            return;
        QList<QQuickItem *> children = parent->childItems();
        std::stable_sort(children.begin(), children.end(), [](const QQuickItem *a, const QQuickItem *b) {
            return a->y() != b->y() ? a->y() < b->y() : a->x() < b->x();
        });
        if (children == parent->childItems())
            return;
        for (qsizetype i = 1; i < children.size(); ++i)
            children[i]->stackAfter(children[i - 1]);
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

    // Escape in a text field leaves it, text kept, for the field's home: the nearest ancestor
    // marked `keyboardHome` (true for itself, or the item to take the keyboard, such as a row's
    // handle), or the item right below one marked `keyboardHomesBelow` (a page in the stack, an
    // open dialog). Only a second Escape, from there, closes the page or dialog. False (and
    // nothing moved) when the field has no home, so the key goes on as before.
    Q_INVOKABLE static bool leaveField(QQuickItem *field)
    {
        QQuickItem *marked = nullptr;
        QQuickItem *home = nullptr;
        for (QQuickItem *a = field ? field->parentItem() : nullptr; a && !home; a = a->parentItem()) {
            const QVariant mark = a->property("keyboardHome");
            if (auto *item = qobject_cast<QQuickItem *>(mark.value<QObject *>()))
                home = item;
            else if (mark.metaType().id() == QMetaType::Bool && mark.toBool())
                home = a;
            else if (a->parentItem() && a->parentItem()->property("keyboardHomesBelow").toBool())
                home = a;
            if (home && !(home->isVisible() && home->isEnabled()))
                home = nullptr;
            marked = a;
        }
        if (!home)
            return false;
        // The focus inside the scopes between the field and its home goes too: forcing the focus
        // onto a scope would otherwise hand it straight back to the field.
        for (QQuickItem *i = field; i && i != marked; i = i->parentItem())
            if (i->hasFocus())
                i->setFocus(false);
        home->forceActiveFocus(Qt::OtherFocusReason);
        return home->hasActiveFocus();
    }

    // Whether the keyboard went nowhere useful when a control near `around` was destroyed: on
    // nothing, on a hidden item, or back up on `around` or an item enclosing it (the scope a
    // destroyed item hands it to).
    Q_INVOKABLE static bool keyboardLost(QQuickItem *around)
    {
        QQuickWindow *window = around ? around->window() : nullptr;
        if (!window)
            return false;
        QQuickItem *focused = window->activeFocusItem();
        return !focused || !focused->isVisible() || focused == around || focused->isAncestorOf(around);
    }

    // Puts the keyboard on the first control of the page `item` is on (the item below one
    // marked `keyboardHomesBelow`, else the outermost below the window's root), for when the
    // control that had it has gone: the keyboard must never be left on nothing.
    Q_INVOKABLE static void focusPageStart(QQuickItem *item)
    {
        QQuickItem *page = item;
        for (QQuickItem *a = item; a && a->parentItem(); a = a->parentItem()) {
            page = a;
            if (a->parentItem()->property("keyboardHomesBelow").toBool())
                break;
            if (a->window() && a->parentItem() == a->window()->contentItem())
                break;
        }
        if (!page)
            return;
        QQuickItem *first = page->nextItemInFocusChain(true);
        if (first && page->isAncestorOf(first) && first->isVisible())
            first->forceActiveFocus(Qt::TabFocusReason);
        else
            page->forceActiveFocus(Qt::OtherFocusReason);
    }
};

} // namespace liftora
