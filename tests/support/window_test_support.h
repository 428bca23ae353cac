#pragma once

// Helpers for tests that load the real window: finding items through the visual tree, failing
// on QML warnings, and saving what the window shows (when LIFTORA_CAPTURE_DIR is set).
#include "test_support.h"

#include <QDir>
#include <QGuiApplication>
#include <QWheelEvent>
#include <QQuickItem>
#include <QQuickWindow>
#include <QStringList>
#include <QTest>

namespace liftora::test {

// Through the visual tree: items made by repeaters and list views have no QObject parent. A
// visible item with the name wins over a hidden one.
inline QQuickItem *findItem(QQuickItem *root, const QString &name)
{
    if (!root)
        return nullptr;
    if (root->objectName() == name && root->isVisible())
        return root;
    QQuickItem *hidden = root->objectName() == name ? root : nullptr;
    for (QQuickItem *child : root->childItems()) {
        QQuickItem *found = findItem(child, name);
        if (found && found->isVisible())
            return found;
        if (found && !hidden)
            hidden = found;
    }
    return hidden;
}

// Collects warnings from QML and JavaScript while installed; a window test fails on any.
class QmlProblems {
public:
    static void install()
    {
        // Once per process: installed again it would hand every message on to itself.
        static const bool installed = (previous() = qInstallMessageHandler(&QmlProblems::handle), true);
        Q_UNUSED(installed)
    }
    static void clear() { problems().clear(); }
    static QString text() { return problems().join(QLatin1Char('\n')); }
    static bool none() { return problems().isEmpty(); }

private:
    static QStringList &problems()
    {
        static QStringList list;
        return list;
    }
    static QtMessageHandler &previous()
    {
        static QtMessageHandler handler = nullptr;
        return handler;
    }
    static void handle(QtMsgType type, const QMessageLogContext &context, const QString &message)
    {
        const QString category = QString::fromLatin1(context.category ? context.category : "");
        if (type != QtDebugMsg && type != QtInfoMsg
            && (category == "qml" || category == "js" || category.startsWith("qt.qml") || message.contains(".qml:") ||
                // The engine's own complaints carry no file ("QQmlContext: Cannot set property ...").
                message.startsWith(QLatin1String("QQml"))))
            problems() << message;
        if (previous())
            previous()(type, context, message);
    }
};

// Saves the window as <name>.png in LIFTORA_CAPTURE_DIR, once pages are in place, no hover is
// left over from the last tap and fades have finished. False only when saving failed.
inline bool captureWindow(QQuickWindow *window, const QString &name)
{
    const QString folder = qEnvironmentVariable("LIFTORA_CAPTURE_DIR");
    if (folder.isEmpty() || !window)
        return true;
    QQuickItem *stack = findItem(window->contentItem(), QStringLiteral("pageStack"));
    waitUntil([&] { return !stack || !stack->property("busy").toBool(); });
    QTest::mouseMove(window, QPoint(window->width() - 1, window->height() - 1));
    QTest::qWait(400);
    QDir().mkpath(folder);
    return window->grabWindow().save(QDir(folder).filePath(name + QStringLiteral(".png")));
}

// Turns the mouse wheel one notch down (touchpad: false), or swipes two fingers up over a
// touchpad (true: pixel deltas in a begin-update-end sequence), with the pointer at `at`.
inline void scrollDown(QQuickWindow *window, QPointF at, bool touchpad)
{
    const QPointF global = window->mapToGlobal(at);
    // Flickable reads a touchpad's speed from the time between events: 16 ms apart, as a frame.
    static quint64 timestamp = 1000;
    auto send = [&](QPoint pixels, QPoint angle, Qt::ScrollPhase phase) {
        QWheelEvent event(at, global, pixels, angle, Qt::NoButton, Qt::NoModifier, phase, false,
                          touchpad ? Qt::MouseEventSynthesizedBySystem : Qt::MouseEventNotSynthesized);
        timestamp += 16;
        event.setTimestamp(timestamp);
        QGuiApplication::sendEvent(window, &event);
    };
    if (!touchpad) {
        send({}, {0, -120}, Qt::NoScrollPhase);
        return;
    }
    send({}, {}, Qt::ScrollBegin);
    for (int i = 0; i < 4; ++i)
        send({0, -30}, {0, -30}, Qt::ScrollUpdate);
    send({}, {}, Qt::ScrollEnd);
}

// The visible vertical scroll bar attached to a flickable, if any.
inline QQuickItem *verticalScrollBar(QQuickItem *flickable)
{
    if (!flickable)
        return nullptr;
    for (QQuickItem *candidate : flickable->childItems())
        if (candidate->inherits("QQuickScrollBar") && candidate->property("orientation").toInt() == Qt::Vertical)
            return candidate;
    return nullptr;
}

} // namespace liftora::test
