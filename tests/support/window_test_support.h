#pragma once

// Helpers for tests that load the real window: finding items through the visual tree, failing
// on QML warnings, and saving what the window shows (when LIFTORA_CAPTURE_DIR is set).
#include "test_support.h"

#include <QDir>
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
        if (type != QtDebugMsg && type != QtInfoMsg &&
            (category == "qml" || category == "js" || category.startsWith("qt.qml") || message.contains(".qml:") ||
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

} // namespace liftora::test
